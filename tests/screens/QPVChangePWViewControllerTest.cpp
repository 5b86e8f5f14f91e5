// Password change over the trading simulator, and its checks and flags.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "screens/trade/QPVChangePWViewController.h"

using namespace tradetest;
using P = QPVChangePWViewController;

namespace {

// Covers the password change from the inside out: the flags as a plain function, the input checks
// on an open screen, then a whole change followed by logout and a login with the new password. The
// screen tests log in first, because the screen is reached through the login.
TEST(QPVChangePWRules, FlagsByKindAndMarket) {
    EXPECT_EQ(P::FlagsFor(0, 0x1000), 0xFF00);
    // For kind 1 the market changes the flags: 0x1000 gives 0x102 and 0x4000 gives 0x202.
    EXPECT_EQ(P::FlagsFor(1, 0x1000), 0x102);
    EXPECT_EQ(P::FlagsFor(1, 0x4000), 0x202);
    EXPECT_EQ(P::FlagsFor(2, 0x1000), 0x101);
    EXPECT_EQ(P::FlagsFor(3, 0x1000), 4);
}

class ChangePWTest : public TradeTest {
protected:
    // Expects an account to be logged in already, since it looks for the screen right after the
    // message.
    P* Open(int kind) {
        QPVUIBaseVCMsg::OnMsg(3807, QPVMsgParam::Integer(kind), 0);
        return Top<P>();
    }
    void Fill(P* p, const char* oldPW, const char* newPW, const char* again) {
        p->tfOldPW->setText(oldPW);
        p->tfNewPW->setText(newPW);
        p->tfAgain->setText(again);
    }
};

TEST_F(ChangePWTest, ChecksKindsAndCaptions) {
    ASSERT_EQ(StartService(), 1);
    ASSERT_TRUE(LoginThrough(3807, kPassword, QPVMsgParam::Integer(2)));
    P* p = Top<P>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->m_nPWType, 1); // any non-zero kind starts on the trading password
    EXPECT_EQ(p->tfPWType->m_lblPlaceHolder->text(), "交易密码");
    EXPECT_EQ(p->tfOldPW->m_lblPlaceHolder->text(), "旧的交易密码");
    // Each row holds the old, new and repeated password, then the expected message; an empty
    // message means the input passes. The abc/ABC row shows that the comparison minds case.
    const std::vector<std::array<const char*, 4>> cases = {
        {"", "1", "1", "请输入旧密码！"},
        {"1", "", "1", "请输入新密码！"},
        {"1", "2", "", "请输入确认密码！"},
        {"1", "abc", "ABC", "确认密码和新密码必须相同！"},
        {"1", "2", "2", ""},
    };
    for (const auto& c : cases) {
        Fill(p, c[0], c[1], c[2]);
        EXPECT_EQ(p->CheckInputPW(), c[3]) << c[0] << "/" << c[1] << "/" << c[2];
    }
    // Rows count from 0 but the kinds offered start at 1, so row 1 gives kind 2.
    p->OnComboxSel(0, 1, "资金密码");
    EXPECT_EQ(p->m_nPWType, 2);
    EXPECT_EQ(p->tfAgain->m_lblPlaceHolder->text(), "确认资金密码");
    display();
    snapshot("trade-change-password-black");
    g_navigationController->popViewControllerAnimated(false);
    P* zero = Open(0);
    ASSERT_TRUE(zero);
    // Kind 0 offers no choice of password, so its picker stays empty.
    EXPECT_TRUE(zero->pickerDataPWType.empty());
    EXPECT_EQ(zero->tfOldPW->m_lblPlaceHolder->text(), "旧的注册密码");
}

TEST_F(ChangePWTest, ANewTradingPasswordIsHeldAndLogsInNextTime) {
    const char* kNew = "918273";
    ASSERT_EQ(StartService(), 1);
    ASSERT_TRUE(LoginThrough(3807, kPassword, QPVMsgParam::Integer(1)));
    P* p = Top<P>();
    ASSERT_TRUE(p);
    Fill(p, kPassword, kNew, kNew);
    p->OnChangePW();
    // The fields are emptied once the change succeeds, which makes them the signal to wait for; a
    // refusal shows up in the printed alert.
    ASSERT_TRUE(WaitFor([&] { return p->tfNewPW->text().empty(); }, 10)) << AlertText();
    EXPECT_EQ(g_nsJyCurAccountPW.Get(), kNew);
    EXPECT_TRUE(p->tfOldPW->text().empty());
    EXPECT_TRUE(p->tfAgain->text().empty());
    for (const auto& c : callbacks)
        EXPECT_EQ(c.count("SercicePW"), 0u); // the host hears only of service passwords
    DismissAlerts();
    ExpectNoPasswordShown();

    QPVUIBaseVCMsg::OnMsg(3802, {}, 0);
    // With the held password gone, the login below depends on the one it is given.
    EXPECT_TRUE(g_nsJyCurAccountPW.IsEmpty());
    DismissAlerts();
    g_navigationController->popToRootViewControllerAnimated(false);
    isBuyStock = 1;
    // Logging in again proves that the simulator took the new password, not just the copy held
    // here.
    EXPECT_TRUE(LoginThrough(3803, kNew));
    EXPECT_EQ(g_nsJyCurAccountPW.Get(), kNew);
}

} // namespace
