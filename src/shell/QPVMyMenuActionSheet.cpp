/*
 * Walks a menu tree with one action sheet per level. A tap is stored in m_nSelectIndex, and a
 * timer then runs the step that opens a level, climbs back or reports the choice; these steps test
 * their state again because things may change during the delay. m_pMenu stays at the root while
 * m_pShowMenu moves. The object must be owned by a shared_ptr, since later() finds its owner
 * through weak_from_this.
 */
#include "shell/QPVMyMenuActionSheet.h"

#include "base/QPVCMenuData.h"
#include "platform/core/Timer.h"

#include <vector>

QPVMyMenuActionSheet::QPVMyMenuActionSheet(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
    // No menu is set yet, so this shows nothing; the first sheet comes with SetActionSheet.
    CreateSheet(true);
}

QPVMyMenuActionSheet::~QPVMyMenuActionSheet() {
    dropSheet();
}

void QPVMyMenuActionSheet::dropSheet() {
    if (!m_baseSheet)
        return;
    // The member is emptied and the delegate cleared before the dismissal, so that closing the old
    // sheet cannot come back here as a tap on its cancel button.
    auto sheet = std::move(m_baseSheet);
    sheet->setDelegate(nullptr);
    if (sheet->isVisible())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

void QPVMyMenuActionSheet::SetActionSheet(uint32_t nSheetID, std::shared_ptr<QPVCMenuData> pMenu) {
    m_nActionSheetID = nSheetID;
    m_pMenu = std::move(pMenu);
    m_pShowMenu = m_pMenu;
    CreateSheet(true);
}

void QPVMyMenuActionSheet::CreateSheet(bool bRebuild) {
    if (bRebuild)
        dropSheet();
    else if (m_baseSheet)
        return;
    if (!m_pShowMenu)
        return;
    auto sheet = std::make_shared<ui::ActionSheet>(kSheetTitle, this);
    // An item that is null still gets a button, which keeps button numbers equal to item numbers;
    // clickedButtonAtIndex relies on that.
    for (int i = 0; i < m_pShowMenu->GetCount(); ++i) {
        auto item = m_pShowMenu->GetDataAt(i);
        sheet->addButtonWithTitle(item ? item->m_strName : std::string());
    }
    // Added after the items, so with three items it follows buttons 0 to 2. The index is kept to
    // tell a cancel tap from a choice.
    m_nCancleID = sheet->addButtonWithTitle(kCancelTitle);
    sheet->setCancelButtonIndex(m_nCancleID);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    m_baseSheet = sheet;
    sheet->showInView(this);
}

void QPVMyMenuActionSheet::setTitle(const std::string& title) {
    if (m_baseSheet)
        m_baseSheet->setTitle(title);
}

void QPVMyMenuActionSheet::later(double seconds, void (QPVMyMenuActionSheet::*step)()) {
    // The timer holds the menu, which may have left the owner's view by then.
    auto self = std::static_pointer_cast<QPVMyMenuActionSheet>(weak_from_this().lock());
    // Without a shared owner the step is dropped, as nothing could keep the menu alive until the
    // timer fires.
    if (!self)
        return;
    core::Timer::once(seconds, [self, step] { ((*self).*step)(); });
}

void QPVMyMenuActionSheet::closeWithoutChoice() {
    auto self = weak_from_this().lock(); // alive through the call to the delegate
    removeFromSuperview();
    if (QPVCMenuMessageEx* d = m_delegate.get())
        d->OnMenuClosed(m_nActionSheetID);
}

void QPVMyMenuActionSheet::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
    // Holds the menu to the end of this call, because leaving the superview may drop the last
    // other reference.
    auto self = weak_from_this().lock();
    m_nSelectIndex = buttonIndex;
    if (!m_pShowMenu) {
        closeWithoutChoice();
        return;
    }
    if (buttonIndex == m_nCancleID) {
        later(kLevelDelay, &QPVMyMenuActionSheet::OnReturnBack);
        return;
    }
    auto item = m_pShowMenu->GetDataAt(buttonIndex);
    if (!item) {
        closeWithoutChoice();
        return;
    }
    if (item->GetSubMenu()) {
        later(kLevelDelay, &QPVMyMenuActionSheet::OnPopSubMenu);
        return;
    }
    // The timer takes its reference before the view is removed, so the menu lives on until OnOK
    // has run.
    later(kChoiceDelay, &QPVMyMenuActionSheet::OnOK);
    removeFromSuperview();
}

void QPVMyMenuActionSheet::OnOK() {
    QPVCMenuMessageEx* d = m_delegate.get();
    // Tested afresh because the delegate is held weakly and may have gone during the 0.2 s delay.
    if (!d || !m_pShowMenu || m_nSelectIndex < 0 || m_nSelectIndex >= m_pShowMenu->GetCount())
        return;
    if (auto item = m_pShowMenu->GetDataAt(m_nSelectIndex))
        d->OnMenu(m_nActionSheetID, *item);
}

void QPVMyMenuActionSheet::OnPopSubMenu() {
    if (!m_pShowMenu)
        return;
    auto item = m_pShowMenu->GetDataAt(m_nSelectIndex);
    if (!item || !item->GetSubMenu())
        return;
    std::shared_ptr<QPVCMenuData> child = item->m_pSubMenu;
    // OnReturnBack climbs by this link, so a level that lacks one gets it on the way down; an
    // existing link is kept.
    if (!child->m_pParent())
        child->setM_pParent(m_pShowMenu.get());
    m_pShowMenu = child;
    CreateSheet(true);
}

// Climbs one level by looking up the parent link from the root menu. At the root itself there is
// nothing above, so cancel closes the menu and the delegate hears OnMenuClosed.
void QPVMyMenuActionSheet::OnReturnBack() {
    if (!m_pShowMenu || m_pShowMenu == m_pMenu) {
        closeWithoutChoice();
        return;
    }
    // A level whose parent has gone has nowhere to climb to: the menu closes
    // rather than leave an invisible shield over the screen.
    auto parent = QPVFindMenu(m_pMenu, m_pShowMenu->m_pParent());
    if (!parent) {
        closeWithoutChoice();
        return;
    }
    m_pShowMenu = parent;
    CreateSheet(true);
}
