/*
 * Links one choice of a selection field to its row. Touches reported by the row are passed on to
 * the field, with this option for yes and null for no.
 */
#include "widgets/MCSelectionOption.h"

#include "widgets/MCSelectionOptionView.h"
#include "widgets/SelectInputField.h"

MCSelectionOption::MCSelectionOption(std::string name_, std::optional<core::Decimal> value_)
    : name(std::move(name_)), value(std::move(value_)) {}

MCSelectionOption::~MCSelectionOption() {
    // The row is shared and may outlive this option in a view tree, so its plain back pointer is
    // cleared first.
    if (m_view)
        m_view->delegate = nullptr;
}

const std::shared_ptr<MCSelectionOptionView>& MCSelectionOption::view() {
    if (!m_view) {
        m_view = std::make_shared<MCSelectionOptionView>(ui::Rect());
        m_view->delegate = this;
    }
    return m_view;
}

void MCSelectionOption::setSelected(bool s) {
    if (s == m_selected)
        return;
    m_selected = s;
    if (m_view)
        m_view->setNeedsDisplay();
}

void MCSelectionOption::optionWillBeSelected(bool yes) {
    if (field)
        field->selectionViewWillSelectOption(yes ? this : nullptr);
}

void MCSelectionOption::optionHasBeenSelected(bool yes) {
    if (field)
        field->selectionViewDidSelectOption(yes ? this : nullptr);
}
