#pragma once
#include <functional>

namespace core {

// The one main-thread run loop: window events, socket events and timers are
// all delivered from here. There are no worker threads.
class RunLoop {
public:
    // Runs until quit(); answers the exit code.
    static int run();
    static void quit(int code = 0);

    // Processes events (sockets, posted work, due real-mode timers) until
    // pred() holds or realTimeoutSeconds of wall time have passed. Answers
    // pred() at the end. For tests and tools; virtual-mode timers still fire
    // only when the clock is advanced.
    static bool runUntil(const std::function<bool()>& pred, double realTimeoutSeconds);

    // Handles whatever is pending now, without waiting.
    static void processEvents();
};

} // namespace core
