// Adding a trading account from the login screen, over the trading simulator.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "base/QPVCSystermConfig.h"
#include "comm/QPVServerListDeal.h"
#include "screens/trade/QPVAddAccountViewController.h"

using namespace tradetest;
using A = QPVAddAccountViewController;

namespace {

// Drives the add-account screen as a user reaches it: the login screen, its add button, combo
// picks, then submit. Both tests enter through the fixture, which returns null when the login
// screen never appears. Picks set off fetches, so a test waits for the lists before it picks from
// them.
class AddAccountTest : public TradeTest {
protected:
    A* OpenFromLogin() {
        EXPECT_EQ(StartService("3801"), 1);
        auto* login = Top<QPVLoginViewController>();
        EXPECT_TRUE(login);
        if (!login)
            return nullptr;
        // The firm list is read straight after opening, with no wait of its own, so the login
        // screen must have its data before the button is pressed.
        EXPECT_TRUE(WaitFor([&] { return login->tfAccount->text() == kAccount; }, 10));
        DismissAlerts();
        login->OnAddAccount();
        EXPECT_TRUE(WaitFor([&] { return Top<A>() != nullptr; }, 10));
        return Top<A>();
    }
};

TEST_F(AddAccountTest, FirmBranchTypeThenAdd) {
    A* a = OpenFromLogin();
    ASSERT_TRUE(a);
    ASSERT_EQ(a->pickerDataZQGS.size(), 2u); // the firms the login fetched
    EXPECT_EQ(a->pickerDataZQGS[0], "柯翎证券");
    a->AddAccount();
    EXPECT_EQ(AlertText(), "没有相应的信息来添加账号！");
    DismissAlerts();
    // The arguments are the combo (1 firm, 2 branch, 3 account type), the row and that row's text.
    a->OnComboxSel(1, 0, a->pickerDataZQGS[0]);
    ASSERT_TRUE(WaitFor([&] { return !a->pickerDataYYB.empty() && !a->pickerDataType.empty(); }, 10));
    EXPECT_EQ(a->pickerDataYYB, (std::vector<std::string>{"上海浦东营业部", "北京金融街营业部"}));
    EXPECT_EQ(a->pickerDataType.front(), "资金账号");
    EXPECT_TRUE(a->tfComPwd->isHidden()); // this firm asks for no communication password
    a->OnComboxSel(2, 0, a->pickerDataYYB[0]);
    a->OnComboxSel(3, 0, a->pickerDataType[0]);
    // Another firm empties what belonged to the first.
    a->OnComboxSel(1, 1, a->pickerDataZQGS[1]);
    EXPECT_TRUE(a->tfYYB->text().empty());
    // Row 0 is a real branch, so -1 stands for no choice.
    EXPECT_EQ(a->m_nYYBIndex, -1);
    ASSERT_TRUE(WaitFor([&] { return !a->pickerDataYYB.empty(); }, 10));
    EXPECT_EQ(a->pickerDataYYB, (std::vector<std::string>{"深圳福田营业部"}));
    EXPECT_FALSE(a->tfComPwd->isHidden());
    a->OnComboxSel(1, 0, a->pickerDataZQGS[0]);
    // Waiting for exactly two rows keeps the other firm's single branch from ending the wait
    // early.
    ASSERT_TRUE(WaitFor([&] { return a->pickerDataYYB.size() == 2; }, 10));
    a->OnComboxSel(2, 0, a->pickerDataYYB[0]);
    a->OnComboxSel(3, 0, a->pickerDataType[0]);
    a->tfAccount->setText(kAccount);
    a->tfPasswd->setText(kPassword);
    display();
    snapshot("trade-add-account-black");
    a->AddAccount();
    EXPECT_TRUE(WaitForAlert("添加账号成功"));
    EXPECT_TRUE(a->tfPasswd->text().empty());
    ExpectNoPasswordShown();
}

TEST_F(AddAccountTest, CentralisedSendsFixedTypeAndBranch) {
    A* a = OpenFromLogin();
    ASSERT_TRUE(a);
    g_navigationController->popViewControllerAnimated(false);
    ASSERT_TRUE(g_pSystermConfig);
    // The flag is set before the new controller is built and displayed, so its fields are laid out
    // under it.
    g_pSystermConfig->m_cJiZhongJY = 1;
    auto c = std::make_shared<A>();
    g_navigationController->pushViewController(c, false);
    display();
    EXPECT_TRUE(c->tfZQGS->isHidden());
    EXPECT_TRUE(c->tfPasswd->isHidden());
    c->AddAccount();
    EXPECT_EQ(AlertText(), "账号不能为空！");
    DismissAlerts();
    c->tfAccount->setText("10005678");
    c->AddAccount();
    EXPECT_TRUE(WaitForAlert("添加账号成功")) << AlertText();
    // The configuration is global. Only EXPECTs follow the assignment, so a failed check still
    // reaches this reset.
    g_pSystermConfig->m_cJiZhongJY = 0;
}

} // namespace
