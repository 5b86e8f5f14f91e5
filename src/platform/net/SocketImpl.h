#pragma once
// Internal to platform/net: the state behind AsyncSocket, shared with the
// listener so that accepted connections use the same class.
#include "platform/net/AsyncSocket.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace net {

// Posts one call of `run` to the run loop for whatever happened since the last
// one: calls made while it is pending fold into it, and it is dropped when the
// generation has moved on (the connection or listening it was for is gone).
// T has `gen`, `pumpPosted` and enable_shared_from_this.
template <class T> void postPump(T& self, void (T::*run)(std::uint64_t)) {
    if (self.pumpPosted)
        return;
    self.pumpPosted = true;
    std::weak_ptr<T> weak = self.shared_from_this();
    const std::uint64_t g = self.gen;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak, g, run]() {
            if (auto s = weak.lock(); s && s->gen == g) {
                s->pumpPosted = false;
                ((*s).*run)(g);
            }
        },
        Qt::QueuedConnection);
}

struct AsyncSocket::Impl : std::enable_shared_from_this<AsyncSocket::Impl> {
    enum class State { Idle, Connecting, Connected };

    struct Waiting {
        std::string bytes;
        Tag tag;
    };
    struct InFlight {
        Tag tag;
        std::uint64_t end; // total bytes handed to the socket once this write is in
    };

    ~Impl();

    // Takes a socket for a new connection (the generation is already fresh).
    void attach(QTcpSocket* s, State initial);
    // Takes an accepted, already open connection.
    void adopt(QTcpSocket* s);
    // Lets the current connection go without telling the owner.
    void retire();
    void resetConnection();
    void post();
    void pump(std::uint64_t g);
    void deliverReads(std::uint64_t g);
    void completeWrites(std::uint64_t g);
    void end(std::uint64_t g);
    void handToSocket(const char* bytes, std::size_t length, Tag tag);

    AsyncSocket* q = nullptr;
    QTcpSocket* sock = nullptr;
    State state = State::Idle;
    // Bumped whenever a connection starts or ends: events of older ones are dropped.
    std::uint64_t gen = 0;
    bool pumpPosted = false;
    bool evConnected = false;
    bool evEnded = false;
    SocketError lastError = SocketError::None;
    std::string lastErrorText;
    std::deque<Waiting> waiting;
    std::deque<InFlight> inFlight;
    // Bytes taken from the socket and not yet handed to onRead: taken at once,
    // so that an error the socket layer handles before the pump runs cannot
    // discard data that already arrived.
    std::string rx;
    void takeAvailable();
    std::uint64_t handed = 0;
    std::uint64_t written = 0;
};

} // namespace net
