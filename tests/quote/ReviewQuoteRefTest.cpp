// Review cases of the quote reference data: the search over a server that
// serves no fund (or no Shanghai) block, cut market-info answers, and the
// system block menu shared with the list menus.
#include "QuoteRefFixture.h"

#include <memory>

using namespace qreftest;

namespace {

class ReviewQuoteRef : public QuoteRefTest {
protected:
    std::vector<std::string> Find(const std::string& text) {
        QPVCDealInitStock::QueriedData data;
        QPVCDealInitStock::QueriedStocks stocks;
        D().Search(data, stocks, text, 0);
        std::vector<std::string> codes;
        for (const auto& row : data)
            codes.push_back(row.first);
        return codes;
    }
    static StockInitInfo Rec(uint16_t type, const std::string& code, const std::string& name, const std::string& py) {
        StockInitInfo r;
        const std::string bytes = StockRecord({type, code, name, py});
        std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }
};

// The search screen shows a server hit only when SearchStock answers 0, so a
// downloaded code that the local search skips could never be found again.
TEST_F(ReviewQuoteRef, MissingMarketTablesAreSkippedNotTheEndOfTheSearch) {
    // No fund block: the downloaded codes are still searched.
    Take(InitAnswer({ShBlock(), SzBlock()}));
    StockInitInfo fresh = Rec(0x1101, "688001", "科创", "KC");
    ASSERT_EQ(D().SearchStock(&fresh, true), 0);
    EXPECT_EQ(Find("688"), std::vector<std::string>{"688001"});
    EXPECT_EQ(D().SearchStock(&fresh, true), 1); // the screen would not show it: it must come from the tables
    EXPECT_EQ(Find("KC"), std::vector<std::string>{"688001"});

    // No Shanghai block: the fund table and the downloaded codes still count.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    Take(InitAnswer({SzBlock(), Block(0x4600, {}, {{0x4601, "160105", "南方积配", "NFJP"}})}));
    D().SaveAndLoadStockInfo_NET(0);
    EXPECT_EQ(Find("160"), std::vector<std::string>{"160105"});
    EXPECT_EQ(Find("6880"), std::vector<std::string>{"688001"});

    // Without Shenzhen nothing is found, whatever else is held.
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    Take(InitAnswer({ShBlock(), Block(0x4600, {}, {{0x4601, "160105", "南方积配", "NFJP"}})}));
    EXPECT_TRUE(Find("160").empty());
}

TEST_F(ReviewQuoteRef, CutMarketInfoAnswerNeverReplacesTheHeldBlock) {
    auto info = [](uint32_t crc, int boardsSent, int16_t boardsClaimed) {
        std::string b = Block(0x2100, {{0x2101, "主板", 5}, {0x2102, "创业板", 5}}, {}, 20240103, crc).substr(0, 32 + 80 * boardsSent);
        b[22] = static_cast<char>(boardsClaimed & 0xFF);
        b[23] = static_cast<char>((boardsClaimed >> 8) & 0xFF);
        return Answer(0x0709, b);
    };
    const std::string good = info(1, 2, 2);
    D().DealMarketInfo(good.data(), static_cast<int32_t>(good.size()));
    ASSERT_EQ(D().m_pMarketInfoList.size(), 1u);
    const std::string stored = Read(DataFile("Setting/MarketInfo.dat"));
    ASSERT_FALSE(stored.empty());
    for (const std::string& bad : {info(2, 1, 2), info(2, 0, 2), info(2, 2, -1)}) {
        D().DealMarketInfo(bad.data(), static_cast<int32_t>(bad.size()));
        ASSERT_EQ(D().m_pMarketInfoList.size(), 1u);
        EXPECT_EQ(U32(std::string(D().m_pMarketInfoList[0].m_lpszBuffer(), 48), 16 + 28), 1u);
        EXPECT_EQ(Read(DataFile("Setting/MarketInfo.dat")), stored);
    }
    // A stored record that is cut the same way is not loaded.
    std::string cut = info(3, 1, 2);
    Write(DataFile("Setting/MarketInfo.dat"), Le32(static_cast<uint32_t>(cut.size())) + cut);
    g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    D().SaveAndLoadMarketInfo(0, 0);
    EXPECT_TRUE(D().m_pMarketInfoList.empty());
}

TEST_F(ReviewQuoteRef, SystemBlockMenuCanBeCarriedAndKeptAcrossARebuild) {
    Write(DataFile("Block/block.def"), Gbk("[行业]\r\n1=银行\r\n[概念]\r\n1=芯片\r\n"));
    std::shared_ptr<QPVCMenuData> root = D().LaodSysBlockName(nullptr, false);
    ASSERT_EQ(root->GetCount(), 3);
    // A list menu carries the whole system block menu as one submenu entry.
    QPVCMenuData list;
    list.AppendMenu(QPV_MENU_SUBMENU, root, root->m_strName);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetDataAt(0)->GetSubMenu(), root.get());

    // A screen keeps a section while a new file rebuilds the menu.
    std::shared_ptr<QPVCMenuData> kept = D().LaodSysBlockName("行业", false);
    ASSERT_TRUE(kept);
    Write(DataFile("Block/block.def"), Gbk("[地区]\r\n1=上海\r\n"));
    EXPECT_EQ(D().LaodSysBlockName(nullptr, true), root);
    EXPECT_EQ(kept->m_strName, "行业");
    EXPECT_EQ(D().LaodSysBlockName("行业", false), nullptr);
    ASSERT_NE(D().LaodSysBlockName("地区", false), nullptr);
    EXPECT_EQ(D().LaodSysBlockName("地区", false)->GetDataAt(0)->m_strName, "上海");
}

} // namespace
