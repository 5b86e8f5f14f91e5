/*
 * Draws a progress bar of fixed height: a track, a gradient fill from the left and an outline. The
 * setters store a value and ask for a redraw; drawRect() works from those values and bounds()
 * alone.
 */
#include "platform/ui/ProgressView.h"

#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView(const Rect& frame, ProgressViewStyle style) : View(frame), m_style(style) {
    setOpaque(false);
    // The bar has a fixed height, as the platform's does.
    if (frame.size.height != 9)
        setFrame(Rect(frame.origin.x, frame.origin.y, frame.size.width, 9));
}

void ProgressView::setProgress(float p) {
    // clamp() would let NaN through, since each comparison with it is false.
    if (std::isnan(p))
        p = 0;
    p = std::clamp(p, 0.0f, 1.0f);
    if (p == m_progress)
        return;
    m_progress = p;
    setNeedsDisplay();
}

void ProgressView::setStyle(ProgressViewStyle s) {
    m_style = s;
    setNeedsDisplay();
}

void ProgressView::drawRect(const Rect&) {
    Rect b = bounds().insetBy(0.5f, 0.5f);
    float r = b.size.height / 2;
    if (m_style == ProgressViewStyle::Bar)
        draw::fillRoundedRect(b, r, gfx::Color::gray(0.35f));
    else
        draw::fillVerticalGradient(b, r, gfx::Color::gray(0.75f), gfx::Color::gray(0.95f));
    if (m_progress > 0) {
        // At least as wide as high, to keep round ends: a 101 by 9 view at 0.01 gives 8, not 1.
        Rect fill(b.minX(), b.minY(), std::max(b.size.height, b.size.width * m_progress), b.size.height);
        draw::fillVerticalGradient(fill, r, gfx::Color(0.45f, 0.65f, 1.0f, 1), gfx::Color(0.1f, 0.35f, 0.85f, 1));
    }
    draw::strokeRoundedRect(b, r, gfx::Color::gray(0.3f, 0.8f), 1);
}

} // namespace ui
