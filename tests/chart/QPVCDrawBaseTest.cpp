// The axis and curve base: position tables, scans, conversions and the
// drawers, read back by pixels from a 1x offscreen canvas (texts through the
// recorder).
#include <gtest/gtest.h>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QuoteRefFixture.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t NV = 0x7FFFFFFF;

// A message window with a current stock the test chooses.
struct StockWnd : QPVCMsgWnd {
    StockUserInfo stock{};
    bool has = false;
    StockUserInfo* GetCurrentStock() override { return has ? &stock : nullptr; }
    void Set(uint16_t type, const char* code) {
        stock.m_ciStockCode = QPVMakeCodeInfo(type, code);
        has = true;
    }
};

class DrawBaseTest : public qreftest::QuoteRefTest {
protected:
    void setUpPlatform() override {
        QuoteRefTest::setUpPlatform();
        QPVCBase::ResetObjectID();
        g_pStockTypeEx->InitMarketInfo();
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
    }
    // A base over the plot rectangle with 241 points and the given cells.
    std::unique_ptr<QPVCDrawBase> Base(QPVCVraRect r, int32_t points = 241) {
        auto b = std::make_unique<QPVCDrawBase>(&wnd);
        b->m_nHoriPoints = points;
        b->SetDrawRect(r);
        return b;
    }
    struct Surface {
        gfx::Canvas canvas;
        QPVCVraCDC dc;
        Surface(int w, int h) : canvas(w, h) { dc.InitDC(&canvas.context()); }
        // A 1-pixel line centred on integer coordinates covers half of the
        // two pixel rows (columns) beside it, and its caps a quarter.
        bool Ink(int x, int y) { return canvas.pixel(x, y).a > 0.4f; }
        bool Red(int x, int y) {
            gfx::Color c = canvas.pixel(x, y);
            return c.a > 0.4f && c.r > 0.5f && c.g < 0.3f;
        }
        bool Green(int x, int y) {
            gfx::Color c = canvas.pixel(x, y);
            return c.a > 0.4f && c.g > 0.5f && c.r < 0.3f;
        }
        // Inked rows of column x, as [first, last] (-1, -1 when none).
        std::pair<int, int> Rows(int x, int h) {
            int lo = -1, hi = -1;
            for (int y = 0; y < h; ++y)
                if (Ink(x, y)) {
                    if (lo < 0)
                        lo = y;
                    hi = y;
                }
            return {lo, hi};
        }
        int InkCount(int w, int h) {
            int n = 0;
            for (int x = 0; x < w; ++x)
                for (int y = 0; y < h; ++y)
                    n += Ink(x, y);
            return n;
        }
    };
    static std::vector<std::string> Texts(const gfx::Recorder& rec) {
        std::vector<std::string> out;
        for (const auto& t : rec.texts())
            out.push_back(t.text);
        return out;
    }

    StockWnd wnd;
};

using Ints = std::vector<int32_t>;
using Strs = std::vector<std::string>;

TEST_F(DrawBaseTest, TablesOfThe242By100Plot) {
    auto b = Base({0, 0, 242, 100});
    ASSERT_EQ(b->m_pPointPos.size(), 241u);
    for (int i = 0; i < 241; ++i)
        ASSERT_EQ(b->m_pPointPos[static_cast<std::size_t>(i)], i + 1) << i;
    EXPECT_EQ(b->m_nHoriCellNum, 8);
    EXPECT_EQ(b->m_pHoriScalePos, (Ints{0, 31, 61, 91, 121, 151, 181, 211, 242}));
    EXPECT_EQ(b->m_nVertCellNum, 5);
    EXPECT_EQ(b->m_pVertScalePos, (Ints{100, 80, 60, 40, 20, 0}));

    // Axis style 2 makes the count even around the middle.
    b->m_nAxisStyle = 2;
    b->RecalAxisScalePos();
    EXPECT_EQ(b->m_nVertCellNum, 4);
    EXPECT_EQ(b->m_pVertScalePos, (Ints{100, 75, 50, 25, 0}));

    // A fixed count sets the cell height (recomputed after evening the count).
    b->m_bVertCellNumFixed = 1;
    b->m_nVertCellNum = 3;
    b->RecalAxisScalePos();
    EXPECT_EQ(b->m_nVertCellNum, 2);
    EXPECT_EQ(b->m_nVertCellHeight, 50);
    EXPECT_EQ(b->m_pVertScalePos, (Ints{100, 50, 0}));

    // SetSize: forwards to the plot rectangle.
    b->SetSize({0, 0, 122, 60});
    EXPECT_EQ(b->GetDrawRect(), (QPVCVraRect{0, 0, 122, 60}));
    EXPECT_EQ(b->GetRect(), (QPVCVraRect{0, 0, 122, 60}));
    EXPECT_EQ(b->m_pPointPos.back(), 121);
}

TEST_F(DrawBaseTest, NarrowPlotsDegenerateCountsAndPositions) {
    // 241 points on 10 pixels share x positions and never reach the right edge.
    auto b = Base({0, 0, 10, 50});
    EXPECT_EQ(b->m_pPointPos.front(), 1);
    EXPECT_EQ(b->m_pPointPos.back(), 9);
    EXPECT_EQ(b->m_pPointPos[1], 1);
    for (int32_t x : b->m_pPointPos)
        EXPECT_LT(x, 10);

    // One point sits at left + 1; no division by zero.
    auto one = Base({20, 0, 60, 50}, 1);
    EXPECT_EQ(one->m_pPointPos, (Ints{21}));
    EXPECT_TRUE(one->m_pHoriScalePos.empty());

    // A fixed count of 0 or a cell height of 0 gives no horizontal grid.
    auto fixed0 = std::make_unique<QPVCDrawBase>(&wnd);
    fixed0->m_bVertCellNumFixed = 1;
    fixed0->SetDrawRect({0, 0, 242, 100});
    EXPECT_EQ(fixed0->m_nVertCellNum, 0);
    EXPECT_TRUE(fixed0->m_pVertScalePos.empty());
    auto height0 = std::make_unique<QPVCDrawBase>(&wnd);
    height0->m_nVertCellHeight = 0;
    height0->SetDrawRect({0, 0, 242, 100});
    EXPECT_EQ(height0->m_nVertCellNum, 0);
    EXPECT_TRUE(height0->m_pVertScalePos.empty());

    // An empty rectangle or no points builds nothing.
    auto empty = Base({5, 5, 5, 50});
    EXPECT_TRUE(empty->m_pPointPos.empty());
    auto none = Base({0, 0, 100, 50}, 0);
    EXPECT_TRUE(none->m_pPointPos.empty());
    EXPECT_EQ(none->GetMinutePos(0), -1);
    EXPECT_EQ(none->GetHoriPos({1, 1}), -1);
}

TEST_F(DrawBaseTest, PointLookups) {
    // 11 points on 100 pixels: about 10 apart.
    auto b = Base({0, 0, 100, 50}, 11);
    EXPECT_EQ(b->m_pPointPos[1], 11);
    EXPECT_EQ(b->GetMinutePos(1), 11);
    EXPECT_EQ(b->GetMinutePos(-1), -1);
    EXPECT_EQ(b->GetMinutePos(11), -1);
    EXPECT_EQ(b->GetHoriPos({11, 3}), 1);
    EXPECT_EQ(b->GetHoriPos({12, 3}), 1);
    EXPECT_EQ(b->GetHoriPos({13, 3}), -1); // between two points more than 2 apart
    EXPECT_EQ(b->GetHoriPos({5, 3}), -1);
}

TEST_F(DrawBaseTest, PointCountFromTheMarket) {
    auto b = Base({0, 0, 242, 100}, 100);
    b->AutoSetRecalAxisScalePos(); // no current stock: 0x1000, 240 minutes
    EXPECT_EQ(b->m_nHoriPoints, 241);
    EXPECT_EQ(b->m_pPointPos.size(), 241u);
    wnd.Set(0x4501, "IF0001");
    b->AutoSetRecalAxisScalePos();
    EXPECT_EQ(b->m_nHoriPoints, 256);
    EXPECT_EQ(b->m_pPointPos.size(), 256u);
    wnd.Set(0, "x");
    b->AutoSetRecalAxisScalePos();
    EXPECT_EQ(b->m_nHoriPoints, 241);
    wnd.Set(0x2100, "00001"); // unknown market: unchanged
    b->AutoSetRecalAxisScalePos();
    EXPECT_EQ(b->m_nHoriPoints, 241);
}

TEST_F(DrawBaseTest, PositionTimesInLocalTime) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    ASSERT_EQ(Take(qreftest::InitAnswer({qreftest::ShBlock()})), 1);
    auto b = Base({0, 0, 242, 100});
    EXPECT_EQ(b->GetPosTime(0), ""); // no current stock
    wnd.Set(0x1101, "600000");
    const std::string first = b->GetPosTime(0);
    const std::string noon = b->GetPosTime(121);
    EXPECT_EQ(first, "09:30"); // each call answers its own text
    EXPECT_EQ(noon, "13:01");
    EXPECT_EQ(b->GetPosTime(240), "15:00");
    EXPECT_EQ(b->GetPosTime(241), "");
    EXPECT_EQ(b->GetPosTime(-1), "");
    wnd.Set(0x1201, "000001"); // no block: time 0
    EXPECT_EQ(b->GetPosTime(5), "");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(DrawBaseTest, Scans) {
    auto b = Base({0, 0, 242, 100});
    const Ints v = {5, NV, -3, 9, 0, NV};
    EXPECT_EQ(b->GetMaxMinValue(v.data(), 0, 6, INT_MIN, INT_MAX, true), 9);
    EXPECT_EQ(b->m_lMinValue, -3);
    EXPECT_EQ(b->GetMaxMinValue(v.data(), 1, 3, INT_MIN, INT_MAX, false), -3);
    EXPECT_EQ(b->m_lMaxValue, -3);
    // All missing: the old values come back and are stored.
    const Ints missing = {NV, NV};
    EXPECT_EQ(b->GetMaxMinValue(missing.data(), 0, 2, 7, 8, true), 7);
    EXPECT_EQ(b->GetMaxMinValue(missing.data(), 0, 2, 7, 8, false), 8);
    EXPECT_EQ(b->m_lMaxValue, 7);
    EXPECT_EQ(b->m_lMinValue, 8);
    // NULL stores nothing.
    EXPECT_EQ(b->GetMaxMinValue(nullptr, 0, 2, 1, 2, true), 0);
    EXPECT_EQ(b->m_lMaxValue, 7);

    // Differences skip 0 and missing values and need more than 32 bits.
    EXPECT_EQ(b->GetMaxDiff(v.data(), 0, 6, 4, 0), 7);
    EXPECT_EQ(b->GetMaxDiff(v.data(), 0, 6, 4, 100), 100);
    const Ints wide = {INT_MIN, NV, 0};
    EXPECT_EQ(b->GetMaxDiff(wide.data(), 0, 3, INT_MAX - 1, 0), 4294967294LL);
    EXPECT_EQ(b->GetMaxDiff(nullptr, 0, 3, 0, 5), 5);

    EXPECT_EQ(b->RecalUnitMaxValue(1001), 1001);
    EXPECT_DOUBLE_EQ(b->m_fUnitValue, 200.2);
    b->m_nVertCellNum = 0;
    b->RecalUnitMaxValue(50);
    EXPECT_DOUBLE_EQ(b->m_fUnitValue, 200.2);
}

TEST_F(DrawBaseTest, TimeAxisLinesAndLabels) {
    auto b = Base({0, 0, 242, 100});
    Surface s(260, 130);
    gfx::Recorder rec;
    rec.start();
    b->DrawHAxis(&s.dc, 0, 0, 242, 100, 8, 0, 0xFF0000);
    rec.stop();
    // Even columns solid, odd dashed; the right edge gets no line.
    for (int x : {0, 60, 121, 181})
        EXPECT_EQ(s.Rows(x, 100), (std::pair<int, int>{0, 99})) << x;
    int dashed = 0;
    for (int y = 0; y < 100; ++y)
        dashed += s.Ink(30, y);
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 90);
    EXPECT_EQ(s.Rows(241, 100).first, -1);
    // Labels at 0, 1/4, 1/2, 3/4 and the close, below the axis.
    EXPECT_EQ(Texts(rec), (Strs{"09:30", "10:30", "11:30", "14:00", "15:00"}));
    const int W = 5 * s.dc.GetTextExtent("0").cx;
    EXPECT_EQ(rec.find("09:30")->rect.x(), 0);
    EXPECT_EQ(rec.find("10:30")->rect.x(), 60 - W / 2);
    EXPECT_EQ(rec.find("15:00")->rect.x(), 242 - W);
    EXPECT_EQ(rec.find("15:00")->rect.y(), 100);

    // Fewer than seven columns: no closing label.
    rec.clear();
    rec.start();
    b->DrawHAxis(&s.dc, 0, 0, 242, 100, 4, 0, 0xFF0000);
    rec.stop();
    EXPECT_EQ(Texts(rec), (Strs{"09:30", "11:30"}));

    // Crowded columns: a label that would overlap the one before is left out.
    rec.clear();
    rec.start();
    b->DrawHAxis(&s.dc, 0, 0, 80, 100, 8, 0, 0xFF0000);
    rec.stop();
    EXPECT_EQ(Texts(rec).front(), "09:30");
    EXPECT_LT(Texts(rec).size(), 5u);

    // "CLOCK" off, or no columns: nothing at all.
    Surface off(260, 130);
    g_pDefStyle->m_pParam->SetGifClock(0);
    b->DrawHAxis(&off.dc, 0, 0, 242, 100, 8, 0, 0xFF0000);
    g_pDefStyle->m_pParam->SetGifClock(1);
    b->DrawHAxis(&off.dc, 0, 0, 242, 100, 0, 0, 0xFF0000);
    EXPECT_EQ(off.InkCount(260, 130), 0);
}

TEST_F(DrawBaseTest, ValueAxisModesAndTypes) {
    g_pDefStyle->m_nDrawVerScale = 1; // labels outside, right-aligned to the plot
    // Cells of 40 pixels leave room for every label.
    auto b = std::make_unique<QPVCDrawBase>(&wnd);
    b->m_nVertCellHeight = 40;
    b->SetDrawRect({60, 10, 302, 210});
    struct Case {
        uint8_t mode;
        int16_t type;
        bool top, lines, labels;
    } cases[] = {
        {0, -1, true, true, true},
        {0, 5, false, true, true},
        {1, -1, true, true, false},
        {2, -1, false, false, true},
    };
    for (const Case& k : cases) {
        Surface s(320, 230);
        gfx::Recorder rec;
        rec.start();
        b->DrawHAxisStyle1(&s.dc, 10000, 250.0f, 1000, 2, 0xFF0000, 0x00FF00, k.mode, k.type);
        rec.stop();
        int bottomRow = 0, topRow = 0;
        for (int x = 60; x < 302; ++x) {
            bottomRow += s.Red(x, 210);
            topRow += s.Red(x, 10);
        }
        EXPECT_EQ(bottomRow > 0, k.lines) << int(k.mode) << " " << k.type;
        EXPECT_EQ(topRow > 0, k.top) << int(k.mode) << " " << k.type;
        EXPECT_EQ(!rec.texts().empty(), k.labels) << int(k.mode) << " " << k.type;
        if (k.labels) {
            // Values accumulate per cell from the bottom value; divided for display.
            EXPECT_EQ(Texts(rec).front(), "10.00");
            EXPECT_EQ(Texts(rec).back(), "11.25");
            for (const auto& t : rec.texts())
                EXPECT_NEAR(t.rect.x() + t.rect.width(), 60, 1.0) << t.text;
            ASSERT_NE(rec.find("10.00"), nullptr);
            ASSERT_NE(rec.find("11.25"), nullptr);
            EXPECT_EQ(rec.find("10.00")->rect.y(), 210 - s.dc.GetTextExtent("0").cy);
            EXPECT_EQ(rec.find("11.25")->rect.y(), 10);
        }
    }

    // Forced inside: only the bottom and top labels, at the plot's left edge.
    Surface s(320, 230);
    gfx::Recorder rec;
    b->m_nForceInner = 1;
    rec.start();
    b->DrawHAxisStyle1(&s.dc, 10000, 250.0f, 1000, 2, 0xFF0000, 0x00FF00, 2, -1);
    rec.stop();
    EXPECT_EQ(Texts(rec), (Strs{"10.00", "11.25"}));
    EXPECT_EQ(rec.texts()[0].rect.x(), 60);

    // A value per cell of 0 draws the lines only; no cells draws nothing.
    b->m_nForceInner = 0;
    rec.clear();
    rec.start();
    b->DrawHAxisStyle1(&s.dc, 10000, 0.0f, 1000, 2, 0xFF0000, 0x00FF00, 0, -1);
    rec.stop();
    EXPECT_TRUE(rec.texts().empty());
    auto flat = Base({0, 0, 242, 10});
    Surface t(260, 30);
    flat->DrawHAxisStyle1(&t.dc, 0, 1.0f, 1000, 2, 0xFF0000, 0x00FF00, 0, -1);
    EXPECT_EQ(t.InkCount(260, 30), 0);
}

TEST_F(DrawBaseTest, ValueAxisLabelsKeepTheirDistance) {
    // Cells of 6 pixels are closer than the labels' minimum distance.
    auto b = std::make_unique<QPVCDrawBase>(&wnd);
    b->m_nVertCellHeight = 6;
    b->SetDrawRect({60, 0, 302, 60});
    Surface s(320, 80);
    gfx::Recorder rec;
    rec.start();
    b->DrawHAxisStyle1(&s.dc, 0, 1000.0f, 1000, 0, 0xFF0000, 0x00FF00, 2, -1);
    rec.stop();
    ASSERT_GE(rec.texts().size(), 2u);
    EXPECT_LT(rec.texts().size(), 11u);
    const int h = s.dc.GetTextExtent("0").cy;
    for (std::size_t i = 1; i < rec.texts().size(); ++i)
        EXPECT_GE(rec.texts()[i - 1].rect.y() - rec.texts()[i].rect.y(), 3 * ((2 * h) / 5));
}

TEST_F(DrawBaseTest, PriceAxisAroundAReference) {
    g_pDefStyle->m_nDrawVerScale = 1;
    auto b = Base({60, 10, 302, 110});
    b->m_nAxisStyle = 2;
    b->RecalAxisScalePos();
    ASSERT_EQ(b->m_pVertScalePos, (Ints{110, 85, 60, 35, 10}));
    Surface s(360, 130);
    gfx::Recorder rec;
    rec.start();
    b->DrawAxisStyle2(&s.dc, 10000, 250.0, 1000, 2, 0xFF0000, 0xFFFFFF, 0x00FF00, false, true);
    rec.stop();
    // Whole part and digits as two texts, then the rate at the right; the
    // middle line's rate has no percent sign.
    EXPECT_EQ(Texts(rec), (Strs{"9.", "50", "5.00%", "9.", "75", "2.50%", "10.", "00", "0.00", "10.", "25", "2.50%",
                                "10.", "50", "5.00%"}));
    const auto& t = rec.texts();
    EXPECT_GT(t[0].color.g, 0.9f); // below the middle: the fall colour
    EXPECT_GT(t[6].color.b, 0.9f); // the middle: the reference colour
    EXPECT_GT(t[12].color.r, 0.9f);
    EXPECT_LT(t[12].color.g, 0.1f); // above: the rise colour
    EXPECT_NEAR(t[1].rect.x() + t[1].rect.width(), 58, 1.0); // right-aligned against left - 2
    EXPECT_EQ(t[2].rect.x(), 304);
    // The middle line is doubled one axis line above and below.
    for (int y : {59, 60, 61})
        EXPECT_TRUE(s.Ink(140, y)) << y;
    EXPECT_FALSE(s.Ink(140, 63));

    // 0 decimals: signed whole numbers, negative ones left out (-1 rounds to
    // -1, not to a second "+0"); a reference of 0 has no rate.
    rec.clear();
    rec.start();
    b->DrawAxisStyle2(&s.dc, 0, 1.0, 1, 0, 0xFF0000, 0xFFFFFF, 0x00FF00, true, true);
    rec.stop();
    EXPECT_EQ(Texts(rec), (Strs{"+0", "+1", "+2"}));
}

TEST_F(DrawBaseTest, PolylineStartsAtItsFirstValue) {
    auto b = Base({0, 10, 242, 110});
    Surface s(260, 130);
    // 0, 0, v: nothing before point 1, then a flat start at v's level.
    const Ints v = {0, 0, 500, 500, NV, 1000};
    b->DrawCurveStyle1(&s.dc, 1, 0xFF0000, v.data(), 1000, 0, 6);
    const int yv = b->ValueToY(500, 0, 1000);
    EXPECT_EQ(yv, 60);
    EXPECT_EQ(s.Rows(1, 130).first, -1);  // point 0
    EXPECT_TRUE(s.Red(2, yv));            // point 1 to 2, flat
    EXPECT_TRUE(s.Red(4, yv));            // the missing value bridges flat
    EXPECT_EQ(s.Rows(2, 130), (std::pair<int, int>{yv - 1, yv}));
    // The top value is kept one axis line inside the plot.
    EXPECT_EQ(b->ValueToY(1000, 0, 1000), 11);
    EXPECT_EQ(b->ValueToY(0, 0, 1000), 109);
    EXPECT_EQ(b->ValueToY(INT_MIN, INT_MIN, INT_MAX), 109);

    // An empty range (max <= min), NULL or too many points: nothing, no read past the table.
    Surface e(260, 130);
    b->DrawCurveStyle1(&e.dc, 1, 0xFF0000, v.data(), 500, 500, 6);
    b->DrawCurveStyle1(&e.dc, 1, 0xFF0000, v.data(), INT_MIN, INT_MAX, 6);
    b->DrawCurveStyle1(&e.dc, 1, 0xFF0000, nullptr, 1000, 0, 6);
    b->DrawCurveStyle2(&e.dc, 4, 0xFF0000, v.data(), INT_MIN, INT_MAX, 6);
    EXPECT_EQ(e.InkCount(260, 130), 0);
    const Ints all(241, 700);
    b->DrawCurveStyle1(&e.dc, 1, 0xFF0000, all.data(), 1000, 0, 100000);
    EXPECT_GT(e.InkCount(260, 130), 0);
}

TEST_F(DrawBaseTest, BarsAroundAReference) {
    // 25 points, 10 pixels apart: point i at x = 1 + 10i.
    auto b = Base({0, 10, 242, 110}, 25);
    Surface s(260, 130);
    const Ints v = {400, -400, 0, NV, 100000, -100000, -250};
    b->DrawBarStyle2(&s.dc, 1, 0xFF0000, 0x00FF00, v.data(), 1000, 60, 7);
    // 400 of 1000 over 100 pixels: 40 up from the reference, one beyond.
    EXPECT_EQ(s.Rows(1, 130), (std::pair<int, int>{19, 59}));
    EXPECT_TRUE(s.Red(1, 30));
    // -400 x 0.1 + 0.5 = -39.5 truncates toward zero: 39 down, one beyond.
    EXPECT_EQ(s.Rows(11, 130), (std::pair<int, int>{60, 99}));
    EXPECT_TRUE(s.Green(11, 80));
    EXPECT_EQ(s.Rows(21, 130).first, -1);
    EXPECT_EQ(s.Rows(31, 130).first, -1);
    // Past the top the bar stops at top + axis line width - 1, past the bottom likewise.
    EXPECT_EQ(s.Rows(41, 130), (std::pair<int, int>{10, 59}));
    EXPECT_EQ(s.Rows(51, 130), (std::pair<int, int>{60, 109}));
    // -250 x 0.1 + 0.5 = -24.5 becomes -24.
    EXPECT_EQ(s.Rows(61, 130), (std::pair<int, int>{60, 84}));

    // A largest difference of 0 draws nothing; too many points stop at the table.
    Surface e(260, 130);
    b->DrawBarStyle2(&e.dc, 1, 0xFF0000, 0x00FF00, v.data(), 0, 60, 7);
    EXPECT_EQ(e.InkCount(260, 130), 0);
    const Ints all(25, 300);
    b->DrawBarStyle2(&e.dc, 1, 0xFF0000, 0x00FF00, all.data(), 1000, 60, 1 << 30);
    EXPECT_TRUE(e.Red(241, 40));
}

TEST_F(DrawBaseTest, VolumeBarsColouredByPrice) {
    auto b = Base({0, 10, 242, 110}, 25);
    Surface s(260, 130);
    const Ints vol = {50, 100, 0, 30, 200};
    const Ints price = {10, 9, 9, 11, 8};
    b->DrawVolumeBar(&s.dc, 1, vol.data(), price.data(), 100, 0, 5);
    ASSERT_EQ(g_pDefStyle->m_UpColor, 0xFF0000u);
    ASSERT_EQ(g_pDefStyle->m_DownColor, 0x00FF00u);
    // Half the range from the base (bottom - 1) up, one beyond.
    EXPECT_EQ(s.Rows(1, 130), (std::pair<int, int>{59, 108}));
    EXPECT_TRUE(s.Red(1, 80));
    EXPECT_TRUE(s.Green(11, 80));          // price fell
    EXPECT_EQ(s.Rows(21, 130).first, -1); // the minimum draws nothing
    EXPECT_EQ(s.Rows(31, 130).first, 79);
    EXPECT_TRUE(s.Red(31, 100));           // price rose
    EXPECT_EQ(s.Rows(41, 130), (std::pair<int, int>{10, 108})); // held at the top
    EXPECT_TRUE(s.Green(41, 50));

    Surface e(260, 130);
    b->DrawVolumeBar(&e.dc, 1, vol.data(), price.data(), 100, 100, 5);
    b->DrawVolumeBar(&e.dc, 1, vol.data(), price.data(), INT_MIN, INT_MAX, 5);
    b->DrawVolumeBar(&e.dc, 1, vol.data(), nullptr, 100, 0, 5);
    EXPECT_EQ(e.InkCount(260, 130), 0);
}

TEST_F(DrawBaseTest, DotCurve) {
    auto b = Base({0, 10, 242, 110});
    Surface s(260, 130);
    const Ints v = {NV, NV, NV, NV, NV, NV, NV, NV, NV, NV, 500};
    b->DrawCurveStyle2(&s.dc, 6, 0xFF0000, v.data(), 1000, 0, 11);
    // A circle of radius 3 around point 10 at y 60.
    EXPECT_TRUE(s.Ink(11, 57) || s.Ink(11, 63));
    EXPECT_FALSE(s.Ink(11, 60));
    EXPECT_EQ(s.Rows(1, 130).first, -1);
}

TEST_F(DrawBaseTest, SnapshotOfAxisLabelsCurveAndBars) {
    g_pDefStyle->m_nDrawVerScale = 1;
    wnd.Set(0x1101, "600000");
    auto price = Base({50, 10, 292, 110});
    price->m_nAxisStyle = 2;
    price->RecalAxisScalePos();
    auto volume = Base({50, 125, 292, 170});
    auto bars = Base({50, 175, 292, 215});
    Surface s(320, 220);
    s.dc.FillRect({0, 0, 320, 220}, 0x000000);
    Ints prices(241), vols(241);
    for (int i = 0; i < 241; ++i) {
        prices[static_cast<std::size_t>(i)] = 10000 + ((i * 37) % 90) * 10 - (i % 7) * 40 + i * 3;
        vols[static_cast<std::size_t>(i)] = 1000 + (i * 53) % 900;
    }
    const int32_t hi = price->GetMaxMinValue(prices.data(), 0, 241, INT_MIN, INT_MAX, true);
    const int32_t lo = price->m_lMinValue;
    price->RecalUnitMaxValue(hi - lo);
    price->DrawHAxisStyle1(&s.dc, lo, static_cast<float>(price->m_fUnitValue), 1000, 2, 0x808080, 0xC0C0C0, 0, -1);
    price->DrawHAxis(&s.dc, 50, 10, 292, 110, 8, 0, 0x808080);
    price->DrawCurveStyle1(&s.dc, 1, 0xFFFFFF, prices.data(), hi, lo, 241);
    volume->DrawVolumeBar(&s.dc, 1, vols.data(), prices.data(), 1900, 0, 241);
    Ints diffs(241);
    for (int i = 0; i < 241; ++i)
        diffs[static_cast<std::size_t>(i)] = prices[static_cast<std::size_t>(i)] - 10300;
    const int64_t d = bars->GetMaxDiff(diffs.data(), 0, 241, 0, 0);
    bars->DrawBarStyle2(&s.dc, 1, 0xFFFF00, 0x00FFFF, diffs.data(), d * 2, 195, 241);

    const char* env = std::getenv("QPV_SNAPSHOT_DIR");
    const std::string dir = env && *env ? env : core::Paths::join(core::Paths::executableDir(), "snapshots");
    core::makeDirectories(dir);
    EXPECT_TRUE(s.canvas.writePNG(core::Paths::join(dir, "chart_draw_base.png")));
    EXPECT_GT(s.InkCount(320, 220), 1000);
}

} // namespace
