/*
 * Draws intraday curves and volume bars at the x positions held by the axis object. Both functions
 * limit the count to the positions available, let ClipRange narrow it to the part being repainted,
 * and then turn values into heights. The curve is gathered into one path and stroked once, while
 * each bar is a line of its own. The positions must rise from left to right, since ClipRange stops
 * at the first one that fails its test.
 */
#include "chart/QPVIntradayCurve.h"

#include <algorithm>
#include <cmath>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"

namespace {

// A piece of line reaches at most this far past its end points.
constexpr float kReach = 4.0f;

// The points [first, last) to walk: from the last point left of the clip to
// the first point right of it.
void ClipRange(const QPVCVraCDC& dc, const QPVCDrawBase& axis, int32_t n, int32_t& first, int32_t& last) {
    first = 0;
    last = n;
    // Without a context there is no clip to ask, so the full range stands.
    if (!dc.m_hDC || n <= 0)
        return;
    const gfx::Rect clip = dc.m_hDC->clipBoundingBox();
    if (clip.isEmpty()) {
        // Nothing is visible: first and last are both 0 and the callers' loops do not run.
        last = 0;
        return;
    }
    const auto& pos = axis.m_pPointPos;
    const float lo = clip.minX() - kReach, hi = clip.maxX() + kReach;
    // One point beyond each side is kept so that lines crossing the clip edge are still drawn.
    // With positions 0, 10, 20, 30, 40, 50 and a clip from 25 to 35, the limits are 21 and 39, and
    // points 2 to 4 remain.
    while (first + 1 < n && static_cast<float>(pos[static_cast<std::size_t>(first + 1)]) < lo)
        ++first;
    while (last - 1 > first && static_cast<float>(pos[static_cast<std::size_t>(last - 2)]) > hi)
        --last;
}

// Zero counts as missing too, so a curve never drops to a real value of 0.
bool Missing(int32_t v) {
    return v == 0 || v == QPVCDrawBase::kNoValue;
}

// Red is in bits 16 to 23, green in 8 to 15 and blue in the lowest byte: 0xFF0000 is pure red.
gfx::Color ToColor(uint32_t c) {
    return gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF));
}

} // namespace

void QPVDrawIntradayCurve(QPVCVraCDC* pDC, const QPVCDrawBase& axis, uint32_t c, const int32_t* pValues,
                          int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum) {
    const QPVCVraRect r = axis.GetDrawRect();
    if (!pDC || !pDC->m_hDC || lMaxValue <= lMinValue || !pValues || QPVIsRectEmpty(&r))
        return;
    const int32_t n = std::clamp(nValueNum, 0, static_cast<int32_t>(axis.m_pPointPos.size()));
    int32_t first = 0, last = 0;
    ClipRange(*pDC, axis, n, first, last);
    if (first >= last)
        return;
    auto X = [&](int32_t i) { return static_cast<float>(axis.m_pPointPos[static_cast<std::size_t>(i)]); };
    // The line's state where the walk starts: the last value before it.
    bool started = false;
    int32_t prevY = 0;
    // Looks back past the clip so that a partial repaint carries the same height into a gap as a
    // full one would.
    for (int32_t j = first - 1; j >= 0; --j)
        if (!Missing(pValues[j])) {
            started = true;
            prevY = axis.ValueToY(pValues[j], lMinValue, lMaxValue);
            break;
        }
    gfx::Context& g = *pDC->m_hDC;
    g.saveGState();
    g.setStrokeColor(ToColor(c));
    g.setLineWidth(1);
    g.setLineJoin(gfx::LineJoin::Bevel);
    g.beginPath();
    bool open = false; // a vertex is in the path
    int segments = 0;
    auto vertex = [&](float x, int32_t y) {
        if (open) {
            g.addLineTo(x, static_cast<float>(y));
            ++segments;
        } else {
            g.moveTo(x, static_cast<float>(y));
            open = true;
        }
    };
    // A missing value repeats the last height, and those before the first real value add nothing.
    // For the values 0, 0, 5, 0 the path runs level through points 1, 2 and 3 at the height of 5.
    for (int32_t i = first; i < last; ++i) {
        const int32_t v = pValues[i];
        if (Missing(v)) {
            if (started)
                vertex(X(i), prevY);
            continue;
        }
        const int32_t y = axis.ValueToY(v, lMinValue, lMaxValue);
        // The first value starts flat from the point before it.
        if (!started && i > 0)
            vertex(X(i - 1), y);
        vertex(X(i), y);
        started = true;
        prevY = y;
    }
    // A single vertex makes no line, so there is nothing to stroke.
    if (segments > 0)
        g.strokePath();
    g.restoreGState();
}

void QPVDrawIntradayBars(QPVCVraCDC* pDC, const QPVCDrawBase& axis, const int32_t* pValues,
                         const int32_t* pPriceValues, int32_t lMaxValue, int32_t lMinValue,
                         int32_t nValueNum) {
    const QPVCVraRect r = axis.GetDrawRect();
    if (!pDC || lMinValue >= lMaxValue || !pValues || !pPriceValues || QPVIsRectEmpty(&r))
        return;
    const uint32_t up = g_pDefStyle ? g_pDefStyle->m_UpColor : 0xFF0000;
    const uint32_t down = g_pDefStyle ? g_pDefStyle->m_DownColor : 0x00FF00;
    // Subtracting as double avoids integer overflow for a wide range, and the check above
    // guarantees a divisor greater than 0.
    const double scale = QPVHeight(r) / (static_cast<double>(lMaxValue) - lMinValue);
    const int32_t base = r.bottom - axis.m_nAxisLineWidth;
    const int32_t n = std::clamp(nValueNum, 0, static_cast<int32_t>(axis.m_pPointPos.size()));
    int32_t first = 0, last = 0;
    ClipRange(*pDC, axis, n, first, last);
    for (int32_t i = first; i < last; ++i) {
        // Only a price below the previous one takes the down colour; the first point and unchanged
        // prices take the up colour. The previous price is read even when it lies outside the
        // clip.
        const uint32_t colour = i > 0 && pPriceValues[i] < pPriceValues[i - 1] ? down : up;
        const int32_t v = pValues[i];
        if (v == lMinValue)
            continue;
        // Adding 0.5 makes the cast round to the nearest pixel. At height 100 and a range of 0 to
        // 400, a value of 150 gives 37.5 + 0.5, so 38 pixels.
        const double h = (static_cast<double>(v) - lMinValue) * scale + 0.5;
        // The height is limited before the cast, because converting a NaN or an out-of-range
        // double to an integer is undefined.
        int32_t y = r.bottom - (std::isnan(h) ? 0 : static_cast<int32_t>(std::clamp(h, -1.0e9, 1.0e9)));
        if (y <= r.top)
            y = r.top + axis.m_nAxisLineWidth;
        // Keeps the end of the bar from falling below the axis line.
        y = std::min(y, base);
        const int32_t x = axis.m_pPointPos[static_cast<std::size_t>(i)];
        pDC->MoveTo(x, base, colour);
        // Ending one pixel higher leaves a visible mark even when the height rounds down to the
        // base.
        pDC->LineTo(x, y - 1, colour);
    }
}
