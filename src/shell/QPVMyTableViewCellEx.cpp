/*
 * The label is built once in the constructor, and SetContentText refills the cell for whichever
 * row it shows next, moving the label and swapping the control so one cell can serve many rows.
 */
#include "shell/QPVMyTableViewCellEx.h"

#include "shell/QPVUIBaseStyle.h"

QPVMyTableViewCellEx::QPVMyTableViewCellEx(const ui::Rect& frame, std::string reuseIdentifier)
    : ui::TableViewCell(frame, std::move(reuseIdentifier)) {
    m_label = std::make_shared<ui::Label>(ui::Rect(20, 0, 160, 43));
    m_label->setTag(kLabelTag);
    m_label->setTextAlignment(ui::TextAlignment::Left);
    QPVUIBaseStyle::SetTableCellSubLbl(m_label.get(), 0);
    contentView().addSubview(m_label);
}

void QPVMyTableViewCellEx::SetContentText(const std::string& text, const std::shared_ptr<ui::View>& subView,
                                          int32_t nYPos) {
    const float y = static_cast<float>(nYPos);
    m_label->setText(text);
    ui::Rect lf = m_label->frame();
    lf.origin.y = y;
    m_label->setFrame(lf);
    // A reused cell must not keep the control of the row it showed before.
    if (m_control && m_control != subView && m_control != m_label)
        m_control->removeFromSuperview();
    // Recorded even when null, so a row without a control also forgets the previous one and the
    // next call has nothing stale to remove.
    m_control = subView;
    if (!subView)
        return;
    subView->setFrame(ui::Rect(176, y, 120, 43));
    contentView().addSubview(subView);
}
