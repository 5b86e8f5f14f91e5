/*
 * Turns one trading reply into a key map and grid rows. Execute clears the previous result, finds
 * the grid tags, and sends the text before and after the grid to AddTextToMap and the text between
 * to AddGrid. Conversion from GB18030 comes before fields are cut. The getters then read the map,
 * so they are meaningful only after Execute, and a further Execute invalidates the pointers they
 * gave out.
 */
#include "comm/QPVCJyDataParse.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/QPVVraFunc.h"
#include "platform/core/Codec.h"

namespace {

constexpr std::string_view kGridStart = "<GRID";
constexpr std::string_view kGridEnd = "</GRID";

// Pure ASCII has the same bytes in GB18030 and UTF-8, so callers can skip the conversion.
bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

// The wire's GB18030 as UTF-8; text that does not convert stays as it came.
std::string ToUtf8(std::string_view s) {
    if (IsAscii(s))
        return std::string(s);
    std::string out;
    if (core::gb18030ToUtf8(s, out))
        return out;
    return std::string(s);
}

// The base library's list split: empty fields kept, an empty last field dropped.
QPVCJyDataParse::Row SplitFields(std::string_view row) {
    QPVCJyDataParse::Row fields;
    QPVAnalyzeStr(std::string(row).c_str(), "|", &fields, false);
    return fields;
}

void StoreLine(std::string_view line, QPVCVraMapPtrToPtr<>* pMap) {
    // Only the first "=" separates, so "A=B=C" stores key A with value "B=C". A line without "="
    // is ignored, and "A=" stores an empty buffer.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return;
    std::string key(line.substr(0, eq));
    for (char& c : key)
        c = QPVAsciiUpper(c);
    auto value = std::make_shared<QPVCHqDataBuffer>();
    const std::string_view v = line.substr(eq + 1);
    if (!v.empty())
        value->CopynStr(v.data(), static_cast<int32_t>(v.size()));
    pMap->SetAt(key, std::move(value));
}

// Calls fn for every non-empty token between delimiter characters.
template <class Fn> void ForEachToken(std::string_view text, std::string_view delims, Fn fn) {
    std::size_t from = 0;
    while (from < text.size()) {
        // With an empty delimiter set nothing is found, and the whole text becomes one token.
        std::size_t at = text.find_first_of(delims, from);
        if (at == std::string_view::npos)
            at = text.size();
        if (at > from)
            fn(text.substr(from, at - from));
        from = at + 1;
    }
}

// The text up to its first NUL.
std::string_view CText(std::string_view s) {
    const std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// False means no text at all. Otherwise strtoll decides: "12ab" gives 12, text without leading
// digits gives 0, and values beyond 64 bits stop at the limit.
bool ParseLong(const char* sz, long long* pOut) {
    if (!sz || !*sz)
        return false;
    *pOut = std::strtoll(sz, nullptr, 10);
    return true;
}

} // namespace

int32_t Type_KMP_Find(const char* pData, int32_t nLen, const char* pPattern, int32_t nPatternLen) {
    if (!pData || !pPattern || nLen <= 0 || nPatternLen <= 0 || nPatternLen > nLen)
        return -1;
    // fail[i] is the length of the longest proper prefix of the pattern that also ends at i; for
    // "ABAB" it is 0, 0, 1, 2. After a mismatch the search falls back to that prefix and never
    // steps back in the data.
    std::vector<int32_t> fail(static_cast<std::size_t>(nPatternLen), 0);
    for (int32_t i = 1, k = 0; i < nPatternLen; ++i) {
        while (k > 0 && pPattern[i] != pPattern[k])
            k = fail[static_cast<std::size_t>(k - 1)];
        if (pPattern[i] == pPattern[k])
            ++k;
        fail[static_cast<std::size_t>(i)] = k;
    }
    // k counts the pattern bytes matched so far. For "ABAB" in "ABAABAB", the mismatch at i = 3
    // drops k from 3 to 1 to 0, the same byte then makes it 1, and the match completes at i = 6,
    // giving offset 6 - 4 + 1 = 3.
    for (int32_t i = 0, k = 0; i < nLen; ++i) {
        while (k > 0 && pData[i] != pPattern[k])
            k = fail[static_cast<std::size_t>(k - 1)];
        if (pData[i] == pPattern[k])
            ++k;
        if (k == nPatternLen)
            return i - nPatternLen + 1;
    }
    return -1;
}

int QPVCJyDataParse::Execute(const CNI_ReceiveData* pInfo) {
    if (!pInfo)
        return Execute(nullptr, 0);
    // Only what arrived is read, whatever the head announced.
    const int32_t nLen = pInfo->m_nDone < pInfo->m_nTotal ? pInfo->m_nDone : pInfo->m_nTotal;
    return Execute(pInfo->m_pData, nLen);
}

int QPVCJyDataParse::Execute(const char* pData, int32_t nTotal) {
    FreeGrid();
    m_strGridData.Free();
    m_ayMap.RemoveAll();
    if (!pData || nTotal <= 0)
        return 0;

    const std::string_view raw(pData, static_cast<std::size_t>(nTotal));
    // The text ends at the first NUL; only a binary grid reaches past it.
    const std::string_view text = CText(raw);

    // For "ErrorNo=0\r\n<GRID>a|b\r\n</GRID>\r\nToken=x", tagStart is 11, s is 17 and c is 22: the
    // grid is "a|b\r\n", and ErrorNo and Token both reach the map. The start tag may carry
    // attributes, as anything up to ">" is skipped.
    const std::size_t tagStart = text.find(kGridStart);
    const std::size_t tagClose = tagStart == std::string_view::npos
                                     ? std::string_view::npos
                                     : text.find('>', tagStart + kGridStart.size());
    if (tagClose == std::string_view::npos) {
        AddTextToMap(text);
        return 0;
    }
    const std::size_t s = tagClose + 1;
    // The end tag is looked for after the start tag only, in the raw bytes:
    // it lies behind NULs when the grid is binary.
    const std::size_t c = raw.find(kGridEnd, s);
    if (c == std::string_view::npos) {
        // A start tag without an end tag: no grid.
        AddTextToMap(text);
        return 0;
    }

    AddTextToMap(text.substr(0, tagStart));

    const std::string_view grid = raw.substr(s, c - s);
    // A grid with NULs is kept whole as raw bytes, while its rows come only from the part before
    // the first NUL.
    if (grid.find('\0') != std::string_view::npos)
        m_pGridDataEx.CopyData(grid.data(), static_cast<int32_t>(grid.size()));
    AddGrid(CText(grid));

    // Without a ">" to finish the end tag, the text behind it is not stored.
    const std::size_t endClose = raw.find('>', c + kGridEnd.size());
    if (endClose != std::string_view::npos)
        AddTextToMap(CText(raw.substr(endClose + 1)));
    return 0;
}

// Called for the text on either side of the grid, so a key behind the grid replaces the same key
// before it.
void QPVCJyDataParse::AddTextToMap(std::string_view text) {
    if (text.empty())
        return;
    const auto store = [this](std::string_view line) { StoreLine(line, &m_ayMap); };
    if (IsAscii(text)) {
        ForEachToken(text, "\r\n", store);
        return;
    }
    std::string whole;
    if (core::gb18030ToUtf8(text, whole)) {
        ForEachToken(whole, "\r\n", store);
        return;
    }
    // CR and LF never occur inside a GB18030 character, so the lines can be
    // cut first: one bad line does not spoil the others.
    ForEachToken(text, "\r\n", [this](std::string_view line) { StoreLine(ToUtf8(line), &m_ayMap); });
}

void QPVCJyDataParse::AddGrid(std::string_view grid) {
    // "|" can be the second byte of a GB18030 character: fields are cut in
    // the converted text only.
    const bool ascii = IsAscii(grid);
    std::string converted;
    const bool whole = ascii || core::gb18030ToUtf8(grid, converted);
    // If the grid does not convert as a whole, m_strGridData keeps the wire bytes and each row is
    // converted by itself below, so one bad row leaves the others readable. The view may point
    // into converted, which must outlive the loop.
    const std::string_view text = ascii ? grid : (whole ? std::string_view(converted) : grid);
    if (!text.empty())
        m_strGridData.CopynStr(text.data(), static_cast<int32_t>(text.size()));

    constexpr std::string_view kRowSep = "\r\n";
    std::size_t from = 0;
    while (from < text.size()) {
        // Only the pair CR LF ends a row, whereas either character alone ends a map line. Empty
        // rows are skipped.
        std::size_t at = text.find(kRowSep, from);
        if (at == std::string_view::npos)
            at = text.size();
        if (at > from) {
            const std::string_view row = text.substr(from, at - from);
            m_ayRetGrid.push_back(whole ? SplitFields(row) : SplitFields(ToUtf8(row)));
        }
        from = at + kRowSep.size();
    }
}

QPVCHqDataBuffer* QPVCJyDataParse::GetByName(const char* szKey) const {
    if (!szKey || m_ayMap.IsEmpty())
        return nullptr;
    std::string key(szKey);
    for (char& c : key)
        c = QPVAsciiUpper(c);
    return m_ayMap.GetAt(key).get();
}

// Stored keys are upper-case, so a key with lower-case letters finds nothing here.
QPVCHqDataBuffer* QPVCJyDataParse::GetByNSName(const std::string& strKey) const {
    return m_ayMap.GetAt(strKey).get();
}

// Makes an absent key and an empty value look the same, NULL, which the getters below rely on.
const char* QPVCJyDataParse::GetText(const char* szKey) const {
    const QPVCHqDataBuffer* p = GetByName(szKey);
    return p && !p->IsEmpty() ? p->m_lpszBuffer() : nullptr;
}

int32_t QPVCJyDataParse::GetErrorNo() const {
    long long n = 0;
    if (!ParseLong(GetText("ErrorNo"), &n))
        return 0;
    // Clamped rather than cast, so 3000000000 becomes 2147483647 and a non-zero error cannot turn
    // into 0.
    if (n > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (n < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(n);
}

const char* QPVCJyDataParse::GetErrorMessage() const {
    return GetText("ErrorMessage");
}

const char* QPVCJyDataParse::GetToken() const {
    return GetText("Token");
}

bool QPVCJyDataParse::IsAction(const char* szAction) const {
    const QPVCHqDataBuffer* p = GetByName("Action");
    if (!szAction || !p || p->IsEmpty())
        return false;
    return p->CompareNoCase(szAction) == 0;
}

// The comparison is made in 64 bits: the value 4294967301 does not match key 5, though its low 32
// bits do.
bool QPVCJyDataParse::IsIphoneKey(int32_t nKey) const {
    long long n = 0;
    if (!ParseLong(GetText("IphoneKey"), &n))
        return false;
    // A value beyond 32 bits names no key: nothing is truncated.
    return n == static_cast<long long>(nKey);
}

// For "<GRID a=1>x" and prefix "<GRID" the result is 10 and *pLen is 6; the length does not count
// attributes. *pLen stays untouched when -1 is returned.
int32_t QPVCJyDataParse::FindGrid(const QPVCHqDataBuffer* pBuffer, const char* szPrefix, int32_t* pLen) {
    if (!pBuffer || !pBuffer->IsValid() || !szPrefix || !*szPrefix)
        return -1;
    const std::string_view text(
        pBuffer->m_lpszBuffer(),
        strnlen(pBuffer->m_lpszBuffer(), static_cast<std::size_t>(pBuffer->m_cbBuffer())));
    const std::string_view prefix(szPrefix);
    const std::size_t at = text.find(prefix);
    if (at == std::string_view::npos)
        return -1;
    const std::size_t close = text.find('>', at + prefix.size());
    if (close == std::string_view::npos)
        return -1;
    if (pLen)
        *pLen = static_cast<int32_t>(prefix.size() + 1);
    return static_cast<int32_t>(close + 1);
}

int QPVCJyDataParse::AnalyzeStrToMap(const char* szText, const char* szDelimit, QPVCVraMapPtrToPtr<>* pMap,
                                     bool bFree) {
    if (!pMap)
        return 0;
    // Clearing comes before the check for NULL text, so a NULL string still empties the map when
    // bFree is set. Without bFree the returned count includes the earlier keys.
    if (bFree && !pMap->IsEmpty())
        pMap->RemoveAll();
    if (!szText)
        return 0;
    const std::string_view delims = szDelimit ? std::string_view(szDelimit) : std::string_view();
    ForEachToken(szText, delims, [pMap](std::string_view token) { StoreLine(token, pMap); });
    return pMap->GetCount();
}

// The map and m_strGridData stay, so the getters still work afterwards.
void QPVCJyDataParse::FreeGrid() {
    m_ayRetGrid.clear();
    m_pGridDataEx.Free();
}
