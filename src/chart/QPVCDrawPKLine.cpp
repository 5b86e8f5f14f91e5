/*
 * Draws one chart pane around an indicator object it owns: bars or records come in, a window of
 * them is chosen, scaled and painted. OnUpdate and UpdateWYLCEx keep a pointer to the caller's
 * array, let the indicator calculate its curves, then scroll to the newest entries. Geometry runs
 * from SetDrawRect through SetHoriCellWidth and RecalAxisScalePos to ScrollTo, which has the
 * indicator rescan the visible part. LongToVertPos maps values with m_lMaxValue and m_lMinValue,
 * so the range must be set before drawing. Draw passes the pane itself to the indicator between
 * the grid lines and the labels.
 */
#include "chart/QPVCDrawPKLine.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVConsole.h"
#include "base/QPVVraFunc.h"
#include "chart/QPVCTechMasterObj.h"
#include "quote/QPVCMsgWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A global in spite of its m_ prefix, so one zoom step serves every pane. A pane picks up a change
// only when SetDrawRect next runs.
int16_t m_nZoomIndex = 2;
bool QPVCDrawPKLine::s_bTrace = true;
int32_t g_nKLineLastRangeFirst = -10;
int32_t g_nKLineLastRangeLast = -10;

// Puts the shared state back to its start values but rebuilds no pane: each keeps its cell width
// until its rectangle is set again.
void QPVResetKLineShared() {
    m_nZoomIndex = 2;
    g_nKLineLastRangeFirst = -10;
    g_nKLineLastRangeLast = -10;
}

namespace {

struct PaneColours {
    COLORREF grid = 0, coord = 0, text = 0, up = 0, down = 0, solid = 0, back = 0;
};
// Copies the colours out of the current style; with no style they stay 0, which is black.
PaneColours Colours() {
    PaneColours c;
    if (const QPVCDisStyleObj* s = g_pDefStyle.get()) {
        c.grid = s->m_InSideGrid;
        c.coord = s->m_CoordinateColor;
        c.text = s->m_TechText;
        c.up = s->m_UpColor;
        c.down = s->m_DownColor;
        c.solid = s->m_solidPKline;
        c.back = s->m_InSideBack;
    }
    return c;
}

// The clamp lets the zoom index run past either end of the table: the nearest entry is used
// instead of reading outside it.
int32_t ZoomWidth() {
    return KLineWidth[std::clamp<int32_t>(m_nZoomIndex, 0, KLineWidth_len - 1)];
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// A pixel from a double: truncated toward zero inside a range no coordinate leaves.
int32_t ToPixel(double v) {
    // NaN has to be caught first: it passes through std::clamp unchanged, and converting it to an
    // integer is undefined.
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -1.0e9, 1.0e9));
}

// n must not exceed the length of prefix, and s must not be null. The length test keeps a shorter
// name from matching: "WY" does not start with "WYLC".
bool StartsNoCase(const char* s, const char* prefix, std::size_t n) {
    return std::strlen(s) >= n && QPVAsciiStrnCaseCmp(s, prefix, n) == 0;
}

// Shapes of one colour collected during a walk and drawn in one run each:
// every wick, then every outline, then every fill, so each bar still sees
// wick, outline, fill as the single-shape drawing gives it.
struct Run {
    // Two consecutive points make one segment, so the count stays even.
    std::vector<gfx::Point> segments;
    std::vector<gfx::Rect> outlines;
    std::vector<gfx::Rect> fills;
    void Segment(int x1, int y1, int x2, int y2) {
        segments.push_back({static_cast<float>(x1), static_cast<float>(y1)});
        segments.push_back({static_cast<float>(x2), static_cast<float>(y2)});
    }
    // The size is right minus left and bottom minus top, so the rectangle must be normalized
    // before it comes here.
    void Box(const QPVCVraRect& r, bool outline, bool fill) {
        const gfx::Rect g{static_cast<float>(r.left), static_cast<float>(r.top),
                          static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)};
        if (outline)
            outlines.push_back(g);
        if (fill)
            fills.push_back(g);
    }
};

// In the canvas pen's width, caps and joins, as its own shapes are stroked.
void Flush(QPVCVraCDC& dc, const Run& run, COLORREF line, COLORREF fill) {
    gfx::Context& g = *dc.m_hDC;
    // Width, caps, dash and colours set below are undone by the restore at the end, so later
    // drawing on the same context is unaffected.
    g.saveGState();
    const QPVCMacPen& pen = *dc.m_pPen;
    g.setLineWidth(pen.m_nLineWidth);
    g.setLineCap(pen.m_nLineStyle == 1   ? gfx::LineCap::Round
                 : pen.m_nLineStyle == 2 ? gfx::LineCap::Square
                                         : gfx::LineCap::Butt);
    g.setLineJoin(pen.m_nLineJoin == 1   ? gfx::LineJoin::Round
                  : pen.m_nLineJoin == 2 ? gfx::LineJoin::Bevel
                                         : gfx::LineJoin::Miter);
    // An empty pattern means solid lines, whatever dash was set before.
    g.setLineDash(0, {});
    g.setStrokeColor(QPVCGColorCreateColorRef(line));
    if (!run.segments.empty())
        g.strokeLineSegments(run.segments);
    for (const gfx::Rect& r : run.outlines)
        g.strokeRect(r);
    // Filling comes last on purpose: it covers the part of the wick inside the body, so a bar
    // filled with the background colour looks hollow.
    g.setFillColor(QPVCGColorCreateColorRef(fill));
    for (const gfx::Rect& r : run.fills)
        g.fillRect(r);
    g.restoreGState();
}

std::string Decimal(int64_t v) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters and the terminator, so
    // 24 bytes suffice.
    char tmp[24];
    std::snprintf(tmp, sizeof tmp, "%lld", static_cast<long long>(v));
    return tmp;
}

} // namespace

// Starts with no points, where the base assumes 241, and with two value cells until an indicator
// brings its own number.
QPVCDrawPKLine::QPVCDrawPKLine(QPVCMsgWnd* pMsgWnd) : QPVCDrawBase(pMsgWnd) {
    m_nHoriPoints = 0;
    m_nVertCellNum = 2;
    m_bVertCellNumFixed = 1;
}

QPVCDrawPKLine::~QPVCDrawPKLine() = default;

// Creates the indicator only when there is none; a later call with another type changes nothing.
void QPVCDrawPKLine::SetTechType(int32_t nType) {
    if (!m_pTechObj)
        m_pTechObj = std::make_unique<QPVCTechMasterObj>(m_pMsgWnd, nType);
}

// Replaces the indicator. On 1 the pane has taken ownership and obj is empty; on 0 obj still
// belongs to the caller. It needs bars to calculate from, so it answers 0 while m_pData is null,
// which includes a pane showing records.
int QPVCDrawPKLine::SetTechAnaObj(std::unique_ptr<QPVCTechObj>& obj, int16_t nPriceUnit, int16_t nDecimal) {
    if (!obj || !m_pData)
        return 0;
    if (m_pTechObj) {
        // An indicator without a name is never "the same" as another.
        const std::size_t n = std::strlen(m_pTechObj->GetName());
        if (n > 0 && StartsNoCase(obj->GetName(), m_pTechObj->GetName(), n))
            return 0;
        // The old indicator is torn down before the move below deletes it.
        m_pTechObj->DestroyObj();
    }
    m_pTechObj = std::move(obj);
    // Must come before BuildVertGrid, which divides the plot height by this number.
    m_nVertCellNum = m_pTechObj->GetVertCellNum();
    SetDivide(nPriceUnit, nDecimal);
    BuildVertGrid();
    m_pTechObj->SetValueNumber(m_nHoriPoints);
    m_pTechObj->CalculateValue(std::span(m_pData, static_cast<std::size_t>(std::max(m_nHoriPoints, 0))), 0,
                               m_nHoriPoints);
    m_pTechObj->CalcMaxMinValue(this, m_nFirstPoint, m_nHoriPoints, false);
    m_lMinValue = m_pTechObj->GetMinValue();
    m_lMaxValue = m_pTechObj->GetMaxValue();
    // An inverted range keeps the previous cell value. The difference is taken in 64 bits because
    // two 32-bit values can lie further apart than 32 bits hold: 2000000000 and -2000000000 differ
    // by 4000000000.
    if (m_lMaxValue >= m_lMinValue)
        RecalUnitMaxValue(int64_t{m_lMaxValue} - m_lMinValue);
    return 1;
}

// Leaves m_pTechObj null; the other methods test for that, so they can still be called afterwards.
void QPVCDrawPKLine::Delete() {
    QPVCDrawBase::Delete();
    if (m_pTechObj)
        m_pTechObj->DestroyObj();
    m_pTechObj.reset();
}

void QPVCDrawPKLine::SetDrawRect(const QPVCVraRect& rect) {
    m_rectDraw = rect;
    m_DrawRect = rect;
    m_rectValue = rect;
    // Outside split mode the legend gets a strip of its own above the plot. With a font height of
    // 15 its top is 5 - 25 = 20 pixels above the plot; with 31 it is -3 - 31 = 34 pixels above. In
    // split mode the legend rectangle stays equal to the plot.
    if (!(m_pMsgWnd && m_pMsgWnd->ShowSplit())) {
        const int32_t cy = m_szFont.cy;
        m_rectValue.bottom = rect.top;
        m_rectValue.top = rect.top + (25 - cy) / 2 - std::max(cy, 25);
    }
    // Comes last because it rebuilds the tables from the rectangle stored above.
    SetHoriCellWidth(ZoomWidth());
}

// Sets the distance between bars and rebuilds the tables. A width below 1 is refused with 0 and
// changes nothing.
int32_t QPVCDrawPKLine::SetHoriCellWidth(int32_t nWidth) {
    if (nWidth < 1)
        return 0;
    m_nHoriCellWidth = nWidth;
    m_nKLineWidth = KLineWidth[0];
    // Takes the last table entry narrower than the cell, so a gap remains between neighbours; the
    // first entry serves when none is narrower.
    for (int32_t w : KLineWidth)
        if (w < nWidth)
            m_nKLineWidth = w;
    RecalAxisScalePos();
    // The answer is the number of bars still lacking for a full window plus the indicator's
    // GetMaxParam. With 50 cells, a parameter of 60 and 80 bars held it is 30; it turns negative
    // when more than enough are held.
    const int32_t param = m_pTechObj ? m_pTechObj->GetMaxParam() : 0;
    return Clamp32(int64_t{m_nHoriCellNum} + param - m_nHoriPoints);
}

// Fills the y of the value grid from the bottom up. For top 10, bottom 111 and two cells the step
// is 50.5, the middle line lands at 60.5 + 0.5 = 61, and the table is 111, 61, 10. With no cells
// the table stays empty.
void QPVCDrawPKLine::BuildVertGrid() {
    const QPVCVraRect& r = m_rectDraw;
    m_pVertScalePos.clear();
    if (m_nVertCellNum > 0) {
        const int32_t height = QPVHeight(r);
        m_nVertCellHeight = height / m_nVertCellNum;
        m_pVertScalePos.assign(static_cast<std::size_t>(m_nVertCellNum) + 1, 0);
        m_pVertScalePos[0] = r.bottom;
        // The lines use a fractional step, since the whole-number cell height would let the
        // remainder pile up in the top cell.
        const float step = static_cast<float>(height) / static_cast<float>(m_nVertCellNum);
        float y = static_cast<float>(r.bottom);
        for (int32_t j = 1; j < m_nVertCellNum; ++j) {
            y -= step;
            m_pVertScalePos[static_cast<std::size_t>(j)] = ToPixel(static_cast<double>(y) + 0.5);
        }
        // The top is stored exactly, so no rounding from the repeated subtraction can shift it.
        m_pVertScalePos[static_cast<std::size_t>(m_nVertCellNum)] = r.top;
    }
}

// Rebuilds the x table for the current cell width, then the value grid, then places the window
// again, because the number of cells may have changed.
void QPVCDrawPKLine::RecalAxisScalePos() {
    m_pPointPos.clear();
    m_pHoriScalePos.clear();
    const QPVCVraRect& r = m_rectDraw;
    // Two pixels of the width are kept free: a plot 302 wide with cells of 6 holds 50 bars.
    m_nHoriCellNum = m_nHoriCellWidth > 0 ? std::max(0, (QPVWidth(r) - 2) / m_nHoriCellWidth) : 0;
    // A plot too narrow for one bar leaves the point table empty, which the lookups and CanWalk
    // test for. The window is not moved either.
    if (m_nHoriCellNum < 1)
        return;
    const auto cells = static_cast<std::size_t>(m_nHoriCellNum);
    m_pPointPos.assign(cells + 1, 0);
    // Bar centres start half a bar plus 2 pixels in, keeping the first body off the left border:
    // with left 0 and width 5 the centre is 4 and the body spans 2 to 7.
    m_pPointPos[0] = r.left + m_nKLineWidth / 2 + 2;
    for (std::size_t i = 1; i < cells; ++i)
        m_pPointPos[i] = m_pPointPos[i - 1] + m_nHoriCellWidth;
    // The extra entry is the right edge, not the centre of a bar.
    m_pPointPos[cells] = r.right;

    BuildVertGrid();

    const int32_t c = m_nHoriCellNum, f = m_nFirstPoint, k = m_nCurPoint, n = m_nHoriPoints;
    // Three cases, for 50 cells. A current bar 99 beyond the window becomes its last one, so the
    // first is 50. If 100 bars are held and the window starts at 80, it is pulled back to 50 to
    // fill up. Otherwise the start stays, but ScrollTo still runs because the visible end may have
    // moved and needs a new scan.
    if (int64_t{k} >= int64_t{f} + c)
        ScrollTo(k - c + 1);
    else if (int64_t{n} - f < c)
        ScrollTo(n - c);
    else
        ScrollTo(f);
}

// Moves the first visible bar to nFirst, limited to the bars held, then rescales to what is
// visible. Callers may pass negative values, as they do when there are fewer bars than cells.
void QPVCDrawPKLine::ScrollTo(int32_t nFirst) {
    const int32_t n = m_nHoriPoints;
    int32_t f = std::max(nFirst, 0);
    if (f >= n)
        f = n - 1;
    // Must follow the test above, which yields -1 when there are no points.
    if (n <= 0)
        f = 0;
    m_nFirstPoint = f;
    if (m_pTechObj) {
        // Exclusive end, cut at the number of points: from bar 150 with 50 cells and 180 bars it
        // is 180.
        const int32_t end = Clamp32(std::min<int64_t>(int64_t{f} + m_nHoriCellNum, n));
        if (s_bTrace)
            QPVConsoleF("QPVCDrawPKLine::ScrollTo m_nFirstPoint:%i,nEnd:%i", f, end);
        m_pTechObj->CalcMaxMinValue(this, f, end, true);
    }
    if (m_lMaxValue >= m_lMinValue)
        RecalUnitMaxValue(int64_t{m_lMaxValue} - m_lMinValue);
}

// Takes the new count and rebuilds the tables. A count of zero or less also drops the bar pointer
// and the current bar, but leaves the record pointer alone.
void QPVCDrawPKLine::SetHoriPoints(int32_t nPoints) {
    m_nHoriPoints = nPoints;
    if (nPoints <= 0) {
        m_nCurPoint = 0;
        m_pData = nullptr;
    }
    RecalAxisScalePos();
    if (m_pTechObj) {
        if (s_bTrace)
            QPVConsoleF("QPVCDrawPKLine::SetHoriPoints m_nHoriPoints:%i", m_nHoriPoints);
        m_pTechObj->SetValueNumber(nPoints);
        if (nPoints == 0)
            m_pTechObj->CalcMaxMinValue(this, 0, 0, true);
    } else {
        if (s_bTrace)
            QPVConsole("QPVCDrawPKLine::SetHoriPoints -> m_pTechObj == NULL");
    }
}

// Keeps the pointer without copying, so the array must stay alive and in place until it is
// replaced. The start index is ignored: curves are calculated over the whole array each time.
// Empty input leaves the previous bars showing.
void QPVCDrawPKLine::OnUpdate(const StockCompDayDataEx* pData, int32_t /*nStart*/, int32_t nSize) {
    if (nSize <= 0 || !pData)
        return;
    if (s_bTrace)
        QPVConsoleF("QPVCDrawPKLine::OnUpdate nSize:%i,m_nHoriPoints:%i", nSize, m_nHoriPoints);
    // The pane shows bars or records, never both: the count is of the one held.
    m_lpWYLCData = nullptr;
    m_nWYLCSize = 0;
    // Has to be set before SetHoriPoints, which scrolls and so triggers a scan of the new bars.
    m_pData = pData;
    if (nSize != m_nHoriPoints)
        SetHoriPoints(nSize);
    if (m_pTechObj)
        m_pTechObj->CalculateValue(std::span(pData, static_cast<std::size_t>(nSize)), 0, nSize);
    // Every update jumps to the newest bars: with 200 bars and 50 cells the window starts at 150,
    // wherever it stood before.
    ScrollTo(nSize - m_nHoriCellNum);
}

// The counterpart of OnUpdate for records, with the same lifetime rule for the array. Unlike
// there, empty input is stored too and so clears the records, while the bars and the count stay as
// they are.
void QPVCDrawPKLine::UpdateWYLCEx(const QWWYLC* pData, int32_t nSize, int32_t /*nStart*/, int32_t /*nEnd*/) {
    m_lpWYLCData = pData;
    m_nWYLCSize = nSize;
    if (nSize <= 0 || !pData)
        return;
    // From here the scans over bars find nothing and keep to their starting values.
    m_pData = nullptr;
    SetHoriPoints(nSize);
    if (m_pTechObj)
        m_pTechObj->CalculateValue(std::span(pData, static_cast<std::size_t>(nSize)), 0, nSize);
    ScrollTo(nSize - m_nHoriCellNum);
}

// Scrolls just far enough to show the bar: one to the left becomes the first visible, one to the
// right the last. With 50 cells from bar 100, choosing 150 moves the start to 101. The legend is
// drawn at once only if a canvas is given.
void QPVCDrawPKLine::SetCurrentPoint(int32_t nPoint, QPVCVraCDC* pDC) {
    m_nCurPoint = nPoint;
    // A negative point also lands here, since the first bar is never below 0; the window goes to
    // the start and no legend is drawn.
    if (nPoint < m_nFirstPoint) {
        ScrollTo(nPoint);
        if (m_pMsgWnd)
            m_pMsgWnd->RefreshCtrl(GetDrawRect());
    } else if (int64_t{nPoint} >= int64_t{m_nFirstPoint} + m_nHoriCellNum) {
        ScrollTo(nPoint - m_nHoriCellNum + 1);
        if (m_pMsgWnd)
            m_pMsgWnd->RefreshCtrl(GetDrawRect());
    }
    if (nPoint >= 0 && m_pTechObj && pDC)
        m_pTechObj->DrawExplainText(pDC, m_rectValue, nPoint, m_nDivide, static_cast<int16_t>(m_nDecimal),
                                    this);
}

void QPVCDrawPKLine::RefreshValueRect() {
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(m_rectValue);
}

// ---------------------------------------------------------------- queries

int32_t QPVCDrawPKLine::GetNeedDataNumber() {
    const int64_t param = m_pTechObj ? m_pTechObj->GetMaxParam() : 0;
    return Clamp32(std::llabs(param + m_nHoriCellNum - m_nHoriPoints));
}

int32_t QPVCDrawPKLine::GetHoriPos(QPVCVraPoint point) const {
    // Gives the bar under an x as an index into the whole array. An x left or right of the plot
    // answers the first or last cell of the window; -1 means there is no table. The answer is
    // limited by cells, not by bars, so in a window that is not full it can lie beyond the last
    // bar.
    if (m_pPointPos.empty() || m_nKLineWidth == 0 || m_nHoriCellWidth <= 0)
        return -1;
    const int32_t h = m_nKLineWidth / 2, f = m_nFirstPoint, cells = m_nHoriCellNum;
    const int64_t x = point.x;
    if (x < m_rectDraw.left)
        return f;
    if (x > m_rectDraw.right)
        return f + cells - 1;
    const auto p = [&](int32_t i) { return int64_t{m_pPointPos[static_cast<std::size_t>(i)]}; };
    // Bar j takes the x in (p[j-1] + h, p[j] + h]; the search starts one
    // cell before the estimate, so bar 1 keeps its own x too.
    const int32_t i = static_cast<int32_t>(std::min<int64_t>((x - p(0) - h) / m_nHoriCellWidth, cells));
    // Division truncates toward zero, so this catches only an x at least a whole cell left of the
    // first bar's right side; nearer ones are settled by the loop.
    if (i < 0)
        return f;
    // With the first centre at 4, half width 2 and cells of 6, x = 13 gives the estimate 7 / 6 =
    // 1. The search starts at 0, fails at 6 and at 12, and stops at 18, so the answer is bar 2 of
    // the window.
    for (int32_t j = std::max(i - 1, 0); j < cells; ++j)
        if (x <= p(j) + h)
            return f + j;
    return f + cells - 1;
}

// The reverse of GetHoriPos, but strict: a bar outside the window answers -1, not the nearest
// edge.
int32_t QPVCDrawPKLine::GetDataPos(int32_t nBar) const {
    const int64_t idx = int64_t{nBar} - m_nFirstPoint;
    if (idx < 0 || idx >= m_nHoriCellNum || m_pPointPos.empty())
        return -1;
    return m_pPointPos[static_cast<std::size_t>(idx)];
}

// One past the last visible bar, so it can end a loop directly.
int32_t QPVCDrawPKLine::GetLastPoint() const {
    return Clamp32(std::min<int64_t>(m_nHoriPoints, int64_t{m_nFirstPoint} + m_nHoriCellNum));
}

const char* QPVCDrawPKLine::GetTechName() const {
    return m_pTechObj ? m_pTechObj->GetName() : " ";
}

// Maps a value linearly to a y. In a plot from 0 to 100 with range 0 to 200, the value 50 gives
// 100 - 25 = 75. Values at or beyond either end of the range are pinned one axis line inside the
// border, so nothing is drawn outside the plot.
int32_t QPVCDrawPKLine::LongToVertPos(int64_t lValue) const {
    const QPVCVraRect& r = m_rectDraw;
    const int64_t lo = m_lMinValue, hi = m_lMaxValue;
    // A flat or inverted range would divide by zero or flip the chart, so every value goes to the
    // bottom line.
    if (hi <= lo)
        return r.bottom - m_nAxisLineWidth;
    const float product = static_cast<float>(QPVHeight(r)) * static_cast<float>(lValue - lo);
    const float quotient = product / static_cast<float>(hi - lo);
    int32_t y = r.bottom - ToPixel(static_cast<double>(quotient) + 0.5);
    if (y <= r.top)
        y = r.top + m_nAxisLineWidth;
    else if (y >= r.bottom)
        y = r.bottom - m_nAxisLineWidth;
    return y;
}

// ---------------------------------------------------------------- drawing services

bool QPVCDrawPKLine::CanWalk(int32_t nStart, int32_t nValueNum) const {
    // The common gate of the bar drawers. The sum is checked in 64 bits against the points held,
    // so a walk cannot index beyond the bars. A flat range draws nothing.
    return !QPVIsRectEmpty(&m_rectDraw) && HasBars() && m_lMaxValue > m_lMinValue && nValueNum > 0 &&
           nStart >= 0 && int64_t{nStart} + nValueNum <= m_nHoriPoints && !m_pPointPos.empty();
}

// Candles: falling bars are solid, rising ones hollow. A bar closing where it opened counts as
// rising.
void QPVCDrawPKLine::DrawKLine(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum) {
    if (!pDC || !pDC->m_hDC || !CanWalk(nStart, nValueNum))
        return;
    const PaneColours c = Colours();
    const int32_t w = m_nKLineWidth;
    Run falling, rising;
    for (int32_t b = nStart; b < nStart + nValueNum; ++b) {
        const int32_t idx = b - m_nFirstPoint;
        if (idx < 0)
            continue;
        // Equality passes, which is why the point table has one entry more than there are cells.
        if (idx > m_nHoriCellNum)
            break;
        const StockCompDayDataEx& bar = m_pData[b];
        const int32_t x = m_pPointPos[static_cast<std::size_t>(idx)];
        // The right side is counted from the left, so an odd width is kept: x = 20 and width 5
        // give 18 to 23.
        QPVCVraRect body{x - w / 2, LongToVertPos(bar.m_lOpenPrice), x - w / 2 + w,
                         LongToVertPos(bar.m_lClosePrice)};
        // A rising bar has its open lower on the screen than its close, so top and bottom arrive
        // swapped.
        QPVNormalizeRect(&body);
        Run& run = bar.m_lClosePrice < bar.m_lOpenPrice ? falling : rising;
        run.Segment(x, LongToVertPos(bar.m_lMaxPrice), x, LongToVertPos(bar.m_lMinPrice));
        run.Box(body, true, true);
    }
    Flush(*pDC, falling, c.solid, c.solid);
    Flush(*pDC, rising, c.up, c.back);
}

// Draws a stem per bar with the open as a tick to the left and the close as a tick to the right.
// Falling bars take the down colour here, not the solid candle colour.
void QPVCDrawPKLine::DrawAmericaKLine(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum) {
    if (!pDC || !pDC->m_hDC || !CanWalk(nStart, nValueNum))
        return;
    const PaneColours c = Colours();
    const int32_t w = m_nKLineWidth;
    Run falling, rising;
    for (int32_t b = nStart; b < nStart + nValueNum; ++b) {
        const int32_t idx = b - m_nFirstPoint;
        if (idx < 0)
            continue;
        if (idx > m_nHoriCellNum)
            break;
        const StockCompDayDataEx& bar = m_pData[b];
        const int32_t x = m_pPointPos[static_cast<std::size_t>(idx)];
        Run& run = bar.m_lClosePrice < bar.m_lOpenPrice ? falling : rising;
        // The low is raised by one value unit, whereas the close tick below is shifted by one
        // pixel. The sum is widened first, so it cannot overflow.
        run.Segment(x, LongToVertPos(bar.m_lMaxPrice), x, LongToVertPos(int64_t{bar.m_lMinPrice} + 1));
        const int32_t yOpen = LongToVertPos(bar.m_lOpenPrice);
        run.Segment(x - w / 2, yOpen, x, yOpen);
        const int32_t yClose = LongToVertPos(bar.m_lClosePrice) + 1;
        run.Segment(x, yClose, x - w / 2 + w, yClose);
    }
    Flush(*pDC, falling, c.down, c.down);
    Flush(*pDC, rising, c.up, c.up);
}

// Columns rising from the bottom of the scale, coloured by the bar's own close against its open.
void QPVCDrawPKLine::DrawVolume(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum) {
    if (!pDC || !pDC->m_hDC || !CanWalk(nStart, nValueNum))
        return;
    const PaneColours c = Colours();
    const int32_t w = m_nKLineWidth;
    const uint32_t div = IndicatorDiv();
    const int32_t yBase = LongToVertPos(int64_t{m_lMinValue} + 1);
    Run falling, rising;
    for (int32_t b = nStart; b < nStart + nValueNum; ++b) {
        const int32_t idx = b - m_nFirstPoint;
        if (idx < 0)
            continue;
        if (idx > m_nHoriCellNum)
            break;
        const StockCompDayDataEx& bar = m_pData[b];
        const int32_t x = m_pPointPos[static_cast<std::size_t>(idx)];
        // The same division as in GetMaxMinVolume; the two must agree or the columns no longer fit
        // the scale. A divisor of 0 means unscaled.
        const uint32_t v = div != 0 ? bar.m_lTotal / div : bar.m_lTotal;
        const int32_t yTop = LongToVertPos(v);
        QPVCVraRect body{x - w / 2, yTop, x - w / 2 + w, yBase};
        QPVNormalizeRect(&body);
        if (bar.m_lClosePrice < bar.m_lOpenPrice) {
            falling.Segment(x, yTop, x, yBase);
            falling.Box(body, true, true);
        } else {
            rising.Box(body, true, true);
        }
    }
    Flush(*pDC, falling, c.solid, c.solid);
    Flush(*pDC, rising, c.up, c.back);
}

// Collects the whole curve and strokes it in one go, in the pen's width; the width argument is
// ignored. pValues[0] belongs to the first visible cell, so the caller passes a pointer already
// moved to the window start.
void QPVCDrawPKLine::DrawCurveStyle1(QPVCVraCDC* pDC, int32_t /*nLineWidth*/, COLORREF crLineColor,
                                     const int32_t* pValues, int32_t lMaxValue, int32_t lMinValue,
                                     int32_t nValueNum) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || !pDC->m_hDC || lMaxValue <= lMinValue || !pValues || QPVIsRectEmpty(&r))
        return;
    Run run;
    bool started = false;
    int32_t prevY = 0;
    const int32_t n = std::clamp(nValueNum, 0, static_cast<int32_t>(m_pPointPos.size()));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t px = m_pPointPos[static_cast<std::size_t>(i > 0 ? i - 1 : 0)];
        const int32_t x = m_pPointPos[static_cast<std::size_t>(i)];
        const int32_t v = pValues[i];
        // A gap continues at the last height once the curve has begun; before that it draws
        // nothing.
        if (v == 0 || v == kNoValue) {
            if (started)
                run.Segment(px, prevY, x, prevY);
            continue;
        }
        const int32_t y = ValueToY(v, lMinValue, lMaxValue);
        // The first real value also gets a flat lead-in from the point before: for 0, 0, 500 one
        // level segment runs from the second point to the third.
        if (i > 0)
            run.Segment(px, started ? prevY : y, x, y);
        started = true;
        prevY = y;
    }
    Flush(*pDC, run, crLineColor, crLineColor);
}

void QPVCDrawPKLine::DrawDefineLine(QPVCVraCDC* pDC, const int32_t* pValue, int32_t nValueNum, COLORREF cl) {
    if (!pDC || !pValue || QPVIsRectEmpty(&m_rectDraw))
        return;
    for (int32_t i = 0; i < nValueNum; ++i) {
        // A value outside the range is not dropped: its line appears at the nearest edge of the
        // plot.
        const int32_t y = LongToVertPos(pValue[i]);
        pDC->MoveTo(m_rectDraw.left, y, cl);
        pDC->LineTo(m_rectDraw.right, y, cl);
    }
}

// Common end of the scans: they work in 64 bits, and the result is saturated here before it
// becomes the pane's scale.
int32_t QPVCDrawPKLine::StoreRange(int64_t hi, int64_t lo) {
    m_lMaxValue = Clamp32(hi);
    m_lMinValue = Clamp32(lo);
    return m_lMaxValue;
}

// Widens a given range by the highs and lows of bars [nStart, nEnd), cut to the bars held. The
// starting values take part: with 0 and 2147483647, highs of 1200 and 1350 and lows of 1100 and
// 1180 store 1350 and 1100. With no bars the starting values themselves are stored.
int32_t QPVCDrawPKLine::GetMaxMinPrice(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                       int32_t lMinValue) {
    int64_t hi = lOldMaxValue, lo = lMinValue;
    if (m_pData)
        for (int32_t b = std::max(nStart, 0); b < std::min(nEnd, m_nHoriPoints); ++b) {
            hi = std::max<int64_t>(hi, m_pData[b].m_lMaxPrice);
            lo = std::min<int64_t>(lo, m_pData[b].m_lMinPrice);
        }
    return StoreRange(hi, lo);
}

int32_t QPVCDrawPKLine::GetMaxMinVolume(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                        int32_t lMinValue) {
    int64_t hi = lOldMaxValue, lo = lMinValue;
    const uint32_t div = IndicatorDiv();
    if (m_pData)
        for (int32_t b = std::max(nStart, 0); b < std::min(nEnd, m_nHoriPoints); ++b) {
            // The total is unsigned, so it is widened without turning negative when it exceeds the
            // signed 32-bit range.
            const int64_t v = div != 0 ? m_pData[b].m_lTotal / div : m_pData[b].m_lTotal;
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
    return StoreRange(hi, lo);
}

// Here the close field carries the plotted value, and the divisor is read straight from the
// indicator.
int32_t QPVCDrawPKLine::GetMaxMinVolumeOutFund(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                               int32_t lMinValue) {
    int64_t hi = lOldMaxValue, lo = lMinValue;
    const int64_t div = m_pTechObj ? m_pTechObj->m_iDiv : 0;
    if (m_pData)
        for (int32_t b = std::max(nStart, 0); b < std::min(nEnd, m_nHoriPoints); ++b) {
            const int64_t v = div != 0 ? m_pData[b].m_lClosePrice / div : m_pData[b].m_lClosePrice;
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
    return StoreRange(hi, lo);
}

int32_t QPVCDrawPKLine::GetMaxMinVolumeOutFundHB(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                                 int32_t lMinValue) {
    int64_t hi = lOldMaxValue, lo = lMinValue;
    const int64_t div = m_pTechObj ? m_pTechObj->m_iDiv : 0;
    if (m_pData)
        for (int32_t b = std::max(nStart, 0); b < std::min(nEnd, m_nHoriPoints); ++b) {
            // Two fields of each bar share one scale. Each is decoded first and divided
            // afterwards; the cast passes the unsigned total on as a signed word.
            for (int32_t word : {m_pData[b].m_lClosePrice, static_cast<int32_t>(m_pData[b].m_lTotal)}) {
                int64_t v = QPVCMsgWnd::GetOutFundData(word, 1);
                if (div != 0)
                    v /= div;
                hi = std::max(hi, v);
                lo = std::min(lo, v);
            }
        }
    return StoreRange(hi, lo);
}

// Scans two fields of each record. Without records it returns early and leaves the stored range as
// it was, unlike the scans over bars.
int32_t QPVCDrawPKLine::GetMaxMinVolume_WYLC(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                             int32_t lMinValue) {
    if (!m_lpWYLCData || m_nWYLCSize <= 0)
        return lOldMaxValue;
    int64_t hi = lOldMaxValue, lo = lMinValue;
    for (int32_t b = std::max(nStart, 0); b < std::min(nEnd, m_nWYLCSize); ++b)
        for (int32_t v : {m_lpWYLCData[b].lFejz, m_lpWYLCData[b].lLjjz}) {
            hi = std::max<int64_t>(hi, v);
            lo = std::min<int64_t>(lo, v);
        }
    return StoreRange(hi, lo);
}

// ---------------------------------------------------------------- the pane

void QPVCDrawPKLine::Draw(QPVCVraCDC* pDC) {
    // Without an indicator nothing is painted, not even the frame.
    if (!pDC || !m_pTechObj || !IsShow() || !IsDraw())
        return;
    const PaneColours c = Colours();
    const QPVCVraRect& r = m_rectDraw;
    pDC->MoveTo(r.left, r.top, c.grid);
    pDC->LineTo(r.right, r.top, c.grid);
    pDC->MoveTo(r.left, r.bottom, c.grid);
    pDC->LineTo(r.right, r.bottom, c.grid);
    pDC->MoveTo(r.left, r.top, c.grid);
    pDC->LineTo(r.left, r.bottom, c.grid);

    int32_t nameWidth = 0;
    if (m_bIsDrawName && m_pTechObj->IsDrawName()) {
        const char* font = m_pMsgWnd ? m_pMsgWnd->m_ChartFont.m_lpszBuffer() : nullptr;
        const float size = g_pDefStyle && g_pDefStyle->m_pParam
                               ? static_cast<float>(g_pDefStyle->m_pParam->GetCommFontSize())
                               : 15.0f;
        const char* name = m_pTechObj->GetName();
        // Stays 0 when no name is drawn, so the legend then starts at 4.
        nameWidth = pDC->GetChineseTextExtent(name, font, size).cx;
        pDC->TextChinese(0, m_rectValue.top + 1, name, c.text, size, 0, font);
    }

    const uint8_t axis = m_pTechObj->GetAxisStyle();
    // Style 0 takes the maximum from the indicator anew at each paint and derives the cell value
    // from it; the minimum is kept.
    if (axis == 0 && m_fUnitValue != 0) {
        m_lMaxValue = m_pTechObj->GetMaxValue();
        if (m_lMaxValue >= m_lMinValue)
            RecalUnitMaxValue(int64_t{m_lMaxValue} - m_lMinValue);
    }
    // An empty range has no labels.
    const float unit = m_lMaxValue > m_lMinValue ? static_cast<float>(m_fUnitValue) : 0.0f;
    // The axis is drawn in two passes, lines before the curves and labels after them, so the
    // curves cover the grid but not the labels. Style 2 has no value axis.
    if (axis != 2)
        DrawHAxisStyle1(pDC, m_lMinValue, unit, m_nDivide, m_nDecimal, c.grid, c.coord, 1, -1);
    // Only bars that exist: from bar 150 with 180 held and 50 cells it is 30.
    const int32_t count = Clamp32(std::min<int64_t>(int64_t{m_nHoriPoints} - m_nFirstPoint, m_nHoriCellNum));
    m_pTechObj->Draw(pDC, this, m_nFirstPoint, count);
    if (axis != 2)
        DrawHAxisStyle1(pDC, m_lMinValue, unit, m_nDivide, m_nDecimal, c.grid, c.coord, 2, -1);

    if (m_nCurPoint >= 0 && m_bIsDrawTitle) {
        QPVCVraRect legend = m_rectValue;
        legend.left = nameWidth + 4;
        m_pTechObj->DrawExplainText(pDC, legend, m_nCurPoint, m_nDivide, static_cast<int16_t>(m_nDecimal),
                                    this);
    }

    const char* name = m_pTechObj->m_strName;
    if (StartsNoCase(name, "WYLC", 4))
        DrawVolume_WYLCTitle(pDC);
    else if (StartsNoCase(name, "OutFundHB", 8))
        DrawVolume_OUTFundHBTitle(pDC);
    else if (StartsNoCase(name, "OutFund", 6))
        DrawVolume_OUTFundTitle(pDC);
}

// ---------------------------------------------------------------- title forms

void QPVCDrawPKLine::DrawVolume_WYLCTitle(QPVCVraCDC* pDC) {
    const int32_t k = m_nCurPoint;
    // The current bar must lie within both the point count and the record count before the record
    // is read.
    if (!pDC || k < 0 || k >= m_nHoriPoints || QPVIsRectEmpty(&m_rectValue) || !m_pTechObj || !m_lpWYLCData ||
        k >= m_nWYLCSize)
        return;
    int32_t x = m_rectValue.left;
    const std::string date = Decimal(m_lpWYLCData[k].nDate);
    QPVCVraRect at{x, m_rectValue.top - 1, m_rectValue.right, m_rectValue.bottom};
    pDC->DrawText(date.c_str(), &at, 32, 0xFF6464);
    x += pDC->GetTextExtent(date.c_str()).cx + 2;
    const QPVCTechObj& t = *m_pTechObj;
    QPVCHqDataBuffer number;
    for (std::size_t i = 0; i < t.m_strCurvesName.size() && i < t.m_ppCurveValue.size(); ++i) {
        if (t.m_strCurvesName[i].empty())
            continue;
        if (x > m_rectValue.right)
            return;
        // A curve too short for this bar is skipped and takes up no room.
        if (t.m_ppCurveValue[i].size() <= static_cast<std::size_t>(k))
            continue;
        const int32_t v = t.m_ppCurveValue[i][static_cast<std::size_t>(k)];
        const std::string text =
            t.m_strCurvesName[i] + QPVCMsgWnd::LongToString(v, 0, m_nDivide != 0 ? m_nDivide : 1,
                                                            static_cast<int16_t>(m_nDecimal), &number);
        const int32_t width = pDC->GetTextExtent(text.c_str()).cx;
        // A missing value is not painted, but x still moves on by its width.
        if (v != QPVCDrawBase::kNoValue) {
            QPVCVraRect cell{x, m_rectValue.top - 1, m_rectValue.right, m_rectValue.bottom};
            pDC->DrawText(text.c_str(), &cell, 32, i < t.m_pColorValue.size() ? t.m_pColorValue[i] : 0);
        }
        x += width + 2;
    }
}

// Writes the name and value of each curve at one bar, moving x along so that the caller can
// continue behind it. The indicator must exist and nBar must not be negative.
void QPVCDrawPKLine::DrawFundEntries(QPVCVraCDC* pDC, int32_t nBar, int32_t& x, bool bMoney) {
    const QPVCTechObj& t = *m_pTechObj;
    QPVCHqDataBuffer number;
    for (std::size_t i = 0; i < t.m_strCurvesName.size() && i < t.m_ppCurveValue.size(); ++i) {
        if (t.m_strCurvesName[i].empty())
            continue;
        if (x > m_rectValue.right) {
            // Tells the caller that the row is full.
            x = INT32_MAX;
            return;
        }
        if (t.m_ppCurveValue[i].size() <= static_cast<std::size_t>(nBar))
            continue;
        const int32_t v = t.m_ppCurveValue[i][static_cast<std::size_t>(nBar)];
        // Only the second curve of the money form is formatted differently, with two decimals
        // whatever the pane uses.
        const bool yield = bMoney && i == 1;
        const std::string text =
            t.m_strCurvesName[i] + QPVCMsgWnd::LongToString(v, 0, m_nDivide != 0 ? m_nDivide : 1,
                                                            static_cast<int16_t>(yield ? 2 : m_nDecimal),
                                                            &number, yield ? 5 : 1);
        const int32_t width = pDC->GetTextExtent(text.c_str()).cx;
        if (v != QPVCDrawBase::kNoValue) {
            QPVCVraRect cell{x, m_rectValue.top - 1, m_rectValue.right, m_rectValue.bottom};
            pDC->DrawText(text.c_str(), &cell, 32, i < t.m_pColorValue.size() ? t.m_pColorValue[i] : 0);
        }
        x += width + 2;
    }
}

// Writes date and values of the current bar and, if a second bar is chosen, the same for that one
// behind it. Nothing is written in split mode.
void QPVCDrawPKLine::DrawVolume_OUTFundTitle(QPVCVraCDC* pDC) {
    const int32_t k = m_nCurPoint;
    if (!pDC || k < 0 || k >= m_nHoriPoints || QPVIsRectEmpty(&m_rectValue) || !m_pTechObj || !m_pData ||
        (m_pMsgWnd && m_pMsgWnd->ShowSplit()))
        return;
    const bool money = StartsNoCase(m_pTechObj->m_strName, "OutFundHB", 8);
    int32_t x = 0;
    std::string date = Decimal(m_pData[k].m_lDate);
    QPVCVraRect at{x, m_rectValue.top - 1, m_rectValue.right, m_rectValue.bottom};
    pDC->DrawText(date.c_str(), &at, 32, 0xFF6464);
    x += pDC->GetTextExtent(date.c_str()).cx + 2;
    DrawFundEntries(pDC, k, x, money);
    // The full-row mark must be tested before x is used again, as adding to it would overflow.
    if (x == INT32_MAX || m_nSecondPoint < 0 || m_nSecondPoint >= m_nHoriPoints)
        return;
    date = Decimal(m_pData[m_nSecondPoint].m_lDate);
    at.left = x + 2;
    pDC->DrawText(date.c_str(), &at, 32, 0xFF6464);
    // The date began 2 pixels after x, so 4 leaves the usual gap of 2 behind it.
    x += pDC->GetTextExtent(date.c_str()).cx + 4;
    DrawFundEntries(pDC, m_nSecondPoint, x, money);
}

// Needs no flag: the shared routine recognizes this form by the indicator's name.
void QPVCDrawPKLine::DrawVolume_OUTFundHBTitle(QPVCVraCDC* pDC) {
    DrawVolume_OUTFundTitle(pDC);
}
