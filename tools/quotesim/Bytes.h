#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quotesim {

// Little-endian packed writer over a growing byte string. Every record of the
// quote protocol is built with it, field by field at fixed offsets, so a wrong
// offset shows up as a wrong byte in a test rather than as a struct layout.
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t size) : m_b(size, '\0') {}

    std::size_t size() const { return m_b.size(); }
    const std::string& bytes() const { return m_b; }
    std::string take() { return std::move(m_b); }

    // Appending.
    ByteWriter& u8(std::uint8_t v) { m_b.push_back(static_cast<char>(v)); return *this; }
    ByteWriter& u16(std::uint16_t v) { return le(v, 2); }
    ByteWriter& i16(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    ByteWriter& u32(std::uint32_t v) { return le(v, 4); }
    ByteWriter& i32(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return le(u, 4);
    }
    ByteWriter& raw(std::string_view s) { m_b.append(s.data(), s.size()); return *this; }
    ByteWriter& zeros(std::size_t n) { m_b.append(n, '\0'); return *this; }
    // Text in a fixed field: cut to the field, NUL-padded, not terminated when full.
    ByteWriter& fixed(std::string_view s, std::size_t field) {
        std::size_t n = s.size() < field ? s.size() : field;
        m_b.append(s.data(), n);
        m_b.append(field - n, '\0');
        return *this;
    }

    // Writing at an offset inside what exists (grows when needed).
    void putU16(std::size_t at, std::uint16_t v) { put(at, v, 2); }
    void putI16(std::size_t at, std::int16_t v) { put(at, static_cast<std::uint16_t>(v), 2); }
    void putU32(std::size_t at, std::uint32_t v) { put(at, v, 4); }
    void putI32(std::size_t at, std::int32_t v) { put(at, static_cast<std::uint32_t>(v), 4); }
    void putRaw(std::size_t at, std::string_view s) {
        if (m_b.size() < at + s.size())
            m_b.resize(at + s.size(), '\0');
        std::memcpy(&m_b[at], s.data(), s.size());
    }

private:
    ByteWriter& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            m_b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    void put(std::size_t at, std::uint64_t v, int n) {
        if (m_b.size() < at + n)
            m_b.resize(at + n, '\0');
        for (int i = 0; i < n; ++i)
            m_b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    std::string m_b;
};

// Bounds-checked little-endian reads over received bytes: a field that lies
// (partly) outside the bytes reads as 0 and marks the reader as short.
class ByteReader {
public:
    explicit ByteReader(std::string_view b) : m_b(b) {}

    std::size_t size() const { return m_b.size(); }
    bool has(std::size_t at, std::size_t n) const { return at <= m_b.size() && n <= m_b.size() - at; }

    std::uint8_t u8(std::size_t at) const { return static_cast<std::uint8_t>(get(at, 1)); }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(get(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(get(at, 4)); }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(get(at, 4))); }
    float f32(std::size_t at) const {
        std::uint32_t u = u32(at);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    std::string_view slice(std::size_t at, std::size_t n) const {
        if (!has(at, n))
            return {};
        return m_b.substr(at, n);
    }
    // A fixed text field up to its first NUL.
    std::string text(std::size_t at, std::size_t field) const {
        std::string_view s = slice(at, field);
        std::size_t z = s.find('\0');
        return std::string(z == std::string_view::npos ? s : s.substr(0, z));
    }
    bool shortRead() const { return m_short; }

private:
    std::uint64_t get(std::size_t at, int n) const {
        if (!has(at, static_cast<std::size_t>(n))) {
            m_short = true;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_b[at + i])) << (8 * i);
        return v;
    }
    std::string_view m_b;
    mutable bool m_short = false;
};

} // namespace quotesim
