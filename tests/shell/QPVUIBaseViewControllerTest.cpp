/*
 * Drives one screen of a started shell directly and checks what that does to the navigation stack,
 * to the screens newly made and to the URL handed to the system. The fixture stacks four fake
 * pages on the plain root, so a test begins at depth 5 with `page` on top. `made` is emptied after
 * that, so its size counts just the screens a test's own calls create.
 */
#include "ShellFixture.h"

#include "base/QPVCSystermConfig.h"

using namespace shelltest;

namespace {
class BaseScreen : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        Register({"Page", "QPVLoginViewController", "QPVKLineHorViewController"});
        for (int i = 0; i < 4; ++i)
            Push(QPVScreenTable::Make("Page"));
        page = made.back();
        made.clear();
    }
    std::shared_ptr<FakePage> page;
};
} // namespace

TEST_F(BaseScreen, LostTradingSessionGoesBackThenToTheLogin) {
    // Asking for 5 at depth 5 pops three: 5 - 3 + 1 = 3, the login over the two screens left. Zero
    // and negative counts pop nothing, so the login lands at depth 6.
    for (auto [n, pops] : std::initializer_list<std::pair<int, std::size_t>>{{5, 3}, {0, 0}, {-2, 0}}) {
        while (Depth() < 5)
            Push(QPVScreenTable::Make("Page"));
        made.clear();
        auto screen = std::static_pointer_cast<FakePage>(g_navigationController->topViewControllerPtr());
        screen->OnNeedLoginout(n);
        EXPECT_EQ(Depth(), 5 - pops + 1) << n; // the login screen on top
        EXPECT_EQ(TopKind(), "QPVLoginViewController") << n;
        // With the login gone, the loop above can refill to five; after the first case two screens
        // remain and three are pushed.
        g_navigationController->popViewControllerAnimated(false);
    }
}

TEST_F(BaseScreen, RotationIsRefusedWhileBusyAndAskedOnce) {
    page->viewDidAppear(false);
    page->m_cOpenOptional = 1;
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::LandscapeLeft));
    // Each reason to refuse is undone before the next is set, so the refusals are tested apart.
    page->m_cOpenOptional = 0;
    page->ChangeMouseFlag(true);
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::LandscapeLeft));
    page->ChangeMouseFlag(false);
    EXPECT_FALSE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::PortraitUpsideDown));
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::Portrait));
    g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::LandscapeLeft));
    EXPECT_EQ(made.size(), 1u); // the landscape page
    // The second landscape request is accepted too, but must reuse the page already built.
    EXPECT_TRUE(page->shouldAutorotateToInterfaceOrientation(ui::Orientation::LandscapeRight));
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(g_cTransToHor & 1u, 1u);
    // Back from landscape clears the flag.
    QPVUIBaseVCMsg::OnMsg(3448);
    EXPECT_EQ(g_cTransToHor, 0u);
}

TEST_F(BaseScreen, ALoadingScreenStaysUpright) {
    auto fresh = QPVScreenTable::Make("Page");
    // This loads the view without viewDidAppear, which the rotation test calls first.
    fresh->view();
    EXPECT_FALSE(fresh->shouldAutorotateToInterfaceOrientation(ui::Orientation::LandscapeLeft));
}

TEST_F(BaseScreen, BuyPicksTheFundOrder) {
    QPVServerListDeal::SetTradeLogState(true, 1);
    Register({"QPVFundTradeOUTViewcontroller", "QPVStockSealOfferViewController"});
    StockUserInfo fund = MakeStock(0x4604, "000001");
    // The stock's code type decides the form: 0x4604 gives the fund order with quest type 4002,
    // 0x1101 the stock form.
    page->SetStock(&fund);
    page->OnShowBuy();
    EXPECT_EQ(Last()->kind, "QPVFundTradeOUTViewcontroller");
    EXPECT_EQ(Last()->request.nQuestType, 4002);
    StockUserInfo s = MakeStock(0x1101, "600000");
    page->SetStock(&s);
    page->OnShowBuy();
    EXPECT_EQ(Last()->kind, "QPVStockSealOfferViewController");
}

TEST_F(BaseScreen, PhoneListCallsTheServiceNumber) {
    std::string dialled;
    ui::Application::shared().setOpenURLHandler([&](const std::string& u) {
        dialled = u;
        return true;
    });
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    g_pSystermConfig->m_pPhoneArray = {"95 555"};
    QPVUIBaseVCMsg::OnMsg(3437);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "拨打电话");
    // The space in the number has to be escaped for the URL, so "95 555" is dialled as "95%20555".
    page->clickedButtonAtIndex(*sheets[0], sheets[0]->firstOtherButtonIndex());
    EXPECT_EQ(dialled, "tel:95%20555");
}
