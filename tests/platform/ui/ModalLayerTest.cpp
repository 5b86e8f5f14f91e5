// The modal layer as the app shell meets it: boxes and sheets above content
// added later, keys held while a box is up, and fixtures that start without
// leftover boxes.
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

std::vector<std::string>* g_log = nullptr;

void note(const std::string& s) {
    if (g_log)
        g_log->push_back(s);
}

class Screen : public ViewController {
public:
    explicit Screen(std::string name) : m_name(std::move(name)) { setTitle(m_name); }
    ~Screen() override { note(m_name + ".released"); }
    void viewWillAppear(bool) override { note(m_name + ".willAppear"); }
    void viewDidAppear(bool) override { note(m_name + ".didAppear"); }
    void viewWillDisappear(bool) override { note(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { note(m_name + ".didDisappear"); }
private:
    std::string m_name;
};

class Answers : public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView&, int i) override { clicked.push_back(i); }
    std::vector<int> clicked;
};

class ModalLayerTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        g_log = &log;
    }
    void tearDownPlatform() override {
        g_log = nullptr;
        UiTest::tearDownPlatform();
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

TEST_F(ModalLayerTest, ModalLayerStaysAboveWhatTheShellAddsLaterAndBlocksKeys) {
    auto root = std::make_shared<Screen>("A");
    auto nav = std::make_shared<NavigationController>(root);
    window().addSubview(nav->view());
    nav->pushViewController(std::make_shared<Screen>("B"), false);
    auto field = std::make_shared<TextField>(Rect(10, 10, 200, 30));
    nav->topViewController()->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    take();

    Answers answers;
    auto alert = std::make_shared<AlertView>("系统提示", "连接中断", &answers, "确定");
    alert->show();
    auto sheet = std::make_shared<ActionSheet>("  ", nullptr, "取消");
    sheet->showInView(nav->view().get());
    EXPECT_TRUE(take().empty()) << "boxes and sheets cause no appearance callbacks";

    // The shell adds a busy cover over everything after the box opened, by
    // every way of adding a subview.
    int coverTouches = 0;
    class Cover : public View {
    public:
        using View::View;
        int* count = nullptr;
        void touchesBegan(const TouchSet&, const Event*) override { ++*count; }
    };
    auto cover = std::make_shared<Cover>(window().bounds());
    cover->count = &coverTouches;
    window().addSubview(cover);
    auto badge = std::make_shared<View>(Rect(0, 0, 10, 10));
    window().insertSubview(badge, 1000);
    window().bringSubviewToFront(cover.get());
    window().exchangeSubviews(0, window().subviews().size() - 1);
    const auto& subs = window().subviews();
    ASSERT_GE(subs.size(), 5u);
    EXPECT_EQ(subs[subs.size() - 1].get(), alert->superview()) << "the alert's overlay on top";
    EXPECT_EQ(subs[subs.size() - 2].get(), sheet->superview()) << "then the sheet's";

    // Keys: Esc does not pop the screen behind, typing does not reach its field.
    pressKey(Key::Escape);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    typeText("12");
    commitText("中");
    EXPECT_EQ(field->text(), "");

    // The box answers the tap; the cover under it hears nothing.
    tap(Point(alert->buttonFrameInWindow(0).midX(), alert->buttonFrameInWindow(0).midY()));
    EXPECT_EQ(answers.clicked, std::vector<int>{0});
    EXPECT_EQ(coverTouches, 0);
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);

    // With the modal layer gone the keys work again.
    typeText("7");
    EXPECT_EQ(field->text(), "7");
    cover->removeFromSuperview();
    pressKey(Key::Escape);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ModalLayerTest, FixtureStartsWithoutBoxesLeftByAnEarlierTest) {
    auto alert = std::make_shared<AlertView>("系统提示", "一", nullptr, "确定");
    alert->show();
    auto second = std::make_shared<AlertView>("系统提示", "二", nullptr, "确定");
    second->show();
    auto sheet = std::make_shared<ActionSheet>("菜单", nullptr, "取消");
    sheet->showInView(nullptr);
    ASSERT_EQ(AlertView::queuedAlerts().size(), 2u);
    // What the next test's fixture goes through.
    tearDownPlatform();
    setUpPlatform();
    EXPECT_TRUE(AlertView::queuedAlerts().empty());
    EXPECT_FALSE(AlertView::visibleAlert());
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
    // A new box shows at once, not behind the old ones.
    auto fresh = std::make_shared<AlertView>("系统提示", "三", nullptr, "确定");
    fresh->show();
    EXPECT_TRUE(fresh->isVisible());
}

} // namespace
