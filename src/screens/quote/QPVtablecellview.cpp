/*
 * Builds a list row once and refits it for each item. The constructor creates the button and two
 * labels with empty frames; setCommunityItem stores the item and calls updateLayout, which sizes
 * them from GetCellHeightForItem. The button's tap goes through OnClickDetalButton to the screen,
 * with the cell itself as the argument.
 */
#include "screens/quote/QPVtablecellview.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"

QPVtablecellview::QPVtablecellview(const ui::Rect& frame, std::string reuseIdentifier)
    : ui::TableViewCell(frame, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    setBackgroundView(std::make_shared<ui::ImageView>(gfx::Image::named("QPVReportContentBG.png")));

    m_button = std::make_shared<ui::Button>(ui::Rect());
    m_button->setTag(kButtonTag);
    m_button->setImage(gfx::Image::named("QPVBaseDetailLeft.png"), ui::ControlStateNormal);
    // The handler holds a bare this, so the button must not be tapped after the cell is gone.
    m_button->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { OnClickDetalButton(); });
    contentView().addSubview(m_button);

    m_count = std::make_shared<ui::Label>(ui::Rect());
    m_count->setTag(kCountTag);
    m_count->setBackgroundColor(gfx::Color::clear());
    m_count->setTextColor(gfx::Color(1, 1, 0, 1));
    m_count->setFont(gfx::Font::boldSystemFont(kFontSize));
    m_count->setTextAlignment(ui::TextAlignment::Left);
    m_count->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    contentView().addSubview(m_count);

    m_title = std::make_shared<ui::Label>(ui::Rect());
    m_title->setTag(kTitleTag);
    m_title->setBackgroundColor(gfx::Color::clear());
    m_title->setTextColor(gfx::Color::gray(0.8f));
    m_title->setFont(gfx::Font::boldSystemFont(kFontSize));
    m_title->setTextAlignment(ui::TextAlignment::Left);
    m_title->setNumberOfLines(3);
    m_title->setLineBreakMode(ui::LineBreakMode::WordWrap);
    contentView().addSubview(m_title);
}

void QPVtablecellview::setCommunityItem(std::shared_ptr<QPVImforItem> item) {
    m_item = std::move(item);
    updateLayout();
    setNeedsDisplay();
}

float QPVtablecellview::GetCellHeightForItem(const QPVImforItem* pItem) {
    if (!pItem)
        return 60;
    gfx::Font font = gfx::Font::systemFont(13);
    gfx::TextBlock block = gfx::layoutText(pItem->m_newscontent, font, 167, gfx::TextAlignment::Left);
    // The box keeps whole lines only.
    float lines = static_cast<float>(block.lines.size());
    // At a line height of 16 the box holds floor(77 / 16) = 4 lines. Three lines give 48 + 23 = 71
    // and stay 71; four give 64 + 23 = 87, which is not below 84 and becomes 100. The test above
    // keeps a zero line height out of the division.
    if (block.lineHeight > 0)
        lines = std::min(lines, std::floor(77 / block.lineHeight));
    float h = lines * block.lineHeight + 18 + 5;
    return h < 84 ? h : 100;
}

void QPVtablecellview::updateLayout() {
    if (!m_item)
        return;
    const float h = GetCellHeightForItem(m_item.get()) - 5;
    m_title->setFrame(ui::Rect(4, 5, 220, h));
    m_title->setText(m_item->m_newscontent);
    // The width is measured as one unwrapped line and capped at the title's 220: a 50-wide title
    // puts the count at 57, a wrapped one at 227, an empty one at 17.
    float x = 10;
    if (!m_item->m_newscontent.empty())
        x = std::min(gfx::measureLine(m_item->m_newscontent, gfx::Font::boldSystemFont(kFontSize)).width, 220.0f);
    m_count->setFrame(ui::Rect(x + 7, 5, 100, h));
    m_count->setText(m_item->m_newsSubCount);
    // Cells are reused, so both branches set the hidden state.
    if (m_item->m_nIsIndex < 0) {
        m_button->setHidden(true);
    } else {
        m_button->setHidden(false);
        m_button->setFrame(ui::Rect(280, 5, 40, h));
    }
}

void QPVtablecellview::OnClickDetalButton() {
    ui::Application::shared().sendActionTo<QPVTableCellButtonTarget>(
        this, [this](QPVTableCellButtonTarget& t) { t.OnClickTableCellButton(this); });
}
