/*
 * Turns the minute series into a price scale and paints the pane. SetUnitValue keeps the caller's
 * series pointers and finds the largest distance from the reference; ApplyUnit hands twice that to
 * the axis object, which gives the value of one row. Draw fits the rows, draws the grid, works out
 * the axis ends and then draws the curves over it. The grid has to come before the lead chart's
 * bars, because DrawGridPrice stores the height of the middle row that the bars start from. The
 * series are borrowed, so their buffers must last until Clear or new values replace the pointers.
 */
#include "chart/QPVCPriceAVG.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVIntradayCurve.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"

using qpvtech::ToInt;

namespace {
// Reads one setting through a member pointer, so both null checks stand in one place; dflt is the
// answer while no style or parameter object exists.
bool Param(int32_t (QPVCHqDataBufferArray_Gvu::*get)() const, bool dflt) {
    return g_pDefStyle && g_pDefStyle->m_pParam ? ((*g_pDefStyle->m_pParam).*get)() != 0 : dflt;
}
} // namespace

QPVCPriceAVG::QPVCPriceAVG(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) : QPVCBase(rect, pMsgWnd, nullptr) {
    m_pPrice = std::make_shared<QPVCDrawBase>(pMsgWnd);
    m_pPrice->m_nAxisStyle = 2;
}

QPVCPriceAVG::~QPVCPriceAVG() = default;

// Leaves m_pPrice null, which makes SetUnitValue, SetSize and Draw return early afterwards.
void QPVCPriceAVG::Delete() {
    if (m_pPrice)
        m_pPrice->Delete();
    m_pPrice.reset();
}

// Forgets the borrowed series and both kinds, so a caller must set the chart and sub-pane kind
// after this, not before. The axis object keeps its last unit until ApplyUnit runs again.
void QPVCPriceAVG::Clear() {
    m_lMaxDiff = 0;
    m_lReference = 0;
    m_nValueNum = 0;
    m_pPriceValues = nullptr;
    m_pAvePriceValues = nullptr;
    m_pTrendValues = nullptr;
    m_fUnitValue = 0;
    m_nCurveWidth = 1;
    m_bShowRate = 0;
    m_nRefPos = 0;
    m_StockType = 0;
    m_nLiangBi = 0;
    m_bShowRateLeft = 0;
}

// Doubled because the axis spans the same distance above and below the reference. The product is
// 64-bit, so a difference near the 32-bit limit does not overflow.
void QPVCPriceAVG::ApplyUnit() {
    if (m_pPrice && m_pPrice->m_nVertCellNum > 0)
        m_pPrice->RecalUnitMaxValue(2 * static_cast<int64_t>(m_lMaxDiff));
}

// Both series are required; with either one null, or no current stock, the former values and scale
// stay as they were.
void QPVCPriceAVG::SetUnitValue(const int32_t* pPriceValues, const int32_t* pPriceAVE, int32_t, int32_t nSize,
                                int32_t lMaxPrice, int32_t lMinPrice, int32_t lReference) {
    if (!m_pPrice || !pPriceValues || !pPriceAVE || !m_pMsgWnd)
        return;
    const StockUserInfo* pStock = m_pMsgWnd->GetCurrentStock();
    if (!pStock)
        return;
    const uint16_t type = pStock->m_ciStockCode.m_cCodeType;
    m_pPrice->m_nDecimal = QPVCMsgWnd::GetStockPriceDecimal2(type, 0);
    m_pPrice->m_nUint = QPVCMsgWnd::GetStockPriceUnit(type);
    m_pPrice->m_nDivide = m_pPrice->m_nUint;
    // An empty rectangle keeps the pane where it is and only sets the axis rectangle again. The
    // unit this applies still comes from the old difference; the last ApplyUnit below replaces it.
    SetSize(QPVCVraRect{0, 0, 0, 0});
    // With no points the pointers are dropped and the unit becomes 0, which also makes
    // DrawGridPrice leave out its labels.
    if (nSize <= 0) {
        m_nValueNum = 0;
        m_lMaxDiff = 0;
        m_lReference = 0;
        m_pPriceValues = nullptr;
        m_pAvePriceValues = nullptr;
        m_pPrice->m_fUnitValue = 0;
        return;
    }
    m_nValueNum = nSize;
    m_pPriceValues = pPriceValues;
    m_pAvePriceValues = pPriceAVE;
    m_lReference = lReference;
    const int32_t rows = m_pPrice->m_nVertCellNum;
    int64_t e = 0;
    if (m_pPrice->m_nDecimal > 0) {
        // The smallest price step that can be shown: a divisor of 1000 with 2 decimals gives 10.
        // With 8 rows the half range is then at least about 40, so a flat price still has distinct
        // labels on its rows.
        const double step = m_pPrice->m_nDivide / std::pow(10.0, m_pPrice->m_nDecimal);
        e = static_cast<int64_t>(ToInt(lReference + (rows / 2) * step + 0.5)) - lReference;
    }
    int64_t half;
    // Equal high and low give no usable range, so the distance is taken from the prices
    // themselves.
    if (lMaxPrice == lMinPrice) {
        half = m_pPrice->GetMaxDiff(pPriceValues, 0, nSize, lReference, 0);
    } else {
        // The farther of the two extremes counts: reference 1000, high 1030 and low 950 give
        // max(30, 50) = 50.
        const int64_t D = std::max<int64_t>(int64_t{lMaxPrice} - lReference, int64_t{lReference} - lMinPrice);
        // Averages not yet known (0) say nothing about the range.
        const int64_t A = m_pPrice->GetMaxDiff(pPriceAVE, 0, nSize, lReference, 0);
        // The average may run outside the day's high and low, so the larger distance wins and both
        // lines fit.
        half = A < D ? D : A;
    }
    m_lMaxDiff = qpvtech::StoreInt(std::max(half, e));
    ApplyUnit();
}

void QPVCPriceAVG::SetSize(const QPVCVraRect& rect) {
    if (!QPVIsRectEmpty(&rect))
        QPVCBase::SetSize(rect);
    if (!m_pPrice || QPVIsRectEmpty(&m_DrawRect))
        return;
    const QPVCVraRect& r = m_DrawRect;
    // One pixel lower at the top, the same offset Draw gives the grid, so curves and rows share
    // one area.
    m_pPrice->SetDrawRect(QPVCVraRect{r.left, r.top + 1, r.right, r.bottom});
    ApplyUnit();
}

void QPVCPriceAVG::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !m_pPrice || !m_pMsgWnd || !g_pDefStyle || QPVIsRectEmpty(&m_DrawRect))
        return;
    const QPVCDisStyleObj& st = *g_pDefStyle;
    const QPVCVraRect& r = m_DrawRect;
    int32_t g;
    if (m_pPrice->m_nVertCellNum != 0) {
        // An odd count has no middle line for the reference, so 7 rows become 6. The unit depends
        // on the count and is applied again after the change.
        if (m_pPrice->m_nVertCellNum % 2 != 0)
            m_pPrice->m_nVertCellNum -= 1;
        g = m_pPrice->m_nVertCellNum;
        ApplyUnit();
    } else {
        // About one row per 20 pixels, rounded down to an even number: a height of 190 gives 9,
        // then 8.
        g = QPVHeight(r) / 20 / 2 * 2;
    }
    DrawGridPrice(pDC, r.left, r.top + 1, r.right, r.bottom, 8, g, st.m_InSideGrid);
    m_pPrice->AutoSetRecalAxisScalePos();
    const int32_t rows = m_pPrice->m_nVertCellNum;
    const double unit = m_pPrice->m_fUnitValue;
    // Half the rows lie on each side: 8 rows with a unit of 12.5 reach 50 above and 50 below the
    // reference.
    m_pPrice->m_lMaxValue = ToInt(m_lReference + (rows / 2) * unit + 0.5);
    m_pPrice->m_lMinValue = ToInt(m_lReference - (rows / 2) * unit + 0.5);
    const int32_t hi = m_pPrice->m_lMaxValue, lo = m_pPrice->m_lMinValue;
    // Without a positive range no value can be placed, so only the grid stays.
    if (hi <= lo)
        return;
    const StockUserInfo* pStock = m_pMsgWnd->GetCurrentStock();
    const uint16_t t = pStock ? pStock->m_ciStockCode.m_cCodeType : QuoteMarketCode::Stock;
    // Subtype bits in the code lead here even for a lead chart. The average is drawn just for
    // types 0x1000 to 0x1FFF.
    if (m_StockType == 0 || (t & QuoteMarketCode::SubTypeMask) != 0) {
        if (m_pAvePriceValues && t >= 0x1000 && t <= 0x1FFF)
            QPVDrawIntradayCurve(pDC, *m_pPrice, st.m_clAvgPrice, m_pAvePriceValues, hi, lo, m_nValueNum);
    } else if (m_StockType == 2 && m_pAvePriceValues) {
        // Bars go first so that the lead and price lines stay visible on top of them.
        if (m_pTrendValues)
            m_pPrice->DrawBarStyle2(pDC, 1, st.m_UpColor, st.m_DownColor, m_pTrendValues, 200, m_nRefPos,
                                    m_nValueNum);
        QPVDrawIntradayCurve(pDC, *m_pPrice, st.m_clAvgPrice, m_pAvePriceValues, hi, lo, m_nValueNum);
    }
    if (m_pPriceValues)
        QPVDrawIntradayCurve(pDC, *m_pPrice, st.m_clFenshiPrice, m_pPriceValues, hi, lo, m_nValueNum);
}

void QPVCPriceAVG::DrawGridPrice(QPVCVraCDC* pDC, int32_t L, int32_t T, int32_t R, int32_t B, int32_t nX,
                                 int32_t nY, uint32_t LineCol) {
    if (!pDC || nY <= 0 || nX <= 0 || !g_pDefStyle)
        return;
    const QPVCDisStyleObj& st = *g_pDefStyle;
    // Cell sizes stay fractional and each line is computed from the edge, so rounding does not add
    // up: 100 pixels in 8 rows give offsets 0, 12, 25, 37.
    const float h = static_cast<float>(B - T) / static_cast<float>(nY);
    const float w = static_cast<float>(R - L) / static_cast<float>(nX);
    for (int32_t i = 0; i < nX; ++i) {
        const int32_t x = static_cast<int32_t>(static_cast<float>(L) + static_cast<float>(i) * w);
        if (i % 2 != 0) {
            pDC->DrawLine(x, T, x, B, true, LineCol);
        } else {
            pDC->MoveTo(x, T, LineCol);
            pDC->LineTo(x, B, LineCol);
        }
    }
    const int32_t th = pDC->GetTextExtent("0").cy;
    const int32_t m = nY / 2;
    const double unit = m_pPrice ? m_pPrice->m_fUnitValue : 0.0;
    // The rate divides by the reference, so a reference of 0 turns all labels off.
    const bool labels = unit != 0.0 && m_lReference != 0;
    const bool left = Param(&QPVCHqDataBufferArray_Gvu::GetGifLeftPrice, true);
    const bool right = Param(&QPVCHqDataBufferArray_Gvu::GetGifRightRate, false);
    const int32_t nUnit = m_pPrice ? m_pPrice->m_nUint : 1000;
    const int16_t nDec = static_cast<int16_t>(m_pPrice ? m_pPrice->m_nDecimal : 2);
    for (int32_t i = 0; i <= nY; ++i) {
        const int32_t y = static_cast<int32_t>(static_cast<float>(T) + static_cast<float>(i) * h);
        if (i != m) {
            pDC->MoveTo(L, y, LineCol);
            pDC->LineTo(R, y, LineCol);
        } else {
            pDC->FillRect(QPVCVraRect{L, y, R, y + 1}, st.m_GridColor);
            // Kept for Draw, which passes it to the trend bars as their base line.
            m_nRefPos = y;
        }
        if (!labels)
            continue;
        // Distance from the middle in rows. For row 1 of 8 with unit 12.5 and reference 1000, k is
        // 3, the price is 1037 and the rate 3.75%. Rates below the middle carry no minus sign; the
        // colour tells the side.
        const int32_t k = std::abs(m - i);
        const int64_t step = static_cast<int64_t>(k * unit);
        const int64_t value = i < m ? int64_t{m_lReference} + step : int64_t{m_lReference} - step;
        char rate[32];
        std::snprintf(rate, sizeof rate, "%.2f%%", k * unit / m_lReference * 100.0);
        // The top label hangs below its line and the bottom one stands on it, so both stay inside
        // the pane; the others are centred on their line.
        const int32_t ty = i == 0 ? T : i == nY ? y - th : y - th / 2;
        const uint32_t colour = i < m ? st.m_UpColor : i > m ? st.m_DownColor : st.m_clFenshiMid;
        // The left side labels the ends, the middle and the quarters, rows 0, 2, 4, 6 and 8 of 8,
        // while the right side labels every row.
        const bool leftRow = i == 0 || i == nY / 4 || i == m || i == 3 * nY / 4 || i == nY;
        if (left && leftRow) {
            if (m_bShowRateLeft)
                QPVCMsgWnd::DrawText3(pDC, rate, L, ty, static_cast<int32_t>(colour), false, true, true,
                                      st.m_nDrawVerScale != 0, 0);
            else if (m_pMsgWnd)
                m_pMsgWnd->DrawText(pDC, qpvtech::StoreInt(value), 0, nUnit, nDec, L, ty,
                                    static_cast<int32_t>(colour), false, true, false, st.m_nDrawVerScale != 0,
                                    0);
        }
        if (right)
            pDC->TextOut(R + 2, ty, rate, colour, 0);
    }
    pDC->MoveTo(L, B, LineCol);
    pDC->LineTo(R, B, LineCol);
    // The column loop stops before the right edge, so that edge is drawn here.
    pDC->MoveTo(R, T, LineCol);
    pDC->LineTo(R, B, LineCol);
}
