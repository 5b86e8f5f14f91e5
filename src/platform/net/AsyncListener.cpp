/*
 * Accepts loopback TCP connections through a QTcpServer and hands each to onAccept as a connected
 * AsyncSocket. The server's signal only posts a pump, and acceptPending() later takes the waiting
 * connections. stop() raises gen, so signals and pumps belonging to an earlier listening do
 * nothing.
 */
#include "platform/net/AsyncListener.h"

#include "platform/net/SocketImpl.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>

#include <utility>

namespace net {

struct AsyncListener::Impl : std::enable_shared_from_this<AsyncListener::Impl> {
    AsyncListener* q = nullptr;
    QTcpServer* server = nullptr;
    std::uint64_t gen = 0;
    bool pumpPosted = false;

    ~Impl() { stop(); }

    void stop() {
        ++gen;
        pumpPosted = false;
        if (QTcpServer* s = std::exchange(server, nullptr)) {
            // Signals are cut before closing, and deletion is deferred because stop() may run from
            // an accept callback while acceptPending() is still on the stack.
            s->disconnect();
            s->close();
            // Connections accepted by the system but not yet taken go with it.
            s->deleteLater();
        }
    }

    void post() { postPump(*this, &Impl::acceptPending); }

    void acceptPending(std::uint64_t g) {
        // Keeps this state alive if a callback destroys the listener.
        auto self = shared_from_this();
        // Checked again after each callback, which may have closed the listener or begun a new
        // listening with another server.
        while (gen == g && server && server->hasPendingConnections()) {
            QTcpSocket* s = server->nextPendingConnection();
            if (!s)
                break;
            // The server parents its connections; ours must outlive it.
            s->setParent(nullptr);
            if (!q || !q->onAccept) {
                s->abort();
                s->deleteLater();
                continue;
            }
            auto conn = std::make_unique<AsyncSocket>();
            conn->d->adopt(s);
            // Called through a copy, since the callback may destroy the listener and onAccept with
            // it.
            auto cb = q->onAccept;
            cb(std::move(conn));
        }
    }
};

AsyncListener::AsyncListener() : d(std::make_shared<Impl>()) {
    d->q = this;
}

AsyncListener::~AsyncListener() {
    d->q = nullptr;
    d->stop();
}

bool AsyncListener::listen(const std::string& host, std::uint16_t port, std::string* error) {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    // Comes before the checks, so a failed call also ends the earlier listening.
    d->stop();
    if (!QCoreApplication::instance())
        return fail("no run loop");
    QHostAddress addr;
    // setAddress() reads only numeric addresses, so this one name is handled here.
    if (host == "localhost")
        addr = QHostAddress(QHostAddress::LocalHost);
    else if (!addr.setAddress(QString::fromStdString(host)))
        return fail("not an address: " + host);
    // Servers of this system are test peers: they never listen beyond this machine.
    if (!addr.isLoopback())
        return fail("not a loopback address: " + host);
    auto* s = new QTcpServer();
    if (!s->listen(addr, port)) {
        std::string why = s->errorString().toStdString();
        delete s;
        return fail(why);
    }
    d->server = s;
    // Held weakly, so the server's connection does not keep alive the Impl whose destructor stops
    // that server.
    std::weak_ptr<Impl> weak = d;
    const std::uint64_t g = d->gen;
    QObject::connect(s, &QTcpServer::newConnection, s, [weak, g]() {
        if (auto self = weak.lock(); self && self->gen == g)
            self->post();
    });
    return true;
}

void AsyncListener::close() {
    d->stop();
}

bool AsyncListener::isListening() const {
    return d->server && d->server->isListening();
}

std::uint16_t AsyncListener::port() const {
    return isListening() ? d->server->serverPort() : 0;
}

} // namespace net
