// Ranking items: the menus a market offers, clamping an item to its market,
// and the server sort column of each item.
#include "QuoteRefFixture.h"

#include "base/QPVCMenuData.h"
#include "quote/QPVPaimingItem.h"

using namespace qreftest;

namespace {

// Fills a fresh menu for one market and returns its ids in menu order. The count returned by
// GetPaimingMenu is checked here, so each row of MenusByMarket tests it too. EXPECT rather than
// ASSERT lets the ids still be returned when the count is wrong.
std::vector<uint32_t> MenuIds(uint16_t market) {
    QPVCMenuData menu;
    const int n = QPVPaimingItem::GetPaimingMenu(&menu, market);
    std::vector<uint32_t> ids;
    for (const auto& it : menu.m_ayMenuInfo)
        ids.push_back(it->m_nID);
    EXPECT_EQ(n, static_cast<int>(ids.size()));
    return ids;
}

TEST(PaimingItem, MenusByMarket) {
    using V = std::vector<uint32_t>;
    // Vectors compare by order as well as content, so moving an entry fails the test just as
    // dropping one does.
    EXPECT_EQ(MenuIds(0x1101), (V{1741, 1742, 1743, 1744, 1745, 1746, 1747, 1761}));
    EXPECT_EQ(MenuIds(0x110A), (V{1741, 1742, 1743, 1744, 1745, 1746, 1747})); // warrants: no 涨速
    EXPECT_EQ(MenuIds(0x1103), (V{1741, 1742, 1743, 1744, 1745, 1746}));
    EXPECT_EQ(MenuIds(0x4601), (V{1741, 1742, 1743, 1745}));
    EXPECT_EQ(MenuIds(0x1100), (V{1741, 1742, 1743, 1745})); // index
    EXPECT_EQ(MenuIds(0x5000), (V{1741, 1742}));
    EXPECT_EQ(MenuIds(0x8100), (V{1741, 1742}));

    QPVCMenuData fut, stock;
    QPVPaimingItem::GetPaimingMenu(&fut, 0x4001);
    QPVPaimingItem::GetPaimingMenu(&stock, 0x1201);
    // Names are read by position, not by id. In the 0x1101 list above, position 4 is id 1745 and
    // position 7 is id 1761, so inserting an entry earlier in a menu shifts these indexes.
    EXPECT_EQ(fut.m_ayMenuInfo[3]->m_strName, "总持仓");
    EXPECT_EQ(stock.m_ayMenuInfo[4]->m_strName, "总值");
    EXPECT_EQ(stock.m_ayMenuInfo[7]->m_strName, "涨速");
}

TEST(PaimingItem, ClampAndSortColumn) {
    struct Case {
        int32_t item;
        uint16_t market;
        int32_t clamped;
        int32_t column;
    };
    // Clamped item and column are separate answers. Item 7 in 0x1101 clamps to 0 yet keeps column
    // 10083, while in 0x110A it clamps to 0 and takes 10057, the column of item 0. Item 3 in
    // 0x4604 becomes 8 and takes column 10170, as item 8 does in 0x4601.
    const Case cases[] = {
        {0, 0x1101, 0, 10057},    {1, 0x1101, 1, 10070},    {2, 0x1101, 2, 10051},
        {3, 0x1101, 3, 10060},    {4, 0x1101, 4, 10067},    {5, 0x1101, 5, 10071},
        {6, 0x1101, 6, 10122},    {6, 0x1103, 0, 10057},    {7, 0x1101, 0, 10083},
        {7, 0x110A, 0, 10057},    {4104, 0x1101, 4104, 10057}, {4104, 0x110A, 0, 10057},
        {4104, 0x1103, 0, 10057}, {9, 0x1101, 0, 10057},
        {9, 0x4601, 0, 10057},    {8, 0x4601, 8, 10170},    {16, 0x4601, 16, 10158},
        {3, 0x4604, 8, 10170},    {9, 0x4604, 9, 10171},
        {2, 0x4001, 2, 10171},    {4, 0x4001, 4, 10172},    {1, 0x4001, 1, 10070},    {3, 0x4001, 0, 10057},
        {2, 0x1100, 2, 10051},    {4, 0x1200, 4, 10067},    {5, 0x120E, 0, 10057},
        {1, 0x5001, 1, 10070},    {2, 0x5001, 0, 10057},    {1, 0x8F00, 1, 10070},    {6, 0x8000, 0, 10057},
    };
    for (const auto& c : cases) {
        // Both calls get the raw item; the clamped result is not fed into GetPaimingCol.
        EXPECT_EQ(QPVPaimingItem::CalPaimingItem(c.item, c.market), c.clamped) << c.item << " " << c.market;
        EXPECT_EQ(QPVPaimingItem::GetPaimingCol(c.item, c.market), c.column) << c.item << " " << c.market;
    }
}

class PaimingMarketMenu : public QuoteRefTest {};

TEST_F(PaimingMarketMenu, AllMarketsAsSubmenus) {
    Take(InitAnswer({ShBlock(), SzBlock()}));
    g_pSystermConfig->m_nApplyCode = 0;
    g_pSystermConfig->m_nShowSysBlock = 0;
    QPVCMenuData all;
    // The braces make the argument a uint16_t, which keeps this call apart from the form taking
    // text, used below with "anything".
    EXPECT_EQ(QPVPaimingItem::GetMarketMenu(&all, uint16_t{0}), 1); // only the stock market is held
    ASSERT_EQ(all.GetCount(), 1);
    EXPECT_EQ(all.m_ayMenuInfo[0]->m_nType, QPV_MENU_SUBMENU);
    EXPECT_EQ(all.m_ayMenuInfo[0]->m_strName, "沪深股市");

    QPVCMenuData stocks;
    EXPECT_GT(QPVPaimingItem::GetMarketMenu(&stocks, uint16_t{1}), 0);
    QPVCMenuData forex;
    EXPECT_EQ(QPVPaimingItem::GetMarketMenu(&forex, uint16_t{4}), 0);
    EXPECT_EQ(QPVPaimingItem::GetMarketMenu(&forex, "anything"), 0); // system blocks hidden
}

TEST(PaimingItemNoData, NothingWithoutStartUpData) {
    // Start-up data lives in globals that outlast a test, so without this reset the result would
    // depend on which tests ran before.
    QPVCDealInitStock::ResetGlobals();
    QPVCMenuData menu;
    EXPECT_EQ(QPVPaimingItem::GetMarketMenu(&menu, uint16_t{0}), 0);
    EXPECT_EQ(QPVPaimingItem::PopMenu(&menu, 0), 0);
}

} // namespace
