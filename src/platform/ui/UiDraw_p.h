#pragma once
// Kit-internal drawing helpers over the current graphics context; they do
// nothing outside a drawing pass.
#include "platform/gfx/Context.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>

namespace ui::draw {

inline gfx::Context* ctx() { return gfx::Context::current(); }

void fillRect(const Rect& r, const gfx::Color& c);
void strokeRect(const Rect& r, const gfx::Color& c, float width = 1);
void addRoundedRect(gfx::Context& g, const Rect& r, float radius);
void fillRoundedRect(const Rect& r, float radius, const gfx::Color& c);
void strokeRoundedRect(const Rect& r, float radius, const gfx::Color& c, float width = 1);
void fillVerticalGradient(const Rect& r, float radius, const gfx::Color& top, const gfx::Color& bottom);
void fillEllipse(const Rect& r, const gfx::Color& c);
void line(Point a, Point b, const gfx::Color& c, float width = 1);
// One line of text with its top-left at `p`.
void text(std::string_view s, Point p, const gfx::Font& f, const gfx::Color& c);

} // namespace ui::draw
