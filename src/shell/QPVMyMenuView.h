#pragma once
// A menu tree shown as a table on a dimmed panel, with "退出菜单" and
// "上级菜单" in a toolbar below it. A sub-menu row opens its level in place;
// any other row goes to the delegate 0.2 s later, when the menu has gone.
// No screen of the system opens one.
#include "base/QPVCMenuData.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"
#include "shell/QPVUINavgationbarView.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVMyMenuView;

class QPVMyMenuViewDelegate : public ui::Trackable {
public:
    virtual void OnMenu(QPVMyMenuView* view, uint32_t nMenuID, uint32_t nMenuType) = 0;
    // The menu closed without a choice (after it has gone).
    virtual void OnMenuClosed(QPVMyMenuView* view) { (void)view; }
};

class QPVMyMenuView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr float kRowHeight = 36;
    static constexpr uint32_t kSubMenuID = 0xFFFFFFFEu; // -2: treated as a sub-menu row
    static constexpr uint32_t kNoAction = 0xFFFFFFFFu;

    explicit QPVMyMenuView(const ui::Rect& frame);
    static std::shared_ptr<QPVMyMenuView> make(const ui::Rect& frame) {
        return std::make_shared<QPVMyMenuView>(frame);
    }
    ~QPVMyMenuView() override;

    void CreateTableAndToolbar(const ui::Rect& rect);
    template <class T> void setDelegate(T* d, uint32_t nMenuType) {
        m_delegate = dynamic_cast<QPVMyMenuViewDelegate*>(d);
        m_nMenuType = nMenuType;
    }
    void SetMenu(std::shared_ptr<QPVCMenuData> pMenu);
    void CreateMenu();
    void ClearMenu();
    void DestoryMenu();
    void AppendMenuData(const std::vector<QPVCMenuData::Item>& items);
    void AppendMenu(uint32_t nType, uint32_t nID, const char* szName);
    void AppendMenu(uint32_t nType, uint32_t nID, const std::string& nsName);
    void SetDefaultID(int32_t nID) { m_nDefaultID = nID; }
    void OnEnableBack(bool bEnable);
    void OnReturnBack();
    void OnReturnAll();
    void OnPopSubMenu();
    void OnSendMenuID();
    void drawRect(const ui::Rect&) override {}

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    std::shared_ptr<ui::TableView> m_tvMenu;
    std::shared_ptr<ui::Toolbar> m_tbToolbar;
    std::shared_ptr<QPVCMenuData> m_pMenu;
    std::shared_ptr<QPVCMenuData> m_pMenuShow;
    uint32_t m_nMenuType = 0xFFFFFFFFu;
    int32_t m_nSelectIndex = -1;
    int32_t m_nDefaultID = -1;
    std::shared_ptr<QPVBarButtonItem> m_backItem;

private:
    void later(double seconds, void (QPVMyMenuView::*step)());

    ui::WeakRef<QPVMyMenuViewDelegate> m_delegate;
};
