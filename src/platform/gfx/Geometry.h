#pragma once
// The float geometry of drawing is the UI kit's: one set of value types for
// views and contexts. They are header-only, so the graphics library needs no
// link dependency on the kit.
#include "platform/ui/Geometry.h"

namespace gfx {

using Point = ui::Point;
using Size = ui::Size;
using Rect = ui::Rect;
using Transform = ui::Transform;

} // namespace gfx
