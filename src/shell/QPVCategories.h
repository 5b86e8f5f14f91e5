#pragma once
// Small helpers on strings, views and navigation bars that many screens share.
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class View;
class NavigationBar;
class NavigationItem;
} // namespace ui

// The runs of characters between separator characters (any character of
// `separators`), in order; separators at the ends or side by side give no
// empty entries.
std::vector<std::string> tokensSeparatedByCharactersFromSet(const std::string& text,
                                                            const std::string& separators);

// "0" when v < 1 / 10^(n+1) (so for every negative v too); else v with n decimals.
std::string stringFromfloatValue(double v, int32_t n);

// An image view of the image, the view's size, behind all other subviews (a null image: nothing).
void setupBackgroudImage(ui::View& view, const gfx::Image& image);
void setBackgroundImage(ui::NavigationBar& bar, const gfx::Image& image);

// A title label (60, 0, 200, 44) as the item's title view: centred without a
// left button, left-aligned with one.
void setTitle(ui::NavigationItem& item, const std::string& text, const gfx::Font& font,
              const gfx::Color& color);
