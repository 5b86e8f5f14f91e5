// Ranges, drawing and legends of the indicator codes.

#include <algorithm>
#include <string>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"

namespace {
struct LegendColours {
    COLORREF back = 0, grid = 0, fixed = 0, up = 0, down = 0;
};
LegendColours StyleColours() {
    LegendColours c;
    if (const QPVCDisStyleObj* s = g_pDefStyle.get()) {
        c.back = s->m_ParamBarBack;
        c.grid = s->m_InSideGrid;
        c.fixed = s->m_FixTextColor;
        c.up = s->m_UpColor;
        c.down = s->m_DownColor;
    }
    return c;
}
} // namespace

void QPVCTechMasterObj::CalcMaxMinValuePercent(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                               bool bRefresh) {
    QPVCTechObj::CalcMaxMinValue(pPK, nStart, nEnd, bRefresh);
    if (pPK)
        pPK->SetDivide(100, 2);
}

void QPVCTechMasterObj::CalcMaxMinValueBlank(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                             bool bRefresh) {
    if (m_nValueNum == 0) {
        m_lMaxValue = INT32_MIN;
        m_lMinValue = INT32_MAX;
        return;
    }
    if (nStart >= nEnd || nStart < 0 || nEnd > m_nValueNum)
        return;
    if (bRefresh) {
        m_lMaxValue = INT32_MIN;
        m_lMinValue = INT32_MAX;
    }
    if (pPK)
        m_lMinValue = pPK->m_lMinValue;
}

void QPVCTechMasterObj::CalcMaxMinValueHolders(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                               bool bRefresh) {
    if (m_nValueNum == 0) {
        m_lMaxValue = INT32_MIN;
        m_lMinValue = 0;
        return;
    }
    if (nStart >= nEnd || nStart < 0 || nEnd > m_nValueNum)
        return;
    if (bRefresh) {
        m_lMaxValue = 0;
        m_lMinValue = INT32_MIN;
    }
    if (pPK) {
        m_lMaxValue = pPK->m_lMaxValue;
        m_lMinValue = pPK->m_lMinValue;
    }
}

void QPVCTechMasterObj::CalcMaxMinValue(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh) {
    switch (m_nType) {
    case TECH_DMI:
    case TECH_BRAR:
    case TECH_VR:
    case TECH_OBV:
    case TECH_ASI:
    case TECH_EMV:
    case TECH_RSI:
    case TECH_WR:
    case TECH_KDJ:
    case TECH_CCI:
    case TECH_ROC:
    case TECH_CR:
        return CalcMaxMinValuePercent(pPK, nStart, nEnd, bRefresh);
    case TECH_MACD:
    case TECH_DMA:
    case TECH_TRIX:
    case TECH_WVAD:
        return QPVCTechObj::CalcMaxMinValue(pPK, nStart, nEnd, bRefresh);
    case TECH_BLANK1:
    case TECH_BLANK2:
        return CalcMaxMinValueBlank(pPK, nStart, nEnd, bRefresh);
    case TECH_SANHU:
    case TECH_ZHONGHU:
    case TECH_DAHU:
    case TECH_ZHULI:
        return CalcMaxMinValueHolders(pPK, nStart, nEnd, bRefresh);
    default:
        // MIKE has no range. The price, volume and fund charts and SAR,
        // EXPMA and BOLL scan the K-line pane's bars: their ranges come with
        // that pane.
        return;
    }
}

void QPVCTechMasterObj::Draw(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) {
    switch (m_nType) {
    case TECH_MIKE:
        return; // shown as a table by its legend
    case TECH_KLINE:
    case TECH_VOL:
    case TECH_VOL_PLAIN:
    case TECH_WYLC:
    case TECH_MACD:
    case TECH_SAR:
    case TECH_EXPMA:
    case TECH_BOLL:
        // Candles, volume and value bars, MACD bars and SAR dots are drawn
        // with the K-line pane's own services, which come with that pane.
        return;
    default:
        return QPVCTechObj::Draw(pDC, pPK, nStart, nValueNum);
    }
}

void QPVCTechMasterObj::DrawExplainText(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                                        int16_t nDecimal, QPVCDrawPKLine* pPK) {
    switch (m_nType) {
    case TECH_WYLC:
    case TECH_BLANK2:
    case TECH_OUTFUND:
    case TECH_OUTFUNDHB:
        return;
    case TECH_WR:
        return DrawExplainTextWR(pDC, rect, nPos, nDiv, nDecimal);
    case TECH_MIKE:
        return DrawExplainTextMIKE(pDC, rect, nPos, nDiv, nDecimal, pPK);
    default:
        return QPVCTechObj::DrawExplainText(pDC, rect, nPos, nDiv, nDecimal, pPK);
    }
}

void QPVCTechMasterObj::DrawExplainTextWR(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos,
                                          int32_t nDiv, int16_t nDecimal) {
    if (!pDC || nPos < 0 || nPos >= m_nValueNum || QPVIsRectEmpty(&rect))
        return;
    QPVCVraRect back = rect;
    QPVDeflateRect(&back, 2, 2, 2, 2);
    pDC->FillRect(back, StyleColours().back);
    const char* font = ChartFontName();
    const float size = LegendFontSize();
    auto x = static_cast<int16_t>(rect.left);
    QPVCHqDataBuffer number;
    for (std::size_t k = 0; k < m_ppCurveValue.size() && k < m_strCurvesName.size(); ++k) {
        if (m_strCurvesName[k].empty() || m_ppCurveValue[k].size() <= static_cast<std::size_t>(nPos))
            continue;
        const int32_t v = m_ppCurveValue[k][static_cast<std::size_t>(nPos)];
        const int64_t shown = nDiv != 0 ? int64_t{v} / nDiv : v;
        const std::string text =
            m_strCurvesName[k] + QPVCMsgWnd::LongToString(qpvtech::StoreInt(shown), 0, 1, nDecimal, &number);
        const QPVCVraSize extent = pDC->GetChineseTextExtent(text.c_str(), font, size);
        if (x + 1 + extent.cx > rect.right)
            break;
        if (v != qpvtech::kNoValue)
            pDC->TextChinese(x, rect.top, text.c_str(), CurveColor(k), size, 0, font);
        x = static_cast<int16_t>(x + extent.cx + 2);
    }
}

void QPVCTechMasterObj::DrawExplainTextMIKE(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos,
                                            int32_t nDiv, int16_t nDecimal, QPVCDrawPKLine* pPK) {
    if (!pDC || !pPK)
        return;
    std::string values[6];
    if (nPos >= 0 && nPos < m_nValueNum && !QPVIsRectEmpty(&rect) && m_ppCurveValue.size() >= 6) {
        const int32_t close = m_pMsgWnd ? m_pMsgWnd->m_pStock.m_lPrevClose : 0;
        QPVCHqDataBuffer number;
        for (std::size_t k = 0; k < 6; ++k)
            if (m_ppCurveValue[k].size() > static_cast<std::size_t>(nPos))
                values[k] = QPVCMsgWnd::LongToString(m_ppCurveValue[k][static_cast<std::size_t>(nPos)], close,
                                                     nDiv != 0 ? nDiv : 1, nDecimal, &number);
    }
    QPVCVraRect table = pPK->GetRect();
    table.top += QPVHeight(rect);
    QPVDeflateRect(&table, 10, 5, 10, 5);
    const int32_t rowHeight = QPVHeight(table) / 3;
    const int32_t u = QPVWidth(table) / 7;
    const std::string cells[3][4] = {
        {"项目", "初 级", "中 级", "强 力"},
        {"压力", values[0], values[1], values[2]},
        {"支撑", values[3], values[4], values[5]},
    };
    const LegendColours colours = StyleColours();
    const char* font = ChartFontName();
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t col = 0; col < 4; ++col) {
            const int32_t left = table.left + (col == 0 ? 0 : u + (col - 1) * 2 * u);
            const QPVCVraRect cell{left, table.top + row * rowHeight, left + (col == 0 ? u : 2 * u),
                                   table.top + (row + 1) * rowHeight};
            pDC->Rectangle(cell, colours.grid);
            const std::string& text = cells[row][col];
            if (text.empty())
                continue;
            const QPVCVraSize extent = pDC->GetChineseTextExtent(text.c_str(), font, 10.0f);
            const COLORREF colour = row == 0 || col == 0 ? colours.fixed
                                    : text[0] == '-'     ? colours.down
                                                         : colours.up;
            pDC->TextChinese(cell.left + (QPVWidth(cell) - extent.cx) / 2,
                             cell.top - 4 + (QPVHeight(cell) - extent.cy) / 2, text.c_str(), colour, 10.0f,
                             0x20000000, font);
        }
    }
}
