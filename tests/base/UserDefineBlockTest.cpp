/*
 * Checks the stock lists kept as .blk files in the Block directory, in a binary form of raw
 * 48-byte records and in a text form of comma-separated lines. Tests build records in memory, save
 * them or write the file bytes directly, and then compare the returned counts, the lists and the
 * exact file content. Further tests search lists by code and build the default lists. The recent
 * list is kept both in a caller's vector and in its own file, so those tests check the two
 * together.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SettingsFixture.h"
#include "base/QPVUserDefineBlock.h"
#include "platform/core/Codec.h"

namespace {

using qpvtest::FileSizeLimit;
using qpvtest::SettingsTest;

// The record is zeroed first so that unused bytes are equal and whole records can be compared byte
// for byte. Code and name are cut to 6 and 16 bytes and get no terminator when they fill their
// field. The default close of 1000 matters, since a close of 0 makes the recent list refuse a
// stock.
StockUserInfo stock(uint16_t type, const char* code, int32_t close = 1000, const char* utf8Name = nullptr) {
    StockUserInfo s;
    std::memset(&s, 0, sizeof s);
    s.m_ciStockCode.m_cCodeType = type;
    std::memcpy(s.m_ciStockCode.m_cCode, code, std::min<std::size_t>(6, std::strlen(code)));
    if (utf8Name) {
        std::string gbk;
        EXPECT_TRUE(core::utf8ToGb18030(utf8Name, gbk));
        std::memcpy(s.m_cStockName, gbk.data(), std::min<std::size_t>(16, gbk.size()));
    }
    s.m_lPrevClose = close;
    return s;
}

// A six-character code fills its field without a terminator, so the length must be bounded by
// strnlen.
std::string code(const CodeInfo& c) {
    return std::string(c.m_cCode, ::strnlen(c.m_cCode, 6));
}

// This is exactly the binary file format: the records one after another, with no head and no
// count.
std::string bytesOf(const std::vector<StockUserInfo>& list) {
    return std::string(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(StockUserInfo));
}

class UserDefineBlockTest : public SettingsTest {
protected:
    std::string blk(const char* name) { return dataFile(std::string("Block/") + name + ".blk"); }
};

TEST_F(UserDefineBlockTest, BinaryFilesHoldWholeRecordsOfStocks) {
    // 100 bytes are two records of 48 and 4 bytes more; since the size is no multiple of 48, even
    // the two whole records are refused.
    put(blk("Cut"), std::string(100, '\x11'));
    std::vector<StockUserInfo> list = {stock(0x1101, "old")};
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserInfo("Cut", &list), 0) << "100 bytes: no records";
    EXPECT_TRUE(list.empty()) << "the list is emptied first";
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount("Cut"), 0);

    // The count takes both records, but reading leaves out the one whose type is 0, so a count of
    // 2 can go with a list of 1.
    put(blk("Two"), bytesOf({stock(0x0000, "000001"), stock(0x1101, "600000")}));
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount("Two"), 2);
    ASSERT_EQ(QPVUserDefineBlock::GetStockUserInfo("Two", &list), 1);
    EXPECT_EQ(code(list[0].m_ciStockCode), "600000");

    EXPECT_EQ(QPVUserDefineBlock::GetStockUserInfo("Missing", &list), 0);
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount("Missing"), 0);
}

TEST_F(UserDefineBlockTest, BinarySaveRoundTripsAndEmptiesTheFile) {
    const std::vector<StockUserInfo> own = {stock(0x1101, "600000", 1234, "浦发银行"),
                                            stock(0x1201, "000001")};
    // The result is the number of bytes written, 2 x 48 = 96, not the number of stocks.
    EXPECT_EQ(QPVUserDefineBlock::SaveStockUserInfo("UserStock", &own), 96);
    EXPECT_EQ(get(blk("UserStock")), bytesOf(own));
    std::vector<StockUserInfo> back;
    ASSERT_EQ(QPVUserDefineBlock::GetStockUserInfo("UserStock", &back), 2);
    EXPECT_EQ(bytesOf(back), bytesOf(own));

    const std::vector<StockUserInfo> none;
    EXPECT_EQ(QPVUserDefineBlock::SaveStockUserInfo("UserStock", &none), 0);
    EXPECT_EQ(core::fileSize(blk("UserStock")), 0);
    EXPECT_EQ(QPVUserDefineBlock::SaveStockUserInfo("UserStock", &own), 96);
    // A null list empties the file just as an empty one does, so the result 0 alone does not tell
    // an emptied file from a refused save.
    EXPECT_EQ(QPVUserDefineBlock::SaveStockUserInfo("UserStock", nullptr), 0);
    EXPECT_EQ(core::fileSize(blk("UserStock")), 0);
}

TEST_F(UserDefineBlockTest, AFailedSaveKeepsTheOldList) {
    const std::vector<StockUserInfo> one = {stock(0x1101, "600000")};
    ASSERT_EQ(QPVUserDefineBlock::SaveStockUserInfo("UserStock", &one), 48);
    const std::vector<StockUserInfo> many(40, stock(0x1201, "000001"));
    int32_t written;
    {
        // The 40 records need 1920 bytes, more than the 1000 passed here. The inner scope ends the
        // limit before the file is read back and checked.
        FileSizeLimit limit(1000);
        written = QPVUserDefineBlock::SaveStockUserInfo("UserStock", &many);
    }
    EXPECT_EQ(written, 0);
    // The old record must still be there in full and no temporary file may be left, so a save must
    // not write into the old file directly.
    EXPECT_EQ(get(blk("UserStock")), bytesOf(one));
    EXPECT_EQ(strayTempFiles(dataFile("Block")), 0);
}

TEST_F(UserDefineBlockTest, NamesThatAreNoPlainFileNameNameNoFile) {
    // A filled file is put where "../Config/SysParam" would lead from the Block directory. If the
    // name were followed, the read and the count would give 1 instead of 0.
    put(dataFile("Config/SysParam.blk"), bytesOf({stock(0x1101, "600000")}));
    const std::vector<StockUserInfo> one = {stock(0x1101, "600000")};
    std::vector<StockUserInfo> list;
    for (const char* name : {"../Config/SysParam", "a/b", "..", ".", "", "a\\b"}) {
        EXPECT_EQ(QPVUserDefineBlock::GetStockUserInfo(name, &list), 0) << name;
        EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount(name), 0) << name;
        EXPECT_EQ(QPVUserDefineBlock::SaveStockUserInfo(name, &one), 0) << name;
        EXPECT_EQ(QPVUserDefineBlock::GetBlockStockCount(name), 0) << name;
        EXPECT_EQ(QPVUserDefineBlock::GetBlockFileName(name), "") << name;
    }
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserInfo(nullptr, &list), 0);
    // The directory is empty after all the refused saves, so none of the names made a file under
    // another spelling.
    EXPECT_EQ(core::listDirectory(dataFile("Block")).size(), 0u);
}

TEST_F(UserDefineBlockTest, TextLinesReadIntoRecords) {
    std::string gbk;
    ASSERT_TRUE(core::utf8ToGb18030("浦发银行", gbk));
    // Five lines give three records. The line with three fields and the empty line are left out.
    // The fourth line shows what is tolerated: 1234567 is cut to 123456, 99999 becomes 34463 in 16
    // bits, "12abc" reads as 12 and the extra field is ignored. Types are decimal in the file, so
    // 4353 is 0x1101.
    put(blk("Text"), "600000,4353," + gbk +
                         ",1234,\r\n"
                         "600001,4353,three fields\r\n"
                         "\r\n"
                         "1234567,99999,,12abc,extra,\n" // long code, type cut to 16 bits, empty name
                         "000001,4609,x,-5");            // bare line ends and no final one
    std::vector<StockUserInfo> list;
    ASSERT_EQ(QPVUserDefineBlock::GetBlockStockUserInfo("Text", &list), 3);
    EXPECT_EQ(list[0].m_ciStockCode.m_cCodeType, 0x1101);
    EXPECT_EQ(code(list[0].m_ciStockCode), "600000");
    EXPECT_EQ(std::string(list[0].m_cStockName, gbk.size()), gbk);
    EXPECT_EQ(list[0].m_lPrevClose, 1234);
    EXPECT_EQ(list[0].m_cStockPYJC[0], 0);
    EXPECT_EQ(code(list[1].m_ciStockCode), "123456");
    EXPECT_EQ(list[1].m_ciStockCode.m_cCodeType, 99999 & 0xFFFF);
    EXPECT_EQ(list[1].m_cStockName[0], 0);
    EXPECT_EQ(list[1].m_lPrevClose, 12);
    EXPECT_EQ(list[2].m_lPrevClose, -5);

    std::vector<StockInitInfo> simple;
    ASSERT_EQ(QPVUserDefineBlock::GetBlockStockInfoSimple("Text", &simple), 3);
    EXPECT_EQ(simple[0].m_ciStockCode.m_cCodeType, 0x1101);
    EXPECT_EQ(simple[0].m_lPrevClose, 1234);

    EXPECT_EQ(QPVUserDefineBlock::GetBlockStockCount("Text"), 5) << "every line counts";
    std::vector<QPVCHqDataBuffer> lines;
    ASSERT_EQ(QPVUserDefineBlock::GetBlockStockInfoString("Text", &lines), 5);
    EXPECT_EQ(lines[1].GetNsString(), "600001,4353,three fields");
    EXPECT_TRUE(lines[2].IsEmpty());
}

TEST_F(UserDefineBlockTest, TextSaveKeepsGbkNamesAndLeavesOutWhatCannotBeALine) {
    // The second stock has neither a name nor a previous close and gets no line.
    std::vector<StockUserInfo> list = {stock(0x1101, "600000", 1234, "浦发银行"), stock(0x1101, "600001", 0),
                                       stock(0x1201, "000001", 7, "平安银行")};
    StockUserInfo comma = stock(0x1201, "000002", 9);
    // A comma in the name would shift the fields after it when the line is read back, so this
    // stock is left out of the file.
    std::memcpy(comma.m_cStockName, "a,b", 3);
    list.push_back(comma);
    StockUserInfo full = stock(0x1201, "000003", 3);
    std::memset(full.m_cStockName, 'N', 16); // a name of all 16 bytes has no terminator
    list.push_back(full);

    const int32_t n = QPVUserDefineBlock::SaveBlockStockInfo("Mine", &list);
    const std::string text = get(blk("Mine"));
    // The result is in bytes of the stored text, with GBK names at two bytes a character, so it
    // cannot be compared with a stock count.
    EXPECT_EQ(n, static_cast<int32_t>(text.size()));
    std::string gbk1, gbk2;
    core::utf8ToGb18030("浦发银行", gbk1);
    core::utf8ToGb18030("平安银行", gbk2);
    EXPECT_EQ(text, "600000,4353," + gbk1 + ",1234,\r\n000001,4609," + gbk2 + ",7,\r\n000003,4609," +
                        std::string(16, 'N') + ",3,\r\n");

    std::vector<StockUserInfo> back;
    ASSERT_EQ(QPVUserDefineBlock::GetBlockStockUserInfo("Mine", &back), 3);
    // The name is compared over its full 16 bytes, so the zero padding must come back too.
    EXPECT_EQ(std::memcmp(back[0].m_cStockName, list[0].m_cStockName, 16), 0)
        << "names survive byte for byte";

    const std::vector<StockUserInfo> none;
    EXPECT_EQ(QPVUserDefineBlock::SaveBlockStockInfo("Mine", &none), 0);
    EXPECT_EQ(core::fileSize(blk("Mine")), 0);
    // An empty name is refused even though the list holds stocks that can be saved.
    EXPECT_EQ(QPVUserDefineBlock::SaveBlockStockInfo("", &list), 0);
}

TEST_F(UserDefineBlockTest, FindingAndSearchingCodes) {
    // The wanted stock stands at 0 and 2, and index 1 has the same code under another type. The
    // answer 2 shows that the search goes on to the last match; the code 600000 alone is not
    // enough, as type and code make up the key.
    std::vector<StockUserInfo> list = {stock(0x1101, "600000"), stock(0x1201, "600000"),
                                       stock(0x1101, "600000"), stock(0x1101, "600036")};
    CodeInfo want = stock(0x1101, "600000").m_ciStockCode;
    EXPECT_EQ(QPVUserDefineBlock::FindCodeInfoInStock(&want, &list), 2) << "the last match";
    CodeInfo none = stock(0x1101, "600001").m_ciStockCode;
    EXPECT_EQ(QPVUserDefineBlock::FindCodeInfoInStock(&none, &list), -1);
    EXPECT_EQ(QPVUserDefineBlock::FindCodeInfoInStock(nullptr, &list), -1);
    EXPECT_EQ(QPVUserDefineBlock::FindCodeInfoInFile(&want, "Missing"), -1);
    // No record has type 0, so none is left out on reading and the index found in the file is the
    // same as in the list.
    ASSERT_EQ(QPVUserDefineBlock::SaveStockUserInfo("Own", &list), 192);
    EXPECT_EQ(QPVUserDefineBlock::FindCodeInfoInFile(&want, "Own"), 2);

    // A null entry is put in beforehand to show that old results are removed.
    std::vector<const StockUserInfo*> found = {nullptr};
    EXPECT_EQ(QPVUserDefineBlock::SearchStock("60003", &list, &found), 1);
    ASSERT_EQ(found.size(), 1u) << "the return list is emptied first";
    // The results point into the searched list and are no copies, so they are valid only while
    // that list is neither changed nor destroyed.
    EXPECT_EQ(found[0], &list[3]);
    EXPECT_EQ(QPVUserDefineBlock::SearchStock("6000361", &list, &found), 0) << "longer than any code";
    EXPECT_EQ(QPVUserDefineBlock::SearchStock("", &list, &found), 0);

    std::vector<StockInitInfo> keys;
    ASSERT_EQ(QPVUserDefineBlock::WriteDefaultKeyboard(&keys), 15);
    std::vector<const StockInitInfo*> hits;
    // The text must match from the start of a code: "6" finds 60 to 69 in list order.
    ASSERT_EQ(QPVUserDefineBlock::SearchInitStock("6", &keys, &hits), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(code(hits[i]->m_ciStockCode), "6" + std::to_string(i));
    // The result list may be null when only the count is wanted.
    EXPECT_EQ(QPVUserDefineBlock::SearchInitStock("03", &keys, nullptr), 1);
}

TEST_F(UserDefineBlockTest, DefaultListsAndTheKeyboard) {
    EXPECT_EQ(QPVUserDefineBlock::WriteDefaultKeyboard(nullptr), -1);
    EXPECT_EQ(QPVUserDefineBlock::GetKeyboardCount(0, nullptr), -1);
    std::vector<StockInitInfo> keys;
    ASSERT_EQ(QPVUserDefineBlock::WriteDefaultKeyboard(&keys), 15);
    EXPECT_EQ(keys[14].m_ciStockCode.m_cCodeType, 0x1000);
    std::string name;
    // A name can fill all 16 bytes, so the view is bounded by strnlen before it is converted.
    ASSERT_TRUE(core::gb18030ToUtf8(
        std::string_view(keys[10].m_cStockName, ::strnlen(keys[10].m_cStockName, 16)), name));
    EXPECT_EQ(name, "创业板");
    EXPECT_TRUE(core::isRegularFile(blk("Keyboard")));
    EXPECT_EQ(core::fileSize(blk("Keyboard")), 0) << "the shortcuts have no previous close";

    // With the file gone, the 15 entries can come only from the list passed in.
    ASSERT_TRUE(core::removeFile(blk("Keyboard")));
    EXPECT_EQ(QPVUserDefineBlock::GetKeyboardCount(0, &keys), 15) << "a filled list is not reloaded";
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_EQ(QPVUserDefineBlock::GetKeyboardCount(1, &keys), 0);

    std::vector<StockUserInfo> own;
    ASSERT_EQ(QPVUserDefineBlock::GetDefaultUserStock(&own), 2);
    EXPECT_EQ(own[0].m_ciStockCode.m_cCodeType, 0x1100);
    EXPECT_EQ(code(own[0].m_ciStockCode), "1A0001");
    EXPECT_EQ(code(own[1].m_ciStockCode), "2A01");
    EXPECT_EQ(std::string(own[1].m_cStockPYJC), "SZCZ");
    // The name is passed as a C string here, which works because its four characters take 8 of the
    // 16 bytes and zeros follow.
    ASSERT_TRUE(core::gb18030ToUtf8(own[0].m_cStockName, name));
    EXPECT_EQ(name, "上证指数");
    EXPECT_EQ(own[0].m_lPrevClose, 1);
}

TEST_F(UserDefineBlockTest, RecentListKeepsNineteenNewestFirst) {
    std::vector<StockUserInfo> recent;
    for (int i = 0; i < 20; ++i) {
        // The temporary string lives until the end of this statement, and the record has its own
        // copy of the code by then.
        StockUserInfo s = stock(0x1101, std::to_string(600000 + i).c_str());
        EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(&s, &recent), 1);
    }
    ASSERT_EQ(recent.size(), 19u) << "the 20th distinct stock drops the oldest";
    // Codes 600000 to 600019 were added in order, each at the front, so 600000 had reached the end
    // and was the one dropped.
    EXPECT_EQ(code(recent.front().m_ciStockCode), "600019");
    EXPECT_EQ(code(recent.back().m_ciStockCode), "600001");
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount("Recent"), 19);

    // A copy is passed rather than a reference into the list, because the call may move or remove
    // the very entry it was given.
    StockUserInfo front = recent.front();
    ASSERT_TRUE(core::removeFile(blk("Recent")));
    EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(&front, &recent), 0);
    EXPECT_FALSE(core::fileExists(blk("Recent"))) << "viewing the first stock again writes nothing";

    // With 600019 at the front, index 5 is 600014. Viewing it again moves it to the front; the
    // size stays 19, so the old entry is removed and no other stock is lost.
    StockUserInfo middle = recent[5];
    EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(&middle, &recent), 1);
    EXPECT_EQ(recent.size(), 19u);
    EXPECT_EQ(code(recent.front().m_ciStockCode), code(middle.m_ciStockCode));

    // A stock with a close of 0, one with type 0 and a null pointer are each refused with the list
    // left as it is.
    StockUserInfo unknown = stock(0x1101, "600999", 0);
    StockUserInfo noType = stock(0, "600998");
    EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(&unknown, &recent), 0);
    EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(&noType, &recent), 0);
    EXPECT_EQ(QPVUserDefineBlock::AddRecentBrowse(nullptr, &recent), 0);
}

TEST_F(UserDefineBlockTest, RecentListIsLoadedFromItsFileAndCutBack) {
    std::vector<StockUserInfo> stored;
    // The codes run from 100 to 124, more than the list may hold, as if the file came from a
    // longer list.
    for (int i = 0; i < 25; ++i)
        stored.push_back(stock(0x1201, std::to_string(100 + i).c_str()));
    ASSERT_EQ(QPVUserDefineBlock::SaveStockUserInfo("Recent", &stored), 25 * 48);

    std::vector<StockUserInfo> recent;
    StockUserInfo s = stock(0x1101, "600000");
    // The caller's list is empty, so the stored one is read first. The new stock goes in front of
    // its 25 entries and the 26 are cut to 19: the new one and 100 to 117. The file is then
    // written back with 19 as well.
    ASSERT_EQ(QPVUserDefineBlock::AddRecentBrowse(&s, &recent), 1);
    ASSERT_EQ(recent.size(), 19u);
    EXPECT_EQ(code(recent[0].m_ciStockCode), "600000");
    EXPECT_EQ(code(recent[1].m_ciStockCode), "100");
    EXPECT_EQ(QPVUserDefineBlock::GetStockUserCount("Recent"), 19);
}

} // namespace
