/*
 * Paints either a bordered block of one colour or a gradient bar for one colour component,
 * depending on the mode. The setters store colour and mode and ask for a redraw; drawRect then
 * picks the swatch or, through drawBar, the lines BarLines computes. Pen and brush follow
 * m_nColorData, but drawBar recolours the pen line by line.
 */
#include "shell/QPVColorDrawView.h"

QPVColorDrawView::QPVColorDrawView(const ui::Rect& frame) : ui::View(frame), m_pPenBorder(1, 0, 0x000000) {
    m_pPen.SetVCColor(static_cast<COLORREF>(m_nColorData));
    m_pBrush.SetVCColor(static_cast<COLORREF>(m_nColorData));
}

void QPVColorDrawView::setColor(int32_t nColor) {
    m_nColorData = nColor;
    m_pPen.SetVCColor(static_cast<COLORREF>(nColor));
    m_pBrush.SetVCColor(static_cast<COLORREF>(nColor));
    setNeedsDisplay();
}

void QPVColorDrawView::setMode(int32_t nMode) {
    m_nDrawMode = nMode;
    setNeedsDisplay();
}

// The mode is stored first; the one-argument setColor then requests the redraw for both.
void QPVColorDrawView::setColor(int32_t nColor, int32_t nMode) {
    m_nDrawMode = nMode;
    setColor(nColor);
}

void QPVColorDrawView::drawRect(const ui::Rect&) {
    m_hDC.InitDC();
    // The whole bounds are used, not the passed rectangle, so a partial redraw doesn't squeeze the
    // gradient.
    const ui::Rect r = bounds();
    if (m_nDrawMode == kSwatch) {
        m_hDC.SelectObjectPen(&m_pPenBorder);
        m_hDC.SelectObjectBrush(&m_pBrush);
        m_hDC.DrawRect(r);
        m_hDC.FillRect(r);
    } else if (m_nDrawMode & 0x100) {
        switch (m_nDrawMode & 0xFF) {
        case 1:
            drawRectR(r);
            break;
        case 2:
            drawRectG(r);
            break;
        case 3:
            drawRectB(r);
            break;
        default:
            break;
        }
    }
}

std::vector<QPVColorDrawView::BarLine> QPVColorDrawView::BarLines(const ui::Rect& rect, uint32_t nColor,
                                                                  int component) {
    std::vector<BarLine> lines;
    const int n = static_cast<int>(rect.size.width - 3);
    if (n < 1 || component < 1 || component > 3)
        return lines;
    const int count = 5 * n;
    const double step = 255.0 / count;
    const int shift = (3 - component) * 8; // red 16, green 8, blue 0
    // Clears the component's own byte, so the OR below can put the line's value there.
    const uint32_t others = nColor & 0xFFFFFFu & ~(0xFFu << shift);
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<uint32_t>(i * step) & 0xFFu;
        lines.push_back({rect.origin.x + 2 + 0.2f * static_cast<float>(i), others | (value << shift)});
    }
    return lines;
}

void QPVColorDrawView::drawBar(const ui::Rect& rect, int component) {
    m_hDC.SelectObjectPen(&m_pPenBorder);
    m_hDC.DrawRect(rect);
    // One point is left free at top and bottom so the lines don't cover the border.
    const float top = rect.minY() + 1, bottom = rect.minY() + rect.size.height - 1;
    for (const BarLine& line : BarLines(rect, static_cast<uint32_t>(m_nColorData), component)) {
        m_pPen.SetVCColor(line.color);
        m_hDC.SelectObjectPen(&m_pPen);
        m_hDC.DrawLine(gfx::Point(line.x, top), gfx::Point(line.x, bottom));
    }
}
