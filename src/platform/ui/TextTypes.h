#pragma once
#include "platform/gfx/TextLayout.h"

namespace ui {

// Left 0, centre 1, right 2, as the screens store them.
using TextAlignment = gfx::TextAlignment;

enum class LineBreakMode {
    WordWrap = 0,
    CharacterWrap,
    Clip,
    HeadTruncation,
    TailTruncation,
    MiddleTruncation,
};

} // namespace ui
