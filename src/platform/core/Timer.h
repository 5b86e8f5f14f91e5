#pragma once
#include <functional>
#include <memory>

namespace core {

namespace detail {
struct TimerState;
}

// A one-shot or repeating timer on the one clock. The handle is a cheap
// shared reference: dropping it does not cancel the timer (the scheduler keeps
// it), invalidate() does. The callable is released once the timer can no
// longer fire, so what it captures lives exactly as long as the timer.
class Timer {
public:
    Timer() = default;

    static Timer once(double seconds, std::function<void()> fn);
    static Timer repeating(double seconds, std::function<void()> fn);

    // Weak-target variants: the call is skipped, and the timer invalidated,
    // once the target has been destroyed.
    template <class T>
    static Timer once(double seconds, const std::shared_ptr<T>& target, std::function<void(T&)> fn) {
        return schedule(seconds, false, weakCall(target, std::move(fn)));
    }
    template <class T>
    static Timer repeating(double seconds, const std::shared_ptr<T>& target, std::function<void(T&)> fn) {
        return schedule(seconds, true, weakCall(target, std::move(fn)));
    }

    void invalidate();
    bool isValid() const;
    // Seconds between firings (0 for a one-shot).
    double interval() const;
    // Clock time of the next firing; meaningful while valid.
    double fireDate() const;

    explicit operator bool() const { return isValid(); }
    bool operator==(const Timer& o) const { return m_state == o.m_state; }

    // Number of timers waiting to fire (for tests and diagnostics).
    static std::size_t pendingCount();
    // Cancels every pending timer; test fixtures use it between tests.
    static void invalidateAll();

private:
    explicit Timer(std::shared_ptr<detail::TimerState> s) : m_state(std::move(s)) {}
    static Timer schedule(double seconds, bool repeats, std::function<bool()> fn);

    template <class T>
    static std::function<bool()> weakCall(const std::shared_ptr<T>& target, std::function<void(T&)> fn) {
        std::weak_ptr<T> weak = target;
        return [weak, fn = std::move(fn)]() -> bool {
            auto strong = weak.lock();
            if (!strong)
                return false;
            fn(*strong);
            return true;
        };
    }

    std::shared_ptr<detail::TimerState> m_state;
};

} // namespace core
