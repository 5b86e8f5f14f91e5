// Start-up of the home screen from its stored tables (the system
// configuration, the display parameters and "QPVNineCell.ini") to the painted
// grid, against the first paint of a bare window and of a bare screen (the
// navigation bar over an empty view). Target: within 3x the bare window. The
// repaint alone shows what drawing the twelve cells costs by itself.
#include "base/QPVCDisStyleObj.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/QPVCZZNineCell.h"
#include "shell/QPVRootViewController.h"
#include "shell/QPVScreenTable.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void BM_BareWindowFirstPaint(benchmark::State& state) {
    core::Clock::useVirtual();
    for (auto _ : state) {
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto content = std::make_shared<ui::View>(ui::Rect(0, 20, 320, 460));
        content->setBackgroundColor(gfx::Color::black());
        w->addSubview(content);
        w->displayIfNeeded();
    }
}
BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond);

// A window with the navigation bar over an empty screen.
void BM_BareScreenFirstPaint(benchmark::State& state) {
    core::Clock::useVirtual();
    for (auto _ : state) {
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        nav->topViewController()->setTitle("鹿墨证券");
        w->addSubview(nav->view());
        w->displayIfNeeded();
    }
}
BENCHMARK(BM_BareScreenFirstPaint)->Unit(benchmark::kMillisecond);

void BM_HomeGridFromStoredTables(benchmark::State& state) {
    core::Clock::useVirtual();
    for (auto _ : state) {
        QPVCZZNineCell::ResetCountCache();
        QPVScreenTable::Clear();
        QPVRegisterAllScreens();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->InitPath(core::Paths::bundleDir() + "/QPVSystermSetting.ini");
        g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
        g_pDefStyle->InitStyle();
        g_pDefStyle->CalcFontSize();
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto nav =
            std::make_shared<ui::NavigationController>(QPVScreenTable::Make(QPVRootViewController::kKind));
        w->addSubview(nav->view());
        w->displayIfNeeded();
        state.PauseTiming();
        nav->view()->removeFromSuperview();
        g_pDefStyle.reset();
        g_pSystermConfig.reset();
        QPVResetSettingsState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomeGridFromStoredTables)->Unit(benchmark::kMillisecond);

// The same grid with the globals already made: the screen alone.
void BM_HomeGridScreenOnly(benchmark::State& state) {
    core::Clock::useVirtual();
    QPVScreenTable::Clear();
    QPVRegisterAllScreens();
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    g_pSystermConfig->InitPath(core::Paths::bundleDir() + "/QPVSystermSetting.ini");
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->InitStyle();
    for (auto _ : state) {
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto nav =
            std::make_shared<ui::NavigationController>(QPVScreenTable::Make(QPVRootViewController::kKind));
        w->addSubview(nav->view());
        w->displayIfNeeded();
        state.PauseTiming();
        nav->view()->removeFromSuperview();
        state.ResumeTiming();
    }
    g_pDefStyle.reset();
    g_pSystermConfig.reset();
}
BENCHMARK(BM_HomeGridScreenOnly)->Unit(benchmark::kMillisecond);

// Painting the shown grid again (no start-up work).
void BM_HomeGridRepaint(benchmark::State& state) {
    core::Clock::useVirtual();
    QPVScreenTable::Clear();
    QPVRegisterAllScreens();
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    g_pSystermConfig->InitPath(core::Paths::bundleDir() + "/QPVSystermSetting.ini");
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->InitStyle();
    auto w = std::make_shared<ui::Window>();
    w->makeKeyAndVisible();
    auto nav = std::make_shared<ui::NavigationController>(QPVScreenTable::Make(QPVRootViewController::kKind));
    w->addSubview(nav->view());
    w->displayIfNeeded();
    for (auto _ : state) {
        w->invalidate(w->bounds());
        w->displayIfNeeded();
    }
    g_pDefStyle.reset();
    g_pSystermConfig.reset();
}
BENCHMARK(BM_HomeGridRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    const char* bundle = std::getenv("QPV_BUNDLE");
    core::Paths::setBundleDir(bundle && *bundle ? std::string(bundle)
                                                : std::string(QPV_SOURCE_DIR "/resources"));
    // The user's stored parameters live in a folder of the run's own.
    const std::string home = (std::filesystem::temp_directory_path() / "qpv-bench-home").string();
    std::filesystem::create_directories(home);
    core::Paths::setDocumentsDir(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
