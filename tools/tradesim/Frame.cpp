/*
 * Wraps payloads into frames and recovers them from a stream cut at arbitrary places. The reader
 * alternates between matching a head and filling a payload, and keeps its progress in members
 * between calls, so one reader must serve one stream and get its bytes in order.
 */
#include "Frame.h"

namespace tradesim {

std::string Frame::encode(std::string_view payload) {
    std::string out;
    out.reserve(kHeadSize + payload.size());
    // The reader takes this field as a signed 32-bit number, so a payload must stay below 2 GiB. A
    // length of 300 goes out as 2C 01 00 00.
    auto n = static_cast<std::uint32_t>(payload.size());
    out.push_back(static_cast<char>(kMarker & 0xFF));
    out.push_back(static_cast<char>(kMarker >> 8));
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((n >> (8 * k)) & 0xFF));
    out.append(payload);
    return out;
}

std::vector<std::string> FrameReader::feed(std::string_view bytes) {
    std::vector<std::string> done;
    std::size_t pos = 0;
    // A dropped head's length bytes are examined again; they are pushed back
    // in front of the rest of the read.
    std::string pending;
    // Bytes given back by a dropped head come before unread input, which keeps the stream order.
    auto next = [&](unsigned char& c) -> bool {
        if (!pending.empty()) {
            c = static_cast<unsigned char>(pending.front());
            pending.erase(0, 1);
            return true;
        }
        if (pos < bytes.size()) {
            c = static_cast<unsigned char>(bytes[pos++]);
            return true;
        }
        return false;
    };
    for (;;) {
        if (m_open) {
            if (pending.empty()) {
                // Copies as much as is there in one go: with 10 wanted, 4 held and 3 unread, it
                // takes 3 and the rest waits for the next feed.
                std::size_t take = std::min(m_want - m_payload.size(), bytes.size() - pos);
                m_payload.append(bytes.substr(pos, take));
                pos += take;
            } else {
                unsigned char c;
                if (!next(c))
                    break;
                m_payload.push_back(static_cast<char>(c));
            }
            if (m_payload.size() == m_want) {
                done.push_back(std::move(m_payload));
                // A moved-from string has no guaranteed content, so it is emptied before the next
                // payload.
                m_payload.clear();
                m_open = false;
                continue;
            }
            if (pos >= bytes.size() && pending.empty())
                break;
            continue;
        }
        unsigned char c;
        if (!next(c))
            break;
        if (m_head.empty()) {
            if (c == (Frame::kMarker & 0xFF))
                m_head.push_back(static_cast<char>(c));
            else
                ++m_skipped;
            continue;
        }
        if (m_head.size() == 1) {
            if (c == (Frame::kMarker >> 8)) {
                m_head.push_back(static_cast<char>(c));
            } else {
                // The failed byte may itself start a marker.
                ++m_skipped;
                // In D3 D3 07 the first D3 is skipped, the second is kept as a new start, and 07
                // then completes the marker.
                m_head.clear();
                if (c == (Frame::kMarker & 0xFF))
                    m_head.push_back(static_cast<char>(c));
                else
                    ++m_skipped;
            }
            continue;
        }
        m_head.push_back(static_cast<char>(c));
        if (m_head.size() < Frame::kHeadSize)
            continue;
        // Each byte passes through unsigned char, because a negative char would otherwise spread
        // its sign into the higher bits.
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_head[2 + static_cast<std::size_t>(k)]))
                 << (8 * k);
        auto len = static_cast<std::int32_t>(u);
        if (len < 0 || static_cast<std::size_t>(len) > m_maxPayload) {
            ++m_badHeads;
            // The marker and the first length byte are given up, and the other three bytes are
            // examined again. With the default cap, D3 07 FF D3 07 02 is dropped for its length,
            // and D3 07 02 then begins a new head.
            m_skipped += 3;
            // The search resumes at the second byte of the length field.
            std::string again = m_head.substr(3);
            again.append(pending);
            pending = std::move(again);
            m_head.clear();
            continue;
        }
        m_head.clear();
        m_want = static_cast<std::size_t>(len);
        m_payload.clear();
        m_open = true;
        // A frame of length zero is complete with its head and answers an empty string.
        if (m_want == 0) {
            done.emplace_back();
            m_open = false;
        }
    }
    return done;
}

} // namespace tradesim
