#pragma once
// Loopback helpers shared by the socket tests: a recorder of every callback
// and a listener that keeps what it accepts.
#include "platform/core/RunLoop.h"
#include "platform/net/AsyncListener.h"
#include "platform/net/AsyncSocket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace nettest {

using net::AsyncSocket;
using net::SocketError;

// Records the callbacks of one socket in the order they came.
struct Recorder {
    std::vector<std::string> events; // "connected", "read", "written", "disconnected"
    std::string data;
    std::vector<AsyncSocket::Tag> tags;
    int connected = 0;
    int disconnected = 0;
    SocketError error = SocketError::None;

    void attach(AsyncSocket& s) {
        s.onConnected = [this] {
            ++connected;
            events.push_back("connected");
        };
        s.onRead = [this](std::string_view b) {
            data.append(b);
            events.push_back("read");
        };
        s.onWritten = [this](AsyncSocket::Tag t) {
            tags.push_back(t);
            events.push_back("written");
        };
        s.onDisconnected = [this](SocketError e, const std::string&) {
            ++disconnected;
            error = e;
            events.push_back("disconnected");
        };
    }
};

// A loopback listener that owns and records every accepted connection.
struct Server {
    net::AsyncListener listener;
    std::vector<std::unique_ptr<AsyncSocket>> conns;
    std::vector<std::unique_ptr<Recorder>> recs;
    // Runs for each new connection after its recorder is attached.
    std::function<void(AsyncSocket&)> onNew;

    Server() {
        listener.onAccept = [this](std::unique_ptr<AsyncSocket> c) {
            recs.push_back(std::make_unique<Recorder>());
            recs.back()->attach(*c);
            conns.push_back(std::move(c));
            if (onNew)
                onNew(*conns.back());
        };
        std::string err;
        EXPECT_TRUE(listener.listen("127.0.0.1", 0, &err)) << err;
    }
    std::uint16_t port() const { return listener.port(); }
};

// A port nothing listens on: taken from the system, then released.
inline std::uint16_t closedPort() {
    net::AsyncListener l;
    EXPECT_TRUE(l.listen());
    const std::uint16_t p = l.port();
    l.close();
    return p;
}

// Lets queued events run for a moment, to show that nothing more arrives.
inline void settle(double seconds = 0.2) {
    core::RunLoop::runUntil([] { return false; }, seconds);
}

} // namespace nettest
