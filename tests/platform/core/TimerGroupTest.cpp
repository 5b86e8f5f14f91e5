/*
 * Checks that a timer group drops its pending calls on request and on destruction, and leaves
 * timers made outside it alone. The tests run on a virtual clock starting at zero, so advance()
 * brings deadlines due without waiting.
 */
#include "platform/core/Clock.h"
#include "platform/core/TimerGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TimerGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Timer::invalidateAll();
        core::Clock::useVirtual(0.0);
    }
    void TearDown() override {
        core::Timer::invalidateAll();
        core::Clock::useReal();
    }
};

TEST_F(TimerGroupTest, CancelAllDropsEveryPendingCallButNotLaterOnes) {
    core::TimerGroup group;
    int fired = 0;
    group.once(1.0, [&] { ++fired; });
    group.repeating(0.5, [&] { ++fired; });
    core::Timer outside = core::Timer::once(1.0, [&] { fired += 100; });
    EXPECT_EQ(group.pendingCount(), 2u);
    group.cancelAll();
    EXPECT_EQ(group.pendingCount(), 0u);
    group.once(2.0, [&] { fired += 10; });
    // Only the outside timer (100) and the call added after the cancel (10) may count. Had the
    // cancelled ones survived, they would add 1 + 6.
    core::Clock::advance(3.0);
    EXPECT_EQ(fired, 110) << "calls made after the cancel, and other owners' calls, still run";
}

TEST_F(TimerGroupTest, DestroyingTheGroupCancelsAndReleasesWhatTheCallsHeld) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    bool fired = false;
    {
        core::TimerGroup group;
        group.once(1.0, [held, &fired] { fired = true; });
        // The closure now holds the last strong reference, so the weak pointer shows when the
        // group releases it.
        held.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    core::Clock::advance(2.0);
    EXPECT_FALSE(fired);
}

TEST_F(TimerGroupTest, ACallMayCancelItsOwnGroup) {
    core::TimerGroup group;
    int later = 0;
    group.once(1.0, [&] { group.cancelAll(); });
    group.once(2.0, [&] { ++later; });
    core::Clock::advance(3.0);
    EXPECT_EQ(later, 0);
}

} // namespace
