#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tradesim {

// Trading frames: the u16 marker 2003 (bytes D3 07), the i32 little-endian
// payload length, then the payload. No checksum, no padding.
class Frame {
public:
    static constexpr std::uint16_t kMarker = 2003;
    static constexpr std::size_t kHeadSize = 6;

    static std::string encode(std::string_view payload);
};

// Reassembles frames from a byte stream as the client's side does: bytes
// outside a frame are skipped one by one until the marker, a head cut by the
// end of a read is completed from the next one, and a head with a negative
// length, or one above the cap, is dropped and the search resumes at the
// second byte of its length field.
class FrameReader {
public:
    explicit FrameReader(std::size_t maxPayload = 8u << 20) : m_maxPayload(maxPayload) {}

    // Feeds bytes; answers the payloads completed by them, in order.
    std::vector<std::string> feed(std::string_view bytes);

    // Bytes skipped outside frames so far (garbage, dropped heads).
    std::size_t skippedBytes() const { return m_skipped; }
    // Heads dropped for a bad length so far.
    std::size_t badHeads() const { return m_badHeads; }
    // True while a head or payload is incomplete.
    bool inFrame() const { return m_open || !m_head.empty(); }

private:
    std::size_t m_maxPayload;
    std::string m_head;    // bytes of a head being matched (0..5)
    std::string m_payload; // the payload being filled
    std::size_t m_want = 0;
    bool m_open = false;
    std::size_t m_skipped = 0;
    std::size_t m_badHeads = 0;
};

} // namespace tradesim
