/*
 * Builds request payloads, sends them over a loopback socket and cuts the received bytes back into
 * frames for the tests to inspect. The builders and splitters work on bare payloads; frameOf adds
 * the eight-byte head just before sending, and the parser removes it on arrival. Socket callbacks
 * fill the buffers and flags of WireClient, and the wait methods run the event loop until those
 * change. A test therefore waits for the connection, sends, and waits for frames before it reads
 * the last one.
 */
#pragma once
// The tests' own client of the quote protocol: a raw loopback socket, a frame
// reader written from the byte tables (with the client's tolerance of junk
// between frames), and little-endian field access. Nothing here comes from
// the simulator's code.
#include "platform/core/RunLoop.h"
#include "platform/net/AsyncSocket.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qtest {

// Low byte first: 01 0A reads as 0x0A01. The casts to unsigned bytes stop a byte of 0x80 or more
// from spreading its sign. A field past the end reads as 0, so check the size where zero is a
// valid value.
inline std::uint16_t u16(const std::string& b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8) : 0;
}
inline std::int16_t i16(const std::string& b, std::size_t at) { return static_cast<std::int16_t>(u16(b, at)); }
inline std::uint32_t u32(const std::string& b, std::size_t at) {
    // The upper half is widened before the shift, because a 16-bit value would be promoted to int
    // and could overflow it.
    return at + 4 <= b.size() ? static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16 : 0;
}
inline std::int32_t i32(const std::string& b, std::size_t at) { return static_cast<std::int32_t>(u32(b, at)); }
inline float f32(const std::string& b, std::size_t at) {
    std::uint32_t u = u32(b, at);
    float f;
    // Copies the bits; a numeric conversion would change them.
    std::memcpy(&f, &u, 4);
    return f;
}
inline std::string text(const std::string& b, std::size_t at, std::size_t n) {
    // substr throws when the start lies past the end, hence the check; a length that reaches too
    // far is simply clipped.
    if (at >= b.size())
        return {};
    std::string s = b.substr(at, n);
    auto z = s.find('\0');
    return z == std::string::npos ? s : s.substr(0, z);
}

inline void put16(std::string& b, std::size_t at, std::uint16_t v) {
    // Writing past the end grows the string with zeros, which compoundOf relies on for its length
    // table.
    if (b.size() < at + 2)
        b.resize(at + 2, '\0');
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// A request head: type, index, key, the code (type and text) in the private
// key and at 20 when `withCode`; m_nSize; option. Zero-padded to `size`.
inline std::string ask(std::uint16_t type, std::size_t size, std::uint8_t index = 0, std::uint32_t key = 0,
                       std::uint16_t codeType = 0, const std::string& code = "", std::int16_t mSize = 1,
                       std::uint16_t option = 0) {
    std::string b(size, '\0');
    put16(b, 0, type);
    b[2] = static_cast<char>(index);
    put32(b, 4, key);
    if (codeType) {
        put16(b, 8, codeType);
        // Copies at most six characters and replaces as many, so the string keeps its length and a
        // shorter code stays zero-padded. The put16 before it guarantees that offset 10 exists.
        b.replace(10, code.size() < 6 ? code.size() : 6, code.substr(0, 6));
        put16(b, 20, codeType);
        b.replace(22, code.size() < 6 ? code.size() : 6, code.substr(0, 6));
    }
    put16(b, 16, static_cast<std::uint16_t>(mSize));
    put16(b, 18, option);
    // The writes above may have grown the string past a small size; this cuts it back.
    b.resize(size, '\0');
    return b;
}

inline std::string frameOf(const std::string& payload) {
    std::string f = "2003";
    f.resize(8);
    // The length leaves out the head: a 28-byte payload makes a 36-byte frame.
    put32(f, 4, static_cast<std::uint32_t>(payload.size()));
    return f + payload;
}

inline std::string compoundOf(const std::vector<std::string>& asks) {
    std::string b(18, '\0');
    put16(b, 0, 0x8FFE);
    put16(b, 16, static_cast<std::uint16_t>(asks.size()));
    // The whole length table must be written before any ask is appended, as the first ask starts
    // where the table ends. Two 28-byte asks give 18 + 4 + 56 = 78 bytes.
    for (std::size_t i = 0; i < asks.size(); ++i)
        put16(b, 18 + 2 * i, static_cast<std::uint16_t>(asks[i].size()));
    for (auto& a : asks)
        b += a;
    return b;
}

// Inflates a 0x8001 envelope; answers false for a damaged one.
inline bool unzip(const std::string& e, std::string& out) {
    if (u16(e, 0) != 0x8001)
        return false;
    std::int32_t clen = i32(e, 4), ulen = i32(e, 8);
    // The signs are checked before the casts, which would turn a negative length into a huge one.
    // The 12 is the envelope head: type, packed length at 4, plain length at 8.
    if (clen <= 0 || ulen <= 0 || static_cast<std::size_t>(clen) + 12 > e.size())
        return false;
    out.assign(static_cast<std::size_t>(ulen), '\0');
    uLongf n = static_cast<uLongf>(ulen);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(e.data() + 12),
                   static_cast<uLong>(clen)) != Z_OK ||
        n != static_cast<uLongf>(ulen))
        return false;
    return true;
}

// Splits a compound answer into its parts; false when its counts do not fit.
inline bool parts(const std::string& a, std::vector<std::string>& out) {
    // Parts are appended to out without clearing it, and those found before a failure stay there.
    int n = i16(a, 16);
    if (n < 0 || 18 + 2 * static_cast<std::size_t>(n) > a.size())
        return false;
    std::size_t at = 18 + 2 * static_cast<std::size_t>(n);
    for (int i = 0; i < n; ++i) {
        std::size_t len = u16(a, 18 + 2 * static_cast<std::size_t>(i));
        if (at + len > a.size())
            return false;
        out.push_back(a.substr(at, len));
        at += len;
    }
    return true;
}

// One client connection: frames in, frames out.
class WireClient {
public:
    explicit WireClient(std::uint16_t port) {
        // The callbacks are set before connect so that no event is missed. They hold this, so the
        // object must stay where it was built.
        m_sock.onConnected = [this] { m_connected = true; };
        m_sock.onRead = [this](std::string_view b) {
            // m_raw keeps everything received, while parse consumes m_buf.
            m_raw.append(b);
            m_buf.append(b);
            ++m_reads;
            parse();
        };
        m_sock.onDisconnected = [this](net::SocketError, const std::string&) { m_closed = true; };
        m_sock.connect("127.0.0.1", port);
    }

    bool waitConnected(double s = 5) {
        // A close ends the wait as well, so a refused connection does not cost the full timeout.
        return core::RunLoop::runUntil([this] { return m_connected || m_closed; }, s) && m_connected;
    }
    void sendPayload(const std::string& p) { m_sock.writeString(frameOf(p)); }
    void sendRaw(const std::string& bytes) { m_sock.writeString(bytes); }
    // The login ask of the reference bytes.
    void login() {
        // 148 bytes plus the head make the 156 of the reference frame.
        std::string p(148, '\0');
        put16(p, 0, 0x0122);
        put32(p, 4, 0x0205);
        put16(p, 16, 16);
        put16(p, 18, 0x8040);
        sendPayload(p);
    }
    bool waitFrames(std::size_t n, double s = 5) {
        return core::RunLoop::runUntil([&] { return m_frames.size() >= n || m_closed; }, s) && m_frames.size() >= n;
    }
    bool waitClosed(double s = 5) {
        return core::RunLoop::runUntil([&] { return m_closed; }, s);
    }
    // Sends a request and waits for its n frames (after those already in).
    bool request(const std::string& payload, std::size_t n = 1, double s = 5) {
        // Counted before sending. n must match the frames the ask brings, or last() may show an
        // earlier one.
        std::size_t have = m_frames.size();
        sendPayload(payload);
        return waitFrames(have + n, s);
    }

    std::vector<std::string>& frames() { return m_frames; }
    // Needs at least one frame; back() on an empty vector is undefined.
    const std::string& last() const { return m_frames.back(); }
    const std::string& raw() const { return m_raw; }
    int reads() const { return m_reads; }
    int skippedBytes() const { return m_skipped; }
    int badHeads() const { return m_badHeads; }
    bool closed() const { return m_closed; }
    net::AsyncSocket& socket() { return m_sock; }

private:
    // The frame search: "2003" then an i32 length; junk is skipped; a negative
    // length drops the head.
    void parse() {
        // One read may hold several frames or a piece of one, so this loops until the rest is
        // incomplete and leaves that for the next read.
        for (;;) {
            std::size_t p = m_buf.find("2003");
            if (p == std::string::npos) {
                // The last three bytes may be the start of a "2003" split between reads, so they
                // are kept and not yet counted as skipped.
                std::size_t keep = m_buf.size() < 3 ? m_buf.size() : 3;
                m_skipped += static_cast<int>(m_buf.size() - keep);
                m_buf.erase(0, m_buf.size() - keep);
                return;
            }
            m_skipped += static_cast<int>(p);
            m_buf.erase(0, p);
            if (m_buf.size() < 8)
                return;
            std::int32_t len = i32(m_buf, 4);
            if (len < 0) {
                ++m_badHeads;
                // Drops only the "2003", so a good head right behind the bad length is still
                // found.
                m_buf.erase(0, 4);
                continue;
            }
            if (m_buf.size() < 8 + static_cast<std::size_t>(len))
                return;
            // A length of zero stores an empty frame.
            m_frames.push_back(m_buf.substr(8, static_cast<std::size_t>(len)));
            m_buf.erase(0, 8 + static_cast<std::size_t>(len));
        }
    }

    net::AsyncSocket m_sock;
    std::string m_buf, m_raw;
    std::vector<std::string> m_frames;
    bool m_connected = false, m_closed = false;
    int m_reads = 0, m_skipped = 0, m_badHeads = 0;
};

} // namespace qtest
