// Dividend mode over the trading simulator, opened after the trading login
// with the presets the holdings grid hands it.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "platform/ui/ActionSheet.h"
#include "screens/fund/QPVFundPHTypeChangeViewController.h"
#include "screens/trade/QPVLoginViewController.h"
#include "shell/QPVScreenTable.h"

using namespace tradetest;
using Mode = QPVFundPHTypeChangeViewController;

namespace {

// Works on a logged-in session: Login comes first, then Open pushes a form with chosen presets,
// and HoldingMode reads the simulator's own record to see whether a change arrived.
class DividendModeTest : public TradeTest {
protected:
    void Login(bool black) {
        ASSERT_EQ(StartService("3400", black), 1);
        QPVUIBaseVCMsg::OnMsg(3801, {}, 0);
        auto* login = Top<QPVLoginViewController>();
        ASSERT_TRUE(login);
        // The account field is filled some time after the screen appears, so the login waits for
        // it before entering the password.
        ASSERT_TRUE(WaitFor([&] { return login->tfAccount->text() == kAccount; }, 10));
        login->tfPasswd->setText(kPassword);
        DismissAlerts();
        tap(*login->btLogin);
        // Waits for both signs of a finished login, a current account and the login screen gone
        // from the top, so that Open does not push its form over the login.
        ASSERT_TRUE(WaitFor([&] { return !g_nsJyCurAccount.empty() && !Top<QPVLoginViewController>(); }, 10));
        DismissAlerts();
    }
    // Builds the screen through the screen table and sets the presets before pushing it, so they
    // are in place when the form is first shown.
    Mode* Open(const std::string& code, const std::string& company) {
        QPVScreenRequest req;
        req.nQuestType = 4015;
        auto vc = std::dynamic_pointer_cast<Mode>(QPVScreenTable::Make(Mode::kKind, req));
        EXPECT_TRUE(vc);
        vc->setM_nsCode(code);
        vc->setM_nsCurFHType("红利再投");
        vc->setM_nsName("新华成长");
        vc->setM_nsGSDM(company);
        g_navigationController->pushViewController(vc, false);
        Idle(0.3);
        return Top<Mode>();
    }
    // Reads the mode from the simulator's brokerage, not from the screen. A code the customer does
    // not hold gives -1, which differs from both modes the test expects, 0 before and 1 after.
    int HoldingMode(const std::string& code) {
        for (const auto& h : trade->brokerage().customer(kAccount)->fundHoldings)
            if (h.code == code)
                return h.mode;
        return -1;
    }
};

TEST_F(DividendModeTest, CashIsSentAsOneAndStored) {
    Login(true);
    const std::string company = "93"; // the demo company of fund 160134
    Mode* s = Open("160134", company);
    ASSERT_TRUE(s);
    // The form starts on shares whatever the holding's setting; that setting is shown as received.
    EXPECT_EQ(s->m_dataArray[1], "份额");
    EXPECT_TRUE(findText("红利再投"));
    snapshot("fund-dividend-black");

    // Form tags start at 990, so 991 is row 1, the row whose value is kept in m_dataArray[1].
    tap(*s->view()->viewWithTag(991));
    display();
    QPVCMyComboxView* c = nullptr;
    for (auto& v : s->view()->subviews())
        if (auto* x = dynamic_cast<QPVCMyComboxView*>(v.get()))
            c = x;
    ASSERT_TRUE(c);
    // Row 1 of the picker is cash. It is selected in code, then confirmed by a real tap on the
    // middle of the sheet's OK button.
    c->m_PickerView->selectRow(1, 0, false);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_FALSE(sheets.empty());
    ui::Rect r = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
    tap(ui::Point(r.midX(), r.midY()));
    Idle(0.3);
    EXPECT_EQ(s->m_dataArray[1], "现金");

    // The stored mode must be 0 beforehand, or finding 1 afterwards would not show that this
    // request changed it.
    ASSERT_EQ(HoldingMode("160134"), 0);
    ASSERT_TRUE(tapText("更改"));
    ASSERT_TRUE(WaitForAlert("分红方式已改为"));
    EXPECT_EQ(HoldingMode("160134"), 1);
    ExpectNoPasswordShown();
}

TEST_F(DividendModeTest, BadPresetsAreRefusedAndNothingIsSent) {
    Login(false);
    // The first four cases have a code that is not exactly six digits, the last two an empty
    // company and one with a line break inside. A bad code is paired with a good company and the
    // reverse, so each message has one cause.
    struct {
        const char* code;
        const char* company;
        const char* message;
    } cases[] = {
        {"12345", "90", Mode::kBadCodeText},  {"1234567", "90", Mode::kBadCodeText},
        {"12a456", "90", Mode::kBadCodeText}, {"", "90", Mode::kBadCodeText},
        {"160134", "", Mode::kBadCompanyText}, {"160134", "9\n0", Mode::kBadCompanyText},
    };
    for (const auto& k : cases) {
        Mode* s = Open(k.code, k.company);
        ASSERT_TRUE(s);
        // Taken after the screen is open, so requests made by opening it are not counted against
        // the refused submission.
        const std::size_t before = trade->answered();
        ASSERT_TRUE(tapText("更改"));
        Idle(0.5);
        EXPECT_EQ(AlertText(), k.message) << k.code << "/" << k.company;
        EXPECT_EQ(trade->answered(), before) << k.code;
        DismissAlerts();
        // Comparing with a std::string compares the characters; two plain char pointers would
        // compare addresses. It limits the snapshot to one case.
        if (k.code == std::string("12a456"))
            snapshot("fund-dividend-white");
        // Removes the form so that the next case starts from a fresh one with its own presets.
        g_navigationController->popViewControllerAnimated(false);
        Idle(0.2);
    }
}

} // namespace
