#pragma once
#include "Brokerage.h"
#include "FaultScript.h"
#include "PriceSource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {
class AsyncListener;
class AsyncSocket;
} // namespace net

namespace tradesim {

// The trading server: listens on a loopback address, deciphers and parses
// each framed request, checks its header (rising Reqno, IphoneKey), lets the
// brokerage answer it and writes the plain reply frame, playing the fault
// script on the way. Runs on the process's run loop.
class TradeServer {
public:
    // The cipher key when neither the options nor the data file name one.
    static constexpr const char* kDefaultKey = "83451627";
    // The data file inside the --data folder.
    static constexpr const char* kDataFileName = "tradesim.ini";

    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 0; // 0: the system picks one (see port())
        std::uint64_t seed = 1;
        std::string key;      // cipher key; empty: the data file's, else kDefaultKey
        std::string dataDir;  // folder holding kDataFileName
        std::string dataText; // the data file's text itself (used when dataDir is empty)
        std::string script;   // fault script (FaultScript syntax)
        int today = 0;        // YYYYMMDD; 0: the local date
        std::string timeOfDay; // HHMMSS; empty: the local time
        bool checkToken = true;
        // Answer -2 instead of serving a request whose Reqno does not rise.
        bool rejectFallingReqno = false;
        double priceStepSeconds = 60;
        double splitGapSeconds = 0.002; // between the bytes of a split answer
        std::size_t maxPayload = 1u << 20;
        // One line per request answered (and per problem noticed); never
        // carries passwords, tokens or the key.
        std::function<void(const std::string&)> log;
    };

    // Something a client did that the protocol does not allow.
    struct Violation {
        std::string kind; // reqno-missing, reqno-not-rising, no-iphonekey, bad-iphonekey,
                          // no-action, stray-line, bad-text, garbage, bad-head,
                          // duplicate-header (Action, Token, IphoneKey or Reqno twice)
        std::string detail;
    };

    explicit TradeServer(Options options);
    ~TradeServer();
    TradeServer(const TradeServer&) = delete;
    TradeServer& operator=(const TradeServer&) = delete;

    // Loads the data and listens; false with the reason.
    bool start(std::string* error = nullptr);
    void stop();
    bool isListening() const;
    std::uint16_t port() const { return m_port; }
    const std::string& key() const { return m_key; }

    Brokerage& brokerage() { return *m_brokerage; }
    FaultScript& script() { return m_script; }
    // Stops or resumes listening on the same port (the "refuse" fault).
    bool setRefusing(bool refusing, std::string* error = nullptr);
    void setPriceSource(std::shared_ptr<PriceSource> source);
    void setClock(std::shared_ptr<SessionClock> clock) { m_brokerage->setClock(std::move(clock)); }

    const std::vector<Violation>& violations() const { return m_violations; }
    void clearViolations() { m_violations.clear(); }
    std::size_t answered() const { return m_answered; }
    std::size_t connectionCount() const { return m_connections.size(); }

private:
    struct Connection;
    struct Outgoing;

    void accept(std::unique_ptr<net::AsyncSocket> socket);
    void onBytes(std::uint64_t id, const char* data, std::size_t length);
    void handle(const std::shared_ptr<Connection>& c, const std::string& payload);
    void pump(const std::shared_ptr<Connection>& c);
    void send(const std::shared_ptr<Connection>& c);
    void sendByte(const std::shared_ptr<Connection>& c, std::size_t at);
    void finishOne(const std::shared_ptr<Connection>& c);
    void close(std::uint64_t id);
    void flag(const std::string& kind, const std::string& detail);
    void say(const std::string& line);
    std::string junk(std::size_t n);

    Options m_options;
    std::string m_key;
    std::unique_ptr<Brokerage> m_brokerage;
    FaultScript m_script;
    std::unique_ptr<net::AsyncListener> m_listener;
    std::uint16_t m_port = 0;
    std::map<std::uint64_t, std::shared_ptr<Connection>> m_connections;
    std::uint64_t m_nextId = 0;
    std::map<std::string, long long> m_reqno; // client id -> last Reqno
    std::vector<Violation> m_violations;
    std::size_t m_answered = 0;
    std::uint64_t m_junkState = 0;
};

} // namespace tradesim
