// The action-sheet menu, the busy overlay and the settings cell as a screen
// uses them: tapped through the key window, on the virtual clock.
#include "shell/QPVMyMenuActionSheet.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "shell/CMyTimerView.h"
#include "shell/QPVMyMenuView.h"
#include "shell/QPVMyTableViewCellEx.h"

#include <gtest/gtest.h>

namespace {

// Hosts the menu and hears from it. Choices and closings go to separate lists, so a test can show
// that one came without the other.
class MenuOwner : public ui::View, public QPVCMenuMessageEx {
public:
    MenuOwner() : ui::View(ui::Rect(0, 64, 320, 416)) {}
    std::vector<std::pair<uint32_t, uint32_t>> chosen; // sheet id, item id
    std::vector<uint32_t> closed;
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override {
        chosen.emplace_back(nSheetID, item.m_nID);
    }
    void OnMenuClosed(uint32_t nSheetID) override { closed.push_back(nSheetID); }
};

// Each test gets a fresh two-level menu: three rows at the root, the middle one leading to two
// more.
class MenuTest : public qpvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner = std::make_shared<MenuOwner>();
        window().addSubview(owner);
        root = std::make_shared<QPVCMenuData>();
        auto sub = std::make_shared<QPVCMenuData>();
        sub->AppendMenu(0, 3501u, "日K线");
        sub->AppendMenu(0, 3502u, "周K线");
        root->AppendMenu(0, 3406u, "加入自选");
        // With the submenu flag the child menu is passed where the other rows pass an id.
        root->AppendMenu(QPV_MENU_SUBMENU, sub, "K线周期");
        root->AppendMenu(0, 3407u, "刷新");
    }
    void TearDown() override {
        ui::ActionSheet::resetAll();
        UiTest::TearDown();
    }

    // The owner view holds the menu once it is added, and the caller gets a weak pointer. The test
    // thus does not keep the menu alive, and expired() tells when it has really gone.
    std::weak_ptr<QPVMyMenuActionSheet> open() {
        auto m = QPVMyMenuActionSheet::make(ui::Application::shared().mainScreenBounds());
        m->setDelegate(owner.get());
        m->SetActionSheet(1, root);
        owner->addSubview(m);
        return m;
    }
    // Reads the titles of the topmost sheet in button order, the cancel button included; no sheet
    // gives an empty list.
    std::vector<std::string> sheetButtons() {
        auto sheets = ui::ActionSheet::visibleSheets();
        std::vector<std::string> out;
        if (sheets.empty())
            return out;
        for (int i = 0; i < sheets.back()->numberOfButtons(); ++i)
            out.push_back(sheets.back()->buttonTitleAtIndex(i));
        return out;
    }
    void tapSheetButton(int index) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(index);
        tap(ui::Point(r.midX(), r.midY()));
    }

    std::shared_ptr<MenuOwner> owner;
    std::shared_ptr<QPVCMenuData> root;
};

TEST_F(MenuTest, ChoiceReachesTheOwnerAfterTheMenuHasGone) {
    auto menu = open();
    // The cancel title follows the three rows, so it has index 3 here and index 2 in the submenu
    // of two rows.
    EXPECT_EQ(sheetButtons(), (std::vector<std::string>{"加入自选", "K线周期", "刷新", "取消"}));
    EXPECT_EQ(ui::ActionSheet::visibleSheets().back()->cancelButtonIndex(), 3);
    EXPECT_TRUE(findText("刷新"));
    tapSheetButton(2);
    EXPECT_TRUE(owner->subviews().empty());
    // The menu has left its owner but must live until it has reported. Nothing is heard at 0.19 s;
    // by 0.21 s the choice has arrived and the menu is freed.
    EXPECT_FALSE(menu.expired());
    advance(0.19);
    EXPECT_TRUE(owner->chosen.empty());
    advance(0.02);
    ASSERT_EQ(owner->chosen.size(), 1u);
    EXPECT_EQ(owner->chosen[0], std::make_pair(1u, 3407u));
    // A choice does not count as a closing as well.
    EXPECT_TRUE(owner->closed.empty());
    EXPECT_TRUE(menu.expired());
}

TEST_F(MenuTest, SubMenuAndBackThenCancelAtTheRootCloses) {
    auto menu = open();
    // Index 1 is the submenu row. The next sheet is looked for after a tenth of a second, not
    // right after the tap.
    tapSheetButton(1);
    advance(0.1);
    EXPECT_EQ(sheetButtons(), (std::vector<std::string>{"日K线", "周K线", "取消"}));
    tapSheetButton(2); // one level up
    advance(0.1);
    EXPECT_EQ(sheetButtons().size(), 4u);
    // Going up from the submenu is not a closing; the owner hears of one only when cancel is
    // tapped at the root.
    EXPECT_TRUE(owner->closed.empty());
    tapSheetButton(3); // at the root: the menu closes without a choice
    advance(0.1);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_TRUE(owner->subviews().empty());
    EXPECT_TRUE(owner->chosen.empty());
    // The 1 is the sheet id that open() passed to SetActionSheet.
    EXPECT_EQ(owner->closed, std::vector<uint32_t>{1});
    advance(1);
    EXPECT_TRUE(menu.expired());
}

TEST_F(MenuTest, ChoiceInASubMenuAndAnOwnerThatWentAway) {
    open();
    tapSheetButton(1);
    advance(0.1);
    // Row 1 of the submenu is 3502, which reaches the owner as an id with no trace of the level it
    // came from.
    tapSheetButton(1);
    advance(0.2);
    ASSERT_EQ(owner->chosen.size(), 1u);
    EXPECT_EQ(owner->chosen[0].second, 3502u);

    open();
    // The choice is made while the owner still exists and is due 0.2 s later. Both the window's
    // reference and the fixture's are dropped in between, so the report finds no owner.
    tapSheetButton(0);
    owner->removeFromSuperview();
    owner.reset();
    advance(0.5); // nobody to tell, nothing breaks
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
}

// The counterpart of MenuOwner for the table menu. Its reports carry the type number given to
// setDelegate, 7 in the test below.
class TableMenuOwner : public ui::View, public QPVMyMenuViewDelegate {
public:
    TableMenuOwner() : ui::View(ui::Rect(0, 0, 320, 480)) {}
    std::vector<std::pair<uint32_t, uint32_t>> chosen; // id, menu type
    int closed = 0;
    void OnMenu(QPVMyMenuView*, uint32_t id, uint32_t type) override { chosen.emplace_back(id, type); }
    void OnMenuClosed(QPVMyMenuView*) override { ++closed; }
};

TEST_F(MenuTest, TableMenuLevelsChoiceAndExit) {
    auto tableOwner = std::make_shared<TableMenuOwner>();
    window().addSubview(tableOwner);
    // This lambda hides the fixture's open(). It returns a shared pointer, so the menu outlives
    // its place on screen and the test checks superview(), not expiry.
    auto open = [&] {
        auto m = QPVMyMenuView::make(ui::Rect(0, 0, 320, 480));
        m->setDelegate(tableOwner.get(), 7);
        // The default id is set before the menu is handed in. 3407 is the third row, so the
        // selected index must be 2.
        m->SetDefaultID(3407);
        m->SetMenu(root);
        tableOwner->addSubview(m);
        display();
        return m;
    };
    auto m = open();
    EXPECT_EQ(m->m_tvMenu->numberOfRowsInSection(0), 3);
    EXPECT_EQ(m->m_nSelectIndex, 2); // the default row carries the check mark
    // The way back is disabled at the root, enabled one level down, and disabled again after the
    // return.
    EXPECT_FALSE(m->m_backItem->isEnabled());
    ASSERT_TRUE(tapText("K线周期"));
    advance(0.1);
    display();
    EXPECT_TRUE(findText("周K线"));
    EXPECT_TRUE(m->m_backItem->isEnabled());
    // "上级菜单" sits at the toolbar's last place, which overhangs the panel.
    m->OnReturnBack();
    display();
    EXPECT_TRUE(findText("加入自选"));
    EXPECT_FALSE(m->m_backItem->isEnabled());
    ASSERT_TRUE(tapText("刷新"));
    // The panel goes with the tap itself, while the choice is looked for 0.2 s later.
    EXPECT_FALSE(m->superview());
    advance(0.2);
    EXPECT_EQ(tableOwner->chosen, (std::vector<std::pair<uint32_t, uint32_t>>{{3407, 7}}));
    EXPECT_EQ(root->GetCount(), 3); // the menu handed in is not emptied

    open();
    ASSERT_TRUE(tapText("退出菜单"));
    // Leaving the menu is reported with no time passing, and the earlier choice remains the only
    // one.
    EXPECT_EQ(tableOwner->closed, 1);
    EXPECT_EQ(tableOwner->chosen.size(), 1u);
}

// The owner of a busy overlay: a screen-like object held by shared_ptr.
class Waiter {
public:
    int cancels = 0;
    void OnDealCancel() { ++cancels; }
};

class OverlayTest : public qpvtest::UiTest {
protected:
    // The overlay covers the whole screen, but its page is only 372 points high, which is where
    // the busy panel's y of 372 comes from.
    std::shared_ptr<CMyTimerView> show(const std::shared_ptr<Waiter>& w) {
        auto v = CMyTimerView::make(ui::Application::shared().mainScreenBounds());
        v->InitViewPage(ui::Rect(0, 0, 320, 372));
        v->SetTarget(w, &Waiter::OnDealCancel);
        v->startAnimating();
        window().addSubview(v);
        return v;
    }
};

TEST_F(OverlayTest, SelfCancelAfterFiftySecondsAndCancelTapAtOnce) {
    auto w = std::make_shared<Waiter>();
    auto v = show(w);
    EXPECT_TRUE(findText("正在加载中，请稍等...."));
    ASSERT_TRUE(v->m_pBotton);
    EXPECT_EQ(v->m_pBotton->tag(), 999);
    EXPECT_FLOAT_EQ(v->m_pSubView->frame().origin.y, 372);
    // The wait ends at 50 s and the owner is told 0.01 s later. The steps stop at 49.99, 50.005
    // and 50.015 s, so only the last one sees the call.
    advance(49.99);
    EXPECT_EQ(w->cancels, 0);
    advance(0.015);
    EXPECT_EQ(w->cancels, 0); // 0.01 s after the self-cancel
    advance(0.01);
    EXPECT_EQ(w->cancels, 1);
    // The timer does not fire a second time.
    advance(100);
    EXPECT_EQ(w->cancels, 1);

    auto w2 = std::make_shared<Waiter>();
    auto v2 = show(w2);
    // A tap on the button reaches the owner with no time passing. stopAnimating then ends the
    // wait, so the 50 s mark brings no second call.
    tap(*v2->m_pBotton);
    EXPECT_EQ(w2->cancels, 1);
    v2->stopAnimating();
    advance(60);
    EXPECT_EQ(w2->cancels, 1);
}

TEST_F(OverlayTest, ShieldsTheScreenAndNeverCallsAnOwnerThatHasGone) {
    auto under = std::make_shared<ui::Button>(ui::Rect(20, 100, 100, 40));
    int taps = 0;
    under->addTarget(ui::ControlEventTouchUpInside, [&](ui::Control&, const ui::Event*) { ++taps; });
    // The button goes in before the overlay and so lies beneath it; the tap on its place must stop
    // at the overlay.
    window().addSubview(under);
    auto w = std::make_shared<Waiter>();
    auto v = show(w);
    tap(*under);
    EXPECT_EQ(taps, 0);

    // The owner goes first while the overlay stays up. Both ways to cancel are tried, the button
    // and the time-out, and the test passes if neither touches the lost owner.
    w.reset();
    tap(*v->m_pBotton);
    advance(51);
    // Gone before its timer: the overlay stops it.
    auto w2 = std::make_shared<Waiter>();
    auto v2 = show(w2);
    // Now the owner stays and the overlay goes. The window's reference and the test's are both
    // dropped, so it is destroyed with its 50 s wait still running.
    v2->removeFromSuperview();
    v2.reset();
    advance(51);
    EXPECT_EQ(w2->cancels, 0);
}

TEST_F(OverlayTest, SettingsCellKeepsOneControlOnTheRight) {
    QPVMyTableViewCellEx cell(ui::Rect(0, 0, 320, 43), "Cell");
    auto first = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    auto second = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    cell.SetContentText("显示时钟", first, 0);
    // The cell replaces the frame the control came with: 176 + 120 = 296, which leaves 24 points
    // to the right edge.
    EXPECT_EQ(first->frame(), ui::Rect(176, 0, 120, 43));
    EXPECT_EQ(cell.label().text(), "显示时钟");
    EXPECT_EQ(cell.label().tag(), 998);
    cell.SetContentText("显示成交量", second, 5);
    // The last argument moves both the control and the label down, here by 5 points.
    EXPECT_EQ(second->frame(), ui::Rect(176, 5, 120, 43));
    EXPECT_FLOAT_EQ(cell.label().frame().origin.y, 5);
    // Setting new content takes the former control out of the cell, so two never lie on top of
    // each other.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview(), &cell.contentView());
}

} // namespace
