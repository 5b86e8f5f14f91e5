/*
 * Exercises the listener over loopback: where it refuses to listen, how accepted sockets behave,
 * and what survives closing or destroying it. Connections and data arrive through callbacks that
 * run only while the run loop does, so each step starts an operation and then waits with runUntil
 * for its effect. The last test checks reachability notifications, which are delivered through the
 * same loop.
 */
#include "NetTestSupport.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

using namespace nettest;

namespace {

class AsyncListenerTest : public ::testing::Test {
protected:
    // Lets cleanup still queued by one test finish before the next begins.
    void TearDown() override { core::RunLoop::processEvents(); }
};

} // namespace

TEST_F(AsyncListenerTest, ListenAnswersFalseWhereItCannot) {
    // Has to outlive the loop below, since it is what keeps the port in use.
    net::AsyncListener taken;
    ASSERT_TRUE(taken.listen());
    ASSERT_NE(taken.port(), 0);
    struct Case {
        const char* host;
        std::uint16_t port;
    };
    // A port in use, a name that is no address, an address beyond this machine.
    for (const Case& c : {Case{"127.0.0.1", taken.port()}, Case{"qpv.invalid", 0}, Case{"0.0.0.0", 0}}) {
        net::AsyncListener l;
        std::string err;
        EXPECT_FALSE(l.listen(c.host, c.port, &err)) << c.host;
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(l.isListening());
        EXPECT_EQ(l.port(), 0);
    }
}

TEST_F(AsyncListenerTest, AcceptedConnectionsTalkBothWays) {
    Server server;
    server.onNew = [](AsyncSocket& c) {
        // Replaces the recorder's onRead on the server side, so the echo shows up only in the
        // client's data. The captured reference stays valid because server.conns owns the socket
        // through a unique_ptr.
        c.onRead = [&c](std::string_view b) { c.writeString(std::string("echo:") + std::string(b), 9); };
    };
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    // Sent before the connection exists: the peer must still get it after accepting.
    ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
    s.writeString("hi", 1);
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return r.data == "echo:hi"; }, 10));
}

TEST_F(AsyncListenerTest, CloseStopsAcceptingButKeepsConnections) {
    Server server;
    AsyncSocket a;
    Recorder ra;
    ra.attach(a);
    ASSERT_TRUE(a.connect("127.0.0.1", server.port()));
    // Waits for both ends: a connection not yet accepted when the listener closes would not be one
    // it has to keep.
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server.conns.size() == 1 && a.isConnected(); }, 10));
    const std::uint16_t port = server.port();
    server.listener.close();
    EXPECT_FALSE(server.listener.isListening());

    AsyncSocket b;
    Recorder rb;
    rb.attach(b);
    // connect() still answers true, because the refusal comes later as a disconnect with no
    // connected callback before it.
    ASSERT_TRUE(b.connect("127.0.0.1", port));
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return rb.disconnected > 0; }, 10));
    EXPECT_EQ(rb.connected, 0);

    a.writeString("still", 2);
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server.recs[0]->data == "still"; }, 10));
}

TEST_F(AsyncListenerTest, ListenerMayBeDestroyedFromItsAcceptCallback) {
    auto l = std::make_unique<net::AsyncListener>();
    ASSERT_TRUE(l->listen());
    std::unique_ptr<AsyncSocket> kept;
    l->onAccept = [&](std::unique_ptr<AsyncSocket> c) {
        kept = std::move(c);
        // Must come last, as it destroys the listener that holds this very callback. The
        // connection has already been moved to kept and so outlives it.
        l.reset();
    };
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    ASSERT_TRUE(s.connect("127.0.0.1", l->port()));
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return kept && !l; }, 10));
    kept->writeString("ok", 1);
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return r.data == "ok"; }, 10));
}

TEST(Reachability, ForcedChangePostsOneNotificationFromTheRunLoop) {
    net::Reachability::resetForTesting();
    const bool start = net::Reachability::isReachable();
    std::vector<std::string> seen;
    auto token = core::NotificationCenter::defaultCenter().addObserver(
        net::Reachability::kChangedNotification,
        [&](const core::Notification& n) { seen.push_back(n.userInfo.at("reachable")); });
    // The state flips at once, but the notification waits for the run loop, so seen stays empty
    // until settle() runs it.
    net::Reachability::setReachableForTesting(!start);
    net::Reachability::setReachableForTesting(!start); // no change, no second post
    EXPECT_TRUE(seen.empty()) << "posted from the run loop, not from the caller";
    EXPECT_EQ(net::Reachability::isReachable(), !start);
    settle(0.05);
    // The value carried is the new state: starting reachable, the single post says "0".
    EXPECT_EQ(seen, std::vector<std::string>{start ? "0" : "1"});
    // Drops the forced state so that later tests see the starting one again.
    net::Reachability::resetForTesting();
    EXPECT_EQ(net::Reachability::isReachable(), start);
}
