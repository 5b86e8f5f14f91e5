/*
 * Feeds touches and direct calls to a quote view and compares the text log of what reaches its
 * message window. Setup pushes one fake page, gives its view a recording window, lays it out and
 * then empties the log, so a test sees just its own entries. Touches are injected in window
 * coordinates, while the log holds view coordinates; `At` converts between them. The watch list
 * tests steer the view through `lists->found` and read the alerts it raises.
 */
#include "ShellFixture.h"

#include "base/QPVVraFunc.h"

using namespace shelltest;
using TI = ui::Window::TouchInput;
using Ph = ui::TouchPhase;

namespace {
class QuoteView : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        StartShell();
        Register({"Page"});
        auto page = QPVScreenTable::Make("Page");
        Push(page);
        p = Last().get();
        v = p->quoteView();
        // `v->window` is null until this call, so it must come before a test touches the window's
        // answers.
        v->NewDispObject(QPVCDisplayObject::GetSysDisplayRect(1), 0);
        display();
        p->log->clear();
        origin = v->convertPointToView(ui::Point(0, 0), nullptr);
    }
    ui::Point At(float x, float y) { return ui::Point(origin.x + x, origin.y + y); }
    Log& L() { return *p->log; }
    std::string LastTwo() {
        for (auto it = L().rbegin(); it != L().rend(); ++it)
            if (it->rfind("Two", 0) == 0)
                return *it;
        return {};
    }
    // Gestures also log two-point entries; dropping them by prefix leaves the button calls in
    // their order.
    Log Without(const std::string& prefix) {
        Log out;
        for (auto& s : L())
            if (s.rfind(prefix, 0) != 0)
                out.push_back(s);
        return out;
    }
    // Both pointers are borrowed: `made` keeps the page alive, and the page owns its view.
    FakePage* p = nullptr;
    FakeQuoteView* v = nullptr;
    ui::Point origin;
};
} // namespace

TEST_F(QuoteView, DragDirections) {
    struct Case {
        float dx, dy;
        // The longer axis decides, and a tie goes to the vertical: 26,26 gives 38. A move of 25 is
        // still too short and gives 0.
        int dir;
    } cases[] = {{30, 10, 39}, {-30, 10, 37}, {-10, -30, 40}, {10, 30, 38}, {20, 20, 0}, {26, 26, 38}, {25, 0, 0}};
    for (auto& c : cases) {
        v->startTouchPosition = ui::Point(100, 100);
        EXPECT_EQ(v->GetMouseMoveType(ui::Point(100 + c.dx, 100 + c.dy)), c.dir) << c.dx << "," << c.dy;
    }
}

TEST_F(QuoteView, ATapIsAButtonDownAtItsStart) {
    tap(At(50, 60));
    EXPECT_EQ(Without("Two"), Log{"Down 0 50,60"});
}

TEST_F(QuoteView, ADragEndsWithItsDirectionUnlessTheEngineTookTheMoves) {
    // The move is 70 across and 10 down, hence direction 39, reported at the end point.
    drag(At(50, 60), At(120, 70), 4);
    EXPECT_EQ(Without("Two").back(), "Up 39 120,70");
    L().clear();
    v->window->moveAnswer = true;
    drag(At(50, 60), At(120, 70), 4);
    for (auto& s : L())
        EXPECT_EQ(s.rfind("Up", 0), std::string::npos) << s;
}

TEST_F(QuoteView, ADoubleTapGoesToTheEngineFirst) {
    doubleTap(At(40, 40));
    Log calls = Without("Two");
    ASSERT_GE(calls.size(), 2u);
    // The first tap of the pair logs entries as well, so only the last two calls are compared.
    EXPECT_EQ(calls[calls.size() - 2], "Dbl 2 40,40");
    EXPECT_EQ(calls.back(), "Down 0 40,40"); // the engine said no
    L().clear();
    v->window->dblAnswer = true;
    doubleTap(At(40, 40));
    EXPECT_EQ(Without("Two").back(), "Dbl 2 40,40");
}

TEST_F(QuoteView, TwoFingerSlots) {
    qpvtest::ui_input::touch({TI{1, Ph::Began, At(10, 10)}});
    qpvtest::ui_input::touch({TI{2, Ph::Began, At(50, 50)}});
    qpvtest::ui_input::touch({TI{3, Ph::Began, At(90, 90)}}); // a third finger is ignored
    EXPECT_EQ(LastTwo(), "Two 10,10 50,50");
    qpvtest::ui_input::touch({TI{1, Ph::Moved, At(12, 12)}, TI{2, Ph::Stationary, At(50, 50)}});
    EXPECT_EQ(LastTwo(), "Two 12,12 50,50");
    // A lifted finger leaves -1,-1 in its slot, and the other finger keeps the second slot instead
    // of moving up.
    qpvtest::ui_input::touch({TI{1, Ph::Ended, At(12, 12)}});
    EXPECT_EQ(LastTwo(), "Two -1,-1 50,50");
    qpvtest::ui_input::touch({TI{2, Ph::Ended, At(50, 50)}, TI{3, Ph::Ended, At(90, 90)}});
    EXPECT_EQ(v->nstouchArray[0], nullptr);
    EXPECT_EQ(v->nstouchArray[1], nullptr);
}

TEST_F(QuoteView, TheConfirmationActsOnTheStockItNamed) {
    StockUserInfo named = MakeStock(0x1101, "600036");
    SetStockInfoName("招商银行", &named);
    lists->found = -1;
    v->AddDelUserStock(0, &named, 0, 0);
    EXPECT_EQ(AlertText(), "您确定添加自选股：招商银行吗？");
    StockUserInfo other = MakeStock(0x1201, "000001");
    v->SetStock(&other); // the view moves on before the answer
    auto alert = ui::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    // Button 0 confirms. The log must show 600036, the stock in the question, although the view
    // now holds 000001.
    v->clickedButtonAtIndex(*alert, 0);
    EXPECT_EQ(lists->log, Log{"AddDel 1 600036"});

    // Position 0 is the first entry of the list, so it counts as found and the question turns to
    // deleting.
    lists->found = 0;
    v->AddDelUserStock(0, &named, 0, 0);
    EXPECT_EQ(ui::AlertView::queuedAlerts().back()->message(), "您确定删除自选股：招商银行吗？");
}

TEST_F(QuoteView, FindAddStoresTheStockAndTellsWhenItIsThere) {
    StockUserInfo s = MakeStock(0x1101, "600036");
    SetStockInfoName("招商银行", &s);
    lists->found = 2;
    v->FindAddUserStock(0, &s, 0, 0);
    EXPECT_EQ(AlertText(), "已存在股票：招商银行");
    lists->found = -2;
    // The earlier alert may still be queued, so silence is shown by an unchanged count.
    auto before = ui::AlertView::queuedAlerts().size();
    v->FindAddUserStock(0, &s, 0, 0);
    EXPECT_EQ(ui::AlertView::queuedAlerts().size(), before);
}

TEST_F(QuoteView, ForcedRefreshReachesOnlyATopQuoteView) {
    QPVUIBaseView::ForceRequestData(nullptr, nullptr);
    EXPECT_EQ(L(), Log{"RequestData -"});
    Push(std::make_shared<ui::ViewController>());
    L().clear();
    QPVUIBaseView::ForceRequestData(nullptr, nullptr);
    EXPECT_TRUE(L().empty());
}
