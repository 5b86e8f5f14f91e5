/*
 * Checks when timers fire, in what order, and what they keep alive. Most tests step a virtual
 * clock, so deadlines and firing times compare exactly; the last one also switches to the real
 * clock and waits in the run loop. Timers and the clock are shared by the whole process, so the
 * fixture clears both around each test.
 */
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Timer::invalidateAll();
        // A start other than zero tells absolute times from delays: a delay of 1 must be seen as
        // 1001.
        core::Clock::useVirtual(1000.0);
    }
    void TearDown() override {
        core::Timer::invalidateAll();
        core::Clock::useReal();
    }
};

TEST_F(TimerTest, FiresInDeadlineOrderWithClockAtEachDeadline) {
    std::vector<std::pair<std::string, double>> fired;
    auto note = [&](std::string n) { return [&fired, n] { fired.emplace_back(n, core::Clock::now()); }; };
    core::Timer::once(3.0, note("c"));
    core::Timer::once(1.0, note("a"));
    core::Timer::once(2.0, note("b1"));
    core::Timer::once(2.0, note("b2")); // same deadline: scheduling order
    // Stops at 1001.5, between the first two deadlines, so only "a" is due.
    core::Clock::advance(1.5);
    ASSERT_EQ(fired.size(), 1u);
    core::Clock::advance(10.0);
    std::vector<std::pair<std::string, double>> want{{"a", 1001.0}, {"b1", 1002.0}, {"b2", 1002.0}, {"c", 1003.0}};
    EXPECT_EQ(fired, want);
    EXPECT_DOUBLE_EQ(core::Clock::now(), 1011.5);
    EXPECT_EQ(core::Timer::pendingCount(), 0u);
}

TEST_F(TimerTest, InvalidatedInsideAnotherTimersCallbackNeverFires) {
    int second = 0;
    core::Timer victim = core::Timer::once(2.0, [&] { ++second; });
    // The returned handle is dropped here, yet the timer must still fire to invalidate the victim
    // at 1 second, before its deadline at 2.
    core::Timer::once(1.0, [&] { victim.invalidate(); });
    core::Clock::advance(5.0);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(victim.isValid());
}

TEST_F(TimerTest, RepeatingKeepsCadenceAndCanStopOrRearmFromItsOwnCallback) {
    std::vector<double> at;
    // Declared before the assignment so that the callback can capture it by reference and stop its
    // own timer.
    core::Timer t;
    t = core::Timer::repeating(20.0, [&] {
        at.push_back(core::Clock::now());
        if (at.size() == 3)
            t.invalidate();
    });
    // Room for ten firings; the callback stops the timer at the third.
    core::Clock::advance(200.0);
    EXPECT_EQ(at, (std::vector<double>{1020.0, 1040.0, 1060.0}));
    EXPECT_FALSE(t.isValid());

    // A timer scheduled from a callback fires in the same advance when it falls due.
    int chained = 0;
    // The clock stands at 1200: the outer call runs at 1201 and sets the inner one for 1202,
    // exactly where the advance ends.
    core::Timer::once(1.0, [&] { core::Timer::once(1.0, [&] { ++chained; }); });
    core::Clock::advance(2.0);
    EXPECT_EQ(chained, 1);
}

TEST_F(TimerTest, WeakTargetIsSkippedAfterDestructionAndStrongCaptureLivesUntilFired) {
    struct Target {
        int hits = 0;
    };
    auto target = std::make_shared<Target>();
    auto t = core::Timer::repeating<Target>(1.0, target, [](Target& x) { ++x.hits; });
    core::Clock::advance(2.0);
    EXPECT_EQ(target->hits, 2);
    std::weak_ptr<Target> gone = target;
    target.reset();
    EXPECT_TRUE(gone.expired()); // the timer does not keep a weak target alive
    core::Clock::advance(2.0);
    // With its target gone, the repeating timer ends instead of staying pending.
    EXPECT_FALSE(t.isValid());

    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> w = held;
    core::Timer::once(1.0, [held] { (void)held; });
    held.reset();
    EXPECT_FALSE(w.expired());
    core::Clock::advance(1.0);
    EXPECT_TRUE(w.expired()); // released once the timer has fired
}

TEST_F(TimerTest, ZeroDelayWorkRunsOnFlushAndTimersSurviveModeChanges) {
    int n = 0;
    core::Timer::once(0.0, [&] { ++n; });
    // Even a zero delay must not run the call inside once().
    EXPECT_EQ(n, 0);
    core::Clock::flush();
    EXPECT_EQ(n, 1);

    // Real mode: a short timer fires from the run loop.
    core::Clock::useReal();
    bool fired = false;
    core::Timer::once(0.02, [&] { fired = true; });
    EXPECT_TRUE(core::RunLoop::runUntil([&] { return fired; }, 5.0));
    double before = core::Clock::now();
    // Virtual time resumes from the real reading, so the clock does not step back.
    core::Clock::useVirtual(before);
    EXPECT_GE(core::Clock::now(), before);
}

} // namespace
