/*
 * Draws a centred row of page dots and turns a touch that ends inside the bounds into a one-page
 * step. The setters and the touch code all clamp m_current to the existing pages, and drawing and
 * hit testing share firstDotX(), so taps are judged against the dots as drawn.
 */
#include "platform/ui/PageControl.h"

#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

PageControl::PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

void PageControl::setNumberOfPages(int n) {
    m_pages = std::max(0, n);
    // Going from 5 pages to 3 moves page 4 to page 2; the inner max keeps the range valid at zero
    // pages.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool h) {
    m_hidesForSingle = h;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) {
    pages = std::max(0, pages);
    // Three pages need 3 * 7 + 2 * 9 = 39 points; the height is fixed.
    return Size(pages > 0 ? float(pages) * kDot + float(pages - 1) * kSpacing : 0, 36);
}

float PageControl::firstDotX() const { return (bounds().size.width - sizeForNumberOfPages(m_pages).width) / 2; }

void PageControl::drawRect(const Rect&) {
    if (m_pages <= 0 || (m_hidesForSingle && m_pages == 1))
        return;
    float x = firstDotX();
    float y = (bounds().size.height - kDot) / 2;
    for (int i = 0; i < m_pages; ++i) {
        draw::fillEllipse(Rect(x, y, kDot, kDot), gfx::Color(1, 1, 1, i == m_current ? 1.0f : 0.3f));
        x += kDot + kSpacing;
    }
}

void PageControl::endTrackingWithTouch(const Touch* touch, const Event* event) {
    Control::endTrackingWithTouch(touch, event);
    if (!touch || m_pages <= 1 || !bounds().contains(touch->locationInView(this)))
        return;
    float currentMid = firstDotX() + float(m_current) * (kDot + kSpacing) + kDot / 2;
    int next = m_current + (touch->locationInView(this).x < currentMid ? -1 : 1);
    next = std::clamp(next, 0, m_pages - 1);
    // At either end the clamp undoes the step, and no event is sent.
    if (next == m_current)
        return;
    m_current = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

} // namespace ui
