#pragma once
// Kit-internal: what alerts and action sheets do alike with their buttons.
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Geometry.h"

#include <string>

namespace ui::detail {

// The slot of a button among `count` when the cancel button goes last and
// the others keep their order.
inline int cancelLastSlot(int index, int cancelIndex, int count) {
    if (cancelIndex < 0)
        return index;
    if (index == cancelIndex)
        return count - 1;
    return index > cancelIndex ? index - 1 : index;
}

// A button's title, cut to fit the button less `margin` and centred in it.
void drawButtonTitle(gfx::Context& g, const std::string& title, const gfx::Font& f, const Rect& r, float margin,
                     const gfx::Color& color);

} // namespace ui::detail
