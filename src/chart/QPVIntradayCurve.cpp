#include "chart/QPVIntradayCurve.h"

#include <algorithm>

#include "base/QPVCVraCDC.h"
#include "chart/QPVCDrawBase.h"

void QPVDrawIntradayCurve(QPVCVraCDC* pDC, const QPVCDrawBase& axis, uint32_t c, const int32_t* pValues,
                          int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum) {
    const QPVCVraRect r = axis.GetDrawRect();
    if (!pDC || !pDC->m_hDC || lMaxValue <= lMinValue || !pValues || QPVIsRectEmpty(&r))
        return;
    const int32_t n = std::clamp(nValueNum, 0, static_cast<int32_t>(axis.m_pPointPos.size()));
    gfx::Context& g = *pDC->m_hDC;
    g.saveGState();
    g.setStrokeColor(gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                            static_cast<int>(c & 0xFF)));
    g.setLineWidth(1);
    g.setLineJoin(gfx::LineJoin::Bevel);
    g.beginPath();
    bool started = false;
    int32_t prevY = 0;
    int segments = 0;
    for (int32_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(axis.m_pPointPos[static_cast<std::size_t>(i)]);
        const int32_t v = pValues[i];
        if (v == 0 || v == QPVCDrawBase::kNoValue) {
            if (started) {
                g.addLineTo(x, static_cast<float>(prevY));
                ++segments;
            }
            continue;
        }
        const int32_t y = axis.ValueToY(v, lMinValue, lMaxValue);
        if (!started) {
            // Before the first value nothing is drawn; the first one starts
            // flat from the point before it.
            const std::size_t from = static_cast<std::size_t>(i > 0 ? i - 1 : 0);
            g.moveTo(static_cast<float>(axis.m_pPointPos[from]), static_cast<float>(y));
            if (i > 0) {
                g.addLineTo(x, static_cast<float>(y));
                ++segments;
            }
        } else {
            g.addLineTo(x, static_cast<float>(y));
            ++segments;
        }
        started = true;
        prevY = y;
    }
    if (segments > 0)
        g.strokePath();
    g.restoreGState();
}
