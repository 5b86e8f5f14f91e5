#pragma once
#include "platform/core/Timer.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace core {

// The delayed calls of one owner, cancelled together: an owner that must
// drop every call it has pending ("cancel my earlier delayed requests") or
// that may die before they fire keeps them in a group. Destroying the group
// cancels what is still pending.
class TimerGroup {
public:
    TimerGroup() = default;
    TimerGroup(const TimerGroup&) = delete;
    TimerGroup& operator=(const TimerGroup&) = delete;
    ~TimerGroup() { cancelAll(); }

    Timer once(double seconds, std::function<void()> fn) { return keep(Timer::once(seconds, std::move(fn))); }
    Timer repeating(double seconds, std::function<void()> fn) {
        return keep(Timer::repeating(seconds, std::move(fn)));
    }

    void cancelAll() {
        // Swap first: a callback run by invalidation cannot reach this list.
        std::vector<Timer> timers;
        timers.swap(m_timers);
        for (auto& t : timers)
            t.invalidate();
    }

    // Timers of the group that can still fire.
    std::size_t pendingCount() const {
        std::size_t n = 0;
        for (const auto& t : m_timers)
            n += t.isValid() ? 1 : 0;
        return n;
    }

private:
    Timer keep(Timer t) {
        std::erase_if(m_timers, [](const Timer& x) { return !x.isValid(); });
        m_timers.push_back(t);
        return t;
    }

    std::vector<Timer> m_timers;
};

} // namespace core
