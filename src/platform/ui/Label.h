#pragma once
#include "platform/gfx/Font.h"
#include "platform/ui/TextTypes.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

// A read-only text. Clear background and no touches by default.
class Label : public View {
public:
    explicit Label(const Rect& frame = {});

    const std::string& text() const { return m_text; }
    void setText(const std::string& t);
    const gfx::Font& font() const { return m_font; }
    void setFont(const gfx::Font& f);
    const gfx::Color& textColor() const { return m_textColor; }
    void setTextColor(const gfx::Color& c);
    const gfx::Color& highlightedTextColor() const { return m_highlightedColor; }
    void setHighlightedTextColor(const gfx::Color& c);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool h);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode m);
    // 1 by default; 0 = as many lines as fit.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int n);
    // No shadow while the colour is clear (the default).
    const gfx::Color& shadowColor() const { return m_shadowColor; }
    void setShadowColor(const gfx::Color& c);
    Size shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(Size s);
    // Single line: shrinks the font, down to minimumFontSize, until the text fits the width.
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool a);
    float minimumFontSize() const { return m_minFontSize; }
    void setMinimumFontSize(float s);

    // The font the text is drawn with now (smaller than font() when it was shrunk to fit).
    gfx::Font fittedFont() const;
    Size sizeThatFits(Size size) const override;
    void drawRect(const Rect& rect) override;
    // Where the text goes inside `bounds`.
    virtual Rect textRectForBounds(const Rect& bounds, int lines) const;
    virtual void drawTextInRect(const Rect& rect);

private:
    gfx::TextWrap wrapMode() const {
        return m_lineBreak == LineBreakMode::CharacterWrap ? gfx::TextWrap::Character : gfx::TextWrap::Word;
    }
    std::string m_text;
    gfx::Font m_font;
    gfx::Color m_textColor;
    gfx::Color m_highlightedColor;
    gfx::Color m_shadowColor;
    Size m_shadowOffset{0, -1};
    TextAlignment m_alignment = TextAlignment::Left;
    LineBreakMode m_lineBreak = LineBreakMode::TailTruncation;
    int m_lines = 1;
    bool m_highlighted = false;
    bool m_enabled = true;
    bool m_adjusts = false;
    float m_minFontSize = 0;
};

} // namespace ui
