// Ranges, drawing and legends of the indicator codes.

#include <algorithm>
#include <string>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawPKLine.h"
#include "chart/QPVCTechMasterObj.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"

namespace {
// The colours the legends and special charts below need, copied in one go. With no default style
// loaded the fields stay 0, so drawing goes on without a null test at the point of use.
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

// The base class finds the range first; the chart then gets SetDivide(100, 2). Nothing reports a
// rejected range back, so the chart's divide setting changes even if the base found nothing to
// measure.
void QPVCTechMasterObj::CalcMaxMinValuePercent(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                               bool bRefresh) {
    QPVCTechObj::CalcMaxMinValue(pPK, nStart, nEnd, bRefresh);
    if (pPK)
        pPK->SetDivide(100, 2);
}

void QPVCTechMasterObj::CalcMaxMinValueBlank(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                             bool bRefresh) {
    // With no bars the limits are left inverted, maximum below minimum. DrawMACD and DrawSAR read
    // such a range as nothing to scale and skip their curves.
    if (m_nValueNum == 0) {
        m_lMaxValue = INT32_MIN;
        m_lMinValue = INT32_MAX;
        return;
    }
    // A bad range returns before the reset below, so the limits from the last good call survive.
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
    // With a chart present both limits are overwritten by its own, so the reset above shows
    // through only when pPK is null.
    if (pPK) {
        m_lMaxValue = pPK->m_lMaxValue;
        m_lMinValue = pPK->m_lMinValue;
    }
}

namespace {
// The chart kinds' common start: no bars give the reset range, a bad range
// keeps the old one; answers whether the scan goes on.
bool StartRange(QPVCTechObj& obj, int32_t nStart, int32_t nEnd, bool bRefresh, int32_t resetMax,
                int32_t resetMin) {
    if (obj.m_nValueNum == 0) {
        obj.m_lMaxValue = resetMax;
        obj.m_lMinValue = resetMin;
        return false;
    }
    // nEnd is exclusive: with 10 bars, 0 to 10 passes, 0 to 11 fails, and 4 to 4 is refused as
    // empty.
    if (nStart >= nEnd || nStart < 0 || nEnd > obj.m_nValueNum)
        return false;
    // Without bRefresh the limits already held are kept, and the callers that scan the chart pass
    // them on as starting values.
    if (bRefresh) {
        obj.m_lMaxValue = resetMax;
        obj.m_lMinValue = resetMin;
    }
    return true;
}
} // namespace

void QPVCTechMasterObj::CalcMaxMinValuePrice(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                             bool bRefresh) {
    // StartRange must stand first in this test: it resets the limits even when pPK is null and no
    // scan can follow.
    if (!StartRange(*this, nStart, nEnd, bRefresh, INT32_MIN, INT32_MAX) || !pPK)
        return;
    // The scan hands back two results by different routes: the maximum as its return value, the
    // minimum in the chart's m_lMinValue. Read the field straight after the call, before other
    // work on the chart can replace it.
    m_lMaxValue = pPK->GetMaxMinPrice(nStart, nEnd, m_lMaxValue, m_lMinValue);
    m_lMinValue = pPK->m_lMinValue;
}

void QPVCTechMasterObj::CalcMaxMinValueVolume(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                              bool bRefresh) {
    // Volumes start from a minimum of 0 instead of INT32_MAX, so the scan is handed 0 as its lower
    // starting value after a refresh.
    if (!StartRange(*this, nStart, nEnd, bRefresh, INT32_MIN, 0) || !pPK)
        return;
    m_lMaxValue = pPK->GetMaxMinVolume(nStart, nEnd, m_lMaxValue, m_lMinValue);
    m_lMinValue = pPK->m_lMinValue;
}

void QPVCTechMasterObj::CalcMaxMinValueFunds(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                             bool bRefresh) {
    if (!StartRange(*this, nStart, nEnd, bRefresh, INT32_MIN, 0x70000000) || !pPK)
        return;
    // Each fund kind has its own scan. CalcMaxMinValue sends three codes here, so the last branch
    // serves TECH_OUTFUNDHB. Unlike the price scan, the return value is not used: both limits are
    // read from the chart afterwards.
    if (m_nType == TECH_WYLC)
        pPK->GetMaxMinVolume_WYLC(nStart, nEnd, m_lMaxValue, m_lMinValue);
    else if (m_nType == TECH_OUTFUND)
        pPK->GetMaxMinVolumeOutFund(nStart, nEnd, m_lMaxValue, m_lMinValue);
    else
        pPK->GetMaxMinVolumeOutFundHB(nStart, nEnd, m_lMaxValue, m_lMinValue);
    m_lMaxValue = pPK->m_lMaxValue;
    m_lMinValue = pPK->m_lMinValue;
}

void QPVCTechMasterObj::CalcMaxMinValueBOLL(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd,
                                            bool bRefresh) {
    if (!StartRange(*this, nStart, nEnd, bRefresh, INT32_MIN, INT32_MAX))
        return;
    if (pPK) {
        m_lMaxValue = pPK->GetMaxMinPrice(nStart, nEnd, m_lMaxValue, m_lMinValue);
        m_lMinValue = pPK->m_lMinValue;
    }
    // The price range comes first and the three curves MB, UP and DOWN are taken in after it,
    // because a band can lie beyond the highest or lowest price shown. This step runs without a
    // chart too, then starting from the limits StartRange left.
    WidenByCurves(pPK, nStart, nEnd, 3);
}

void QPVCTechMasterObj::CalcMaxMinValueSAR(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh) {
    if (!StartRange(*this, nStart, nEnd, bRefresh, INT32_MIN, INT32_MAX))
        return;
    if (pPK) {
        m_lMaxValue = pPK->GetMaxMinPrice(nStart, nEnd, m_lMaxValue, m_lMinValue);
        m_lMinValue = pPK->m_lMinValue;
    }
    // Same order as for BOLL, prices before curves, but with a count of 1 where BOLL passes 3.
    WidenByCurves(pPK, nStart, nEnd, 1);
}

void QPVCTechMasterObj::DrawMACD(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) {
    // The sum is formed in 64 bits so that a large nStart plus nValueNum cannot wrap round and
    // pass the test. Equal limits are refused as well, since a range of zero height gives no
    // scale.
    if (!pDC || !pPK || nValueNum <= 0 || nStart < 0 || int64_t{nStart} + nValueNum > m_nValueNum ||
        m_lMaxValue <= m_lMinValue || m_ppCurveValue.size() < 3)
        return;
    // The curves are handed over as bare pointers offset by nStart, so each must cover all
    // m_nValueNum bars before drawing begins; otherwise the read would run past its end.
    for (std::size_t k = 0; k < 3; ++k)
        if (m_ppCurveValue[k].size() < static_cast<std::size_t>(m_nValueNum))
            return;
    const LegendColours c = StyleColours();
    const int32_t zero = pPK->LongToVertPos(0);
    // Curve 2 is drawn as bars from the position of value 0, and curves 0 and 1 follow so that the
    // lines lie on top. The height is widened to 64 bits: limits of 2000000000 and -2000000000 are
    // 4000000000 apart, too much for int32_t.
    pPK->DrawBarStyle2(pDC, 1, c.up, c.down, Curve(2) + nStart, int64_t{m_lMaxValue} - m_lMinValue, zero,
                       nValueNum);
    for (std::size_t k = 0; k < 2; ++k)
        pPK->DrawCurveStyle1(pDC, 1, CurveColor(k), Curve(k) + nStart, m_lMaxValue, m_lMinValue, nValueNum);
}

void QPVCTechMasterObj::DrawSAR(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) {
    if (!pDC || !pPK)
        return;
    // The price bars are drawn ahead of the curve checks, so they still appear when the range or
    // the curves turn out unusable.
    pPK->DrawAmericaKLine(pDC, nStart, nValueNum);
    if (nValueNum <= 0 || nStart < 0 || int64_t{nStart} + nValueNum > m_nValueNum ||
        m_lMaxValue <= m_lMinValue || m_ppCurveValue.size() < 4)
        return;
    // Curves 2 and 3 are the pair drawn here, in the up and the down colour, so their lengths are
    // the ones that matter.
    for (std::size_t k = 2; k < 4; ++k)
        if (m_ppCurveValue[k].size() < static_cast<std::size_t>(m_nValueNum))
            return;
    const LegendColours c = StyleColours();
    pPK->DrawCurveStyle2(pDC, pPK->GetKLineWidth(), c.up, Curve(2) + nStart, m_lMaxValue, m_lMinValue,
                         nValueNum);
    pPK->DrawCurveStyle2(pDC, pPK->GetKLineWidth(), c.down, Curve(3) + nStart, m_lMaxValue, m_lMinValue,
                         nValueNum);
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
        // These codes use the same base range as the group above but leave the chart's divide
        // setting alone.
        return QPVCTechObj::CalcMaxMinValue(pPK, nStart, nEnd, bRefresh);
    case TECH_BLANK1:
    case TECH_BLANK2:
        return CalcMaxMinValueBlank(pPK, nStart, nEnd, bRefresh);
    case TECH_SANHU:
    case TECH_ZHONGHU:
    case TECH_DAHU:
    case TECH_ZHULI:
        return CalcMaxMinValueHolders(pPK, nStart, nEnd, bRefresh);
    case TECH_KLINE:
    case TECH_EXPMA:
        return CalcMaxMinValuePrice(pPK, nStart, nEnd, bRefresh);
    case TECH_VOL:
    case TECH_VOL_PLAIN:
        return CalcMaxMinValueVolume(pPK, nStart, nEnd, bRefresh);
    case TECH_WYLC:
    case TECH_OUTFUND:
    case TECH_OUTFUNDHB:
        return CalcMaxMinValueFunds(pPK, nStart, nEnd, bRefresh);
    case TECH_BOLL:
        return CalcMaxMinValueBOLL(pPK, nStart, nEnd, bRefresh);
    case TECH_SAR:
        return CalcMaxMinValueSAR(pPK, nStart, nEnd, bRefresh);
    default:
        // Any code not listed ends here too and keeps the limits it already had.
        return; // MIKE has no range
    }
}

void QPVCTechMasterObj::Draw(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) {
    // Where a kind has a price or volume backdrop, it is drawn before the base class adds the
    // curves, or it would cover them. A null chart skips the backdrop but still reaches the base
    // class. MACD and SAR bypass the base drawing altogether.
    switch (m_nType) {
    case TECH_MIKE:
        return; // shown as a table by its legend
    case TECH_KLINE:
    case TECH_EXPMA:
        if (pPK)
            pPK->DrawKLine(pDC, nStart, nValueNum);
        return QPVCTechObj::Draw(pDC, pPK, nStart, nValueNum);
    case TECH_VOL:
    case TECH_VOL_PLAIN:
        if (pPK)
            pPK->DrawVolume(pDC, nStart, nValueNum);
        return QPVCTechObj::Draw(pDC, pPK, nStart, nValueNum);
    case TECH_WYLC:
        if (pPK)
            pPK->DrawVolume_WYLC(pDC, nStart, nValueNum);
        return QPVCTechObj::Draw(pDC, pPK, nStart, nValueNum);
    case TECH_BOLL:
        if (pPK)
            pPK->DrawAmericaKLine(pDC, nStart, nValueNum);
        return QPVCTechObj::Draw(pDC, pPK, nStart, nValueNum);
    case TECH_MACD:
        return DrawMACD(pDC, pPK, nStart, nValueNum);
    case TECH_SAR:
        return DrawSAR(pDC, pPK, nStart, nValueNum);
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
    // nPos is the bar whose values are shown; it indexes the curves below, so it must lie within
    // the bars held.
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
        // A divisor of 0 means the value is shown undivided. Dividing in 64 bits keeps INT32_MIN /
        // -1 from overflowing. With v = 8050 and nDiv = 100 the text is built from 80, the
        // fraction being dropped.
        const int64_t shown = nDiv != 0 ? int64_t{v} / nDiv : v;
        const std::string text =
            m_strCurvesName[k] + QPVCMsgWnd::LongToString(qpvtech::StoreInt(shown), 0, 1, nDecimal, &number);
        const QPVCVraSize extent = pDC->GetChineseTextExtent(text.c_str(), font, size);
        // The row ends at the first entry that does not fit. With x = 150 and a right edge of 200,
        // a text 49 wide fits, while one 50 wide gives 201 and stops the loop.
        if (x + 1 + extent.cx > rect.right)
            break;
        // A missing value is not printed, but x still advances by its measured width, so a gap
        // stays in its place.
        if (v != qpvtech::kNoValue)
            pDC->TextChinese(x, rect.top, text.c_str(), CurveColor(k), size, 0, font);
        x = static_cast<int16_t>(x + extent.cx + 2);
    }
}

void QPVCTechMasterObj::DrawExplainTextMIKE(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos,
                                            int32_t nDiv, int16_t nDecimal, QPVCDrawPKLine* pPK) {
    if (!pDC || !pPK)
        return;
    // The six strings stay empty when the bar or the curves are unusable; the table is then drawn
    // with its headings and blank value cells.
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
    // The table starts below the legend strip, whose height is taken off the top of the chart
    // area.
    table.top += QPVHeight(rect);
    QPVDeflateRect(&table, 10, 5, 10, 5);
    const int32_t rowHeight = QPVHeight(table) / 3;
    // The width is split into seven units: one for the heading column and two for each of the
    // three value columns. At a width of 700 the columns start at 0, 100, 300 and 500 from the
    // left edge.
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
            // The frame comes before the empty-text test, so the grid is complete even without
            // values.
            pDC->Rectangle(cell, colours.grid);
            const std::string& text = cells[row][col];
            if (text.empty())
                continue;
            const QPVCVraSize extent = pDC->GetChineseTextExtent(text.c_str(), font, 10.0f);
            // Headings take the fixed colour. A value is coloured by its formatted text: a leading
            // minus gives the down colour, anything else the up colour.
            const COLORREF colour = row == 0 || col == 0 ? colours.fixed
                                    : text[0] == '-'     ? colours.down
                                                         : colours.up;
            // The text is centred in the cell by its measured size, then raised by 4.
            pDC->TextChinese(cell.left + (QPVWidth(cell) - extent.cx) / 2,
                             cell.top - 4 + (QPVHeight(cell) - extent.cy) / 2, text.c_str(), colour, 10.0f,
                             0x20000000, font);
        }
    }
}
