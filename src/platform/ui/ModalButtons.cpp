/*
 * Draws a button's title on one line, measuring it after truncation so that the shortened text is
 * what gets centred; an empty title leaves the context untouched.
 */
#include "platform/ui/ModalButtons_p.h"

#include "platform/gfx/TextLayout.h"

namespace ui::detail {

void drawButtonTitle(gfx::Context& g, const std::string& title, const gfx::Font& f, const Rect& r, float margin,
                     const gfx::Color& color) {
    if (title.empty())
        return;
    std::string label = gfx::truncateTail(title, f, r.size.width - margin);
    Size s = g.measureText(label, f);
    g.setFillColor(color);
    g.drawText(label, Point(r.midX() - s.width / 2, r.midY() - s.height / 2), f);
}

} // namespace ui::detail
