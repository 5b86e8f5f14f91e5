#pragma once
// A settings row: a label on the left and a control on the right.
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVMyTableViewCellEx : public ui::TableViewCell {
public:
    static constexpr std::intptr_t kLabelTag = 998;

    QPVMyTableViewCellEx(const ui::Rect& frame, std::string reuseIdentifier);

    // The label's text and y; a control takes the right side at (176, y, 120, 43)
    // in place of the one shown before.
    void SetContentText(const std::string& text, const std::shared_ptr<ui::View>& subView, int32_t nYPos);
    void setSelected(bool selected, bool animated) override {
        ui::TableViewCell::setSelected(selected, animated);
    }

    ui::Label& label() { return *m_label; }
    const std::shared_ptr<ui::View>& control() const { return m_control; }

private:
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::View> m_control;
};
