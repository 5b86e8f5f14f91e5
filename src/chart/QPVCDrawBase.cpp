/*
 * Maps data to pixels inside a plot rectangle and draws grids, scale labels, bars and curves
 * there. Setting a size or draw rectangle runs RecalAxisScalePos, which derives the x position of
 * each point and the positions of the grid lines; the drawers and position lookups read those
 * arrays, so a rectangle has to be set before anything is drawn. The point count follows the
 * trading minutes of the current stock's market, and a change of it rebuilds the arrays. Other
 * settings, such as the cell height or axis style, take effect at the next recalculation.
 */
#include "chart/QPVCDrawBase.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVCVraTime.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVStockTypeEx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A double to int, truncated toward zero, held inside a range no pixel
// coordinate leaves; NaN counts as 0.
int32_t toPixel(double v) {
    // NaN would pass through std::clamp, and converting NaN or a value beyond int32_t to an
    // integer is undefined, so both are dealt with before the cast.
    if (std::isnan(v))
        return 0;
    constexpr double kEdge = 1.0e9;
    return static_cast<int32_t>(std::clamp(v, -kEdge, kEdge));
}

// Prints into a small stack buffer first. snprintf answers the length the whole text needs without
// its zero byte, so up to 63 characters are taken from there and a longer text is printed again
// into a string of the right size.
template <class... A> std::string format(const char* fmt, A... a) {
    char tmp[64];
    const int n = std::snprintf(tmp, sizeof tmp, fmt, a...);
    if (n <= 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof tmp)
        return std::string(tmp, static_cast<std::size_t>(n));
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), fmt, a...);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

COLORREF styleUp() {
    return g_pDefStyle ? g_pDefStyle->m_UpColor : 0xFF0000;
}
COLORREF styleDown() {
    return g_pDefStyle ? g_pDefStyle->m_DownColor : 0x00FF00;
}

// Tells whether value labels go left of the plot; without a style object they do.
bool drawVerScaleOutside() {
    return g_pDefStyle ? g_pDefStyle->m_nDrawVerScale != 0 : true;
}

} // namespace

QPVCDrawBase::QPVCDrawBase(QPVCMsgWnd* pMsgWnd) : QPVCBase(QPVCVraRect{0, 0, 0, 0}, pMsgWnd, nullptr) {
    Default();
}

QPVCDrawBase::~QPVCDrawBase() = default;

// Resets the settings and empties the position arrays without rebuilding them. Until
// RecalAxisScalePos has run with a usable rectangle, DrawCount gives 0 and the two value-axis
// drawers return at once.
void QPVCDrawBase::Default() {
    m_fUnitValue = 0;
    m_lMaxValue = 0;
    m_lMinValue = 0;
    m_nVertCellHeight = 18;
    m_nVertCellNum = 0;
    m_bVertCellNumFixed = 0;
    m_nHoriPoints = 241;
    m_nHoriCellNum = 0;
    m_pVertScalePos.clear();
    m_pHoriScalePos.clear();
    m_pPointPos.clear();
    m_nAxisLineWidth = 1;
    m_nAxisStyle = 1;
    m_nDivide = 1000;
    m_nDecimal = 2;
    m_rectDraw = {0, 0, 0, 0};
    m_nUint = 1000;
    m_nHand = 100;
}

// Drops the positions but keeps the counts, which is why the value-axis drawers compare the array
// size with the cell count before they index it.
void QPVCDrawBase::Delete() {
    m_pVertScalePos.clear();
    m_pHoriScalePos.clear();
    m_pPointPos.clear();
}

void QPVCDrawBase::SetSize(const QPVCVraRect& rect) {
    QPVCBase::SetSize(rect);
    SetDrawRect(rect);
}

void QPVCDrawBase::SetDrawRect(const QPVCVraRect& rect) {
    m_rectDraw = rect;
    RecalAxisScalePos();
}

void QPVCDrawBase::RecalAxisScalePos() {
    const QPVCVraRect& r = m_rectDraw;
    // Leaving here keeps the earlier positions; the bar and curve drawers test the rectangle again
    // themselves.
    if (QPVIsRectEmpty(&r) || m_nHoriPoints < 1)
        return;

    // Point positions run from left + 1 to right - 1.
    m_pPointPos.assign(static_cast<std::size_t>(m_nHoriPoints), 0);
    // The division is by the gaps, one fewer than the points, and a single point would divide by
    // zero. With a width of 242 and 241 points the step is 240 / 240 = 1.
    const double step = m_nHoriPoints > 1 ? (QPVWidth(r) - 2) / static_cast<double>(m_nHoriPoints - 1) : 0.0;
    double x = r.left + 1;
    for (int32_t& pos : m_pPointPos) {
        pos = toPixel(x + 0.5);
        // In a very narrow rectangle left + 1 may already be the right edge, so the position is
        // pulled back inside.
        if (pos >= r.right)
            pos = r.right - 1;
        x += step;
    }

    // One vertical grid cell per 30 points; fewer points have no grid.
    m_nHoriCellNum = m_nHoriPoints / 30;
    m_pHoriScalePos.clear();
    if (m_nHoriCellNum > 0) {
        // The cells need one more line than their count: 241 points give 8 cells and 9 lines. The
        // inner lines stand on points 30, 60 and so on to 210, so the points must be placed first;
        // the outer two lie on the edges of the rectangle.
        m_pHoriScalePos.assign(static_cast<std::size_t>(m_nHoriCellNum) + 1, 0);
        m_pHoriScalePos[0] = r.left;
        for (int32_t k = 1; k < m_nHoriCellNum; ++k)
            m_pHoriScalePos[static_cast<std::size_t>(k)] = PointX(30 * k);
        m_pHoriScalePos[static_cast<std::size_t>(m_nHoriCellNum)] = r.right;
    }

    // Horizontal cells: a fixed count sets the height, else the height sets
    // the count; a count or height of 0 gives no grid.
    const int32_t height = QPVHeight(r);
    if (m_bVertCellNumFixed) {
        if (m_nVertCellNum > 0)
            m_nVertCellHeight = height / m_nVertCellNum;
        else
            m_nVertCellNum = 0;
    } else {
        // Example: a height of 200 with cells of 18 gives 11 cells; the 2 pixels left over are
        // spread by the fractional step below.
        m_nVertCellNum = m_nVertCellHeight > 0 ? height / m_nVertCellHeight : 0;
    }
    // Style 2 needs an even count so that a grid line falls exactly in the middle for the
    // reference value: 11 cells become 10. With a fixed count the reduced number stays stored, and
    // the cell height is worked out again to match.
    if (m_nAxisStyle == 2 && m_nVertCellNum % 2 != 0) {
        m_nVertCellNum -= 1;
        if (m_bVertCellNumFixed && m_nVertCellNum > 0)
            m_nVertCellHeight = height / m_nVertCellNum;
    }
    m_pVertScalePos.clear();
    if (m_nVertCellNum < 1)
        return;
    m_pVertScalePos.assign(static_cast<std::size_t>(m_nVertCellNum) + 1, 0);
    // Lines are numbered from the bottom up. The step stays fractional so that rounding does not
    // pile up, and the last line is set to the top edge directly.
    const float fStep = static_cast<float>(height) / static_cast<float>(m_nVertCellNum);
    float y = static_cast<float>(r.bottom);
    m_pVertScalePos[0] = r.bottom;
    for (int32_t j = 1; j < m_nVertCellNum; ++j) {
        y -= fStep;
        m_pVertScalePos[static_cast<std::size_t>(j)] = toPixel(static_cast<double>(y + 0.5f));
    }
    m_pVertScalePos[static_cast<std::size_t>(m_nVertCellNum)] = r.top;
}

// Fits the point count to the current stock. Code type 0 has a fixed 241 points, no stock counts
// as the Stock market, and a type that is not found leaves the count alone.
void QPVCDrawBase::AutoSetRecalAxisScalePos() {
    const StockUserInfo* pStock = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    int32_t nPoints;
    if (pStock && pStock->m_ciStockCode.m_cCodeType == 0) {
        nPoints = 241;
    } else {
        const uint16_t type = pStock ? pStock->m_ciStockCode.m_cCodeType : QuoteMarketCode::Stock;
        const StockType* pType = g_pStockTypeEx ? g_pStockTypeEx->Get(type) : nullptr;
        if (!pType)
            return;
        // Both ends of the session are points, so 240 minutes need 241.
        nPoints = pType->m_nTotalTime + 1;
    }
    if (nPoints != m_nHoriPoints) {
        m_nHoriPoints = nPoints;
        RecalAxisScalePos();
    }
}

// ---------------------------------------------------------------- positions and scans

int32_t QPVCDrawBase::GetMinutePos(int32_t nIndex) const {
    // The array is checked as well as the count, because the count is set before any positions
    // exist and Delete clears only the array.
    if (nIndex < 0 || nIndex >= m_nHoriPoints || static_cast<std::size_t>(nIndex) >= m_pPointPos.size())
        return -1;
    return PointX(nIndex);
}

// Finds the point under a pixel. Each point answers for its own column and the next one: with
// points at 10 and 15, x = 11 gives the first and x = 12 gives -1. When two points claim a column,
// the lower index wins. The 64-bit copy keeps p + 1 from overflowing.
int32_t QPVCDrawBase::GetHoriPos(QPVCVraPoint point) const {
    for (std::size_t i = 0; i < m_pPointPos.size(); ++i) {
        const int64_t p = m_pPointPos[i];
        if (p <= point.x && point.x <= p + 1)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::string QPVCDrawBase::GetPosTime(int32_t nIndex) const {
    if (GetMinutePos(nIndex) < 0 || !m_pMsgWnd)
        return {};
    const StockUserInfo* pStock = m_pMsgWnd->GetCurrentStock();
    if (!pStock)
        return {};
    const uint32_t t = QPVCMsgWnd::GetTimer(pStock->m_ciStockCode.m_cCodeType, nIndex, false);
    // A time of 0 counts as no time and gives an empty text, not "00:00".
    if (t == 0)
        return {};
    QPVCVraTime time(t);
    return format("%02d:%02d", time.GetHour(), time.GetMinute());
}

// Widens the limits passed in by the values from nStart up to but not including nEnd, so calls can
// be chained over several series. Limits of 1050 and 1000 with the values 1020 and 1100 become
// 1100 and 1000. Both results are stored in the members whichever one is returned; NULL values
// answer 0 and leave the members alone. The caller must keep nEnd within the array.
int32_t QPVCDrawBase::GetMaxMinValue(const int32_t* pValues, int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                                     int32_t lMinValue, bool bMax) {
    if (!pValues)
        return 0;
    int32_t hi = lOldMaxValue;
    int32_t lo = lMinValue;
    for (int32_t i = std::max(nStart, 0); i < nEnd; ++i) {
        const int32_t v = pValues[i];
        if (v == kNoValue)
            continue;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    m_lMaxValue = hi;
    m_lMinValue = lo;
    return bMax ? hi : lo;
}

int64_t QPVCDrawBase::GetMaxDiff(const int32_t* pValues, int32_t nStart, int32_t nEnd, int32_t lReference,
                                 int64_t lOldMaxDiff) const {
    int64_t diff = lOldMaxDiff;
    if (!pValues)
        return diff;
    for (int32_t i = std::max(nStart, 0); i < nEnd; ++i) {
        const int32_t v = pValues[i];
        // A 0 would count as a distance as large as the reference itself and flatten the whole
        // chart.
        if (v == 0 || v == kNoValue)
            continue;
        // The subtraction is done in 64 bits because two int32_t values can lie further apart than
        // int32_t holds.
        diff = std::max<int64_t>(diff, std::llabs(static_cast<int64_t>(v) - lReference));
    }
    return diff;
}

// Sets the value of one grid cell, for example 100 / 8 = 12.5, and answers the range unchanged.
// Without cells the previous unit stays.
int64_t QPVCDrawBase::RecalUnitMaxValue(int64_t lRange) {
    if (m_nVertCellNum > 0)
        m_fUnitValue = static_cast<double>(lRange) / m_nVertCellNum;
    return lRange;
}

// Limits a series to the points that have a position, so the loops below cannot index past the
// array; a negative count gives 0.
int32_t QPVCDrawBase::DrawCount(int32_t nValueNum) const {
    return std::clamp(nValueNum, 0, static_cast<int32_t>(m_pPointPos.size()));
}

// Turns a value into a y coordinate, with larger values higher up. The caller must make sure that
// lMaxValue exceeds lMinValue, or the scale divides by zero. With top 0, bottom 100, limits 1000
// to 1100 and an axis width of 1, the value 1050 gives 50, while 1100 and 1000 are moved off the
// edges to 1 and 99.
int32_t QPVCDrawBase::ValueToY(int64_t lValue, int64_t lMinValue, int64_t lMaxValue) const {
    const QPVCVraRect& r = m_rectDraw;
    const double scale = QPVHeight(r) / static_cast<double>(lMaxValue - lMinValue);
    int32_t y = r.bottom - toPixel(static_cast<double>(lValue - lMinValue) * scale + 0.5);
    if (y <= r.top)
        y = r.top + m_nAxisLineWidth;
    else if (y >= r.bottom)
        y = r.bottom - m_nAxisLineWidth;
    return y;
}

// ---------------------------------------------------------------- drawers

void QPVCDrawBase::DrawHAxis(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                             int32_t nXGridCount, int32_t /*nYGridCount*/, COLORREF lineColor) {
    if (!pDC || !g_pDefStyle || !g_pDefStyle->m_pParam || g_pDefStyle->m_pParam->GetGifClock() == 0 ||
        nXGridCount <= 0)
        return;
    const StockUserInfo* pStock = m_pMsgWnd ? m_pMsgWnd->GetCurrentStock() : nullptr;
    const uint16_t market = pStock ? pStock->m_ciStockCode.m_cCodeType : QuoteMarketCode::Stock;
    const StockType* pType = g_pStockTypeEx ? g_pStockTypeEx->Get(market) : nullptr;
    if (!pType)
        return;
    const int32_t total = pType->m_nTotalTime;
    const int32_t n = nXGridCount;
    const int32_t step = total / n;
    // The positions are brought in line with this market first, so that curves drawn after the
    // axis use the same minutes.
    if (m_nHoriPoints != total + 1) {
        m_nHoriPoints = total + 1;
        RecalAxisScalePos();
    }

    const float w = static_cast<float>(right - left) / static_cast<float>(n);
    // W is the room one time label gets, five digits wide, and H is half of it, used to centre a
    // label on its line.
    int32_t W = 5 * pDC->GetTextExtent("0").cx;
    if (W < 0)
        W = 20;
    const int32_t H = W / 2;
    const COLORREF labelColor = g_pDefStyle->m_clFenshiBottomHor;
    QPVCHqDataBuffer mark;
    // Draws the time mark of a minute below the plot. The buffer is shared by all labels and
    // emptied first; a minute without a mark draws nothing.
    auto label = [&](int32_t minute, int32_t x) {
        mark.Empty();
        QPVStockTypeEx::GetTimeMark(pType, minute, &mark);
        if (!mark.IsEmpty())
            pDC->TextOut(x, bottom, mark.m_lpszBuffer(), labelColor, 0);
    };

    // Holds the right end of the last label drawn; a later label that would start before it is
    // left out.
    int32_t last = 0;
    // With 240 minutes in 8 cells the step is 30, so the labels stand at minutes 0, 60, 120 and
    // 180, and 240 at the right end. The loop draws no line at the right edge itself.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = toPixel(static_cast<double>(static_cast<float>(left) + static_cast<float>(i) * w));
        if (i % 2 == 0) {
            pDC->MoveTo(x, top, lineColor);
            pDC->LineTo(x, bottom, lineColor);
        } else {
            pDC->DrawLine(x, top, x, bottom, true, lineColor);
        }
        if (i == 0) {
            label(0, x);
            last = x + W;
        } else if (i == 2 || i == 4) {
            if (x - H >= last) {
                label(i * step, x - H);
                last = x - H + W;
            }
        } else if (i == 6) {
            if (x - W >= last) {
                label(i * step, x - H);
                last = x - H + W;
            }
            if (last < right - W)
                label(total, right - W);
        }
    }
}

void QPVCDrawBase::DrawHAxisStyle1(QPVCVraCDC* pDC, int32_t lMinValue, float fUnitValue, int32_t nDiv,
                                   int32_t nDecimal, COLORREF lineColor, COLORREF strColor, uint8_t nMode,
                                   int16_t nType) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || m_nVertCellNum < 1 || m_nHoriPoints < 1 || QPVIsRectEmpty(&r) ||
        m_pVertScalePos.size() != static_cast<std::size_t>(m_nVertCellNum) + 1)
        return;
    const int32_t count = m_nVertCellNum;
    auto gridY = [&](int32_t i) { return m_pVertScalePos[static_cast<std::size_t>(i)]; };

    // Mode 2 draws labels only, mode 1 lines only, and other modes both. The topmost line is drawn
    // only for type -1.
    if (nMode != 2) {
        const int32_t lastLine = nType == -1 ? count : count - 1;
        for (int32_t i = 0; i <= lastLine; ++i)
            pDC->DrawLine(r.left, gridY(i), r.right, gridY(i), true, lineColor);
    }
    // With a unit of 0 every line would carry the same number.
    if (fUnitValue == 0.0f || nMode == 1)
        return;

    const int32_t h = pDC->GetTextExtent("0").cy;
    // The integer division comes first: a text height of 15 gives 3 * 6 = 18 pixels between
    // labels.
    const int32_t minDist = 3 * ((2 * h) / 5);
    const int32_t half = h / 2;
    const bool inside = !drawVerScaleOutside() || m_nForceInner;
    bool haveLabel = false;
    int32_t labelY = 0;
    float value = static_cast<float>(lMinValue);
    for (int32_t i = 0; i <= count; ++i) {
        // The value moves on before any label is skipped, so the labels that follow still match
        // their lines.
        if (i > 0)
            value += fUnitValue;
        // With m_nForceInner only the bottom and top lines are labelled.
        if (m_nForceInner && i != 0 && i != count)
            continue;
        // The bottom label moves up by a whole text height, the inner ones by half, and the top
        // one starts at its line.
        const int32_t y = i == 0 ? gridY(0) - h : i == count ? gridY(i) : gridY(i) - half;
        if (i > 0 && haveLabel && labelY - y < minDist)
            continue;
        // Example: 12500 with a divisor of 1000 and two decimals reads "12.50"; a divisor of 0
        // leaves the value undivided.
        const float shown = nDiv != 0 ? value / static_cast<float>(nDiv) : value;
        const std::string text = format("%.*f", nDecimal, static_cast<double>(shown));
        // Outside labels are shifted left by their own width so that they all end at the plot's
        // left edge.
        const int32_t x = inside ? r.left : r.left - pDC->GetTextExtent(text.c_str()).cx;
        pDC->TextOut(x, y, text.c_str(), strColor, 0);
        haveLabel = true;
        labelY = y;
    }
}

// Draws the full grid with a value scale that is symmetric about lReference, and optionally the
// percentage distance from it on the right side. Colours depend on the line's position: below, at
// or above the middle.
void QPVCDrawBase::DrawAxisStyle2(QPVCVraCDC* pDC, int32_t lReference, double fUnitValue, int32_t nDiv,
                                  int32_t nDecimal, COLORREF crRiseColor, COLORREF crRefColor, COLORREF crDownColor,
                                  bool bShowSign, bool bDrawRate) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || m_nVertCellNum < 1 || m_nHoriPoints < 1 ||
        m_pVertScalePos.size() != static_cast<std::size_t>(m_nVertCellNum) + 1)
        return;
    const int32_t count = m_nVertCellNum;
    const int32_t mid = (count + 1) / 2;
    const COLORREF grid = g_pDefStyle ? g_pDefStyle->m_GridColor : 0x808080;
    auto gridY = [&](int32_t i) { return m_pVertScalePos[static_cast<std::size_t>(i)]; };
    for (int32_t i = 0; i <= count; ++i) {
        pDC->MoveTo(r.left, gridY(i), grid);
        pDC->LineTo(r.right, gridY(i), grid);
    }
    for (int32_t x : m_pHoriScalePos) {
        pDC->MoveTo(x, r.top, grid);
        pDC->LineTo(x, r.bottom + 1, grid);
    }
    // Two more lines, one axis width above and below, make the reference line stand out.
    for (int32_t dy : {-m_nAxisLineWidth, m_nAxisLineWidth}) {
        pDC->MoveTo(r.left, gridY(mid) + dy, grid);
        pDC->LineTo(r.right, gridY(mid) + dy, grid);
    }

    const int64_t div = nDiv != 0 ? nDiv : 1;
    const int32_t h = pDC->GetTextExtent("0").cy;
    const bool outside = drawVerScaleOutside();
    int64_t scale10 = 1;
    // Builds the power of ten for the decimals. The limit of 9 keeps the product below within 64
    // bits: a remainder under 2^31 times 10^9 is about 2.1e18.
    for (int32_t k = 0; k < std::clamp(nDecimal, 0, 9); ++k)
        scale10 *= 10;
    double value = lReference - count * fUnitValue * 0.5;
    for (int32_t i = 0; i <= count; ++i, value += fUnitValue) {
        const COLORREF colour = i < mid ? crDownColor : i == mid ? crRefColor : crRiseColor;
        const int32_t y = i == 0 ? gridY(0) + h : i == count ? gridY(i) - h : gridY(i) - h / 2;
        // Halves round away from zero: adding 0.5 and truncating would turn
        // -1 into a second 0.
        const double clamped = std::clamp(value < 0 ? value - 0.5 : value + 0.5, -9.0e18, 9.0e18);
        const int64_t rounded = std::isnan(clamped) ? 0 : static_cast<int64_t>(clamped);
        const long long whole = static_cast<long long>(rounded / div);
        if (nDecimal <= 0) {
            // A value that rounds below 0 gets no number here, though its rate may still be drawn.
            if (rounded >= 0) {
                const std::string text = format(bShowSign ? "%+lld" : "%lld", whole);
                const int32_t x = outside ? r.left - 2 - pDC->GetTextExtent(text.c_str()).cx : r.left - 2;
                pDC->TextOut(x, y, text.c_str(), colour, 0);
            }
        } else if (whole >= 0) {
            const std::string intText = format("%lld.", whole);
            // Example: 12045 with a divisor of 1000 and two decimals splits into "12." and the
            // remainder 45, which gives 45 * 100 / 1000 = 4, padded to "04". Further digits are
            // cut, not rounded.
            const int64_t rem = std::llabs(rounded) % div;
            const std::string digits = format("%0*lld", std::clamp(nDecimal, 0, 9),
                                              static_cast<long long>(rem * scale10 / div));
            const int32_t wInt = pDC->GetTextExtent(intText.c_str()).cx;
            const int32_t wDig = pDC->GetTextExtent(digits.c_str()).cx;
            int32_t xDig, xInt;
            if (outside) {
                // The outside label is laid out from right to left: the decimals end 2 pixels
                // before the plot, and the whole part ends 1 pixel before the decimals.
                xDig = r.left - 2 - wDig;
                xInt = xDig - 1 - wInt;
            } else {
                xInt = r.left - 2;
                xDig = xInt + wInt;
            }
            pDC->TextOut(xInt, y, intText.c_str(), colour, 0);
            pDC->TextOut(xDig, y, digits.c_str(), colour, 0);
        }
        // A reference of 0 has no rate.
        if (bDrawRate && lReference != 0) {
            // The rate carries no sign, as the colour shows the side: 980 against 1000 gives
            // "2.00%". The middle line leaves out the percent sign.
            const double rate = std::fabs(value - lReference) / lReference * 100.0;
            const std::string text = format(i == mid ? "%.2f" : "%.2f%%", rate);
            pDC->TextOut(r.right + 2, y, text.c_str(), colour, 0);
        }
    }
}

// Draws a vertical bar for each value from the line at nRefPos, upward for positive and downward
// for negative ones. A value equal to lMaxDiff would take the full plot height, and bars that
// reach the edges are held inside them.
void QPVCDrawBase::DrawBarStyle2(QPVCVraCDC* pDC, int32_t /*nLineWidth*/, COLORREF crLineRiseColor,
                                 COLORREF crLineDownColor, const int32_t* pValues, int64_t lMaxDiff, int32_t nRefPos,
                                 int32_t nValueNum) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || QPVIsRectEmpty(&r) || !pValues || lMaxDiff <= 0)
        return;
    const float scale = static_cast<float>(QPVHeight(r)) / static_cast<float>(lMaxDiff);
    const int32_t n = DrawCount(nValueNum);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = pValues[i];
        if (v == 0 || v == kNoValue)
            continue;
        // Truncated toward zero, as the bars always were.
        const int32_t d = toPixel(static_cast<double>(static_cast<float>(v) * scale) + 0.5);
        int32_t y = nRefPos - d;
        if (y <= r.top)
            y = r.top + m_nAxisLineWidth;
        else if (y >= r.bottom)
            y = r.bottom - m_nAxisLineWidth;
        const int32_t x = PointX(i);
        if (v > 0) {
            pDC->MoveTo(x, nRefPos, crLineRiseColor);
            // The stroke goes one pixel further than y, so a value that rounds to no height still
            // leaves a mark; the downward bar does the same.
            pDC->LineTo(x, y - 1, crLineRiseColor);
        } else {
            pDC->MoveTo(x, nRefPos, crLineDownColor);
            pDC->LineTo(x, y + 1, crLineDownColor);
        }
    }
}

void QPVCDrawBase::DrawVolumeBar(QPVCVraCDC* pDC, int32_t /*nLineWidth*/, const int32_t* pValues,
                                 const int32_t* pPriceValues, int32_t lMaxValue, int32_t lMinValue,
                                 int32_t nValueNum) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || lMinValue >= lMaxValue || !pValues || !pPriceValues || QPVIsRectEmpty(&r))
        return;
    // The limits are subtracted as doubles because their difference may not fit in int32_t.
    const double scale = QPVHeight(r) / (static_cast<double>(lMaxValue) - lMinValue);
    const int32_t base = r.bottom - m_nAxisLineWidth;
    COLORREF colour = styleUp();
    const int32_t n = DrawCount(nValueNum);
    for (int32_t i = 0; i < n; ++i) {
        // The colour comes from the price, not the volume: a fall against the previous point takes
        // the down colour, an equal price the up colour. The first bar has nothing to compare with
        // and uses the up colour.
        if (i > 0)
            colour = pPriceValues[i] < pPriceValues[i - 1] ? styleDown() : styleUp();
        const int32_t v = pValues[i];
        // A value at the minimum has no height, so its point stays blank.
        if (v == lMinValue)
            continue;
        const int32_t h = toPixel((static_cast<double>(v) - lMinValue) * scale + 0.5);
        int32_t y = r.bottom - h;
        if (y <= r.top)
            y = r.top + m_nAxisLineWidth;
        // Low bars are held at the base line, so that they do not run down through the axis.
        y = std::min(y, base);
        const int32_t x = PointX(i);
        pDC->MoveTo(x, base, colour);
        pDC->LineTo(x, y - 1, colour);
    }
}

void QPVCDrawBase::DrawCurveStyle1(QPVCVraCDC* pDC, int32_t /*nLineWidth*/, COLORREF crLineColor,
                                   const int32_t* pValues, int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || lMaxValue <= lMinValue || !pValues || QPVIsRectEmpty(&r))
        return;
    // Nothing is drawn before the first value: the flat pieces there would
    // lie at y = -1, outside the plot.
    bool started = false;
    int32_t prevY = 0;
    const int32_t n = DrawCount(nValueNum);
    for (int32_t i = 0; i < n; ++i) {
        // Each piece runs from the previous point to this one; the first point stands in for its
        // own predecessor.
        const int32_t px = PointX(i > 0 ? i - 1 : 0);
        const int32_t x = PointX(i);
        const int32_t v = pValues[i];
        // Both 0 and kNoValue count as gaps, which are bridged by a flat line at the last known
        // height.
        if (v == 0 || v == kNoValue) {
            if (started) {
                pDC->MoveTo(px, prevY, crLineColor);
                pDC->LineTo(x, prevY, crLineColor);
            }
            continue;
        }
        const int32_t y = ValueToY(v, lMinValue, lMaxValue);
        // A value at the first point draws nothing by itself; it only sets the height from which
        // the next piece starts.
        if (i > 0) {
            // The first value after a leading gap gets a flat piece at its own height, since there
            // is no earlier height to start from.
            pDC->MoveTo(px, started ? prevY : y, crLineColor);
            pDC->LineTo(x, y, crLineColor);
        }
        started = true;
        prevY = y;
    }
}

void QPVCDrawBase::DrawCurveStyle2(QPVCVraCDC* pDC, int32_t nLineWidth, COLORREF crLineColor,
                                   const int32_t* pValues, int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum) {
    const QPVCVraRect& r = m_rectDraw;
    if (!pDC || lMaxValue <= lMinValue || !pValues || QPVIsRectEmpty(&r))
        return;
    const double scale = QPVHeight(r) / (static_cast<double>(lMaxValue) - lMinValue);
    // Half the width is the reach of a dot on each side of its centre: a width of 6 gives 3.
    const int32_t s = nLineWidth / 2;
    const int32_t n = DrawCount(nValueNum);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = pValues[i];
        // Only kNoValue is left out; unlike in DrawCurveStyle1, a 0 is drawn as a value.
        if (v == kNoValue)
            continue;
        // The height is not held inside the plot here, so a value outside the limits puts its dot
        // outside the rectangle.
        const int32_t y = r.bottom - toPixel((static_cast<double>(v) - lMinValue) * scale + 0.5);
        const int32_t x = PointX(i);
        pDC->Ellipse({x - s, y - s, x + s, y + s}, crLineColor);
    }
}
