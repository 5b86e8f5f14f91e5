#pragma once
#include <memory>

namespace core {

// The event loop's owner for programs without windows (the simulators and
// tools): create it first thing in main(); the run loop, sockets and timers
// need it. Does nothing when an application object already exists.
class CoreApplication {
public:
    CoreApplication(int& argc, char** argv);
    ~CoreApplication();
    CoreApplication(const CoreApplication&) = delete;
    CoreApplication& operator=(const CoreApplication&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace core
