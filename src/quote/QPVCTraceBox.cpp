/*
 * Paints a single row of labelled figures by moving an x position rightwards after each label and
 * value. Draw first refreshes the price unit, decimals and previous close from the current stock,
 * then picks the compact or the extended row by m_nMode, or lets the report pane draw its title.
 * The figures come from m_pValues, whose slots mean different things per page and mode, so whoever
 * fills the array must match the layout that will read it.
 */
#include "quote/QPVCTraceBox.h"

#include <algorithm>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"

namespace {

uint32_t Color(uint32_t QPVCDisStyleObj::*m, uint32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : fallback;
}
bool IsForex(uint16_t c) {
    return c >= 0x8000 && c <= 0x8FFF;
}

} // namespace

QPVCTraceBox::QPVCTraceBox(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) : QPVCBase(rect, pMsgWnd, nullptr) {}

void QPVCTraceBox::Empty() {
    m_lTime.Empty();
    std::fill(std::begin(m_pValues), std::end(m_pValues), 0);
}

// The left edge runs one pixel further down than the others, to bottom + 1.
void QPVCTraceBox::DrawBox(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                           uint32_t LineCol) {
    if (!pDC)
        return;
    pDC->Line(left, top, left, bottom + 1, LineCol);
    pDC->Line(left, top, right, top, LineCol);
    pDC->Line(right, top, right, bottom, LineCol);
    pDC->Line(right, bottom, left, bottom, LineCol);
}

// The count includes the time cell. DrawCompact uses it to choose its last cells, so a change here
// changes that row as well.
int QPVCTraceBox::CellCount() const {
    if (!m_pMsgWnd)
        return 0;
    if (m_pMsgWnd->IsTechPage())
        return 5;
    if (!m_pMsgWnd->IsFenShiPage())
        return 0;
    int n = m_pMsgWnd->IsStockType(0) ? 6 : 5;
    const StockUserInfo* s = m_pMsgWnd->GetCurrentStock();
    // A foreign exchange code on a stock chart drops from six cells to five, which leaves out the
    // hand cell at the end of the row.
    if (n == 6 && s && IsForex(s->m_ciStockCode.m_cCodeType))
        n = 5;
    return n;
}

// Returns where the value should start: a label 24 wide drawn at x = 10 gives 36, with a gap of 2.
int32_t QPVCTraceBox::Label(QPVCVraCDC* pDC, const char* sz, int32_t x, int32_t y) const {
    const int32_t w = pDC->TextOut(x, y, sz, Color(&QPVCDisStyleObj::m_FixTextColor, 0xC0C0C0), 0);
    return x + w + 2;
}

void QPVCTraceBox::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !m_bShow || QPVIsRectEmpty(&m_DrawRect) || !m_pMsgWnd || !m_pMsgWnd->HasPage())
        return;
    // Must come before the row is drawn, since both row layouts read these members. With no
    // current stock the earlier figures stay in use.
    if (const StockUserInfo* s = m_pMsgWnd->GetCurrentStock()) {
        m_nUnit = QPVCMsgWnd::GetStockPriceUnit(s->m_ciStockCode.m_cCodeType);
        m_nDecimal = QPVCMsgWnd::GetStockPriceDecimal2(s->m_ciStockCode.m_cCodeType, s->m_lPrevClose);
        m_lClose = s->m_lPrevClose;
    }
    const int32_t h = m_szFont.cy;
    // Centres one text line in the band: height 30 with h = 18 puts it 6 below the top.
    const int32_t y = m_DrawRect.top + (QPVHeight(m_DrawRect) - h) / 2;
    const int32_t x = m_DrawRect.left;
    if (m_pMsgWnd->IsFenShiPage() || m_pMsgWnd->IsTechPage()) {
        if (m_nMode == 0)
            DrawCompact(pDC, x, y);
        else
            DrawExtended(pDC, x, y);
        // The frame is drawn after the text and has no bottom line.
        const uint32_t grid = Color(&QPVCDisStyleObj::m_GridColor, 0x808080);
        pDC->Line(m_DrawRect.left, m_DrawRect.top, m_DrawRect.left, m_DrawRect.bottom, grid);
        pDC->Line(m_DrawRect.left, m_DrawRect.top, m_DrawRect.right, m_DrawRect.top, grid);
        pDC->Line(m_DrawRect.right, m_DrawRect.top, m_DrawRect.right, m_DrawRect.bottom, grid);
    } else if (m_pMsgWnd->IsReportPage()) {
        if (QPVCReportBase* r = m_pMsgWnd->GetReportPane())
            r->DrawTitle(pDC, m_DrawRect.left + 2, m_DrawRect.top, Color(&QPVCDisStyleObj::m_TitleColor, 0xFFFF00));
    }
}

// Relies on Draw having checked the context and the window. The technical page shows time, open,
// high, low and close; an intraday page shows price, change and percent, then average, hand or
// both.
void QPVCTraceBox::DrawCompact(QPVCVraCDC* pDC, int32_t x, int32_t y) {
    QPVCMsgWnd& w = *m_pMsgWnd;
    const int n = CellCount();
    const bool bTech = w.IsTechPage();
    const bool bIndexChart = !bTech && (w.IsStockType(1) || w.IsStockType(2));
    const int32_t* v = m_pValues;
    const uint32_t xianShou = Color(&QPVCDisStyleObj::m_clXianShou, 0xFFFF00);
    // Captures x by reference and advances it, so the order of the calls below is the order on
    // screen.
    auto value = [&](int32_t val, int32_t close, int32_t unit, int16_t dec, int32_t cl, int32_t mask, bool bSign) {
        x += w.DrawText(pDC, val, close, unit, dec, x, y, cl, false, true, bSign, false, 0, mask) + 2;
    };
    // Cell 0: the time (or date) at the cursor.
    if (!m_lTime.IsEmpty())
        x += pDC->TextOut(x, y, m_lTime.m_lpszBuffer(), Color(&QPVCDisStyleObj::m_clFenshiBottomHor, 0xFFFFFF), 0) + 2;
    x = Label(pDC, bTech ? "开" : bIndexChart ? "指" : "价", x, y);
    value(v[0], m_lClose, m_nUnit, m_nDecimal, -1, 0, false);
    x = Label(pDC, bTech ? "高" : "涨", x, y);
    // Slot 1 is the high on the technical page, passed with the close as reference. On an intraday
    // page it is the change itself, so the reference is 0 and a sign is asked for.
    value(v[1], bTech ? m_lClose : 0, m_nUnit, m_nDecimal, -1, 0x011, !bTech);
    if (bTech) {
        x = Label(pDC, "低", x, y);
        value(v[2], m_lClose, m_nUnit, m_nDecimal, -1, 0, false);
        x = Label(pDC, "收", x, y);
        value(v[3], m_lClose, m_nUnit, m_nDecimal, -1, 0, false);
        return;
    }
    x = Label(pDC, "幅", x, y);
    if (v[0] > 0 && m_lClose != 0) {
        // Slot 1 already holds the change, so it is only multiplied by 100 and passed with the
        // close as unit: 50 on a close of 1000 gives 5000 over 1000, or 5.00. The sign is
        // requested for falls only.
        const int64_t pct = static_cast<int64_t>(v[1]) * 100;
        const int32_t cl = v[1] > 0   ? static_cast<int32_t>(Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000))
                           : v[1] < 0 ? static_cast<int32_t>(Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00))
                                      : static_cast<int32_t>(Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
        value(static_cast<int32_t>(std::clamp<int64_t>(pct, -2147483647, 2147483647)), 0, m_lClose, 2, cl, 0x004,
              v[1] < 0);
    } else {
        // Without a price or a close there is nothing to divide by, so a plain zero with two
        // decimals is drawn.
        value(0, 0, 1, 2, -1, 0x010, false);
    }
    // Slot 3 holds the hand figure on an index chart and the average price otherwise. The
    // five-cell row without an index chart is the foreign exchange case, which ends with the
    // average.
    if (bIndexChart || n == 5) {
        if (bIndexChart) {
            x = Label(pDC, "手", x, y);
            value(v[3], 0, 1, 0, static_cast<int32_t>(xianShou), 0x010, false);
        } else {
            x = Label(pDC, "均", x, y);
            value(v[3], m_lClose, m_nUnit, m_nDecimal, -1, 0, false);
        }
        return;
    }
    x = Label(pDC, "均", x, y);
    value(v[3], m_lClose, m_nUnit, m_nDecimal, -1, 0, false);
    x = Label(pDC, "手", x, y);
    value(v[4], 0, 1, 0, static_cast<int32_t>(xianShou), 0x010, false);
}

// Everything here is measured against slot 4, not the stock's previous close. Slots 1, 2 and 3 are
// the high, the low and the price compared with that reference; slot 0 only decides whether
// percentages can be shown.
void QPVCTraceBox::DrawExtended(QPVCVraCDC* pDC, int32_t x, int32_t y) {
    QPVCMsgWnd& w = *m_pMsgWnd;
    const int32_t* v = m_pValues;
    const int32_t ref = v[4];
    auto value = [&](int32_t val, int32_t close, int32_t unit, int16_t dec, int32_t cl, int32_t mask, bool bSign) {
        x += w.DrawText(pDC, val, close, unit, dec, x, y, cl, false, true, bSign, false, 0, mask) + 2;
    };
    const int32_t byRef = v[3] > ref   ? static_cast<int32_t>(Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000))
                          : v[3] < ref ? static_cast<int32_t>(Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00))
                                       : static_cast<int32_t>(Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
    x = Label(pDC, "最高", x, y);
    value(v[1], ref, m_nUnit, m_nDecimal, -1, 0, false);
    x = Label(pDC, "最低", x, y);
    value(v[2], ref, m_nUnit, m_nDecimal, -1, 0, false);
    // Percentages need a reference: none gives the zero text.
    const bool bPct = v[0] >= 1 && ref != 0;
    // The products are formed in 64 bits and narrowed here, so an extreme value is capped instead
    // of wrapping.
    auto pct = [](int64_t n) { return static_cast<int32_t>(std::clamp<int64_t>(n, -2147483647, 2147483647)); };
    x = Label(pDC, "涨幅", x, y);
    // The reference is passed as the unit: 10500 against 10000 gives 50000 over 10000, or 5.00.
    if (bPct)
        value(pct((static_cast<int64_t>(v[3]) - ref) * 100), 0, ref, 2, byRef, 0x010 | 0x004, v[3] < ref);
    else
        value(0, 0, 1, 2, -1, 0x010, false);
    x = Label(pDC, "振幅", x, y);
    // The range is high minus low over the reference: 10600 and 10100 on 10000 give 5.00. It takes
    // the colour of the rise or fall, as the range has no direction of its own.
    if (bPct)
        value(pct((static_cast<int64_t>(v[1]) - v[2]) * 100), 0, ref, 2, byRef, 0x010 | 0x004, false);
    else
        value(0, 0, 1, 2, -1, 0x010, false);
    const StockUserInfo* s = w.GetCurrentStock();
    // Codes 0x4600 to 0x460F get no turnover cell; with no current stock the cell is still drawn.
    // The unit of 100 turns 253 into 2.53.
    if (!s || (s->m_ciStockCode.m_cCodeType & 0xFFF0) != 0x4600) {
        x = Label(pDC, "换手", x, y);
        value(v[5], 0, 100, 2, static_cast<int32_t>(Color(&QPVCDisStyleObj::m_clTotalHand, 0xFFFF00)), 0x004, false);
    }
}
