// The list screen as a user reaches it from the home grid, over the quote
// simulator: rows, the price strip, paging, opening a row.
#include <gtest/gtest.h>

#include "QuoteScreenFixture.h"
#include "base/QPVCMenuData.h"
#include "screens/quote/QPVStockListInfoViewControllerpage.h"
#include "screens/quote/QPVStockListTableCell.h"
#include "screens/quote/QPVUIPriceView.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using Page = QPVStockListInfoViewControllerpage;

namespace {

class ListPageTest : public QuoteScreenTest {
protected:
    Page* OpenShanghaiRanking(bool black = true) {
        EXPECT_EQ(StartService("3400", black), 1);
        // The start-up notice first.
        Settle([&] { return !AlertText().empty(); }, 5);
        DismissAlert();
        TapCell("行情板块");
        TapCell("上证A股");
        EXPECT_TRUE(Settle([&] { return Top<Page>() && !Top<Page>()->m_allData.empty(); }));
        Idle(1);
        return Top<Page>();
    }
    // A home-grid cell is its picture, above its caption.
    void TapCell(const std::string& caption) {
        auto t = findText(caption);
        ASSERT_TRUE(t) << caption;
        tap(ui::Point(t->rect.midX(), t->rect.y() - 30));
        Idle(1);
    }
    std::string CodeOf(const StockUserInfo& s) { return std::string(s.m_ciStockCode.m_cCode, 6); }
};

TEST_F(ListPageTest, ARankingFromTheHomeGrid) {
    Page* p = OpenShanghaiRanking();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_riReportInfo.IsPaiming());
    EXPECT_EQ(static_cast<uint16_t>(p->m_riReportInfo.m_nReportType), 0x1101);
    EXPECT_EQ(p->m_allData.size(), p->m_pStockList.size());
    EXPECT_EQ(p->m_allData[0].size(), 4u); // four columns
    EXPECT_GE(p->m_tableview->numberOfRowsInSection(0), Page::kMinRows);
    // Every row is a Shanghai A share of the market.
    for (const StockUserInfo& s : p->m_pStockList) {
        const quotesim::Security* sec = market->find(s.m_ciStockCode.m_cCodeType, CodeOf(s));
        ASSERT_NE(sec, nullptr) << CodeOf(s);
        EXPECT_EQ(sec->type & 0xFF0F, 0x1101 & 0xFF0F);
    }
    // The first row is selected and shown in the strip: four pages for an A share.
    EXPECT_EQ(CodeOf(*p->GetStock()), CodeOf(p->m_pStockList[0]));
    EXPECT_TRUE(findText("选项") && findText("下单") && findText("上页") && findText("下页"));
    if (p->m_bSplit) {
        EXPECT_EQ(p->pageCount, 4);
        ASSERT_FALSE(p->pageViews.empty());
        ASSERT_TRUE(p->pageViews[0]);
        EXPECT_EQ(p->pageViews[0]->m_ShowNowAndTrace, 6u);
    }
    Shot("list-ranking-black");

    // The next page of rows.
    const std::string first = CodeOf(p->m_pStockList[0]);
    ASSERT_TRUE(Tap("下页"));
    ASSERT_TRUE(Settle([&] { return !p->m_pStockList.empty() && CodeOf(p->m_pStockList[0]) != first; }));
    ASSERT_TRUE(Tap("上页"));
    ASSERT_TRUE(Settle([&] { return !p->m_pStockList.empty() && CodeOf(p->m_pStockList[0]) == first; }));
}

TEST_F(ListPageTest, RankingInTheWhiteTheme) {
    Page* p = OpenShanghaiRanking(false);
    ASSERT_NE(p, nullptr);
    Shot("list-ranking-white");
}

TEST_F(ListPageTest, SelectingARowAndOpeningItOnce) {
    Page* p = OpenShanghaiRanking();
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->m_pStockList.size(), 3u);
    // A tap on the third row selects its stock.
    ui::Rect r = p->m_tableview->rectForRowAtIndexPath(ui::IndexPath(0, 2));
    ui::Point at = p->m_tableview->convertPointToView(ui::Point(50, r.midY() - p->m_tableview->contentOffset().y), nullptr);
    tap(at);
    Idle(0.5);
    EXPECT_EQ(CodeOf(*p->GetStock()), CodeOf(p->m_pStockList[2]));
    EXPECT_EQ(p->m_TableIndex, 2u);
    // A double tap on it opens it and freezes the list; a second does nothing more.
    doubleTap(at);
    Idle(1);
    EXPECT_TRUE(p->m_bDoubleClick);
    std::size_t depth = g_navigationController->viewControllers().size();
    doubleTap(at);
    Idle(1);
    EXPECT_EQ(g_navigationController->viewControllers().size(), depth);
    // The rows past the data do nothing.
    p->m_bDoubleClick = false;
    const StockUserInfo before = *p->GetStock();
    p->didSelectRowAtIndexPath(*p->m_tableview, ui::IndexPath(0, 100));
    EXPECT_EQ(CodeOf(*p->GetStock()), CodeOf(before));
}

TEST(QPVStockListInfoViewControllerpageTest, StripArithmetic) {
    struct Case {
        uint16_t type;
        int pages;
    };
    for (Case c : {Case{0x1101, 4}, Case{0x1201, 4}, Case{0x1100, 3}, Case{0x120E, 3}, Case{0x2101, 3},
                   Case{0x4604, 1}, Case{0x4600, 1}})
        EXPECT_EQ(Page::PageCountFor(c.type), c.pages) << std::hex << c.type;
    Page p;
    p.pageCount = 4;
    p._pageLoopEnabled = true;
    EXPECT_EQ(p.physicalPageForPage(0), 4);
    EXPECT_EQ(p.physicalPageForPage(3), 7);
    EXPECT_EQ(p.pageForPhysicalPage(8), 0); // past the last page of the middle copy: the first
    EXPECT_EQ(p.pageForPhysicalPage(11), 3);
    p._pageLoopEnabled = false;
    EXPECT_EQ(p.physicalPageForPage(2), 2);
}

TEST(QPVStockListTableCellTest, CellRules) {
    struct Case {
        std::vector<std::string> texts;
        std::string code;    // label 991
        gfx::Color colour;   // label 992
        bool background;     // the button has a ground
    };
    const gfx::Color red = gfx::Color::fromRGB255(255, 0, 0), green = gfx::Color::fromRGB255(0, 255, 0),
                     grey = gfx::Color::fromRGB255(0xCC, 0xCC, 0xCC);
    const std::vector<Case> cases = {
        {{"浦发银行", "A600000", "10.52", "+1.25%"}, "600000", red, true},
        {{"浦发银行", "A600000", "-0.10", "-1.25%"}, "600000", green, true},
        {{"x", "A", "—", "-"}, "A", red, false},  // no number reads 0; "-" has no ground
        {{"x", "A1", "nan", "0"}, "1", grey, true},
    };
    for (const Case& c : cases) {
        QPVStockListTableCell cell("Cell");
        cell.SetCellText(&c.texts, 0, 5);
        EXPECT_EQ(cell.Label(990)->text(), c.texts[0]);
        EXPECT_EQ(cell.Label(991)->text(), c.code);
        EXPECT_EQ(cell.Label(992)->textColor(), c.colour) << c.texts[2];
        EXPECT_EQ(cell.ChangeButton()->titleForState(ui::ControlStateNormal), c.texts[3]);
        EXPECT_EQ(!cell.ChangeButton()->backgroundImageForState(ui::ControlStateNormal).isNull(), c.background) << c.texts[3];
    }
    QPVStockListTableCell cell("Cell");
    const std::vector<std::string> row = {"a", "b", "1", "2"};
    cell.SetCellText(&row, 5, 5);
    EXPECT_EQ(cell.Label(994)->text(), QPVStockListTableCell::kMoreText);
    QPVStockListTableCell beyond("Cell");
    beyond.SetCellText(&row, 6, 5);
    EXPECT_EQ(beyond.Label(990)->text(), "");
    const std::vector<std::string> shortRow = {"a", "b", "1"};
    cell.SetCellText(&shortRow, 0, 5);
    EXPECT_EQ(cell.Label(990)->text(), "");
}

} // namespace
