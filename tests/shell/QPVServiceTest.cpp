// The whole service over the simulators, started as a user starts it.
#include "ServiceFixture.h"

#include "platform/ui/AlertView.h"

using namespace shelltest;

TEST_F(ServiceTest, StartsOnTheHomeGridAndTakesItsTables) {
    ASSERT_EQ(StartService(), 1);
    ASSERT_NE(g_navigationController, nullptr);
    EXPECT_NE(g_navigationController, nav); // the service's own home
    // The quote login and the start-up tables arrive from the simulator.
    EXPECT_TRUE(runUntil([&] { return quote->requestCount() >= 1; }, 10));
    EXPECT_EQ(callbacks.size(), 1u); // the one logout notice of the start
    snapshot("service-home-black");
}

TEST_F(ServiceTest, ARestartFindsWhatWasStored) {
    ASSERT_EQ(StartService("3400", false), 1);
    ASSERT_TRUE(runUntil([&] { return quote->requestCount() >= 1; }, 10));
    runUntil([] { return false; }, 0.3);
    ASSERT_EQ(RestartService("3400", false), 1);
    EXPECT_EQ(g_nQPVBlackTitle, 0);
    display();
    snapshot("service-home-white");
}
