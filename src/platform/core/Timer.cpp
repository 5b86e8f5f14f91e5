#include "platform/core/Timer.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <utility>

namespace core {
namespace detail {

struct TimerState {
    double deadline = 0;
    double interval = 0;
    bool repeats = false;
    bool valid = true;
    std::uint64_t seq = 0;
    // Shared so that a callback may invalidate its own timer while running.
    std::shared_ptr<std::function<bool()>> fn;
};

} // namespace detail

namespace {

using Key = std::pair<double, std::uint64_t>;
using detail::TimerState;

struct Scheduler {
    std::map<Key, std::shared_ptr<TimerState>> queue;
    std::uint64_t nextSeq = 1;
    bool virtualMode = false;
    double virtualNow = 0;
    // Real mode: now() = steady clock - realOrigin + realBase.
    std::chrono::steady_clock::time_point realOrigin = std::chrono::steady_clock::now();
    double realBase = 0;
    QTimer* wake = nullptr;
    bool firing = false;

    double realNow() const {
        auto d = std::chrono::steady_clock::now() - realOrigin;
        return realBase + std::chrono::duration<double>(d).count();
    }
    double now() const { return virtualMode ? virtualNow : realNow(); }

    void insert(const std::shared_ptr<TimerState>& s) {
        s->seq = nextSeq++;
        queue.emplace(Key{s->deadline, s->seq}, s);
        arm();
    }
    void erase(const std::shared_ptr<TimerState>& s) { queue.erase(Key{s->deadline, s->seq}); }

    // Fires the earliest timer if it is due at `limit`; answers whether one fired.
    bool fireOne(double limit) {
        if (queue.empty())
            return false;
        auto it = queue.begin();
        if (it->first.first > limit)
            return false;
        auto s = it->second;
        queue.erase(it);
        if (virtualMode && virtualNow < s->deadline)
            virtualNow = s->deadline;
        auto fn = s->fn;
        if (!s->repeats) {
            s->valid = false;
            s->fn.reset();
        } else {
            // The next firing keeps the original cadence; missed firings are skipped.
            double next = s->deadline + s->interval;
            double t = now();
            if (next <= t)
                next = t + s->interval - std::fmod(t - s->deadline, s->interval);
            s->deadline = next;
            insert(s);
        }
        bool targetAlive = fn && (*fn)();
        if (!targetAlive && s->valid) {
            s->valid = false;
            erase(s);
            s->fn.reset();
        }
        return true;
    }

    void fireDueReal() {
        if (firing)
            return;
        firing = true;
        double limit = realNow();
        // Bounded: a timer that re-arms itself at zero delay cannot starve the loop.
        for (int i = 0; i < 10000 && fireOne(limit); ++i) {
        }
        firing = false;
        arm();
    }

    void arm() {
        if (virtualMode || !QCoreApplication::instance())
            return;
        if (!wake) {
            wake = new QTimer(QCoreApplication::instance());
            wake->setSingleShot(true);
            wake->setTimerType(Qt::PreciseTimer);
            QObject::connect(wake, &QTimer::timeout, [this] { fireDueReal(); });
            QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [this] { wake = nullptr; });
        }
        if (queue.empty()) {
            wake->stop();
            return;
        }
        double delay = queue.begin()->first.first - realNow();
        // A far deadline is approached in steps: past INT_MAX ms the conversion
        // is undefined, and waking early only re-arms.
        constexpr double kMaxWakeMs = 1 << 30;
        double ms = delay <= 0 ? 0 : std::min(std::ceil(delay * 1000.0), kMaxWakeMs);
        wake->start(static_cast<int>(ms));
    }
};

Scheduler& sched() {
    static Scheduler s;
    return s;
}

// Shifts every pending deadline so that remaining delays survive a change of time base.
void rebase(double oldNow, double newNow) {
    auto& s = sched();
    std::map<Key, std::shared_ptr<TimerState>> moved;
    for (auto& [k, st] : s.queue) {
        st->deadline = st->deadline - oldNow + newNow;
        moved.emplace(Key{st->deadline, st->seq}, st);
    }
    s.queue.swap(moved);
}

} // namespace

double Clock::now() { return sched().now(); }

namespace {
struct WallClock {
    bool set = false;
    double at = 0;   // the wall time given
    double base = 0; // now() when it was given
};
WallClock& wall() {
    static WallClock w;
    return w;
}
} // namespace

double Clock::wallTime() {
    const WallClock& w = wall();
    if (!w.set)
        return static_cast<double>(std::time(nullptr));
    return w.at + (now() - w.base);
}

void Clock::setWallTime(double posixSeconds) {
    wall() = WallClock{true, posixSeconds, now()};
}

void Clock::useSystemWallTime() { wall() = WallClock{}; }
bool Clock::isVirtual() { return sched().virtualMode; }

void Clock::useVirtual(double start) {
    auto& s = sched();
    double old = s.now();
    s.virtualMode = true;
    s.virtualNow = start;
    rebase(old, start);
    // A wall time that was set keeps running from where it is.
    if (wall().set)
        wall().base += start - old;
    if (s.wake)
        s.wake->stop();
}

void Clock::useReal() {
    auto& s = sched();
    if (!s.virtualMode)
        return;
    double old = s.virtualNow;
    s.virtualMode = false;
    // Keep time monotonic across the switch.
    s.realOrigin = std::chrono::steady_clock::now();
    s.realBase = old;
    s.arm();
}

void Clock::advance(double seconds) {
    auto& s = sched();
    if (!s.virtualMode || seconds < 0)
        return;
    double target = s.virtualNow + seconds;
    while (s.fireOne(target)) {
    }
    if (s.virtualNow < target)
        s.virtualNow = target;
}

Timer Timer::schedule(double seconds, bool repeats, std::function<bool()> fn) {
    auto st = std::make_shared<TimerState>();
    if (!(seconds >= 0) || !std::isfinite(seconds))
        seconds = 0;
    // A repeating timer with no interval would spin; give it the smallest step.
    if (repeats && seconds <= 0)
        seconds = 0.0001;
    st->interval = repeats ? seconds : 0;
    st->repeats = repeats;
    st->deadline = sched().now() + seconds;
    st->fn = std::make_shared<std::function<bool()>>(std::move(fn));
    sched().insert(st);
    return Timer(st);
}

Timer Timer::once(double seconds, std::function<void()> fn) {
    return schedule(seconds, false, [fn = std::move(fn)]() -> bool {
        if (fn)
            fn();
        return true;
    });
}

Timer Timer::repeating(double seconds, std::function<void()> fn) {
    return schedule(seconds, true, [fn = std::move(fn)]() -> bool {
        if (fn)
            fn();
        return true;
    });
}

void Timer::invalidate() {
    if (!m_state || !m_state->valid)
        return;
    m_state->valid = false;
    sched().erase(m_state);
    m_state->fn.reset();
}

bool Timer::isValid() const { return m_state && m_state->valid; }
double Timer::interval() const { return m_state ? m_state->interval : 0; }
double Timer::fireDate() const { return m_state ? m_state->deadline : 0; }

std::size_t Timer::pendingCount() { return sched().queue.size(); }

void Timer::invalidateAll() {
    auto& s = sched();
    auto q = std::move(s.queue);
    s.queue.clear();
    for (auto& [k, st] : q) {
        st->valid = false;
        st->fn.reset();
    }
    s.arm();
}

} // namespace core
