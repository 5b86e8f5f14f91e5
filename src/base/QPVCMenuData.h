#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVTMenuViewData.h"

// A menu: an ordered list of items, a title and a type. Items are shared by
// reference: appending a list of items or copying a menu puts the same item
// objects (and their submenus) into the second menu, so clearing one clears
// the submenus of the other too.
class QPVCMenuData {
public:
    using Item = std::shared_ptr<QPVTMenuViewData>;

    uint32_t m_nType = 0;
    std::vector<Item> m_ayMenuInfo;
    std::string m_strName;
    std::vector<int32_t> m_aySepOffset; // never filled

    QPVCMenuData();
    ~QPVCMenuData();
    QPVCMenuData(const QPVCMenuData&) = delete;
    QPVCMenuData& operator=(const QPVCMenuData&) = delete;

    // The menu this one hangs under (not owned); null once that menu is gone.
    QPVCMenuData* m_pParent() const;
    void setM_pParent(QPVCMenuData* pParent);
    void setM_strName(const std::string& s) { m_strName = s; }

    int GetCount() const { return static_cast<int>(m_ayMenuInfo.size()); }
    Item GetDataAt(int nIndex) const;

    // A C-string caption: a submenu item always makes this menu the submenu's parent.
    void AppendMenu(uint32_t nType, uint32_t nID, const char* szName);
    void AppendMenu(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu, const char* szName);
    // A text caption: the same, unless the type also has QPV_MENU_KEEPPARENT.
    void AppendMenu(uint32_t nType, uint32_t nID, const std::string& strName);
    void AppendMenu(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu, const std::string& strName);
    void AppendMenuData(const std::vector<Item>& items);
    // Clears this menu, then takes the other's type, parent and title and its items (shared).
    void Copy(const QPVCMenuData* pOther);

    void ClearMenu() { ClearMenuList(this); }
    // Depth first: the items of every reachable submenu are removed before the
    // menu's own; a menu reachable from itself is cleared once.
    static void ClearMenuList(QPVCMenuData* pMenu);
    void ClearData();

    // Mode bit 1: stop at the first match; bit 2: search submenus too (renames
    // there do not count). No text renames to " ". False when the menu is empty.
    bool RenameMenu(uint32_t nID, const char* szName, int nMode);
    static bool RenameMenuByID(const std::vector<Item>* pList, uint32_t nID, const char* szName, int nMode);

    int GetSepCount() const { return 1; }
    int GetSeparateIndex(int) const { return 0; }
    int GetSeparateCount(int) const { return 0; }

private:
    void Append(Item item, bool bSetParent);

    QPVCMenuData* m_pParentMenu = nullptr;
    std::weak_ptr<int> m_parentAlive;
    std::shared_ptr<int> m_alive; // expires with this menu, so children can tell
};

// The shared handle of a menu reachable from `root` through submenus (null when none is);
// a menu reachable from itself is walked once.
std::shared_ptr<QPVCMenuData> QPVFindMenu(const std::shared_ptr<QPVCMenuData>& root,
                                          const QPVCMenuData* target);
