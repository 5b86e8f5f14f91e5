#include "base/QPVSecret.h"

#include <cstring>

void QPVWipeString(std::string& s) {
    if (!s.empty())
        explicit_bzero(s.data(), s.size());
    s.clear();
}

void QPVSecret::Set(std::string_view value) {
    Clear();
    // Reserve first so that appending never reallocates and leaves a copy behind.
    m_value.reserve(value.size());
    m_value.append(value);
}

void QPVSecret::Clear() {
    // Wipe the whole capacity: a shorter secret may have followed a longer one.
    if (m_value.capacity() > 0) {
        m_value.resize(m_value.capacity());
        explicit_bzero(m_value.data(), m_value.size());
    }
    m_value.clear();
}
