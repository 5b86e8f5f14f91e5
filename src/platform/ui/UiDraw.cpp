/*
 * Draws shapes, a vertical gradient and single lines of text for the controls. The helpers fetch
 * the current context themselves and do nothing when there is none. addRoundedRect() differs: it
 * adds to a path on the context it is handed, so its caller begins the path and then fills,
 * strokes or clips it.
 */
#include "platform/ui/UiDraw_p.h"


namespace ui::draw {

void fillRect(const Rect& r, const gfx::Color& c) {
    if (auto* g = ctx()) {
        g->setFillColor(c);
        g->fillRect(r);
    }
}

void strokeRect(const Rect& r, const gfx::Color& c, float width) {
    if (auto* g = ctx()) {
        g->setStrokeColor(c);
        g->strokeRect(r, width);
    }
}

void addRoundedRect(gfx::Context& g, const Rect& r, float radius) {
    // Half the shorter side is the largest radius that fits: a 100 by 20 rectangle asked for 15
    // gets 10, which makes its ends half circles.
    float rad = std::min(radius, std::min(r.size.width, r.size.height) / 2);
    if (rad <= 0) {
        g.addRect(r);
        return;
    }
    const float pi = 3.14159265f;
    // The arcs go top right, bottom right, bottom left, top left, and the last one ends at this
    // starting point.
    g.moveTo(r.minX() + rad, r.minY());
    g.addArc(r.maxX() - rad, r.minY() + rad, rad, -pi / 2, 0, false);
    g.addArc(r.maxX() - rad, r.maxY() - rad, rad, 0, pi / 2, false);
    g.addArc(r.minX() + rad, r.maxY() - rad, rad, pi / 2, pi, false);
    g.addArc(r.minX() + rad, r.minY() + rad, rad, pi, 3 * pi / 2, false);
    g.closePath();
}

void fillRoundedRect(const Rect& r, float radius, const gfx::Color& c) {
    if (auto* g = ctx()) {
        g->beginPath();
        addRoundedRect(*g, r, radius);
        g->setFillColor(c);
        g->fillPath();
    }
}

void strokeRoundedRect(const Rect& r, float radius, const gfx::Color& c, float width) {
    if (auto* g = ctx()) {
        g->beginPath();
        addRoundedRect(*g, r, radius);
        g->setStrokeColor(c);
        g->setLineWidth(width);
        g->strokePath();
    }
}

void fillVerticalGradient(const Rect& r, float radius, const gfx::Color& top, const gfx::Color& bottom) {
    if (auto* g = ctx()) {
        // The clip must not outlast the gradient, or it would cut off whatever is drawn next.
        g->saveGState();
        g->beginPath();
        addRoundedRect(*g, r, radius);
        g->clip();
        g->drawLinearGradient(gfx::Gradient::twoColor(top, bottom), Point(r.minX(), r.minY()),
                              Point(r.minX(), r.maxY()), gfx::GradientDrawsBeforeStart | gfx::GradientDrawsAfterEnd);
        g->restoreGState();
    }
}

void fillEllipse(const Rect& r, const gfx::Color& c) {
    if (auto* g = ctx()) {
        g->setFillColor(c);
        g->fillEllipseInRect(r);
    }
}

void line(Point a, Point b, const gfx::Color& c, float width) {
    if (auto* g = ctx()) {
        g->setStrokeColor(c);
        g->setLineWidth(width);
        g->strokeLine(a, b);
    }
}

void text(std::string_view s, Point p, const gfx::Font& f, const gfx::Color& c) {
    if (auto* g = ctx()) {
        g->setFillColor(c);
        g->drawText(s, p, f);
    }
}

} // namespace ui::draw
