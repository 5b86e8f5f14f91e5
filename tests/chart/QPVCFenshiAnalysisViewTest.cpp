// The intraday page on screen: the layout of its panes, the price pane's
// scale and labels, the volume and sub-pane labels and title line, the cursor
// read-out under the finger, taps on the marker band and the left scale, the
// partial redraw after a push, and snapshots of the three kinds of chart.
#include "IntradayFixture.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Recorder.h"
#include "platform/ui/Application.h"

#include <algorithm>
#include <fstream>
#include <iterator>

using namespace charttest;

namespace {

// Gives the tests three ways to look at a result: Texts draws one pane alone on an off-screen
// canvas and returns its strings, Show repaints the page through the window, and Diff compares
// saved snapshots pixel by pixel.
class IntradayView : public IntradayTest {
protected:
    // The texts a pane draws, in order.
    static std::vector<std::string> Texts(QPVCBase& pane) {
        gfx::Canvas canvas(320, 340, 1);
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
    static bool Has(const std::vector<std::string>& t, const std::string& s) {
        return std::find(t.begin(), t.end(), s) != t.end();
    }
    // A stock day of n minutes rising by 10 a minute, 100 shares each.
    void Day(int n, int32_t ref = 10000) {
        std::vector<Pt> pts;
        // The price climbs 10 a minute but falls back every 30 minutes: minute 29 is ref + 290,
        // minute 30 is ref again. With the default reference the day therefore spans 10000 to
        // 10290. The volumes are running totals, which makes each minute's own share 100.
        for (int i = 0; i < n; ++i)
            pts.push_back({ref + 10 * (i % 30), static_cast<uint32_t>(100 * (i + 1))});
        ASSERT_EQ(Feed(Trend(pts, ref)), 1);
    }
    void Show() {
        // Marks the whole host, so anything a partial redraw left behind is painted over. The
        // partial redraws below call displayIfNeeded alone.
        host->setNeedsDisplay();
        window().displayIfNeeded();
    }
    // The box of the pixels in which two snapshots differ ("" for none).
    static std::string Diff(const std::string& a, const std::string& b) {
        const gfx::Image x = gfx::Image::fromFile(a), y = gfx::Image::fromFile(b);
        // Zero width is reported as a difference, so two images without pixels cannot pass for
        // equal.
        if (x.pixelWidth() != y.pixelWidth() || x.pixelHeight() != y.pixelHeight() || x.pixelWidth() == 0)
            return "sizes differ";
        // The box starts inside out, and r stays -1 until a pixel differs. Both corners are
        // inclusive: a single differing pixel at 5,7 gives "5,7-5,7".
        int l = 1 << 20, t = 1 << 20, r = -1, bo = -1;
        for (int py = 0; py < x.pixelHeight(); ++py)
            for (int px = 0; px < x.pixelWidth(); ++px) {
                const gfx::Color c = x.pixel(px, py), d = y.pixel(px, py);
                if (c.r != d.r || c.g != d.g || c.b != d.b || c.a != d.a) {
                    l = std::min(l, px);
                    t = std::min(t, py);
                    r = std::max(r, px);
                    bo = std::max(bo, py);
                }
            }
        return r < 0 ? ""
                     : std::to_string(l) + "," + std::to_string(t) + "-" + std::to_string(r) + "," +
                           std::to_string(bo);
    }
    void touch(const std::vector<ui::Window::TouchInput>& points) {
        qpvtest::ui_input::touch(points, &window());
    }
    std::vector<gfx::RecordedImage> screenImages() { return qpvtest::ui_input::screenImages(&window()); }
    static std::string Str(const QPVCHqDataBuffer& b) { return b.m_lpszBuffer() ? b.m_lpszBuffer() : ""; }
    // The window point of a page point.
    static ui::Point At(int32_t x, int32_t y) {
        // The page lies 20 points below the window's top; the push test adds the same 20 to the
        // strip's top.
        return ui::Point(static_cast<float>(x), static_cast<float>(y + 20));
    }
};

// The heights are shares of about 300 points above the bottom margin: 150 is half for the price,
// 50 a sixth for the volume, and the rest goes to the sub-pane. SetSize works out the rects, so
// the test calls it again after each change of a setting.
TEST_F(IntradayView, LayoutSharesThePageAmongThePanes) {
    Make(Stock(0x1101, "600000", 10000), 1);
    const int32_t B = kPage.bottom - page->nBottomMargin(m_szFont.cy, 1);
    EXPECT_EQ(QPVHeight(page->m_pPrice->m_DrawRect), 150);
    EXPECT_EQ(QPVHeight(page->m_pVolume->m_DrawRect), 50);
    EXPECT_EQ(page->m_pLiangBi->m_DrawRect.bottom, B);
    EXPECT_TRUE(page->m_pLiangBi->IsShow());
    EXPECT_EQ(page->m_pLiangBi->m_rectValue.top, page->m_pVolume->m_DrawRect.bottom);
    // Without the sub-pane: two thirds for the price.
    page->m_pPrice->SetLiangBi(0);
    page->SetSize();
    EXPECT_EQ(QPVHeight(page->m_pPrice->m_DrawRect), 200);
    EXPECT_EQ(page->m_pVolume->m_DrawRect.bottom, B);
    EXPECT_FALSE(page->m_pLiangBi->IsShow());
    // Volume off: the price pane takes it all.
    g_pDefStyle->m_pParam->SetGifVolume(0);
    page->SetSize();
    EXPECT_EQ(page->m_pPrice->m_DrawRect.bottom, B);
    EXPECT_FALSE(page->m_pVolume->IsShow());
    // Split mode: price and volume share the rect.
    wnd->SetMode(6);
    // The volume switch is still off from the step before, yet the volume pane gets a rect from
    // the top of the page. The price pane runs to the page's own bottom, with no margin taken off.
    page->SetSize();
    EXPECT_EQ(page->m_pVolume->m_DrawRect.top, kPage.top);
    EXPECT_EQ(page->m_pPrice->m_DrawRect.bottom, kPage.bottom);
}

// The scale spans the larger distance from the reference both ways: 10300 is 300 above and 9800 is
// 200 below 10000, so it runs from 9700 to 10300. Over 10 rows that is 600 / 10 = 60 a row. Prices
// are in thousandths, so 10180, two rows from the top, reads 10.18 and has the rate 180 / 10000 =
// 1.80%.
TEST_F(IntradayView, PriceScaleIsSymmetricAroundTheReference) {
    g_pDefStyle->m_pParam->SetGifRightRate(1);
    Make(Stock(0x1101, "600000", 10000));
    QPVCPriceAVG& p = *page->m_pPrice;
    p.SetSize(QPVCVraRect{40, 20, 280, 210});
    ASSERT_EQ(p.m_pPrice->m_nVertCellNum, 10);
    std::vector<int32_t> prices = {10000, 10300, 9800}, aves = {10000, 10150, 10100};
    p.SetUnitValue(prices.data(), aves.data(), 0, 3, 10300, 9800, 10000);
    EXPECT_EQ(p.m_lMaxDiff, 300);
    EXPECT_EQ(p.m_pPrice->m_fUnitValue, 60.0);
    auto t = Texts(p);
    EXPECT_EQ(p.m_pPrice->m_lMaxValue, 10300);
    EXPECT_EQ(p.m_pPrice->m_lMinValue, 9700);
    for (const char* s : {"10.30", "10.18", "10.00", "9.88", "9.70", "3.00%", "1.80%", "0.00%"})
        EXPECT_TRUE(Has(t, s)) << s;
    // Rates carry no sign, so the top and the bottom label are both 3.00%. The count of 4 further
    // down means that both sides of the chart show them.
    EXPECT_EQ(std::count(t.begin(), t.end(), "3.00%"), 2);
    // Rates on the left after a tap on the scale.
    p.m_bShowRateLeft = 1;
    t = Texts(p);
    EXPECT_FALSE(Has(t, "10.30"));
    EXPECT_EQ(std::count(t.begin(), t.end(), "3.00%"), 4);
    p.m_bShowRateLeft = 0;
    // A flat day keeps half the rows times one price step.
    std::vector<int32_t> flat = {10000, 10000, 10000};
    p.SetUnitValue(flat.data(), flat.data(), 0, 3, 10000, 10000, 10000);
    // The largest distance from the reference is 0 here and would leave no scale. Instead it
    // becomes 10 rows / 2 times a step of 10, which is 50, hence the labels 10.05 and 9.95.
    EXPECT_EQ(p.m_lMaxDiff, 50);
    t = Texts(p);
    EXPECT_TRUE(Has(t, "10.05"));
    EXPECT_TRUE(Has(t, "9.95"));
    // An odd row count is drawn even and stays so.
    p.m_pPrice->m_nVertCellNum = 9;
    Texts(p);
    // Draw itself changes the count. With 8 rows the reference lies on a line with four rows on
    // each side; with 9 it would fall inside a row.
    EXPECT_EQ(p.m_pPrice->m_nVertCellNum, 8);
    // No points: no lines, no unit, no labels.
    p.SetUnitValue(flat.data(), flat.data(), 0, 0, 0, 0, 10000);
    // A count of 0 drops the pointer although a valid one was passed, so the pane has no array to
    // read from.
    EXPECT_EQ(p.m_pPriceValues, nullptr);
    EXPECT_EQ(p.m_pPrice->m_fUnitValue, 0.0);
    EXPECT_TRUE(Texts(p).empty());
}

// The rows share one code, so market type and chart kind decide. Type 0x1100 gets no average line
// as kind 1 but does get one as kind 2.
TEST_F(IntradayView, AverageLineOnlyForSecuritiesOfTheMainMarkets) {
    struct Case {
        uint16_t type;
        int32_t kind;
        bool line;
    };
    const Case cases[] = {{0x1101, 0, true}, {0x2101, 0, false}, {0x1100, 1, false}, {0x1100, 2, true}};
    // Pure blue for the average and white for the price let the pixel count below tell the two
    // lines apart.
    g_pDefStyle->m_clAvgPrice = 0x0000FF;
    g_pDefStyle->m_clFenshiPrice = 0xFFFFFF;
    for (const Case& c : cases) {
        Make(Stock(c.type, "600000", 10000));
        QPVCPriceAVG& p = *page->m_pPrice;
        p.SetStockType(c.kind);
        // Two flat lines at different heights, so the price line does not cover the average.
        std::vector<int32_t> prices(60, 10100), aves(60, 9950);
        p.SetUnitValue(prices.data(), aves.data(), 0, 60, 10200, 9800, 10000);
        gfx::Canvas canvas(320, 340, 1);
        QPVCVraCDC dc;
        dc.InitDC(&canvas.context());
        p.Draw(&dc);
        int blue = 0;
        for (int y = 0; y < canvas.pixelHeight(); ++y)
            for (int x = 0; x < canvas.pixelWidth(); ++x) {
                const gfx::Color px = canvas.pixel(x, y);
                blue += px.b > 0.6f && px.r < 0.3f && px.g < 0.3f;
            }
        EXPECT_EQ(blue > 20, c.line) << std::hex << c.type << " " << c.kind;
    }
}

// The maximum is split over the rows of the pane, and stock volumes are divided by 100: 480000 / 4
// rows = 120000 shares, or 1200 hands a row. With six rows every second one is labelled: 1000,
// 3000, 5000. An index keeps the plain number. 300 shares are 3 hands, fewer than the 4 rows, and
// give no labels.
TEST_F(IntradayView, VolumeLabelsInHandsForStocks) {
    struct Case {
        uint16_t type;
        int32_t height;
        int32_t max;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0x1101, 70, 480000, {"3600", "2400", "1200"}},
        {0x1101, 120, 600000, {"5000", "3000", "1000"}},
        {0x1100, 70, 480000, {"360000", "240000", "120000"}},
        {0x1101, 70, 300, {}},
    };
    for (const Case& c : cases) {
        Make(Stock(c.type, "600000", 10000));
        QPVCVolume& v = *page->m_pVolume;
        v.SetSize(QPVCVraRect{40, 100, 280, 100 + c.height});
        std::vector<int32_t> vols = {c.max / 2, c.max}, prices = {10000, 10010};
        v.SetUnitValue(vols.data(), prices.data(), 0, 2);
        EXPECT_EQ(v.m_lMaxValue, c.max);
        std::vector<std::string> labels;
        for (const auto& s : Texts(v))
            if (!s.empty() && s.find(':') == std::string::npos)
                labels.push_back(s);
        EXPECT_EQ(labels, c.labels) << c.height << " " << c.max;
    }
    EXPECT_EQ(QPVCVolume::Rows(70), 4);
    EXPECT_EQ(QPVCVolume::Rows(120), 6);
}

// Values are in hundredths: at point 1 buy 1500 reads +15.00, sell 2000 reads +20.00 and their
// difference -5.00.
TEST_F(IntradayView, SubPaneTitleShowsTheValueAtTheCursor) {
    Make(Stock(0x1101, "600000", 10000), 2);
    QPVCLiangBi& s = *page->m_pLiangBi;
    std::vector<int32_t> buy = {1000, 1500, 900}, sell = {800, 2000, 900};
    s.SetUnitValue(buy.data(), sell.data(), 0, 3);
    s.SetCurrentPoint(1);
    auto t = Texts(s);
    for (const char* x : {"B", "+15.00", "S", "+20.00", "D", "-5.00", "买卖"})
        EXPECT_TRUE(Has(t, x)) << x;
    // Equal series: frame and axis only.
    s.SetUnitValue(buy.data(), buy.data(), 0, 3);
    EXPECT_FALSE(Has(Texts(s), "B"));
    // The volume ratio over a 361-point day, the cursor beyond the points.
    page->m_pPrice->SetLiangBi(1);
    // Only the last of the 361 points differs from 100, so +1.53 in the title shows that the
    // cursor 900 is brought back to index 360.
    std::vector<int32_t> ratio(361, 100), prices(361, 10000);
    ratio[360] = 153;
    s.SetUnitValue(ratio.data(), prices.data(), 0, 361);
    EXPECT_EQ(s.m_pValues.size(), 361u);
    s.SetCurrentPoint(900);
    t = Texts(s);
    EXPECT_TRUE(Has(t, "+1.53"));
    EXPECT_TRUE(Has(t, "量比"));
    // The title follows the kind held by the price pane, which is why the test changes it there.
    page->m_pPrice->SetLiangBi(3);
    s.SetUnitValue(ratio.data(), prices.data(), 0, 361);
    EXPECT_TRUE(Has(Texts(s), "A D L"));
}

TEST_F(IntradayView, DragShowsTheReadOutOfEachPoint) {
    Make(Stock(0x1101, "600000", 10000, 240));
    Day(60);
    wnd->m_nowData.m_nowData.m_nHand = 100;
    Show();
    QPVCDrawBase& axis = *page->m_pPrice->m_pPrice;
    const int32_t y = page->m_pPrice->m_DrawRect.top + 60;
    // The point a touch at a point's x lands on (neighbours may share a pixel).
    auto under = [&](int i) { return axis.GetHoriPos(QPVCVraPoint{axis.GetMinutePos(i), 0}); };
    // 10550 lies above Day's top price of 10290, so it cannot be mistaken for another point.
    // Against the reference 10000 the change is 550, which is 5.5 percent; the box holds that as
    // 5.
    page->m_pPriceValues[under(20)] = 10550;
    // A tap switches the cursor line on at the point under the finger.
    tap(At(axis.GetMinutePos(20), y));
    EXPECT_EQ(page->GetDrawCurLineFlag(), 1);
    EXPECT_EQ(page->m_nCursorPos, under(20));
    const QPVCTraceBox& box = *wnd->traceBox;
    EXPECT_EQ(box.m_pValues[0], 10550);
    EXPECT_EQ(box.m_pValues[1], 550);
    EXPECT_EQ(box.m_pValues[2], 5);
    EXPECT_EQ(box.m_pValues[4], 1); // 100 shares, one hand
    // Point 0 is 09:30, so point 20 is 09:50 and its left neighbour 09:49.
    EXPECT_EQ(Str(box.m_lTime), under(20) == 20 ? "09:50" : "09:49");
    tap(At(axis.GetMinutePos(20), y));
    EXPECT_EQ(page->GetDrawCurLineFlag(), 0);
    // Moving over the points: each one's values in turn.
    std::vector<ui::Window::TouchInput> path = {{1, ui::TouchPhase::Began, At(axis.GetMinutePos(0), y)}};
    for (int i = 0; i < 60; i += 7)
        path.push_back({1, ui::TouchPhase::Moved, At(axis.GetMinutePos(i), y)});
    touch({path[0]});
    // path[0] is the touch down and path[1] the move to minute 0, so entry k belongs to minute 7 *
    // (k - 1).
    for (std::size_t k = 1; k < path.size(); ++k) {
        touch({path[k]});
        const int i = under(7 * static_cast<int>(k - 1));
        EXPECT_EQ(page->m_nCursorPos, i);
        EXPECT_EQ(box.m_pValues[0], page->m_pPriceValues[i]);
        EXPECT_EQ(box.m_pValues[3], page->m_pAvePriceValues[i]);
        EXPECT_EQ(page->m_prevx, axis.GetMinutePos(i));
        EXPECT_EQ(Str(box.m_lTime), axis.GetPosTime(i));
    }
    // Left of the first point: point 0; right of the last received one: the last.
    touch({{1, ui::TouchPhase::Moved, At(page->m_pPrice->m_DrawRect.left - 3, y)}});
    EXPECT_EQ(page->m_nCursorPos, 0);
    // Minute 200 has a place on the axis but no data: Day gave 60 points, so the cursor stops at
    // index 59.
    touch({{1, ui::TouchPhase::Moved, At(axis.GetMinutePos(200), y)}});
    EXPECT_EQ(page->m_nCursorPos, 59);
    touch({{1, ui::TouchPhase::Ended, At(axis.GetMinutePos(200), y)}});
    // In the tick-list mode a touch does nothing.
    wnd->SetMode(3);
    const uint8_t flag = page->GetDrawCurLineFlag();
    tap(At(axis.GetMinutePos(10), y));
    EXPECT_EQ(page->GetDrawCurLineFlag(), flag);
}

TEST_F(IntradayView, MarkerBandAndLeftScaleTaps) {
    Make(Stock(0x1101, "600000", 10000));
    Day(120);
    QPVCDrawBase& axis = *page->m_pPrice->m_pPrice;
    page->m_pRealInfoFlag[50] = 2;
    page->m_pRealInfoFlag[55] = 1;
    Show();
    const int32_t top = page->m_pPrice->m_DrawRect.top;
    // Two markers within 25 pixels: one message each; the cursor stays off.
    tap(At(axis.GetMinutePos(52), top - 20));
    // Minute 52 lies two and three minutes from the markers, so both are hit. This tap is above
    // the chart's top and the next one 10 below it, so the band reaches into the chart. The count
    // then stays at 2 because minute 110 is too far from either marker.
    EXPECT_EQ(sink->Of(3445).size(), 2u);
    EXPECT_EQ(page->GetDrawCurLineFlag(), 0);
    // Far from markers the band still takes the tap.
    tap(At(axis.GetMinutePos(110), top + 10));
    EXPECT_EQ(sink->Of(3445).size(), 2u);
    EXPECT_EQ(page->GetDrawCurLineFlag(), 0);
    // The markers are drawn in mode 0.
    bool marker = false;
    for (const auto& img : screenImages())
        marker = marker || img.name.find("QPVRealInfo") != std::string::npos;
    EXPECT_TRUE(marker);
    // With the scales outside the chart, the strip left of it switches the labels.
    g_pDefStyle->m_nDrawVerScale = 1;
    m_szFont = {12, 14};
    page->SetSize();
    const QPVCVraRect p = page->m_pPrice->m_DrawRect;
    // The taps go to the middle of the strip, so the test stops here if the scale left no room for
    // one.
    ASSERT_GT(p.left, 4);
    tap(At(p.left / 2, (p.top + p.bottom) / 2));
    EXPECT_EQ(page->m_pPrice->m_bShowRateLeft, 1);
    EXPECT_EQ(page->GetDrawCurLineFlag(), 0);
    tap(At(p.left / 2, (p.top + p.bottom) / 2));
    EXPECT_EQ(page->m_pPrice->m_bShowRateLeft, 0);
}

TEST_F(IntradayView, PushRedrawsOnlyTheStripItChanged) {
    ui::Application::shared().setDisplayScale(2);
    Make(Stock(0x1101, "600000", 10000));
    Day(100);
    wnd->traceBox->Show(0);
    Show();
    // Within the day's range: no scale moves.
    const HqStockRealTime tail = [] {
        HqStockRealTime d{};
        // The price lies inside the day's 10000 to 10290, and the total 10050 adds 50 shares to
        // the 10000 of the hundred points, less than the 100 of a minute. Neither the price nor
        // the volume scale has to move.
        d.m_lNewPrice = 10100;
        d.m_lTotal = 10050;
        return d;
    }();
    // Show has just asked for a full redraw, so the counters start again here.
    host->bridge.full = host->bridge.parts = 0;
    Feed(PushAnswer({PushRecord(Code(), 100, 0, tail)}));
    EXPECT_EQ(host->bridge.full, 0);
    window().displayIfNeeded();
    const QPVCVraRect strip = page->PushDirtyRect(99);
    const ui::Rect dirty = window().paintStats().lastDirty;
    EXPECT_EQ(dirty.x(), static_cast<float>(strip.left));
    EXPECT_EQ(dirty.y(), static_cast<float>(strip.top + 20));
    EXPECT_EQ(dirty.size.width, static_cast<float>(strip.right - strip.left));
    EXPECT_LT(dirty.size.width, 320.0f - 100);
    const std::string dir = qpvtest::ui_input::snapshotDir();
    // Has to be saved before Show, which repaints everything and would hide whatever the partial
    // redraw missed.
    ASSERT_TRUE(window().writeSnapshot(dir + "/intraday-push-partial.png"));
    Show();
    ASSERT_TRUE(window().writeSnapshot(dir + "/intraday-push-full.png"));
    // A second partial redraw, now of unchanged data and over the full height to the right edge.
    // If this one matches the full picture and the push's does not, the push marked too small an
    // area; if both differ, look at how the page draws under a clip.
    host->setNeedsDisplayInRect(
        ui::Rect(static_cast<float>(strip.left), 0, 320.0f - static_cast<float>(strip.left), 300));
    window().displayIfNeeded();
    ASSERT_TRUE(window().writeSnapshot(dir + "/intraday-push-partial2.png"));
    EXPECT_EQ(Diff(dir + "/intraday-push-partial2.png", dir + "/intraday-push-full.png"), "") << "again";
    EXPECT_EQ(Diff(dir + "/intraday-push-partial.png", dir + "/intraday-push-full.png"), "");
    // A push that moves the scale redraws the page.
    HqStockRealTime high = tail;
    high.m_lNewPrice = 11000;
    high.m_lTotal = 10100;
    wnd->m_nowData.m_nowData.m_lMaxPrice = 11000;
    host->bridge.full = 0;
    Feed(PushAnswer({PushRecord(Code(), 101, 0, high)}));
    EXPECT_GT(host->bridge.full, 0);
}

TEST_F(IntradayView, SnapshotsInBothThemes) {
    ui::Application::shared().setDisplayScale(2);
    wnd->traceBox->Show(1);
    for (const char* theme : {"black", "white"}) {
        // The white colours stay set once assigned, so black has to come first in the list.
        if (std::string(theme) == "white") {
            // The white theme's background and colours, as its settings give them.
            host->setBackgroundColor(gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
            g_pDefStyle->m_BackColor = 0xF5F5F5;
            g_pDefStyle->m_clWhite = 0x303030;
            g_pDefStyle->m_GridColor = 0xB0B0B0;
            g_pDefStyle->m_InSideGrid = 0xD0D0D0;
            g_pDefStyle->m_clFenshiPrice = 0x1D1D1D;
            g_pDefStyle->m_clFenshiMid = 0x303030;
            g_pDefStyle->m_clFenshiBottomHor = 0x303030;
            g_pDefStyle->m_LianBiAxis = 0x505050;
            g_pDefStyle->m_clAvgPrice = 0xC08000;
            g_pDefStyle->m_FixTextColor = 0x505050;
            g_pDefStyle->m_clVolumeAxis = 0x806000;
            g_pDefStyle->m_clTotalHand = 0x006080;
        }
        struct Case {
            const char* name;
            uint16_t type;
            const char* code;
            int16_t sub;
            int32_t kind;
        };
        const Case cases[] = {{"intraday-stock-ratio", 0x1101, "600000", 1, 0},
                              {"intraday-1A0001-adl", 0x1100, "1A0001", 3, 1},
                              {"intraday-2A01-lead", 0x1100, "2A01", 0, 2}};
        for (const Case& c : cases) {
            Make(Stock(c.type, c.code, 3000, 240), c.sub);
            page->m_pPrice->SetStockType(c.kind);
            HqIndexRealTime ind{};
            ind.m_lPreClose = 3000;
            ind.m_lTotal = 200000;
            std::vector<std::string> pts;
            for (int i = 0; i < 150; ++i) {
                // Climbs 2 a minute for 40 minutes, then starts again 15 lower: 3078 at minute 39,
                // 2985 at minute 40. The line therefore crosses the reference 3000 in both
                // directions.
                const int32_t price = 3000 + (i % 40) * 2 - (i / 40) * 15;
                const uint32_t cum = static_cast<uint32_t>(1000 * (i + 1) + (i % 7) * 300);
                std::string p = Le32(static_cast<uint32_t>(price)) + Le32(cum);
                // A point starts with its price and running total, 4 bytes each. The lead chart
                // adds four 16-bit values, making 16 bytes; the ADL chart adds one signed 32-bit
                // value, making 12. That value runs from -200 to 247 and turns positive at minute
                // 67, so the series has both signs.
                if (c.kind == 2)
                    p += Le16(static_cast<uint16_t>(10 + i % 20)) + Le16(static_cast<uint16_t>(i % 9)) +
                         Le16(static_cast<uint16_t>(i % 5)) + Le16(0);
                else if (c.sub == 3)
                    p += Le32(static_cast<uint32_t>(static_cast<int32_t>(i * 3 - 200)));
                pts.push_back(p);
            }
            if (c.kind == 0) {
                std::vector<Pt> sp;
                for (int i = 0; i < 150; ++i)
                    sp.push_back(
                        {3000 + (i % 40) * 2 - (i / 40) * 15,
                         static_cast<uint32_t>(1000 * (i + 1) + (i % 7) * 300 + (i % 13) * (i % 13) * 40)});
                ASSERT_EQ(Feed(Trend(sp, 3000)), 1);
            } else {
                // 0x0704 is also the part the request test expects for an index with sub-pane kind
                // 3, so the answer's type fits the ask.
                ASSERT_EQ(Feed(Index(c.kind == 2 ? RT_LEAD : 0x0704, ind, pts)), 1) << c.name;
            }
            Show();
            const std::string path = snapshot(std::string(c.name) + "-" + theme);
            EXPECT_FALSE(path.empty());
        }
    }
}

} // namespace
