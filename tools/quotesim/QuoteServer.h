#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Faults.h"
#include "Session.h"

namespace quotesim {

struct ServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;  // 0: the system picks one (see QuoteServer::port)
    // Compound asks: one compound answer (true) or each part in its own frame.
    bool compoundWhole = true;
    // Answers of at least this many bytes travel in a zlib envelope; -1 never,
    // 0 every answer (the login answer included).
    int zipThreshold = -1;
    // Seconds between pushes of subscribed codes (while their market is open).
    double pushInterval = 3.0;
    Faults faults;
};

// The quote server: listens on a loopback address, speaks the framing, the
// login, the keep-alive, compound asks, envelopes and the scripted faults,
// and hands every plain request to its responder. Runs on the run loop of
// the hosting process; every delay goes through the one clock.
class QuoteServer {
public:
    QuoteServer(ServerOptions options, std::shared_ptr<Responder> responder);
    ~QuoteServer();
    QuoteServer(const QuoteServer&) = delete;
    QuoteServer& operator=(const QuoteServer&) = delete;

    // Starts listening (and pushing). Answers false with a reason on failure.
    // With the fault refuse-connections the port is taken and released again,
    // so that connecting to it is refused.
    bool start(std::string* error = nullptr);
    // Stops listening and closes every connection.
    void stop();
    std::uint16_t port() const;

    // The options in force; changes apply to what happens next (faults to the
    // next frames; refuseConnections through setRefuseConnections).
    ServerOptions& options();
    void setRefuseConnections(bool refuse);

    // One line per request answered (and per notable event).
    std::function<void(const std::string& line)> onLog;

    // Diagnostics for tests.
    int connectionCount() const;
    int requestCount() const;
    // Socket writes made so far (one per frame, or per byte when splitting).
    int writeCount() const;
    // Closes every open connection from the server side.
    void dropConnections();

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};

} // namespace quotesim
