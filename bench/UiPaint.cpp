// Painting a screen of 200 views (labels, buttons, fields, plain views) must
// stay well under one 60 Hz frame (16.7 ms): full repaints, and the small
// repaint of one changed label.
#include "platform/core/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Builds one screen of rows and cells and times two repaints of it: the whole window, and a single
// label with a new text. The builder returns the window and also collects the labels, so that the
// second case can change them directly. Both cases paint once before timing starts, which leaves
// the first full paint out of the figures. main creates the headless host before the benchmarks
// make their windows.
std::shared_ptr<ui::Window> makeScreen(std::vector<std::shared_ptr<ui::Label>>& labels) {
    auto w = std::make_shared<ui::Window>();
    w->makeKeyAndVisible();
    auto root = std::make_shared<ui::View>(ui::Rect(0, 20, 320, 460));
    root->setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    w->addSubview(root);
    // 20 rows of 10 cells: 199 views under the root.
    for (int r = 0; r < 20; ++r) {
        // Twenty rows of height 23 fill the root's 460 exactly.
        auto row = std::make_shared<ui::View>(ui::Rect(0, float(r) * 23, 320, 23));
        row->setBackgroundColor(r % 2 ? gfx::Color::gray(0.15f) : gfx::Color::gray(0.1f));
        root->addSubview(row);
        // Nine cells in each of 20 rows, plus the rows themselves, make 200 views under the root.
        // Cells start 35 apart and are 33 wide, so the last one ends at 315 of 320.
        for (int c = 0; c < 9; ++c) {
            ui::Rect f(float(c) * 35 + 2, 1, 33, 21);
            // Every fourth row ends in a button and every fifth has a field in column 7: 5 buttons
            // and 4 fields, which leaves 171 labels.
            if (c == 8 && r % 4 == 0) {
                auto b = std::make_shared<ui::Button>(f, ui::ButtonType::RoundedRect);
                b->setTitle("买");
                row->addSubview(b);
            } else if (c == 7 && r % 5 == 0) {
                auto t = std::make_shared<ui::TextField>(f);
                t->setBorderStyle(ui::TextBorderStyle::Line);
                t->setText("100");
                row->addSubview(t);
            } else {
                auto l = std::make_shared<ui::Label>(f);
                // Row 3, column 4 shows 22.25.
                l->setText(c == 0 ? "浦发银行" : std::to_string(10 + r * c) + ".25");
                l->setFont(gfx::Font::systemFont(12));
                l->setTextColor(c % 2 ? gfx::Color::red() : gfx::Color::green());
                l->setTextAlignment(ui::TextAlignment::Right);
                row->addSubview(l);
                labels.push_back(l);
            }
        }
    }
    return w;
}

void BM_FullRepaint200Views(benchmark::State& state) {
    core::Clock::useVirtual();
    std::vector<std::shared_ptr<ui::Label>> labels;
    auto w = makeScreen(labels);
    w->displayIfNeeded();
    for (auto _ : state) {
        // Marks the whole window as changed; without it the next call would have nothing new to
        // paint.
        w->invalidate(w->bounds());
        w->displayIfNeeded();
    }
    state.counters["views"] = double(w->paintStats().viewsDrawn);
}
BENCHMARK(BM_FullRepaint200Views)->Unit(benchmark::kMillisecond);

void BM_OneLabelChanged(benchmark::State& state) {
    core::Clock::useVirtual();
    std::vector<std::shared_ptr<ui::Label>> labels;
    auto w = makeScreen(labels);
    w->displayIfNeeded();
    int i = 0;
    for (auto _ : state) {
        // The number grows with each pass, so the label's text really differs every time. After
        // 171 passes the first label comes round again, now with 171.
        labels[std::size_t(i) % labels.size()]->setText(std::to_string(i));
        ++i;
        w->displayIfNeeded();
    }
}
BENCHMARK(BM_OneLabelChanged)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
