#pragma once
// Text layout shared by drawing and measuring: one line, or lines wrapped to a
// width at word boundaries (a word longer than the line is broken between
// characters; Chinese breaks between any two characters).
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class TextAlignment { Left, Center, Right };

// Where a wrapped line may break: at word boundaries (a word longer than the
// line breaks between characters), or between any two characters, filling
// each line to the width.
enum class TextWrap { Word, Character };

struct TextLine {
    std::string text; // UTF-8, without the trailing blanks the break consumed
    float x = 0;      // offset of the line from the block's left edge
    float y = 0;      // top of the line from the block's top
    float width = 0;  // advance of the line's text
};

struct TextBlock {
    std::vector<TextLine> lines;
    float width = 0;      // widest line
    float lineHeight = 0; // each line's height
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

// Lines of the text wrapped to `width` (a width <= 0 gives one line per
// paragraph) aligned inside that width. "\n" starts a new line. Character
// spacing is added after every character, as drawing does.
TextBlock layoutText(std::string_view utf8, const Font& font, float width, TextAlignment align,
                     float characterSpacing = 0, TextWrap wrap = TextWrap::Word);

// The text as it fits one line of `width`: itself when it fits, else its
// longest head (whole characters) followed by "…". At least "…" is left, even
// when that alone is wider.
std::string truncateTail(std::string_view utf8, const Font& font, float width);

// One line: {advance, line height}; {0, line height} for an empty text.
Size measureLine(std::string_view utf8, const Font& font, float characterSpacing = 0);

} // namespace gfx
