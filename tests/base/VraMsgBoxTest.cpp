// The message boxes: titles and buttons as each variant builds them, the tag
// and index reported to the delegate, and the self-dismissal on the clock.
#include "base/QPVUIMessage.h"
#include "base/VraMsgBox.h"
#include "platform/testing/HeadlessApp.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the clicks in the order they arrive, so a test can compare the whole list or only the
// latest entry.
struct Pressed : ui::AlertViewDelegate {
    std::vector<std::pair<int, int>> got; // (tag, index)
    void clickedButtonAtIndex(ui::AlertView& a, int i) override { got.emplace_back(int(a.tag()), i); }
};

// The application object and the alerts are shared by the whole process, so both are reset before
// and after each test. A box left up by one test would otherwise be what box() finds in the next.
class VraMsgBoxTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        ui::Application::shared().reset();
        ui::AlertView::resetAll();
        m_window = std::make_shared<ui::Window>();
        m_window->makeKeyAndVisible();
    }
    void tearDownPlatform() override {
        ui::AlertView::resetAll();
        m_window.reset();
        ui::Application::shared().reset();
    }
    // Null when no alert is up, so the tests also use it as a yes or no.
    static std::shared_ptr<ui::AlertView> box() { return ui::AlertView::visibleAlert(); }
    static std::vector<std::string> buttons(const ui::AlertView& a) {
        std::vector<std::string> v;
        for (int i = 0; i < a.numberOfButtons(); ++i)
            v.push_back(a.buttonTitleAtIndex(i));
        return v;
    }
    // A finger on the button, as the user presses it.
    void press(int index) {
        auto a = box();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(a);
        ui::Rect r = a->buttonFrameInWindow(index);
        ui::Point p(r.midX(), r.midY());
        // Both phases carry touch id 1 and the same point, the middle of the button, so together
        // they make one complete tap.
        m_window->sendTouches({{1, ui::TouchPhase::Began, p}});
        m_window->sendTouches({{1, ui::TouchPhase::Ended, p}});
    }
    std::shared_ptr<ui::Window> m_window;
};

TEST_F(VraMsgBoxTest, EachVariantBuildsItsButtons) {
    Pressed d;
    // The lambdas below hold references to these lists, which therefore have to live until the
    // loop has run. The list none is empty but not null, and still yields one 确定 button.
    const std::vector<std::string> one{"知道了"}, none{}, three{"放弃", "重试", "详情"};
    struct Case {
        const char* name;
        std::function<void()> show;
        std::vector<std::string> buttons;
        ui::TextAlignment align;
    };
    // A delegate changes the buttons: VraMsgBox2 offers 是 and 否 with one but 确定 and 取消 without,
    // and VraMsgBox6 drops to a single 确定 without. The last argument of VraMsgBox6 picks the
    // alignment, 0 for left and 2 for right; in VraMsgBox7 the fourth does, 0 for left and 1 for
    // centre.
    const std::vector<Case> cases = {
        {"VraMsgBox", [] { VraMsgBox("连接失败"); }, {"确定"}, ui::TextAlignment::Center},
        {"VraMsgBox2 delegate", [&] { VraMsgBox2("删除自选股?", &d); }, {"是", "否"}, ui::TextAlignment::Center},
        {"VraMsgBox2 alone", [] { VraMsgBox2("删除自选股?", nullptr); }, {"确定", "取消"}, ui::TextAlignment::Center},
        {"VraMsgBox6 delegate", [&] { VraMsgBox6("确认委托?", &d, 5, 0); }, {"确定", "取消"}, ui::TextAlignment::Left},
        {"VraMsgBox6 alone", [] { VraMsgBox6("已提交", nullptr, 5, 2); }, {"确定"}, ui::TextAlignment::Right},
        {"VraMsgBox7 one title", [&] { VraMsgBox7("x", &d, &one, 1, 0); }, {"知道了"}, ui::TextAlignment::Center},
        {"VraMsgBox7 empty list", [&] { VraMsgBox7("x", &d, &none, 1, 0); }, {"确定"}, ui::TextAlignment::Center},
        {"VraMsgBox7 list", [&] { VraMsgBox7("x", &d, &three, 0, 0); }, three, ui::TextAlignment::Left},
        {"VraMsgBox4", [&] { VraMsgBox4("x", &d, nullptr); }, {"确定", "取消"}, ui::TextAlignment::Center},
        {"AfxVraMsgBoxEx", [] { AfxVraMsgBoxEx("正在重连服务器⋯⋯", 1, 0); }, {"确定"}, ui::TextAlignment::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's box was never pressed, so it has to be cleared for box() to find this
        // row's.
        ui::AlertView::resetAll();
        c.show();
        auto a = box();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->title(), "系统提示");
        EXPECT_EQ(buttons(*a), c.buttons);
        EXPECT_EQ(a->cancelButtonIndex(), 0);
        EXPECT_EQ(a->messageAlignment(), c.align);
    }
}

TEST_F(VraMsgBoxTest, NullMessagesShowNothing) {
    VraMsgBox(nullptr);
    VraMsgBox2(nullptr, nullptr);
    // The cast gives the null a C string type, which settles the form being called.
    VraMsgBox6(static_cast<const char*>(nullptr), nullptr, 1, 1);
    AfxVraMsgBoxEx(static_cast<const char*>(nullptr), 1, 0x103);
    EXPECT_TRUE(ui::AlertView::queuedAlerts().empty());
}

TEST_F(VraMsgBoxTest, DelegateHearsTagAndIndex) {
    Pressed d;
    VraMsgBox6("确认撤单?", &d, 3458, 1);
    press(1);
    EXPECT_EQ(d.got, (std::vector<std::pair<int, int>>{{3458, 1}}));
    VraMsgBox2("删除自选股?", &d);
    press(0);
    // VraMsgBox2 takes no tag, so its delegate hears tag 0.
    EXPECT_EQ(d.got.back(), std::make_pair(0, 0)) << "是 is button 0";
    // Without a delegate nobody hears either button.
    VraMsgBox2("x", nullptr);
    press(1);
    // Still the two clicks from above: the third box closed without adding one.
    EXPECT_EQ(d.got.size(), 2u);
    EXPECT_FALSE(box());
}

TEST_F(VraMsgBoxTest, DelegateGoneWhileTheBoxIsUp) {
    auto d = std::make_unique<Pressed>();
    VraMsgBox6("x", d.get(), 1, 1);
    // The test does not tell the box that its delegate is gone, so a plain pointer kept by the box
    // would dangle here. The press still has to close the box.
    d.reset(); // the screen was closed
    press(0);  // must not reach it
    EXPECT_FALSE(box());
}

TEST_F(VraMsgBoxTest, CStringsThatAreNotUtf8AreReadBytePerCharacter) {
    VraMsgBox("caf\xe9");
    ASSERT_TRUE(box());
    // The lone byte E9 cannot end a UTF-8 string, so it is taken as character U+00E9, which is C3
    // A9 in UTF-8. The valid UTF-8 text further down passes unchanged.
    EXPECT_EQ(box()->message(), "caf\xc3\xa9");
    ui::AlertView::resetAll();
    VraMsgBox("涨停");
    EXPECT_EQ(box()->message(), "涨停");
}

TEST_F(VraMsgBoxTest, SelfDismissalOnTheClock) {
    struct Case {
        int n;
        double closesAfter; // < 0: never
    };
    // The last argument is not a plain delay: 2 closes after 2, but 0x103 after 4, 255 at once,
    // and both 0 and 256 leave the box up.
    for (const Case& c : {Case{0x103, 4}, Case{256, -1}, Case{255, 0}, Case{0, -1}, Case{2, 2}}) {
        SCOPED_TRACE(c.n);
        ui::AlertView::resetAll();
        AfxVraMsgBoxEx("正在重连服务器⋯⋯", 1, c.n);
        ASSERT_TRUE(box());
        if (c.closesAfter > 0) {
            // Stops just short of the limit and then steps over it, so closing too early fails as
            // well as too late: for 0x103 the box is up at 3.99 and gone at 4.
            advance(c.closesAfter - 0.01);
            EXPECT_TRUE(box());
            advance(0.01);
            EXPECT_FALSE(box());
        } else if (c.closesAfter == 0) {
            // Even with no delay the box is up when the call returns; it goes once the clock is
            // run, without time passing.
            advance(0);
            EXPECT_FALSE(box());
        } else {
            advance(600);
            EXPECT_TRUE(box());
        }
    }
}

TEST_F(VraMsgBoxTest, TimerAfterTheUserClosedTheBoxDoesNothing) {
    AfxVraMsgBoxEx("正在重连服务器⋯⋯", 1, 0x103);
    press(0);
    EXPECT_FALSE(box());
    // A later box is not closed by the earlier one's timer.
    VraMsgBox6("下一个", nullptr, 9, 1);
    // Runs past 4, when the pressed box would have closed itself. Tag 9 then shows that the box
    // still up is the second one.
    advance(5);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->tag(), 9);
}

TEST(QPVUIMessageTest, StartsAtZeroAndStoresItsFields) {
    QPVUIMessage m;
    EXPECT_EQ(m.m_nMsgType, 0u);
    EXPECT_EQ(m.m_wParam, 0u);
    EXPECT_EQ(m.m_lParam, 0u);
    m.setM_nMsgType(3599);
    m.setM_wParam(7);
    // The largest value has every bit set, so a field narrower than a pointer would lose part of
    // it.
    m.setM_lParam(std::uintptr_t(-1));
    EXPECT_EQ(m.m_nMsgType, 3599u);
    EXPECT_EQ(m.m_wParam, 7u);
    EXPECT_EQ(m.m_lParam, std::uintptr_t(-1));
}

} // namespace
