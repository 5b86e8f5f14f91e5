#pragma once
// A small trading client for the simulator's tests. It frames and enciphers
// requests and reads replies with its own reassembly and its own reply
// reader, written from the wire format rather than from the server's code.
#include "platform/core/RunLoop.h"
#include "platform/net/AsyncSocket.h"

#include "tradesim/Cipher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tradesim_test {

// One reply as the client's reader sees it: upper-cased keys (a later line
// replaces an earlier one), grid rows split at CR LF and "|" (one trailing
// empty field dropped), and for a grid whose end tag sits behind a NUL the
// raw bytes between the tags.
struct ParsedReply {
    std::map<std::string, std::string> fields;
    std::vector<std::vector<std::string>> rows;
    std::string binary;
    bool hasBinary = false;
    std::string gridText;
    std::string raw;

    bool has(const std::string& key) const;
    std::string get(const std::string& key) const; // key in any case
    long errorNo() const;
    std::string errorMessage() const; // UTF-8
    // A cell in UTF-8 ("" outside the grid).
    std::string cell(std::size_t row, std::size_t col) const;

    static ParsedReply parse(const std::string& payload);
};

class TradeClient {
public:
    explicit TradeClient(std::string key) : m_key(std::move(key)) {}

    bool connect(std::uint16_t port, double timeout = 5);
    void disconnect();
    bool connected() const;
    bool closedByPeer() const { return m_closed; }

    // Sends one request text (UTF-8, converted to GB18030), enciphered.
    void send(const std::string& text);
    // Sends bytes exactly as given.
    void sendRaw(const std::string& bytes);
    // Waits for the next reply payload; false on time-out or close.
    bool next(std::string& payload, double timeout = 5);
    bool nextReply(ParsedReply& reply, double timeout = 5);
    // Sends and waits for the answer.
    ParsedReply ask(const std::string& text, double timeout = 5);

    // Everything received, as it came.
    const std::string& received() const { return m_all; }
    std::size_t reads() const { return m_reads; }

private:
    void onBytes(std::string_view b);

    std::string m_key;
    std::unique_ptr<net::AsyncSocket> m_socket;
    bool m_connected = false;
    bool m_closed = false;
    std::string m_buffer;
    std::string m_all;
    std::size_t m_reads = 0;
    std::vector<std::string> m_payloads;
};

// The header a client appends: MobileType, Token (unless null), IphoneKey,
// Reqno, from.
std::string header(int iphoneKey, long long reqno, const char* token, const std::string& from = "test-client");

} // namespace tradesim_test
