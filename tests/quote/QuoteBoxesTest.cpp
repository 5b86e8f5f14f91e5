// The cursor read-out boxes and the detail box, drawn offscreen over the
// window's kept data and read back through the recorded texts; taps on their
// price cells.
#include "ReportFixture.h"

#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"

#include <algorithm>

using namespace reporttest;

namespace {

class QuoteBoxes : public ReportTest {
protected:
    // Draws the pane on a canvas and answers the texts drawn, in order.
    std::vector<std::string> Texts(QPVCBase& pane, int w = 320, int h = 480) {
        gfx::Canvas canvas(w, h, 1);
        QPVCVraCDC dc;
        dc.InitDC(&canvas.context());
        gfx::Recorder rec;
        rec.start();
        pane.Draw(&dc);
        rec.stop();
        std::vector<std::string> out;
        for (const auto& t : rec.texts())
            out.push_back(t.text);
        return out;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    void Stock(uint16_t type, const char* code, int32_t prevClose) {
        wnd->bHasPage = true;
        wnd->bHasStock = true;
        wnd->current = MakeStock(type, code, "测试", prevClose, 0);
    }
    static QPVCVraPoint Centre(const ClickMaiMaiPrice& c) {
        return {(c.m_rect.left + c.m_rect.right) / 2, (c.m_rect.top + c.m_rect.bottom) / 2};
    }
};

TEST_F(QuoteBoxes, TraceRowCellsByPageAndChart) {
    QPVCTraceBox box(QPVCVraRect{0, 0, 320, 20}, wnd.get());
    box.m_lTime.CopyStr("10:31");
    box.m_pValues[0] = 10500;
    box.m_pValues[1] = 500;
    box.m_pValues[3] = 10300;
    box.m_pValues[4] = 1234;
    Stock(0x1101, "600000", 10000);
    EXPECT_TRUE(Texts(box).empty()); // no chart page: nothing
    wnd->bFenShi = true;
    wnd->chartKind = 0;
    auto t = Texts(box);
    EXPECT_EQ(box.CellCount(), 6);
    for (const char* label : {"10:31", "价", "涨", "幅", "均", "手", "5.00%", "1234"})
        EXPECT_TRUE(Has(t, label)) << label;
    // An index chart: five cells, the volume in the fifth.
    wnd->chartKind = 1;
    EXPECT_EQ(box.CellCount(), 5);
    t = Texts(box);
    EXPECT_TRUE(Has(t, "指"));
    EXPECT_TRUE(Has(t, "10300")); // the index chart's volume in the fifth cell
    EXPECT_FALSE(Has(t, "均"));
    // A foreign-exchange code drops the volume cell.
    wnd->chartKind = 0;
    Stock(0x8100, "USDJPY", 10000);
    EXPECT_EQ(box.CellCount(), 5);
    EXPECT_FALSE(Has(Texts(box), "手"));
    // The K-line page, compact and extended.
    wnd->bFenShi = false;
    wnd->bTech = true;
    Stock(0x1101, "600000", 10000);
    t = Texts(box);
    for (const char* label : {"开", "高", "低", "收"})
        EXPECT_TRUE(Has(t, label)) << label;
    box.m_nMode = 1;
    box.m_pValues[4] = 10000; // the reference of this row
    box.m_pValues[5] = 345;
    t = Texts(box);
    for (const char* label : {"最高", "最低", "涨幅", "振幅", "换手", "3.45%", "3.00%"})
        EXPECT_TRUE(Has(t, label)) << label;
    Stock(0x4601, "519999", 10000);
    EXPECT_FALSE(Has(Texts(box), "换手"));
    box.m_pValues[4] = 0; // no reference: zeros, no division
    t = Texts(box);
    EXPECT_EQ(std::count(t.begin(), t.end(), "0"), 2);
}

TEST_F(QuoteBoxes, TraceBandOfTheReportPageIsTheGridsTitle) {
    auto& r = MakeReport(1, 0x1101, 2);
    QPVCTraceBox box(QPVCVraRect{0, 0, 320, 20}, wnd.get());
    wnd->bReport = true;
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"上证A股--成交量"}));
    box.Show(0x100); // only the low byte counts
    EXPECT_TRUE(Texts(box).empty());
    (void)r;
}

TEST_F(QuoteBoxes, BottomBoxPriceTapAndKinds) {
    QPVCTraceBottomBox box(QPVCVraRect{0, 380, 320, 440}, wnd.get());
    Stock(0x1101, "600000", 10000);
    wnd->bFenShi = true;
    HqStockRealTime d = StockTail(10500, 10100);
    d.m_nHand = 100;
    wnd->m_nowData.m_nowData = d;
    auto t = Texts(box);
    for (const char* label : {"最高", "最低", "开盘", "10.50", "10.60", "10.00", "10.10", " 0.50", " 5.00%"})
        EXPECT_TRUE(Has(t, label)) << label;
    ASSERT_EQ(box.m_MaiMaiPrice.m_cValid, 1); // a tap buys at the latest price
    EXPECT_EQ(box.OnLButtonDblClk(0, QPVCVraPoint{1, 1}), 0);
    EXPECT_EQ(box.OnLButtonDblClk(0, Centre(box.m_MaiMaiPrice)), 1);
    ASSERT_EQ(sink->Count(QPV_BACK_PRICE_TAPPED), 1);
    EXPECT_EQ(sink->price.m_cValid, 1);
    EXPECT_DOUBLE_EQ(+sink->price.m_dPrice, 10.5);
    EXPECT_EQ(QPVCodeInfoText(sink->price.m_stockInfo.m_ciStockCode), "600000");
    wnd->m_ShowNowAndTrace = 2; // not a trend page
    EXPECT_EQ(box.OnLButtonDblClk(0, Centre(box.m_MaiMaiPrice)), 0);
    wnd->m_ShowNowAndTrace = 0;

    // No latest price: an empty change and percent.
    wnd->m_nowData.m_nowData.m_lNewPrice = 0;
    t = Texts(box);
    EXPECT_EQ(std::count(t.begin(), t.end(), szEmptyText), 2);
    // An index shows its figures but is not tappable.
    Stock(0x1100, "1A0001", 3000000);
    wnd->m_ABprice.m_indData.m_lNewPrice = 3100000;
    EXPECT_TRUE(Has(Texts(box), "3100.00"));
    EXPECT_EQ(box.m_MaiMaiPrice.m_cValid, 0);
    EXPECT_EQ(box.IsClickPrice(0, Centre(box.m_MaiMaiPrice)), 0);
    // Hong Kong: lines and labels, no values.
    Stock(0x2000, "00005", 50000);
    EXPECT_EQ(box.SetDataHand(&wnd->current.m_ciStockCode), 0);
    t = Texts(box);
    EXPECT_EQ(t, (std::vector<std::string>{"最高", "最低", "开盘"}));
    // Forex: hand size 0 comes back as 1.
    Stock(0x8100, "USDJPY", 1000000);
    EXPECT_EQ(box.SetDataHand(&wnd->current.m_ciStockCode), 1);
}

TEST_F(QuoteBoxes, DetailBoxOfAStockAndItsBook) {
    QPVCNowAndTrace box(QPVCVraRect{0, 0, 320, 480}, wnd.get());
    Stock(0x1101, "600000", 10000);
    wnd->bFenShi = true;
    wnd->chartKind = 0;
    wnd->m_ShowNowAndTrace = 2;
    wnd->newTime = "10:31";
    HqStockRealTime d = StockTail(10500, 10100, 2000000, 100);
    d.m_lBuyPrice2 = 10480;
    d.m_lBuyCount2 = 3300;
    wnd->m_nowData.m_nowData = d;
    wnd->m_othData.m_lCurrent = 500;
    auto t = Texts(box);
    for (const char* label : {"卖⑤ ", "买① ", "时间 ", "均价 ", "量比 ", "委比 ", "内盘 ", "10:31", "10.49", "10.48",
                              "2.00万", "33"})
        EXPECT_TRUE(Has(t, label)) << label;
    EXPECT_EQ(box.m_cRow, 14);
    EXPECT_EQ(box.m_cCount, 42);
    // No five-day volume: no volume ratio (row 9 shows only its labels).
    EXPECT_FALSE(Has(t, "0.00"));

    // Bid 1 tapped: entry 1, a sell at that price, carrying the stock.
    const ClickMaiMaiPrice bid1 = box.m_MaiMaiPrice[1];
    ASSERT_EQ(bid1.m_cValid, 2);
    EXPECT_EQ(box.m_MaiMaiPrice[6].m_cValid, 1); // ask 1 buys
    EXPECT_EQ(box.OnLButtonDblClk(0, Centre(bid1)), 2);
    ASSERT_EQ(sink->Count(QPV_BACK_PRICE_TAPPED), 1);
    EXPECT_EQ(sink->price.m_cValid, 2);
    EXPECT_DOUBLE_EQ(+sink->price.m_dPrice, 10.49);
    EXPECT_EQ(QPVCodeInfoText(sink->price.m_stockInfo.m_ciStockCode), "600000");
    EXPECT_EQ(box.IsClickPrice(0, QPVCVraPoint{-5, -5}), 0);
    // An empty ask level is no price to trade at.
    EXPECT_EQ(box.m_MaiMaiPrice[9].m_cValid, 0);

    // The ladder of a split page.
    wnd->m_ShowNowAndTrace = 9;
    t = Texts(box);
    EXPECT_TRUE(Has(t, "卖⑤ "));
    EXPECT_EQ(box.m_cRow, 5);
    EXPECT_EQ(box.m_cCount, 30);
    EXPECT_EQ(box.m_MaiMaiPrice[1].m_cValid, 2);
    EXPECT_EQ(+box.m_MaiMaiPrice[1].m_nReserved, 4);
}

TEST_F(QuoteBoxes, DetailBoxOfOtherMarkets) {
    QPVCNowAndTrace box(QPVCVraRect{0, 0, 320, 480}, wnd.get());
    wnd->bFenShi = true;
    wnd->m_ShowNowAndTrace = 2;
    // An index: its figures, and no price cell.
    Stock(0x1100, "1A0001", 3000000);
    HqIndexRealTime& idx = wnd->m_ABprice.m_indData;
    idx.m_lNewPrice = 3100000;
    idx.m_lMaxPrice = 3150000;
    idx.m_nRiseCount = 300;
    idx.m_nFallCount = 200;
    idx.m_nTotalStock1 = 800;
    auto t = Texts(box);
    for (const char* label : {"上涨家数", "3100.00", "3150.00", "300", "200"})
        EXPECT_TRUE(Has(t, label)) << label;
    for (const auto& c : box.m_MaiMaiPrice)
        EXPECT_EQ(c.m_cValid, 0);
    // Futures: no tick-only view; the settlement rows.
    wnd->chartKind = 0;
    wnd->m_ShowNowAndTrace = 3;
    Stock(0x4001, "IF01", 3500000);
    HqQHRealTime& qh = wnd->m_nowData.m_qhData;
    qh = HqQHRealTime{};
    qh.m_lNewPrice = 3510000;
    qh.m_lPreJieSuanPrice = 3500000;
    qh.m_lUPPER_LIM = 3850000;
    qh.m_lSellPrice1 = 3511000;
    t = Texts(box);
    EXPECT_EQ(wnd->m_ShowNowAndTrace, 2);
    for (const char* label : {"昨结 ", "史最低 ", "涨停板 ", "3850", "3511"})
        EXPECT_TRUE(Has(t, label)) << label;
    EXPECT_EQ(box.m_MaiMaiPrice[6].m_cValid, 1);
    // Outer markets spell their low differently.
    Stock(0x5001, "CL", 70000);
    EXPECT_TRUE(Has(Texts(box), "史最底 "));
    // Forex.
    Stock(0x8100, "USDJPY", 1450000);
    wnd->m_nowData.m_whData = HqWHRealTime{1460000, 1470000, 1440000, 1460000, 1459000, 1461000};
    t = Texts(box);
    EXPECT_TRUE(Has(t, "卖① "));
    EXPECT_TRUE(Has(t, "146.10"));
    // Hong Kong and history pages: no box.
    Stock(0x2000, "00005", 50000);
    t = Texts(box);
    EXPECT_TRUE(t.empty());
    wnd->m_ShowNowAndTrace = 5;
    Stock(0x1101, "600000", 10000);
    EXPECT_TRUE(Texts(box).empty());
}

TEST_F(QuoteBoxes, TickPagingWraps) {
    QPVCNowAndTrace box(QPVCVraRect{0, 0, 320, 480}, wnd.get());
    EXPECT_EQ(box.m_cRow, 11);
    EXPECT_EQ(box.m_cPage, 2);
    box.SetPanauision(false);
    box.SetSize(QPVCVraRect{0, 0, 0, 0}); // an empty rectangle keeps the old one
    EXPECT_EQ(box.m_cPage, 10);
    EXPECT_EQ(box.GetRect().right, 320);
    box.TurnDown();
    EXPECT_EQ(box.m_cPos, 10);
    box.TurnDown();
    EXPECT_EQ(box.m_cPos, 0);
    box.TurnUp();
    EXPECT_EQ(box.m_cPos, 10);
}

} // namespace
