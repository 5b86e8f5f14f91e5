// Trading login and order entry as a user walks them, over the trading
// simulator on loopback, plus the order screen's arithmetic.
#include <gtest/gtest.h>

#include "TradeFixture.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVServerListDeal.h"
#include "platform/ui/ActionSheet.h"
#include "screens/trade/QPVLoginViewController.h"
#include "screens/trade/QPVStockSealOfferViewController.h"
#include "widgets/NumberButton.h"
#include "widgets/NumberKeyboard.h"

using namespace tradetest;
using S = QPVStockSealOfferViewController;
using core::Decimal;

namespace {

// Up to and including 100000000 the count is plain digits; one more switches to units of 亿 (10^8)
// with four decimals. 123456789 is 1.23456789 亿 and rounds to 1.2346亿, while 100000001 shows as
// 1.0000亿.
TEST(QPVStockSealOfferRules, MaxVolumeText) {
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, "0"}, {900, "900"}, {100000000, "100000000"}, {100000001, "1.0000亿"}, {123456789, "1.2346亿"}};
    for (const auto& [n, want] : cases)
        EXPECT_EQ(S::FormatCount(n), want) << n;
}

TEST(QPVStockSealOfferRules, MaxBuyVolumeFromFunds) {
    struct Case { const char* fund; const char* price; uint32_t want; };
    // The wanted volumes are whole lots of 100 and fit a reserve of 0.3% on top of the price. 100
    // shares at 10 need 1000 × 1.003 = 1003, so 1002.99 buys none. At 9.99, 1000 shares would need
    // 10019.97, so 10000 buys 900. A price of zero must give 0 instead of a division.
    const Case cases[] = {{"10000", "9.99", 900}, {"10000", "10", 900}, {"1003", "10", 100}, {"1002.99", "10", 0},
                          {"0", "10", 0}, {"10000", "0", 0}, {"200000.00", "34.56", 5700}};
    for (const auto& c : cases)
        EXPECT_EQ(S::MaxBuyVolume(Decimal::parse(c.fund), Decimal::parse(c.price)), c.want) << c.fund << " at " << c.price;
}

TEST(QPVStockSealOfferRules, PriceSteps) {
    struct Case { const char* price; int dot; bool up; const char* want; };
    // The step is one unit of the last valid decimal: 0.001 for three, 0.0001 for four. Stepping
    // down stops at zero. 12.345 with two decimals goes down to 12.33, so the surplus digit is
    // dropped and never rounded up.
    const Case cases[] = {{"10.000", 3, true, "10.001"}, {"0.001", 3, false, "0.000"}, {"0", 2, false, "0.00"},
                          {"9.99", 2, true, "10.00"}, {"12.345", 2, false, "12.33"}, {"1.5", 4, true, "1.5001"}};
    for (const auto& c : cases)
        EXPECT_EQ(S::StepPrice(Decimal::parse(c.price), c.dot, c.up).toString(c.dot), c.want) << c.price;
}

TEST(QPVTradeSession, FieldsTakeWholeTextsOrNothing) {
    // Room for seven bytes and the terminator, so "1234567" just fits and one more digit does not.
    char f[8];
    EXPECT_TRUE(QPVCopyField(f, "1234567"));
    EXPECT_STREQ(f, "1234567");
    EXPECT_FALSE(QPVCopyField(f, "12345678")); // would be cut
    // A refused copy also empties the field, so the text of the earlier success cannot linger and
    // be sent by mistake.
    EXPECT_STREQ(f, "");
    // Four bytes would fit; this one is refused for its line break.
    EXPECT_FALSE(QPVCopyField(f, "12\r\n"));
    EXPECT_STREQ(f, "");
    // Each of these characters takes three bytes in UTF-8. Two make six bytes, and a third would
    // need nine where seven are free.
    QPVCopyFieldCut(f, "名字很长的"); // names are cut at a whole character
    EXPECT_STREQ(f, "名字");
}

class OrderEntryTest : public TradeTest {
protected:
    // From the home grid: a buy needs the login first; the login opens the order screen.
    S* LoginToBuy(bool black = true) {
        // The checks here are EXPECT because ASSERT works only in functions returning void. A
        // failed login therefore still reaches the return, and callers must test the pointer for
        // null before they use it.
        EXPECT_EQ(StartService("3400", black), 1);
        // Set before the login, because the order screen opens straight out of it and the tests
        // choose buying (1) or selling (0) through this flag.
        isBuyStock = 1;
        EXPECT_TRUE(LoginThrough(3803, kPassword));
        return Top<S>();
    }
    // Enters a code through the on-screen keyboard, as a user does. An ASSERT that fails in here
    // leaves only this helper, not the test that called it.
    void KeyCode(S* s, const char* digits) {
        tap(*s->codeField);
        Idle(0.3);
        auto kb = NumberKeyboard::existingKeyboard();
        ASSERT_TRUE(kb);
        for (const char* p = digits; *p; ++p) {
            // Pointers to members, ordered so that the index equals the digit: '6' is 0x36, less
            // 0x30 gives 6, which picks button6. The text must hold digits only, since any other
            // character would index outside the table.
            static const std::shared_ptr<NumberButton> NumberKeyboard::*keys[] = {
                &NumberKeyboard::button0, &NumberKeyboard::button1, &NumberKeyboard::button2, &NumberKeyboard::button3,
                &NumberKeyboard::button4, &NumberKeyboard::button5, &NumberKeyboard::button6, &NumberKeyboard::button7,
                &NumberKeyboard::button8, &NumberKeyboard::button9};
            tap(*((*kb).*keys[*p - 0x30]));
        }
    }
};

TEST_F(OrderEntryTest, LoginBuyConfirmedAsSentThenLogoutClearsSecrets) {
    S* s = LoginToBuy();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title(), "买入股票");
    EXPECT_EQ(g_nsJyCurAccount, kAccount);
    EXPECT_FALSE(g_nsJyCurAccountPW.IsEmpty());
    // The account must be handed to the host exactly once per login, so the callbacks carrying it
    // are counted rather than just looked for.
    int handed = 0;
    for (const auto& p : callbacks)
        handed += p.count("JYACCOUNT") ? 1 : 0;
    EXPECT_EQ(handed, 1);

    KeyCode(s, "600000");
    ASSERT_TRUE(WaitFor([&] { return !s->nameText->text().empty(); }, 10));
    EXPECT_EQ(s->zhField->text(), kHolder);
    ASSERT_TRUE(WaitFor([&] { return s->m_dFund > Decimal(); }, 10)); // the funds refine the maximum
    // Read before the price button is tapped: both the maximum checked next and the expected
    // stepped price are worked out from this value.
    const Decimal shown = Decimal::parse(s->ctfPrice->valueStr().value_or(""));
    EXPECT_EQ(s->countText->currentTitle(), S::FormatCount(S::MaxBuyVolume(s->m_dFund, shown)));
    tap(*s->btnUpPrice);
    tap(*s->btnUpCount);
    // One tap on an untouched count field gives a full lot of 100, not a single share.
    EXPECT_EQ(s->ctfCount->valueStr(), "100");
    const std::string price = s->ctfPrice->valueStr().value_or("");
    EXPECT_EQ(Decimal::parse(price), S::StepPrice(shown, s->dotValid, true));
    EXPECT_EQ(s->ctfPrice->valueStr(), price);
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
    Idle(0.5);
    display();
    snapshot("trade-order-buy-black");

    // Orders are counted relative to this number, so whatever the demo customer already holds does
    // not matter.
    const std::size_t before = OrderCount();
    s->CheckInPut();
    ASSERT_TRUE(WaitForAlert("确认买入股票"));
    EXPECT_NE(AlertText().find("委托价格:" + price + "\r\n"), std::string::npos);
    // The line break is part of the search: without it, a quantity of 1000 would match as well.
    EXPECT_NE(AlertText().find("委托数量:100\r\n"), std::string::npos);
    AnswerAlert(0);
    ASSERT_TRUE(WaitFor([&] { return OrderCount() == before + 1; }, 10));
    const auto& order = trade->brokerage().customer(kAccount)->orders.back();
    EXPECT_EQ(order.code, "600000");
    EXPECT_EQ(order.volume, 100);
    // The simulator keeps prices as whole numbers of 1/10000, so 10.01 is stored as 100100.
    // Comparing integers shows that the price the user confirmed arrived unchanged.
    int64_t units = 0;
    ASSERT_TRUE(Decimal::parse(price).toScaledInt64(4, units));
    EXPECT_EQ(order.price, units);
    ASSERT_TRUE(WaitFor([&] { return !AlertText().empty(); }, 10)); // the server's answer
    DismissAlerts();
    // Leaves time for a second order to turn up before the count is checked again.
    Idle(1);
    EXPECT_EQ(OrderCount(), before + 1); // never resent
    ExpectNoPasswordShown();
    EXPECT_TRUE(trade->violations().empty());

    // 3802 logs out. The account and password were seen to be filled after the login, so finding
    // them empty now proves that the logout cleared them.
    QPVUIBaseVCMsg::OnMsg(3802, {}, 0);
    EXPECT_TRUE(g_nsJyCurAccountPW.IsEmpty());
    EXPECT_TRUE(g_nsJyCurAccount.empty());
    EXPECT_EQ(g_ZjAccountArrayNum, 0);
}

TEST_F(OrderEntryTest, AnOrderCutOffMidAnswerIsReportedUnknownAndNotResent) {
    S* s = LoginToBuy();
    ASSERT_TRUE(s);
    KeyCode(s, "600000");
    ASSERT_TRUE(WaitFor([&] { return s->m_dFund > Decimal(); }, 10));
    tap(*s->btnUpCount);
    // Old rules go first, so that the cut-off answer is the only thing out of the ordinary.
    trade->script().clear();
    trade->script().add("close-mid-frame action=110 times=1");
    const std::size_t before = OrderCount();
    s->CheckInPut();
    ASSERT_TRUE(WaitForAlert("确认买入股票"));
    AnswerAlert(0);
    // The answer never comes whole: the wait ends, and with it any hope of knowing.
    EXPECT_TRUE(WaitForAlert(S::kOrderUnknownText, 70)) << AlertText();
    DismissAlerts();
    Idle(2);
    // The simulator booked the order although its answer was lost. A silent retry would therefore
    // buy twice, which is why the count may rise by one and no more.
    EXPECT_EQ(OrderCount(), before + 1);
    // The screen is still usable: the next inquiry is answered.
    s->OnRefresh();
    EXPECT_TRUE(WaitFor([&] { return !s->IsBusy(); }, 10));
    EXPECT_EQ(OrderCount(), before + 1);
}

TEST_F(OrderEntryTest, ALateAnswerForAnotherCodeAndAnUnknownCode) {
    S* s = LoginToBuy(false);
    ASSERT_TRUE(s);
    display();
    snapshot("trade-order-buy-white");
    trade->script().clear();
    // Spoils one answer only; the inquiry for the next code is answered normally.
    trade->script().add("wrong-key action=150 times=1");
    KeyCode(s, "600000");
    Idle(1);
    EXPECT_TRUE(s->nameText->text().empty()); // an answer with a foreign key is not ours
    // Ends the inquiry that got no usable answer before another code is entered.
    s->OnDealCancel();
    s->codeField->setNewString("999999");
    EXPECT_TRUE(WaitForAlert("该股票代码不存在。"));
    EXPECT_TRUE(s->zhField->text().empty());
    DismissAlerts();
    s->CheckInPut();
    // With no holder account filled in, the input check stops at once with this message, so no
    // waiting is needed and no confirmation box appears.
    EXPECT_EQ(AlertText(), "请选择账号！");
}

TEST_F(OrderEntryTest, SellAHeldStockFromTheList) {
    ASSERT_EQ(StartService(), 1);
    isBuyStock = 0;
    ASSERT_TRUE(LoginThrough(3804, kPassword));
    S* s = Top<S>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->title(), "卖出股票");
    EXPECT_FALSE(s->btnSelectStock->isHidden());
    s->goSelectStock();
    ASSERT_TRUE(WaitFor([&] { return !s->pickerStockCode.empty(); }, 10));
    // The two lists run in parallel: a row picked by its name is looked up by the same index among
    // the codes.
    ASSERT_EQ(s->pickerStockCode.size(), s->pickerStockName.size());
    EXPECT_EQ(s->pickerStockCode[0], "600000");
    EXPECT_EQ(s->pickerStockName[0].rfind("600000 ", 0), 0u);
    ui::ActionSheet::resetAll();
    // Row 0 is chosen by calling the handler directly, the sheet itself having been cleared just
    // before.
    s->OnComboxSel(1, 0, s->pickerStockName[0]);
    ASSERT_TRUE(WaitFor([&] { return !s->zhField->text().empty(); }, 10));
    EXPECT_EQ(s->zhField->text(), kHolder); // the account shown is the one that sells
    s->ctfCount->setNewString(std::string("100"));
    const std::size_t before = OrderCount();
    s->CheckInPut();
    ASSERT_TRUE(WaitForAlert("确认卖出股票"));
    AnswerAlert(0);
    ASSERT_TRUE(WaitFor([&] { return OrderCount() == before + 1; }, 10));
    EXPECT_EQ(trade->brokerage().customer(kAccount)->orders.back().direction, 'S');
}

TEST_F(OrderEntryTest, AnExitErrorLogsOutAndClearsTheSecrets) {
    S* s = LoginToBuy();
    ASSERT_TRUE(s);
    KeyCode(s, "600000");
    ASSERT_TRUE(WaitFor([&] { return !s->nameText->text().empty(); }, 10));
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
    // Lets the inquiries for the code finish, so that the errors scripted next meet the refresh
    // and not an earlier request.
    Idle(1);
    trade->script().clear();
    // Both inquiries get the error once, so the outcome does not depend on which of them the
    // refresh sends first.
    trade->script().add("error -207001 action=151 times=1; error -207001 action=150 times=1");
    s->OnRefresh();
    ASSERT_TRUE(WaitFor([&] { return !QPVServerListDeal::IsTradeLogin(1); }, 10));
    EXPECT_TRUE(g_nsJyCurAccountPW.IsEmpty());
    EXPECT_TRUE(g_nsJyCurAccount.empty());
    EXPECT_TRUE(QPVExchangeDealRequest::GetCommToken().empty());
    // The login screen comes back for the next try.
    EXPECT_TRUE(WaitFor([&] { return Top<QPVLoginViewController>() != nullptr; }, 10));
}

} // namespace
