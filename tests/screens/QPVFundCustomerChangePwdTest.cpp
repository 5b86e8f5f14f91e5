// The wealth-management query-password change, opened by its function number
// with the card number and query password the host gave at launch.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "screens/fund/QPVFundCustomerChangePwd.h"
#include "screens/fund/QPVFundForm.h"
#include "shell/QPVShellGlobals.h"

using namespace tradetest;
using Pwd = QPVFundCustomerChangePwd;

namespace {

// Eighteen characters long, so the masked form the first test looks for, "3101**********0011", is
// the first four, ten stars and the last four.
constexpr const char* kCard = "310101198001010011";
constexpr const char* kQueryPw = "222222";
constexpr const char* kNewPw = "335577";

// Each test opens the form with Open, fills rows 2 and 3 (the new password and its repeat) with
// Type, then taps "确定" and watches the alerts, the callbacks and the simulator's answer count.
class QueryPasswordTest : public TradeTest {
protected:
    // The card number and old password go into the globals before message 4019 opens the screen,
    // which is expected to hold them as personerId and oldPsd. The result is whatever Pwd is on
    // top, possibly null, so callers assert it before use. EXPECT_EQ is used because gtest's
    // ASSERT macros need a function that returns void.
    Pwd* Open(const char* oldPw, bool black = true) {
        EXPECT_EQ(StartService("3400", black), 1);
        DismissAlerts();
        g_nsUserCardID.Set(kCard);
        g_nsUserInquiryPW.Set(oldPw);
        QPVUIBaseVCMsg::OnMsg(4019, {}, 0);
        // The start-up notice of the quote tables comes and goes first.
        WaitFor([&] { return AlertShows("初始化"); }, 5);
        DismissAlerts();
        return Top<Pwd>();
    }
    // Finds the field by its row tag and finishes with the return key. A failed ASSERT here leaves
    // only this helper; the calling test runs on.
    void Type(Pwd* s, int row, const std::string& text) {
        display();
        auto* f = dynamic_cast<ui::TextField*>(s->view()->viewWithTag(QPVFormTag(row)));
        ASSERT_TRUE(f);
        tap(*f);
        // The range covers the whole old text, so typing into a row twice replaces its content:
        // row 3 goes from "335578" to kNewPw without being emptied first.
        f->replaceRange({0, f->text().size()}, text);
        s->textFieldShouldReturn(*f);
        display();
    }
    // Searches for the complete strings, so the masked card number passes while the full eighteen
    // digits would fail, both on the screen and in serverLog.
    void ExpectNoSecretShown() {
        display();
        for (const auto& t : screenTexts()) {
            for (const char* secret : {kQueryPw, kNewPw, kCard})
                EXPECT_EQ(t.text.find(secret), std::string::npos) << "on the screen: " << t.text;
        }
        for (const auto& line : serverLog)
            for (const char* secret : {kQueryPw, kNewPw, kCard})
                EXPECT_EQ(line.find(secret), std::string::npos) << "in the simulator's log";
    }
};

TEST_F(QueryPasswordTest, ChangeTellsTheHostAndKeepsTheNewPassword) {
    Pwd* s = Open(kQueryPw);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title(), "查询密码修改");
    EXPECT_EQ(s->personerId, kCard);
    EXPECT_EQ(s->oldPsd.Get(), kQueryPw);
    EXPECT_TRUE(findText("3101**********0011"));
    snapshot("fund-querypw-black");

    // Two different new passwords: the message, nothing sent.
    Type(s, 2, kNewPw);
    Type(s, 3, "335578");
    const std::size_t before = trade->answered();
    DismissAlerts();
    ASSERT_TRUE(tapText("确定"));
    // Gives a wrongly sent request time to be answered; without the wait the unchanged count would
    // prove nothing.
    Idle(0.5);
    EXPECT_TRUE(AlertShows(Pwd::kMismatchText));
    EXPECT_EQ(trade->answered(), before);
    DismissAlerts();

    Type(s, 3, kNewPw);
    // Emptied just before the submission, so the single callback expected below can come only from
    // this change.
    callbacks.clear();
    DismissAlerts();
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(WaitForAlert("查询密码修改成功"));
    ASSERT_EQ(callbacks.size(), 1u);
    ASSERT_EQ(callbacks[0].size(), 1u);
    ASSERT_EQ(callbacks[0].count("WYInquiryPW"), 1u);
    EXPECT_EQ(callbacks[0].at("WYInquiryPW"), std::vector<std::string>{kNewPw});
    EXPECT_EQ(g_nsUserInquiryPW.Get(), kNewPw);
    // Both entry fields are emptied after a success, while the global now holds the new password.
    EXPECT_TRUE(s->newPsd.IsEmpty() && s->configPsd.IsEmpty());
    DismissAlerts();
    ExpectNoSecretShown();
}

TEST_F(QueryPasswordTest, AWrongOldPasswordShowsTheServerTextAndTellsNobody) {
    // "999999" is not the password the successful test uses, so the host refuses it. The global
    // keeps this value afterwards because a refused change must not store the new one.
    Pwd* s = Open("999999", false);
    ASSERT_TRUE(s);
    snapshot("fund-querypw-white");
    Type(s, 2, kNewPw);
    Type(s, 3, kNewPw);
    callbacks.clear();
    DismissAlerts();
    ASSERT_TRUE(tapText("确定"));
    ASSERT_TRUE(WaitForAlert("身份证号码或原查询密码错误"));
    EXPECT_TRUE(callbacks.empty());
    EXPECT_EQ(g_nsUserInquiryPW.Get(), "999999");
    DismissAlerts();
    // Without a new password "确定" does nothing.
    s->newPsd.Clear();
    const std::size_t before = trade->answered();
    DismissAlerts();
    ASSERT_TRUE(tapText("确定"));
    Idle(0.5);
    EXPECT_EQ(trade->answered(), before);
    // Unlike two differing passwords, an empty one brings up no message at all.
    EXPECT_EQ(AlertText(), "");
}

} // namespace
