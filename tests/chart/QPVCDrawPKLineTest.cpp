// The K-line pane: cell widths and positions, scrolling, lookups, value to y,
// indicator replacement, the drawing services (by pixels on a 1x canvas) and
// the title forms (texts through the recorder).
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "TechBars.h"
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawPKLine.h"
#include "chart/QPVCTechMasterObj.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "platform/testing/HeadlessApp.h"
#include "quote/QPVCMsgWnd.h"

using namespace techtest;

namespace {

class PKLineTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        QPVResetKLineShared();
        wnd = std::make_unique<QPVCMsgWnd>();
    }
    void tearDownPlatform() override {
        wnd.reset();
        g_pDefStyle.reset();
        QPVResetKLineShared();
    }
    // A pane of the code over the rectangle at the given cell width.
    std::unique_ptr<QPVCDrawPKLine> Pane(QPVCVraRect r, int32_t cell, int32_t code = TECH_KLINE) {
        auto p = std::make_unique<QPVCDrawPKLine>(wnd.get());
        if (code)
            p->SetTechType(code);
        p->SetDrawRect(r);
        p->SetHoriCellWidth(cell);
        return p;
    }
    std::unique_ptr<QPVCMsgWnd> wnd;
};

gfx::Color ColorOf(COLORREF c) {
    return QPVCGColorCreateColorRef(c);
}

bool Near(gfx::Color a, gfx::Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f &&
           a.a > 0.9f;
}

} // namespace

TEST_F(PKLineTest, CellWidthsGiveTheNextSmallerCandle) {
    struct Case {
        int32_t cell, candle;
    } cases[] = {{5, 3}, {40, 20}, {1, 1}, {11, 7}, {41, 40}, {3, 1}, {4, 3}};
    auto p = Pane({0, 0, 302, 100}, 5);
    for (const Case& c : cases) {
        p->SetHoriCellWidth(c.cell);
        EXPECT_EQ(p->GetKLineWidth(), c.candle) << c.cell;
        EXPECT_EQ(p->GetHoriCellWidth(), c.cell);
    }
    // A width below 1 answers 0 and changes nothing.
    p->SetHoriCellWidth(6);
    EXPECT_EQ(p->SetHoriCellWidth(0), 0);
    EXPECT_EQ(p->GetHoriCellWidth(), 6);
    EXPECT_EQ(p->GetHoriCellNum(), 50);

    // The shared zoom step sets the width on every layout.
    m_nZoomIndex = 6;
    p->SetDrawRect({0, 0, 302, 100});
    EXPECT_EQ(p->GetHoriCellWidth(), 40);
    EXPECT_EQ(p->GetKLineWidth(), 20);
}

TEST_F(PKLineTest, PositionsScrollingAndNeededBars) {
    auto p = Pane({10, 30, 312, 130}, 6);
    ASSERT_EQ(p->GetHoriCellNum(), 50);
    ASSERT_EQ(p->m_pPointPos.size(), 51u);
    EXPECT_EQ(p->m_pPointPos[0], 10 + 5 / 2 + 2);
    EXPECT_EQ(p->m_pPointPos[1], 20);
    EXPECT_EQ(p->m_pPointPos[50], 312);
    // Two fixed value cells.
    EXPECT_EQ(p->m_pVertScalePos, (std::vector<int32_t>{130, 80, 30}));

    // KLINE's longest parameter is 30: 50 + 30 - held, as a magnitude.
    EXPECT_EQ(p->GetNeedDataNumber(), 80);
    const auto few = RandomBars(30, 1);
    p->OnUpdate(few.data(), 0, 30);
    EXPECT_EQ(p->GetFirstPoint(), 0);
    EXPECT_EQ(p->GetLastPoint(), 30);
    EXPECT_EQ(p->GetScreenNeedDataNumber(), 20);
    const auto many = RandomBars(200, 2);
    p->OnUpdate(many.data(), 0, 200);
    EXPECT_EQ(p->GetFirstPoint(), 150);
    EXPECT_EQ(p->GetDataPos(199), p->m_pPointPos[49]);
    EXPECT_EQ(p->GetDataPos(149), -1);
    EXPECT_EQ(p->GetDataPos(200), -1);
    const auto hundred = RandomBars(100, 3);
    p->OnUpdate(hundred.data(), 0, 100);
    EXPECT_EQ(p->GetNeedDataNumber(), 20);
    const auto eighty = RandomBars(80, 4);
    p->OnUpdate(eighty.data(), 0, 80);
    EXPECT_EQ(p->GetNeedDataNumber(), 0);

    // The range is that of the visible bars' highs and lows.
    int32_t hi = INT32_MIN, lo = INT32_MAX;
    for (int b = 30; b < 80; ++b) {
        hi = std::max(hi, eighty[static_cast<std::size_t>(b)].m_lMaxPrice);
        lo = std::min(lo, eighty[static_cast<std::size_t>(b)].m_lMinPrice);
    }
    EXPECT_EQ(p->m_lMaxValue, hi);
    EXPECT_EQ(p->m_lMinValue, lo);

    // The cursor scrolls the window to itself.
    p->SetCurrentPoint(5, nullptr);
    EXPECT_EQ(p->GetFirstPoint(), 5);
    p->SetCurrentPoint(79, nullptr);
    EXPECT_EQ(p->GetFirstPoint(), 30);
    p->SetCurrentPoint(40, nullptr);
    EXPECT_EQ(p->GetFirstPoint(), 30);

    // No bars: first bar 0, cursor 0.
    p->SetHoriPoints(0);
    EXPECT_EQ(p->GetFirstPoint(), 0);
    EXPECT_EQ(p->m_nCurPoint, 0);
    EXPECT_EQ(p->m_pData, nullptr);
}

TEST_F(PKLineTest, BarUnderAnX) {
    auto p = Pane({10, 30, 312, 130}, 6);
    // Without cells there is no bar anywhere.
    auto narrow = Pane({0, 0, 7, 50}, 6);
    EXPECT_EQ(narrow->GetHoriCellNum(), 0);
    EXPECT_EQ(narrow->GetHoriPos({3, 0}), -1);
    EXPECT_EQ(narrow->GetDataPos(0), -1);

    const auto bars = RandomBars(20, 5); // fewer bars than cells
    p->OnUpdate(bars.data(), 0, 20);
    struct Case {
        int32_t x, bar;
    } cases[] = {
        {0, 0},  {400, 49}, // outside the plot: first, first + cells - 1
        {10, 0}, {14, 0},   {16, 0}, {17, 1}, {22, 1}, {23, 2}, {311, 49}, {312, 49},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p->GetHoriPos({c.x, 0}), c.bar) << c.x;
    // Every point's own x maps to its bar.
    for (int32_t i = 0; i < 50; ++i)
        EXPECT_EQ(p->GetHoriPos({p->m_pPointPos[static_cast<std::size_t>(i)], 0}), i);
}

TEST_F(PKLineTest, ValueToYAndEmptyRanges) {
    auto p = Pane({0, 20, 100, 120}, 5);
    p->m_lMinValue = 1000;
    p->m_lMaxValue = 2000;
    EXPECT_EQ(p->LongToVertPos(1000), 119);
    EXPECT_EQ(p->LongToVertPos(2000), 21);
    EXPECT_EQ(p->LongToVertPos(1500), 70);
    EXPECT_EQ(p->LongToVertPos(-5000), 119);
    // Extreme ranges neither overflow nor wrap.
    p->m_lMinValue = INT32_MIN;
    p->m_lMaxValue = INT32_MAX;
    EXPECT_EQ(p->LongToVertPos(0), 70);
    // The empty-range sentinel and an equal range give the bottom.
    p->m_lMaxValue = INT32_MIN;
    p->m_lMinValue = INT32_MAX;
    EXPECT_EQ(p->LongToVertPos(0), 119);
    p->m_lMaxValue = p->m_lMinValue = 7;
    EXPECT_EQ(p->LongToVertPos(7), 119);
}

TEST_F(PKLineTest, IndicatorReplacementRefusals) {
    auto p = Pane({0, 0, 302, 100}, 6, TECH_VOL);
    auto obj = std::unique_ptr<QPVCTechObj>(new QPVCTechMasterObj(wnd.get(), TECH_MACD));
    // No bars yet: refused, the caller keeps the object.
    EXPECT_EQ(p->SetTechAnaObj(obj, 1000, 2), 0);
    ASSERT_TRUE(obj);
    const auto bars = RandomBars(120, 6);
    p->OnUpdate(bars.data(), 0, 120);
    auto same = std::unique_ptr<QPVCTechObj>(new QPVCTechMasterObj(wnd.get(), TECH_VOL));
    EXPECT_EQ(p->SetTechAnaObj(same, 1000, 2), 0);
    EXPECT_TRUE(same);
    EXPECT_STREQ(p->GetTechName(), "VOL");

    EXPECT_EQ(p->SetTechAnaObj(obj, 1000, 2), 1);
    EXPECT_FALSE(obj);
    EXPECT_STREQ(p->GetTechName(), "MACD");
    // Computed and ranged from the first visible bar to the last bar held.
    const QPVCTechObj& macd = *p->TechObj();
    EXPECT_EQ(macd.m_nValueNum, 120);
    EXPECT_NE(macd.m_ppCurveValue[1][119], QPVCDrawBase::kNoValue);
    EXPECT_EQ(p->m_lMaxValue, macd.GetMaxValue());
    EXPECT_EQ(p->m_lMinValue, macd.GetMinValue());
    EXPECT_LT(p->m_lMinValue, p->m_lMaxValue);

    p->Delete();
    EXPECT_EQ(p->TechObj(), nullptr);
    EXPECT_STREQ(p->GetTechName(), " ");
}

TEST_F(PKLineTest, ZeroValueCellsLeaveTheGridEmpty) {
    auto p = Pane({0, 0, 302, 100}, 6, TECH_VOL);
    const auto bars = RandomBars(60, 7);
    p->OnUpdate(bars.data(), 0, 60);
    auto mike = std::unique_ptr<QPVCTechObj>(new QPVCTechMasterObj(wnd.get(), TECH_MIKE));
    ASSERT_EQ(p->SetTechAnaObj(mike, 1000, 2), 1);
    EXPECT_EQ(p->m_nVertCellNum, 0);
    EXPECT_TRUE(p->m_pVertScalePos.empty());
    p->SetDrawRect({0, 0, 302, 100});
    EXPECT_TRUE(p->m_pVertScalePos.empty());
}

TEST_F(PKLineTest, RangeScansOverTheBars) {
    auto p = Pane({0, 0, 302, 100}, 6, 0);
    std::vector<StockCompDayDataEx> bars = {Bar(10, 30, 5, 20, 500), Bar(20, 40, 15, 25, 0x90000000u),
                                            Bar(25, 26, 1, 2, 7)};
    bars[0].m_lClosePrice = 0x10000123; // -0x123 as a sign-magnitude word
    bars[0].m_lTotal = 400;
    bars[1].m_lClosePrice = 900;
    bars[1].m_lTotal = 0x20000010; // -16
    p->m_pData = bars.data();
    p->m_nHoriPoints = 3;
    EXPECT_EQ(p->GetMaxMinPrice(0, 3, INT32_MIN, INT32_MAX), 40);
    EXPECT_EQ(p->m_lMinValue, 1);
    // Volumes are unsigned: 0x90000000 is a volume, not a negative one.
    EXPECT_EQ(p->GetMaxMinVolume(1, 2, INT32_MIN, 0), 0x20000010);
    bars[2].m_lTotal = 0x90000000u;
    EXPECT_EQ(p->GetMaxMinVolume(2, 3, INT32_MIN, 0), INT32_MAX);
    EXPECT_EQ(p->GetMaxMinVolumeOutFundHB(0, 2, INT32_MIN, 0x70000000), 900);
    EXPECT_EQ(p->m_lMinValue, -0x123);
    // A divisor divides.
    p->SetTechType(TECH_VOL);
    p->TechObj()->m_iDiv = 100;
    EXPECT_EQ(p->GetMaxMinVolume(2, 3, INT32_MIN, 0), 0x90000000u / 100);

    // Wealth-product values rising steadily: first record's smaller to last's larger.
    std::vector<QWWYLC> w;
    for (int i = 0; i < 10; ++i)
        w.push_back({20260101 + i, 10000 + 10 * i, 12000 + 10 * i});
    EXPECT_EQ(p->GetMaxMinVolume_WYLC(0, 10, INT32_MIN, 0x70000000), INT32_MIN); // no records: nothing stored
    p->m_lpWYLCData = w.data();
    p->m_nWYLCSize = 10;
    EXPECT_EQ(p->GetMaxMinVolume_WYLC(0, 10, INT32_MIN, 0x70000000), 12090);
    EXPECT_EQ(p->m_lMinValue, 10000);
}

TEST_F(PKLineTest, CandlesFallingSolidRisingHollow) {
    gfx::Canvas canvas(120, 100);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    auto p = Pane({0, 0, 120, 100}, 20);
    // Falling, rising, flat (drawn rising), falling.
    std::vector<StockCompDayDataEx> bars = {Bar(800, 900, 100, 200), Bar(200, 900, 100, 800),
                                            Bar(500, 900, 100, 500), Bar(700, 800, 300, 400)};
    p->OnUpdate(bars.data(), 0, 4);
    ASSERT_EQ(p->GetKLineWidth(), 11);
    p->DrawKLine(&dc, 0, 4);
    const gfx::Color solid = ColorOf(g_pDefStyle->m_solidPKline), up = ColorOf(g_pDefStyle->m_UpColor),
                     back = ColorOf(g_pDefStyle->m_InSideBack);
    auto x = [&](int b) { return p->GetDataPos(b); };
    auto y = [&](int32_t v) { return p->LongToVertPos(v); };
    auto same = [](gfx::Color a, gfx::Color b) {
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f &&
               a.a > 0.4f;
    };
    // A falling body is filled in its colour; a rising one is the background inside.
    EXPECT_TRUE(same(canvas.pixel(x(0) + 3, y(500)), solid));
    EXPECT_TRUE(same(canvas.pixel(x(3) + 3, y(550)), solid));
    EXPECT_TRUE(same(canvas.pixel(x(1) + 3, y(500)), back));
    EXPECT_NEAR(canvas.pixel(x(1) + 3, y(500)).a, 1.0f, 0.01f);
    // The outline and the wicks of rising and flat candles in the rise colour.
    EXPECT_TRUE(same(canvas.pixel(x(1) - 6, y(500)), up));
    EXPECT_TRUE(same(canvas.pixel(x(1), y(850)), up));
    EXPECT_TRUE(same(canvas.pixel(x(2), y(850)), up));
    EXPECT_TRUE(same(canvas.pixel(x(2) + 3, y(500)), up));
    EXPECT_TRUE(same(canvas.pixel(x(0), y(850)), solid));
    // Bad bar ranges and an empty range draw nothing.
    gfx::Canvas blank(120, 100);
    QPVCVraCDC dc2;
    dc2.InitDC(&blank.context());
    p->DrawKLine(&dc2, 2, 3);
    p->DrawKLine(&dc2, -1, 2);
    p->DrawVolume(&dc2, 0, 0);
    p->m_lMaxValue = p->m_lMinValue;
    p->DrawKLine(&dc2, 0, 4);
    for (int yy = 0; yy < 100; ++yy)
        for (int xx = 0; xx < 120; ++xx)
            ASSERT_EQ(blank.pixel(xx, yy).a, 0.0f);
}

// The runs per colour give the pixels of drawing every candle shape by shape
// through the canvas, from a cell of 3 up.
TEST_F(PKLineTest, CandleRunsMatchShapeByShapeDrawing) {
    const auto bars = RandomBars(120, 9);
    for (int32_t cell : {3, 5, 11, 40}) {
        auto p = Pane({0, 10, 300, 150}, cell);
        p->OnUpdate(bars.data(), 0, 120);
        gfx::Canvas a(300, 160, 2), b(300, 160, 2);
        QPVCVraCDC da, db;
        da.InitDC(&a.context());
        db.InitDC(&b.context());
        const int32_t first = p->GetFirstPoint(), n = p->GetLastPoint() - first;
        p->DrawKLine(&da, first, n);
        p->DrawVolume(&da, first, n); // over the candles, on the same range
        const int32_t w = p->GetKLineWidth();
        const COLORREF solid = g_pDefStyle->m_solidPKline, up = g_pDefStyle->m_UpColor,
                       back = g_pDefStyle->m_InSideBack;
        for (int32_t k = first; k < first + n; ++k) {
            const StockCompDayDataEx& bar = bars[static_cast<std::size_t>(k)];
            const int32_t x = p->GetDataPos(k);
            QPVCVraRect body{x - w / 2, p->LongToVertPos(bar.m_lOpenPrice), x - w / 2 + w,
                             p->LongToVertPos(bar.m_lClosePrice)};
            QPVNormalizeRect(&body);
            const bool falling = bar.m_lClosePrice < bar.m_lOpenPrice;
            db.MoveTo(x, p->LongToVertPos(bar.m_lMaxPrice), falling ? solid : up);
            db.LineTo(x, p->LongToVertPos(bar.m_lMinPrice), falling ? solid : up);
            db.Rectangle(body, falling ? solid : up);
            db.FillRect(body, falling ? solid : back);
        }
        for (int32_t k = first; k < first + n; ++k) {
            const StockCompDayDataEx& bar = bars[static_cast<std::size_t>(k)];
            const int32_t x = p->GetDataPos(k);
            const int32_t top = p->LongToVertPos(bar.m_lTotal),
                          base = p->LongToVertPos(int64_t{p->m_lMinValue} + 1);
            QPVCVraRect body{x - w / 2, top, x - w / 2 + w, base};
            QPVNormalizeRect(&body);
            const bool falling = bar.m_lClosePrice < bar.m_lOpenPrice;
            if (falling) {
                db.MoveTo(x, top, solid);
                db.LineTo(x, base, solid);
            }
            db.Rectangle(body, falling ? solid : up);
            db.FillRect(body, falling ? solid : back);
        }
        int differ = 0;
        for (int yy = 0; yy < 320; ++yy)
            for (int xx = 0; xx < 600; ++xx) {
                const gfx::Color ca = a.pixel(xx, yy), cb = b.pixel(xx, yy);
                differ += std::abs(ca.r - cb.r) + std::abs(ca.g - cb.g) + std::abs(ca.b - cb.b) +
                              std::abs(ca.a - cb.a) >
                          0.02f;
            }
        EXPECT_EQ(differ, 0) << "cell " << cell;
    }
}

TEST_F(PKLineTest, UsBarsTickTheOpenLeftAndTheCloseRight) {
    gfx::Canvas canvas(60, 100, 1, gfx::Color::black());
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    auto p = Pane({0, 0, 60, 100}, 20);
    std::vector<StockCompDayDataEx> bars = {Bar(300, 900, 100, 700), Bar(700, 900, 100, 300)};
    p->OnUpdate(bars.data(), 0, 2);
    p->DrawAmericaKLine(&dc, 0, 2);
    for (int b = 0; b < 2; ++b) {
        const int32_t x = p->GetDataPos(b);
        const int32_t yOpen = p->LongToVertPos(bars[static_cast<std::size_t>(b)].m_lOpenPrice);
        const int32_t yClose = p->LongToVertPos(bars[static_cast<std::size_t>(b)].m_lClosePrice) + 1;
        EXPECT_GT(canvas.pixel(x - 4, yOpen).a + canvas.pixel(x - 4, yOpen - 1).a, 0.9f) << b;
        EXPECT_LT(canvas.pixel(x + 4, yOpen).r + canvas.pixel(x + 4, yOpen).g, 0.1f) << b;
        EXPECT_GT(canvas.pixel(x + 4, yClose).a + canvas.pixel(x + 4, yClose - 1).a, 0.9f) << b;
    }
    // Rising in the rise colour, falling in the fall colour.
    const gfx::Color rise = canvas.pixel(p->GetDataPos(0), 50), fall = canvas.pixel(p->GetDataPos(1), 50);
    EXPECT_GT(rise.r + rise.g + rise.b, 0.3f);
    EXPECT_GT(fall.r + fall.g + fall.b, 0.3f);
    EXPECT_FALSE(Near(rise, fall));
}

TEST_F(PKLineTest, FundTitleIsCutAtTheRightEdgeAndKeepsBlanks) {
    gfx::Canvas canvas(400, 120);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    auto p = Pane({0, 30, 400, 120}, 5, TECH_OUTFUNDHB);
    p->SetDivide(10000, 4);
    std::vector<StockCompDayDataEx> bars = {Bar(1, 1, 1, 12345, 0, 20260105),
                                            Bar(1, 1, 1, 12000, 0, 20260106)};
    bars[0].m_lTotal = 23456;
    bars[1].m_lTotal = 0x10000000 | 250; // a negative yield
    p->OnUpdate(bars.data(), 0, 2);
    p->m_nCurPoint = 1;
    gfx::Recorder rec;
    rec.start();
    p->DrawVolume_OUTFundHBTitle(&dc);
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 3u);
    EXPECT_EQ(rec.texts()[0].text, "20260106");
    EXPECT_EQ(rec.texts()[1].text, "万份 1.2000");
    EXPECT_EQ(rec.texts()[2].text, "七日-0.03%");

    // A narrow title: the entry that would start past the right edge ends it.
    const int32_t dateWidth = dc.GetTextExtent("20260106").cx;
    const int32_t firstWidth = dc.GetTextExtent("万份 1.2000").cx;
    p->m_rectValue.right = dateWidth + 2 + firstWidth + 1;
    rec.clear();
    rec.start();
    p->DrawVolume_OUTFundHBTitle(&dc);
    rec.stop();
    EXPECT_EQ(rec.texts().size(), 2u);

    // A missing value keeps its place blank.
    p->m_rectValue.right = 400;
    p->TechObj()->m_ppCurveValue[0][1] = QPVCDrawBase::kNoValue;
    rec.clear();
    rec.start();
    p->DrawVolume_OUTFundHBTitle(&dc);
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 2u);
    EXPECT_GT(rec.texts()[1].rect.x(), static_cast<float>(dateWidth + 2 + 10));
    // Past the bars, or without the rectangle, nothing.
    p->m_nCurPoint = 2;
    rec.clear();
    rec.start();
    p->DrawVolume_OUTFundHBTitle(&dc);
    rec.stop();
    EXPECT_TRUE(rec.texts().empty());
}

TEST_F(PKLineTest, DrawsFrameNameAxisCurvesAndLegend) {
    gfx::Canvas canvas(320, 160, 1, gfx::Color::black());
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    auto p = Pane({0, 40, 320, 150}, 5, TECH_VOL);
    const auto bars = RandomBars(100, 11);
    p->OnUpdate(bars.data(), 0, 100);
    p->m_nCurPoint = 99;
    gfx::Recorder rec;
    rec.start();
    p->Draw(&dc);
    rec.stop();
    std::vector<std::string> texts;
    for (const auto& t : rec.texts())
        texts.push_back(t.text);
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "VOL");
    // Two axis labels (bottom and top) and the three average entries.
    int legend = 0;
    for (const auto& t : texts)
        legend += t.rfind("5 ", 0) == 0 || t.rfind("10 ", 0) == 0 || t.rfind("20 ", 0) == 0;
    EXPECT_EQ(legend, 3);
    // The frame has no right edge; the volume bars are drawn.
    EXPECT_GT(canvas.pixel(160, 40).a, 0.3f);
    EXPECT_EQ(canvas.pixel(319, 110).r + canvas.pixel(319, 110).g + canvas.pixel(319, 110).b, 0.0f);
    int ink = 0;
    for (int y = 41; y < 150; ++y)
        for (int x = 100; x < 300; ++x)
            ink += canvas.pixel(x, y).r + canvas.pixel(x, y).g + canvas.pixel(x, y).b > 0.3f;
    EXPECT_GT(ink, 500);

    // Hidden, or without an indicator, nothing at all.
    p->Show(0);
    rec.clear();
    rec.start();
    p->Draw(&dc);
    rec.stop();
    EXPECT_TRUE(rec.texts().empty());
}
