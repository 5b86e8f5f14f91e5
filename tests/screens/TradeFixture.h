#pragma once
// The service over the simulators with the trading simulator on a trading
// morning (fixed day and time), strict about request numbers, and its log
// kept so that a test can check what it printed.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"
#include "screens/trade/QPVLoginViewController.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/ServiceFixture.h"
#include "shell/QPVUIBaseVCMsg.h"

namespace tradetest {

inline constexpr const char* kAccount = "10001234";
inline constexpr const char* kHolder = "A123456789";
inline constexpr const char* kPassword = "123456"; // the demo customer's, never printed

class TradeTest : public shelltest::ServiceTest {
protected:
    void setUpPlatform() override {
        ServiceTest::setUpPlatform();
        RestartTrade("");
    }
    void RestartTrade(const std::string& script) {
        trade.reset();
        tradesim::TradeServer::Options to;
        to.dataDir = projectSourceDir() + "/tools/tradesim/demo";
        to.today = 20261218; // a Friday
        to.timeOfDay = "100000";
        to.rejectFallingReqno = true;
        to.script = script;
        to.log = [this](const std::string& line) { serverLog.push_back(line); };
        trade = std::make_unique<tradesim::TradeServer>(to);
        std::string err;
        ASSERT_TRUE(trade->start(&err)) << err;
    }
    // Runs sockets in real time and timers in virtual time until pred holds
    // or `seconds` of virtual time have passed.
    bool WaitFor(const std::function<bool()>& pred, double seconds = 20) {
        for (double t = 0; t < seconds; t += kStep) {
            if (runUntil(pred, 0.005))
                return true;
            advance(kStep);
        }
        return pred();
    }
    void Idle(double seconds) {
        WaitFor([] { return false; }, seconds);
    }
    static constexpr double kStep = 0.05;

    template <class T> T* Top() {
        return g_navigationController ? dynamic_cast<T*>(g_navigationController->topViewController()) : nullptr;
    }
    std::string AlertText() {
        auto a = ui::AlertView::visibleAlert();
        return a ? a->message() : std::string();
    }
    // Whether a shown or queued message box holds the text.
    bool AlertShows(const std::string& part) {
        if (AlertText().find(part) != std::string::npos)
            return true;
        for (const auto& a : ui::AlertView::queuedAlerts())
            if (a->message().find(part) != std::string::npos)
                return true;
        return false;
    }
    bool WaitForAlert(const std::string& part, double seconds = 10) {
        return WaitFor([&] { return AlertShows(part); }, seconds);
    }
    // Presses a button of the alert on show.
    void AnswerAlert(int index) {
        auto a = ui::AlertView::visibleAlert();
        ASSERT_TRUE(a);
        const ui::Rect r = a->buttonFrameInWindow(index);
        tap(ui::Point(r.midX(), r.midY()));
        Idle(0.3);
    }
    void DismissAlerts() {
        for (int i = 0; i < 5 && ui::AlertView::visibleAlert(); ++i)
            AnswerAlert(0);
    }
    // No password anywhere a user, a log reader or a test reader could see it.
    void ExpectNoPasswordShown() {
        display();
        for (const auto& t : screenTexts()) {
            std::string text = t.text;
            // The demo's shareholder account happens to hold the digits.
            for (std::size_t at; (at = text.find(kHolder)) != std::string::npos;)
                text.erase(at, std::strlen(kHolder));
            EXPECT_EQ(text.find(kPassword), std::string::npos) << "a password is on the screen";
        }
        for (const auto& line : serverLog)
            EXPECT_EQ(line.find(kPassword), std::string::npos) << "a password is in the simulator's log";
        EXPECT_EQ(AlertText().find(kPassword), std::string::npos);
    }
    // A trading number from the current screen: the login comes first, then the
    // number's own screen. False when the login did not go through.
    bool LoginThrough(int32_t nFunction, const char* password, const QPVMsgParam& wParam = {}) {
        QPVUIBaseVCMsg::OnMsg(nFunction, wParam, 0);
        auto* login = Top<QPVLoginViewController>();
        if (!login)
            return false;
        if (!WaitFor([&] { return login->tfAccount->text() == kAccount; }, 10))
            return false;
        tap(*login->tfPasswd);
        typeText(password);
        if (login->tfPasswd->text().empty())
            login->tfPasswd->setText(password);
        display();
        ExpectNoPasswordShown();
        DismissAlerts(); // the start-up notice of the quote tables
        tap(*login->btLogin);
        return WaitFor([&] { return Top<QPVLoginViewController>() == nullptr; }, 10);
    }
    std::size_t OrderCount() {
        const auto* c = trade->brokerage().customer(kAccount);
        return c ? c->orders.size() : 0;
    }

    std::vector<std::string> serverLog;
};

} // namespace tradetest
