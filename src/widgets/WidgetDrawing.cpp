/*
 * Builds closed outlines from quarter-circle arcs and leaves filling or stroking to the caller.
 * Each arc is joined to the end of the one before, which yields the straight sides, so the order
 * of the calls shapes the outline.
 */
#include "widgets/WidgetDrawing.h"

#include <algorithm>

namespace widgets {

void addFieldOutline(gfx::Context& g, float w, float h, float c, float radius, bool squareRight, float edge) {
    // With c = 10 and radius = 8 the path starts at (2, 10), and the outline runs 2 inside the
    // edges.
    g.moveTo(c - radius, c);
    g.addArc(c, c, radius, kPi, 1.5f * kPi, false);
    if (squareRight) {
        g.addLineTo(w, edge);
        g.addLineTo(w, h - edge);
    } else {
        g.addArc(w - c, c, radius, 1.5f * kPi, 2 * kPi, false);
        g.addArc(w - c, h - c, radius, 0, 0.5f * kPi, false);
    }
    g.addArc(c, h - c, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

void addRoundedRect(gfx::Context& g, const ui::Rect& r, float radius) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // A radius of 8 in a 10 by 40 rectangle becomes 5, so opposite corners cannot overlap.
    radius = std::max(0.0f, std::min({radius, r.width() / 2, r.height() / 2}));
    g.moveTo(x0, y0 + radius);
    g.addArc(x0 + radius, y0 + radius, radius, kPi, 1.5f * kPi, false);
    g.addArc(x1 - radius, y0 + radius, radius, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - radius, y1 - radius, radius, 0, 0.5f * kPi, false);
    g.addArc(x0 + radius, y1 - radius, radius, 0.5f * kPi, kPi, false);
    g.closePath();
}

void addRightRoundedRect(gfx::Context& g, const ui::Rect& r, float e) {
    const float x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    // Only the right side is rounded, so e may use the full width but just half the height.
    e = std::max(0.0f, std::min({e, r.width(), r.height() / 2}));
    g.moveTo(x0, y0);
    g.addArc(x1 - e, y0 + e, e, 1.5f * kPi, 2 * kPi, false);
    g.addArc(x1 - e, y1 - e, e, 0, 0.5f * kPi, false);
    g.addLineTo(x0, y1);
    g.closePath();
}

} // namespace widgets
