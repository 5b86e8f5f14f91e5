#pragma once
// The one-line band above the charts that shows the values at the cursor,
// which the chart pages write into it; on the report page it shows the grid's
// title. It also owns the frame drawer of the detail box.
#include <cstdint>

#include "base/QPVCHqDataBuffer.h"
#include "quote/QPVCBase.h"

class QPVCTraceBox : public QPVCBase {
public:
    QPVCTraceBox(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);

    void Show(int32_t bShow) override { m_bShow = bShow & 0xFF; }
    void Empty();
    void Draw(QPVCVraCDC* pDC) override;
    // Left edge from top to bottom + 1, the top edge, the right edge, the bottom edge.
    static void DrawBox(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        uint32_t LineCol);
    // The number of cells the row shows on the current page (0 where no row is drawn).
    int CellCount() const;

    QPVCHqDataBuffer m_lTime;
    int32_t m_nMode = 0; // 0 the compact row; else the extended row of the K-line page
    int32_t m_pValues[7] = {};

private:
    void DrawCompact(QPVCVraCDC* pDC, int32_t x, int32_t y);
    void DrawExtended(QPVCVraCDC* pDC, int32_t x, int32_t y);
    int32_t Label(QPVCVraCDC* pDC, const char* sz, int32_t x, int32_t y) const;

    // Kept from the last draw that had a current stock.
    int32_t m_nUnit = 1000;
    int16_t m_nDecimal = 2;
    int32_t m_lClose = 0;
};
