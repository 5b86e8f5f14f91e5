#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/AsyncSocket.h"

namespace net {

// Accepts TCP connections on the main run loop. Each accepted connection is
// handed over as an AsyncSocket that is already connected (it gets no
// onConnected); the receiver owns it and sets its callbacks in the accept
// callback, before any of its data is delivered.
class AsyncListener {
public:
    AsyncListener();
    ~AsyncListener();
    AsyncListener(const AsyncListener&) = delete;
    AsyncListener& operator=(const AsyncListener&) = delete;

    // Called on the run loop for each new connection. When empty, new
    // connections are closed at once. The callback may close or destroy the
    // listener.
    std::function<void(std::unique_ptr<AsyncSocket> connection)> onAccept;

    // Listens on host (an address text; default the IPv4 loopback) and port
    // (0: the system picks one, see port()). Stops any earlier listening first.
    // Answers false, with a reason in *error when given, on failure.
    bool listen(const std::string& host = "127.0.0.1", std::uint16_t port = 0, std::string* error = nullptr);

    // Stops accepting. Connections already handed over stay open.
    void close();

    bool isListening() const;
    // The port listened on (0 when not listening).
    std::uint16_t port() const;

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};

} // namespace net
