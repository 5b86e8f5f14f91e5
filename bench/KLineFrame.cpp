// The K-line stack at 2x: candles with their averages, VOL, MACD and KDJ in
// four panes, with the most candles the portrait window (320 px, cell 3) and
// the landscape window (480 px, cell 1) show. The frame is timed through the
// panes, split into candles, bars, curves and text (grid, axis labels,
// names, legends); beside it a baseline draws the same geometry straight on
// the platform context in one batched pass. And the merge of a 1,000-bar
// page into 2,000 held bars.
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawPKLine.h"
#include "chart/QPVCTechAnalysis.h"
#include "chart/QPVCTechMasterObj.h"
#include "platform/core/Clock.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/ApplicationHost.h"
#include "quote/QPVCMsgWnd.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times one frame of four stacked chart panes in three ways, and apart from that the merge of two
// bar histories. Bars makes repeatable prices, and Stack loads them into the panes and lays these
// out. BM_KLineStack calls the drawing steps one by one with clock readings between them, while
// BM_KLineStackPanes leaves the order to each pane's Draw. BM_KLineStackBaseline reads the
// geometry out of the panes before its loop and then draws without them. BM_KLineMerge uses no
// Stack and feeds a QPVCTechAnalysis page.
std::vector<StockCompDayDataEx> Bars(int n, int32_t firstDate = 20100101) {
    std::vector<StockCompDayDataEx> bars;
    double p = 10000;
    for (int i = 0; i < n; ++i) {
        // Each bar opens where the one before closed, and the sines make the same series on every
        // run. Bar 0 moves by 35 (only the cosine counts), so it opens at 10000, closes at 10035,
        // and gets high 10055 and low 9980.
        const double next = p + 80 * std::sin(i * 0.37) + 35 * std::cos(i * 1.3) + 10 * std::sin(i * 0.05);
        StockCompDayDataEx b;
        // Dates are plain integers counted up, not calendar days: bar 39 gets 20100140. They are
        // distinct and rising.
        b.m_lDate = firstDate + i;
        b.m_lOpenPrice = static_cast<int32_t>(p);
        b.m_lClosePrice = static_cast<int32_t>(next);
        b.m_lMaxPrice = std::max(b.m_lOpenPrice, b.m_lClosePrice) + 20 + i % 13;
        b.m_lMinPrice = std::min(b.m_lOpenPrice, b.m_lClosePrice) - 20 - i % 11;
        // Swings between 90000 and 170000, so the cast to unsigned never sees a negative value.
        b.m_lTotal = static_cast<uint32_t>(100000 + 40000 * std::sin(i * 0.21) + 30000);
        b.m_lMoney = static_cast<int32_t>(b.m_lTotal / 10);
        bars.push_back(b);
        p = next;
    }
    return bars;
}

// The panes are given the address of wnd, so a Stack must stay where it was built, and wnd is
// declared before the panes to outlive them.
struct Stack {
    static constexpr int32_t kCodes[4] = {TECH_KLINE, TECH_VOL, TECH_MACD, TECH_KDJ};
    Stack(int width, int height, int16_t zoom) : bars(Bars(1200)) {
        QPVCDrawPKLine::s_bTrace = false;
        // The first Stack makes the shared style and later ones reuse it. The benchmarks that read
        // g_pDefStyle therefore build their Stack first.
        if (!g_pDefStyle) {
            g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
            g_pDefStyle->InitStyle();
            g_pDefStyle->CalcFontSize();
        }
        // The zoom is kept outside the Stack, so each construction sets it anew, before the panes
        // are made.
        m_nZoomIndex = zoom;
        const int32_t h = height - 4 * 25;
        // The last pane takes what the divisions leave over. In portrait h is 380 and the heights
        // are 190, 63, 63 and 64; with a gap of 25 above each pane the last one ends exactly at
        // 480.
        const int32_t heights[4] = {h / 2, h / 6, h / 6, h - h / 2 - 2 * (h / 6)};
        int32_t top = 25;
        for (int i = 0; i < 4; ++i) {
            auto p = std::make_unique<QPVCDrawPKLine>(&wnd);
            p->SetTechType(kCodes[i]);
            p->setM_nForceInner(1);
            p->SetDrawRect({0, top, width, top + heights[i]});
            p->OnUpdate(bars.data(), 0, static_cast<int32_t>(bars.size()));
            // Puts the current point on the last bar, index 1199; the legend text is drawn for
            // this index.
            p->m_nCurPoint = static_cast<int32_t>(bars.size()) - 1;
            top += heights[i] + 25;
            panes.push_back(std::move(p));
        }
    }
    int32_t First() const { return panes[0]->GetFirstPoint(); }
    // The last point counts as one past the end. The first pane's range serves all four, which
    // share the same width and bars.
    int32_t Count() const { return panes[0]->GetLastPoint() - First(); }
    QPVCMsgWnd wnd;
    std::vector<StockCompDayDataEx> bars;
    std::vector<std::unique_ptr<QPVCDrawPKLine>> panes;
};

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// The frame through the panes, its parts timed apart.
void BM_KLineStack(benchmark::State& state) {
    const bool landscape = state.range(0) != 0;
    const int w = landscape ? 480 : 320, h = landscape ? 320 : 480;
    Stack s(w, h, landscape ? 0 : 1);
    gfx::Canvas canvas(w, h, 2);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    const COLORREF back = g_pDefStyle->m_InSideBack;
    double candles = 0, bars = 0, curves = 0, text = 0;
    const int32_t first = s.First(), n = s.Count();
    QPVCDrawPKLine &k = *s.panes[0], &vol = *s.panes[1], &macd = *s.panes[2], &kdj = *s.panes[3];
    QPVCTechObj& m = *macd.TechObj();
    for (auto _ : state) {
        // Filled before t0, so this counts in the frame time but in none of the four parts; their
        // sum is smaller than the whole.
        dc.FillRect({0, 0, w, h}, back);
        auto t0 = Clock::now();
        k.DrawKLine(&dc, first, n);
        auto t1 = Clock::now();
        vol.DrawVolume(&dc, first, n);
        // The third MACD curve is drawn as bars from the zero line. The range is widened to 64
        // bits before subtracting, so a large spread cannot overflow.
        macd.DrawBarStyle2(&dc, 1, g_pDefStyle->m_UpColor, g_pDefStyle->m_DownColor,
                           m.m_ppCurveValue[2].data() + first, int64_t{m.m_lMaxValue} - m.m_lMinValue,
                           macd.LongToVertPos(0), n);
        auto t2 = Clock::now();
        // Naming the base class bypasses any override in the pane's own object. The candles and
        // volume bars were drawn above and belong to the earlier timings.
        k.TechObj()->QPVCTechObj::Draw(&dc, &k, first, n);
        vol.TechObj()->QPVCTechObj::Draw(&dc, &vol, first, n);
        // Only curves 0 and 1 are lines; curve 2 was already drawn as bars.
        for (std::size_t c = 0; c < 2; ++c)
            macd.DrawCurveStyle1(&dc, 1, m.m_pColorValue[c], m.m_ppCurveValue[c].data() + first,
                                 m.m_lMaxValue, m.m_lMinValue, n);
        kdj.TechObj()->Draw(&dc, &kdj, first, n);
        auto t3 = Clock::now();
        for (auto& p : s.panes) {
            QPVCTechObj& t = *p->TechObj();
            const QPVCVraRect r = p->GetDrawRect();
            dc.MoveTo(r.left, r.top, g_pDefStyle->m_InSideGrid);
            dc.LineTo(r.right, r.top, g_pDefStyle->m_InSideGrid);
            p->DrawHAxisStyle1(&dc, p->m_lMinValue, static_cast<float>(p->m_fUnitValue), p->m_nDivide,
                               p->m_nDecimal, g_pDefStyle->m_InSideGrid, g_pDefStyle->m_CoordinateColor, 1,
                               -1);
            p->DrawHAxisStyle1(&dc, p->m_lMinValue, static_cast<float>(p->m_fUnitValue), p->m_nDivide,
                               p->m_nDecimal, g_pDefStyle->m_InSideGrid, g_pDefStyle->m_CoordinateColor, 2,
                               -1);
            if (t.IsDrawName())
                dc.TextChinese(0, p->m_rectValue.top + 1, t.GetName(), g_pDefStyle->m_TechText, 15, 0,
                               "Arial");
            t.DrawExplainText(&dc, p->m_rectValue, p->m_nCurPoint, p->m_nDivide,
                              static_cast<int16_t>(p->m_nDecimal), p.get());
        }
        // Reading a pixel gives the drawing a used result. It comes before t4, so its cost counts
        // as text.
        benchmark::DoNotOptimize(canvas.pixel(10, 10));
        auto t4 = Clock::now();
        candles += Ms(t0, t1);
        bars += Ms(t1, t2);
        curves += Ms(t2, t3);
        text += Ms(t3, t4);
    }
    // The sums cover all iterations, so dividing gives the mean per frame.
    const double it = static_cast<double>(state.iterations());
    state.counters["candles_ms"] = candles / it;
    state.counters["bars_ms"] = bars / it;
    state.counters["curves_ms"] = curves / it;
    state.counters["text_ms"] = text / it;
    state.counters["candles"] = n;
}
BENCHMARK(BM_KLineStack)->Arg(0)->Arg(1)->ArgName("landscape")->Unit(benchmark::kMillisecond);

// The same frame as the page draws it: each pane's Draw.
void BM_KLineStackPanes(benchmark::State& state) {
    const bool landscape = state.range(0) != 0;
    const int w = landscape ? 480 : 320, h = landscape ? 320 : 480;
    Stack s(w, h, landscape ? 0 : 1);
    gfx::Canvas canvas(w, h, 2);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    for (auto _ : state) {
        // The same background fill as in BM_KLineStack, so the frame times compare; here no clock
        // is read inside the frame.
        dc.FillRect({0, 0, w, h}, g_pDefStyle->m_InSideBack);
        for (auto& p : s.panes)
            p->Draw(&dc);
        benchmark::DoNotOptimize(canvas.pixel(10, 10));
    }
    state.counters["candles"] = s.Count();
}
BENCHMARK(BM_KLineStackPanes)->Arg(0)->Arg(1)->ArgName("landscape")->Unit(benchmark::kMillisecond);

// The floor: the frame's geometry, taken once from the panes, drawn straight
// on the platform context with one batch per colour and kind of shape.
void BM_KLineStackBaseline(benchmark::State& state) {
    const bool landscape = state.range(0) != 0;
    const int w = landscape ? 480 : 320, h = landscape ? 320 : 480;
    Stack s(w, h, landscape ? 0 : 1);
    const int32_t first = s.First(), n = s.Count();
    // Segments hold points in pairs, start and end. One batch needs its line and fill colours set
    // only once per frame.
    struct Batch {
        gfx::Color line, fill;
        std::vector<gfx::Point> segments;
        std::vector<gfx::Rect> outlines, fills;
    };
    auto rgb = [](COLORREF c) { return QPVCGColorCreateColorRef(c); };
    auto pt = [](int x, int y) { return gfx::Point{static_cast<float>(x), static_cast<float>(y)}; };
    auto rect = [](QPVCVraRect r) {
        return gfx::Rect{static_cast<float>(r.left), static_cast<float>(r.top),
                         static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
    };
    const QPVCDisStyleObj& st = *g_pDefStyle;
    // In order: falling candles, other candles, falling volume, other volume, MACD bars. Falling
    // shapes are solid in one colour; the others have an outline filled with the background, so
    // they look hollow.
    std::vector<Batch> batches(5);
    batches[0].line = batches[0].fill = rgb(st.m_solidPKline);
    batches[1].line = rgb(st.m_UpColor);
    batches[1].fill = rgb(st.m_InSideBack);
    batches[2] = batches[0];
    batches[3] = batches[1];
    batches[4].line = rgb(st.m_UpColor); // MACD bars: up and down colours share one batch here
    QPVCDrawPKLine &k = *s.panes[0], &vol = *s.panes[1], &macd = *s.panes[2];
    const int32_t kw = k.GetKLineWidth();
    for (int32_t b = first; b < first + n; ++b) {
        const StockCompDayDataEx& bar = s.bars[static_cast<std::size_t>(b)];
        // A bar that closes at its opening price is not falling and goes to the hollow batch.
        const bool falling = bar.m_lClosePrice < bar.m_lOpenPrice;
        const int32_t x = k.GetDataPos(b);
        QPVCVraRect body{x - kw / 2, k.LongToVertPos(bar.m_lOpenPrice), x - kw / 2 + kw,
                         k.LongToVertPos(bar.m_lClosePrice)};
        // Open and close come in either order, so the top can lie below the bottom; normalizing
        // keeps the height from going negative.
        QPVNormalizeRect(&body);
        Batch& c = batches[falling ? 0 : 1];
        c.segments.push_back(pt(x, k.LongToVertPos(bar.m_lMaxPrice)));
        c.segments.push_back(pt(x, k.LongToVertPos(bar.m_lMinPrice)));
        c.outlines.push_back(rect(body));
        c.fills.push_back(rect(body));
        // The base sits one unit above the scale's minimum, added in 64 bits so that it cannot
        // overflow.
        const int32_t top = vol.LongToVertPos(bar.m_lTotal),
                      base = vol.LongToVertPos(int64_t{vol.m_lMinValue} + 1);
        QPVCVraRect vb{x - kw / 2, top, x - kw / 2 + kw, base};
        QPVNormalizeRect(&vb);
        Batch& v = batches[falling ? 2 : 3];
        if (falling) {
            v.segments.push_back(pt(x, top));
            v.segments.push_back(pt(x, base));
        }
        v.outlines.push_back(rect(vb));
        v.fills.push_back(rect(vb));
        const int32_t mv = macd.TechObj()->m_ppCurveValue[2][static_cast<std::size_t>(b)];
        // Bars without a value are left out, and so are zeros, which would have no height.
        if (mv != QPVCDrawBase::kNoValue && mv != 0) {
            batches[4].segments.push_back(pt(x, macd.LongToVertPos(0)));
            batches[4].segments.push_back(pt(x, macd.LongToVertPos(mv)));
        }
    }
    struct Curve {
        gfx::Color colour;
        std::vector<gfx::Point> segments; // pairs, as the panes stroke them
    };
    std::vector<Curve> curves;
    for (auto& p : s.panes) {
        QPVCTechObj& t = *p->TechObj();
        // MACD gives two curves here, because its third went into the bar batch above.
        const std::size_t count = p == s.panes[2] ? 2 : t.m_ppCurveValue.size();
        for (std::size_t c = 0; c < count; ++c) {
            Curve cv{rgb(c < t.m_pColorValue.size() ? t.m_pColorValue[c] : 0), {}};
            gfx::Point prev{0, 0};
            bool have = false;
            for (int32_t b = first; b < first + n; ++b) {
                const int32_t v = t.m_ppCurveValue[c][static_cast<std::size_t>(b)];
                // A missing value is skipped but prev is kept, so the line joins across the gap:
                // value, none, value gives one segment from the first to the third bar. A curve
                // with a single value gives no segment.
                if (v == QPVCDrawBase::kNoValue)
                    continue;
                const gfx::Point q = pt(p->GetDataPos(b), p->LongToVertPos(v));
                if (have) {
                    cv.segments.push_back(prev);
                    cv.segments.push_back(q);
                }
                prev = q;
                have = true;
            }
            curves.push_back(std::move(cv));
        }
    }
    struct Text {
        std::string s;
        gfx::Point at;
        gfx::Color colour;
    };
    std::vector<Text> texts;
    std::vector<gfx::Point> grid;
    for (auto& p : s.panes) {
        const QPVCVraRect r = p->GetDrawRect();
        for (int32_t y : p->m_pVertScalePos) {
            grid.push_back(pt(r.left, y));
            grid.push_back(pt(r.right, y));
        }
        texts.push_back({p->TechObj()->GetName(), pt(0, p->m_rectValue.top), rgb(st.m_TechText)});
        // The five numbers start at x 40, 100, 160, 220 and 280. With the name and two axis labels
        // each pane has eight texts, 32 in a frame.
        for (int i = 0; i < 5; ++i)
            texts.push_back({"12.34", pt(40 + 60 * i, p->m_rectValue.top), rgb(st.m_clAvg1)});
        texts.push_back({"10.00", pt(r.left, r.top), rgb(st.m_CoordinateColor)});
        texts.push_back({"12.00", pt(r.left, r.bottom - 16), rgb(st.m_CoordinateColor)});
    }
    const gfx::Font font = gfx::Font::named("Arial", 15);
    gfx::Canvas canvas(w, h, 2);
    gfx::Context& g = canvas.context();
    // From here on no pane is called; positions and curve values were worked out before the
    // timing.
    for (auto _ : state) {
        g.setFillColor(rgb(st.m_InSideBack));
        g.fillRect({0, 0, static_cast<float>(w), static_cast<float>(h)});
        g.setLineWidth(1);
        g.setStrokeColor(rgb(st.m_InSideGrid));
        g.setLineDash(0, {2, 2});
        g.strokeLineSegments(grid);
        // Back to solid lines, or the candles and curves that follow would be dashed too.
        g.setLineDash(0, {});
        for (const Batch& b : batches) {
            g.setStrokeColor(b.line);
            // Segments go first, so the fill of a hollow candle covers the part of the wick inside
            // its body.
            if (!b.segments.empty())
                g.strokeLineSegments(b.segments);
            // Rectangles still take one call each; only the segments of a batch go out in a single
            // call.
            for (const gfx::Rect& r : b.outlines)
                g.strokeRect(r);
            g.setFillColor(b.fill);
            for (const gfx::Rect& r : b.fills)
                g.fillRect(r);
        }
        for (const Curve& c : curves) {
            g.setStrokeColor(c.colour);
            g.strokeLineSegments(c.segments);
        }
        for (const Text& t : texts) {
            g.setFillColor(t.colour);
            g.drawText(t.s, t.at, font);
        }
        benchmark::DoNotOptimize(canvas.pixel(10, 10));
    }
    state.counters["candles"] = n;
}
BENCHMARK(BM_KLineStackBaseline)->Arg(0)->Arg(1)->ArgName("landscape")->Unit(benchmark::kMillisecond);

// 1,000 older bars merged into a page holding 2,000, the panes refreshed.
void BM_KLineMerge(benchmark::State& state) {
    QPVCDrawPKLine::s_bTrace = false;
    core::Clock::useVirtual();
    QPVCMsgWnd wnd;
    // The dates run from 20000101 to 20001100 here and from 20100101 to 20102100 below, so no bar
    // occurs in both and the merge has 3,000 distinct dates.
    const auto older = Bars(1000, 20000101);
    const auto newer = Bars(2000, 20100101);
    QPVCTechAnalysis page({0, 20, 320, 400}, &wnd);
    page.SetSize({0, 20, 320, 400});
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass must start with the newer bars alone. Without the reset, the second pass would
        // merge bars the page already holds. Reset and reload are kept out of the time.
        page.ReleaseMem(true);
        page.HandleDayData(newer.data(), static_cast<int32_t>(newer.size()));
        state.ResumeTiming();
        page.HandleDayData(older.data(), static_cast<int32_t>(older.size()));
        benchmark::DoNotOptimize(page.m_pData.data());
    }
    // Counts the 1,000 incoming bars and the 2,000 held ones.
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_KLineMerge)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Declared first, so it is still alive while the benchmarks run and shut down.
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
