// The K-line page without a server: request bytes and paging, the answers,
// the merge, kinds and periods, dates, the wealth-product series, layouts,
// the period strip, zoom, the cursor, taps, keys, ranges and the indicator
// choice.
#include <gtest/gtest.h>

#include "KLineFixture.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVVraFunc.h"
#include "chart/QPVCTechMasterObj.h"
#include "platform/gfx/Canvas.h"
#include "quote/QPVCFenShiObj.h"

using namespace klinetest;

namespace {

struct RequestBody {
    int16_t num;
    uint16_t size;
    int32_t begin;
    uint16_t day;
    int16_t period;
};
RequestBody Body(const std::vector<char>& r) {
    return {At<int16_t>(r, 20), At<uint16_t>(r, 22), At<int32_t>(r, 24), At<uint16_t>(r, 28),
            At<int16_t>(r, 30)};
}

} // namespace

TEST_F(KLinePageTest, RequestBytesAndPagingPerPeriod) {
    struct Case {
        int16_t index, num, period;
        const char* name;
    } cases[] = {{0, 1, 0x30, "5分钟"},   {1, 3, 0x30, "15分钟"}, {2, 6, 0x30, "30分钟"},
                 {3, 12, 0x30, "60分钟"}, {4, 1, 0x10, "日 线"},  {5, 7, 0x10, "周 线"},
                 {6, 30, 0x10, "月 线"}};
    for (const Case& c : cases) {
        QPVCTechAnalysis& p = Page();
        const StockUserInfo s = Stock(0x1101, "600000");
        p.SetStock(&s);
        p.m_nPKLineType = c.index;
        wnd->sent.clear();
        p.RequestData(&s);
        // The pushes are cancelled before the request.
        ASSERT_EQ(wnd->sent.size(), 2u) << c.name;
        EXPECT_EQ(At<uint16_t>(wnd->sent[0], 0), RT_AUTOPUSH_ASK);
        const std::vector<char>& r = wnd->sent[1];
        ASSERT_EQ(r.size(), 44u);
        EXPECT_EQ(At<uint16_t>(r, 0), 0x040A);
        EXPECT_EQ(At<int32_t>(r, 4), p.GetKey());
        EXPECT_EQ(std::memcmp(r.data() + 8, &s.m_ciStockCode, 8), 0);
        EXPECT_EQ(At<int16_t>(r, 16), 3);
        EXPECT_EQ(At<uint16_t>(r, 18), 0);
        EXPECT_EQ(std::memcmp(r.data() + 32, &s.m_ciStockCode, 8), 0);
        EXPECT_EQ(At<int32_t>(r, 40), 0);
        // 28 cells of 11 px plus the averages' 30 bars, in base periods.
        const int32_t want = p.m_pKLineObj->GetHoriCellNum() + 30;
        ASSERT_EQ(want, 58);
        RequestBody b = Body(r);
        EXPECT_EQ(b.num, c.num);
        EXPECT_EQ(b.period, c.period);
        EXPECT_EQ(b.size, 0);
        EXPECT_EQ(b.begin, 0);
        EXPECT_EQ(b.day, want * c.num) << c.name;
        EXPECT_EQ(p.m_strPKLineName, c.name);

        // 30 bars arrive; zooming out to more cells than bars pages back once,
        // asking for the same bars again in base periods (not multiplied twice).
        Feed(Days(30, c.period == 0x30 ? 1020930 : 20250101));
        EXPECT_EQ(p.m_pAsk.m_lBeginPosition, 30);
        wnd->sent.clear();
        p.ZoomInOut(-1);
        p.ZoomInOut(-1);
        ASSERT_EQ(wnd->Requests().size(), 2u) << c.name;
        for (const auto& again : wnd->Requests()) {
            b = Body(again);
            EXPECT_EQ(b.begin, 30);
            EXPECT_EQ(b.day, want * c.num) << c.name;
        }
        // The left date box pages back 100 bars from the oldest.
        wnd->sent.clear();
        p.m_nCursorPos = 5;
        p.OnKey({256, 37, 17});
        ASSERT_EQ(wnd->Requests().size(), 1u);
        EXPECT_EQ(Body(wnd->Requests()[0]).day, std::min(100 * c.num, 32767)) << c.name;
    }
}

TEST_F(KLinePageTest, RequestOptionsAndRefusals) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    g_pDefStyle->m_pParam->SetKLineChuQuan(1);
    int16_t len = 0;
    std::vector<char> r = p.GetRequestData(&s, 7, &len, false);
    ASSERT_EQ(len, 44);
    EXPECT_EQ(At<uint16_t>(r, 18), 0x0020);
    EXPECT_EQ(static_cast<uint8_t>(r[2]), 7);
    EXPECT_TRUE(wnd->sent.empty()); // built, not sent
    // A compound request gets the bytes, the length and the stock.
    std::vector<std::vector<char>> data;
    std::vector<int32_t> lens;
    std::vector<const StockUserInfo*> stocks;
    EXPECT_EQ(p.GetRequestData(&s, 8, &data, &lens, &stocks), 1);
    EXPECT_EQ(lens, std::vector<int32_t>{44});
    EXPECT_EQ(stocks.size(), 1u);
    // A period outside the table and the wealth-product kind build nothing.
    p.m_nPKLineType = 9;
    EXPECT_TRUE(p.GetRequestData(&s, 1, &len, false).empty());
    p.m_nPKLineType = PERIOD_DAY;
    p.SetKLineType(KLINE_WYLC);
    wnd->sent.clear();
    EXPECT_EQ(p.RequestData(&s), 0);
    EXPECT_TRUE(wnd->sent.empty());

    // The split list page sends no push cancel.
    QPVCTechAnalysis& split = Page(6);
    split.SetStock(&s);
    split.RequestData(&s);
    EXPECT_EQ(wnd->sent.size(), 1u);
    EXPECT_EQ(split.m_pTechAnaObj, nullptr);
}

TEST_F(KLinePageTest, AnswersAreTakenByKeyCodeAndLength) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    const auto bars = Days(5);
    // Another page's key, another code: ignored.
    std::string a = DayAnswer(p, bars);
    const int32_t other = p.GetKey() + 1;
    std::memcpy(a.data() + 4, &other, 4);
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size())), 0);
    a = DayAnswer(p, bars);
    a[10] = 'X';
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size())), 0);
    // The disk cache's answer only for the plain day period.
    p.m_nPKLineType = PERIOD_WEEK;
    p.GetPeriodType(PERIOD_WEEK, &p.m_pAsk.m_nPeriodNum, &p.m_pAsk.m_cPeriod);
    a = DayAnswer(p, bars, DATAHEAD_FROM_DISK);
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size())), 0);
    EXPECT_EQ(p.m_nValueNum, 0);
    // A count beyond what arrived reads only what arrived; a negative one nothing.
    a = DayAnswer(p, bars, 0, 1000);
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size()) - 10), 1);
    EXPECT_EQ(p.m_nValueNum, 4);
    EXPECT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), 1);
    a = DayAnswer(p, bars, 0, -1);
    std::memcpy(a.data() + 16, "\xff\xff\xff\xff", 4);
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size())), 0);
    EXPECT_EQ(p.OnUpdateData(a.data(), 12), 0);

    // "No data" for another page leaves the history open; for this one it ends it,
    // and the next request starts again from the newest bar.
    std::string none = Answer(RT_NO_DATA, other, s.m_ciStockCode);
    EXPECT_EQ(p.OnUpdateData(none.data(), static_cast<int32_t>(none.size())), 0);
    EXPECT_EQ(p.m_pAsk.m_lBeginPosition, 4);
    none = Answer(RT_NO_DATA, p.GetKey(), s.m_ciStockCode);
    EXPECT_EQ(p.OnUpdateData(none.data(), static_cast<int32_t>(none.size())), 1);
    EXPECT_EQ(p.m_pAsk.m_lBeginPosition, -1);
    wnd->sent.clear();
    p.RequestDayLineData(nullptr);
    ASSERT_EQ(wnd->Requests().size(), 1u);
    EXPECT_EQ(Body(wnd->Requests()[0]).begin, 0);

    // Circulating capital: own code and a non-zero flag.
    float capital = 12345.5f;
    int32_t flag = 1;
    std::string cap = Answer(RT_CIRCULATING_CAPITAL, p.GetKey(), s.m_ciStockCode,
                             std::string(4, '\0') + std::string(reinterpret_cast<char*>(&flag), 4) +
                                 std::string(reinterpret_cast<char*>(&capital), 4));
    EXPECT_EQ(p.OnUpdateData(cap.data(), static_cast<int32_t>(cap.size())), 1);
    EXPECT_FLOAT_EQ(wnd->m_fCaiWuLiuTong, 12345.5f);
    EXPECT_EQ(p.OnUpdateData(cap.data(), 27), 0);
}

TEST_F(KLinePageTest, MergeKeepsEachDateOnceInOrder) {
    auto dates = [](const QPVCTechAnalysis& p) {
        std::vector<int64_t> d;
        for (int32_t i = 0; i < p.m_nValueNum; ++i)
            d.push_back(p.m_pData[static_cast<std::size_t>(i)].m_lDate);
        return d;
    };
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);

    // Overlapping answers; the newer copy of a date replaces the held one.
    p.HandleDayData(std::vector{DayBar(20260105, 100), DayBar(20260106, 110), DayBar(20260107, 120)}.data(),
                    3);
    p.HandleDayData(std::vector{DayBar(20260107, 125), DayBar(20260108, 130), DayBar(20260102, 90)}.data(),
                    3);
    EXPECT_EQ(dates(p), (std::vector<int64_t>{20260102, 20260105, 20260106, 20260107, 20260108}));
    EXPECT_EQ(p.m_pData[3].m_lClosePrice, 125);
    // A disk bar never replaces a network bar; a network bar replaces a disk bar.
    p.HandleDayData(std::vector{DayBar(20260108, 999)}.data(), 1, true);
    EXPECT_EQ(p.m_pData[4].m_lClosePrice, 130);
    p.HandleDayData(std::vector{DayBar(20260109, 140)}.data(), 1, true);
    EXPECT_NE(p.m_pData[5].GetMessageMask() & 0x0800, 0);
    p.HandleDayData(std::vector{DayBar(20260109, 141)}.data(), 1);
    EXPECT_EQ(p.m_pData[5].m_lClosePrice, 141);
    EXPECT_EQ(p.m_pData[5].GetMessageMask() & 0x0800, 0);
    // Invalid bars are dropped; an answer of only invalid bars keeps the held ones.
    StockCompDayDataEx bad = DayBar(20260110, 150);
    bad.m_lMinPrice = -1;
    p.HandleDayData(std::vector{bad, DayBar(0, 10), DayBar(-20260111, 10)}.data(), 3);
    EXPECT_EQ(p.m_nValueNum, 6);
    // Both panes hold the merged bars.
    EXPECT_EQ(p.m_pKLineObj->m_nHoriPoints, 6);
    EXPECT_EQ(p.m_pTechAnaObj->m_nHoriPoints, 6);
    EXPECT_EQ(p.m_pKLineObj->m_pData, p.m_pData.data());

    // Minute stamps order as unsigned numbers: 2512311455 before 2601020935.
    QPVCTechAnalysis& m = Page();
    m.SetStock(&s);
    m.m_nPKLineType = PERIOD_MIN5;
    m.GetPeriodType(PERIOD_MIN5, &m.m_pAsk.m_nPeriodNum, &m.m_pAsk.m_cPeriod);
    m.HandleDayData(std::vector{DayBar(static_cast<int32_t>(2601020935u), 100)}.data(), 1);
    m.HandleDayData(std::vector{DayBar(static_cast<int32_t>(2512311455u), 90),
                                DayBar(static_cast<int32_t>(2601020940u), 91)}
                        .data(),
                    2);
    ASSERT_EQ(m.m_nValueNum, 3);
    EXPECT_EQ(static_cast<uint32_t>(m.m_pData[0].m_lDate), 2512311455u);
    EXPECT_EQ(static_cast<uint32_t>(m.m_pData[2].m_lDate), 2601020940u);
    EXPECT_EQ(m.GetTime(0), "12/31 14:55");
}

TEST_F(KLinePageTest, KindsPeriodsDivisorsAndDates) {
    QPVCTechAnalysis& p = Page();
    // The kind follows the code type; the next ordinary stock brings VOL back.
    const StockUserInfo money = Stock(0x4604, "000588"), open = Stock(0x4601, "160105"),
                        share = Stock(0x1101, "600000");
    p.m_nTechIndex = TECH_MACD;
    p.SetStock(&money);
    EXPECT_EQ(p.GetKLineType(), KLINE_OUTFUNDHB);
    EXPECT_STREQ(p.m_pKLineObj->GetTechName(), "OutFundHB");
    EXPECT_EQ(m_nZoomIndex, 1); // the fund kind's own step
    EXPECT_EQ(p.m_strPKLineName, "日线");
    p.SetStock(&open);
    EXPECT_EQ(p.GetKLineType(), KLINE_OUTFUND);
    p.SetStock(&share);
    EXPECT_EQ(p.GetKLineType(), KLINE_STOCK);
    EXPECT_STREQ(p.m_pTechAnaObj->GetTechName(), "VOL");
    EXPECT_EQ(p.m_nTechIndex, TECH_VOL);
    EXPECT_EQ(m_nZoomIndex, 4);

    // Week and month bars of an index divide the volume by 100.
    struct Div {
        uint16_t type;
        const char* code;
        int16_t period;
        int32_t div;
    } divs[] = {{0x1100, "1A0001", PERIOD_WEEK, 100},  {0x1101, "600000", PERIOD_WEEK, 1},
                {0x1100, "1a0001", PERIOD_DAY, 1},     {0x1200, "2A01", PERIOD_MONTH, 100},
                {0x1100, "000016", PERIOD_MONTH, 100}, {0x1101, "600000", PERIOD_MONTH, 1}};
    for (const Div& d : divs) {
        const StockUserInfo s = Stock(d.type, d.code);
        p.SetStock(&s);
        p.GetPeriodType(d.period, &p.m_pAsk.m_nPeriodNum, &p.m_pAsk.m_cPeriod);
        EXPECT_EQ(p.GetZsIndexDiv(), d.div) << d.code << " " << d.period;
    }

    // The period cycle.
    p.SetStock(&share);
    p.m_nPKLineType = PERIOD_MONTH;
    p.OnF8(-1);
    EXPECT_EQ(p.m_nPKLineType, PERIOD_MIN5);
    p.OnF8(9);
    EXPECT_EQ(p.m_nPKLineType, PERIOD_DAY);

    // Dates.
    p.HandleDayData(std::vector{DayBar(19800101, 100)}.data(), 1);
    EXPECT_EQ(p.GetTime(0), "19800101");
    EXPECT_EQ(p.GetTime(1), "");
    QPVCVraTime t = QPVCTechAnalysis::LongToDate(20261301);
    EXPECT_EQ(t.GetMonth(), 1);
    t = QPVCTechAnalysis::LongToDate(12311455);
    EXPECT_EQ(t.GetMonth(), 12);
    EXPECT_EQ(t.GetHour(), 14);

    // The wealth-product series: 36 + 12 x 100 bytes are 100 records; 35 nothing.
    p.SetKLineType(KLINE_WYLC);
    std::vector<char> image(36 + 12 * 100, '\0');
    for (int i = 0; i < 100; ++i) {
        const QWWYLC w{20260101 + i, 10000 + i, 12000 + i};
        std::memcpy(image.data() + 36 + 12 * i, &w, 12);
    }
    p.SetWYLCData(image.data(), 35);
    EXPECT_EQ(p.m_nWYLCTech, 0);
    p.SetWYLCData(image.data(), static_cast<int32_t>(image.size()));
    EXPECT_EQ(p.m_nWYLCTech, 100);
    EXPECT_EQ(p.m_nValueNum, 100);
    EXPECT_EQ(m_nZoomIndex, 0);
    EXPECT_EQ(p.m_nCursorPos, 99);
    EXPECT_EQ(p.GetTime(3), "20260104");
}

TEST_F(KLinePageTest, LayoutsPerKindAndMode) {
    ASSERT_EQ(m_szFont.cx, 15);
    QPVCTechAnalysis& p = Page(0, {0, 40, 320, 420});
    const int32_t c = p.m_rcDrawContent.left;
    EXPECT_EQ(p.m_rcDrawContent, (QPVCVraRect{c, 67, 320, 395}));
    EXPECT_EQ(p.m_pKLineObj->GetDrawRect().bottom, 259);
    EXPECT_EQ(p.m_pTechAnaObj->GetDrawRect().top, 286);
    EXPECT_EQ(p.m_pTechAnaObj->GetDrawRect().bottom, 374);
    EXPECT_EQ(p.m_rcDrawZb, (QPVCVraRect{260, 259, 320, 284}));
    EXPECT_EQ(p.m_rcDrawLeft, (QPVCVraRect{0, 395, 60, 420}));
    EXPECT_EQ(p.m_rcDrawRight, (QPVCVraRect{260, 395, 320, 420}));
    EXPECT_EQ(p.m_rcDrawZq, (QPVCVraRect{260, 41, 320, 66}));
    EXPECT_EQ(p.m_rcDrawFs, (QPVCVraRect{c, 286, 320, 311}));
    // The title band of the K-line pane: R.top - 21 .. R.top for a 17-px cell.
    EXPECT_EQ(p.m_pKLineObj->m_rectValue.top, 67 - 21);

    // "WANTANA" off keeps the K-line pane 192 high and hides the indicator pane;
    // with "VOLUME" off too the K-line pane fills the content.
    g_pDefStyle->m_pParam->SetGifWantana(0);
    p.SetSize(QPVCVraRect{0, 0, 0, 0});
    EXPECT_EQ(p.m_pKLineObj->GetDrawRect().bottom, 259);
    EXPECT_FALSE(p.m_pTechAnaObj->IsShow());
    g_pDefStyle->m_pParam->SetGifVolume(0);
    p.SetSize(QPVCVraRect{0, 0, 0, 0});
    EXPECT_EQ(p.m_pKLineObj->GetDrawRect().bottom, 395);
    g_pDefStyle->m_pParam->SetGifWantana(1);
    g_pDefStyle->m_pParam->SetGifVolume(1);

    // Landscape: the indicator pane is a fifth of the content, right above the date band.
    QPVCTechAnalysis& l = Page(10, {0, 0, 480, 225});
    EXPECT_EQ(QPVHeight(l.m_rcDrawContent), 200);
    EXPECT_EQ(l.m_pTechAnaObj->GetDrawRect(), (QPVCVraRect{l.m_rcDrawContent.left, 160, 480, 200}));
    EXPECT_EQ(l.m_pKLineObj->GetDrawRect().bottom, 159);
    ASSERT_TRUE(l.m_pPriodBtn);
    EXPECT_EQ(l.m_pPriodBtn->m_ayPriodBtn.size(), 9u);

    // Funds: the K-line pane ends 75 px above the bottom, the fund panel below it.
    QPVCTechAnalysis& f = Page(0, {0, 40, 320, 420});
    const StockUserInfo fund = Stock(0x4601, "160105");
    f.SetStock(&fund);
    EXPECT_EQ(f.m_pKLineObj->GetDrawRect().bottom, 420 - 75);
    EXPECT_EQ(f.m_pTechAnaObj->GetDrawRect(), (QPVCVraRect{0, 345, 320, 395}));
    EXPECT_FALSE(f.m_pTechAnaObj->IsShow());
}

TEST_F(KLinePageTest, PeriodStripGeometryAndClicks) {
    QPVTechPriodButton strip;
    strip.SetSpace(5);
    strip.SetShow(1);
    strip.SetSize({10, 0, 490, 20}, 2);
    EXPECT_EQ(strip.m_nWidth, 48);
    EXPECT_EQ(strip.ButtonRect(0), (QPVCVraRect{12, 0, 58, 20}));
    EXPECT_EQ(strip.ButtonRect(1), (QPVCVraRect{65, 0, 111, 20}));
    strip.SetPriodIndex(1662);
    // Zoom buttons answer their id without taking the selection; periods take it.
    EXPECT_EQ(strip.GetClickID({20, 10}), 1654);
    EXPECT_EQ(strip.m_nSelect, 1662);
    EXPECT_EQ(strip.GetClickID({70, 10}), 1658);
    EXPECT_EQ(strip.m_nSelect, 1658);
    EXPECT_EQ(strip.GetClickID({60, 10}), -1); // the gap
    EXPECT_EQ(strip.GetPriodByIndex(8), 1655);
    EXPECT_EQ(strip.GetPriodByIndex(9), -1);
    strip.SetSpace(-3);
    EXPECT_EQ(strip.m_nSpace, 0);
    strip.InitOutFund();
    EXPECT_EQ(strip.m_ayPriodBtn.size(), 3u);
    strip.SetShow(0);
    EXPECT_EQ(strip.GetClickID({20, 10}), -1);
}

TEST_F(KLinePageTest, ZoomSteps) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    m_nZoomIndex = 1;
    EXPECT_EQ(p.ZoomInOut(-1), 0);
    EXPECT_EQ(m_nZoomIndex, 1);
    m_nZoomIndex = 6;
    EXPECT_EQ(p.ZoomInOut(1), 0);
    EXPECT_NE(p.ZoomInOut(-1), 0);
    EXPECT_EQ(p.m_pKLineObj->GetHoriCellWidth(), 20);
    EXPECT_EQ(p.m_pTechAnaObj->GetHoriCellWidth(), 20);
    // No paging with 20 bars or fewer, however many cells there are.
    Feed(Days(20));
    wnd->sent.clear();
    p.ZoomInOut(-1);
    EXPECT_TRUE(wnd->Requests().empty());
    // The wealth-product chart goes down to one-pixel cells.
    p.SetKLineType(KLINE_WYLC);
    m_nZoomIndex = 1;
    EXPECT_NE(p.ZoomInOut(-1), 0);
    EXPECT_EQ(m_nZoomIndex, 0);
}

TEST_F(KLinePageTest, CursorTapsAndKeys) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    const auto bars = Days(120);
    Feed(bars);
    QPVCDrawPKLine& k = *p.m_pKLineObj;
    const int32_t first = k.GetFirstPoint();
    ASSERT_EQ(first, 120 - k.GetHoriCellNum());

    // A tap puts the cursor on the bar under it and fills the read-out.
    const int32_t x = k.GetDataPos(first + 3);
    EXPECT_EQ(p.MouseDown(0, {x, 150}), 0);
    EXPECT_TRUE(p.GetDrawCurLineFlag());
    EXPECT_EQ(p.m_nCursorPos, first + 3);
    EXPECT_EQ(p.m_prevx, x);
    const StockCompDayDataEx& b = bars[static_cast<std::size_t>(first + 3)];
    EXPECT_STREQ(wnd->box->m_lTime.m_lpszBuffer(), std::to_string(b.m_lDate).c_str());
    EXPECT_EQ(wnd->box->m_pValues[0], b.m_lOpenPrice);
    EXPECT_EQ(wnd->box->m_pValues[3], b.m_lClosePrice);
    EXPECT_EQ(wnd->box->m_pValues[4], static_cast<int32_t>(b.m_lTotal));
    EXPECT_EQ(wnd->box->m_pValues[6], bars[static_cast<std::size_t>(first + 2)].m_lClosePrice);
    // A drag moves it; far right it stops on the last bar.
    EXPECT_EQ(p.MouseMove(0, {k.GetDataPos(first + 10), 150}), 1);
    EXPECT_EQ(p.m_nCursorPos, first + 10);
    p.MouseMove(0, {5000, 150});
    EXPECT_EQ(p.m_nCursorPos, 119);
    // A second tap turns the cursor off (not one re-sent by the two-finger handler).
    p.MouseDown(100, {x, 150});
    EXPECT_TRUE(p.GetDrawCurLineFlag());
    p.MouseDown(0, {x, 150});
    EXPECT_FALSE(p.GetDrawCurLineFlag());
    EXPECT_EQ(p.MouseMove(0, {x, 150}), 0);

    // Left with the box hidden only shows it; the next Left moves the cursor.
    wnd->box->Show(0);
    p.m_nCursorPos = 50;
    p.OnKey({256, 37, 0});
    EXPECT_TRUE(wnd->box->IsShow());
    EXPECT_EQ(p.m_nCursorPos, 50);
    p.OnKey({256, 37, 0});
    EXPECT_EQ(p.m_nCursorPos, 49);
    p.OnKey({256, 39, 0});
    p.OnKey({256, 39, 0});
    EXPECT_EQ(p.m_nCursorPos, 51);
    // Up and Down zoom.
    const int16_t zoom = m_nZoomIndex;
    p.OnKey({256, 38, 0});
    EXPECT_EQ(m_nZoomIndex, zoom + 1);
    p.OnKey({256, 40, 0});
    EXPECT_EQ(m_nZoomIndex, zoom);

    // The left date box: a screen back, and at bar 0 older bars are asked for.
    p.m_nCursorPos = k.GetHoriCellNum() - 8;
    wnd->sent.clear();
    EXPECT_EQ(p.MouseDown(0, {p.m_rcDrawLeft.left + 5, p.m_rcDrawLeft.top + 5}), 1);
    EXPECT_EQ(p.m_nCursorPos, 0);
    ASSERT_EQ(wnd->Requests().size(), 1u);
    EXPECT_EQ(Body(wnd->Requests()[0]).begin, 120);
    EXPECT_EQ(Body(wnd->Requests()[0]).day, 100);
    p.MouseDown(0, {p.m_rcDrawRight.left + 5, p.m_rcDrawRight.top + 5});
    EXPECT_EQ(p.m_nCursorPos, k.GetHoriCellNum());

    // "分时" on the cursor line opens that day's intraday chart.
    QPVCVraCDC dc;
    gfx::Canvas canvas(320, 420);
    dc.InitDC(&canvas.context());
    p.SetDrawCurLineFlag(true);
    p.DrawCursorLine({p.m_nCursorPos, 1}, true, true);
    p.Draw(&dc);
    ASSERT_FALSE(QPVIsRectEmpty(&p.m_rcDrawFs));
    EXPECT_EQ(p.MouseDown(0, {p.m_rcDrawFs.left + 2, p.m_rcDrawFs.top + 2}), 1);
    ASSERT_EQ(sink->Count(QPV_BACK_OPEN_DAY_TREND), 1);
    EXPECT_EQ(sink->events.back().lParam, p.m_pData[static_cast<std::size_t>(p.m_nCursorPos)].m_lDate);

    // "指 标" steps the indicator; the period box steps the period and asks again.
    EXPECT_EQ(p.MouseDown(0, {p.m_rcDrawZb.left + 3, p.m_rcDrawZb.top + 3}), 1);
    EXPECT_EQ(p.m_nTechIndex, TECH_MACD);
    EXPECT_STREQ(p.m_pTechAnaObj->GetTechName(), "MACD");
    EXPECT_STREQ(g_pDefStyle->m_pParam->GetGifZbkind(), "MACD");
    wnd->sent.clear();
    EXPECT_EQ(p.MouseDown(0, {p.m_rcDrawZq.left + 3, p.m_rcDrawZq.top + 3}), 1);
    EXPECT_EQ(p.m_nPKLineType, PERIOD_WEEK);
    EXPECT_EQ(p.m_nValueNum, 0);
    EXPECT_EQ(wnd->Requests().size(), 1u);
    EXPECT_EQ(p.OnKey({257, 119, 0}), 1);
    EXPECT_EQ(p.m_nPKLineType, PERIOD_MONTH);
}

TEST_F(KLinePageTest, TapWithoutBarsOnlyToggles) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    EXPECT_EQ(p.MouseDown(0, {100, 150}), 0);
    EXPECT_TRUE(p.GetDrawCurLineFlag());
    EXPECT_EQ(p.m_nValueNum, 0);
}

TEST_F(KLinePageTest, TwoFingerRangeOnTheLandscapePageOnly) {
    QPVCTechAnalysis& portrait = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    portrait.SetStock(&s);
    Feed(Days(60));
    EXPECT_EQ(portrait.OnTwoPointMove({50, 100}, {150, 100}), 0);
    EXPECT_EQ(portrait.m_nAreaCalc, 0);
    EXPECT_FALSE(portrait.GetDrawCurLineFlag());

    QPVCTechAnalysis& p = Page(10, {0, 0, 480, 225});
    p.SetStock(&s);
    Feed(Days(60));
    wnd->m_fCaiWuLiuTong = 0;
    QPVCDrawPKLine& k = *p.m_pKLineObj;
    const int32_t f = k.GetFirstPoint();
    EXPECT_EQ(p.OnTwoPointMove({k.GetDataPos(f + 10), 100}, {k.GetDataPos(f + 4), 100}), 1);
    EXPECT_EQ(p.m_nAreaCalc, 1);
    EXPECT_EQ(g_nKLineLastRangeFirst, f + 4);
    EXPECT_EQ(g_nKLineLastRangeLast, f + 10);
    EXPECT_EQ(p.m_prevx, k.GetDataPos(f + 4));
    EXPECT_EQ(p.m_nSecondLine, k.GetDataPos(f + 10));
    int32_t hi = 0;
    for (int32_t i = f + 4; i <= f + 10; ++i)
        hi = std::max(hi, p.m_pData[static_cast<std::size_t>(i)].m_lMaxPrice);
    EXPECT_EQ(wnd->box->m_pValues[0], p.m_pData[static_cast<std::size_t>(f + 4)].m_lOpenPrice);
    EXPECT_EQ(wnd->box->m_pValues[1], hi);
    EXPECT_EQ(wnd->box->m_pValues[3], p.m_pData[static_cast<std::size_t>(f + 10)].m_lClosePrice);
    EXPECT_EQ(wnd->box->m_pValues[5], 0); // no capital, no turnover
    const auto text = p.GetPriodTime();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, p.GetTime(f + 4) + "    " + p.GetTime(f + 10));
    // The same bars again: nothing recomputed.
    wnd->box->m_pValues[1] = -7;
    p.OnTwoPointMove({k.GetDataPos(f + 4) + 1, 100}, {k.GetDataPos(f + 10), 100});
    EXPECT_EQ(wnd->box->m_pValues[1], -7);
    // With capital the turnover follows.
    wnd->m_fCaiWuLiuTong = 1.0e6f;
    p.OnTwoPointMove({k.GetDataPos(f + 4), 100}, {k.GetDataPos(f + 11), 100});
    double volume = 0;
    for (int32_t i = f + 4; i <= f + 11; ++i)
        volume += p.m_pData[static_cast<std::size_t>(i)].m_lTotal;
    EXPECT_EQ(wnd->box->m_pValues[5], static_cast<int32_t>(volume * 10000 / 1.0e6 + 0.5));
    // Both fingers up: range and cursor off.
    p.OnTwoPointMove({-1, -1}, {-1, -1});
    EXPECT_EQ(p.m_nAreaCalc, 0);
    EXPECT_FALSE(p.GetDrawCurLineFlag());
    EXPECT_EQ(p.m_nSecondLine, -1);
    EXPECT_EQ(p.GetPriodTime()->text, " ");
}

TEST_F(KLinePageTest, IndicatorChoice) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    // Before bars arrive the pane refuses; the index keeps naming what it shows.
    EXPECT_FALSE(p.SetTechAnaObj(TECH_KDJ));
    EXPECT_EQ(p.m_nTechIndex, TECH_VOL);
    Feed(Days(80));
    EXPECT_FALSE(p.SetTechAnaObj(TECH_SAR));
    EXPECT_EQ(p.m_nTechIndex, TECH_VOL);
    EXPECT_TRUE(p.SetTechAnaObj(TECH_ROC));
    EXPECT_STREQ(p.m_pTechAnaObj->GetTechName(), "ROC");
    EXPECT_FALSE(p.SetTechAnaObj(TECH_ROC)); // already shown
    EXPECT_TRUE(p.SetTechAnaObjTurn(true));
    EXPECT_EQ(p.m_nTechIndex, TECH_VOL);
    EXPECT_STREQ(p.m_pTechAnaObj->GetTechName(), "VOL");
    EXPECT_TRUE(p.SetTechAnaObjTurn(false));
    EXPECT_EQ(p.m_nTechIndex, TECH_ROC);
    // Not on a fund page.
    const StockUserInfo fund = Stock(0x4601, "160105");
    p.SetStock(&fund);
    EXPECT_FALSE(p.SetTechAnaObj(TECH_MACD));
}

TEST_F(KLinePageTest, WealthKindAndBackKeepCountsAndPanesConsistent) {
    QPVCTechAnalysis& p = Page();
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    Feed(Days(40));
    // A series shorter than the bars held: the K-line pane shows the records
    // and reads no bar; an answer of day bars is not taken on this page.
    p.SetKLineType(KLINE_WYLC);
    std::vector<char> image(36 + 12 * 10, '\0');
    for (int i = 0; i < 10; ++i) {
        const QWWYLC w{20260101 + i, 10000 + i, 12000 + i};
        std::memcpy(image.data() + 36 + 12 * i, &w, 12);
    }
    p.SetWYLCData(image.data(), static_cast<int32_t>(image.size()));
    EXPECT_EQ(p.m_nValueNum, 10);
    EXPECT_EQ(p.m_pKLineObj->m_pData, nullptr);
    const std::string a = DayAnswer(p, Days(5, 20260301));
    EXPECT_EQ(p.OnUpdateData(a.data(), static_cast<int32_t>(a.size())), 0);
    // Back on the stock kind the count is that of the bars again.
    p.SetKLineType(KLINE_STOCK);
    EXPECT_EQ(p.m_nValueNum, 40);
    p.SetSize(QPVCVraRect{0, 0, 0, 0});
    Feed(Days(5, 20260301));
    EXPECT_EQ(p.m_nValueNum, 45);
    EXPECT_EQ(p.m_pKLineObj->m_nHoriPoints, 45);
}

TEST_F(KLinePageTest, KeysUpReachThePageContainer) {
    Page();
    auto container = std::make_shared<QPVCFenShiObj>(QPVCVraRect{0, 20, 320, 400}, wnd.get());
    wnd->m_pPrice = container;
    container->SetPageType(QPV_PAGE_TECH, false);
    auto* tech = dynamic_cast<QPVCTechAnalysis*>(container->GetTechObj());
    ASSERT_NE(tech, nullptr);
    const StockUserInfo s = Stock(0x1101, "600000");
    tech->SetStock(&s);
    EXPECT_EQ(tech->OnKey({257, 117, 0}), 1); // F6: the report page
    EXPECT_EQ(container->GetPageType(), QPV_PAGE_REPORT);
    container->SetPageType(QPV_PAGE_TECH, false);
    EXPECT_EQ(tech->OnKey({257, 114, 0}), 1); // F3: the Shanghai index's intraday chart
    EXPECT_EQ(container->GetPageType(), QPV_PAGE_FENSHI);
    container->SetPageType(QPV_PAGE_TECH, false);
    tech->OnKey({257, 116, 0}); // F5: the stock's intraday chart
    EXPECT_EQ(container->GetPageType(), QPV_PAGE_FENSHI);
    // Without a stock list, Page Up and Down change nothing.
    EXPECT_EQ(tech->OnKey({257, 33, 0}), 1);
    EXPECT_EQ(QPVComCodeInfo(&tech->m_stockInfo.m_ciStockCode, &s.m_ciStockCode), 0);
    EXPECT_EQ(tech->OnKey({257, 65, 0}), 0);
    wnd->m_pPrice.reset();
}

TEST_F(KLinePageTest, LandscapeStripZoomsAndChangesThePeriod) {
    QPVCTechAnalysis& p = Page(10, {0, 20, 480, 300});
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    ASSERT_TRUE(p.m_pPriodBtn);
    const QPVTechPriodButton& strip = *p.m_pPriodBtn;
    ASSERT_EQ(strip.m_nWidth, 48);
    auto centre = [&](int i) {
        const QPVCVraRect r = strip.ButtonRect(i);
        return QPVCVraPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    const int16_t zoom = m_nZoomIndex;
    EXPECT_EQ(p.MouseDown(0, centre(8)), 1); // "放大"
    EXPECT_EQ(m_nZoomIndex, zoom + 1);
    EXPECT_EQ(p.MouseDown(0, centre(0)), 1); // "缩小"
    EXPECT_EQ(m_nZoomIndex, zoom);
    wnd->sent.clear();
    EXPECT_EQ(p.MouseDown(0, centre(6)), 1); // "周线"
    EXPECT_EQ(p.m_nPKLineType, PERIOD_WEEK);
    EXPECT_EQ(strip.m_nSelect, 1663);
    EXPECT_EQ(wnd->Requests().size(), 1u);
    EXPECT_FALSE(p.GetDrawCurLineFlag());
}
