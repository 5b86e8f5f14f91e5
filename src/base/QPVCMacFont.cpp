/*
 * Wraps one gfx::Font for the drawing objects: the create methods replace the held font in place
 * and return this for chaining, while CreateCopyFont builds a separate object and leaves this one
 * unchanged.
 */
#include "base/QPVCMacFont.h"

#include "base/QPVVraFunc.h"

QPVCMacFont* QPVCMacFont::CreateFontName(const char* szName, int nSize) {
    (void)szName;
    m_hFont = gfx::Font::boldSystemFont(static_cast<float>(nSize));
    m_bRef = 0;
    return this;
}

QPVCMacFont* QPVCMacFont::CreateFontString(std::string_view name, int nSize) {
    m_hFont = gfx::Font::named(name, static_cast<float>(nSize));
    m_bRef = 0;
    return this;
}

std::shared_ptr<QPVCMacFont> QPVCMacFont::CreateCopyFont(const char* szName, int nSize) const {
    std::string name = szName && *szName ? AllocMultChar(szName) : m_hFont.name();
    // The size comes from GetFontWidth, which truncates, so copying a 12.5 point font with nSize 0
    // gives a 12 point font.
    int size = nSize < 1 ? GetFontWidth() : nSize;
    auto font = std::make_shared<QPVCMacFont>();
    font->CreateFontString(name, size);
    return font;
}

int QPVCMacFont::GetFontWidth() const { return static_cast<int>(m_hFont.pointSize()); }

int QPVCMacFont::GetFontHeight() const { return static_cast<int>(m_hFont.lineHeight()); }

int QPVCMacFont::GetTextExtent(const char* szText) const {
    (void)szText;
    return 0;
}

int QPVCMacFont::GetTextExtentEx(const char* szText, const char* szFontName, int nFontSize) const {
    (void)szText;
    (void)szFontName;
    (void)nFontSize;
    return 0;
}
