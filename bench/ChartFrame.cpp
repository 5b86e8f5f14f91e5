// One chart-like frame through the drawing canvas, as the K-line pane draws
// it on the 320 x 416 content area of the 2x window: a dashed grid, 300
// candles, four curves as polylines and 30 labels.
#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/ui/ApplicationHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Logical units: the canvas is made with scale 2, so a frame covers 640 x 832 pixels.
constexpr int kWidth = 320, kHeight = 416, kCandles = 300;

// Positions on the canvas and not prices: high holds the smaller number, as y grows downward. The
// first bar has open 200, close 205, high 194 and low 211.
struct Bar {
    int open, close, high, low;
};

// Uses no random numbers, so each run draws the same bars and timings can be compared. The next
// bar starts from a slow sine and not from the previous close.
std::vector<Bar> makeBars() {
    std::vector<Bar> bars;
    double p = 200;
    for (int i = 0; i < kCandles; ++i) {
        double next = p + 12 * std::sin(i * 0.37) + 5 * std::cos(i * 1.3);
        int o = static_cast<int>(p), c = static_cast<int>(next);
        bars.push_back({o, c, std::min(o, c) - 6 - i % 5, std::max(o, c) + 6 + i % 7});
        p = 200 + 60 * std::sin(i * 0.05);
    }
    return bars;
}

void drawFrame(QPVCVraCDC& dc, const std::vector<Bar>& bars) {
    // Covers the whole area, so nothing of the previous iteration's frame shows through.
    dc.FillRect({0, 0, kWidth, kHeight}, 0x000000);
    for (int y = 20; y < kHeight; y += 40)
        dc.DrawLine(0, y, kWidth, y, true, 0x800000);
    for (int x = 40; x < kWidth; x += 40)
        dc.DrawLine(x, 0, x, kHeight, true, 0x800000);
    dc.Rectangle(0, 0, kWidth - 1, kHeight - 1, 0xC0C0C0);
    for (int i = 0; i < kCandles; ++i) {
        const Bar& b = bars[static_cast<size_t>(i)];
        // Integer division spreads 300 bars over 320 units: bar 14 lands on 14, bar 15 on 16 and
        // bar 299 on 318. Bodies reach one unit to each side, so neighbours overlap.
        const int x = i * kWidth / kCandles;
        // A COLORREF is 0x00BBGGRR, so 0x0000FF is red and 0x00FF00 green.
        const COLORREF c = b.close >= b.open ? 0x0000FF : 0x00FF00;
        dc.Line(x, b.low, x, b.high, c);
        if (b.close >= b.open)
            dc.Rectangle(x - 1, b.open, x + 1, b.close, c);
        else
            dc.FillRect({x - 1, b.close, x + 1, b.open}, c);
    }
    const COLORREF curves[] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x00FF00};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < kCandles; ++i) {
            const int x = i * kWidth / kCandles;
            // Swings between 150 and 250; k shifts the phase so that the four curves don't
            // coincide.
            const int y = 200 + static_cast<int>(50 * std::sin(i * 0.03 + k));
            if (i == 0)
                dc.MoveTo(x, y, curves[k]);
            else
                dc.LineTo(x, y, curves[k]);
        }
    }
    char label[32];
    for (int i = 0; i < 30; ++i) {
        // Five columns by six rows: label 7 reads "17.21" and sits at x 130, y 72.
        std::snprintf(label, sizeof label, "%d.%02d", 10 + i, i * 3 % 100);
        dc.TextOut(2 + (i % 5) * 64, 4 + (i / 5) * 68, label, 0xC0C0C0, 0);
    }
}

void BM_ChartFrame(benchmark::State& state) {
    // Canvas, drawing context and bars are made outside the loop, so only the drawing and the
    // pixel read are timed.
    gfx::Canvas canvas(kWidth, kHeight, 2);
    QPVCVraCDC dc;
    dc.InitDC(&canvas.context());
    const auto bars = makeBars();
    for (auto _ : state) {
        drawFrame(dc, bars);
        // Reading a pixel back makes the frame's result used, so the work can't be dropped as dead
        // code.
        benchmark::DoNotOptimize(canvas.pixel(10, 10));
    }
}
BENCHMARK(BM_ChartFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Headless, so the benchmark runs on machines without a display.
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
