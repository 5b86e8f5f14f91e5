/*
 * Builds and walks menu trees whose items are shared between menus. The AppendMenu overloads each
 * make an item and pass it to Append, which may also set the submenu's parent; AppendMenuData and
 * Copy only add further references to existing items. Parents are plain pointers guarded by a
 * token that dies with the parent menu. As items are shared, a menu can be reached by several
 * paths or from itself, so the recursive walks keep a set of what they have visited.
 */
#include "base/QPVCMenuData.h"

#include <functional>
#include <set>

#include "base/QPVVraFunc.h"

QPVTMenuViewData::QPVTMenuViewData(uint32_t nType, uint32_t nID, const char* szName)
    : m_nType(nType), m_nID(nID), m_strName(AllocMultChar(szName)) {}

QPVTMenuViewData::QPVTMenuViewData(uint32_t nType, uint32_t nID, const std::string& strName)
    : m_nType(nType), m_nID(nID), m_strName(strName) {}

QPVTMenuViewData::QPVTMenuViewData(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu,
                                   const std::string& strName)
    : m_nType(nType), m_pSubMenu(std::move(pSubMenu)), m_strName(strName) {}

QPVCMenuData::QPVCMenuData() : m_alive(std::make_shared<int>(0)) {}

QPVCMenuData::~QPVCMenuData() {
    ClearMenu();
}

QPVCMenuData* QPVCMenuData::m_pParent() const {
    // The raw pointer is handed out only while the parent's token is alive, so a child that
    // outlives its parent gets null rather than a dangling pointer.
    return m_parentAlive.expired() ? nullptr : m_pParentMenu;
}

void QPVCMenuData::setM_pParent(QPVCMenuData* pParent) {
    // Pointer and token must change together, since m_pParent judges the one by the other.
    m_pParentMenu = pParent;
    m_parentAlive = pParent ? std::weak_ptr<int>(pParent->m_alive) : std::weak_ptr<int>();
}

QPVCMenuData::Item QPVCMenuData::GetDataAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return m_ayMenuInfo[static_cast<std::size_t>(nIndex)];
}

void QPVCMenuData::Append(Item item, bool bSetParent) {
    // A menu has a single parent, so appending the same submenu to a second menu moves its parent
    // link there, although both menus still list it.
    if (bSetParent && (item->m_nType & QPV_MENU_SUBMENU) && item->m_pSubMenu)
        item->m_pSubMenu->setM_pParent(this);
    m_ayMenuInfo.push_back(std::move(item));
}

void QPVCMenuData::AppendMenu(uint32_t nType, uint32_t nID, const char* szName) {
    Append(std::make_shared<QPVTMenuViewData>(nType, nID, szName), true);
}

void QPVCMenuData::AppendMenu(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu, const char* szName) {
    Append(std::make_shared<QPVTMenuViewData>(nType, std::move(pSubMenu), AllocMultChar(szName)), true);
}

void QPVCMenuData::AppendMenu(uint32_t nType, uint32_t nID, const std::string& strName) {
    Append(std::make_shared<QPVTMenuViewData>(nType, nID, strName), !(nType & QPV_MENU_KEEPPARENT));
}

void QPVCMenuData::AppendMenu(uint32_t nType, std::shared_ptr<QPVCMenuData> pSubMenu,
                              const std::string& strName) {
    Append(std::make_shared<QPVTMenuViewData>(nType, std::move(pSubMenu), strName),
           !(nType & QPV_MENU_KEEPPARENT));
}

void QPVCMenuData::AppendMenuData(const std::vector<Item>& items) {
    // Taken aside first: the list may be this menu's own.
    const std::vector<Item> copy = items;
    // Null items are dropped. Parents are left alone, so submenus taken over from another menu
    // still name their earlier parent.
    for (const Item& item : copy) {
        if (item)
            m_ayMenuInfo.push_back(item);
    }
}

void QPVCMenuData::Copy(const QPVCMenuData* pOther) {
    if (!pOther || pOther == this)
        return;
    ClearMenu();
    m_nType = pOther->m_nType;
    // Read through m_pParent, so a parent that is already gone is copied as null.
    setM_pParent(pOther->m_pParent());
    m_strName = pOther->m_strName;
    AppendMenuData(pOther->m_ayMenuInfo);
}

void QPVCMenuData::ClearMenuList(QPVCMenuData* pMenu) {
    if (!pMenu)
        return;
    std::set<const QPVCMenuData*> visited;
    std::function<void(QPVCMenuData*)> clear = [&](QPVCMenuData* menu) {
        // The menu is recorded before its submenus are entered, so a loop A, B, A ends at the
        // second A.
        if (!visited.insert(menu).second)
            return;
        // Keep the submenus alive while they are cleared.
        const std::vector<Item> items = menu->m_ayMenuInfo;
        for (const Item& item : items) {
            if (QPVCMenuData* sub = item ? item->GetSubMenu() : nullptr)
                clear(sub);
        }
        // Only the lists are emptied; type, title and parent link stay.
        menu->ClearData();
    };
    clear(pMenu);
}

void QPVCMenuData::ClearData() {
    m_ayMenuInfo.clear();
    m_aySepOffset.clear();
}

bool QPVCMenuData::RenameMenu(uint32_t nID, const char* szName, int nMode) {
    if (m_ayMenuInfo.empty())
        return false;
    return RenameMenuByID(&m_ayMenuInfo, nID, szName ? szName : " ", nMode);
}

bool QPVCMenuData::RenameMenuByID(const std::vector<Item>* pList, uint32_t nID, const char* szName,
                                  int nMode) {
    if (!pList || pList->empty())
        return false;
    // Copied before the walk, so szName may point into a caption that is about to be replaced.
    const std::string name = szName ? std::string(szName) : std::string(" ");
    std::set<const std::vector<Item>*> visited;
    std::function<bool(const std::vector<Item>*)> rename = [&](const std::vector<Item>* list) {
        // Each menu has its own list object, so the list's address identifies the menu.
        if (!visited.insert(list).second)
            return false;
        bool renamed = false;
        const std::vector<Item> items = *list;
        for (const Item& item : items) {
            if (!item)
                continue;
            // An item that holds a submenu is never renamed itself, even if its id matches.
            if (item->m_nID == nID && !item->m_pSubMenu) {
                item->m_strName = name;
                if (nMode & 1)
                    return true;
                renamed = true;
            }
            if ((nMode & 2) && item->GetSubMenu())
                rename(&item->GetSubMenu()->m_ayMenuInfo);
        }
        return renamed;
    };
    return rename(pList);
}

// Walks with an explicit stack and returns the handle the tree itself holds, which gives the
// caller shared ownership where it had only a raw pointer. The target is compared by address and
// never dereferenced.
std::shared_ptr<QPVCMenuData> QPVFindMenu(const std::shared_ptr<QPVCMenuData>& root,
                                          const QPVCMenuData* target) {
    if (!root || !target)
        return nullptr;
    std::vector<std::shared_ptr<QPVCMenuData>> todo{root};
    std::set<const QPVCMenuData*> seen;
    while (!todo.empty()) {
        auto m = todo.back();
        todo.pop_back();
        if (!seen.insert(m.get()).second)
            continue;
        if (m.get() == target)
            return m;
        for (const auto& item : m->m_ayMenuInfo)
            if (item && item->GetSubMenu())
                todo.push_back(item->m_pSubMenu);
    }
    return nullptr;
}
