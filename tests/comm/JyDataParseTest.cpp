// The trading reply parser: fields by upper-cased key, the text grid, the
// binary grid, the wire's GB18030, and replies that are not what they claim.
#include "comm/QPVCJyDataParse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Value(const QPVCJyDataParse& p, const char* key) {
    const QPVCHqDataBuffer* v = p.GetByName(key);
    return v && v->IsValid() ? std::string(v->m_lpszBuffer()) : std::string("<none>");
}

// Copies the grid into plain strings so that whole grids can be compared at once; a cell without a
// value becomes an empty string.
std::vector<std::vector<std::string>> Rows(const QPVCJyDataParse& p) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : p.m_ayRetGrid) {
        out.emplace_back();
        for (const auto& cell : row)
            out.back().push_back(cell.IsValid() ? cell.m_lpszBuffer() : "");
    }
    return out;
}

// The length is passed explicitly, so a NUL inside the reply reaches the parser instead of ending
// the text here.
void Parse(QPVCJyDataParse& p, const std::string& reply) {
    p.Execute(reply.data(), static_cast<int32_t>(reply.size()));
}

TEST(JyDataParseTest, FieldsAndAccessors) {
    QPVCJyDataParse p;
    // Besides CR LF, the text uses a lone CR after 42, a lone LF after Dup=1 and some blank lines;
    // each of them must end a line without creating a field.
    Parse(p, "ErrorNo=-204007\r\nErrorMessage=x\r\naction=110\r\nToken=\r\nK=a=b\r\nnoequals\r\n"
             "\n\nIphoneKey=42\rDup=1\nDup=2\r\n");
    EXPECT_EQ(p.GetErrorNo(), -204007);
    EXPECT_STREQ(p.GetErrorMessage(), "x");
    EXPECT_TRUE(p.m_ayRetGrid.empty());
    EXPECT_TRUE(p.IsAction("110"));
    // The whole value is compared, so a prefix of "110" does not match.
    EXPECT_FALSE(p.IsAction("11"));
    EXPECT_EQ(p.GetToken(), nullptr) << "an empty Token is no token";
    // The line is split at its first equals sign, and the second one stays in the value.
    EXPECT_EQ(Value(p, "k"), "a=b");
    EXPECT_EQ(Value(p, "Dup"), "2") << "a later key replaces the earlier value";
    EXPECT_EQ(Value(p, "noequals"), "<none>");
    EXPECT_TRUE(p.IsIphoneKey(42));
    EXPECT_FALSE(p.IsIphoneKey(43));
    // GetByName above finds "k" and "Dup" in any case, whereas this lookup takes the key exactly
    // as given.
    EXPECT_EQ(p.GetByNSName("action"), nullptr) << "keys are stored upper-cased";
    ASSERT_NE(p.GetByNSName("ACTION"), nullptr);
    // ERRORNO, ERRORMESSAGE, ACTION, TOKEN, K, IPHONEKEY and DUP. The empty Token is still
    // counted, Dup counts once, and the line without an equals sign is not counted.
    EXPECT_EQ(p.GetCount(), 7);
}

// An error number outside 32 bits is clamped to the nearest limit, and one that is no number reads
// as 0. A key wrapped to 32 bits would turn 4294967301 into 5 and show a screen someone else's
// reply. A missing or empty IphoneKey must not match key 0 either.
TEST(JyDataParseTest, NumbersAreNeverTruncated) {
    struct Case {
        const char* reply;
        int32_t key;
        bool isKey;
        int32_t error;
    } cases[] = {
        {"IphoneKey=5\r\nErrorNo=7", 5, true, 7},
        // 2^32 + 5 must not pass for the key 5.
        {"IphoneKey=4294967301\r\nErrorNo=99999999999", 5, false, INT32_MAX},
        {"IphoneKey=\r\nErrorNo=-99999999999", 0, false, INT32_MIN},
        {"ErrorNo=abc", 0, false, 0},
    };
    for (const auto& c : cases) {
        QPVCJyDataParse p;
        Parse(p, c.reply);
        EXPECT_EQ(p.IsIphoneKey(c.key), c.isKey) << c.reply;
        EXPECT_EQ(p.GetErrorNo(), c.error) << c.reply;
    }
}

TEST(JyDataParseTest, TextGridBetweenLeadingAndTrailingFields) {
    QPVCJyDataParse p;
    // Fields stand before and after the grid, so both parts must be read as lines while the part
    // between the tags becomes rows.
    Parse(p, "A=1\r\n<GRID0>\r\nCODE|NAME|\r\n\r\n600000||X\r\n</GRID0>\r\nB=2\r\n");
    EXPECT_EQ(Value(p, "A"), "1");
    EXPECT_EQ(Value(p, "B"), "2");
    // A and B only: the lines of the grid do not become fields.
    EXPECT_EQ(p.GetCount(), 2);
    EXPECT_EQ(Rows(p), (std::vector<std::vector<std::string>>{{"CODE", "NAME"}, {"600000", "", "X"}}))
        << "empty row skipped, trailing empty field dropped, inner empty field kept";
    // The text between the tags is kept whole, including the line break after the start tag and
    // the blank line that yields no row.
    EXPECT_STREQ(p.m_strGridData.m_lpszBuffer(), "\r\nCODE|NAME|\r\n\r\n600000||X\r\n");
    EXPECT_FALSE(p.m_pGridDataEx.IsValid()) << "a text grid has no raw bytes";

    // The parser can be used again: nothing of the first reply stays.
    Parse(p, "C=3");
    // Execute drops the earlier fields, rows and grid text before it reads the new reply, so A and
    // B are gone and C remains.
    EXPECT_EQ(p.GetCount(), 1);
    EXPECT_TRUE(p.m_ayRetGrid.empty());
    EXPECT_FALSE(p.m_strGridData.IsValid());
}

TEST(JyDataParseTest, BinaryGridKeepsItsBytesAndTheFieldsAround) {
    // The length is given because the literal contains NULs: 6 characters, 2 NULs, "ab|c", CR LF
    // and 3 more bytes make 17. Without it the string would end after "KL0001".
    const std::string series("KL0001\0\0ab|c\r\n\0\x01\x02", 17);
    // What follows the end tag may begin with a line break, begin at once with a field, or be
    // missing altogether.
    for (const std::string tail : {"\r\nB=2\r\n", "B=2", ""}) {
        const std::string reply = "A=1\r\nDirection=\r\n<GRID0>" + series + "</GRID0>" + tail;
        QPVCJyDataParse p;
        Parse(p, reply);
        ASSERT_TRUE(p.m_pGridDataEx.IsValid());
        // Compared by length, since a comparison as C strings would stop at the first NUL and miss
        // the remaining 11 bytes.
        EXPECT_EQ(std::string(p.m_pGridDataEx.m_lpszBuffer(),
                              static_cast<std::size_t>(p.m_pGridDataEx.m_cbBuffer())),
                  series);
        EXPECT_EQ(Value(p, "A"), "1");
        EXPECT_EQ(Value(p, "B"), tail.empty() ? "<none>" : "2") << "tail: " << tail;
        EXPECT_EQ(Rows(p), (std::vector<std::vector<std::string>>{{"KL0001"}}))
            << "rows come from the text before the first NUL only";
    }
}

TEST(JyDataParseTest, Gb18030BecomesUtf8AndCellsAreCutOnlyBetweenCharacters) {
    // "亅" is 81 7C in GB18030: its second byte is "|".
    const std::string gbName = "\x81\x7c\xc6\xd6";                    // 亅浦
    const std::string gbMessage = "\xb5\xc7\xc2\xbc\xb3\xc9\xb9\xa6"; // 登录成功
    QPVCJyDataParse p;
    // Cutting the raw bytes at every 7C would split the name in two and give the row four cells
    // instead of three. The separator may only be recognised where a character begins.
    Parse(p, "ErrorMessage=" + gbMessage + "\r\nName=" + gbName + "\r\n<GRID0>\r\n600000|" + gbName +
                 "|1\r\n</GRID0>\r\n");
    EXPECT_STREQ(p.GetErrorMessage(), "登录成功");
    EXPECT_EQ(Value(p, "Name"), "亅浦");
    EXPECT_EQ(Rows(p), (std::vector<std::vector<std::string>>{{"600000", "亅浦", "1"}}));
    // The kept grid text is converted as well, so it agrees with the cells.
    EXPECT_STREQ(p.m_strGridData.m_lpszBuffer(), "\r\n600000|亅浦|1\r\n");

    // A line that is not GB18030 is kept as it came; the others still convert.
    Parse(p, "Bad=\x81\r\nGood=" + gbMessage);
    // 81 opens a character of several bytes and nothing follows it on this line, so the conversion
    // fails. Lines are converted one by one, which is why Good is unaffected.
    EXPECT_EQ(Value(p, "Bad"), "\x81");
    EXPECT_EQ(Value(p, "Good"), "登录成功");
}

TEST(JyDataParseTest, MalformedRepliesStayInsideTheReply) {
    struct Case {
        // A std::string rather than a C string, so that the cases with NULs keep their full
        // length.
        std::string reply;
        std::vector<std::string> keys; // expected in the map
        // Rows need a start tag that is closed by ">" and an end tag behind it. Without such a
        // pair the text is read as ordinary lines: "X|Y" has no equals sign and disappears, while
        // B=2 after it is still found. The end tag itself may lack its ">", as in the case that
        // still gives one row.
        std::size_t rows;
    } cases[] = {
        {"A=1\r\n<GRID0>\r\nX|Y\r\n", {"A"}, 0},                       // no end tag
        {"A=1\r\n</GRID0>\r\nB=2\r\n", {"A", "B"}, 0},                 // end tag only
        {"A=1\r\n</GRID0>\r\n<GRID0>\r\nX|Y\r\nB=2", {"A", "B"}, 0},   // end before start
        {"<GRID>\r\nX|Y\r\n</GRID>", {}, 1},                           // tags at the edges
        {"A=1\r\n<GRID10>\r\nX|Y\r\n</GRID10>\r\nB=2", {"A", "B"}, 1}, // longer tags
        {"A=1\r\n<GRID0\r\nX=Y", {"A", "X"}, 0},                       // start tag never closed
        {"A=1\r\n<GRID0>X|Y</GRID0", {"A"}, 1},                        // end tag never closed
        {std::string("A=1\0B=2", 7), {"A"}, 0},                        // text ends at the NUL
        {std::string("<GRID0>\0\0", 9), {}, 0},                        // binary start, no end
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        // Exactly the reply's bytes, on the heap, so a read past them is caught.
        std::vector<char> bytes(c.reply.begin(), c.reply.end());
        QPVCJyDataParse p;
        // An empty vector may return any pointer from data(), so the empty reply is passed
        // explicitly as null with length 0.
        p.Execute(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()));
        std::vector<std::string> keys;
        for (const auto& kv : p.m_ayMap.VraNsMDict())
            keys.push_back(kv.first);
        // The vectors are compared in order, so the keys must also come out of the map in the
        // order listed.
        EXPECT_EQ(keys, c.keys) << c.reply;
        EXPECT_EQ(p.m_ayRetGrid.size(), c.rows) << c.reply;
    }
}

TEST(JyDataParseTest, ReadsOnlyTheBytesThatArrived) {
    const std::string reply = "A=1\r\nB=2\r\n";
    CNI_ReceiveData r;
    r.m_nType = CNI_TYPE_RECEIVE;
    r.m_nStatus = CNI_STATUS_COMPLETE;
    r.m_pData = reply.data();
    // The record announces 1000 bytes, but the buffer holds 10 and only 5 are marked as arrived.
    // The parser has to go by m_nDone; going by m_nTotal would read past the buffer.
    r.m_nTotal = 1000;
    r.m_nDone = 5; // "A=1\r\n"
    QPVCJyDataParse p;
    p.Execute(&r);
    EXPECT_EQ(Value(p, "A"), "1");
    EXPECT_EQ(Value(p, "B"), "<none>");
    r.m_pData = nullptr;
    p.Execute(&r);
    // A record without data still empties the parser, so A from the call before is gone.
    EXPECT_EQ(p.GetCount(), 0);
    // Nothing is checked afterwards: the call has to return without touching the null record.
    p.Execute(nullptr);
}

TEST(JyDataParseTest, SearchHelpers) {
    // Positions 0 to 13: "ab", a NUL at 2, "aab" from 3, and the end tag from 6 to 13.
    const std::string data("ab\0aab</GRID0>", 14);
    EXPECT_EQ(Type_KMP_Find(data.data(), 14, "aab", 3), 3) << "found behind a NUL";
    EXPECT_EQ(Type_KMP_Find(data.data(), 14, "</GRID", 6), 6);
    // Eight bytes reach only as far as "</", so the match that begins at 6 does not fit.
    EXPECT_EQ(Type_KMP_Find(data.data(), 8, "</GRID", 6), -1) << "only inside the given length";
    EXPECT_EQ(Type_KMP_Find(data.data(), 2, "abc", 3), -1);
    EXPECT_EQ(Type_KMP_Find(nullptr, 2, "a", 1), -1);

    QPVCHqDataBuffer text("x<GRID0>y</GRID0>");
    int32_t len = 0;
    // The result is the offset just behind the ">": "x<GRID0>" is 8 characters long. The length
    // leaves the ">" out, so "<GRID0" gives 6, and the start of the tag can be worked out from the
    // two.
    EXPECT_EQ(QPVCJyDataParse::FindGrid(&text, "<GRID", &len), 8);
    EXPECT_EQ(len, 6);
    // 17 is the length of the whole text, since nothing follows the end tag, and "</GRID0" gives
    // 7.
    EXPECT_EQ(QPVCJyDataParse::FindGrid(&text, "</GRID", &len), 17);
    EXPECT_EQ(len, 7);
    QPVCHqDataBuffer open("x<GRID0");
    EXPECT_EQ(QPVCJyDataParse::FindGrid(&open, "<GRID", &len), -1);
    QPVCHqDataBuffer empty;
    EXPECT_EQ(QPVCJyDataParse::FindGrid(&empty, "<GRID", &len), -1);

    QPVCVraMapPtrToPtr<> map;
    EXPECT_EQ(QPVCJyDataParse::AnalyzeStrToMap("a=1\r\n\r\nb=", "\r\n", &map, true), 2);
    // With false the map keeps what it had, and the result is the number of entries in the map,
    // here a, b and c, not the number just added. The last call below passes true with no text and
    // ends at 0.
    EXPECT_EQ(QPVCJyDataParse::AnalyzeStrToMap("c=3", "\r\n", &map, false), 3);
    // The key went in as "b" and is looked up as "B", because it is stored in upper case. The
    // entry exists, so the pointer can be followed, but it holds no valid value.
    EXPECT_FALSE(map.GetAt("B")->IsValid()) << "nothing after the = gives an empty value";
    EXPECT_EQ(QPVCJyDataParse::AnalyzeStrToMap(nullptr, "\r\n", &map, true), 0);
}

} // namespace
