// The K-line page drawn at 2x in the default dark colours and in a light
// colour set: portrait with MA and VOL, with MACD, the landscape page with a
// range, a fund page, and four panes stacked. Each drawing is checked for its
// parts and written as a snapshot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "KLineFixture.h"
#include "TechBars.h"
#include "base/QPVCGColor.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCTechMasterObj.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"

using namespace klinetest;

namespace {

// A light colour set, as a user picks it in the colour settings.
void UseLightColours() {
    QPVCHqDataBufferArray_Gvu& p = *g_pDefStyle->m_pParam;
    p.SetGifInSideBack({250, 250, 250});
    p.SetGifInSideGrid({200, 200, 210});
    p.SetGifCoordinateColor({60, 60, 60});
    p.SetGifTechText({30, 60, 140});
    p.SetGifclWhite({40, 40, 40});
    p.SetGifSolidPKline({0, 150, 70});
    p.SetGifclFenshiBottomHor({250, 250, 250});
    p.SetGifTitleColor({20, 20, 20});
    p.SetGifParamBarBack({235, 235, 240});
    p.SetGifclAvg1({40, 40, 40});
    g_pDefStyle->InitStyle();
}

std::string SnapshotPath(const std::string& name) {
    // An unset or empty variable falls back to a snapshots folder beside the executable. The null
    // test has to come before *env is read.
    const char* env = std::getenv("QPV_SNAPSHOT_DIR");
    const std::string dir = env && *env ? env : core::Paths::join(core::Paths::executableDir(), "snapshots");
    core::makeDirectories(dir);
    return core::Paths::join(dir, name);
}

// Prices are held in units of 1/10000, so 13133, the last price of the fund test, becomes
// "1.3133". Dividing by a double keeps the fraction.
std::string Format4(int32_t v) {
    char tmp[32];
    std::snprintf(tmp, sizeof tmp, "%.4f", v / 10000.0);
    return tmp;
}

// Walk-like bars from the indicator fixtures, dated as days.
std::vector<StockCompDayDataEx> Walk(int n) {
    auto bars = techtest::RandomBars(n, 21);
    // Gives 20 bars to each made-up month: i = 0 is 20250101, i = 19 is 20250120, i = 20 is
    // 20250201 and i = 159 is 20250820. At i = 240 the months wrap back to 20250101, so dates rise
    // without repeats only for n up to 240.
    for (int i = 0; i < n; ++i)
        bars[static_cast<std::size_t>(i)].m_lDate = 20250000 + (1 + i / 20 % 12) * 100 + 1 + i % 20;
    return bars;
}

class KLineDrawTest : public KLinePageTest, public ::testing::WithParamInterface<bool> {
protected:
    void setUpPlatform() override {
        KLinePageTest::setUpPlatform();
        if (GetParam())
            UseLightColours();
    }
    std::string Theme() const { return GetParam() ? "light" : "dark"; }
    // Draws the read-out box and the page at 2x on the page's background.
    std::set<std::string> Draw(const std::string& name, int w, int h) {
        gfx::Canvas canvas(w, h, 2, QPVCGColorCreateColorRef(g_pDefStyle->m_InSideBack));
        QPVCVraCDC dc;
        dc.InitDC(&canvas.context());
        // Recording covers just the page and the box. The texts end up in a set, so a caller can
        // ask whether an exact string was drawn, but not where, in what order or how often.
        gfx::Recorder rec;
        rec.start();
        page->Draw(&dc);
        if (wnd->box->IsShow())
            wnd->box->Draw(&dc);
        rec.stop();
        EXPECT_TRUE(canvas.writePNG(SnapshotPath("kline_" + name + "_" + Theme() + ".png")));
        std::set<std::string> texts;
        for (const auto& t : rec.texts())
            texts.insert(t.text);
        return texts;
    }
};

} // namespace

TEST_P(KLineDrawTest, PortraitWithAveragesAndVolumeThenMacd) {
    QPVCTechAnalysis& p = Page(0, {0, 20, 320, 400});
    wnd->box->SetSize({0, 0, 320, 20});
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    p.RequestData(&s);
    Feed(Walk(160));
    p.SetDrawCurLineFlag(true);
    // The point's x is a bar index here, not a pixel: bar 150 of 160 lies near the newest end, so
    // the cursor is on screen and its "分时" badge can be drawn.
    p.DrawCursorLine({150, 1}, true, true);
    std::set<std::string> t = Draw("portrait_vol", 320, 400);
    EXPECT_TRUE(t.count("日 线"));
    EXPECT_TRUE(t.count("指 标"));
    EXPECT_TRUE(t.count("分时"));
    EXPECT_TRUE(t.count("VOL"));
    EXPECT_TRUE(t.count(p.GetTime(p.m_pKLineObj->GetFirstPoint())));
    EXPECT_TRUE(t.count(p.GetTime(159)));
    ASSERT_TRUE(p.SetTechAnaObj(TECH_MACD));
    t = Draw("portrait_macd", 320, 400);
    EXPECT_TRUE(t.count("MACD"));
    bool dif = false;
    for (const auto& x : t)
        dif |= x.rfind("DIF", 0) == 0;
    EXPECT_TRUE(dif);
}

TEST_P(KLineDrawTest, LandscapeWithARange) {
    QPVCTechAnalysis& p = Page(10, {0, 20, 480, 300});
    wnd->box->SetSize({0, 0, 480, 20});
    p.SetSize({0, 20, 480, 300});
    const StockUserInfo s = Stock(0x1101, "600000");
    p.SetStock(&s);
    p.RequestData(&s);
    Feed(Walk(200));
    // Range turnover is volume times 10000 over this capital, in hundredths of a percent:
    // 1,000,000 over 5.0e7 gives 200, or 2.00%. With a capital of zero the box would get no
    // turnover.
    wnd->m_fCaiWuLiuTong = 5.0e7f;
    QPVCDrawPKLine& k = *p.m_pKLineObj;
    const int32_t f = k.GetFirstPoint();
    // GetDataPos turns bar indexes into pixels, so the fingers land on bars f + 8 and f + 25, 18
    // bars counting both ends. Starting from the first visible bar keeps both on screen.
    ASSERT_EQ(p.OnTwoPointMove({k.GetDataPos(f + 8), 120}, {k.GetDataPos(f + 25), 120}), 1);
    const std::set<std::string> t = Draw("landscape_range", 480, 300);
    EXPECT_EQ(wnd->box->m_nMode, 1);
    EXPECT_FALSE(t.count("分时")); // no badge on the landscape page
    EXPECT_FALSE(t.count("缩小")); // the strip hides while a range is on
}

TEST_P(KLineDrawTest, FundPage) {
    QPVCTechAnalysis& p = Page(0, {0, 20, 320, 400});
    StockUserInfo s = Stock(0x4601, "160105");
    std::memcpy(s.m_cStockName, "\xbb\xf9\xbd\xf0", 4); // "基金" in GBK
    p.SetStock(&s);
    std::vector<StockCompDayDataEx> bars;
    for (int i = 0; i < 120; ++i) {
        StockCompDayDataEx b = DayBar(20250000 + (1 + i / 20 % 12) * 100 + 1 + i % 20,
                                      12000 + static_cast<int32_t>(600 * std::sin(i * 0.11) + 7 * i));
        // The last bar, i = 119, is odd, so the panel shows 1234 as "0.12%" and 4321 as "0.43%".
        // The 0x10000000 bit marks a fall and must not be printed as part of the number.
        b.m_lTotal = i % 2 ? 0x10000000u | 1234u : 2345u; // weekly change
        b.m_lMoney = 4321;
        bars.push_back(b);
    }
    Feed(bars);
    const std::set<std::string> t = Draw("fund", 320, 400);
    EXPECT_TRUE(t.count("基金名称"));
    EXPECT_TRUE(t.count("基金"));
    EXPECT_TRUE(t.count("最新净值"));
    EXPECT_TRUE(t.count(Format4(bars.back().m_lClosePrice)));
    EXPECT_TRUE(t.count("周涨幅"));
    EXPECT_TRUE(t.count("0.12%")); // the magnitude of a falling week
    EXPECT_TRUE(t.count("0.43%"));
}

TEST_P(KLineDrawTest, FourPanesStacked) {
    wnd = std::make_unique<KWnd>();
    const auto bars = Walk(150);
    gfx::Canvas canvas(320, 480, 2, QPVCGColorCreateColorRef(g_pDefStyle->m_InSideBack));
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    const int32_t codes[] = {TECH_KLINE, TECH_VOL, TECH_MACD, TECH_KDJ};
    const int32_t heights[] = {180, 60, 70, 70};
    // Each pane has 25 px above it for its title band: the tops are 25, 230, 315 and 410, and the
    // last pane ends at 480, the canvas height. New heights must still fit that sum.
    int32_t top = 25;
    std::set<std::string> names;
    for (int i = 0; i < 4; ++i) {
        QPVCDrawPKLine pane(wnd.get());
        pane.SetTechType(codes[i]);
        pane.setM_nForceInner(1);
        pane.SetDrawRect({0, top, 320, top + heights[i]});
        // A pane keeps the pointer it is given, so bars is declared outside the loop and outlives
        // each pane.
        pane.OnUpdate(bars.data(), 0, 150);
        pane.m_nCurPoint = 149;
        gfx::Recorder rec;
        rec.start();
        pane.Draw(&dc);
        rec.stop();
        for (const auto& t : rec.texts())
            names.insert(t.text);
        top += heights[i] + 25;
    }
    EXPECT_TRUE(canvas.writePNG(SnapshotPath("kline_stack_" + Theme() + ".png")));
    for (const char* n : {"VOL", "MACD", "KDJ"})
        EXPECT_TRUE(names.count(n)) << n;
    EXPECT_FALSE(names.count("KLINE")); // the price chart draws no name
}

// false runs first as Dark, true as Light. Theme() puts the same choice into the file name, so the
// two runs don't overwrite each other's snapshots.
INSTANTIATE_TEST_SUITE_P(Themes, KLineDrawTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Light" : "Dark"; });
