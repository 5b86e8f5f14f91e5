/*
 * Draws the intraday volume bars with their grid and labels. SetSize hands the pane's rectangle to
 * the drawing helper and must come first, because SetUnitValue ignores data while that rectangle
 * is empty. SetUnitValue then stores the maximum and the two array pointers, which Draw reads
 * later. The arrays are not copied, so the caller must keep them alive until they are replaced or
 * cleared.
 */
#include "chart/QPVCVolume.h"

#include <cstdio>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVIntradayCurve.h"
#include "quote/QPVCMsgWnd.h"

QPVCVolume::QPVCVolume(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCPriceAVG* pPrice)
    : QPVCBase(rect, pMsgWnd, pPrice) {
    m_pVolume = std::make_shared<QPVCDrawBase>(pMsgWnd);
}

QPVCVolume::~QPVCVolume() = default;

QPVCPriceAVG* QPVCVolume::Price() const {
    return static_cast<QPVCPriceAVG*>(m_pParent);
}

void QPVCVolume::Delete() {
    if (m_pVolume)
        m_pVolume->Delete();
    m_pVolume.reset();
}

// An empty rectangle keeps the pane's present one, which is still passed on to the helper.
void QPVCVolume::SetSize(const QPVCVraRect& rect) {
    if (!QPVIsRectEmpty(&rect))
        QPVCBase::SetSize(rect);
    if (m_pVolume && !QPVIsRectEmpty(&m_DrawRect)) {
        const QPVCVraRect& r = m_DrawRect;
        // One pixel lower at the top, matching the top that Draw gives the grid.
        m_pVolume->SetDrawRect(QPVCVraRect{r.left, r.top + 1, r.right, r.bottom});
    }
}

void QPVCVolume::SetUnitValue(const int32_t* pValues, const int32_t* pPriceValues, int32_t nStart,
                              int32_t nSize) {
    if (!pValues || !pPriceValues || !m_pVolume) {
        return;
    }
    const QPVCVraRect r = m_pVolume->GetDrawRect();
    if (QPVIsRectEmpty(&r))
        return;
    m_nValueNum = nSize > 0 ? nSize : 0;
    // With no values the pointers are dropped as well, so Draw shows the grid alone and does not
    // touch the old arrays.
    if (m_nValueNum == 0) {
        m_lMaxValue = 0;
        m_pValues = nullptr;
        m_pPriceValues = nullptr;
        return;
    }
    m_pValues = pValues;
    m_pPriceValues = pPriceValues;
    // A start other than 0 means added points: the old maximum goes into the scan, which then
    // needs only the bars from nStart on. A start of 0 begins again from 0.
    const int32_t old = nStart != 0 ? m_lMaxValue : 0;
    m_lMaxValue = m_pVolume->GetMaxMinValue(pValues, nStart, nSize, old, 0, true);
    if (m_lMaxValue != old)
        m_pVolume->RecalUnitMaxValue(m_lMaxValue);
}

// A height of 130 gives 6 rows and 150 gives 7, raised to 8. An even count puts a line at
// mid-height for the middle label. Under 20 the result is 0 and DrawGridVolume draws nothing.
int32_t QPVCVolume::Rows(int32_t nHeight) {
    const int32_t n = nHeight / 20;
    return n % 2 != 0 ? n + 1 : n;
}

void QPVCVolume::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !IsShow() || !m_pVolume || !g_pDefStyle || QPVIsRectEmpty(&m_DrawRect))
        return;
    const QPVCVraRect& r = m_DrawRect;
    const bool split = m_pMsgWnd && m_pMsgWnd->ShowSplit();
    m_pVolume->AutoSetRecalAxisScalePos();
    if (!split)
        DrawGridVolume(pDC, r.left, r.top + 1, r.right, r.bottom, 8, Rows(QPVHeight(r)),
                       g_pDefStyle->m_InSideGrid);
    if (m_pValues && m_pPriceValues && m_lMaxValue > 0) {
        // In split mode the bars are drawn faint and without a grid. The alpha must go back to 1
        // afterwards, or later drawing on this context would be faint too.
        if (split)
            pDC->SetDCAlpha(0.4f);
        QPVDrawIntradayBars(pDC, *m_pVolume, m_pValues, m_pPriceValues, m_lMaxValue, 0, m_nValueNum);
        if (split)
            pDC->SetDCAlpha(1.0f);
    }
}

void QPVCVolume::DrawGridVolume(QPVCVraCDC* pDC, int32_t L, int32_t T, int32_t R, int32_t B, int32_t nX,
                                int32_t nY, uint32_t LineCol) {
    if (!pDC || nY <= 0 || nX <= 0 || !g_pDefStyle)
        return;
    // Steps are fractional and each line is placed from the edge, so rounding does not add up
    // across the pane.
    const float h = static_cast<float>(B - T) / static_cast<float>(nY);
    const float w = static_cast<float>(R - L) / static_cast<float>(nX);
    // Here the vertical lines are evenly spaced, from the left edge up to but not including the
    // right one. Otherwise the helper draws them.
    if (Price() && Price()->IsLiangBi()) {
        for (int32_t i = 0; i < nX; ++i) {
            const int32_t x = static_cast<int32_t>(static_cast<float>(L) + static_cast<float>(i) * w);
            pDC->MoveTo(x, T, LineCol);
            pDC->LineTo(x, B, LineCol);
        }
    } else if (m_pVolume) {
        m_pVolume->DrawHAxis(pDC, L, T, R, B, nX, nY, LineCol);
    }
    const StockUserInfo* pStock = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    const uint16_t t = pStock ? pStock->m_ciStockCode.m_cCodeType : 0;
    const int32_t sub = t & QuoteMarketCode::SubTypeMask;
    const bool hands = (t & QuoteMarketCode::KindMask) == QuoteMarketCode::Stock && sub != 0 && sub != 3;
    const int32_t s = hands ? m_lMaxValue / nY / 100 : m_lMaxValue / nY;
    const bool outside = g_pDefStyle->m_nDrawVerScale != 0;
    for (int32_t i = 1; i < nY; ++i) {
        const int32_t y = static_cast<int32_t>(static_cast<float>(T) + static_cast<float>(i) * h);
        pDC->MoveTo(L, y, LineCol);
        pDC->LineTo(R, y, LineCol);
        if (s > 0 && (i == 1 || i == nY / 2 || i == nY - 1)) {
            char text[24];
            std::snprintf(text, sizeof text, "%i", (nY - i) * s);
            // Outside labels are shifted left by their own width, so they end just before the
            // pane's edge.
            const int32_t x = outside ? L - pDC->GetTextExtent(text).cx - 1 : L;
            pDC->TextOut(x, y, text, g_pDefStyle->m_clVolumeAxis, 0);
        }
    }
    // The loop ends one row above the bottom, so the closing line is drawn separately.
    pDC->MoveTo(L, B, LineCol);
    pDC->LineTo(R, B, LineCol);
}
