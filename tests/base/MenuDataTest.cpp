/*
 * Builds small menu trees and checks lookup by index, renaming by id, the parent link of a
 * submenu, and copying and clearing. Items go in through AppendMenu and are read back with
 * GetDataAt in the order they were appended. Items and submenus are shared objects, so a change
 * made through one menu can show in another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "base/QPVCMenuData.h"

namespace {

TEST(MenuData, NewMenuAndItems) {
    QPVCMenuData menu;
    EXPECT_EQ(menu.m_strName, "");
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_EQ(menu.GetDataAt(0), nullptr);
    EXPECT_EQ(menu.GetDataAt(-1), nullptr);
    QPVTMenuViewData item;
    EXPECT_EQ(item.m_nID, 0xFFFFFFFFu);
    QPVTMenuViewData latin(0, 1, "\xC9\xCF"); // not UTF-8: one character per byte
    // 0xC9 becomes U+00C9, in UTF-8 C3 89, and 0xCF becomes U+00CF, in UTF-8 C3 8F.
    EXPECT_EQ(latin.m_strName, "\xC3\x89\xC3\x8F");
    menu.AppendMenu(0, 5u, "A");
    EXPECT_EQ(menu.GetDataAt(0)->m_strName, "A");
    EXPECT_EQ(menu.GetSepCount(), 1);
}

TEST(MenuData, RenameModes) {
    auto sub = std::make_shared<QPVCMenuData>();
    sub->AppendMenu(0, 9u, std::string("inner"));
    QPVCMenuData menu;
    menu.AppendMenu(0, 7u, std::string("first"));
    menu.AppendMenu(0, 7u, std::string("second"));
    menu.AppendMenu(QPV_MENU_SUBMENU, sub, std::string("sub"));

    // Mode 1 stops at the first match, so index 1 keeps its name although it has id 7 too.
    EXPECT_TRUE(menu.RenameMenu(7, "x", 1));
    EXPECT_EQ(menu.GetDataAt(0)->m_strName, "x");
    EXPECT_EQ(menu.GetDataAt(1)->m_strName, "second");
    // Mode 0 goes on past the first match and reaches index 1.
    EXPECT_TRUE(menu.RenameMenu(7, "y", 0));
    EXPECT_EQ(menu.GetDataAt(1)->m_strName, "y");
    // Found only inside the submenu: renamed there, but the result is false.
    EXPECT_FALSE(menu.RenameMenu(9, "deep", 2));
    EXPECT_EQ(sub->GetDataAt(0)->m_strName, "deep");
    // Mode 0 does not look into submenus; mode 2 above did.
    EXPECT_FALSE(menu.RenameMenu(9, "shallow", 0));
    EXPECT_EQ(sub->GetDataAt(0)->m_strName, "deep");
    // A null name is stored as a single space.
    EXPECT_TRUE(menu.RenameMenu(7, nullptr, 1));
    EXPECT_EQ(menu.GetDataAt(0)->m_strName, " ");
    QPVCMenuData empty;
    EXPECT_FALSE(empty.RenameMenu(7, "x", 0));
}

TEST(MenuData, ParentRules) {
    QPVCMenuData oldParent, menu;
    auto subText = std::make_shared<QPVCMenuData>();
    auto subC = std::make_shared<QPVCMenuData>();
    subText->setM_pParent(&oldParent);
    subC->setM_pParent(&oldParent);
    // The caption's type decides: with equal flags, the std::string call keeps the parent already
    // set, while the C string call makes this menu the parent.
    menu.AppendMenu(0x30000, subText, std::string("text caption"));
    menu.AppendMenu(0x30000, subC, "C caption");
    EXPECT_EQ(subText->m_pParent(), &oldParent);
    EXPECT_EQ(subC->m_pParent(), &menu);
    {
        QPVCMenuData shortLived;
        auto orphan = std::make_shared<QPVCMenuData>();
        shortLived.AppendMenu(QPV_MENU_SUBMENU, orphan, "x");
        subText->setM_pParent(&shortLived);
    }
    EXPECT_EQ(subText->m_pParent(), nullptr); // never a dangling parent
}

TEST(MenuData, CopySharesItemsSoClearingEmptiesSharedSubmenus) {
    auto sub = std::make_shared<QPVCMenuData>();
    sub->AppendMenu(0, 1u, "leaf");
    QPVCMenuData b;
    b.m_strName = "B";
    b.m_nType = 3;
    b.AppendMenu(QPV_MENU_SUBMENU, sub, "sub");
    QPVCMenuData a;
    a.AppendMenu(0, 2u, "gone");
    a.Copy(&b);
    EXPECT_EQ(a.m_strName, "B");
    EXPECT_EQ(a.m_nType, 3u);
    ASSERT_EQ(a.GetCount(), 1);
    EXPECT_EQ(a.GetDataAt(0), b.GetDataAt(0)); // the same item object
    a.ClearMenu();
    EXPECT_EQ(a.GetCount(), 0);
    EXPECT_EQ(b.GetCount(), 1);
    // Clearing a goes through the shared item into sub, so b keeps its item but that item's
    // submenu is now empty.
    EXPECT_EQ(sub->GetCount(), 0);

    // A menu reachable from itself is cleared without endless recursion.
    auto loop = std::make_shared<QPVCMenuData>();
    loop->AppendMenu(QPV_MENU_SUBMENU, loop, "self");
    loop->ClearMenu();
    EXPECT_EQ(loop->GetCount(), 0);
    a.AppendMenuData(a.m_ayMenuInfo);
}

} // namespace
