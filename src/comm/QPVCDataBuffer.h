#pragma once
#include <cstdint>
#include <memory>

// The raw block of the session's send and receive paths: an owned, zero-filled
// block with a length and a progress index (bytes sent or received so far).
// It holds a packet exactly when m_pszBuffer() is not NULL.
class QPVCDataBuffer {
public:
    QPVCDataBuffer() = default;
    ~QPVCDataBuffer() { Free(); }
    QPVCDataBuffer(const QPVCDataBuffer&) = delete;
    QPVCDataBuffer& operator=(const QPVCDataBuffer&) = delete;

    // Frees first; n <= 0 gives 0. Otherwise a zero-filled block of n bytes,
    // length n, index 0, and 1 (0 when the allocation fails).
    int Alloc(int32_t n);
    void Free();
    // Zeroes the block, then frees it (blocks that held trading requests).
    void Wipe();
    // Nothing for NULL or ""; otherwise the characters without the terminator.
    void CopyStr(const char* sz);
    // Nothing for NULL or n <= 0; otherwise the n bytes.
    void CopynStr(const char* sz, int32_t n);
    void Swap(QPVCDataBuffer& other) noexcept;

    char* m_pszBuffer() const { return m_pBlock.get(); }
    int32_t m_cbBuffer() const { return m_nLength; }
    int32_t m_nIndex() const { return m_nProgress; }
    // The setters never allocate: a length is kept inside the block allocated,
    // and the index inside the length.
    void setM_cbBuffer(int32_t n);
    void setM_nIndex(int32_t n);
    // Bytes allocated (the length may be set shorter, never longer).
    int32_t Capacity() const { return m_nCapacity; }

private:
    std::unique_ptr<char[]> m_pBlock;
    int32_t m_nCapacity = 0;
    int32_t m_nLength = 0;
    int32_t m_nProgress = 0;
};
