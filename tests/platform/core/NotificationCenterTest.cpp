/*
 * Checks how posted notifications reach their observers and how long a registration lasts. Adding
 * an observer returns a token that owns the registration: dropping or resetting it unregisters the
 * callback, so the tests keep tokens in variables even when they never read them. The callbacks
 * record their calls in locals captured by reference, and the tests compare that record after each
 * round of posts.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using core::Notification;
using core::NotificationCenter;
using core::ObserverToken;

TEST(NotificationCenter, DeliversByNameAndSenderWithUserInfo) {
    NotificationCenter c;
    std::vector<std::string> got;
    int sender = 0;
    auto any =
        c.addObserver("Quote", [&](const Notification& n) { got.push_back("any:" + n.userInfo.at("code")); });
    // The sender filter is an address passed as an integer. The first post has sender 0 and
    // reaches only the unfiltered observer; the second matches both, which run in the order they
    // were added.
    auto mine = c.addObserver(
        "Quote", [&](const Notification&) { got.push_back("mine"); },
        reinterpret_cast<std::uintptr_t>(&sender));
    auto other = c.addObserver("Trade", [&](const Notification&) { got.push_back("trade"); });
    c.post("Quote", 0, {{"code", "600000"}});
    c.post("Quote", &sender, {{"code", "000001"}});
    EXPECT_EQ(got, (std::vector<std::string>{"any:600000", "any:000001", "mine"}));
}

TEST(NotificationCenter, TokenRemovesOnDestructionAndMayOutliveTheCentre) {
    int calls = 0;
    // Declared outside the block so that it is destroyed after the centre it was registered with.
    ObserverToken kept;
    {
        auto c = std::make_unique<NotificationCenter>();
        {
            auto t = c->addObserver("N", [&](const Notification&) { ++calls; });
            c->post("N");
        }
        c->post("N");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(c->observerCount("N"), 0u);
        kept = c->addObserver("N", [&](const Notification&) { ++calls; });
        EXPECT_TRUE(kept.isActive());
    }
    EXPECT_FALSE(kept.isActive());
    kept.reset(); // centre gone: nothing to do, no crash
}

// Posting walks a snapshot: an observer removed during the post is not called,
// one added during the post waits for the next post, and nobody else misses it.
TEST(NotificationCenter, RemovalAndAdditionDuringAPost) {
    NotificationCenter c;
    std::vector<std::string> got;
    ObserverToken a, b, c2, late;
    // This callback goes on using its captures after a.reset(), so the centre must keep a running
    // callback alive even when its registration is gone. The first post's snapshot is a, b, c2: b
    // is removed before its turn and late is not in it, which leaves "a" and "c".
    a = c.addObserver("N", [&](const Notification&) {
        got.push_back("a");
        b.reset(); // removes a later observer
        a.reset(); // and itself, while running
        late = c.addObserver("N", [&](const Notification&) { got.push_back("late"); });
    });
    b = c.addObserver("N", [&](const Notification&) { got.push_back("b"); });
    c2 = c.addObserver("N", [&](const Notification&) { got.push_back("c"); });
    c.post("N");
    EXPECT_EQ(got, (std::vector<std::string>{"a", "c"}));
    got.clear();
    c.post("N");
    EXPECT_EQ(got, (std::vector<std::string>{"c", "late"}));
}

TEST(NotificationCenter, RemoveAllDeactivatesTokens) {
    NotificationCenter c;
    int calls = 0;
    auto t = c.addObserver("N", [&](const Notification&) { ++calls; });
    c.removeAll();
    c.post("N");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.isActive());
}

} // namespace
