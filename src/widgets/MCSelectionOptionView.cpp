/*
 * Measures and draws one row of a selection list, reading name, value and selected state from its
 * option whenever they are needed. Measuring may shrink the name's font, and drawing then uses the
 * shrunken font, so layout affects appearance. Touches go to the option as highlight changes, and
 * the release as the choice. Without an option the texts are empty and touches are ignored.
 */
#include "widgets/MCSelectionOptionView.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Touch.h"
#include "widgets/MCSelectionOption.h"

#include <algorithm>
#include <cmath>

MCSelectionOptionView::MCSelectionOptionView(const ui::Rect& frame)
    : ui::View(frame), m_textFont(gfx::Font::systemFont(19)), m_valueFont(gfx::Font::boldSystemFont(19)) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

MCSelectionOptionView::~MCSelectionOptionView() = default;

std::string MCSelectionOptionView::valueText() const {
    return delegate && delegate->value ? delegate->value->toString() : std::string();
}

std::string MCSelectionOptionView::nameText() const {
    return delegate ? delegate->name : std::string();
}

void MCSelectionOptionView::forgetSizes() const {
    // A negative size matches no ordinary request, so the next one measures afresh. This must
    // follow every change of the name's font.
    m_sizeAskedFor = ui::Size(-1, -1);
}

void MCSelectionOptionView::setTextFontSize(float size) {
    if (size <= 0 || size == m_textFont.pointSize())
        return;
    m_textFont = m_textFont.withSize(size);
    forgetSizes();
    setNeedsDisplay();
}

float MCSelectionOptionView::usableTextWidthForViewWidth(float width) const {
    // There are 13 points of margin at each side and 13 more before a value: width 300 with a
    // value 40 wide leaves 221. A narrow row can give a negative result, which the measuring code
    // raises to 1.
    float w = width - 26;
    if (drawValue && delegate && delegate->value)
        w -= m_valueFont.advance(valueText()) + 13;
    return w;
}

ui::Size MCSelectionOptionView::textBoxSizeForSize(ui::Size size) const {
    if (size == m_sizeAskedFor)
        return m_textBox;
    const std::string name = nameText();
    const float usable = std::max(1.0f, usableTextWidthForViewWidth(size.width));
    gfx::TextBlock block = gfx::layoutText(name, m_textFont, usable, gfx::TextAlignment::Left);
    if (block.lines.size() > 1) {
        // The trial at 16 points shows whether shrinking can save a line at all; if not, the
        // larger font stays. If 19 points need three lines and 16 need two, the loop tries 18,
        // then 17, and stops at the first size that needs two.
        const std::size_t at16 =
            gfx::layoutText(name, gfx::Font::systemFont(16), usable, gfx::TextAlignment::Left).lines.size();
        if (at16 < block.lines.size()) {
            // A point smaller at a time, until it needs no more lines than at 16.
            while (block.lines.size() > at16 && m_textFont.pointSize() >= 16) {
                m_textFont = m_textFont.withSize(m_textFont.pointSize() - 1);
                block = gfx::layoutText(name, m_textFont, usable, gfx::TextAlignment::Left);
            }
        }
    }
    m_sizeAskedFor = size;
    // The height is capped at the size asked for, but never below one line: 130 points of text
    // asked to fit 120 report 120.
    m_textBox = ui::Size(block.width, std::min(block.height(), std::max(size.height, block.lineHeight)));
    return m_textBox;
}

ui::Size MCSelectionOptionView::sizeThatFits(ui::Size size) const {
    // A name 46 high gives a row of 60, while one 23 high gives the least height, 37.
    return {size.width, std::max(37.0f, textBoxSizeForSize(size).height + 14)};
}

ui::Size MCSelectionOptionView::minSizeThatFits(ui::Size size) const {
    // The tight variant for squeezing: the same 46 points of text need only 48. Asking with the
    // same size as before reuses the cached box.
    return {size.width, std::max(30.0f, textBoxSizeForSize(size).height + 2)};
}

void MCSelectionOptionView::setFrame(const ui::Rect& frame) {
    // A row 20 high limits the fonts to 16 points. Fonts are only reduced here, and a frame of 4
    // points or less leaves them alone, since no usable size would remain.
    const float limit = frame.height() - 4;
    if (limit > 0 && m_textFont.pointSize() > limit) {
        m_textFont = m_textFont.withSize(limit);
        forgetSizes();
    }
    if (limit > 0 && m_valueFont.pointSize() > limit)
        m_valueFont = m_valueFont.withSize(limit);
    ui::View::setFrame(frame);
}

void MCSelectionOptionView::drawRect(const ui::Rect&) {
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    const float w = bounds().width(), h = bounds().height();
    if (delegate && delegate->isSelected()) {
        g->saveGState();
        g->clipToRect(bounds());
        // An elliptical glow: a circle drawn in a squeezed space.
        g->translate(w / 2, h / 2);
        // At 300 by 40 the radius of 180 is squeezed to 24 vertically. The lower bound of 1 avoids
        // dividing by a zero width.
        g->scale(1, h / std::max(w, 1.0f));
        g->drawRadialGradient(
            gfx::Gradient::twoColor(gfx::Color(0.0f, 0.33f, 0.9f, 1.0f), gfx::Color(0.0f, 0.18f, 0.6f, 1.0f)),
            {0, 0}, 0, {0, 0}, w / 2 * 1.2f, gfx::GradientDrawsAfterEnd);
        g->restoreGState();
        g->saveGState();
        g->clipToRect(ui::Rect(0, 0, w, h / 2));
        g->drawLinearGradient(gfx::Gradient::twoColor(gfx::Color::white().withAlpha(0.4f),
                                                      gfx::Color::white().withAlpha(0.075f)),
                              {0, 0}, {0, h / 2});
        g->restoreGState();
    }
    g->saveGState();
    g->setShadow({0, 1}, 1, gfx::Color::black());
    g->setFillColor(textColor);
    const float valueLine = m_valueFont.lineHeight();
    const float vy = (h - valueLine) / 2;
    const std::string value = valueText();
    if (drawValue && !value.empty())
        g->drawText(value, {w - 13 - m_valueFont.advance(value), vy}, m_valueFont);
    if (drawName) {
        // The bounds can differ from the size the list asked with, so this may measure again and
        // shrink the font before the name is drawn.
        const ui::Size box = textBoxSizeForSize(bounds().size);
        const std::string name = nameText();
        // A box taller than one value line is drawn wrapped and centred in the row; otherwise the
        // name is centred on the value's line, even in a smaller font.
        if (box.height > valueLine)
            g->drawText(name,
                        ui::Rect(13, std::ceil(h / 2 - box.height / 2), usableTextWidthForViewWidth(w), 240),
                        m_textFont);
        else
            g->drawText(name, {13, vy + (valueLine - m_textFont.lineHeight()) / 2}, m_textFont);
    }
    g->restoreGState();
}

void MCSelectionOptionView::touchesBegan(const ui::TouchSet&, const ui::Event*) {
    if (delegate)
        delegate->optionWillBeSelected(true);
}

void MCSelectionOptionView::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    const ui::Touch* t = touches.anyObject();
    if (delegate && t)
        delegate->optionWillBeSelected(bounds().contains(t->locationInView(this)));
}

void MCSelectionOptionView::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    // The choice may lead to the list being taken down, so this reference keeps the row alive
    // until the method returns.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    const ui::Touch* t = touches.anyObject();
    if (delegate && t)
        delegate->optionHasBeenSelected(bounds().contains(t->locationInView(this)));
}

// A cancelled touch only withdraws the highlight; it makes no choice.
void MCSelectionOptionView::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (delegate)
        delegate->optionWillBeSelected(false);
}
