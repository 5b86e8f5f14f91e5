#pragma once
// A row of an information list: the title in grey (up to three lines), the
// entry count in yellow right after it, and a detail button that hands the
// row to the screen through the responder chain.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"
#include "screens/quote/QPVImforItem.h"

// What takes the detail button of a row (the list screen).
class QPVTableCellButtonTarget {
public:
    virtual ~QPVTableCellButtonTarget() = default;
    virtual void OnClickTableCellButton(ui::TableViewCell* cell) = 0;
};

class QPVtablecellview : public ui::TableViewCell {
public:
    static constexpr std::intptr_t kButtonTag = 996;
    static constexpr std::intptr_t kTitleTag = 997;
    static constexpr std::intptr_t kCountTag = 998;
    static constexpr float kFontSize = 18;

    QPVtablecellview(const ui::Rect& frame, std::string reuseIdentifier);

    void setCommunityItem(std::shared_ptr<QPVImforItem> item);
    void SetImforItem(std::shared_ptr<QPVImforItem> item) { setCommunityItem(std::move(item)); }
    const std::shared_ptr<QPVImforItem>& m_Infoitem() const { return m_item; }
    void updateLayout();
    void OnClickDetalButton();
    // 60 without an item; else the title's height in the 13-point system font
    // in a 167 x 77 box (whole lines) + 23, or 100 from 84 on.
    static float GetCellHeightForItem(const QPVImforItem* pItem);

    ui::Label* TitleLabel() const { return m_title.get(); }
    ui::Label* CountLabel() const { return m_count.get(); }
    ui::Button* DetailButton() const { return m_button.get(); }

private:
    std::shared_ptr<QPVImforItem> m_item;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_count;
    std::shared_ptr<ui::Button> m_button;
};
