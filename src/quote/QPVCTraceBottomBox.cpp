/*
 * Draw does the work in a fixed order: it clears the tap cell, paints grid and labels, has
 * SetDataHand copy four prices into m_pValues, then paints the figures from that array. The tap
 * cell m_MaiMaiPrice is the state shared with input: drawing the large price gives it a rectangle
 * and validity, and IsClickPrice tests a point against what the last draw left there. A hit hands
 * the window a pointer to the cell itself, so the cell must stay a member of this box.
 */
#include "quote/QPVCTraceBottomBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "quote/QPVCMsgWnd.h"

namespace {

// Takes a pointer to member so one helper serves every style colour; the fallback applies while no
// style object exists.
uint32_t Color(uint32_t QPVCDisStyleObj::*m, uint32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : fallback;
}
// Above the close gives the up colour, below it the down colour, and an exact match white.
int32_t ByClose(int32_t v, int32_t close) {
    return static_cast<int32_t>(v > close   ? Color(&QPVCDisStyleObj::m_UpColor, 0xFF0000)
                                : v < close ? Color(&QPVCDisStyleObj::m_DownColor, 0x00FF00)
                                            : Color(&QPVCDisStyleObj::m_clWhite, 0xFFFFFF));
}

} // namespace

QPVCTraceBottomBox::QPVCTraceBottomBox(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd)
    : QPVCBase(rect, pMsgWnd, nullptr) {}

void QPVCTraceBottomBox::Empty() {
    std::fill(std::begin(m_pValues), std::end(m_pValues), 0);
}

// Besides filling the values, this sets the cell's validity byte for a stock that is not an index,
// and Draw picks that byte up right after the call. Only entries 0 to 3 of m_pValues are written.
int32_t QPVCTraceBottomBox::SetDataHand(const CodeInfo* pCode) {
    if (!pCode || !m_pMsgWnd)
        return 0;
    const uint16_t c = pCode->m_cCodeType;
    const uint16_t kind = c & QuoteMarketCode::KindMask;
    int32_t hand;
    auto take = [&](const auto& d) {
        m_pValues[0] = d.m_lNewPrice;
        m_pValues[1] = d.m_lMaxPrice;
        m_pValues[2] = d.m_lMinPrice;
        m_pValues[3] = d.m_lOpen;
    };
    const ShareRealTimeData& now = m_pMsgWnd->m_nowData;
    // An index shares the stock kind but keeps its prices in another structure, so the index test
    // has to split the two before anything is copied.
    if (kind == QuoteMarketCode::Stock && !MakeIndexMarket(c)) {
        take(now.m_nowData);
        // The byte is the order direction of a tap: the latest price buys.
        m_MaiMaiPrice.m_cValid = 1;
        hand = QPVCMsgWnd::GetStockHand2(pCode, static_cast<int16_t>(now.m_nowData.m_nHand));
    } else if (kind == QuoteMarketCode::Stock) {
        take(m_pMsgWnd->m_ABprice.m_indData);
        hand = QPVCMsgWnd::GetStockHand2(pCode, static_cast<int16_t>(m_pMsgWnd->m_ABprice.m_indData.m_nHand));
    } else if (kind == QuoteMarketCode::Futures || kind == QuoteMarketCode::OuterMarket) {
        take(now.m_qhData);
        hand = QPVCMsgWnd::GetStockHand2(pCode, static_cast<int16_t>(now.m_qhData.m_nHand));
    } else if (kind == QuoteMarketCode::ForeignExchange) {
        take(now.m_whData);
        // No hand size is read for foreign exchange; the 0 becomes 1 at the end, so the prices are
        // still shown.
        hand = 0;
    } else {
        // An unhandled kind leaves m_pValues as it was, and the 0 makes Draw stop before it would
        // read them.
        return 0;
    }
    // 0 is reserved for "nothing to show", so a hand size of 0 is reported as 1.
    return hand == 0 ? 1 : hand;
}

void QPVCTraceBottomBox::Draw(QPVCVraCDC* pDC) {
    if (!pDC || !m_bShow || QPVIsRectEmpty(&m_DrawRect) || !m_pMsgWnd || !m_pMsgWnd->HasPage() ||
        !m_pMsgWnd->IsFenShiPage())
        return;
    QPVCMsgWnd& wnd = *m_pMsgWnd;
    // Clears the cell before anything can return early below, so a draw that ends without a price
    // leaves nothing to tap.
    m_MaiMaiPrice.m_rect = {0, 0, 0, 0};
    m_MaiMaiPrice.m_dPrice = 0;
    m_MaiMaiPrice.m_cValid = 0;
    const StockUserInfo* pStock = wnd.GetCurrentStock();
    if (pStock)
        m_MaiMaiPrice.m_stockInfo = *pStock;
    const int32_t left = m_DrawRect.left, top = m_DrawRect.top, right = m_DrawRect.right,
                  bottom = m_DrawRect.bottom;
    const int32_t h = m_szFont.cy;
    // Row height is a third of the band, but at least the font height less one. A band 60 high
    // with h = 18 gives 20; one 45 high gives 15, which is raised to 17.
    float r = static_cast<float>(bottom - top) / 3.0f;
    if (r < static_cast<float>(h))
        r = static_cast<float>(h - 1);
    // Keeps the font size and row step positive even when the font height is 0 or 1.
    r = std::max(r, 2.0f);
    const int32_t w = (right - left) / 2;
    int labelSize = 0;
    auto labelFont = pDC->GetTextObjeceFont(static_cast<int>(r + 0.5f), std::max(w / 13, 1), &labelSize);
    auto oldFont = pDC->SelectObjectFont(labelFont);
    const uint32_t grid = Color(&QPVCDisStyleObj::m_GridColor, 0x808080);
    pDC->Line(left + w, top, left + w, bottom, grid);
    pDC->Line(left, top, right, top, grid);
    // The row separators stop at the middle line because the large price spans the first two rows
    // on the right.
    for (int i = 1; i < 3; ++i) {
        const int32_t y = top + static_cast<int32_t>(r * static_cast<float>(i));
        pDC->Line(left, y, left + w, y, grid);
    }
    static const char* const kLabels[3] = {"最高", "最低", "开盘"};
    const int32_t textH = pDC->GetFontSize().cy;
    // Centres text in row i. With r = 20 and textH = 14, row 2 starts at top + 40 + 3.
    auto rowY = [&](int i) { return top + static_cast<int32_t>(r * static_cast<float>(i) + (r - static_cast<float>(textH)) / 2); };
    int32_t widest = 0;
    for (int i = 0; i < 3; ++i)
        widest = std::max(widest, pDC->TextOut(left + h / 2, rowY(i), kLabels[i],
                                               Color(&QPVCDisStyleObj::m_FixTextColor, 0xC0C0C0), 0));
    const int32_t hand = pStock ? SetDataHand(&pStock->m_ciStockCode) : 0;
    // Grid and labels are already painted here, so a code without data still shows an empty table.
    // The old font must go back on this exit too.
    if (!pStock || hand == 0) {
        m_MaiMaiPrice.m_cValid = 0;
        pDC->SelectObjectFont(oldFont);
        return;
    }
    // SetDataHand only says the code may be tapped. The byte is saved and cleared, and comes back
    // once the price has really got a rectangle.
    const bool bTappable = m_MaiMaiPrice.m_cValid != 0;
    m_MaiMaiPrice.m_cValid = 0;
    const int32_t close = pStock->m_lPrevClose;
    const int32_t unit = QPVCMsgWnd::GetStockPriceUnit(pStock->m_ciStockCode.m_cCodeType);
    const int16_t dec = QPVCMsgWnd::GetStockPriceDecimal(&pStock->m_ciStockCode, 0);
    const int32_t* v = m_pValues;

    // The latest price, large, across the first two rows of the right half.
    QPVCHqDataBuffer text;
    QPVCMsgWnd::LongToString(v[0], close, unit, dec, &text, 0);
    // An empty text is sized as if it had five characters, which keeps the font width sensible.
    const int32_t len = text.IsEmpty() ? 5 : text.GetLength();
    int bigSize = 0;
    // The first character of the text counts neither in this width nor in the measured extent
    // below. With w = 150 and len = 6, each character gets 150 / 5 = 30.
    auto bigFont = pDC->GetTextObjeceFont(std::max(2 * labelSize, 2), std::max(w / std::max(len - 1, 1), 1), &bigSize);
    pDC->SelectObjectFont(bigFont ? bigFont : labelFont);
    const QPVCVraSize ext = pDC->GetTextExtent(text.IsEmpty() ? "" : text.m_lpszBuffer() + 1);
    const int32_t px = left + w + (w - ext.cx) / 2;
    const int32_t py = top + static_cast<int32_t>((2 * r - static_cast<float>(ext.cy)) / 2);
    // This is the one DrawText call here that receives the cell. Its rectangle was zeroed at the
    // start, so a non-empty one afterwards means the price was placed.
    wnd.DrawText(pDC, v[0], close, unit, dec, px, py, ByClose(v[0], close), false, true, false, false, 0, 0,
                 &m_MaiMaiPrice);
    const QPVCVraRect cellRect = QPVPriceCellRect(m_MaiMaiPrice);
    if (bTappable && !QPVIsRectEmpty(&cellRect))
        m_MaiMaiPrice.m_cValid = 1;
    pDC->SelectObjectFont(labelFont);

    // Change and change percent; no latest price or no previous close: no figures.
    const int32_t y2 = rowY(2);
    const int32_t clChange = ByClose(v[0], close);
    if (v[0] < 1 || close == 0) {
        pDC->TextOut(left + w, y2, szEmptyText, clChange, 0);
        pDC->TextOut(left + w + w / 2, y2, szEmptyText, clChange, 0);
    } else {
        wnd.DrawText(pDC, v[0] - close, 0, unit, dec, left + w, y2, clChange, false, true, true, false, 0, 0x1F1);
        // The quotient is left to DrawText by passing the previous close as the unit: 10500
        // against 10000 gives 50000 over 10000, or 5.00. The product needs 64 bits, and the clamp
        // leaves out the lowest int32 value, which has no positive counterpart.
        const int64_t pct = (static_cast<int64_t>(v[0]) - close) * 100;
        wnd.DrawText(pDC, static_cast<int32_t>(std::clamp<int64_t>(pct, -2147483647, 2147483647)), 0, close, 2,
                     left + w + w / 2, y2, clChange, false, true, true, false, 0, 0x1F1 | 0x004);
    }
    // High, low and open in the left half.
    const int32_t vx = left + std::max(w / 2, widest);
    for (int i = 0; i < 3; ++i)
        wnd.DrawText(pDC, v[1 + i], close, unit, dec, vx, rowY(i), ByClose(v[1 + i], close), false, true, false,
                     false, 0, 0);
    pDC->SelectObjectFont(oldFont);
}

// The validity byte is tested as well as the rectangle, since a price can be drawn for a code that
// may not be tapped.
int QPVCTraceBottomBox::IsClickPrice(uint32_t, QPVCVraPoint point) {
    const QPVCVraRect cellRect = QPVPriceCellRect(m_MaiMaiPrice);
    if (!m_MaiMaiPrice.m_cValid || !QPVPtInRect(&cellRect, point) || !m_pMsgWnd)
        return 0;
    m_pMsgWnd->OnBackMsg(QPV_BACK_PRICE_TAPPED, reinterpret_cast<std::uintptr_t>(&m_MaiMaiPrice), 0);
    return 1;
}

// ShowTrend is called before the hit test, so it runs even when the point misses the price; a zero
// result ends the handling.
int QPVCTraceBottomBox::OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point) {
    if (!m_pMsgWnd || !m_pMsgWnd->ShowTrend())
        return 0;
    return IsClickPrice(nFlags, point);
}
