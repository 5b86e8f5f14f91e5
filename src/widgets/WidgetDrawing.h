#pragma once
// Drawing helpers shared by the widgets.
#include "platform/gfx/Context.h"
#include "platform/ui/Geometry.h"

namespace widgets {

constexpr float kPi = 3.14159265358979f;

// Each helper adds a closed subpath to the current path.

// A closed outline over (0, 0, w, h) whose corner arcs have their centres
// `centreInset` from each edge and the given radius, clockwise from the top
// left. `squareRight` runs the right side straight to x = w, from y = edge to
// y = h - edge (the border then joins a button attached there).
void addFieldOutline(gfx::Context& g, float w, float h, float centreInset, float radius, bool squareRight,
                     float edge);

// A rounded rectangle path.
void addRoundedRect(gfx::Context& g, const ui::Rect& r, float radius);

// An outline square on the left with its two right corners rounded by e.
void addRightRoundedRect(gfx::Context& g, const ui::Rect& r, float e);

} // namespace widgets
