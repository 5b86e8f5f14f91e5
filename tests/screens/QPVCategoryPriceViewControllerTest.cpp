// Market and category menus opened by function number, over the quote
// simulator's market tables.
#include <gtest/gtest.h>

#include "QuoteScreenFixture.h"
#include "base/QPVCMenuData.h"
#include "screens/quote/QPVCategoryPriceViewController.h"
#include "shell/QPVUIBaseVCMsg.h"

using namespace screentest;
using Category = QPVCategoryPriceViewController;

namespace {

// Opens the category menu by function number, goes one level down and comes back to see the chosen
// entry marked. Each level is another controller of the same class, showing a sub-menu of the tree
// its parent shows. The last test needs no service and works on a bare menu and controller.
class CategoryTest : public QuoteScreenTest {};

TEST_F(CategoryTest, AllMarketsMenuOpensLevelsAndMarksTheLastChoice) {
    ASSERT_EQ(StartService("3411"), 1);
    Category* top = Top<Category>();
    ASSERT_NE(top, nullptr);
    Idle(1);
    EXPECT_TRUE(findText("综合排名"));
    ASSERT_NE(top->m_pMenuShow, nullptr);
    ASSERT_GT(top->m_pMenuShow->GetCount(), 0);
    // The table has a minimum number of rows, so a short menu leaves blank rows below its entries.
    EXPECT_GE(top->m_tableView->numberOfRowsInSection(0), Category::kMinRows);
    QPVCMenuData::Item first = top->m_pMenuShow->GetDataAt(0);
    ASSERT_TRUE(first->GetSubMenu());
    Shot("category-all-black");

    // Rows past the menu do nothing.
    const int rows = top->m_tableView->numberOfRowsInSection(0);
    if (top->m_pMenuShow->GetCount() < rows) {
        std::size_t depth = g_navigationController->viewControllers().size();
        // Aims inside the last row: with 10 rows, y is 64 + 43 * 9 + 20 = 471.
        tap(ui::Point(160, 64 + 43.0f * static_cast<float>(rows - 1) + 20));
        Idle(1);
        EXPECT_EQ(g_navigationController->viewControllers().size(), depth);
    }

    ASSERT_TRUE(Tap(first->m_strName));
    // Both levels have the same type, so the pointer must differ too, or the old screen would end
    // the wait at once.
    ASSERT_TRUE(Settle([&] { return Top<Category>() && Top<Category>() != top; }));
    Category* level = Top<Category>();
    Idle(1);
    EXPECT_TRUE(findText(first->m_strName)); // the sub-menu's title is its entry's name
    // Compares addresses: the level shows the entry's own sub-menu, not a copy.
    EXPECT_EQ(level->m_pMenuShow.get(), first->GetSubMenu());
    Shot("category-level-black");

    // Back: the entry chosen last carries the check mark.
    QPVUIBaseVCMsg::OnMsg(3413, {}, 0);
    Idle(1);
    ASSERT_EQ(Top<Category>(), top);
    top->m_tableView->reloadData();
    display();
    // Row 0 is the entry tapped above.
    auto cell = top->m_tableView->cellForRowAtIndexPath(ui::IndexPath(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::DetailDisclosureButton);
}

TEST_F(CategoryTest, WhiteTheme) {
    ASSERT_EQ(StartService("3411", false), 1);
    Idle(1);
    Shot("category-all-white");
}

TEST(QPVCategoryPriceViewControllerTest, ReportMarketsAndTitles) {
    QPVCMenuData m;
    Category::GetReportMarket(&m);
    ASSERT_EQ(m.GetCount(), 13);
    EXPECT_EQ(m.GetDataAt(1)->m_strName, "上证A股(61)");
    EXPECT_EQ(m.GetDataAt(1)->m_nID, 0x1101u);
    EXPECT_EQ(m.GetDataAt(12)->m_nID, 0x120Bu);
    // A null menu must simply be tolerated; returning is the whole check.
    Category::GetReportMarket(nullptr);

    Category c;
    auto named = std::make_shared<QPVCMenuData>();
    named->setM_strName("沪");
    c.SetMenuData(named); // one character: no title
    EXPECT_EQ(c.title(), "");
    named->setM_strName("深证");
    // Renaming the shared menu is not enough by itself; the title is checked after the menu is set
    // again.
    c.SetMenuData(named);
    EXPECT_EQ(c.title(), "深证");
}

} // namespace
