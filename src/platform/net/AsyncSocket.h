#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace net {

class AsyncListener;

// Why a connection ended, as handed to onDisconnected.
enum class SocketError : int {
    None = 0,          // not used for an ended connection; the value of "no error"
    RemoteClosed,      // the peer closed the connection
    ConnectionRefused, // nothing listens at host:port
    HostNotFound,      // the name did not resolve
    Network,           // network down or unreachable, connection reset, time-out of the OS
    Other,             // anything else the socket layer reported
};

// An asynchronous TCP connection on the main run loop.
//
// Every callback runs from the run loop, never from inside a call on this
// object (connect(), write(), disconnect() never call back synchronously).
// Callbacks of a connection the owner replaced (connect() again) or closed
// (disconnect(), destruction) are dropped; the owner hears nothing more of it.
// A callback may call any member, including disconnect() and connect(), and
// may destroy the socket.
//
// Order for one connection: onConnected (not for accepted connections), then
// onRead / onWritten as data moves, then exactly one onDisconnected when the
// connection ends by itself (peer close, error, failed connect). Data that
// arrived before the end is delivered before onDisconnected. Writes still
// unsent when the connection ends get no onWritten.
//
// Callbacks are plain members; set them before connect() (or, for accepted
// connections, inside the accept callback). An empty callback is skipped, and
// bytes read while onRead is empty are discarded.
class AsyncSocket {
public:
    using Tag = std::int64_t;

    AsyncSocket();
    ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // The connection is open: writes now go out.
    std::function<void()> onConnected;
    // Bytes as they arrive, however many. The view is valid during the call only.
    std::function<void(std::string_view bytes)> onRead;
    // One call per queued write, in the order of the writes, with its tag.
    std::function<void(Tag tag)> onWritten;
    // The connection ended by itself (never after disconnect() or destruction).
    std::function<void(SocketError error, const std::string& text)> onDisconnected;

    // Starts a connection to host (name or address text) and port, without a
    // time-out. Any previous connection is closed first (its callbacks are
    // dropped). Answers false, with a reason in *error when given, when the
    // attempt cannot start (empty host, port 0); then no callback follows.
    // Otherwise the outcome arrives as onConnected or as one onDisconnected.
    bool connect(const std::string& host, std::uint16_t port, std::string* error = nullptr);

    // Queues a copy of the bytes as one write; onWritten(tag) follows once all
    // of them are handed to the OS. Writes made while connecting go out once
    // connected. Answers false (and queues nothing) when there is no
    // connection or connection attempt.
    bool write(const void* bytes, std::size_t length, Tag tag = 0);
    // The same for bytes held in a string or view. (A separate name, so that
    // write("abc", 3) can only mean three bytes.)
    bool writeString(std::string_view bytes, Tag tag = 0) { return write(bytes.data(), bytes.size(), tag); }

    // Closes the connection: bytes already queued are still sent to the peer,
    // then the connection closes. No callback of it follows. Harmless when idle.
    void disconnect();

    bool isConnected() const;
    bool isConnecting() const;

    // Connections let go of that are still flushing or waiting for their
    // peer to close; a program about to end may cut them (abortClosing).
    static std::size_t closingCount();
    static void abortClosing();
    // Ports of the open connection (0 when there is none).
    std::uint16_t localPort() const;
    std::uint16_t peerPort() const;
    // Bytes queued by write() and not yet handed to the OS.
    std::size_t pendingWriteBytes() const;

    struct Impl;

private:
    friend class AsyncListener;
    std::shared_ptr<Impl> d;
};

} // namespace net
