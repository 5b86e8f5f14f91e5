#pragma once

namespace net {

// Whether the network is reachable. Follows the system's network information
// where the platform offers it; otherwise the network counts as always
// reachable. When the answer changes, kChangedNotification is posted on
// core::NotificationCenter::defaultCenter() from the run loop, with userInfo
// "reachable" = "1" or "0".
class Reachability {
public:
    static constexpr const char* kChangedNotification = "ReachabilityChangedNotification";

    static bool isReachable();

    // Tests: forces the answer (posting the notification when it changes);
    // resetForTesting() drops the forced answer.
    static void setReachableForTesting(bool reachable);
    static void resetForTesting();
};

} // namespace net
