// A full repaint of the shared numeric keyboard: every key's title carries a
// shadow, so this measures the shadow layers too. It must stay well under one
// 60 Hz frame.
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/Window.h"
#include "widgets/NumberInputField.h"
#include "widgets/NumberKeyboard.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Shows the shared keyboard for a field in a window, paints it once, and then times repaints of
// the whole window. Time is virtual, so it moves only where the code advances it and each timed
// frame shows the same moment.
void BM_NumberKeyboardFullRepaint(benchmark::State& state) {
    core::Clock::useVirtual();
    auto w = std::make_shared<ui::Window>();
    w->makeKeyAndVisible();
    auto screen = std::make_shared<ui::View>(ui::Rect(0, 64, 320, 416));
    screen->setBackgroundColor(gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
    w->addSubview(screen);
    auto field = NumberInputField::make(ui::Rect(80, 20, 120, 29));
    screen->addSubview(field);
    g_type = 1;
    auto kb = NumberKeyboard::sharedKeyboard();
    kb->setActiveField(field);
    kb->showForView(screen.get());
    core::Clock::advance(1.0);
    w->displayIfNeeded();
    for (auto _ : state) {
        // Without this nothing would be dirty after the first paint, and displayIfNeeded would
        // have no work.
        w->invalidate(w->bounds());
        w->displayIfNeeded();
    }
    state.counters["views"] = double(w->paintStats().viewsDrawn);
    // The keyboard is shared between calls, and the library may run this function several times
    // while choosing an iteration count.
    NumberKeyboard::releseKeyboard();
}
BENCHMARK(BM_NumberKeyboardFullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    const char* bundle = std::getenv("QPV_BUNDLE");
    // An empty QPV_BUNDLE counts as unset and falls back to the source tree's resources.
    core::Paths::setBundleDir(bundle && *bundle ? std::string(bundle) : std::string(QPV_SOURCE_DIR "/resources"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
