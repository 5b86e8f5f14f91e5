/*
 * Turns request text into enciphered frames, cuts the incoming byte stream back into payloads and
 * parses those into ParsedReply. Received bytes go from the socket callback through onBytes() into
 * a queue, which next() empties from the front while it drives the run loop. ask() does not match
 * replies to requests: it takes the oldest queued payload, so a reply left unread would be handed
 * to the following ask(). connect() has to come first, because sendRaw() drops its bytes when
 * there is no socket.
 */
#include "TradeClient.h"

#include "tradesim/TextCodec.h"

#include <cstdlib>
#include <cstring>

namespace tradesim_test {

// Keys are stored in upper case by addLines(), so the lookup key is folded the same way.
bool ParsedReply::has(const std::string& key) const {
    std::string k = key;
    for (char& c : k)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return fields.count(k) != 0;
}

std::string ParsedReply::get(const std::string& key) const {
    std::string k = key;
    for (char& c : k)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto it = fields.find(k);
    if (it == fields.end())
        return {};
    std::string out;
    // Text that cannot be converted is returned as its raw bytes, so a failed conversion shows up
    // in a test instead of reading as an empty field.
    if (!tradesim::TextCodec::toUtf8(it->second, out))
        return it->second;
    return out;
}

long ParsedReply::errorNo() const {
    // A missing ErrorNo gives 0, the same as an explicit 0. The empty reply that ask() returns
    // after a time-out therefore also reads as 0.
    return std::atol(get("ErrorNo").c_str());
}

std::string ParsedReply::errorMessage() const {
    return get("ErrorMessage");
}

std::string ParsedReply::cell(std::size_t row, std::size_t col) const {
    if (row >= rows.size() || col >= rows[row].size())
        return {};
    std::string out;
    if (!tradesim::TextCodec::toUtf8(rows[row][col], out))
        return rows[row][col];
    return out;
}

namespace {

void addLines(ParsedReply& r, const std::string& text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Either character ends a line, so CR LF produces an extra empty line, which is skipped
        // below.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Only the first equals sign separates key and value; later ones stay in the value.
        std::size_t eq = line.find('=');
        if (line.empty() || eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        r.fields[key] = line.substr(eq + 1);
    }
}

} // namespace

ParsedReply ParsedReply::parse(const std::string& payload) {
    ParsedReply r;
    r.raw = payload;
    // The text part ends at the first NUL, as a C string would.
    std::string text = payload.substr(0, payload.find('\0'));
    std::size_t start = text.find("<GRID");
    std::size_t startEnd = start == std::string::npos ? start : text.find('>', start);
    // The search covers only the text before the first NUL. A grid holding a NUL thus has no end
    // tag here, which is what selects the binary branch below.
    std::size_t end = text.find("</GRID");
    if (start == std::string::npos || startEnd == std::string::npos) {
        addLines(r, text);
        return r;
    }
    std::size_t s = startEnd + 1;
    std::size_t tail;
    if (end == std::string::npos) {
        // Binary grid: the end tag is found in the whole payload.
        std::size_t c = payload.find("</GRID", s);
        if (c == std::string::npos)
            c = payload.size();
        r.binary = payload.substr(s, c - s);
        r.hasBinary = true;
        addLines(r, text.substr(0, start));
        // The clamp matters when the end tag is missing: c is then the payload size, and substr()
        // would throw for a position beyond it.
        tail = std::min(payload.size(), c + 9);
        addLines(r, payload.substr(tail));
        return r;
    }
    addLines(r, text.substr(0, start));
    r.gridText = text.substr(s, end - s);
    std::size_t pos = 0;
    while (pos < r.gridText.size()) {
        std::size_t e = r.gridText.find("\r\n", pos);
        if (e == std::string::npos)
            e = r.gridText.size();
        std::string row = r.gridText.substr(pos, e - pos);
        // For the last row e is the text size, so this steps past the end and stops the loop.
        pos = e + 2;
        if (row.empty())
            continue;
        std::vector<std::string> cells;
        std::size_t p = 0;
        while (true) {
            std::size_t bar = row.find('|', p);
            if (bar == std::string::npos) {
                // Nothing is added when the row ends in a bar: "a|b|" gives two cells, while
                // "a||b" gives three with an empty one in the middle.
                if (p < row.size())
                    cells.push_back(row.substr(p));
                break;
            }
            cells.push_back(row.substr(p, bar - p));
            p = bar + 1;
        }
        r.rows.push_back(std::move(cells));
    }
    // The text is a prefix of the payload, so a position found in one is valid in the other.
    std::size_t close = text.find('>', end);
    addLines(r, close == std::string::npos ? std::string() : payload.substr(close + 1));
    return r;
}

// Clears the state of an earlier connection, including unread payloads, but m_all and m_reads keep
// growing across connections.
bool TradeClient::connect(std::uint16_t port, double timeout) {
    m_socket = std::make_unique<net::AsyncSocket>();
    m_connected = false;
    m_closed = false;
    m_buffer.clear();
    m_payloads.clear();
    m_socket->onConnected = [this] { m_connected = true; };
    m_socket->onRead = [this](std::string_view b) { onBytes(b); };
    m_socket->onDisconnected = [this](net::SocketError, const std::string&) {
        m_closed = true;
        m_connected = false;
    };
    if (!m_socket->connect("127.0.0.1", port))
        return false;
    // Waiting for either flag lets a refused connection return at once instead of using up the
    // time-out.
    core::RunLoop::runUntil([this] { return m_connected || m_closed; }, timeout);
    return m_connected;
}

void TradeClient::disconnect() {
    if (m_socket)
        m_socket->disconnect();
    // Payloads already queued survive this and can still be read with next(); connect() clears
    // them.
    m_socket.reset();
    m_connected = false;
}

bool TradeClient::connected() const {
    return m_connected;
}

void TradeClient::send(const std::string& text) {
    std::string gb;
    if (!tradesim::TextCodec::toGb(text, gb))
        gb = text;
    std::string payload = tradesim::Cipher::apply(m_key, gb);
    std::string frame;
    frame.push_back('\xD3');
    frame.push_back('\x07');
    // The length counts the enciphered bytes without the six-byte frame head and goes out lowest
    // byte first: 300 is sent as 2C 01 00 00.
    auto n = static_cast<std::uint32_t>(payload.size());
    for (int k = 0; k < 4; ++k)
        frame.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
    frame += payload;
    sendRaw(frame);
}

void TradeClient::sendRaw(const std::string& bytes) {
    if (m_socket)
        m_socket->write(bytes.data(), bytes.size());
}

// A read may bring part of a frame or several frames, so bytes are collected and the loop takes
// out as many complete frames as there are.
void TradeClient::onBytes(std::string_view b) {
    ++m_reads;
    m_all.append(b);
    m_buffer.append(b);
    for (;;) {
        // Skip to the marker.
        std::size_t at = m_buffer.find("\xD3\x07");
        if (at == std::string::npos) {
            // A final D3 may be the first half of a marker whose 07 comes with the next read, so
            // it is kept.
            if (!m_buffer.empty() && m_buffer.back() == '\xD3')
                m_buffer.erase(0, m_buffer.size() - 1);
            else
                m_buffer.clear();
            return;
        }
        m_buffer.erase(0, at);
        if (m_buffer.size() < 6)
            return;
        std::uint32_t n = 0;
        // The cast to unsigned char prevents sign extension; a length byte of 0x80 or more could
        // otherwise set all the higher bits.
        for (int k = 0; k < 4; ++k)
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_buffer[2 + static_cast<std::size_t>(k)]))
                 << (8 * k);
        // The incomplete frame stays at the front of the buffer, so the next read resumes at the
        // same marker.
        if (m_buffer.size() < 6 + static_cast<std::size_t>(n))
            return;
        m_payloads.push_back(m_buffer.substr(6, n));
        m_buffer.erase(0, 6 + static_cast<std::size_t>(n));
    }
}

bool TradeClient::next(std::string& payload, double timeout) {
    core::RunLoop::runUntil([this] { return !m_payloads.empty() || m_closed; }, timeout);
    // The queue decides, not the closed flag: a reply that arrived before the peer closed is still
    // delivered.
    if (m_payloads.empty())
        return false;
    payload = m_payloads.front();
    m_payloads.erase(m_payloads.begin());
    return true;
}

bool TradeClient::nextReply(ParsedReply& reply, double timeout) {
    std::string p;
    if (!next(p, timeout))
        return false;
    reply = ParsedReply::parse(p);
    return true;
}

ParsedReply TradeClient::ask(const std::string& text, double timeout) {
    send(text);
    ParsedReply r;
    // The result is ignored on purpose of the return type: on a time-out or close the caller gets
    // a default ParsedReply with no fields and no rows.
    nextReply(r, timeout);
    return r;
}

std::string header(int iphoneKey, long long reqno, const char* token, const std::string& from) {
    std::string h = "MobileType=3\r\n";
    if (token)
        h += std::string("Token=") + token + "\r\n";
    h += "IphoneKey=" + std::to_string(iphoneKey) + "\r\n";
    h += "Reqno=" + std::to_string(reqno) + "\r\n";
    h += "from=" + from + "\r\n";
    return h;
}

} // namespace tradesim_test
