// What the app shell and the screens ask of the kit beyond the basics: the
// modal layer over content added later, keys while a box is up, screens that
// push or pop from their rotation hooks, paging views settling on a page, and
// fixtures that start without leftover boxes.
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    bool shouldAutorotateToInterfaceOrientation(Orientation o) override {
        note(m_name + ".should");
        if (onShould)
            return onShould(o);
        return true;
    }
    void willAnimateRotationToInterfaceOrientation(Orientation, double) override {
        note(m_name + ".willAnimate");
        if (onRotate)
            onRotate();
        // Still a live object here, even when the hook popped this screen.
        note(m_name + ".afterRotate");
    }
    std::function<bool(Orientation)> onShould;
    std::function<void()> onRotate;

private:
    std::string m_name;
};

class Answers : public AlertViewDelegate {
public:
    void clickedButtonAtIndex(AlertView&, int i) override { clicked.push_back(i); }
    std::vector<int> clicked;
};

class ReviewShellNeedsTest : public qpvtest::UiTest {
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

TEST_F(ReviewShellNeedsTest, ModalLayerStaysAboveWhatTheShellAddsLaterAndBlocksKeys) {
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

TEST_F(ReviewShellNeedsTest, FixtureStartsWithoutBoxesLeftByAnEarlierTest) {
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

TEST_F(ReviewShellNeedsTest, RotationHooksMayPushOrPopAndTheLandscapeFramesFollow) {
    auto root = std::make_shared<Screen>("Home");
    auto nav = std::make_shared<NavigationController>(root);
    window().addSubview(nav->view());
    auto trend = std::make_shared<Screen>("Trend");
    nav->pushViewController(trend, false);
    std::weak_ptr<Screen> landscapeWeak;
    // The portrait page pushes its landscape page from inside the question.
    trend->onShould = [&](Orientation o) {
        if (!isLandscape(o))
            return false;
        auto land = std::make_shared<Screen>("Land");
        land->onShould = [](Orientation) { return true; };
        // Turning back, the landscape page pops itself from its own hook.
        land->onRotate = [raw = land.get()] {
            if (!isLandscape(Application::shared().statusBarOrientation()))
                raw->navigationController()->popViewControllerAnimated(false);
        };
        landscapeWeak = land;
        nav->pushViewController(land, false);
        return true;
    };
    take();
    pressShortcut('r'); // Ctrl+R on the desktop
    EXPECT_TRUE(isLandscape(Application::shared().statusBarOrientation()));
    EXPECT_EQ(take(), (std::vector<std::string>{"Trend.should", "Trend.willDisappear", "Land.willAppear",
                                                "Trend.didDisappear", "Land.didAppear", "Land.willAnimate",
                                                "Land.afterRotate"}))
        << "the screen on top after the question is the one told";
    EXPECT_EQ(window().frame(), Rect(0, 0, 480, 320));
    EXPECT_EQ(Application::shared().applicationFrame(), Rect(0, 20, 480, 300));
    EXPECT_EQ(nav->navigationBar().frame(), Rect(0, 0, 480, 32));
    ASSERT_TRUE(landscapeWeak.lock());
    EXPECT_EQ(landscapeWeak.lock()->view()->frame(), Rect(0, 32, 480, 268));

    pressShortcut('r');
    std::vector<std::string> back = take();
    ASSERT_GE(back.size(), 3u);
    EXPECT_EQ(back.front(), "Land.should");
    // It popped itself, its hook ran to the end, and only then was it let go.
    auto at = [&](const std::string& s) { return std::find(back.begin(), back.end(), s) - back.begin(); };
    EXPECT_LT(at("Land.afterRotate"), at("Land.released"));
    EXPECT_LT(at("Trend.didAppear"), at("Land.afterRotate"));
    EXPECT_FALSE(landscapeWeak.lock());
    EXPECT_EQ(nav->topViewController(), trend.get());
    EXPECT_EQ(trend->view()->frame(), Rect(0, 44, 320, 416));
}

class PagingLog : public ScrollViewDelegate {
public:
    void scrollViewDidEndDragging(ScrollView& sv, bool decelerate) override {
        events.push_back(decelerate ? "endDrag+decelerate" : "endDrag");
        deceleratingAtEnd = sv.isDecelerating();
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willDecelerate"); }
    void scrollViewDidEndDecelerating(ScrollView& sv) override {
        events.push_back("didEndDecelerating@" + std::to_string(int(sv.contentOffset().x)));
    }
    std::vector<std::string> events;
    bool deceleratingAtEnd = false;
};

TEST_F(ReviewShellNeedsTest, APagingViewSettlesOnItsPageAndSaysWhenItStops) {
    auto pages = std::make_shared<ScrollView>(Rect(0, 20, 320, 156));
    pages->setPagingEnabled(true);
    pages->setContentSize(Size(3 * 320, 156));
    pages->setShowsHorizontalScrollIndicator(false);
    PagingLog paging;
    pages->setDelegate(&paging);
    window().addSubview(pages);

    drag(Point(250, 100), Point(150, 100)); // a third of a page to the left
    EXPECT_EQ(paging.events, (std::vector<std::string>{"endDrag+decelerate", "willDecelerate"}));
    EXPECT_TRUE(pages->isDecelerating());
    EXPECT_FLOAT_EQ(pages->contentOffset().x, 320) << "the model is on the page at once";
    advance(1.0);
    EXPECT_FALSE(pages->isDecelerating());
    EXPECT_EQ(paging.events.back(), "didEndDecelerating@320");

    pages->setDelegate(nullptr);
}

} // namespace
