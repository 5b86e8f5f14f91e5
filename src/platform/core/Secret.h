#pragma once
// Storage for secrets typed by the user (passwords): memory that held one is
// zeroed before it is changed, cleared or given back, so that no copy of an
// old password lingers in freed memory or in a string's spare capacity.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

// Zeroes `n` bytes in a way the compiler may not drop as a dead store.
void secureWipe(void* p, std::size_t n);

// Zeroes a string's whole buffer (its spare capacity and the short-string
// buffer included), then empties it.
template <class C, class T, class A> void secureWipe(std::basic_string<C, T, A>& s) {
    s.resize(s.capacity());
    secureWipe(s.data(), s.size() * sizeof(C));
    s.clear();
}

// A secret's characters in a buffer of exactly their size, never shared:
// every change builds the new text in a fresh buffer and wipes the old one.
template <class C> class SecretBuffer {
    static_assert(std::is_trivially_copyable_v<C>);

public:
    SecretBuffer() = default;
    explicit SecretBuffer(std::basic_string_view<C> s) { assign(s); }
    SecretBuffer(const SecretBuffer& o) { assign(o.view()); }
    SecretBuffer& operator=(const SecretBuffer& o) {
        if (this != &o)
            assign(o.view());
        return *this;
    }
    SecretBuffer(SecretBuffer&& o) noexcept : m_data(std::move(o.m_data)), m_size(o.m_size) { o.m_size = 0; }
    SecretBuffer& operator=(SecretBuffer&& o) noexcept {
        if (this != &o) {
            clear();
            m_data = std::move(o.m_data);
            m_size = o.m_size;
            o.m_size = 0;
        }
        return *this;
    }
    ~SecretBuffer() { clear(); }

    std::basic_string_view<C> view() const { return {m_data.get(), m_size}; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void assign(std::basic_string_view<C> s) { replace(0, m_size, s, true); }
    // `len` characters at `pos` become `with` (both clamped to the text).
    void replace(std::size_t pos, std::size_t len, std::basic_string_view<C> with) { replace(pos, len, with, false); }
    void clear() {
        if (m_data)
            secureWipe(m_data.get(), m_size * sizeof(C));
        m_data.reset();
        m_size = 0;
    }

private:
    void replace(std::size_t pos, std::size_t len, std::basic_string_view<C> with, bool whole) {
        if (whole) {
            pos = 0;
            len = m_size;
        }
        pos = pos < m_size ? pos : m_size;
        len = len < m_size - pos ? len : m_size - pos;
        const std::size_t n = m_size - len + with.size();
        std::unique_ptr<C[]> next = n ? std::make_unique<C[]>(n) : nullptr;
        std::size_t k = 0;
        for (std::size_t i = 0; i < pos; ++i)
            next[k++] = m_data[i];
        for (C c : with)
            next[k++] = c;
        for (std::size_t i = pos + len; i < m_size; ++i)
            next[k++] = m_data[i];
        clear();
        m_data = std::move(next);
        m_size = n;
    }

    std::unique_ptr<C[]> m_data;
    std::size_t m_size = 0;
};

} // namespace core
