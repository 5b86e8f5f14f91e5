#pragma once
// The service over both simulators for the quote screens: waits that move
// virtual time on while the sockets run, and the top screen.
#include <functional>
#include <string>

#include "platform/ui/AlertView.h"
#include "shell/ServiceFixture.h"

namespace screentest {

class QuoteScreenTest : public shelltest::ServiceTest {
protected:
    // Runs sockets and moves virtual time on in 0.1 s steps until pred holds.
    bool Settle(const std::function<bool()>& pred, double virtualSeconds = 60, double step = 0.1) {
        for (double t = 0; t <= virtualSeconds; t += step) {
            display();
            if (pred())
                return true;
            runUntil(pred, 0.01);
            advance(step);
        }
        display();
        return pred();
    }
    // Lets what is under way finish (a request that was sent gets its answer).
    void Idle(double virtualSeconds = 1) {
        Settle([] { return false; }, virtualSeconds);
    }
    bool SettleText(const std::string& text, double virtualSeconds = 60) {
        return Settle([&] { return findText(text).has_value(); }, virtualSeconds);
    }
    // A tap on a text, as a user taps it once the start-up notice is out of the way.
    bool Tap(const std::string& text) {
        DismissAlert();
        return tapText(text);
    }
    // A snapshot of the screen without the start-up notice over it.
    void Shot(const std::string& name) {
        DismissAlert();
        display();
        snapshot(name);
    }
    template <class T> T* Top() {
        return g_navigationController ? dynamic_cast<T*>(g_navigationController->topViewController()) : nullptr;
    }
    std::string AlertText() {
        auto a = ui::AlertView::visibleAlert();
        return a ? a->message() : std::string();
    }
    void DismissAlert() {
        if (auto a = ui::AlertView::visibleAlert())
            a->dismissWithClickedButtonIndex(0, false);
        display();
    }
};

} // namespace screentest
