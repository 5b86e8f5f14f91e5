/*
 * Builds a table cell with two text columns side by side and lets callers change their texts and
 * colours. Colours travel as 0xRRGGBB numbers and are converted in one place, for the starting
 * colours and later changes alike.
 */
#include "screens/quote/QPVSearchGridTableCell.h"

#include "shell/QPVShellGlobals.h"
#include "platform/ui/Label.h"

namespace {
// Takes the bytes apart from the top: 0x902F2B becomes red 144, green 47, blue 43. Bits above the
// lowest 24 are ignored.
gfx::Color word(uint32_t c) {
    return gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF));
}

std::shared_ptr<ui::Label> makeLabel(ui::View& parent, const ui::Rect& frame, std::intptr_t tag, uint32_t colour) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setTag(tag);
    l->setTextAlignment(gfx::TextAlignment::Left);
    l->setFont(gfx::Font::boldSystemFont(16));
    l->setBackgroundColor(gfx::Color::clear());
    l->setTextColor(word(colour));
    parent.addSubview(l);
    return l;
}
} // namespace

QPVSearchGridTableCell::QPVSearchGridTableCell(const ui::Rect& frame, std::string reuseIdentifier)
    : ui::TableViewCell(frame, std::move(reuseIdentifier)) {
    // The scheme is read once, at construction. A cell that is reused after g_nQPVBlackTitle
    // changes keeps its colours until SetContentTextColor is called.
    const bool black = g_nQPVBlackTitle == 1;
    m_first = makeLabel(contentView(), ui::Rect(15, 8, 100, 24), kFirstTag, black ? 0xFFFF00 : 0x902F2B);
    // The first column ends at 15 + 100 = 115, which leaves a gap of 15 before this one.
    m_second = makeLabel(contentView(), ui::Rect(130, 8, 200, 24), kSecondTag, black ? 0xCCCCCC : 0x3D3D3D);
}

void QPVSearchGridTableCell::SetContentText(const std::string& first, const std::string& second) {
    m_first->setText(first);
    m_second->setText(second);
}

void QPVSearchGridTableCell::SetContentTextColor(uint32_t first, uint32_t second) {
    m_first->setTextColor(word(first));
    m_second->setTextColor(word(second));
}
