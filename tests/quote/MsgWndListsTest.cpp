// The own-stock and recent lists of the message window, in a fresh data
// folder, and the built-in index codes.
#include <gtest/gtest.h>

#include "base/QPVUserDefineBlock.h"
#include "base/QPVVraFunc.h"
#include "base/SettingsFixture.h"
#include "quote/QPVCMsgWnd.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Exercises the static list functions of the message window on real files and judges them by
// return value, by the codes read back from disk and by the message texts collected in boxes. The
// lists are cached in the class, not in an object, so the fixture resets the class state around
// each test. SaveList writes a file without touching that cache and Codes reads the file without
// using it, which is how a test tells a cached answer from a reloaded one. The index code test at
// the end uses no files and no fixture.
StockUserInfo Stock(uint16_t type, const char* code, const char* name, int32_t prevClose = 1000) {
    StockUserInfo s;
    std::memset(&s, 0, sizeof s);
    s.m_ciStockCode = QPVMakeCodeInfo(type, code);
    SetStockInfoName(name, &s);
    s.m_lPrevClose = prevClose;
    return s;
}

class MsgWndListsTest : public qpvtest::SettingsTest {
protected:
    void setUpPlatform() override {
        SettingsTest::setUpPlatform();
        QPVCMsgWnd::ResetClassState();
        // The lambda captures this and fills boxes, so it must not be called once the fixture is
        // gone.
        QPVCMsgWnd::SetNotifier([this](const char* sz) { boxes.emplace_back(sz); });
    }
    void tearDownPlatform() override {
        QPVCMsgWnd::ResetClassState();
        SettingsTest::tearDownPlatform();
    }
    // List 0 has no number in its file name: 0 gives UserStock.blk and 2 gives UserStock2.blk,
    // matching the names checked in ListNames.
    static std::string ListPath(int n) {
        return dataFile(n ? "Block/UserStock" + std::to_string(n) + ".blk" : std::string("Block/UserStock.blk"));
    }
    static std::string RecentPath() { return dataFile("Block/Recent.blk"); }
    // The codes stored in a list file.
    static std::vector<std::string> Codes(const std::string& path) {
        std::vector<StockUserInfo> ay;
        QPVUserDefineBlock::ParseStockUserInfo(get(path), &ay);
        std::vector<std::string> out;
        for (const auto& s : ay)
            out.push_back(QPVCodeInfoText(s.m_ciStockCode));
        return out;
    }
    static void SaveList(int n, const std::vector<StockUserInfo>& ay) {
        QPVCHqDataBuffer name = QPVCMsgWnd::GetUserStockListName(n);
        QPVUserDefineBlock::SaveStockUserInfo(name.m_lpszBuffer(), &ay);
    }

    const StockUserInfo pf = Stock(0x1101, "600000", "浦发银行");
    const StockUserInfo zs = Stock(0x1101, "600036", "招商银行");
    const StockUserInfo pa = Stock(0x1201, "000001", "平安银行");
    std::vector<std::string> boxes;
};

using Codes_t = std::vector<std::string>;

TEST_F(MsgWndListsTest, ListNames) {
    EXPECT_STREQ(QPVCMsgWnd::GetUserStockListName(0).m_lpszBuffer(), "UserStock");
    EXPECT_STREQ(QPVCMsgWnd::GetUserStockListName(2).m_lpszBuffer(), "UserStock2");
}

TEST_F(MsgWndListsTest, AddAndToggleWithTheirMessages) {
    // An empty list starts from the default own stocks.
    EXPECT_EQ(QPVCMsgWnd::GetUserStock(0, false), 2);
    // The add returns 1 when the stock was added and 0 when it was already there. The file then
    // holds three codes, because the two default stocks are saved along with the new one.
    EXPECT_EQ(QPVCMsgWnd::AddUserStock(0, &pf, 0, 0), 1);
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"1A0001", "2A01", "600000"}));
    EXPECT_EQ(QPVCMsgWnd::AddUserStock(0, &pf, 0, 0), 0);
    EXPECT_EQ(boxes, (Codes_t{"添加自选股：浦发银行完成。", "自选股：浦发银行已经存在。"}));
    EXPECT_TRUE(QPVCMsgWnd::IsUserStock(&pf, 0));
    EXPECT_FALSE(QPVCMsgWnd::IsUserStock(&zs, 0));

    boxes.clear();
    // The toggle returns the new state: 0 after a removal, 1 after an addition. Here 600000 goes
    // and 600036 comes, so the list still has three entries.
    EXPECT_EQ(QPVCMsgWnd::AddDelUserStock(0, &pf, 0, 0), 0);
    EXPECT_EQ(QPVCMsgWnd::AddDelUserStock(0, &zs, 0, 0), 1);
    EXPECT_EQ(boxes, (Codes_t{"删除自选股：浦发银行完成。", "添加自选股：招商银行完成。"}));
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"1A0001", "2A01", "600036"}));

    // A prompt set shows no box; no stock does nothing.
    boxes.clear();
    EXPECT_EQ(QPVCMsgWnd::AddUserStock(0, &pa, 0, 1), 1);
    EXPECT_EQ(QPVCMsgWnd::AddDelUserStock(0, &pa, 0, 1), 0);
    // The code is a valid one, but type 0 makes the record count as no stock.
    const StockUserInfo none = Stock(0, "600000", "x");
    EXPECT_EQ(QPVCMsgWnd::AddUserStock(0, &none, 0, 0), 0);
    // A missing stock gives -1 here, so that it can't be taken for the 0 of a removal.
    EXPECT_EQ(QPVCMsgWnd::AddDelUserStock(0, nullptr, 0, 0), -1);
    EXPECT_TRUE(boxes.empty());
    // The search returns the position in the list, -1 for a stock that is not in it and -2 for no
    // usable stock.
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, nullptr, 0), -2);
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, &none, 0), -2);
    EXPECT_FALSE(QPVCMsgWnd::IsUserStock(&none, 0));

    std::vector<QPVCHqDataBuffer> codes;
    EXPECT_EQ(QPVCMsgWnd::GetUserStockList(&codes), 3);
    EXPECT_STREQ(codes[2].m_lpszBuffer(), "600036");
}

TEST_F(MsgWndListsTest, AListSwitchBetweenCallsNeverMixesLists) {
    SaveList(0, {pf});
    SaveList(2, {zs});
    // This search also loads list 0 into the cache, which sets up the switch that follows.
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, &pf, 0), 0);
    // The cache holds list 0: adding to list 2 must start from list 2's file.
    EXPECT_EQ(QPVCMsgWnd::AddUserStock(0, &pa, 2, 1), 1);
    EXPECT_EQ(Codes(ListPath(2)), (Codes_t{"600036", "000001"}));
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"600000"}));
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, &pf, 2), -1);
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, &pf, 0), 0);
    EXPECT_EQ(QPVCMsgWnd::AddDelUserStock(0, &zs, 0, 1), 1);
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"600000", "600036"}));
    EXPECT_EQ(Codes(ListPath(2)), (Codes_t{"600036", "000001"}));
    // The last argument true moves the stock up: 000001 goes from position 1 to 0. As the latest
    // call on a list, it also leaves list 2 in the cache, which the check of UserStockCacheList
    // and the reload below rely on.
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pa, 2, true), 1);
    EXPECT_EQ(Codes(ListPath(2)), (Codes_t{"000001", "600036"}));
    EXPECT_EQ(QPVCMsgWnd::UserStockCacheList(), 2);

    // Mode 1 reloads: a file changed behind the cache is seen.
    SaveList(2, {pf});
    // Mode 0 answers from the cache, which still holds 000001 and 600036, so the stock just saved
    // to the file is not found.
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(0, &pf, 2), -1);
    EXPECT_EQ(QPVCMsgWnd::FindUserStock(1, &pf, 2), 0);
}

TEST_F(MsgWndListsTest, MovesThatChangeNothingWriteNothing) {
    SaveList(0, {pf, zs, pa});
    // Up and then down, each by one place: 600000, 600036, 000001 becomes 600000, 000001, 600036,
    // and moving 600000 down gives 000001, 600000, 600036.
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pa, 0, true), 1);
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"600000", "000001", "600036"}));
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pf, 0, false), 1);
    EXPECT_EQ(Codes(ListPath(0)), (Codes_t{"000001", "600000", "600036"}));

    // With the file gone, a move that changes nothing must not write it again.
    std::remove(ListPath(0).c_str());
    const StockUserInfo other = Stock(0x1101, "601398", "工商银行");
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pa, 0, true), 0);   // first up
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&zs, 0, false), 0);  // last down
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&other, 0, true), 0); // not in the list
    EXPECT_EQ(get(ListPath(0)), "");

    SaveList(0, {pf});
    // Forces a reload, since the cache still holds the three stocks from before. A single entry is
    // both first and last, so neither direction can move it.
    EXPECT_EQ(QPVCMsgWnd::GetUserStock(0, true), 1);
    std::remove(ListPath(0).c_str());
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pf, 0, true), 0);
    EXPECT_EQ(QPVCMsgWnd::MoveUserStockUpAndDown(&pf, 0, false), 0);
    EXPECT_EQ(get(ListPath(0)), "");

    QPVCMsgWnd::ClearUserStockList();
    EXPECT_TRUE(Codes(ListPath(0)).empty());
}

TEST_F(MsgWndListsTest, RecentListKeepsNineteenAndViewingTheFirstWritesNothing) {
    std::vector<StockUserInfo> stocks;
    for (int i = 0; i < 20; ++i) {
        // Six digits and the closing NUL; i stays below 20, so "%02d" gives two digits, from
        // 600000 to 600019.
        char code[7];
        std::snprintf(code, sizeof code, "6000%02d", i);
        stocks.push_back(Stock(0x1101, code, "股票"));
    }
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(&stocks[static_cast<std::size_t>(i)], 0), 1);
    EXPECT_EQ(QPVCMsgWnd::GetRecentBrowseCount(false), 19);
    // The twentieth stock goes to the front and pushes out the oldest, so the count stays at 19
    // and the file runs from 600019 down to 600001.
    EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(&stocks[19], 0), 1);
    Codes_t codes = Codes(RecentPath());
    ASSERT_EQ(codes.size(), 19u);
    EXPECT_EQ(codes.front(), "600019");
    EXPECT_EQ(codes.back(), "600001"); // the oldest, 600000, was dropped

    // Seen again: moves to the front.
    EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(&stocks[5], 0), 1);
    EXPECT_EQ(Codes(RecentPath()).front(), "600005");

    std::remove(RecentPath().c_str());
    // 600005 is already at the front of the cached list, so viewing it again returns 0 and must
    // not recreate the deleted file.
    EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(&stocks[5], 0), 0);
    EXPECT_EQ(get(RecentPath()), "");
    // A previous close of 0 keeps a stock out of the recent list; this is why the Stock helper
    // defaults to 1000.
    const StockUserInfo noClose = Stock(0x1101, "600999", "x", 0);
    EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(&noClose, 0), 0);
    EXPECT_EQ(QPVCMsgWnd::AddRecentBrowse(nullptr, 0), 0);

    // A refresh reads the file again.
    EXPECT_EQ(QPVCMsgWnd::GetRecentBrowseCount(true), 0);
    QPVCMsgWnd::AddRecentBrowse(&stocks[1], 0);
    QPVCMsgWnd::ClearRecentList();
    // The refresh reads from disk, so a count of 0 shows that the clear reached the file and not
    // just the cache.
    EXPECT_EQ(QPVCMsgWnd::GetRecentBrowseCount(true), 0);
    EXPECT_TRUE(QPVCMsgWnd::RecentCache().empty());
}

TEST(MsgWndIndexTable, IndexCodesInAnyCase) {
    struct Case {
        const char* code;
        uint16_t type;
        const char* name;
    } cases[] = {
        {"1A0001", 0x1100, "上证指数"}, {"1a0001", 0x1100, "上证指数"}, {"1b0007", 0x1100, "上证180"},
        {"2a01", 0x1200, "深证成指"},   {"2C01", 0x1200, "深证综指"},   {"1A0300", 0x1100, "沪深300"},
    };
    for (const Case& k : cases) {
        QPVCHqDataBuffer code(k.code);
        StockUserInfo s;
        // Filled with 0xAB so that a field the lookup leaves unwritten shows up: the previous
        // close reads 0 only if the record was cleared.
        std::memset(&s, 0xAB, sizeof s);
        ASSERT_EQ(QPVCMsgWnd::GetIndexStockInfo(&code, &s), 1) << k.code;
        EXPECT_EQ(s.m_ciStockCode.m_cCodeType, k.type);
        EXPECT_STREQ(GetStockInfoName(s).m_lpszBuffer(), k.name);
        EXPECT_EQ(s.m_lPrevClose, 0); // the record is zeroed
        auto p = QPVCMsgWnd::GetStockUserInfo(k.code);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(QPVCodeInfoText(p->m_ciStockCode), QPVCodeInfoText(s.m_ciStockCode));
    }
    QPVCHqDataBuffer shortCode("2A01");
    StockUserInfo s{};
    QPVCMsgWnd::GetIndexStockInfo(&shortCode, &s);
    // Compared with an explicit length of 6, as a plain C string would stop after "2A01" and hide
    // leftover bytes in the last two places.
    EXPECT_EQ(std::string(s.m_ciStockCode.m_cCode, 6), std::string("2A01\0\0", 6)); // NUL-padded
    // One character short, one too long, an ordinary stock code and an empty one: the lookup
    // matches whole index codes, not prefixes.
    for (const char* bad : {"1A000", "1A00011", "600000", ""}) {
        QPVCHqDataBuffer code(bad);
        EXPECT_EQ(QPVCMsgWnd::GetIndexStockInfo(&code, &s), 0) << bad;
        EXPECT_EQ(QPVCMsgWnd::GetStockUserInfo(bad), nullptr) << bad;
    }
    EXPECT_EQ(QPVCMsgWnd::GetStockUserInfo(nullptr), nullptr);
    EXPECT_EQ(QPVCMsgWnd::GetCode(nullptr), nullptr);
}

} // namespace
