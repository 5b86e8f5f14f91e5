#include "platform/testing/HeadlessApp.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// State one test leaves behind must not reach the next; run twice in one
// process the checks hold whatever order the cases run in.
class HeadlessAppTest : public qpvtest::HeadlessApp {
protected:
    void checkFreshAndDirty() {
        EXPECT_TRUE(core::Clock::isVirtual());
        EXPECT_EQ(core::Clock::now(), 0.0);
        EXPECT_EQ(core::Timer::pendingCount(), 0u);
        EXPECT_EQ(core::Paths::documentsDir(), documentsDir());
        EXPECT_TRUE(core::listDirectory(documentsDir()).empty());
        EXPECT_FALSE(core::UserDefaults::standard().contains("left-over"));
        EXPECT_EQ(core::Random::next64(), core::Xoshiro256(kRandomSeed).next());
        // Leave a mess for the next test.
        core::UserDefaults::standard().setInt("left-over", 1);
        core::Timer::once(100, [] {});
        s_lastDocs = documentsDir();
    }
    static std::string s_lastDocs;
};
std::string HeadlessAppTest::s_lastDocs;

TEST_F(HeadlessAppTest, StartsCleanA) {
    if (!s_lastDocs.empty()) {
        EXPECT_FALSE(core::fileExists(s_lastDocs)); // the previous test's folder is gone
    }
    checkFreshAndDirty();
}

TEST_F(HeadlessAppTest, StartsCleanB) {
    if (!s_lastDocs.empty()) {
        EXPECT_FALSE(core::fileExists(s_lastDocs));
    }
    checkFreshAndDirty();
}

TEST_F(HeadlessAppTest, AdvanceAndRunUntilDriveVirtualTimers) {
    int fired = 0;
    core::Timer::once(0, [&] { ++fired; });
    core::Timer::once(2, [&] { ++fired; });
    // Zero-delay work runs while waiting for events; later timers need advance().
    EXPECT_TRUE(runUntil([&] { return fired == 1; }, 1.0));
    EXPECT_FALSE(runUntil([&] { return fired == 2; }, 0.05));
    advance(2);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(core::Clock::now(), 2.0);
}

TEST_F(HeadlessAppTest, BundleIsTheProjectResources) {
    EXPECT_FALSE(bundleDir().empty());
    EXPECT_TRUE(core::isDirectory(bundleDir()));
}

TEST(Random, SeededSequenceRepeatsAndStaysInRange) {
    core::Random::setForTests(42);
    std::uint64_t a = core::Random::next64();
    core::Random::setForTests(42);
    EXPECT_EQ(core::Random::next64(), a);
    for (int i = 0; i < 1000; ++i) {
        auto v = core::Random::uniform(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        EXPECT_GE(core::Random::next31(), 0);
        double u = core::Random::unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_EQ(core::Random::uniform(5, 5), 5);
    core::Random::reset();
}

} // namespace

// "Today" of the dates comes from the wall clock, which a test can set and
// which then runs with virtual time, in the dates' zone whatever TZ says.
TEST_F(HeadlessAppTest, TheWallClockIsSetByTheTestAndRunsWithVirtualTime) {
    setToday(20240301, 235950);
    EXPECT_EQ(core::DateTime::now().ymd(), 20240301);
    EXPECT_EQ(core::DateTime::today().hour, 0);
    advance(15);
    EXPECT_EQ(core::DateTime::now().ymd(), 20240302);
    EXPECT_EQ(core::DateTime::now().second, 5);
    // 16:00 UTC on 2024-03-01 is already the 2nd in Shanghai.
    core::Clock::setWallTime(1709308800.0);
    EXPECT_EQ(core::DateTime::now().ymd(), 20240302);
    EXPECT_EQ(core::DateTime::localZone(), "Asia/Shanghai");
}

TEST_F(HeadlessAppTest, TheDatesZoneTakesOnlyZoneNames) {
    for (const char* bad : {"", "../../etc/passwd", "Asia/Shanghai;rm", "Asia Shanghai"})
        EXPECT_FALSE(core::DateTime::setLocalZone(bad)) << bad;
    EXPECT_EQ(core::DateTime::localZone(), "Asia/Shanghai");
    ASSERT_TRUE(core::DateTime::setLocalZone("UTC"));
    core::Clock::setWallTime(1709308800.0);
    EXPECT_EQ(core::DateTime::now().ymd(), 20240301);
    EXPECT_EQ(core::DateTime::fromTime(1709308800).ymd(), 20240301); // TZ follows
    ASSERT_TRUE(core::DateTime::setLocalZone("Asia/Shanghai"));
    EXPECT_EQ(core::DateTime::now().ymd(), 20240302);
}
