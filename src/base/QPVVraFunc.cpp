/*
 * Converts text between GB18030 and UTF-8, fills and reads 16-byte name fields, and trims,
 * case-maps, compares and splits C strings. The name setters meet in SetNameField, which converts
 * into a scratch buffer first and touches the field only when that gave something. The converters
 * that take a buffer append to it and answer whether it holds text afterwards, so only a buffer
 * that starts empty tells success from older content. Both splitters hand their text to SplitText,
 * which appends the pieces to the caller's list.
 */
#include "base/QPVVraFunc.h"

#include <cstring>

#include "platform/core/Codec.h"

namespace {

constexpr std::size_t kNameField = 16;

// Bytes one character each (Latin-1) as UTF-8.
std::string Latin1ToUtf8(const char* sz, std::size_t n) {
    std::string out;
    // Two output bytes for each input byte is the worst case, so the string is sized once.
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // The unsigned value is needed where plain char is signed: there a byte such as 0xE9 would
        // be negative and pass the test for ASCII below.
        const auto b = static_cast<unsigned char>(sz[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            // The top two bits go into the first byte and the low six into the second: 0xE9
            // becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

// Adds converted text to a buffer. AddStr takes a 32-bit length, so a text too long for it is
// dropped whole instead of being passed with a wrapped count.
void AppendBytes(QPVCHqDataBuffer* pBuffer, const std::string& bytes) {
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT32_MAX))
        pBuffer->AddStr(bytes.c_str(), static_cast<int32_t>(bytes.size()));
}

bool SetNameField(const char* szUtf8, int32_t nLen, char* pField16) {
    if (!pField16)
        return false;
    QPVCHqDataBuffer gbk;
    if (!ChangeUTF8ToGBK(szUtf8, nLen, &gbk))
        return false;
    // Clearing waits until the conversion has succeeded, so a failure keeps the old name; the
    // zeros also end any name shorter than the field.
    std::memset(pField16, 0, kNameField);
    // The cut counts bytes, not characters. A 16-byte name leaves no terminating zero, and a
    // longer one may lose half of its last character, which GetStockInfoName allows for.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(gbk.GetLength()), kNameField);
    std::memcpy(pField16, gbk.m_lpszBuffer(), n);
    return true;
}

} // namespace

int QPVComCodeInfo(const CodeInfo* pLeft, const CodeInfo* pRight) {
    if (!pLeft && !pRight)
        return 0;
    if (!pLeft || !pRight || pLeft->m_cCodeType != pRight->m_cCodeType)
        return 1;
    for (std::size_t i = 0; i < sizeof(pLeft->m_cCode); ++i) {
        // Example: "600000" against "600519" first differs at the fourth character, giving 48 - 53
        // = -5. Two codes that end at the same place give 0 there, and what follows the zero is
        // not compared.
        const auto l = static_cast<signed char>(pLeft->m_cCode[i]);
        const auto r = static_cast<signed char>(pRight->m_cCode[i]);
        if (l == 0 || r == 0 || l != r)
            return l - r;
    }
    return 0;
}

QPVCHqDataBuffer GetCodeInfoCode(const CodeInfo& code) {
    QPVCHqDataBuffer buf;
    // The field size goes along because a code of six characters fills the field and has no
    // terminating zero.
    buf.CopynStr(code.m_cCode, static_cast<int32_t>(sizeof(code.m_cCode)));
    return buf;
}

bool SetStockInitNameEx(const char* szUtf8, int32_t nLen, char* pField16) {
    return SetNameField(szUtf8, nLen, pField16);
}

bool SetStockInitName(const char* szUtf8, StockInitInfo* pInfo) {
    if (!szUtf8 || !pInfo)
        return false;
    return SetStockInitNameEx(szUtf8, SafeStringLen(szUtf8), pInfo->m_cStockName);
}

bool SetStockInfoNameEx(const char* szUtf8, int32_t nLen, char* pField16) {
    return SetNameField(szUtf8, nLen, pField16);
}

bool SetStockInfoName(const char* szUtf8, StockUserInfo* pInfo) {
    if (!szUtf8 || !pInfo)
        return false;
    return SetStockInfoNameEx(szUtf8, SafeStringLen(szUtf8), pInfo->m_cStockName);
}

QPVCHqDataBuffer GetStockInfoName(const StockUserInfo& info) {
    QPVCHqDataBuffer buf;
    // The bounded scan stops at the end of the field when a full name has no zero byte.
    const auto n = static_cast<int32_t>(strnlen(info.m_cStockName, kNameField));
    // The first attempt adds nothing when it fails, so the second starts with an empty buffer. One
    // ASCII letter and eight two-byte characters make 17 bytes; the stored 16 end in half a
    // character, and reading 15 gives the letter and seven characters.
    if (n > 0 && !ChangeGBKToUTF8(info.m_cStockName, n, &buf) && n > 1)
        ChangeGBKToUTF8(info.m_cStockName, n - 1, &buf);
    return buf;
}

std::string ChangeGBKToUTF8Ex(const char* pGbk, int32_t nLen) {
    if (!pGbk || nLen < 1 || pGbk[0] == '\0')
        return " ";
    std::string out;
    if (!core::gb18030ToUtf8(std::string_view(pGbk, static_cast<std::size_t>(nLen)), out))
        return std::string();
    // A zero-padded field decodes to trailing NULs that nobody can see.
    const std::size_t nul = out.find('\0');
    if (nul != std::string::npos)
        out.resize(nul);
    return out;
}

bool ChangeGBKToUTF8(const char* pGbk, int32_t nLen, QPVCHqDataBuffer* pBuffer) {
    if (!pGbk || nLen <= 0 || pGbk[0] == '\0' || !pBuffer)
        return false;
    std::string out;
    if (core::gb18030ToUtf8(std::string_view(pGbk, static_cast<std::size_t>(nLen)), out)) {
        const std::size_t nul = out.find('\0');
        if (nul != std::string::npos)
            out.resize(nul);
        AppendBytes(pBuffer, out);
    }
    // This reports the state of the buffer, not of this conversion: with earlier text in it the
    // answer is true even when nothing was added.
    return !pBuffer->IsEmpty();
}

bool ChangeUTF8ToGBK(const char* szUtf8, int32_t nLen, QPVCHqDataBuffer* pBuffer) {
    if (!szUtf8 || !*szUtf8 || nLen <= 0 || !pBuffer)
        return false;
    std::string out;
    if (core::utf8ToGb18030(szUtf8, out))
        AppendBytes(pBuffer, out);
    return !pBuffer->IsEmpty();
}

bool ChangeUTF8ToGBKEx(std::string_view text, QPVCHqDataBuffer* pBuffer) {
    if (text.empty() || !pBuffer)
        return false;
    // The buffer holds C strings: the text ends at its first NUL.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    std::string out;
    // A text that began with a NUL is empty by now and is not converted.
    if (!text.empty() && core::utf8ToGb18030(text, out))
        AppendBytes(pBuffer, out);
    return !pBuffer->IsEmpty();
}

std::string AllocMultChar(const char* sz) {
    if (!sz)
        return std::string();
    return AllocMultChar(std::string_view(sz));
}

std::string AllocMultChar(std::string_view bytes) {
    // Pure ASCII is valid UTF-8 and comes back unchanged, so the byte-by-byte reading is reached
    // only with bytes of 0x80 and above.
    if (core::isValidUtf8(bytes))
        return std::string(bytes);
    return Latin1ToUtf8(bytes.data(), bytes.size());
}

char* QPVVraLTrim(char* sz) {
    if (!sz || !*sz)
        return sz;
    std::size_t lead = 0;
    while (sz[lead] == ' ')
        ++lead;
    // Source and target overlap, which memmove allows and memcpy does not. The extra byte carries
    // the terminator along: "  ab" moves three bytes.
    if (lead > 0)
        std::memmove(sz, sz + lead, std::strlen(sz + lead) + 1);
    return sz;
}

char* QPVVraRTrim(char* sz) {
    if (!sz)
        return sz;
    std::size_t n = std::strlen(sz);
    while (n > 0 && sz[n - 1] == ' ')
        sz[--n] = '\0';
    return sz;
}

char* QPVVraAllTrim(char* sz) {
    // All calls with NULL share this one writable byte. It is zeroed again each time because an
    // earlier caller may have written to it.
    static char empty[1] = {'\0'};
    if (!sz) {
        empty[0] = '\0';
        return empty;
    }
    QPVVraLTrim(sz);
    QPVVraRTrim(sz);
    return sz;
}

char QPVAsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char QPVAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares at most n bytes and stops at a zero both strings share, so neither is read past its
// end. Letters are compared in lower case, which also fixes their order against other characters:
// '_' (95) comes before 'A', taken as 97.
int QPVAsciiStrnCaseCmp(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(QPVAsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(QPVAsciiLower(b[i]));
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
    return 0;
}

char* QPVVraMakeUpper(char* sz) {
    if (sz) {
        for (char* p = sz; *p; ++p)
            *p = QPVAsciiUpper(*p);
    }
    return sz;
}

char* QPVVraMakeLower2(char* sz) {
    if (sz) {
        for (char* p = sz; *p; ++p)
            *p = QPVAsciiLower(*p);
    }
    return sz;
}

namespace {

int SplitText(const char* text, const char* szSep, std::vector<QPVCHqDataBuffer>* pList) {
    // A length of 0 must skip the loop: strstr finds an empty separator right at p, and p would
    // never advance.
    const std::size_t sepLen = szSep ? std::strlen(szSep) : 0;
    const char* p = text;
    if (sepLen > 0) {
        for (const char* hit = std::strstr(p, szSep); hit; hit = std::strstr(p, szSep)) {
            QPVCHqDataBuffer field;
            // Adjacent separators give a length of 0 and so an empty field: "a,,b," split at ","
            // gives "a", "" and "b", with nothing for the end.
            field.CopynStr(p, static_cast<int32_t>(hit - p));
            pList->push_back(std::move(field));
            p = hit + sepLen;
        }
    }
    if (*p)
        pList->emplace_back(p);
    return static_cast<int>(pList->size());
}

} // namespace

int QPVAnalyzeStr(const char* sz, const char* szSep, std::vector<QPVCHqDataBuffer>* pList, bool bClear) {
    if (!pList)
        return 0;
    // Clearing comes before the text is tested, so a NULL text with bClear leaves an empty list,
    // not the previous fields.
    if (bClear)
        pList->clear();
    if (!sz)
        return 0;
    const std::string copy(sz);
    return SplitText(copy.c_str(), szSep, pList);
}

int QPVAnalyzeStr2(const QPVCHqDataBuffer* pBuffer, const char* szSep, std::vector<QPVCHqDataBuffer>* pList,
                   bool bClear) {
    if (!pList)
        return 0;
    if (bClear)
        pList->clear();
    if (!pBuffer || pBuffer->IsEmpty())
        return 0;
    // The buffer may be one of the list's own entries: split a copy of its text.
    const std::string copy(pBuffer->m_lpszBuffer());
    return SplitText(copy.c_str(), szSep, pList);
}
