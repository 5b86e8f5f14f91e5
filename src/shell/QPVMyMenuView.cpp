/*
 * Shows a menu tree in a table, one level at a time, with a toolbar to go back or leave. m_pMenu
 * is the root and m_pMenuShow the level on screen, from which rows, taps and the back button work.
 * A tap stores its row in m_nSelectIndex and a timer acts on it: after 0.1 s to open a sub-menu,
 * after 0.2 s to send the chosen id, when the view has already left the screen. The view must be
 * owned by a shared_ptr, or these delayed steps do not run.
 */
#include "shell/QPVMyMenuView.h"

#include "base/QPVCMenuData.h"
#include "platform/core/Timer.h"

#include <vector>

QPVMyMenuView::QPVMyMenuView(const ui::Rect& frame) : ui::View(frame) {
    CreateTableAndToolbar(frame);
}

// The table was given this object as data source and delegate. It is shared and may outlive the
// view, so both links are cut here.
QPVMyMenuView::~QPVMyMenuView() {
    if (m_tvMenu) {
        m_tvMenu->setDataSource(nullptr);
        m_tvMenu->setDelegate(nullptr);
    }
}

void QPVMyMenuView::CreateTableAndToolbar(const ui::Rect& rect) {
    setBackgroundColor(gfx::Color::black());
    setAlpha(0.8f);
    setOpaque(false);
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // For a frame of 320 by 416 at the origin the table is 240 by 288 and ends at y 308; the
    // toolbar below runs from 372 to 416.
    m_tvMenu =
        std::make_shared<ui::TableView>(ui::Rect(x + 40, y + 20, w - 80, h - 128), ui::TableViewStyle::Plain);
    m_tvMenu->setOpaque(true);
    m_tvMenu->setBackgroundColor(gfx::Color::white());
    m_tvMenu->setAlpha(1);
    m_tvMenu->setDataSource(this);
    m_tvMenu->setDelegate(this);
    addSubview(m_tvMenu);
    m_tbToolbar = std::make_shared<ui::Toolbar>(ui::Rect(x + 40, 372, w - 80, 44));
    m_tbToolbar->setBarStyle(ui::BarStyle::Black);
    // Kept in a member, unlike the exit item, because OnEnableBack changes it as the level
    // changes.
    m_backItem = QPVBarButtonItem::make("上级菜单", 6, [this] { OnReturnBack(); });
    m_tbToolbar->setItems({QPVBarButtonItem::make("退出菜单", 1, [this] { OnReturnAll(); }), m_backItem});
    addSubview(m_tbToolbar);
    OnEnableBack(false);
}

// The former menu is emptied, not just let go, so anyone else who shares it sees its items vanish
// too. The new menu starts at its root level.
void QPVMyMenuView::SetMenu(std::shared_ptr<QPVCMenuData> pMenu) {
    // A menu handed in again keeps its items.
    if (m_pMenu && m_pMenu != pMenu)
        m_pMenu->ClearMenu();
    m_pMenu = std::move(pMenu);
    m_pMenuShow = m_pMenu;
    m_tvMenu->reloadData();
}

void QPVMyMenuView::CreateMenu() {
    SetMenu(std::make_shared<QPVCMenuData>());
}

void QPVMyMenuView::ClearMenu() {
    if (m_pMenu)
        m_pMenu->ClearMenu();
    // Goes back to the root, since the level on screen may have belonged to an item just cleared.
    m_pMenuShow = m_pMenu;
    m_tvMenu->reloadData();
}

// Clears while m_pMenu is still set, then lets go of it. After this the table has no rows and
// appending does nothing until SetMenu or CreateMenu supplies a menu.
void QPVMyMenuView::DestoryMenu() {
    ClearMenu();
    m_pMenu.reset();
    m_pMenuShow.reset();
}

// Adds to the root menu, whatever level is on screen, and does not reload the table.
void QPVMyMenuView::AppendMenuData(const std::vector<QPVCMenuData::Item>& items) {
    if (m_pMenu)
        m_pMenu->AppendMenuData(items);
}

void QPVMyMenuView::AppendMenu(uint32_t nType, uint32_t nID, const char* szName) {
    if (m_pMenu)
        m_pMenu->AppendMenu(nType, nID, szName);
}

void QPVMyMenuView::AppendMenu(uint32_t nType, uint32_t nID, const std::string& nsName) {
    if (m_pMenu)
        m_pMenu->AppendMenu(nType, nID, nsName);
}

// A disabled back button also loses its caption, so at the root it shows no text.
void QPVMyMenuView::OnEnableBack(bool bEnable) {
    if (!m_backItem)
        return;
    const std::string title = bEnable ? "上级菜单" : "";
    m_backItem->setEnabled(bEnable);
    m_backItem->setTitle(title);
    // The item is shown by its own button.
    if (auto* b = dynamic_cast<ui::Button*>(m_backItem->customView().get())) {
        b->setEnabled(bEnable);
        // Set for both states, so that a pressed button does not show the former caption.
        b->setTitle(title, ui::ControlStateNormal);
        b->setTitle(title, ui::ControlStateHighlighted);
    }
}

int QPVMyMenuView::numberOfRowsInSection(ui::TableView&, int) {
    return m_pMenuShow ? m_pMenuShow->GetCount() : 0;
}

std::shared_ptr<ui::TableViewCell> QPVMyMenuView::cellForRowAtIndexPath(ui::TableView& table,
                                                                        const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("QPVMyMenuCell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "QPVMyMenuCell");
    auto item = m_pMenuShow ? m_pMenuShow->GetDataAt(ip.row) : nullptr;
    cell->textLabel().setText(item ? item->m_strName : std::string());
    // Reset first, because a reused cell may still carry the mark of another row.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    if (item && item->GetSubMenu())
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DetailDisclosureButton);
    else if (item && static_cast<int32_t>(item->m_nID) == m_nDefaultID) {
        // Drawing the default item also makes it the selected row. An item with a sub-menu gets
        // the disclosure mark instead, even if its id matches.
        cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
        m_nSelectIndex = ip.row;
    }
    return cell;
}

// The timer's copy of the owner keeps the view alive until the step has run, even after it has
// left its superview.
void QPVMyMenuView::later(double seconds, void (QPVMyMenuView::*step)()) {
    auto self = std::static_pointer_cast<QPVMyMenuView>(weak_from_this().lock());
    if (self)
        core::Timer::once(seconds, [self, step] { ((*self).*step)(); });
}

void QPVMyMenuView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    auto item = m_pMenuShow ? m_pMenuShow->GetDataAt(ip.row) : nullptr;
    if (!item)
        return;
    m_nSelectIndex = ip.row;
    // An item with id kSubMenuID but no sub-menu also comes this way; OnPopSubMenu then changes
    // nothing and the menu stays open.
    if (item->GetSubMenu() || item->m_nID == kSubMenuID) {
        later(0.1, &QPVMyMenuView::OnPopSubMenu);
        return;
    }
    // Must come before the removal, which may drop the last other reference to this view.
    later(0.2, &QPVMyMenuView::OnSendMenuID);
    removeFromSuperview();
}

// Finds the item again by its stored row. One with id kNoAction closes the menu without a word to
// the delegate.
void QPVMyMenuView::OnSendMenuID() {
    auto item = m_pMenuShow ? m_pMenuShow->GetDataAt(m_nSelectIndex) : nullptr;
    QPVMyMenuViewDelegate* d = m_delegate.get();
    if (item && d && item->m_nID != kNoAction)
        d->OnMenu(this, item->m_nID, m_nMenuType);
}

void QPVMyMenuView::OnPopSubMenu() {
    auto item = m_pMenuShow ? m_pMenuShow->GetDataAt(m_nSelectIndex) : nullptr;
    if (!item || !item->GetSubMenu())
        return;
    std::shared_ptr<QPVCMenuData> child = item->m_pSubMenu;
    // The back button climbs by this link, so it is filled in when missing.
    if (!child->m_pParent())
        child->setM_pParent(m_pMenuShow.get());
    m_pMenuShow = child;
    m_tvMenu->reloadData();
    OnEnableBack(true);
}

// Climbs one level. At the root, or when the parent cannot be found, it shows the root and turns
// the back button off.
void QPVMyMenuView::OnReturnBack() {
    auto parent =
        m_pMenuShow && m_pMenuShow != m_pMenu ? QPVFindMenu(m_pMenu, m_pMenuShow->m_pParent()) : nullptr;
    if (!parent) {
        m_pMenuShow = m_pMenu;
        OnEnableBack(false);
        m_tvMenu->reloadData();
        return;
    }
    m_pMenuShow = parent;
    // With root, A and B nested, going from B to A keeps the button on; going from A to the root
    // turns it off.
    OnEnableBack(parent != m_pMenu);
    m_tvMenu->reloadData();
}

void QPVMyMenuView::OnReturnAll() {
    // Keeps the view alive through the delegate call, which receives a pointer to it after the
    // superview has let go.
    auto self = weak_from_this().lock();
    removeFromSuperview();
    if (QPVMyMenuViewDelegate* d = m_delegate.get())
        d->OnMenuClosed(this);
}
