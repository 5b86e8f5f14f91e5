#pragma once
#include <cstdint>
#include <memory>
#include <string>

class QPVCMenuData;

// Item type bits.
constexpr uint32_t QPV_MENU_SUBMENU = 0x10000; // the item opens the submenu it carries
constexpr uint32_t QPV_MENU_KEEPPARENT =
    0x20000; // appended with a text caption, the submenu keeps its parent

// One menu item: a caption, a type word and a command id, or, for a submenu
// item, the submenu itself (shared with every menu that holds the item).
class QPVTMenuViewData {
public:
    uint32_t m_nType = 0;
    uint32_t m_nID = 0xFFFFFFFF;
    std::shared_ptr<QPVCMenuData> m_pSubMenu;
    std::string m_strName;

    QPVTMenuViewData() = default;
    // The caption is read as UTF-8, else one character per byte.
    QPVTMenuViewData(uint32_t nType, uint32_t nID, const char* szName);
    QPVTMenuViewData(uint32_t nType, uint32_t nID, const std::string& strName);
    QPVTMenuViewData(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu, const std::string& strName);

    void setM_strName(const std::string& s) { m_strName = s; }
    // The submenu when the type marks a submenu item, else null.
    QPVCMenuData* GetSubMenu() const { return (m_nType & QPV_MENU_SUBMENU) ? m_pSubMenu.get() : nullptr; }
};
