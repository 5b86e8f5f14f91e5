#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The one owned memory block of the system: a growing C string, a raw byte
// buffer or an array of fixed-size C records, depending on the operations used.
//
// A block allocated for n bytes always has n + 2 zeroed bytes, so a buffer
// filled with up to n characters is a terminated C string. m_cbBuffer() is the
// allocated length n, not the text length (GetLength), which trimming and
// in-place edits may make shorter; operations say which one they count with.
//
// Sizes are 32-bit: a request for more than INT32_MAX - 2 bytes fails like an
// allocation failure. Copies are deep.
class QPVCHqDataBuffer {
public:
    QPVCHqDataBuffer();                            // empty: NULL, 0, 0
    explicit QPVCHqDataBuffer(const char* szText); // empty, then CopyStr
    ~QPVCHqDataBuffer();
    QPVCHqDataBuffer(const QPVCHqDataBuffer& other);
    QPVCHqDataBuffer& operator=(const QPVCHqDataBuffer& other);
    QPVCHqDataBuffer(QPVCHqDataBuffer&& other) noexcept;
    QPVCHqDataBuffer& operator=(QPVCHqDataBuffer&& other) noexcept;

    // The fields. The block and its length are set only by the operations
    // below, so they always agree.
    char* m_lpszBuffer() const { return m_pBlock.get(); }
    int32_t m_cbBuffer() const { return m_nAlloc; }
    int32_t m_nCount() const { return m_nRecords; }
    void setM_nCount(int32_t n) { m_nRecords = n; }

    // Release.
    void Free();
    void Empty() { Free(); }
    void ReleseData() { Free(); }

    // Allocation. AllocStruct is the only allocator: n < 1 frees and answers 0;
    // the same n while a block is held keeps the contents and answers 2;
    // otherwise a fresh zeroed block of n (+2) bytes, m_nCount = n / size when
    // size is not -1 and divides n, and 1 (0 when the allocation failed).
    int AllocStruct(int32_t n, int32_t nSize);
    int Alloc(int32_t n) { return AllocStruct(n, -1); }
    char* Alloc_GVu(int32_t n, int32_t nSize);
    char* Alloc_IncludeSize_GVu(int32_t /*n*/, int32_t /*nSize*/) { return nullptr; }
    // Room for at least n bytes keeping the contents: doubles up to 1024, then
    // grows by 1024, or straight to the wanted size when that is still short.
    char* GetBuffer(int32_t n);
    void SetCount(int32_t n);
    int SetStructCount(int32_t nSize);
    int32_t GetCount(int32_t nSize) const;
    int32_t GetLengthMem() const { return IsValid() ? m_nAlloc : 0; }

    // Copying in; each replaces the contents.
    void CopyStr(const char* sz);
    void CopynStr(const char* sz, int32_t nLen);
    void CopyMem(const char* sz);
    void CopyData(const void* p, int32_t nLen);
    // The source's whole allocated length and its m_nCount; 1, or 0 when the
    // source is missing or invalid (nothing changes) or the allocation failed.
    int Copy(const QPVCHqDataBuffer* pSrc);
    // Empties, then takes the text when it is ASCII or valid UTF-8.
    void Copy2UTF8(const char* sz);
    // Empties, then appends the string unchanged.
    void AddStr2UTF8(const char* sz);

    // Appending: the new allocated length is the old m_cbBuffer plus the piece
    // (slack left by trimming or GetBuffer is carried on); m_nCount becomes 0.
    void AddStr(const char* sz);
    void AddStr(const char* sz, int32_t nLen);
    void AddRef(const QPVCHqDataBuffer* pOther);
    void AddChar(char c);
    void AddLong(int32_t n);
    // A printf format with one int argument; only the system's own constant
    // formats, never text from outside. The result is cut to 127 characters.
    void AddLong(int32_t n, const char* szFormat);
    // The join step: text of the two pieces (a length of 0 means strlen).
    void cat(const char* lpsz, int32_t nLen, const char* lpsz1, int32_t nLen1);
    // Byte twin of cat (a length of 0 or less means strlen).
    void catMem(const char* lpsz, int32_t nLen, const char* lpsz1, int32_t nLen1);

    // Reading.
    bool IsValid() const { return m_pBlock != nullptr && m_nAlloc > 0; }
    bool IsEmpty() const { return !IsValid() || m_pBlock[0] == '\0'; }
    int32_t GetLength() const;
    char GetAt(int32_t nIndex) const;
    // Each answers the destination's text, or "" (destination untouched) when
    // the request does not fit this buffer.
    const char* Left(int32_t n, QPVCHqDataBuffer* pDest) const;
    const char* Right(int32_t n, QPVCHqDataBuffer* pDest) const;
    const char* Mid(int32_t nStart, QPVCHqDataBuffer* pDest, int32_t nLen) const;
    const char* LeftMem(int32_t /*n*/, QPVCHqDataBuffer* /*pDest*/) const { return ""; }
    // The text as UTF-8; bytes that are not valid UTF-8 are read one character
    // per byte (Latin-1). "" when not valid.
    std::string GetNsString() const;
    int32_t Find(const char* sz) const;
    int32_t ReverseFind(char c) const;
    // 0 when equal; -1 when not valid, NULL, or the lengths differ; else the
    // sign-carrying strncmp result. CompareNoCase ignores ASCII case only.
    int Compare(const char* sz) const;
    int CompareNoCase(const char* sz) const;
    // memcmp over the allocated length when the lengths agree; -1 otherwise.
    int CompareMem(const void* p, int32_t nLen) const;
    int CompareMem(const QPVCHqDataBuffer* pOther) const;

    // Editing in place (m_cbBuffer unchanged unless stated).
    void Trim();
    void TrimLeft();
    void TrimRight();
    QPVCHqDataBuffer* MakeUpper();
    QPVCHqDataBuffer* MakeLower();
    // Every non-overlapping occurrence, left to right; inserted text is never
    // searched again. Grows through GetBuffer. Answers the count.
    int Replace(const char* szOld, const char* szNew);
    int Replace(char chOld, char chNew);
    int RemoveChar(char c);
    // Drops the first nStart characters, keeping nMoveLen of the rest (-1: all).
    void CopyRightAndMove(int32_t nStart, int32_t nMoveLen);
    // Prints the format with the colour's red, green and blue and the first n
    // characters of the text (a constant format of the system only).
    const char* FormatWebItem(const char* szFormat, uint32_t nColor, const char* sz, int32_t nLen);

private:
    void Adopt(std::unique_ptr<char[]> block, int32_t n);

    std::unique_ptr<char[]> m_pBlock;
    int32_t m_nAlloc = 0;
    int32_t m_nRecords = 0;
};

// strlen, 0 for NULL.
int32_t SafeStringLen(const char* sz);
