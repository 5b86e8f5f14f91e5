#include "platform/net/AsyncSocket.h"

#include "platform/net/SocketImpl.h"

#include "platform/core/Timer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>

#include <sys/socket.h>

#include <algorithm>
#include <utility>

namespace net {

namespace {

// Reads are handed over in pieces of at most this size, so one callback never
// sees an unbounded buffer.
constexpr std::size_t kReadChunk = 64 * 1024;
// A closed connection may flush queued bytes for this long before it is cut.
constexpr double kLingerSeconds = 10.0;

SocketError mapError(QAbstractSocket::SocketError e) {
    switch (e) {
    case QAbstractSocket::RemoteHostClosedError:
        return SocketError::RemoteClosed;
    case QAbstractSocket::ConnectionRefusedError:
        return SocketError::ConnectionRefused;
    case QAbstractSocket::HostNotFoundError:
        return SocketError::HostNotFound;
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketTimeoutError:
        return SocketError::Network;
    default:
        return SocketError::Other;
    }
}

// Sockets let go of that are still closing (for abortClosing at exit).
std::vector<QPointer<QTcpSocket>>& closing() {
    static std::vector<QPointer<QTcpSocket>> list;
    return list;
}

// Lets a socket the owner has let go of finish sending what was queued, then
// closes it without losing those bytes: the sending side is shut first and
// whatever the peer still sends is read and dropped until it closes too
// (closing with unread input would reset the connection and could destroy
// our last bytes in flight). A peer that never closes is cut after a while.
void releaseSocket(QTcpSocket* s, bool graceful) {
    if (!s)
        return;
    s->disconnect();
    if (!graceful || s->state() != QAbstractSocket::ConnectedState) {
        s->abort();
        s->deleteLater();
        return;
    }
    auto shutWhenFlushed = [s]() {
        if (s->bytesToWrite() == 0 && s->state() == QAbstractSocket::ConnectedState &&
            s->property("qpvShut").isNull()) {
            s->setProperty("qpvShut", true);
            ::shutdown(static_cast<int>(s->socketDescriptor()), SHUT_WR);
        }
    };
    QObject::connect(s, &QIODevice::bytesWritten, s, shutWhenFlushed);
    QObject::connect(s, &QIODevice::readyRead, s, [s]() { s->readAll(); });
    QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
    QObject::connect(s, &QAbstractSocket::errorOccurred, s, [s]() {
        if (s->state() == QAbstractSocket::UnconnectedState)
            s->deleteLater();
    });
    s->readAll();
    shutWhenFlushed();
    QPointer<QTcpSocket> weak(s);
    std::erase_if(closing(), [](const QPointer<QTcpSocket>& p) { return p.isNull(); });
    closing().push_back(weak);
    core::Timer::once(kLingerSeconds, [weak]() {
        if (weak) {
            weak->abort();
            weak->deleteLater();
        }
    });
}

} // namespace

std::size_t AsyncSocket::closingCount() {
    std::erase_if(closing(), [](const QPointer<QTcpSocket>& p) { return p.isNull(); });
    return closing().size();
}

void AsyncSocket::abortClosing() {
    for (auto& p : std::exchange(closing(), {}))
        if (p) {
            p->abort();
            delete p.data();
        }
}

// ---- Impl -------------------------------------------------------------------

AsyncSocket::Impl::~Impl() {
    releaseSocket(std::exchange(sock, nullptr), true);
}

void AsyncSocket::Impl::resetConnection() {
    ++gen;
    state = State::Idle;
    waiting.clear();
    inFlight.clear();
    rx.clear();
    handed = 0;
    written = 0;
    pumpPosted = false;
    evConnected = false;
    evEnded = false;
    lastError = SocketError::None;
    lastErrorText.clear();
}

void AsyncSocket::Impl::retire() {
    QTcpSocket* s = std::exchange(sock, nullptr);
    resetConnection();
    releaseSocket(s, true);
}

void AsyncSocket::Impl::attach(QTcpSocket* s, State initial) {
    sock = s;
    state = initial;
    const std::uint64_t g = gen;
    std::weak_ptr<Impl> weak = shared_from_this();
    // These run inside Qt's own signal emission: they only note what happened
    // and post one pump, so that the owner's callbacks run from the run loop
    // and may freely close or destroy the socket.
    QObject::connect(s, &QAbstractSocket::connected, s, [weak, g]() {
        if (auto self = weak.lock(); self && self->gen == g) {
            self->evConnected = true;
            self->post();
        }
    });
    QObject::connect(s, &QIODevice::readyRead, s, [weak, g]() {
        if (auto self = weak.lock(); self && self->gen == g) {
            self->takeAvailable();
            self->post();
        }
    });
    QObject::connect(s, &QIODevice::bytesWritten, s, [weak, g](qint64 n) {
        if (auto self = weak.lock(); self && self->gen == g) {
            if (n > 0)
                self->written += static_cast<std::uint64_t>(n);
            self->post();
        }
    });
    QObject::connect(s, &QAbstractSocket::errorOccurred, s, [weak, g](QAbstractSocket::SocketError e) {
        if (auto self = weak.lock(); self && self->gen == g) {
            self->takeAvailable();
            self->lastError = mapError(e);
            self->lastErrorText = self->sock->errorString().toStdString();
            if (self->sock->state() == QAbstractSocket::UnconnectedState)
                self->evEnded = true;
            self->post();
        }
    });
    QObject::connect(s, &QAbstractSocket::disconnected, s, [weak, g]() {
        if (auto self = weak.lock(); self && self->gen == g) {
            self->takeAvailable();
            self->evEnded = true;
            self->post();
        }
    });
}

void AsyncSocket::Impl::adopt(QTcpSocket* s) {
    retire();
    attach(s, State::Connected);
    // Bytes may have arrived before the connection was handed over.
    post();
}

void AsyncSocket::Impl::post() {
    postPump(*this, &Impl::pump);
}

void AsyncSocket::Impl::handToSocket(const char* bytes, std::size_t length, Tag tag) {
    if (length > 0 && sock->state() == QAbstractSocket::ConnectedState)
        sock->write(bytes, static_cast<qint64>(length));
    handed += length;
    inFlight.push_back({tag, handed});
}

void AsyncSocket::Impl::pump(std::uint64_t g) {
    // Holds the state alive while the owner's callbacks run, even if they
    // destroy the socket object; `gen` tells whether the connection is still ours.
    auto self = shared_from_this();
    auto stale = [&] { return gen != g; };

    if (evConnected && state == State::Connecting) {
        evConnected = false;
        state = State::Connected;
        auto queued = std::move(waiting);
        waiting.clear();
        for (auto& w : queued)
            handToSocket(w.bytes.data(), w.bytes.size(), w.tag);
        if (q && q->onConnected) {
            auto cb = q->onConnected;
            cb();
            if (stale())
                return;
        }
    }

    deliverReads(g);
    if (stale())
        return;

    completeWrites(g);
    if (stale())
        return;

    if (sock && sock->state() == QAbstractSocket::UnconnectedState)
        evEnded = true;
    if (evEnded)
        end(g);
}

void AsyncSocket::Impl::takeAvailable() {
    if (!sock)
        return;
    const qint64 n = sock->bytesAvailable();
    if (n <= 0)
        return;
    // Straight into rx: no intermediate buffer per read.
    const std::size_t had = rx.size();
    rx.resize(had + static_cast<std::size_t>(n));
    const qint64 got = sock->read(rx.data() + had, n);
    rx.resize(had + static_cast<std::size_t>(std::max<qint64>(0, got)));
}

void AsyncSocket::Impl::deliverReads(std::uint64_t g) {
    takeAvailable();
    while (gen == g && !rx.empty()) {
        // Taken out first: a callback may end the connection, which clears rx.
        std::string batch;
        batch.swap(rx);
        if (!q || !q->onRead)
            continue;
        for (std::size_t off = 0; off < batch.size() && gen == g; off += kReadChunk) {
            if (!q || !q->onRead)
                break;
            auto cb = q->onRead;
            cb(std::string_view(batch).substr(off, kReadChunk));
        }
        // Hand the buffer back so that its capacity serves the next reads.
        if (gen == g && rx.empty()) {
            batch.clear();
            rx.swap(batch);
        }
    }
}

void AsyncSocket::Impl::completeWrites(std::uint64_t g) {
    if (!sock || state != State::Connected)
        return;
    if (sock->state() == QAbstractSocket::ConnectedState) {
        const auto pending = static_cast<std::uint64_t>(std::max<qint64>(0, sock->bytesToWrite()));
        if (handed >= pending)
            written = std::max(written, handed - pending);
    }
    while (gen == g && !inFlight.empty() && inFlight.front().end <= written) {
        const Tag tag = inFlight.front().tag;
        inFlight.pop_front();
        if (q && q->onWritten) {
            auto cb = q->onWritten;
            cb(tag);
        }
    }
}

void AsyncSocket::Impl::end(std::uint64_t g) {
    SocketError err = lastError;
    std::string text = lastErrorText;
    if (err == SocketError::None) {
        err = state == State::Connected ? SocketError::RemoteClosed : SocketError::Other;
        if (text.empty())
            text = err == SocketError::RemoteClosed ? "The remote host closed the connection"
                                                    : "The connection could not be made";
    }
    QTcpSocket* s = std::exchange(sock, nullptr);
    resetConnection();
    releaseSocket(s, false);
    (void)g;
    if (q && q->onDisconnected) {
        auto cb = q->onDisconnected;
        cb(err, text);
    }
}

// ---- AsyncSocket ------------------------------------------------------------

AsyncSocket::AsyncSocket() : d(std::make_shared<Impl>()) {
    d->q = this;
}

AsyncSocket::~AsyncSocket() {
    d->q = nullptr;
    d->retire();
}

bool AsyncSocket::connect(const std::string& host, std::uint16_t port, std::string* error) {
    if (host.empty() || port == 0) {
        if (error)
            *error = host.empty() ? "no host given" : "no port given";
        return false;
    }
    if (!QCoreApplication::instance()) {
        if (error)
            *error = "no run loop";
        return false;
    }
    d->retire();
    auto* s = new QTcpSocket();
    d->attach(s, Impl::State::Connecting);
    s->connectToHost(QString::fromStdString(host), port);
    return true;
}

bool AsyncSocket::write(const void* bytes, std::size_t length, Tag tag) {
    if (!d->sock || d->state == Impl::State::Idle || (length > 0 && !bytes))
        return false;
    const char* p = static_cast<const char*>(bytes);
    if (d->state == Impl::State::Connecting || d->sock->state() != QAbstractSocket::ConnectedState) {
        // Not open yet (or already going): keep a copy until it is, or until
        // the end is reported.
        d->waiting.push_back({std::string(p, length), tag});
        return true;
    }
    d->handToSocket(p, length, tag);
    if (length == 0)
        d->post();
    return true;
}

void AsyncSocket::disconnect() {
    d->retire();
}

bool AsyncSocket::isConnected() const {
    return d->state == Impl::State::Connected;
}

bool AsyncSocket::isConnecting() const {
    return d->state == Impl::State::Connecting;
}

std::uint16_t AsyncSocket::localPort() const {
    return d->sock && d->state == Impl::State::Connected ? d->sock->localPort() : 0;
}

std::uint16_t AsyncSocket::peerPort() const {
    return d->sock && d->state == Impl::State::Connected ? d->sock->peerPort() : 0;
}

std::size_t AsyncSocket::pendingWriteBytes() const {
    std::size_t n = 0;
    for (const auto& w : d->waiting)
        n += w.bytes.size();
    if (d->handed > d->written)
        n += static_cast<std::size_t>(d->handed - d->written);
    return n;
}

} // namespace net
