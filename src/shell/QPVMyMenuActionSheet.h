#pragma once
// A menu tree shown as an action sheet, one level at a time: a button per
// item and "取消" last. A sub-menu item opens its level, "取消" climbs one
// level or, at the root, closes the menu; any other item goes to the delegate
// 0.2 s after the tap, when the menu has gone.
//
// Use: make it with the main screen's bounds, set the delegate, call
// SetActionSheet, add it to the screen's view and drop the own reference;
// the menu holds itself while a delayed step is pending.
#include "base/QPVCMenuData.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVCMenuMessageEx : public ui::Trackable {
public:
    // A choice: the sheet id given to SetActionSheet and the item chosen.
    virtual void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) = 0;
    // The menu closed without a choice (after it has gone).
    virtual void OnMenuClosed(uint32_t nSheetID) { (void)nSheetID; }
};

class QPVMyMenuActionSheet : public ui::View, public ui::ActionSheetDelegate, public QPVCMenuMessageEx {
public:
    static constexpr double kLevelDelay = 0.1;
    static constexpr double kChoiceDelay = 0.2;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSheetTitle = "  ";

    explicit QPVMyMenuActionSheet(const ui::Rect& frame);
    static std::shared_ptr<QPVMyMenuActionSheet> make(const ui::Rect& frame) {
        return std::make_shared<QPVMyMenuActionSheet>(frame);
    }
    ~QPVMyMenuActionSheet() override;

    // Not owned; an object that is no QPVCMenuMessageEx is never called.
    template <class T> void setDelegate(T* d) { m_delegate = dynamic_cast<QPVCMenuMessageEx*>(d); }
    void setDelegate(std::nullptr_t) { m_delegate.reset(); }
    QPVCMenuMessageEx* delegate() const { return m_delegate.get(); }

    void SetActionSheet(uint32_t nSheetID, std::shared_ptr<QPVCMenuData> pMenu);
    void CreateSheet(bool bRebuild);
    void setTitle(const std::string& title);

    void OnPopSubMenu();
    void OnReturnBack();
    void OnOK();
    void OnCancel() {}
    void OnMenu(uint32_t, const QPVTMenuViewData&) override {}

    // ActionSheetDelegate
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    uint32_t m_nActionSheetID = 0xFFFFFFFFu;
    std::shared_ptr<ui::ActionSheet> m_baseSheet;
    int32_t m_nSelectIndex = -1;
    std::shared_ptr<QPVCMenuData> m_pMenu;
    std::shared_ptr<QPVCMenuData> m_pShowMenu;
    int32_t m_nCancleID = 0;
    int32_t m_nOKID = -1;

private:
    // Leaves the owner's view and tells the delegate that no choice was made.
    void closeWithoutChoice();
    void later(double seconds, void (QPVMyMenuActionSheet::*step)());
    void dropSheet();

    ui::WeakRef<QPVCMenuMessageEx> m_delegate;
};
