// Start-up of the service, from the stored tables to the painted home grid,
// beside the first paint of a bare window with an empty navigation
// controller: the service may cost a few times the bare window, not more.
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationHost.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/QPVAppObj.h"
#include "shell/QPVConsole.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Times two ways to a first paint: a window with an empty navigation controller, and a window with
// the service launched into it. Both make a fresh window and controller in each timed pass. The
// delegate here answers 1 to every callback and is shared by all launches. main sets up the
// headless host and the bundle and document folders before the benchmarks run, and releases the
// service after them.
struct Host : QWCallServiceDelegate {
    int callback(const void*, const Params&) override { return 1; }
};

void BM_BareWindowFirstPaint(benchmark::State& state) {
    core::Clock::useVirtual();
    for (auto _ : state) {
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        w->addSubview(nav->view());
        w->displayIfNeeded();
        benchmark::DoNotOptimize(w->paintStats().passes);
    }
}
BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond);

void BM_ServiceToPaintedHomeGrid(benchmark::State& state) {
    core::Clock::useVirtual();
    QPVSetConsoleSilent(true);
    Host host;
    // Nothing listens here: the start-up works from what is stored.
    QPVAppObj::SetServerOverride("127.0.0.1", 9, "127.0.0.1", 9);
    for (auto _ : state) {
        auto w = std::make_shared<ui::Window>();
        w->makeKeyAndVisible();
        auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        auto app = std::make_unique<QPVAppObj>();
        // The cast stores the pointer under the delegate interface's type instead of Host*.
        QPVLaunchDict dict = {{"APP", {w, nav, static_cast<QWCallServiceDelegate*>(&host), std::string("3400")}},
                              {"BlackTitle", {std::string("1")}}};
        app->callService(&dict, &host);
        w->displayIfNeeded();
        benchmark::DoNotOptimize(w->paintStats().passes);
        // Releasing the service stays out of the measured time. The window and controller go at
        // the end of the pass, after timing resumes, as they do in the bare case.
        state.PauseTiming();
        app.reset();
        QPVAppObj::ReleaseAll();
        // Set again after the release, so the next launch has the local address whatever
        // ReleaseAll cleared.
        QPVAppObj::SetServerOverride("127.0.0.1", 9, "127.0.0.1", 9);
        state.ResumeTiming();
    }
    QPVSetConsoleSilent(false);
}
BENCHMARK(BM_ServiceToPaintedHomeGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ui::ApplicationHost host(argc, argv, /*headless=*/true);
    // A QPV_BUNDLE already in the environment keeps the source tree's resources from being set
    // here.
    if (!std::getenv("QPV_BUNDLE"))
        core::Paths::setBundleDir(std::string(QPV_SOURCE_DIR) + "/resources");
    // The process id keeps runs at the same time out of each other's folder.
    std::string home = "/tmp/qpv-bench-startup-" + std::to_string(::getpid());
    core::makeDirectories(home);
    core::Paths::setDocumentsDir(home);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QPVAppObj::ReleaseAll();
    // Events still queued after the release run while the documents folder exists; it is deleted
    // only afterwards.
    core::RunLoop::processEvents();
    // With an error code passed, a failed delete does not throw and the exit status stays 0.
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return 0;
}
