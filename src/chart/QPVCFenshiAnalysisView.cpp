// The intraday page's view side: the layout of its three panes, drawing by
// window mode, the cursor and its read-out, touches, the left-scale switch,
// information markers, and the partial redraw after a push.
#include <algorithm>
#include <cstdio>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVConsole.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCLiangBi.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCVolume.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"

namespace {

// The volume pane counts as shown when no style object or parameter block is set; only a zero from
// GetGifVolume hides it.
bool VolumeShown() {
    return !g_pDefStyle || !g_pDefStyle->m_pParam || g_pDefStyle->m_pParam->GetGifVolume() != 0;
}

int32_t DrawVerScale() {
    return g_pDefStyle ? g_pDefStyle->m_nDrawVerScale : 0;
}

// All four edges count as inside, so a point on a shared border belongs to both neighbouring
// rectangles.
bool Inside(const QPVCVraRect& r, QPVCVraPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// An empty rectangle is dropped rather than merged, because its zero coordinates would pull the
// result towards the origin: {0,0,0,0} with {100,50,200,90} would otherwise give {0,0,200,90}.
QPVCVraRect Union(const QPVCVraRect& a, const QPVCVraRect& b) {
    if (QPVIsRectEmpty(&a))
        return b;
    if (QPVIsRectEmpty(&b))
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// ==================================================================== layout

void QPVCFenshiAnalysis::SetSize() {
    // The empty rectangle makes the overload below keep the current m_DrawRect and only lay out
    // the panes again.
    SetSize(QPVCVraRect{0, 0, 0, 0});
}

// Besides placing the panes, this sets their Show flags, so it has to run again after a change of
// the price pane's IsLiangBi state or of the volume setting.
void QPVCFenshiAnalysis::SetSize(const QPVCVraRect& rect) {
    if (!QPVIsRectEmpty(&rect))
        m_DrawRect = rect;
    if (!m_pPrice || !m_pVolume || !m_pLiangBi)
        return;
    const QPVCVraRect R = m_DrawRect;
    const int32_t H = QPVHeight(R);
    // The left and right margins reserve room for the scale text only when the vertical scale
    // setting is on; otherwise the width passed on is zero.
    const int32_t w = DrawVerScale() ? m_szFont.cx : 0;
    const int32_t L = R.left + nLeftMargin(w, 4);
    const int32_t Rt = R.right - nRightMargin(w, 4);
    const int32_t B = R.bottom - nBottomMargin(m_szFont.cy, 1);
    // In split mode price and volume get the same rectangle over the full height, without the
    // bottom margin, and the third pane and the Show flags stay as they were.
    if (m_pMsgWnd && m_pMsgWnd->ShowSplit()) {
        m_pPrice->SetSize(QPVCVraRect{L, R.top, Rt, R.bottom});
        m_pVolume->SetSize(QPVCVraRect{L, R.top, Rt, R.bottom});
        return;
    }
    if (m_pPrice->IsLiangBi()) {
        // Price takes the upper half, volume the next sixth and the third pane the rest above the
        // bottom margin. With top 0 and height 300 the borders fall at 150 and 200.
        const int32_t p = R.top + H / 2;
        const int32_t v = p + H / 6;
        m_pPrice->SetSize(QPVCVraRect{L, R.top, Rt, p});
        m_pVolume->SetSize(QPVCVraRect{L, p, Rt, v});
        m_pLiangBi->SetSize(QPVCVraRect{L, v, Rt, B});
        m_pVolume->Show(1);
        m_pLiangBi->Show(1);
        return;
    }
    // The division comes first, so the height is rounded down to whole thirds: 301 gives 200 for
    // price, and volume takes what remains down to B.
    const int32_t p = R.top + 2 * (H / 3);
    m_pPrice->SetSize(QPVCVraRect{L, R.top, Rt, p});
    m_pVolume->SetSize(QPVCVraRect{L, p, Rt, B});
    if (VolumeShown()) {
        m_pVolume->Show(1);
    } else {
        m_pVolume->Show(0);
        // With volume hidden, the price pane is sized a second time to cover the area volume would
        // have had.
        m_pPrice->SetSize(QPVCVraRect{L, R.top, Rt, B});
    }
    m_pLiangBi->Show(0);
}

// ==================================================================== drawing

void QPVCFenshiAnalysis::Draw(QPVCVraCDC* pDC) {
    if (QPVIsRectEmpty(&m_DrawRect)) {
        QPVConsole("m_DrawRect.QPVIsRectEmpty()");
        return;
    }
    if (!m_pPrice || !m_pVolume || !m_pLiangBi) {
        QPVConsole("m_pPrice == NULL || m_pVolume == NULL || m_pLiangBi == NULL");
        return;
    }
    if (!pDC)
        return;
    const int16_t mode = m_pMsgWnd ? m_pMsgWnd->m_ShowNowAndTrace : 0;
    switch (mode) {
    case 6:
        // Volume is painted first here, so the price curve ends up on top where both panes share a
        // rectangle, as in the split layout.
        m_pVolume->Draw(pDC);
        m_pPrice->Draw(pDC);
        return;
    case 7:
    case 9:
        return;
    case 8:
        DrawTraceBottom(pDC);
        return;
    default:
        break;
    }
    // Markers go down before the price pane, so the curve is painted over them.
    if (mode == 0)
        DrawRealInfo(pDC);
    m_pPrice->Draw(pDC);
    if (VolumeShown())
        m_pVolume->Draw(pDC);
    m_pLiangBi->Draw(pDC);
    // A zero m_prevx means CursorLine has found no column for the cursor, so no line is drawn.
    if (m_bNeedDrawCurLine && m_prevx != 0) {
        const COLORREF c = g_pDefStyle ? g_pDefStyle->m_clWhite : 0xFFFFFF;
        pDC->MoveTo(m_prevx, m_DrawRect.top + 1, c);
        pDC->LineTo(m_prevx, m_DrawRect.bottom - m_hBottom - m_szFont.cy, c);
    }
}

void QPVCFenshiAnalysis::DrawTraceBottom(QPVCVraCDC* pDC) {
    QPVCTraceBottomBox* box = m_pMsgWnd ? m_pMsgWnd->GetTraceBottom() : nullptr;
    if (box && m_pPriceValues)
        box->Draw(pDC);
}

// ==================================================================== cursor

int32_t QPVCFenshiAnalysis::FirstPoint(QPVCVraPoint point) const {
    const QPVCDrawBase* axis = m_pPrice ? m_pPrice->m_pPrice.get() : nullptr;
    if (!axis)
        return -1;
    const int32_t hit = axis->GetHoriPos(point);
    // A direct hit is returned as it is, and so is a miss when there are no stored positions,
    // which leaves -1 or another negative value for the caller.
    if (hit >= 0 || axis->m_pPointPos.empty())
        return hit;
    // Between two points (points wider apart than a pixel) the one on the
    // left holds; right of the chart, the last.
    const auto& pos = axis->m_pPointPos;
    if (point.x < pos.front())
        return -1;
    // The binary search needs m_pPointPos in ascending order. With positions 10, 20, 30, x = 24
    // finds 30 at index 2 and returns 1; x = 35 finds the end and returns 2.
    const auto it = std::upper_bound(pos.begin(), pos.end(), point.x);
    return static_cast<int32_t>(it - pos.begin()) - 1;
}

void QPVCFenshiAnalysis::DrawCursorLine() {
    CursorLine(QPVCVraPoint{0, 0}, true, true);
}

void QPVCFenshiAnalysis::DrawCursorLine(QPVCVraPoint point, bool bKey) {
    CursorLine(point, bKey, true);
}

// With bKey set the stored m_nCursorPos is kept and only clamped; otherwise it is derived from the
// touch. The figures for that minute then go into the trace box, and m_prevx gets the column where
// Draw puts the line.
void QPVCFenshiAnalysis::CursorLine(QPVCVraPoint point, bool bKey, bool bRefresh) {
    if (!m_pMsgWnd || !m_pMsgWnd->HasPage() || !m_pPrice || !m_pPrice->m_pPrice)
        return;
    QPVCDrawBase* axis = m_pPrice->m_pPrice.get();
    if (!bKey) {
        // These modes follow the newest point, wherever the touch was.
        if (m_pMsgWnd->ShowNowOrTrace()) {
            m_nCursorPos = m_nValueNum - 1;
        } else {
            const int32_t i = FirstPoint(point);
            m_nCursorPos = i < 0 ? 0 : i;
        }
    }
    // The stored position may lie beyond the current data, for instance after the number of points
    // has dropped. With no points this yields -1, and the check below stops before an array is
    // read.
    m_nCursorPos = std::min(m_nCursorPos, m_nValueNum - 1);
    if (bKey && m_nCursorPos < 0)
        m_nCursorPos = 0;
    if (m_nCursorPos < 0 || m_nValueNum < 1)
        return;
    QPVCTraceBox* box = m_pMsgWnd->GetTraceBox();
    if (!box)
        return;
    int32_t x = 0;
    if (m_pPriceValues && m_pAvePriceValues && m_pChengJiaoValues) {
        // While the cursor line is off, the box shows the latest minute instead of the cursor's.
        // The index is also held below m_nCurFenShiRang.
        const int32_t idx =
            std::min(m_bNeedDrawCurLine ? m_nCursorPos : m_nValueNum - 1, m_nCurFenShiRang - 1);
        const std::size_t u = static_cast<std::size_t>(idx);
        const int32_t ref = m_stockInfo.m_lPrevClose;
        const int64_t price = m_pPriceValues[u];
        box->m_lTime.CopyStr(axis->GetPosTime(idx).c_str());
        box->m_pValues[0] = m_pPriceValues[u];
        // price is 64-bit, so the difference and the multiplication by 100 are done wide and
        // narrowed by StoreInt only at the end. With ref 1000 and price 1050 the two slots get 50
        // and 5. A zero previous close gives a zero percentage instead of a division by zero.
        box->m_pValues[1] = qpvtech::StoreInt(price - ref);
        box->m_pValues[2] = ref != 0 ? qpvtech::StoreInt((price - ref) * 100 / ref) : 0;
        box->m_pValues[3] = ChartKind() == IntradayChartStock ? m_pAvePriceValues[u] : m_pChengJiaoValues[u];
        box->m_pValues[4] = m_pChengJiaoValues[u] / GetHand();
        x = axis->GetMinutePos(idx);
        // The third pane gets the same index, so its title figures belong to the minute shown in
        // the box.
        if (m_pPrice->IsLiangBi() && m_pLiangBi)
            m_pLiangBi->SetCurrentPoint(idx);
    } else {
        // Without the value arrays the time is blanked and x stays zero, which also keeps Draw
        // from painting a line.
        box->m_lTime.CopyStr("");
    }
    m_prevx = x;
    m_prevy = point.y;
    if (bRefresh)
        m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
}

void QPVCFenshiAnalysis::SetCurrentPoint(int32_t nPos) {
    if (m_pPrice)
        m_pPrice->SetCurrentPoint(nPos);
    if (m_pVolume)
        m_pVolume->SetCurrentPoint(nPos);
    if (m_pPrice && m_pPrice->IsLiangBi() && m_pLiangBi)
        m_pLiangBi->SetCurrentPoint(nPos);
}

// ==================================================================== touches

int QPVCFenshiAnalysis::MouseDown(uint32_t, QPVCVraPoint point) {
    // The tests run in order of priority: markers, then the modes that leave the touch unhandled
    // with 0, then the scale strip, and last the cursor switch.
    if (!m_pMsgWnd || !m_pPrice)
        return 1;
    const int16_t mode = m_pMsgWnd->m_ShowNowAndTrace;
    if (mode != 0 && mode != 6 && !m_pMsgWnd->ShowHistoryTrend())
        return 1;
    // Markers react only while the cursor line is off; with it on, the same touch moves on to the
    // steps below.
    if (mode == 0 && !m_bNeedDrawCurLine && GetRealInfo(point))
        return 1;
    if (m_pMsgWnd->ShowNow())
        return 0;
    if (DrawVerScale()) {
        const QPVCVraRect p = m_pPrice->m_DrawRect;
        // The strip lies between the page's left edge and the price pane, and is as high as that
        // pane.
        const QPVCVraRect strip{m_DrawRect.left, p.top, p.left, p.bottom};
        if (Inside(strip, point)) {
            ChageLeftVer(strip);
            return 1;
        }
    }
    // The flag has to flip before the cursor is updated, because CursorLine reads it to choose
    // between the touched minute and the latest one.
    m_bNeedDrawCurLine = m_bNeedDrawCurLine ? 0 : 1;
    DrawCursorLine(point, false);
    return 1;
}

int QPVCFenshiAnalysis::MouseMove(uint32_t, QPVCVraPoint point) {
    if (!m_bNeedDrawCurLine)
        return 0;
    QPVCTraceBox* box = m_pMsgWnd ? m_pMsgWnd->GetTraceBox() : nullptr;
    if (box && !box->IsShow())
        box->Show(1);
    DrawCursorLine(point, false);
    return 1;
}

void QPVCFenshiAnalysis::ChageLeftVer(const QPVCVraRect& rect) {
    if (!m_pPrice)
        return;
    m_pPrice->m_bShowRateLeft = m_pPrice->m_bShowRateLeft ? 0 : 1;
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(rect);
}

// ==================================================================== information markers

void QPVCFenshiAnalysis::DrawRealInfo(QPVCVraCDC* pDC) {
    if ((m_stockInfo.m_ciStockCode.m_cCodeType & QuoteMarketCode::KindMask) != QuoteMarketCode::Stock ||
        m_nValueNum < 1 || !m_pRealInfoFlag || !m_pPrice || !m_pPrice->m_pPrice)
        return;
    // The flags are read only for minutes that have data and lie within the day's range.
    const int32_t n = std::min(m_nValueNum, m_nCurFenShiRang);
    for (int32_t i = 0; i < n; ++i)
        if (m_pRealInfoFlag[i] != 0) {
            const int32_t x = m_pPrice->m_pPrice->GetMinutePos(i);
            // A negative x means the minute has no column, so its marker is left out.
            if (x >= 0)
                DrawRealInfoImg(pDC, x);
        }
}

void QPVCFenshiAnalysis::DrawRealInfoImg(QPVCVraCDC* pDC, int32_t xPos) {
    if (!m_pPrice)
        return;
    const int32_t top = m_pPrice->m_DrawRect.top;
    // The image area is 17 by 17 pixels and centred on the minute: xPos 100 covers 92 up to 109.
    QPVDrawImage(pDC, QPVCVraRect{xPos - 8, top, xPos + 9, top + 17}, m_pReakInfoBmp.m_pBitmap.get(), 0, 0);
}

int QPVCFenshiAnalysis::GetRealInfo(QPVCVraPoint point) {
    if (!m_pPrice || !m_pPrice->m_pPrice ||
        (m_stockInfo.m_ciStockCode.m_cCodeType & QuoteMarketCode::KindMask) != QuoteMarketCode::Stock ||
        m_nValueNum < 1)
        return 0;
    const QPVCVraRect p = m_pPrice->m_DrawRect;
    if (point.x < p.left - 25 || point.x > p.right + 25 || point.y < p.top - 25 || point.y > p.top + 25)
        return 0;
    const int32_t n = std::min(m_nValueNum, m_nCurFenShiRang);
    int32_t last = -1;
    // The scan tries 51 columns around the touch, so one touch can report several marked minutes.
    // Neighbouring columns often hit the same point; last skips those repeats so that a minute is
    // not reported again.
    for (int32_t x = point.x - 25; x <= point.x + 25; ++x) {
        const int32_t i = m_pPrice->m_pPrice->GetHoriPos(QPVCVraPoint{x, point.y});
        if (i < 0 || i == last)
            continue;
        last = i;
        // The message carries the address of m_stockInfo, not a copy, so it is valid only as long
        // as this object lives.
        if (i < n && m_pRealInfoFlag[i] != 0 && m_pMsgWnd)
            m_pMsgWnd->OnBackMsg(3445, reinterpret_cast<std::uintptr_t>(&m_stockInfo), m_pRealInfoFlag[i]);
    }
    return 1;
}

// ==================================================================== after a push

QPVCFenshiAnalysis::Scale QPVCFenshiAnalysis::GetScale() const {
    // The snapshot starts zeroed, so entries that are not filled compare equal. AfterPush needs
    // one taken before the new data was applied.
    Scale s{};
    if (m_pPrice && m_pPrice->m_pPrice) {
        const QPVCDrawBase& a = *m_pPrice->m_pPrice;
        s.price[0] = m_pPrice->m_lMaxDiff;
        s.price[1] = m_pPrice->m_lReference;
        s.unit = a.m_fUnitValue;
        s.price[3] = m_stockInfo.m_lPrevClose;
    }
    if (m_pVolume)
        s.volume = m_pVolume->m_lMaxValue;
    if (m_pLiangBi && m_pLiangBi->m_DrawBase) {
        s.sub[0] = m_pLiangBi->m_lMaxValue;
        s.sub[1] = m_pLiangBi->m_DrawBase->m_lMinValue;
        s.sub[2] = m_pLiangBi->m_lMax;
        s.sub[3] = m_pLiangBi->m_lMin;
    }
    return s;
}

// An empty result means no strip can be given, and AfterPush answers it with a full redraw.
QPVCVraRect QPVCFenshiAnalysis::PushDirtyRect(int32_t nOldLast) const {
    if (!m_pPrice || !m_pPrice->m_pPrice || nOldLast < 0)
        return {0, 0, 0, 0};
    // The segment into the old last point changes with it.
    const int32_t x = m_pPrice->m_pPrice->GetMinutePos(std::max(nOldLast - 1, 0));
    if (x < 0)
        return {0, 0, 0, 0};
    // Two extra pixels on the left cover the width of the line, and the strip runs to the right
    // edge because new points appear there.
    return {std::max(x - 2, m_DrawRect.left), m_DrawRect.top, m_DrawRect.right, m_DrawRect.bottom};
}

// The cursor line also forces a full redraw, since it may stand outside the strip.
void QPVCFenshiAnalysis::AfterPush(int32_t nOldLast, int32_t nOldNum, const Scale& old) {
    if (!m_pMsgWnd)
        return;
    const QPVCVraRect strip = PushDirtyRect(nOldLast);
    // A scale that moved, a new day or a page without points so far: all of it.
    if (!(GetScale() == old) || m_nValueNum < nOldNum || QPVIsRectEmpty(&strip) || m_bNeedDrawCurLine) {
        m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
        return;
    }
    QPVCVraRect dirty = strip;
    // The third pane's title figures sit at its left end, outside the strip, yet change with the
    // newest point.
    if (m_pLiangBi && m_pLiangBi->IsShow() && m_pPrice && m_pPrice->IsLiangBi())
        dirty = Union(dirty, m_pLiangBi->m_rectValue);
    m_pMsgWnd->RefreshCtrl(dirty);
    // The trace box has its own rectangle, which the strip need not cover.
    if (QPVCTraceBox* box = m_pMsgWnd->GetTraceBox(); box && box->IsShow())
        m_pMsgWnd->RefreshCtrl(box->GetRect());
}
