#include "platform/ui/TextView.h"

#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

TextView::TextView(const Rect& frame) : ScrollView(frame), m_font(gfx::Font::systemFont(17)) {
    setClipsToBounds(true);
    setBackgroundColor(gfx::Color::white());
    relayout();
}

void TextView::setText(const std::string& t) {
    m_text = t;
    relayout();
}

void TextView::setFont(const gfx::Font& f) {
    m_font = f;
    relayout();
}

void TextView::setTextColor(const gfx::Color& c) {
    m_color = c;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment a) {
    m_alignment = a;
    relayout();
}

void TextView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    if (bounds().size.width != m_laidOutWidth)
        relayout();
}

void TextView::relayout() {
    float w = bounds().size.width;
    m_laidOutWidth = w;
    m_block = gfx::layoutText(m_text, m_font, std::max(1.0f, w - 2 * kInset), m_alignment);
    setContentSize(Size(w, m_block.height() + 2 * kInset));
    // The offset stays where it was when the text still reaches it.
    Rect b = bounds();
    Point o(0, std::clamp(b.origin.y, minContentOffset().y, std::max(minContentOffset().y, maxContentOffset().y)));
    if (!(o == b.origin))
        setContentOffset(o);
    setNeedsDisplay();
}

void TextView::scrollRangeToVisible(TextRange range) {
    // Characters of each line, and the break that ended it.
    std::u32string all = toChars(m_text);
    std::size_t seen = 0;
    float y = 0;
    for (const auto& line : m_block.lines) {
        std::size_t n = toChars(line.text).size();
        if (range.location < seen + n + 1) {
            y = line.y;
            break;
        }
        seen += n;
        // The blank or line break the wrap consumed.
        while (seen < all.size() && (all[seen] == U' ' || all[seen] == U'\n'))
            ++seen;
        y = line.y;
    }
    // The line with the inset around it (so the first line brings the top back).
    scrollRectToVisible(Rect(0, y, bounds().size.width, m_block.lineHeight + 2 * kInset), false);
}

void TextView::drawRect(const Rect& rect) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    g->setFillColor(m_color);
    for (const auto& line : m_block.lines) {
        float top = kInset + line.y;
        if (top > rect.maxY() || top + m_block.lineHeight < rect.minY())
            continue;
        g->drawText(line.text, Point(kInset + line.x, top), m_font);
    }
}

} // namespace ui
