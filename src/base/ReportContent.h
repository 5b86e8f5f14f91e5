#pragma once
#include <cstdint>

// One cell of the quote list grid.
struct ReportContent {
    char m_szText[32]; // at most 31 characters and a zero byte
    int32_t m_lColor;  // colour word; -1 = no colour of its own
    uint8_t m_cChange; // changed flag (0 or 1)
    uint8_t m_cReserved[3];
};
static_assert(sizeof(ReportContent) == 40);

// Text all zero, colour -1, flag 0; answers the cell (NULL for NULL).
ReportContent* ReportContentEmpty(ReportContent* pCell);
// Zeroes the text and stores at most 31 bytes of the new one (a UTF-8 text is
// cut before a character it cannot hold whole); colour and flag unchanged.
void ReportContentSetChar(ReportContent* pCell, const char* szText);
// The flag becomes 1 when the old text is not empty and differs from the new
// one (within 32 bytes), else 0; then as ReportContentSetChar.
void ReportContentSetAndCmpChar(ReportContent* pCell, const char* szText);
