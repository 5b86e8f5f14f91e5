#include "base/ReportContent.h"

#include <cstring>
#include <string_view>

#include "platform/core/Codec.h"

namespace {

constexpr std::size_t kMaxText = sizeof(ReportContent::m_szText) - 1;

// How many bytes of the text to store: at most 31, and for UTF-8 text never
// half a character (the display would read the whole cell as Latin-1).
std::size_t StoredLength(const char* sz) {
    const std::size_t full = strnlen(sz, kMaxText + 4);
    if (full <= kMaxText)
        return full;
    std::size_t n = kMaxText;
    if (core::isValidUtf8(std::string_view(sz, strlen(sz)))) {
        while (n > 0 && (static_cast<unsigned char>(sz[n]) & 0xC0) == 0x80)
            --n;
    }
    return n;
}

} // namespace

ReportContent* ReportContentEmpty(ReportContent* pCell) {
    if (!pCell)
        return nullptr;
    std::memset(pCell, 0, sizeof(*pCell));
    pCell->m_lColor = -1;
    return pCell;
}

void ReportContentSetChar(ReportContent* pCell, const char* szText) {
    if (!pCell || !szText)
        return;
    std::memset(pCell->m_szText, 0, sizeof(pCell->m_szText));
    std::memcpy(pCell->m_szText, szText, StoredLength(szText));
}

void ReportContentSetAndCmpChar(ReportContent* pCell, const char* szText) {
    if (!pCell || !szText)
        return;
    const bool changed =
        pCell->m_szText[0] != '\0' && std::strncmp(pCell->m_szText, szText, sizeof(pCell->m_szText)) != 0;
    pCell->m_cChange = changed ? 1 : 0;
    ReportContentSetChar(pCell, szText);
}
