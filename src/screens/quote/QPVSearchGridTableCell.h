#pragma once
// The two-label title/value cell of the query lists (and of the stock
// search's results: name and code).
#include <string>

#include "platform/ui/TableViewCell.h"

class QPVSearchGridTableCell : public ui::TableViewCell {
public:
    static constexpr std::intptr_t kFirstTag = 998, kSecondTag = 999;

    QPVSearchGridTableCell(const ui::Rect& frame, std::string reuseIdentifier);

    void SetContentText(const std::string& first, const std::string& second);
    // Colour words 0xRRGGBB.
    void SetContentTextColor(uint32_t first, uint32_t second);
    ui::Label* First() const { return m_first.get(); }
    ui::Label* Second() const { return m_second.get(); }

private:
    std::shared_ptr<ui::Label> m_first, m_second;
};
