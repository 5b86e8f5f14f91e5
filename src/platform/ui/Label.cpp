/*
 * Measures and draws read-only text. The setters only store a value and request a redraw; nothing
 * laid out is kept, so font fitting, wrapping and truncation are worked out again on each draw.
 * drawRect hands the bounds to drawTextInRect, which picks the font through fittedFont, builds the
 * list of lines and asks textRectForBounds where the block sits. The last two are virtual, so a
 * subclass can move the text or replace its drawing.
 */
#include "platform/ui/Label.h"

#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <cmath>

namespace ui {

Label::Label(const Rect& frame) : View(frame) {
    m_font = gfx::Font::systemFont(17);
    m_textColor = gfx::Color::black();
    m_highlightedColor = gfx::Color::white();
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(const std::string& t) {
    // Setting the same text again costs no redraw.
    if (t == m_text)
        return;
    m_text = t;
    setNeedsDisplay();
}
void Label::setFont(const gfx::Font& f) {
    m_font = f;
    setNeedsDisplay();
}
void Label::setTextColor(const gfx::Color& c) {
    m_textColor = c;
    setNeedsDisplay();
}
void Label::setHighlightedTextColor(const gfx::Color& c) {
    m_highlightedColor = c;
    setNeedsDisplay();
}
void Label::setHighlighted(bool h) {
    m_highlighted = h;
    setNeedsDisplay();
}
void Label::setEnabled(bool e) {
    m_enabled = e;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
    m_alignment = a;
    setNeedsDisplay();
}
void Label::setLineBreakMode(LineBreakMode m) {
    m_lineBreak = m;
    setNeedsDisplay();
}
void Label::setNumberOfLines(int n) {
    // Negative counts become 0, meaning no fixed limit.
    m_lines = std::max(0, n);
    setNeedsDisplay();
}
void Label::setShadowColor(const gfx::Color& c) {
    m_shadowColor = c;
    setNeedsDisplay();
}
void Label::setShadowOffset(Size s) {
    m_shadowOffset = s;
    setNeedsDisplay();
}
void Label::setAdjustsFontSizeToFitWidth(bool a) {
    m_adjusts = a;
    setNeedsDisplay();
}
void Label::setMinimumFontSize(float s) {
    m_minFontSize = s;
    setNeedsDisplay();
}

gfx::Font Label::fittedFont() const {
    if (!m_adjusts || m_lines != 1 || m_font.isNull())
        return m_font;
    // The width tested is that of the label's bounds, not of the rect passed to drawTextInRect.
    float width = bounds().size.width;
    float size = m_font.pointSize();
    // Shrinking stops at 4 points even when no minimum is set. From 17 with a minimum of 14 the
    // loop can try 16, 15 and 14; 13 would fall below the floor.
    float floor = std::max(m_minFontSize, 4.0f);
    gfx::Font f = m_font;
    // Whole points down to the minimum; below it the text is truncated instead.
    while (f.advance(m_text) > width && size - 1 >= floor) {
        size -= 1;
        f = m_font.withSize(size);
    }
    return f;
}

Size Label::sizeThatFits(Size size) const {
    if (m_text.empty() || m_font.isNull())
        return Size(0, 0);
    if (m_lines == 1) {
        // A single line ignores the offered width and is measured in the full-size font, not the
        // shrunk one. Rounding up keeps a width such as 40.2 from losing its fraction.
        Size s = gfx::measureLine(m_text, m_font);
        return Size(std::ceil(s.width), std::ceil(s.height));
    }
    float w = size.width > 0 ? size.width : 0;
    gfx::TextBlock b = gfx::layoutText(m_text, m_font, w, m_alignment, 0, wrapMode());
    std::size_t n = b.lines.size();
    // The line limit cuts only the height: five wrapped lines with a limit of 3 give three line
    // heights, while the width stays that of the whole block.
    if (m_lines > 0)
        n = std::min<std::size_t>(n, std::size_t(m_lines));
    return Size(std::ceil(b.width), std::ceil(b.lineHeight * float(n)));
}

Rect Label::textRectForBounds(const Rect& b, int lines) const {
    gfx::Font f = fittedFont();
    // One 20-point line in a height of 44 starts 12 down. Three lines need 60, are held to 44 and
    // so start at the top.
    float h = f.lineHeight() * float(std::max(lines, 1));
    h = std::min(h, b.size.height);
    // The text block sits in the vertical middle of the label.
    return Rect(b.origin.x, b.origin.y + (b.size.height - h) / 2, b.size.width, h);
}

void Label::drawRect(const Rect&) { drawTextInRect(bounds()); }

void Label::drawTextInRect(const Rect& rect) {
    gfx::Context* g = draw::ctx();
    if (!g || m_text.empty() || m_font.isNull())
        return;
    gfx::Font f = fittedFont();
    gfx::Color colour = m_highlighted ? m_highlightedColor : m_textColor;
    // Halves the colour's own alpha, so 0.8 becomes 0.4 and a translucent colour stays
    // translucent.
    if (!m_enabled)
        colour = colour.withAlpha(colour.a * 0.5f);

    // The lines to draw, with their x offsets inside the rect.
    std::vector<gfx::TextLine> lines;
    float lineHeight = f.lineHeight();
    if (m_lines == 1) {
        // Works on a copy, so text() keeps its line breaks while the drawn line shows spaces.
        std::string s = m_text;
        for (auto& ch : s)
            if (ch == '\n' || ch == '\r')
                ch = ' ';
        // Clip and the two wrap modes keep the whole string and leave the excess to the clip set
        // below; the other modes cut the tail.
        if (m_lineBreak != LineBreakMode::Clip && m_lineBreak != LineBreakMode::WordWrap &&
            m_lineBreak != LineBreakMode::CharacterWrap)
            s = gfx::truncateTail(s, f, rect.size.width);
        float w = f.advance(s);
        gfx::TextLine l;
        l.text = s;
        l.width = w;
        // Text wider than the rect gets a negative offset when centred: 120 in 100 starts at -10,
        // losing 10 at each end.
        l.x = m_alignment == TextAlignment::Center  ? (rect.size.width - w) / 2
              : m_alignment == TextAlignment::Right ? rect.size.width - w
                                                    : 0;
        lines.push_back(l);
    } else {
        gfx::TextBlock b = gfx::layoutText(m_text, f, rect.size.width, m_alignment, 0, wrapMode());
        // At least one line is drawn even in a rect too low for it: with a line height of 20, a
        // height of 50 fits 2 lines and a height of 15 still gives 1. A zero line height also
        // gives 1 and avoids the division.
        std::size_t fit = lineHeight > 0 ? std::size_t(std::max(1.0f, std::floor(rect.size.height / lineHeight))) : 1;
        std::size_t n = std::min(b.lines.size(), fit);
        if (m_lines > 0)
            n = std::min<std::size_t>(n, std::size_t(m_lines));
        lines.assign(b.lines.begin(), b.lines.begin() + static_cast<std::ptrdiff_t>(n));
        if (n < b.lines.size() && !lines.empty() && m_lineBreak == LineBreakMode::TailTruncation) {
            // The last line shown carries the ellipsis for what is cut off.
            auto& last = lines.back();
            // A wrapped line normally fits the width as it is, so the ellipsis is added before
            // truncateTail checks the width again.
            last.text = gfx::truncateTail(last.text + "\xE2\x80\xA6\xE2\x80\xA6", f, rect.size.width);
        }
    }
    Rect tr = textRectForBounds(rect, int(lines.size()));
    // Keeps the clip, shadow and fill colour from leaking into whatever is drawn next in the same
    // context.
    g->saveGState();
    g->clipToRect(bounds());
    // The context draws the (unblurred) shadow under each glyph run.
    if (!m_shadowColor.isClear())
        g->setShadow(m_shadowOffset, 0, m_shadowColor);
    g->setFillColor(colour);
    for (std::size_t i = 0; i < lines.size(); ++i)
        g->drawText(lines[i].text, Point(tr.origin.x + lines[i].x, tr.origin.y + lineHeight * float(i)), f);
    g->restoreGState();
}

} // namespace ui
