#include "NetTestSupport.h"

#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace nettest;

namespace {

class AsyncSocketTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Frees sockets released during the test before the next one starts.
        core::RunLoop::processEvents();
    }
};

bool until(const std::function<bool()>& pred, double seconds = 10.0) {
    return core::RunLoop::runUntil(pred, seconds);
}

} // namespace

TEST_F(AsyncSocketTest, ConnectToClosedPortGivesExactlyOneDisconnect) {
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    ASSERT_TRUE(s.connect("127.0.0.1", closedPort()));
    EXPECT_TRUE(s.isConnecting());
    EXPECT_TRUE(r.events.empty()) << "no callback from inside connect()";
    ASSERT_TRUE(until([&] { return r.disconnected > 0; }));
    settle();
    EXPECT_EQ(r.events, std::vector<std::string>{"disconnected"});
    EXPECT_EQ(r.error, SocketError::ConnectionRefused);
    EXPECT_FALSE(s.isConnecting());
    EXPECT_FALSE(s.isConnected());
    EXPECT_EQ(s.localPort(), 0);
}

TEST_F(AsyncSocketTest, ConnectThatCannotStartAnswersFalseAndStaysSilent) {
    struct Case {
        const char* host;
        std::uint16_t port;
    };
    for (const Case& c : {Case{"", 80}, Case{"127.0.0.1", 0}}) {
        AsyncSocket s;
        Recorder r;
        r.attach(s);
        std::string err;
        EXPECT_FALSE(s.connect(c.host, c.port, &err)) << c.host << ":" << c.port;
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(s.isConnecting());
        EXPECT_FALSE(s.write("x", 1)) << "nothing to write on";
        settle(0.05);
        EXPECT_TRUE(r.events.empty());
    }
}

// Writes begin while still connecting, so the queue kept before the connection
// opens and the one handed to the OS afterwards must join in order.
TEST_F(AsyncSocketTest, ManyQueuedWritesArriveWholeInOrderWithOneWrittenEach) {
    Server server;
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    ASSERT_TRUE(s.connect("127.0.0.1", server.port()));

    constexpr int kWrites = 1000;
    std::string expected;
    std::vector<AsyncSocket::Tag> expectedTags;
    bool sawConnectedFirst = true;
    s.onWritten = [&](AsyncSocket::Tag t) {
        if (r.connected == 0)
            sawConnectedFirst = false;
        r.tags.push_back(t);
    };
    std::uint32_t seed = 12345;
    for (int i = 0; i < kWrites; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Sizes from 0 to about 20 KB, total about 10 MB; each write's bytes
        // carry its index so that reordering shows.
        std::size_t size = i == 7 ? 0 : (seed >> 8) % 20000 + 1;
        std::string chunk(size, '\0');
        for (std::size_t k = 0; k < size; ++k)
            chunk[k] = static_cast<char>((i * 31 + k) & 0xff);
        ASSERT_TRUE(s.writeString(chunk, 1000 + i));
        expected += chunk;
        expectedTags.push_back(1000 + i);
        if (i == 500) {
            // Half of them after the connection is open.
            ASSERT_TRUE(until([&] { return s.isConnected(); }));
        }
    }
    EXPECT_TRUE(r.tags.size() < expectedTags.size()) << "written never reported from inside write()";
    ASSERT_TRUE(until(
        [&] {
            return server.recs.size() == 1 && server.recs[0]->data.size() >= expected.size() &&
                   r.tags.size() >= expectedTags.size();
        },
        60.0));
    settle(0.1);
    EXPECT_EQ(r.connected, 1);
    EXPECT_TRUE(sawConnectedFirst);
    EXPECT_EQ(r.tags, expectedTags);
    EXPECT_EQ(server.recs[0]->data.size(), expected.size());
    EXPECT_TRUE(server.recs[0]->data == expected) << "bytes differ";
    EXPECT_EQ(s.pendingWriteBytes(), 0u);
    EXPECT_EQ(r.disconnected, 0);
}

TEST_F(AsyncSocketTest, PortsOfBothEndsMatch) {
    Server server;
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    ASSERT_TRUE(s.connect("localhost", server.port()));
    ASSERT_TRUE(until([&] { return s.isConnected() && server.conns.size() == 1; }));
    AsyncSocket& peer = *server.conns[0];
    EXPECT_TRUE(peer.isConnected());
    EXPECT_EQ(server.recs[0]->connected, 0) << "accepted connections are open from the start";
    EXPECT_EQ(s.peerPort(), server.port());
    EXPECT_EQ(peer.localPort(), server.port());
    EXPECT_EQ(peer.peerPort(), s.localPort());
}

// The peer sends a block and closes: the block arrives whole, then one
// disconnect; the side that closed hears nothing of its own close.
TEST_F(AsyncSocketTest, PeerCloseMidStreamDeliversDataThenOneDisconnect) {
    Server server;
    const std::string block(300000, 'q');
    server.onNew = [&](AsyncSocket& c) {
        c.writeString(block, 1);
        c.disconnect();
    };
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
    // The client keeps writing; its unsent writes may simply never complete.
    for (int i = 0; i < 50; ++i)
        s.writeString(std::string(10000, 'c'), i);
    ASSERT_TRUE(until([&] { return r.disconnected > 0; }));
    settle();
    EXPECT_EQ(r.connected, 1);
    EXPECT_EQ(r.disconnected, 1);
    EXPECT_EQ(r.error, SocketError::RemoteClosed);
    EXPECT_EQ(r.data.size(), block.size());
    EXPECT_EQ(r.events.back(), "disconnected");
    EXPECT_FALSE(s.isConnected());
    ASSERT_EQ(server.recs.size(), 1u);
    EXPECT_EQ(server.recs[0]->disconnected, 0);
    EXPECT_TRUE(server.recs[0]->tags.empty());
    EXPECT_FALSE(s.writeString("late", 4)) << "no connection to write on";
}

TEST_F(AsyncSocketTest, CallbacksOfAReplacedConnectionAreDropped) {
    Server server;
    // First target: a closed port (its failure is pending) or the server itself
    // (its connect is pending); either way only the second connection speaks.
    for (bool firstOpen : {false, true}) {
        SCOPED_TRACE(firstOpen ? "first open" : "first closed");
        AsyncSocket s;
        Recorder r;
        r.attach(s);
        ASSERT_TRUE(s.connect("127.0.0.1", firstOpen ? server.port() : closedPort()));
        s.writeString("old", 7);
        ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
        s.writeString("new", 8);
        ASSERT_TRUE(until([&] { return r.tags.size() == 1; }));
        settle();
        EXPECT_EQ(r.events, (std::vector<std::string>{"connected", "written"}));
        EXPECT_EQ(r.tags, std::vector<AsyncSocket::Tag>{8});
    }

    // A connection closed by its owner: nothing of it follows, not even the
    // peer's data or close.
    AsyncSocket s;
    Recorder r;
    r.attach(s);
    const std::size_t before = server.conns.size();
    server.onNew = [](AsyncSocket& c) {
        c.writeString("hello", 1);
        c.disconnect();
    };
    ASSERT_TRUE(s.connect("127.0.0.1", server.port()));
    ASSERT_TRUE(until([&] { return s.isConnected(); }));
    s.writeString("bye", 3);
    s.disconnect();
    EXPECT_FALSE(s.isConnected());
    ASSERT_TRUE(until([&] { return server.conns.size() > before; }));
    settle();
    EXPECT_EQ(r.events, std::vector<std::string>{"connected"});
}

// The owner may end or destroy the socket from inside any of its callbacks.
TEST_F(AsyncSocketTest, DisconnectOrDestroyFromInsideACallbackIsSafe) {
    enum class Where { Connected, Read, Written, Disconnected };
    enum class Action { Disconnect, Destroy, Reconnect };
    struct Case {
        const char* name;
        Where where;
        Action action;
    };
    const Case cases[] = {
        {"disconnect in read", Where::Read, Action::Disconnect},
        {"destroy in read", Where::Read, Action::Destroy},
        {"reconnect in read", Where::Read, Action::Reconnect},
        {"destroy in connected", Where::Connected, Action::Destroy},
        {"destroy in written", Where::Written, Action::Destroy},
        {"destroy in disconnected", Where::Disconnected, Action::Destroy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        // The server sends in several pieces so that more reads are pending
        // when the first one is handled, then closes.
        server.onNew = [](AsyncSocket& peer) {
            for (int i = 0; i < 8; ++i)
                peer.writeString(std::string(100000, 'r'), i);
            peer.disconnect();
        };
        auto s = std::make_unique<AsyncSocket>();
        Recorder r;
        r.attach(*s);
        int calls = 0;
        AsyncSocket* raw = s.get();
        auto act = [&] {
            ++calls;
            if (calls > 1)
                return;
            switch (c.action) {
            case Action::Disconnect:
                raw->disconnect();
                break;
            case Action::Destroy:
                s.reset();
                break;
            case Action::Reconnect:
                raw->connect("127.0.0.1", server.port());
                break;
            }
        };
        switch (c.where) {
        case Where::Connected:
            s->onConnected = [&] { act(); };
            break;
        case Where::Read:
            s->onRead = [&](std::string_view) { act(); };
            break;
        case Where::Written:
            s->onWritten = [&](AsyncSocket::Tag) { act(); };
            break;
        case Where::Disconnected:
            s->onDisconnected = [&](SocketError, const std::string&) { act(); };
            break;
        }
        ASSERT_TRUE(s->connect("127.0.0.1", server.port()));
        if (c.where == Where::Written)
            s->writeString("ping", 1);
        ASSERT_TRUE(until([&] { return calls > 0; }));
        if (c.action == Action::Reconnect) {
            // The new connection speaks (its reads come back here); the old one is gone.
            ASSERT_TRUE(until([&] { return calls > 1; }));
            EXPECT_EQ(server.conns.size(), 2u);
        } else {
            settle();
            EXPECT_EQ(calls, 1) << "no callback after the owner ended the connection";
            if (c.where != Where::Disconnected) {
                EXPECT_EQ(r.disconnected, 0);
            }
        }
        if (c.action == Action::Destroy) {
            EXPECT_EQ(s, nullptr);
        }
        settle(0.05);
    }
}

// A closed connection whose peer stays open lingers; a program about to end
// can cut it.
TEST_F(AsyncSocketTest, LingeringClosesCanBeCutAtTheEnd) {
    Server server;
    auto s = std::make_unique<AsyncSocket>();
    ASSERT_TRUE(s->connect("localhost", server.port()));
    ASSERT_TRUE(until([&] { return s->isConnected() && server.conns.size() == 1; }));
    s->disconnect();
    EXPECT_EQ(AsyncSocket::closingCount(), 1u);
    AsyncSocket::abortClosing();
    EXPECT_EQ(AsyncSocket::closingCount(), 0u);
    ASSERT_TRUE(until([&] { return !server.conns[0]->isConnected(); }, 5));
}
