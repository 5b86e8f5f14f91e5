// The simulator's own framing, cipher, request reader and reply writer,
// checked against the fixed bytes of the trading protocol.
#include "tradesim/Cipher.h"
#include "tradesim/Frame.h"
#include "tradesim/Reply.h"
#include "tradesim/Request.h"
#include "tradesim/TextCodec.h"

#include "TradeClient.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Takes ints because values such as 0xF3 would be narrowing errors in a list of char. Bytes go in
// one by one, so zero bytes stay in the string, where one built from a plain C literal would stop
// at the first of them.
std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

// A textbook RC4, to show that it does not read the trading channel.
std::string standardRc4(const std::string& key, const std::string& data) {
    std::array<unsigned char, 256> s{};
    for (int k = 0; k < 256; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<unsigned char>(k);
    // The key schedule stirs the identity table with the key, repeated as often as needed to cover
    // 256 steps. The key must not be empty, since its size is the divisor in the index below.
    unsigned j = 0;
    for (std::size_t k = 0; k < 256; ++k) {
        j = (j + s[k] + static_cast<unsigned char>(key[k % key.size()])) & 0xFF;
        std::swap(s[k], s[j]);
    }
    std::string out = data;
    // Both indices restart at zero for the output phase, while the table keeps the order the key
    // gave it.
    unsigned i = 0;
    j = 0;
    for (char& c : out) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        // The swap has to come first, as the key stream byte is read from the table after it. Data
        // only enters through the XOR, so the same call enciphers and deciphers.
        c = static_cast<char>(static_cast<unsigned char>(c) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

} // namespace

TEST(TradesimCipher, MatchesTheReferenceVectorsAndNotStandardRc4) {
    const std::string plain = "Action=100\r\n";
    // Worked for the first byte: 'A' is 0x41 and the key stream checked below starts with 0xB2, so
    // the result is 0x41 ^ 0xB2 = 0xF3.
    EXPECT_EQ(tradesim::Cipher::apply("12345678", plain),
              bytes({0xf3, 0x06, 0x2c, 0xa1, 0x2b, 0x1a, 0xfd, 0xc4, 0xff, 0x6b, 0x58, 0x37}));
    // Same key and text, yet the first byte is 0xFA, so the textbook stream starts with 0xBB
    // instead of 0xB2. This also pins the helper above to fixed bytes, so that the comparison
    // means something.
    EXPECT_EQ(standardRc4("12345678", plain),
              bytes({0xfa, 0x90, 0x4d, 0xbd, 0x66, 0xdf, 0xe3, 0x96, 0xc0, 0x03, 0x07, 0xc5}));
    // The key stream is the cipher of zero bytes.
    EXPECT_EQ(tradesim::Cipher::apply("12345678", std::string(16, '\0')),
              bytes({0xb2, 0x65, 0x58, 0xc8, 0x44, 0x74, 0xc0, 0xf5, 0xcf, 0x5b, 0x55, 0x3d, 0x5b, 0xf1, 0xea, 0xcd}));
    // A request enciphered the textbook way is garbage to the server.
    auto wrong = tradesim::Request::parse(tradesim::Cipher::apply("12345678", standardRc4("12345678", plain)));
    // The two key streams differ and do not cancel out, so no "Action" key can be found. The
    // parser has to take such bytes without failing.
    EXPECT_FALSE(wrong.has("Action"));
}

TEST(TradesimCipher, FreshStatePerPacketAndKeyChecks) {
    const std::string a = "Action=110\r\nStockCode=600000\r\n";
    std::string once = tradesim::Cipher::apply("83451627", a);
    // Applying the cipher a second time restores the text only if that call starts from the same
    // state as the first. State carried over between packets would break this round trip.
    EXPECT_EQ(tradesim::Cipher::apply("83451627", once), a);
    std::string shorter = tradesim::Cipher::apply("83451627", "Action=110\r\n");
    // Both texts begin with the same 12 bytes, so their first 12 cipher bytes must agree too: a
    // byte's key stream depends on its position and the key, not on the length of the packet.
    EXPECT_EQ(once.substr(0, shorter.size()), shorter);
    EXPECT_EQ(tradesim::Cipher::apply("83451627", ""), "");
    EXPECT_FALSE(tradesim::Cipher::isValidKey(""));
    // The last two bytes are a UTF-8 "é", both above 0x7F; a key holding them is refused.
    EXPECT_FALSE(tradesim::Cipher::isValidKey("12\xC3\xA9"));
    EXPECT_TRUE(tradesim::Cipher::isValidKey("12345678"));
}

TEST(TradesimFrame, HeadAndReferenceFrame) {
    std::string payload = tradesim::Cipher::apply("12345678", "Action=100\r\n");
    // The head is six bytes: the mark D3 07, then the payload length as four bytes, lowest first.
    // The payload has 12 bytes, hence 0C 00 00 00; the head itself is not counted.
    EXPECT_EQ(tradesim::Frame::encode(payload), bytes({0xD3, 0x07, 0x0C, 0x00, 0x00, 0x00, 0xf3, 0x06, 0x2c, 0xa1,
                                                       0x2b, 0x1a, 0xfd, 0xc4, 0xff, 0x6b, 0x58, 0x37}));
}

TEST(TradesimFrame, ReassemblesAcrossEverySplitAndSkipsGarbage) {
    // The garbage holds near misses. One D3 is followed by 02 instead of 07, and another stands
    // directly before a real head, so the reader sees D3 D3 07 and must still accept the second D3
    // as a start. The empty payload must come out as a frame of its own.
    std::string stream = "\x01\xD3\x02" + tradesim::Frame::encode("first") + "zz\xD3" + tradesim::Frame::encode("") +
                         tradesim::Frame::encode("third");
    // The bound is inclusive, so the first and last rounds hand over the whole stream in one feed
    // and nothing in the other.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        // A reader keeps unfinished bytes between feeds, so each cut needs a fresh one.
        tradesim::FrameReader r;
        auto a = r.feed(std::string_view(stream).substr(0, cut));
        auto b = r.feed(std::string_view(stream).substr(cut));
        a.insert(a.end(), b.begin(), b.end());
        ASSERT_EQ(a.size(), 3u) << "cut at " << cut;
        EXPECT_EQ(a[0], "first");
        EXPECT_EQ(a[1], "");
        EXPECT_EQ(a[2], "third");
        EXPECT_FALSE(r.inFrame());
    }
    tradesim::FrameReader oneByOne;
    std::vector<std::string> got;
    for (char c : stream)
        for (auto& p : oneByOne.feed(std::string_view(&c, 1)))
            got.push_back(p);
    EXPECT_EQ(got.size(), 3u);
    // Six bytes of the stream lie outside the three frames.
    EXPECT_GT(oneByOne.skippedBytes(), 0u);
}

TEST(TradesimFrame, BadLengthsResumeInsideTheHead) {
    // A negative length, then a length above the cap whose own bytes hide a
    // real frame from the second length byte on.
    std::string real = tradesim::Frame::encode("ok");
    // Four FF bytes read as a signed 32-bit length give -1. The real frame follows directly and
    // must not be swallowed with the bad head.
    std::string stream = bytes({0xD3, 0x07, 0xFF, 0xFF, 0xFF, 0xFF}) + real;
    tradesim::FrameReader r(100);
    auto got = r.feed(stream);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "ok");
    EXPECT_EQ(r.badHeads(), 1u);

    // The first head's length bytes are 00 D3 07 02, or 0x0207D300, far above the cap of 100.
    // Dropping all six head bytes would also drop the D3 07 of the real frame, so the search has
    // to resume inside them.
    std::string hidden = bytes({0xD3, 0x07, 0x00, 0xD3, 0x07, 0x02, 0x00, 0x00, 0x00}) + "hi";
    tradesim::FrameReader capped(100);
    got = capped.feed(hidden);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "hi");
}

TEST(TradesimRequest, KeysIgnoreCaseHeaderAnywhereAndDuplicates) {
    // A sell order with its repeated line, a bank text with the header
    // between the action and the body, and a value holding "=".
    auto sell = tradesim::Request::parse("Action=110\r\nDirection=S\r\nWTAccountType=SHACCOUNT\r\nWTAccount=A1\r\n"
                                         "WTAccountType=SHACCOUNT\r\nMobileType=3\r\nToken=t\r\nIphoneKey=7\r\n"
                                         "Reqno=4\r\nfrom=c\r\n");
    // Repeated keys are all kept, and the lookup ignores case.
    EXPECT_EQ(sell.all("wtaccounttype").size(), 2u);
    EXPECT_EQ(sell.get("IPHONEKEY"), "7");
    auto bank = tradesim::Request::parse("ACTION=126\r\nMobileType=3\r\nIphoneKey=9\r\nReqno=5\r\nfrom=c\r\n"
                                         "Direction=B\r\nBANKVOLUME=100.000000\r\nNote=a=b\r\n");
    EXPECT_EQ(bank.action(), "126");
    EXPECT_EQ(bank.number("reqno"), 5);
    // The line is split at its first "=" only; the second one belongs to the value.
    EXPECT_EQ(bank.get("note"), "a=b");
    EXPECT_TRUE(bank.strayLines().empty());
    auto stray = tradesim::Request::parse("Action=80\r\nnot a line\r\n\r\n");
    // The line without "=" is recorded as stray, but the empty line after it is not.
    EXPECT_EQ(stray.strayLines().size(), 1u);
    // Values arrive in GB18030.
    std::string gb;
    ASSERT_TRUE(tradesim::TextCodec::toGb("city=上海", gb));
    EXPECT_EQ(tradesim::Request::parse(gb).get("city"), "上海");
    // 0x81 opens a multi-byte GB18030 character and the line ends before its second byte, so the
    // value cannot be decoded and its key is listed.
    EXPECT_EQ(tradesim::Request::parse("city=\x81\r\n").badTextKeys().size(), 1u);
}

TEST(TradesimReply, TextGridShapeAndSafeCells) {
    tradesim::Reply r("117", "42");
    r.set("MaxCount", 25).set("StockIndex", 0);
    r.addRow({"代码", "名称"});
    r.addRow({"600000", ""}); // an empty last cell must survive
    // A bar or a line break inside a cell would read as the end of a cell or row. Each such
    // character becomes one space, so "\r\n" turns into two.
    r.addRow({"a|b", "x\r\ny"});
    r.setTrailing("After", "1");
    std::string wire = r.encode();
    std::string utf8;
    ASSERT_TRUE(tradesim::TextCodec::toUtf8(wire, utf8));
    EXPECT_EQ(utf8, "Action=117\r\nIphoneKey=42\r\nErrorNo=0\r\nErrorMessage=\r\nMaxCount=25\r\nStockIndex=0\r\n"
                    "<GRID0>\r\n代码|名称|\r\n600000||\r\na b|x  y|\r\n</GRID0>\r\nAfter=1\r\n");
    auto parsed = tradesim_test::ParsedReply::parse(wire);
    ASSERT_EQ(parsed.rows.size(), 3u);
    // The bar ends a cell rather than separating two. "600000||" is therefore two cells, the
    // second one empty.
    EXPECT_EQ(parsed.rows[1].size(), 2u);
    EXPECT_EQ(parsed.get("after"), "1");
}

TEST(TradesimReply, BinaryGridSitsFlushBetweenTheTags) {
    tradesim::Reply r("80", "3");
    r.set("Direction", "1");
    std::string block("ABCDEF", 6);
    block += std::string(30, '\0');
    // The block is 6 + 30 + 12 = 48 bytes. Its zero bytes and the 0D 0A pair show that binary
    // content is neither cut short nor treated as line ends.
    block += bytes({0x01, 0x02, 0x0D, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x10, 0x27, 0x00, 0x00});
    r.setBinaryGrid(block);
    r.setTrailing("Tail", "x");
    std::string wire = r.encode();
    std::size_t open = wire.find("<GRID0>");
    ASSERT_NE(open, std::string::npos);
    // 7 is the length of "<GRID0>"; the block starts right behind it, with no line break that
    // could be taken for data.
    EXPECT_EQ(wire.substr(open + 7, block.size()), block);
    // The closing tag follows the last data byte at once and ends with a bare "\n", unlike the
    // "\r\n" after a text grid.
    EXPECT_EQ(wire.substr(open + 7 + block.size(), 9), "</GRID0>\n");
    auto parsed = tradesim_test::ParsedReply::parse(wire);
    EXPECT_TRUE(parsed.hasBinary);
    EXPECT_EQ(parsed.binary, block);
    EXPECT_EQ(parsed.get("Direction"), "1");
    EXPECT_EQ(parsed.get("Tail"), "x");
}
