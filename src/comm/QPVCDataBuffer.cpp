/*
 * Owns one raw block and keeps its counters in step, so that 0 <= progress <= length <= capacity.
 * Alloc frees the old block first, so a failed allocation leaves the buffer empty. The copy
 * methods go through Alloc and replace the content.
 */
#include "comm/QPVCDataBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>
#include <utility>

int QPVCDataBuffer::Alloc(int32_t n) {
    Free();
    if (n <= 0)
        return 0;
    m_pBlock.reset(new (std::nothrow) char[static_cast<std::size_t>(n)]());
    if (!m_pBlock)
        return 0;
    m_nCapacity = n;
    m_nLength = n;
    m_nProgress = 0;
    return 1;
}

void QPVCDataBuffer::Free() {
    m_pBlock.reset();
    m_nCapacity = 0;
    m_nLength = 0;
    m_nProgress = 0;
}

void QPVCDataBuffer::Wipe() {
    // The wipe covers the capacity, not the length, because setM_cbBuffer may have made the length
    // shorter than the data.
    if (m_pBlock)
        explicit_bzero(m_pBlock.get(), static_cast<std::size_t>(m_nCapacity));
    Free();
}

void QPVCDataBuffer::CopyStr(const char* sz) {
    if (!sz || !*sz)
        return;
    std::size_t n = std::strlen(sz);
    if (n > static_cast<std::size_t>(INT32_MAX))
        return;
    CopynStr(sz, static_cast<int32_t>(n));
}

// sz must not point into this buffer's own block, which Alloc frees before the copy.
void QPVCDataBuffer::CopynStr(const char* sz, int32_t n) {
    if (!sz || n <= 0)
        return;
    if (Alloc(n))
        std::memcpy(m_pBlock.get(), sz, static_cast<std::size_t>(n));
}

void QPVCDataBuffer::setM_cbBuffer(int32_t n) {
    m_nLength = std::clamp(n, 0, m_nCapacity);
    // Shortening pulls the index along: length 100 with index 80, set to 50, gives index 50.
    m_nProgress = std::min(m_nProgress, m_nLength);
}

void QPVCDataBuffer::setM_nIndex(int32_t n) {
    m_nProgress = std::clamp(n, 0, m_nLength);
}

void QPVCDataBuffer::Swap(QPVCDataBuffer& other) noexcept {
    std::swap(m_pBlock, other.m_pBlock);
    std::swap(m_nCapacity, other.m_nCapacity);
    std::swap(m_nLength, other.m_nLength);
    std::swap(m_nProgress, other.m_nProgress);
}
