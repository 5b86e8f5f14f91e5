/*
 * Checks the title bar that pages share: what stands on its left, middle and right for a stock,
 * for no stock, for three titles and in landscape, along with the geometry of the toolbar buttons.
 * SetStock lays out the bar and gives its left button a function number chosen by market type. A
 * tap leaves that number in g_nLeftButtonInfo, and the dispatcher receives it a moment later. The
 * fixture tests share one fake page that is already on screen in the black theme.
 */
#include "ShellFixture.h"

#include "base/QPVCSystermConfig.h"
#include "base/QPVVraFunc.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

using namespace shelltest;

namespace {
class TitleBar : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        // Set before the shell starts and the page is made, so that the whole bar is built in the
        // black theme.
        g_nQPVBlackTitle = 1;
        StartShell();
        Register({"Page"});
        Push(QPVScreenTable::Make("Page"));
        page = Last();
        display();
    }
    ui::View* TV() { return page->TitleView(); }
    // Null when no label carries that tag, which is why callers check the result before reading
    // it.
    ui::Label* LabelAt(int i) {
        return dynamic_cast<ui::Label*>(TV()->viewWithTag(QPVUIBaseTitleVC::kLabelTags[i]));
    }
    std::shared_ptr<FakePage> page;
};
} // namespace

TEST_F(TitleBar, LeftButtonInfoByMarket) {
    struct Case {
        uint16_t type;
        int32_t fn;
        const char* label;
    } cases[] = {{0x0000, 3413, ""},        {0x1101, 1704, "上证领先"}, {0x1100, 3404, "我的自选"},
                 {0x120E, 3404, "我的自选"}, {0x1201, 1713, "深证领先"}, {0x1301, 3404, "我的自选"},
                 {0x2100, 3404, "我的自选"}, {0x4604, 3404, "我的自选"}, {0x6000, 0, nullptr}};
    for (auto& c : cases) {
        // Starts at -1 so that a 0 in the table proves the function wrote it. Type 0x6000 gives no
        // record and number 0, while type 0 gives a record with an empty label and 3413, the
        // number of the back button.
        int32_t fn = -1;
        const StockUserInfo* info = QPVUIBaseTitleVC::GetLeftButtonInfo(c.type, &fn);
        EXPECT_EQ(fn, c.fn) << std::hex << c.type;
        if (!c.label) {
            EXPECT_EQ(info, nullptr);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->m_cStockName, c.label);
    }
}

TEST_F(TitleBar, AShanghaiStockGetsItsShortcutNameAndCode) {
    StockUserInfo s = MakeStock(0x1101, "600000");
    SetStockInfoName("浦发银行", &s);
    EXPECT_EQ(page->SetStock(&s), 1);
    auto* shortcut = dynamic_cast<QPVUINavgationbarView*>(TV()->viewWithTag(QPVUIBaseTitleVC::kShortcutTag));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->frame(), ui::Rect(0, 7, 70, 30));
    EXPECT_EQ(shortcut->currentTitle(), "上证领先");
    EXPECT_EQ(shortcut->actionid, 1704);
    ASSERT_NE(LabelAt(0), nullptr);
    ASSERT_NE(LabelAt(1), nullptr);
    // The shortcut ends at 70, and after a gap of 5 the name and the code take 90 each, from 75 to
    // 165 and from 165 to 255. Another 5 at the end gives the width of 260.
    EXPECT_EQ(LabelAt(0)->frame(), ui::Rect(75, 0, 90, 44));
    EXPECT_EQ(LabelAt(1)->frame(), ui::Rect(165, 0, 90, 44));
    EXPECT_EQ(LabelAt(0)->text(), "浦发银行");
    EXPECT_EQ(LabelAt(1)->text(), "600000");
    // 260 wide does not fit before "换 股", so the bar puts it at its left edge.
    EXPECT_EQ(TV()->frame(), ui::Rect(5, 0, 260, 44));
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
    auto* right = dynamic_cast<ui::Button*>(page->navigationItem().rightBarButtonItem()->customView().get());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->currentTitle(), "换 股");
    // The same code again changes nothing.
    EXPECT_EQ(page->SetStock(&s), 0);
    display();
    EXPECT_TRUE(findText("浦发银行").has_value());
    snapshot("title-bar-stock");
}

TEST_F(TitleBar, TheShortcutSendsItsNumberAloneAfterAMoment) {
    Register({QPVCDisplayObject::kTrendKind});
    g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
    StockUserInfo s = MakeStock(0x1201, "000001");
    page->SetStock(&s);
    page->OnLeftItem();
    // The tap only notes the number; no page is made in the same call.
    EXPECT_EQ(g_nLeftButtonInfo, 1713);
    made.clear();
    // 0.39 seconds is still too early and 0.41 in total is enough, which pins the delay to about
    // 0.4. Afterwards the number goes back to -1, meaning that nothing is waiting.
    advance(0.39);
    EXPECT_TRUE(made.empty());
    advance(0.02);
    EXPECT_EQ(g_nLeftButtonInfo, -1);
    ASSERT_EQ(made.size(), 1u); // the Shenzhen lead index's trend
    EXPECT_EQ(lists->log.back(), "Index 2A01");
}

TEST_F(TitleBar, ThreeTitlesTakeTheWholeBar) {
    StockUserInfo s = MakeStock(0x1101, "600000");
    page->SetStock(&s);
    // The stock set just before had put a shortcut on the left and a button on the right. Three
    // titles have to remove both, because they share the full 300 among them.
    page->SetTitleView("a", "b", "c");
    EXPECT_EQ(page->navigationItem().leftBarButtonItem(), nullptr);
    EXPECT_EQ(page->navigationItem().rightBarButtonItem(), nullptr);
    EXPECT_EQ(TV()->viewWithTag(QPVUIBaseTitleVC::kShortcutTag), nullptr);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(LabelAt(i), nullptr);
        EXPECT_EQ(LabelAt(i)->frame(), ui::Rect(100.0f * static_cast<float>(i), 0, 100, 44));
    }
}

TEST_F(TitleBar, LandscapeHasNoLeftButton) {
    auto hor = std::make_shared<FakePage>("Hor", QPVScreenRequest{});
    // Set before the first view() call, because that call builds the bar and picks the landscape
    // layout.
    hor->m_bTitleHor = 1;
    hor->view();
    EXPECT_EQ(hor->navigationItem().leftBarButtonItem(), nullptr);
    ASSERT_NE(hor->TitleView(), nullptr);
    EXPECT_EQ(hor->TitleView()->frame(), ui::Rect(-10, 0, 500, 32));
}

TEST_F(TitleBar, NoStockGivesTheBackButton) {
    // 0 does not mean that nothing happened here: the bar still gets its back button and a single
    // title.
    EXPECT_EQ(page->SetStock(nullptr), 0);
    auto& item = page->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(item);
    auto* back = dynamic_cast<QPVUINavgationbarView*>(item->customView().get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->actionid, 3413);
    EXPECT_EQ(page->m_lTitleNum, 1);
}

TEST_F(TitleBar, ScrollViewHeight) {
    auto before = page->view()->subviews().size();
    // A height of 0 adds nothing, whereas 50 below puts a scroll view in as the last subview.
    page->SetScrollViewHeight(0);
    EXPECT_EQ(page->view()->subviews().size(), before);
    page->view()->addSubview(std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10)));
    page->SetScrollViewHeight(50);
    auto* scroll = dynamic_cast<ui::ScrollView*>(page->view()->subviews().back().get());
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->contentSize().height, 422);
}

// The width depends on the tag as well as on the title: two characters give 80 under tag 0x43 but
// 66 under 0x66. A null title is a case of its own and is passed on as null, not as empty text.
// The tolerance is for positions that fall on thirds, such as 48.333.
TEST(QPVBarButtonItem, ToolbarGeometry) {
    struct Case {
        int32_t tag;
        const char* title;
        float x, w;
    } cases[] = {{0x43, "行情", 155, 80},     {0x66, "刷新", 261.666f, 66}, {0x55, "个股资料", 200, 140},
                 {0x51, "F10", -5, 66},       {0x02, nullptr, 48.333f, 66}, {0x44, "走势图", 235, 105}};
    for (auto& c : cases) {
        std::string t = c.title ? c.title : "";
        ui::Rect r = QPVBarButtonItem::ButtonFrame(c.tag, c.title ? &t : nullptr);
        EXPECT_NEAR(r.x(), c.x, 0.01) << std::hex << c.tag;
        EXPECT_NEAR(r.width(), c.w, 0.01) << std::hex << c.tag;
    }
}
