#pragma once
// A font of the drawing objects: the bold system font of a size, or a font by name.
#include "platform/gfx/Font.h"

#include <cstdint>
#include <memory>
#include <string_view>

class QPVCMacFont {
public:
    QPVCMacFont() = default; // no font, m_bRef 2

    // The bold system font of that size; the name is not used. Answers this.
    QPVCMacFont* CreateFontName(const char* szName, int nSize);
    // The font of that name and size; none when the name is unknown. Answers this.
    QPVCMacFont* CreateFontString(std::string_view name, int nSize);
    // A new font by CreateFontString: the name is the C string (UTF-8, else one
    // character per byte) or, when NULL or empty, this font's name; a size
    // below 1 takes this font's point size.
    std::shared_ptr<QPVCMacFont> CreateCopyFont(const char* szName, int nSize) const;

    int GetFontWidth() const;  // point size, truncated; 0 without a font
    int GetFontHeight() const; // line height, truncated; 0 without a font
    // Text is measured by the canvas; these always answer 0.
    int GetTextExtent(const char* szText) const;
    int GetTextExtentEx(const char* szText, const char* szFontName, int nFontSize) const;
    void DeleteObject() { m_hFont = gfx::Font(); }

    gfx::Font m_hFont;
    uint8_t m_bRef = 2; // 2 after construction, 0 once a font was created
};
