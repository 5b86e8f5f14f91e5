/*
 * Manages one owned block that serves as text, raw bytes or records. New blocks come from
 * NewBlock, already zeroed, and are installed by Adopt, which drops the old block and resets the
 * record count. Most operations that replace the contents go through AllocStruct, which may keep
 * the present block when the length is unchanged, while appending, growing and deep copying build
 * the new block beside the old one and swap at the end. Text length is measured afresh up to the
 * first zero byte, so it can be shorter than the allocated length at any time.
 */
#include "base/QPVCHqDataBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"

namespace {

// Largest n a block may have: n + 2 bytes must still be a positive int32.
constexpr int64_t kMaxAlloc = INT32_MAX - 2;

// A zeroed block of n + 2 bytes, or null when n is out of range or memory is short.
std::unique_ptr<char[]> NewBlock(int64_t n) {
    if (n < 1 || n > kMaxAlloc)
        return nullptr;
    // The non-throwing form turns a shortage of memory into null, which the callers test for; they
    // do not expect an exception.
    std::unique_ptr<char[]> p(new (std::nothrow) char[static_cast<std::size_t>(n) + 2]);
    if (p)
        std::memset(p.get(), 0, static_cast<std::size_t>(n) + 2);
    return p;
}

// strlen bounded by the block: the two reserve bytes guarantee a terminator,
// but a block filled by CopyData may hold no zero inside n.
int32_t TextLen(const char* p, int32_t n) {
    if (!p || n <= 0)
        return 0;
    return static_cast<int32_t>(strnlen(p, static_cast<std::size_t>(n)));
}

} // namespace

int32_t SafeStringLen(const char* sz) {
    if (!sz)
        return 0;
    const std::size_t n = std::strlen(sz);
    // A length cut to INT32_MAX is above kMaxAlloc, so NewBlock refuses it and an oversized text
    // is not stored in part.
    return n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
}

QPVCHqDataBuffer::QPVCHqDataBuffer() = default;

QPVCHqDataBuffer::QPVCHqDataBuffer(const char* szText) {
    CopyStr(szText);
}

QPVCHqDataBuffer::~QPVCHqDataBuffer() = default;

QPVCHqDataBuffer::QPVCHqDataBuffer(const QPVCHqDataBuffer& other) {
    Copy(&other);
}

QPVCHqDataBuffer& QPVCHqDataBuffer::operator=(const QPVCHqDataBuffer& other) {
    if (this != &other) {
        // Copy leaves the target alone when the source is invalid, so assigning an empty buffer
        // has to free the old contents explicitly.
        if (other.IsValid())
            Copy(&other);
        else
            Free();
    }
    return *this;
}

QPVCHqDataBuffer::QPVCHqDataBuffer(QPVCHqDataBuffer&& other) noexcept
    : m_pBlock(std::move(other.m_pBlock)), m_nAlloc(other.m_nAlloc), m_nRecords(other.m_nRecords) {
    // The pointer move already emptied the source's block; its numbers must go to 0 as well, or
    // they would describe memory it no longer owns.
    other.m_nAlloc = 0;
    other.m_nRecords = 0;
}

QPVCHqDataBuffer& QPVCHqDataBuffer::operator=(QPVCHqDataBuffer&& other) noexcept {
    if (this != &other) {
        m_pBlock = std::move(other.m_pBlock);
        m_nAlloc = other.m_nAlloc;
        m_nRecords = other.m_nRecords;
        other.m_nAlloc = 0;
        other.m_nRecords = 0;
    }
    return *this;
}

// Releases the old block, so anything still needed from it must be copied before this call. The
// record count is cleared too, and callers that want to keep it set it again afterwards.
void QPVCHqDataBuffer::Adopt(std::unique_ptr<char[]> block, int32_t n) {
    m_pBlock = std::move(block);
    m_nAlloc = m_pBlock ? n : 0;
    m_nRecords = 0;
}

void QPVCHqDataBuffer::Free() {
    if (m_pBlock && m_nAlloc > 0) {
        m_nRecords = 0;
        m_nAlloc = 0;
        m_pBlock.reset();
    }
}

int QPVCHqDataBuffer::AllocStruct(int32_t n, int32_t nSize) {
    if (n < 1) {
        Free();
        return 0;
    }
    // An unchanged length returns at once with the old bytes and the old record count, whatever
    // nSize says. Callers that do not overwrite the whole block must therefore clear it
    // themselves.
    if (m_pBlock && n == m_nAlloc)
        return 2;
    Free();
    std::unique_ptr<char[]> block = NewBlock(n);
    if (!block)
        return 0;
    Adopt(std::move(block), n);
    // 40 bytes with a record size of 8 give 5 records; 41 bytes do not divide evenly and leave the
    // count at 0.
    if (nSize != -1 && nSize > 0 && n % nSize == 0)
        m_nRecords = n / nSize;
    return IsValid() ? 1 : 0;
}

// Both success answers, 1 and 2, yield the pointer, so the block may be fresh and zeroed or still
// hold its earlier contents.
char* QPVCHqDataBuffer::Alloc_GVu(int32_t n, int32_t nSize) {
    return AllocStruct(n, nSize) ? m_pBlock.get() : nullptr;
}

char* QPVCHqDataBuffer::GetBuffer(int32_t n) {
    // The present text length is the lower limit, so a small or negative n cannot ask for less
    // than the text needs.
    const int32_t want = std::max(n, GetLength());
    if (m_nAlloc >= want)
        return m_pBlock.get();
    // Worked out in 64 bits so that growth cannot overflow: 600 bytes grow to 1200, and 2000 bytes
    // to 3024. With 100 bytes and a request for 500, doubling gives just 200, so the next step
    // takes 500.
    int64_t size = m_nAlloc <= 1024 ? int64_t{2} * m_nAlloc : int64_t{m_nAlloc} + 1024;
    if (size < want)
        size = want;
    if (size > kMaxAlloc)
        size = kMaxAlloc;
    // Reached when the request itself is above kMaxAlloc; the old block is still in place and
    // unchanged.
    if (size < want)
        return nullptr;
    std::unique_ptr<char[]> block = NewBlock(size);
    if (!block)
        return nullptr;
    // The whole allocated length is carried over, not just the text, because the block may hold
    // records or bytes with zeros among them.
    if (m_pBlock && m_nAlloc > 0)
        std::memcpy(block.get(), m_pBlock.get(), static_cast<std::size_t>(m_nAlloc));
    // Adopt clears the record count, so it is saved here and put back: growing does not change how
    // many records are held.
    const int32_t records = m_nRecords;
    Adopt(std::move(block), static_cast<int32_t>(size));
    m_nRecords = records;
    return m_pBlock.get();
}

void QPVCHqDataBuffer::SetCount(int32_t n) {
    // Zero and negative counts are ignored here, while setM_nCount stores whatever it is given.
    if (n > 0)
        m_nRecords = n;
}

int QPVCHqDataBuffer::SetStructCount(int32_t nSize) {
    // With a remainder the earlier count stays as it was and the answer is 0.
    if (nSize > 0 && m_nAlloc % nSize == 0) {
        m_nRecords = m_nAlloc / nSize;
        return 1;
    }
    return 0;
}

int32_t QPVCHqDataBuffer::GetCount(int32_t nSize) const {
    // The zero test comes first because the remainder would otherwise divide by zero. The result
    // is computed from the allocated length and does not touch the stored count.
    if (nSize == 0 || m_nAlloc % nSize != 0)
        return 0;
    return m_nAlloc / nSize;
}

// NULL leaves the contents alone, but an empty string has length 0 and so frees the block.
void QPVCHqDataBuffer::CopyStr(const char* sz) {
    if (!sz)
        return;
    const int32_t n = SafeStringLen(sz);
    Alloc(n);
    if (IsValid())
        std::memcpy(m_pBlock.get(), sz, static_cast<std::size_t>(n));
}

// The allocated length becomes nLen even if the text is shorter: "ab" with nLen 5 gives m_cbBuffer
// 5 and GetLength 2.
void QPVCHqDataBuffer::CopynStr(const char* sz, int32_t nLen) {
    if (!sz || nLen <= 0)
        return;
    // Measure the source first: it may be this very block.
    const std::size_t len = strnlen(sz, static_cast<std::size_t>(nLen));
    std::string copy(sz, len);
    Alloc(nLen);
    if (!IsValid())
        return;
    // Alloc may have kept a block of the same length, and without this its old characters would
    // follow a shorter text.
    std::memset(m_pBlock.get(), 0, static_cast<std::size_t>(m_nAlloc));
    std::memcpy(m_pBlock.get(), copy.data(), len);
}

// Stops at the first zero byte, as CopyStr does; bytes with zeros among them go through CopyData.
void QPVCHqDataBuffer::CopyMem(const char* sz) {
    if (!sz)
        return;
    CopyStr(sz);
}

void QPVCHqDataBuffer::CopyData(const void* p, int32_t nLen) {
    if (!p || nLen <= 0)
        return;
    // Taken aside first: the source may lie inside this very block.
    std::string copy(static_cast<const char*>(p), static_cast<std::size_t>(nLen));
    Alloc(nLen);
    // No clearing is needed before this, since exactly nLen bytes are written and they fill the
    // allocated length.
    if (IsValid())
        std::memcpy(m_pBlock.get(), copy.data(), copy.size());
}

int QPVCHqDataBuffer::Copy(const QPVCHqDataBuffer* pSrc) {
    if (!pSrc || !pSrc->IsValid())
        return 0;
    if (pSrc == this)
        return 1;
    // The copy is made before the present block is given up, so a failed allocation leaves this
    // buffer as it was.
    std::unique_ptr<char[]> block = NewBlock(pSrc->m_nAlloc);
    if (!block)
        return 0;
    std::memcpy(block.get(), pSrc->m_pBlock.get(), static_cast<std::size_t>(pSrc->m_nAlloc));
    Adopt(std::move(block), pSrc->m_nAlloc);
    m_nRecords = pSrc->m_nRecords;
    return 1;
}

// The old contents go first, so sz must not point into this buffer, and text that fails the check
// leaves it empty.
void QPVCHqDataBuffer::Copy2UTF8(const char* sz) {
    Free();
    if (!sz)
        return;
    // ASCII is valid UTF-8, so one check covers both readings.
    if (core::isValidUtf8(sz))
        CopyStr(sz);
}

void QPVCHqDataBuffer::AddStr2UTF8(const char* sz) {
    Free();
    if (!sz)
        return;
    AddStr(sz, SafeStringLen(sz));
}

void QPVCHqDataBuffer::AddStr(const char* sz) {
    if (!sz)
        return;
    AddStr(sz, SafeStringLen(sz));
}

// Joins at the end of the text, not at the end of the block: 5 allocated bytes holding "ab" plus
// "cd" with nLen 2 give 7 allocated bytes holding "abcd". If the new block cannot be had, nothing
// changes.
void QPVCHqDataBuffer::AddStr(const char* sz, int32_t nLen) {
    if (!sz || nLen <= 0)
        return;
    // The piece as CopynStr would hold it: up to nLen characters.
    const std::size_t pieceLen = strnlen(sz, static_cast<std::size_t>(nLen));
    std::string piece(sz, pieceLen);
    const int64_t size = int64_t{m_nAlloc} + nLen;
    std::unique_ptr<char[]> block = NewBlock(size);
    if (!block)
        return;
    const int32_t textLen = TextLen(m_pBlock.get(), m_nAlloc);
    if (textLen > 0)
        std::memcpy(block.get(), m_pBlock.get(), static_cast<std::size_t>(textLen));
    std::memcpy(block.get() + textLen, piece.data(), piece.size());
    Adopt(std::move(block), static_cast<int32_t>(size));
}

// Appends the other buffer's text without its spare bytes. A buffer passed to itself is ignored,
// so this cannot double a text.
void QPVCHqDataBuffer::AddRef(const QPVCHqDataBuffer* pOther) {
    if (!pOther || pOther == this || !pOther->IsValid())
        return;
    const int32_t n = pOther->GetLength();
    if (n > 0)
        AddStr(pOther->m_pBlock.get(), n);
}

// A zero character adds one allocated byte but no text.
void QPVCHqDataBuffer::AddChar(char c) {
    const char piece[2] = {c, '\0'};
    AddStr(piece, 1);
}

void QPVCHqDataBuffer::AddLong(int32_t n) {
    AddLong(n, "%i");
}

void QPVCHqDataBuffer::AddLong(int32_t n, const char* szFormat) {
    if (!szFormat)
        return;
    char scratch[128] = {};
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    std::snprintf(scratch, sizeof(scratch), szFormat, n);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    AddStr(scratch);
}

void QPVCHqDataBuffer::cat(const char* lpsz, int32_t nLen, const char* lpsz1, int32_t nLen1) {
    if (!lpsz && !lpsz1)
        return;
    // A length of 0 measures the string, a negative one takes nothing, and a positive one is an
    // upper limit that also counts in full towards the allocated length.
    const int32_t n0 = lpsz ? (nLen == 0 ? SafeStringLen(lpsz) : std::max(nLen, 0)) : 0;
    const int32_t n1 = lpsz1 ? (nLen1 == 0 ? SafeStringLen(lpsz1) : std::max(nLen1, 0)) : 0;
    // Both pieces are copied before Alloc, which may free the block they point into.
    const std::string a =
        lpsz ? std::string(lpsz, strnlen(lpsz, static_cast<std::size_t>(n0))) : std::string();
    const std::string b =
        lpsz1 ? std::string(lpsz1, strnlen(lpsz1, static_cast<std::size_t>(n1))) : std::string();
    if (int64_t{n0} + n1 > kMaxAlloc)
        return;
    Alloc(n0 + n1);
    if (!IsValid())
        return;
    std::memset(m_pBlock.get(), 0, static_cast<std::size_t>(m_nAlloc));
    std::memcpy(m_pBlock.get(), a.data(), a.size());
    // The second piece follows the characters really taken: "ab" with length 5 and "c" with length
    // 0 give "abc" in 6 allocated bytes.
    std::memcpy(m_pBlock.get() + a.size(), b.data(), b.size());
}

void QPVCHqDataBuffer::catMem(const char* lpsz, int32_t nLen, const char* lpsz1, int32_t nLen1) {
    if (!lpsz && !lpsz1)
        return;
    const int32_t n0 = lpsz ? (nLen <= 0 ? SafeStringLen(lpsz) : nLen) : 0;
    const int32_t n1 = lpsz1 ? (nLen1 <= 0 ? SafeStringLen(lpsz1) : nLen1) : 0;
    if (int64_t{n0} + n1 > kMaxAlloc)
        return;
    // Exactly n0 bytes are read, zeros included, so the caller must really have that many; cat
    // would stop at the first zero.
    const std::string a = lpsz ? std::string(lpsz, static_cast<std::size_t>(n0)) : std::string();
    const std::string b = lpsz1 ? std::string(lpsz1, static_cast<std::size_t>(n1)) : std::string();
    Alloc(n0 + n1);
    if (!IsValid())
        return;
    std::memcpy(m_pBlock.get(), a.data(), a.size());
    // Placed at n0 whatever the first piece holds. Together the pieces fill the block, so no
    // clearing is needed.
    std::memcpy(m_pBlock.get() + n0, b.data(), b.size());
}

int32_t QPVCHqDataBuffer::GetLength() const {
    if (!IsValid())
        return 0;
    return TextLen(m_pBlock.get(), m_nAlloc);
}

char QPVCHqDataBuffer::GetAt(int32_t nIndex) const {
    if (!IsValid() || nIndex < 0 || nIndex >= m_nAlloc)
        return 0;
    return m_pBlock[static_cast<std::size_t>(nIndex)];
}

// n must be below the allocated length: with 5 bytes holding "hello", 4 gives "hell", while 5
// answers "" and leaves pDest alone. A returned text belongs to pDest and lasts until that buffer
// changes its block.
const char* QPVCHqDataBuffer::Left(int32_t n, QPVCHqDataBuffer* pDest) const {
    if (!IsValid() || !pDest || n >= m_nAlloc)
        return "";
    if (pDest == this)
        return "";
    if (n <= 0) {
        // Nothing to take: the destination holds the empty text.
        pDest->Free();
        return "";
    }
    pDest->CopynStr(m_pBlock.get(), n);
    return pDest->IsValid() ? pDest->m_pBlock.get() : "";
}

const char* QPVCHqDataBuffer::Right(int32_t n, QPVCHqDataBuffer* pDest) const {
    if (!IsValid() || !pDest || n <= 0 || n > m_nAlloc || pDest == this)
        return "";
    // Counts back from the allocated end, not from the end of the text: with "hello" in 5 bytes, n
    // = 2 starts at offset 3 and gives "lo". Unlike Left, the full length is accepted.
    pDest->CopynStr(m_pBlock.get() + (m_nAlloc - n), n);
    return pDest->IsValid() ? pDest->m_pBlock.get() : "";
}

const char* QPVCHqDataBuffer::Mid(int32_t nStart, QPVCHqDataBuffer* pDest, int32_t nLen) const {
    if (!IsValid() || !pDest || nStart < 0 || nStart >= m_nAlloc || pDest == this)
        return "";
    // Everything from nStart is copied first and then cut to nLen. From "abcdef", start 1 and
    // length 2 copy "bcdef" and clear it after "bc", so pDest keeps 5 allocated bytes. An nLen of
    // 0 or less keeps all of it.
    const int32_t copied = m_nAlloc - nStart;
    pDest->CopynStr(m_pBlock.get() + nStart, copied);
    if (!pDest->IsValid())
        return "";
    if (nLen > 0 && nLen < copied)
        std::memset(pDest->m_pBlock.get() + nLen, 0, static_cast<std::size_t>(pDest->m_nAlloc - nLen));
    return pDest->m_pBlock.get();
}

std::string QPVCHqDataBuffer::GetNsString() const {
    if (!IsValid())
        return std::string();
    return AllocMultChar(m_pBlock.get());
}

// The answer is a byte offset, and the search ends at the first zero byte. An empty sz is found at
// 0.
int32_t QPVCHqDataBuffer::Find(const char* sz) const {
    if (!IsValid() || !sz)
        return -1;
    const char* hit = std::strstr(m_pBlock.get(), sz);
    return hit ? static_cast<int32_t>(hit - m_pBlock.get()) : -1;
}

int32_t QPVCHqDataBuffer::ReverseFind(char c) const {
    if (!IsValid())
        return -1;
    for (int32_t i = GetLength() - 1; i >= 0; --i) {
        if (m_pBlock[static_cast<std::size_t>(i)] == c)
            return i;
    }
    return -1;
}

int QPVCHqDataBuffer::Compare(const char* sz) const {
    if (!IsValid() || !sz)
        return -1;
    const int32_t n = GetLength();
    // Different lengths answer -1 whichever text would sort first, so the result tests equality
    // and cannot be used for sorting.
    if (n != SafeStringLen(sz))
        return -1;
    return std::strncmp(m_pBlock.get(), sz, static_cast<std::size_t>(n));
}

int QPVCHqDataBuffer::CompareNoCase(const char* sz) const {
    if (!IsValid() || !sz)
        return -1;
    const int32_t n = GetLength();
    if (n != SafeStringLen(sz))
        return -1;
    return QPVAsciiStrnCaseCmp(m_pBlock.get(), sz, static_cast<std::size_t>(n));
}

// Spare bytes behind the text count as well, so two buffers with the same text but different
// allocated lengths are not equal here.
int QPVCHqDataBuffer::CompareMem(const void* p, int32_t nLen) const {
    if (!IsValid() || !p || nLen != m_nAlloc)
        return -1;
    return std::memcmp(m_pBlock.get(), p, static_cast<std::size_t>(nLen));
}

int QPVCHqDataBuffer::CompareMem(const QPVCHqDataBuffer* pOther) const {
    if (!pOther || !pOther->IsValid())
        return -1;
    return CompareMem(pOther->m_pBlock.get(), pOther->m_nAlloc);
}

void QPVCHqDataBuffer::Trim() {
    if (IsValid())
        QPVVraAllTrim(m_pBlock.get());
}

void QPVCHqDataBuffer::TrimLeft() {
    if (IsValid())
        QPVVraLTrim(m_pBlock.get());
}

void QPVCHqDataBuffer::TrimRight() {
    if (IsValid())
        QPVVraRTrim(m_pBlock.get());
}

QPVCHqDataBuffer* QPVCHqDataBuffer::MakeUpper() {
    if (IsValid())
        QPVVraMakeUpper(m_pBlock.get());
    return this;
}

QPVCHqDataBuffer* QPVCHqDataBuffer::MakeLower() {
    if (IsValid())
        QPVVraMakeLower2(m_pBlock.get());
    return this;
}

int QPVCHqDataBuffer::Replace(const char* szOld, const char* szNew) {
    // An empty search text has to be refused, because it matches everywhere and the counting loop
    // would not move forward.
    if (!szOld || !*szOld || !IsValid())
        return 0;
    // Private copies are needed because the arguments may point into this block, which GetBuffer
    // may replace and the loop rewrites.
    const std::string oldStr(szOld);
    const std::string newStr(szNew ? szNew : "");
    const std::size_t oldLen = oldStr.size();
    const std::size_t newLen = newStr.size();

    // Count without overlap, left to right.
    int64_t count = 0;
    const int32_t textLen = GetLength();
    for (const char* p = std::strstr(m_pBlock.get(), szOld); p; p = std::strstr(p + oldLen, szOld))
        ++count;
    if (count == 0)
        return 0;

    // Replacing "-" by "--" in "a-b-c" gives 5 + 2 * (2 - 1) = 7.
    const int64_t finalLen =
        int64_t{textLen} + count * (static_cast<int64_t>(newLen) - static_cast<int64_t>(oldLen));
    if (finalLen > kMaxAlloc)
        return 0;
    // The length moves steadily from textLen to finalLen during the loop, so room for the larger
    // of the two covers every step in between.
    if (!GetBuffer(static_cast<int32_t>(std::max<int64_t>(finalLen, textLen))))
        return 0;

    // Fetched after GetBuffer, since growing may have moved the text to another block.
    char* base = m_pBlock.get();
    std::size_t curLen = static_cast<std::size_t>(textLen);
    std::size_t pos = 0;
    int done = 0;
    while (done < count) {
        const char* hit = std::strstr(base + pos, oldStr.c_str());
        if (!hit)
            break;
        const std::size_t at = static_cast<std::size_t>(hit - base);
        const std::size_t tail = curLen - at - oldLen;
        // The tail shifts before the new text goes in, and the two ranges may overlap. In "a-b-c"
        // the first hit is at 1, so the 3 bytes "b-c" move to offset 3 and curLen becomes 6.
        std::memmove(base + at + newLen, base + at + oldLen, tail);
        std::memcpy(base + at, newStr.data(), newLen);
        curLen = curLen - oldLen + newLen;
        // Ends the text at its new length, so that the next search does not run into leftovers
        // when the text has shrunk.
        base[curLen] = '\0';
        // Continuing behind the inserted text keeps a replacement such as "a" by "aa" from
        // matching itself again.
        pos = at + newLen;
        ++done;
    }
    base[static_cast<std::size_t>(finalLen)] = '\0';
    return done;
}

int QPVCHqDataBuffer::Replace(char chOld, char chNew) {
    if (chOld == chNew || !IsValid())
        return 0;
    int count = 0;
    // Measured once before the loop, so a chNew of zero shortens the text but later matches are
    // still changed and counted.
    const int32_t n = GetLength();
    for (int32_t i = 0; i < n; ++i) {
        if (m_pBlock[static_cast<std::size_t>(i)] == chOld) {
            m_pBlock[static_cast<std::size_t>(i)] = chNew;
            ++count;
        }
    }
    return count;
}

int QPVCHqDataBuffer::RemoveChar(char c) {
    const char old[2] = {c, '\0'};
    return Replace(old, "");
}

void QPVCHqDataBuffer::CopyRightAndMove(int32_t nStart, int32_t nMoveLen) {
    if (IsEmpty() || nStart < 0)
        return;
    const int32_t len = GetLength();
    // A start at or behind the end, or a length of 0, leaves an empty text but keeps the block.
    if (nStart >= len || nMoveLen == 0) {
        m_pBlock[0] = '\0';
        return;
    }
    const int32_t rest = len - nStart;
    // A count beyond the text would move bytes that are not there.
    const int32_t count = (nMoveLen < 0 || nMoveLen > rest) ? rest : nMoveLen;
    // The ranges may overlap, hence memmove. "abcdef" with start 2 and length 3 becomes "cde".
    std::memmove(m_pBlock.get(), m_pBlock.get() + nStart, static_cast<std::size_t>(count));
    m_pBlock[static_cast<std::size_t>(count)] = '\0';
}

const char* QPVCHqDataBuffer::FormatWebItem(const char* szFormat, uint32_t nColor, const char* sz,
                                            int32_t nLen) {
    if (!szFormat)
        return "";
    const int32_t n = std::max(nLen, 0);
    // Taken before Alloc, which may free the block that sz points into.
    const std::string text = sz ? std::string(sz, strnlen(sz, static_cast<std::size_t>(n))) : std::string();
    // Room for the format, the text and 64 more bytes for the three numbers, which are at most 3
    // digits each in plain decimal.
    const int64_t size = int64_t{SafeStringLen(szFormat)} + n + 64;
    if (size > kMaxAlloc || !Alloc(static_cast<int32_t>(size)))
        return "";
    std::memset(m_pBlock.get(), 0, static_cast<std::size_t>(m_nAlloc));
    const int r = static_cast<int>((nColor >> 16) & 0xFF);
    const int g = static_cast<int>((nColor >> 8) & 0xFF);
    const int b = static_cast<int>(nColor & 0xFF);
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    // The format must take three ints and then a string, in this order. The extra byte in the
    // limit is one of the reserve bytes and holds the terminator; longer output is cut.
    std::snprintf(m_pBlock.get(), static_cast<std::size_t>(m_nAlloc) + 1, szFormat, r, g, b, text.c_str());
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    return m_pBlock.get();
}
