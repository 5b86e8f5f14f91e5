// Ranges, curves and legends of the indicator objects on a 1x offscreen
// canvas: texts read through the recorder, curves by pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TechBars.h"
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawPKLine.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "platform/testing/HeadlessApp.h"
#include "quote/QPVCMsgWnd.h"

using namespace techtest;

namespace {

// Gives each test its own default style, message window and headless platform. Tests reach the
// style through the global g_pDefStyle and the window through wnd.
class TechDrawTest : public qpvtest::HeadlessApp {
protected:
    // The style is made and initialised before the window, so g_pDefStyle is already set when the
    // window's constructor runs.
    void setUpPlatform() override {
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        wnd = std::make_unique<QPVCMsgWnd>();
    }
    // Reverse order of the set-up: the window goes first, while g_pDefStyle still points at a live
    // style.
    void tearDownPlatform() override {
        wnd.reset();
        g_pDefStyle.reset();
    }
    // A K-line pane over the canvas laid out by its base: one point per bar
    // across the whole width, grid cells of the base's height.
    std::unique_ptr<QPVCDrawPKLine> Pane(QPVCVraRect r, int32_t bars) {
        // The caller owns the pane, but the pane is built on the fixture's window and so must not
        // outlive the test body.
        auto p = std::make_unique<QPVCDrawPKLine>(wnd.get());
        // The qualified calls here and below run the base versions and bypass any override in a
        // derived pane, which is why m_rectDraw and the point count are filled in by hand.
        p->QPVCBase::SetSize(r);
        p->m_rectDraw = r;
        p->m_nHoriPoints = bars;
        p->m_nVertCellNum = 0;
        p->m_bVertCellNumFixed = 0;
        // Comes last because the layout is to be worked out from the rectangle, point count and
        // cell settings assigned above.
        p->QPVCDrawBase::RecalAxisScalePos();
        return p;
    }
    // Counts pixels whose alpha is above 0.4, so faint antialiased fringes do not count. It needs
    // a canvas that starts transparent; on an opaque background it would return w * h.
    int InkCount(gfx::Canvas& c, int w, int h) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                n += c.pixel(x, y).a > 0.4f;
        return n;
    }
    std::unique_ptr<QPVCMsgWnd> wnd;
};

// Scales the 0 to 255 channels to 0 to 1 with full alpha, for comparison with recorded and canvas
// colours.
gfx::Color ColorOf(COLORREF c) {
    return gfx::Color(QPVGetRValue(c) / 255.0f, QPVGetGValue(c) / 255.0f, QPVGetBValue(c) / 255.0f, 1);
}

// A legend of three curves whose labels and values the test chooses.
std::unique_ptr<QPVCTechObj> Legend(std::vector<int32_t> values) {
    // One curve per value and a single bar, so bar 0 is the only valid index. Curve k is labelled
    // "AB" plus k, as in AB0, AB1, AB2.
    auto obj = std::make_unique<QPVCTechObj>();
    obj->Create("T", 0, static_cast<int32_t>(values.size()), 0);
    // Must precede the loop, which writes slot 0 of each curve.
    obj->SetValueNumber(1);
    for (std::size_t k = 0; k < values.size(); ++k) {
        obj->m_strCurvesName[k] = "AB" + std::to_string(k);
        obj->m_ppCurveValue[k][0] = values[k];
        obj->m_pColorValue[k] = 0x00FF00;
    }
    return obj;
}

} // namespace

// The expected extremes are worked out by hand from the curves. CalcMaxMinValue takes a start and
// an exclusive end, so 30, 60 means bars 30 to 59.
TEST_F(TechDrawTest, RangeLeavesOutMissingValuesAndEmptyRangesDrawNothing) {
    auto obj = Compute(1677, RandomBars(60, 4));
    obj->CalcMaxMinValue(nullptr, 30, 60, true);
    int32_t hi = INT32_MIN, lo = INT32_MAX;
    // Skipping kNone matters: the marker is a number like the others and could otherwise become
    // one of the extremes.
    for (const auto& curve : obj->m_ppCurveValue)
        for (int i = 30; i < 60; ++i)
            if (curve[static_cast<std::size_t>(i)] != kNone) {
                hi = std::max(hi, curve[static_cast<std::size_t>(i)]);
                lo = std::min(lo, curve[static_cast<std::size_t>(i)]);
            }
    EXPECT_EQ(obj->GetMaxValue(), hi);
    EXPECT_EQ(obj->GetMinValue(), lo);
    // Through the pane: the same range, and the pane holds the minimum.
    auto pane = Pane({0, 0, 100, 60}, 30);
    obj->CalcMaxMinValue(pane.get(), 30, 60, true);
    EXPECT_EQ(obj->GetMaxValue(), hi);
    EXPECT_EQ(pane->m_lMinValue, lo);
    // A bad range keeps the old one.
    obj->CalcMaxMinValue(pane.get(), 50, 50, true);
    // The call above has start equal to end; this one ends at 61 with only 60 bars. Both must
    // leave the earlier result standing.
    obj->CalcMaxMinValue(pane.get(), 0, 61, true);
    EXPECT_EQ(obj->GetMaxValue(), hi);

    // Bars 0 to 24 have no MACD at all: the range is empty and nothing drawn.
    obj->CalcMaxMinValue(pane.get(), 0, 25, true);
    // The untouched start values are the sign of an empty range: the maximum lies below the
    // minimum.
    EXPECT_EQ(obj->GetMaxValue(), INT32_MIN);
    EXPECT_EQ(obj->GetMinValue(), INT32_MAX);
    gfx::Canvas canvas(100, 60);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    auto dmi = Compute(1678, RandomBars(60, 4));
    dmi->CalcMaxMinValue(pane.get(), 0, 7, true); // no DI before bar 7
    // Draw takes a start and a count, unlike CalcMaxMinValue. The later pair shows it: range 30,
    // 60 is drawn as 30, 30.
    dmi->Draw(&dc, pane.get(), 0, 7);
    // Has to be checked before the next Draw, which inks the same canvas.
    EXPECT_EQ(InkCount(canvas, 100, 60), 0);
    dmi->CalcMaxMinValue(pane.get(), 30, 60, true);
    dmi->Draw(&dc, pane.get(), 30, 30);
    EXPECT_GT(InkCount(canvas, 100, 60), 50);

    // An object with no curves or bars reports the same empty range, even without a pane.
    QPVCTechObj none;
    none.CalcMaxMinValue(nullptr, 0, 1, true);
    EXPECT_EQ(none.GetMaxValue(), INT32_MIN);
    EXPECT_EQ(none.GetMinValue(), INT32_MAX);
}

TEST_F(TechDrawTest, RatioIndicatorsShowHundredthsAndOthersKeepThePaneDivisor) {
    const auto bars = RandomBars(80, 6);
    // Each code gets a fresh pane set to 1000 and 3, so the 100 and 2 found afterwards must come
    // from this CalcMaxMinValue call and not from the code before it.
    for (int32_t code : {1678, 1681, 1682, 1683, 1684, 1685, 1687, 1688, 1689, 1690, 1691, 1694}) {
        auto pane = Pane({0, 0, 100, 60}, 80);
        pane->SetDivide(1000, 3);
        Compute(code, bars)->CalcMaxMinValue(pane.get(), 0, 80, true);
        EXPECT_EQ(pane->m_nDivide, 100) << code;
        EXPECT_EQ(pane->m_nDecimal, 2) << code;
    }
    for (int32_t code : {1677, 1679, 1680, 1686}) {
        auto pane = Pane({0, 0, 100, 60}, 80);
        pane->SetDivide(1000, 3);
        auto obj = Compute(code, bars);
        obj->CalcMaxMinValue(pane.get(), 0, 80, true);
        EXPECT_EQ(pane->m_nDivide, 1000) << code;
        // Also proves that values were found, since an empty range would put INT32_MAX in the
        // minimum and fail here.
        EXPECT_LT(obj->GetMinValue(), obj->GetMaxValue()) << code;
    }
    // MIKE keeps whatever range it has and draws nothing.
    auto mike = Compute(1692, bars);
    // Arbitrary marks that no calculation is expected to produce, so a surviving 7 shows the range
    // was left alone.
    mike->m_lMaxValue = 7;
    mike->m_lMinValue = 3;
    auto pane = Pane({0, 0, 100, 60}, 80);
    mike->CalcMaxMinValue(pane.get(), 0, 80, true);
    EXPECT_EQ(mike->GetMaxValue(), 7);
    gfx::Canvas canvas(100, 60);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    mike->Draw(&dc, pane.get(), 0, 80);
    EXPECT_EQ(InkCount(canvas, 100, 60), 0);
}

TEST_F(TechDrawTest, BlankKindsTakeThePaneRange) {
    auto pane = Pane({0, 0, 100, 60}, 10);
    pane->m_lMaxValue = 900;
    pane->m_lMinValue = 100;
    QPVCTechMasterObj a(wnd.get(), 24);
    // Gives the object ten bars, matching the range asked for below; the object named empty skips
    // this step and does not take the pane's minimum.
    a.SetValueNumber(10);
    a.CalcMaxMinValue(pane.get(), 0, 10, true);
    EXPECT_EQ(a.GetMaxValue(), INT32_MIN); // only the minimum is copied
    EXPECT_EQ(a.GetMinValue(), 100);
    QPVCTechMasterObj b(wnd.get(), 27);
    b.SetValueNumber(10);
    // Both the kind and the last argument differ from the case above, so the two cases together do
    // not tell which of them lets the maximum through.
    b.CalcMaxMinValue(pane.get(), 0, 10, false);
    EXPECT_EQ(b.GetMaxValue(), 900);
    EXPECT_EQ(b.GetMinValue(), 100);
    QPVCTechMasterObj empty(wnd.get(), 28);
    empty.CalcMaxMinValue(pane.get(), 0, 10, true);
    EXPECT_EQ(empty.GetMaxValue(), INT32_MIN);
    // The minimum is 0 here, not the INT32_MAX that a plain QPVCTechObj reports for an empty
    // range.
    EXPECT_EQ(empty.GetMinValue(), 0);
}

TEST_F(TechDrawTest, LegendStopsAtTheRightEdgeAndLeavesMissingValuesBlank) {
    gfx::Canvas canvas(400, 40);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    // Widths are measured with the legend's own font and size, so the expected positions hold
    // whatever the font metrics are.
    const char* font = wnd->m_ChartFont.m_lpszBuffer();
    const float size = static_cast<float>(g_pDefStyle->m_pParam->GetCommFontSize());
    const int w0 = dc.GetChineseTextExtent("AB0+12.50", font, size).cx;
    QPVCHqDataBuffer b;
    // This text is never drawn; only its width is needed, to find where the third entry starts.
    const std::string missing = std::string("AB1") + QPVCMsgWnd::LongToString(kNone, 0, 100, 2, &b);
    const int w1 = dc.GetChineseTextExtent(missing.c_str(), font, size).cx;
    const int w2 = dc.GetChineseTextExtent("AB2-3.00", font, size).cx;

    auto obj = Legend({1250, kNone, -300});
    obj->m_pMsgWnd = wnd.get();
    gfx::Recorder rec;
    rec.start();
    // Bar 0 with divisor 100 and two decimals: 1250 becomes +12.50 and -300 becomes -3.00.
    obj->DrawExplainText(&dc, {5, 2, 400, 30}, 0, 100, 2, nullptr);
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 2u);
    EXPECT_EQ(rec.texts()[0].text, "AB0+12.50");
    // Text sits one pixel in from the rectangle's corner: 5, 2 gives 6, 3.
    EXPECT_EQ(rec.texts()[0].rect.origin, gfx::Point(6, 3));
    EXPECT_EQ(rec.texts()[0].color, ColorOf(0x00FF00));
    // The missing value keeps the place its text would take.
    EXPECT_EQ(rec.texts()[1].text, "AB2-3.00");
    // Each entry advances by its width plus a gap of 2; the final 1 is the same inset as for the
    // first entry.
    EXPECT_FLOAT_EQ(rec.texts()[1].rect.x(), static_cast<float>(5 + w0 + 2 + w1 + 2 + 1));

    // Cut where the third entry would pass the right edge.
    rec.clear();
    rec.start();
    auto all = Legend({1250, 1300, -300});
    const int w1b = dc.GetChineseTextExtent("AB1+13.00", font, size).cx;
    // The width holds three texts and the two gaps between them, but not the one pixel inset, so
    // the third entry just fails to fit.
    all->DrawExplainText(&dc, {0, 0, w0 + 2 + w1b + 2 + w2, 30}, 0, 100, 2, nullptr);
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 2u);
    EXPECT_EQ(rec.texts()[1].text, "AB1+13.00");

    // A bad bar or an empty rectangle draws nothing.
    rec.clear();
    rec.start();
    // The legend has one bar, so index 1 is already past the end. The next call uses a valid bar
    // but a rectangle of zero width.
    all->DrawExplainText(&dc, {0, 0, 400, 30}, 1, 100, 2, nullptr);
    all->DrawExplainText(&dc, {0, 0, 0, 30}, 0, 100, 2, nullptr);
    rec.stop();
    EXPECT_TRUE(rec.texts().empty());
}

TEST_F(TechDrawTest, WilliamsLegendDividesFirstOnItsOwnBackground) {
    auto obj = Compute(1688, FromCloses({10, 12, 11, 15, 14}), {3, 0, 0});
    obj->m_pMsgWnd = wnd.get();
    gfx::Canvas canvas(300, 30);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    gfx::Recorder rec;
    rec.start();
    obj->DrawExplainText(&dc, {0, 0, 300, 30}, 3, 100, 2, nullptr);
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 1u);
    // 8334 / 100 = 83 before formatting; drawn at the corner itself.
    EXPECT_EQ(rec.texts()[0].text, "10WR+83.00");
    EXPECT_EQ(rec.texts()[0].rect.origin, gfx::Point(0, 0));
    const gfx::Color back = ColorOf(g_pDefStyle->m_ParamBarBack);
    // Samples pixel 296, 26, near the corner opposite the text, so that background and not a glyph
    // is read.
    const gfx::Color at = canvas.pixel(299 - 3, 29 - 3);
    EXPECT_NEAR(at.r, back.r, 0.02);
    EXPECT_NEAR(at.g, back.g, 0.02);
    EXPECT_NEAR(at.b, back.b, 0.02);
    EXPECT_EQ(canvas.pixel(299, 29).a, 0.0f); // two pixels in from the edge
}

TEST_F(TechDrawTest, MikeTableShowsItsLevelsBelowTheLegend) {
    auto obj = Compute(1692, RandomBars(40, 12));
    obj->m_pMsgWnd = wnd.get();
    wnd->m_pStock.m_lPrevClose = C(*obj, 2)[30]; // the middle strong level: a blank sign
    auto pane = Pane({0, 0, 280, 100}, 40);
    gfx::Canvas canvas(280, 100);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    gfx::Recorder rec;
    rec.start();
    obj->DrawExplainText(&dc, {0, 0, 280, 16}, 30, 1000, 2, pane.get());
    rec.stop();
    const auto& t = rec.texts();
    // Three rows of four, recorded row by row: a heading row, then two rows that each start with a
    // label and hold three levels.
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[0].text, "项目");
    EXPECT_EQ(t[4].text, "压力");
    EXPECT_EQ(t[8].text, "支撑");
    QPVCHqDataBuffer b;
    // Index 5 is the first level cell and shows curve 0; index 11 is the last and shows curve 5.
    EXPECT_EQ(t[5].text, QPVCMsgWnd::LongToString(C(*obj, 0)[30], wnd->m_pStock.m_lPrevClose, 1000, 2, &b));
    EXPECT_EQ(t[11].text, QPVCMsgWnd::LongToString(C(*obj, 5)[30], wnd->m_pStock.m_lPrevClose, 1000, 2, &b));
    for (std::size_t i = 0; i < t.size(); ++i) {
        // True for the top row and the first column: indices 0 to 3, 4 and 8, six texts in all.
        const bool fixed = i < 4 || i % 4 == 0;
        // Only a leading minus takes the down colour, so a level equal to the previous close,
        // which has a blank sign, counts as up.
        const COLORREF want = fixed                 ? g_pDefStyle->m_FixTextColor
                              : t[i].text[0] == '-' ? g_pDefStyle->m_DownColor
                                                    : g_pDefStyle->m_UpColor;
        EXPECT_EQ(t[i].color, ColorOf(want)) << t[i].text;
        EXPECT_FLOAT_EQ(t[i].fontSize, 10.0f);
        // Rows of (100 - 16 - 10) / 3 = 24 from y 21.
        EXPECT_GE(t[i].rect.y(), 21 + static_cast<float>(i / 4) * 24 - 4) << i;
        // Row number is i / 4. For index 4 the text must start from y 41, four pixels of slack
        // above the row top at 45, and before 69.
        EXPECT_LT(t[i].rect.y(), 21 + static_cast<float>(i / 4 + 1) * 24) << i;
    }
    // Without a bar the table still shows its heads, and without a pane nothing.
    rec.clear();
    rec.start();
    obj->DrawExplainText(&dc, {0, 0, 280, 16}, -1, 1000, 2, pane.get());
    obj->DrawExplainText(&dc, {0, 0, 280, 16}, 30, 1000, 2, nullptr);
    rec.stop();
    // All six come from the first call: the four headings and two row labels.
    EXPECT_EQ(rec.texts().size(), 6u);
}

TEST_F(TechDrawTest, KdjChartWithItsLegend) {
    const auto bars = RandomBars(120, 8);
    auto obj = Compute(1689, bars);
    obj->m_pMsgWnd = wnd.get();
    gfx::Canvas canvas(320, 140, 1, gfx::Color::black());
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    // The pane starts at y 20, leaving the strip above it to the legend.
    auto pane = Pane({0, 20, 320, 140}, 120);
    // Must run before the lines, curves and legend: it sets the range that ValueToY is given and
    // the pane's divisor and decimals that the legend is passed.
    obj->CalcMaxMinValue(pane.get(), 0, 120, true);
    // The reference lines go down first so that the curves are painted over them.
    for (int32_t line : obj->m_plDefValue)
        dc.Line(0, pane->ValueToY(line, obj->GetMinValue(), obj->GetMaxValue()), 320,
                pane->ValueToY(line, obj->GetMinValue(), obj->GetMaxValue()), 0x404040);
    obj->Draw(&dc, pane.get(), 0, 120);
    gfx::Recorder rec;
    rec.start();
    // 119 is the last of the 120 bars.
    obj->DrawExplainText(&dc, {0, 0, 320, 20}, 119, pane->m_nDivide, static_cast<int16_t>(pane->m_nDecimal),
                         pane.get());
    rec.stop();
    EXPECT_EQ(rec.texts().size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(rec.texts()[0].text.rfind("K+", 0), 0u);
    // An unset or empty variable falls back to a snapshots folder beside the executable.
    const char* env = std::getenv("QPV_SNAPSHOT_DIR");
    const std::string dir = env && *env ? env : core::Paths::join(core::Paths::executableDir(), "snapshots");
    core::makeDirectories(dir);
    // Checks only that the picture could be written; its content is not compared with anything.
    EXPECT_TRUE(canvas.writePNG(core::Paths::join(dir, "chart_indicator_kdj.png")));
}
