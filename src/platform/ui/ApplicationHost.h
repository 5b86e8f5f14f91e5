#pragma once
#include <memory>

namespace ui {

// The desktop side of the application: owns the process's one GUI
// application object (Qt's) for its lifetime. Create it first thing in main();
// `headless` uses the offscreen platform (benchmarks, tools), where windows
// are never shown. Does nothing when such an object already exists.
class ApplicationHost {
public:
    ApplicationHost(int& argc, char** argv, bool headless = false);
    ~ApplicationHost();
    ApplicationHost(const ApplicationHost&) = delete;
    ApplicationHost& operator=(const ApplicationHost&) = delete;

    // Runs the event loop until the application quits; answers the exit code.
    int exec();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ui
