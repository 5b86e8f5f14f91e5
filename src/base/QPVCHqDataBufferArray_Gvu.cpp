/*
 * Serves typed settings from one section of the parameter file. The constructor loads the section
 * into a map, and the getters read that map, turning text into numbers or colours and replacing
 * missing or unusable values. Setters hand a new value to the profile manager and also put it in
 * the map, so later reads see it without loading the file again. Keys are folded to ASCII upper
 * case on lookup and on storing, so callers may write them in any case.
 */
#include "base/QPVCHqDataBufferArray_Gvu.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVVraFunc.h"

namespace {

int32_t clampToInt32(long long v) {
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// atol of the text, without its undefined overflow.
int32_t parseNumber(const char* sz) {
    // strtoll stops at its own limits on overflow, so the clamp still sees the right sign. "12abc"
    // gives 12, and text without a leading number gives 0.
    return clampToInt32(std::strtoll(sz, nullptr, 10));
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = QPVAsciiUpper(c);
    return out;
}

// Font sizes and row heights beyond these come only from damaged or
// hand-edited files; the screen is 320 points wide.
constexpr int32_t kMaxFontSize = 72;
constexpr int32_t kMaxRowHeight = 200;

} // namespace

RGBData* MakeRGBDataByInt(RGBData* pData, int32_t lColor) {
    if (!pData)
        return nullptr;
    // The top byte is dropped, so the result is a valid colour for any word: -1 becomes 255, 255,
    // 255.
    auto word = static_cast<uint32_t>(lColor);
    pData->r = static_cast<int32_t>((word >> 16) & 0xFF);
    pData->g = static_cast<int32_t>((word >> 8) & 0xFF);
    pData->b = static_cast<int32_t>(word & 0xFF);
    return pData;
}

// -1 lies outside 0..255, so IsValidRGBData rejects it; zeros would not do as a mark, because they
// are valid black.
void SetRGBDataEmpty(RGBData* pData) {
    if (pData)
        *pData = RGBData{-1, -1, -1};
}

int IsValidRGBData(const RGBData* pData) {
    auto ok = [](int32_t c) { return c >= 0 && c <= 255; };
    return pData && ok(pData->r) && ok(pData->g) && ok(pData->b) ? 1 : 0;
}

QPVCHqDataBufferArray_Gvu::QPVCHqDataBufferArray_Gvu() : m_pProfile(std::make_unique<QPVCProfileManager>()) {
    // The order matters: the name has to be set before the file is read, and the file read before
    // its entries can fill the map.
    std::string path = QPVCMacFilePath::GetFilePath(QPV_FILE_SYSPARAM, QPV_PATH_DATA);
    m_pProfile->SetFileName(path.c_str());
    m_pProfile->ReadIniFile();
    m_pProfile->ReadEntryArray(kSection, nullptr, &m_map);
}

QPVCHqDataBufferArray_Gvu::~QPVCHqDataBufferArray_Gvu() = default;

const char* QPVCHqDataBufferArray_Gvu::GetValue(const char* szKey) const {
    if (!szKey || m_map.empty())
        return nullptr;
    auto it = m_map.find(upperAscii(szKey));
    // An empty value counts as missing, so storing "" brings a setting's default back. The
    // returned pointer leads into the map and must not be kept past a change to that key or a
    // reset.
    if (it == m_map.end() || it->second.empty())
        return nullptr;
    return it->second.c_str();
}

int32_t QPVCHqDataBufferArray_Gvu::GetNumValueDefault(const char* szKey, int32_t nDefault) const {
    const char* v = GetValue(szKey);
    // The default stands in for a missing value, not for a bad one: text without a number reads as
    // 0.
    return v ? parseNumber(v) : nDefault;
}

void QPVCHqDataBufferArray_Gvu::PutMap(const char* szKey, std::string value) {
    m_map[upperAscii(szKey)] = std::move(value);
}

int QPVCHqDataBufferArray_Gvu::SetValue(const char* szKey, int32_t nValue) {
    if (!szKey)
        return 0;
    int written = m_pProfile->SetLong(kSection, szKey, nValue);
    // The map takes the new value whatever the profile call answered; the caller learns that
    // answer from the return value.
    PutMap(szKey, std::to_string(nValue));
    return written;
}

int QPVCHqDataBufferArray_Gvu::SetValue(const char* szKey, const char* szValue) {
    if (!szKey)
        return 0;
    std::string value = szValue ? szValue : "";
    // A refused text changes neither the profile nor the map.
    if (!QPVCProfileManager::IsValidValue(value))
        return 0;
    int written = m_pProfile->SetString(kSection, szKey, value.c_str());
    // Comes after SetString because the move gives the string away.
    PutMap(szKey, std::move(value));
    return written;
}

RGBData QPVCHqDataBufferArray_Gvu::GetGifRGB(const char* szKey) const {
    RGBData rgb{-1, -1, -1};
    const char* v = GetValue(szKey);
    if (!v)
        return rgb;
    int32_t parts[3] = {0, 0, 0};
    std::string_view rest(v);
    for (int i = 0; i < 3; ++i) {
        std::size_t comma = rest.find(',');
        // Without another comma the rest of the text is taken. "255,128" gives 255, 128, 0, and
        // anything after a third comma is ignored. Ranges are not checked here; IsValidRGBData
        // does that.
        std::string piece(rest.substr(0, comma));
        parts[i] = parseNumber(piece.c_str());
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    rgb = RGBData{parts[0], parts[1], parts[2]};
    return rgb;
}

int QPVCHqDataBufferArray_Gvu::SetGifRGB(const char* szKey, const RGBData& RGBVale) {
    // Three ints of up to 11 characters, two commas and the terminator need 36 bytes.
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d,%d", RGBVale.r, RGBVale.g, RGBVale.b);
    return SetValue(szKey, text);
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifRGBByWord(const char* szKey) const {
    RGBData rgb = GetGifRGB(szKey);
    if (!IsValidRGBData(&rgb))
        return -1;
    // The components are at most 255, so a colour is never negative and -1 clearly means none:
    // 255, 192, 0 gives 16760832.
    return (rgb.r << 16) | (rgb.g << 8) | rgb.b;
}

int QPVCHqDataBufferArray_Gvu::SetGifRGBByWord(const char* szKey, int32_t RGBWord) {
    RGBData rgb;
    MakeRGBDataByInt(&rgb, RGBWord);
    return SetGifRGB(szKey, rgb);
}

int QPVCHqDataBufferArray_Gvu::ResetToDefault() {
    if (!m_pProfile)
        return 0;
    int r = m_pProfile->RemoveAllEntry(kSection);
    // Emptied before the section is read again, so removed keys do not live on in the map.
    m_map.clear();
    m_pProfile->ReadEntryArray(kSection, nullptr, &m_map);
    return r;
}

int32_t QPVCHqDataBufferArray_Gvu::WordOrDefault(const char* szKey, int32_t nDefault) const {
    int32_t word = GetGifRGBByWord(szKey);
    return word < 0 ? nDefault : word;
}

const char* QPVCHqDataBufferArray_Gvu::TextOrDefault(const char* szKey, const char* szDefault) const {
    const char* v = GetValue(szKey);
    return v ? v : szDefault;
}

int32_t QPVCHqDataBufferArray_Gvu::GetReportSelType() const {
    int32_t n = GetNumValueDefault("ReportSelType", 2);
    // A missing value gives 2, but a negative one gives 1.
    return n < 0 ? 1 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetReportPreFrame() const {
    int32_t n = GetNumValueDefault("ReportPreFrame", 40);
    // Too large falls back to the default, too small is raised to the minimum: 300 gives 40, and
    // 10 gives 24.
    if (n > kMaxRowHeight)
        return 40;
    return n < 24 ? 24 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetReportFontSize() const {
    int32_t n = GetNumValueDefault("ReportFontSize", 18);
    // Same pattern as the row height: 100 gives 18, and 5 gives 8.
    if (n > kMaxFontSize)
        return 18;
    return n < 8 ? 8 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetRefreshtime() const {
    int32_t n = GetNumValue("REFRESHTIME");
    return n <= 0 ? 10 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetMarketValue() const {
    // Multiplied in 64 bits and then clamped: 200000000 * 16 does not fit in 32 bits and becomes
    // 2147483647.
    return clampToInt32(static_cast<long long>(GetNumValue("MARKET")) * 16);
}

int32_t QPVCHqDataBufferArray_Gvu::GetRefreshTimer() const {
    int32_t n = GetNumValue("RefreshTimer");
    return n <= 0 ? 15 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetCommFontSize() const {
    // A negative or huge stored size would reach every font of the panes.
    int32_t n = GetNumValue("CommFontSize");
    return (n <= 0 || n > kMaxFontSize) ? 15 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifFontSize() const {
    int32_t n = GetNumValue("FONTSIZE");
    return (n <= 0 || n > kMaxFontSize) ? 18 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifDAY() const {
    int32_t n = GetNumValue("DAY");
    return n <= 0 ? 240 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifLinetype() const {
    static constexpr int32_t kMap[] = {0, 5, 6, 1, 2, 3, 4};
    int32_t n = GetNumValue("LINETYPE");
    // Stored types count from 1, table entries from 0: 2 gives 5 and 4 gives 1. Anything outside
    // 1..7 gives 0, the same as a stored 1.
    return (n >= 1 && n <= 7) ? kMap[n - 1] : 0;
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifHeight() const {
    int32_t n = GetNumValue("H");
    return n <= 0 ? 230 : n;
}

int32_t QPVCHqDataBufferArray_Gvu::GetGifWidth() const {
    int32_t w = GetNumValue("W");
    int32_t wid = GetNumValue("WID");
    if (w < 1 && wid < 1)
        return 400;
    // The width is the sum of both values: 300 and 100 give 400. A negative part can pull the sum
    // down, so 500 and -600 give the minimum of 1.
    int32_t sum = clampToInt32(static_cast<long long>(w) + wid);
    return sum < 1 ? 1 : sum;
}
