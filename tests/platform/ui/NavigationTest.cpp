// Screens on the navigation stack: the order of the appearance callbacks,
// lazy views, the bar's items at the frames the screens give, and toolbars.
#include "Kit2Fixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <algorithm>
#include <functional>
#include <memory>

using namespace ui;

namespace {

std::vector<std::string>* g_log = nullptr;

class Screen : public ViewController {
public:
    explicit Screen(std::string name) : m_name(std::move(name)) { setTitle(m_name); }
    ~Screen() override {
        if (g_log)
            g_log->push_back(m_name + ".released");
    }
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    bool shouldAutorotateToInterfaceOrientation(Orientation) override { return true; }
    void willAnimateRotationToInterfaceOrientation(Orientation, double) override { note("rotated"); }

private:
    void note(const std::string& what) {
        if (g_log)
            g_log->push_back(m_name + "." + what);
    }
    std::string m_name;
};

class Observer : public NavigationControllerDelegate {
public:
    void willShowViewController(NavigationController& nav, ViewController& vc, bool) override {
        g_log->push_back("willShow " + vc.title() + " top=" + (nav.topViewController() ? nav.topViewController()->title() : ""));
    }
};

class NavigationTest : public Kit2Test {
protected:
    void setUpPlatform() override {
        Kit2Test::setUpPlatform();
        g_log = &log;
    }
    void tearDownPlatform() override {
        g_log = nullptr;
        Kit2Test::tearDownPlatform();
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

TEST_F(NavigationTest, PushPopAndPopToRootCallbacksInOrder) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("A"));
    Observer obs;
    nav->setDelegate(&obs);
    window().addSubview(nav->view());
    EXPECT_EQ(take(), (std::vector<std::string>{"A.viewDidLoad", "A.viewWillAppear", "A.viewDidAppear"}));

    auto b = std::make_shared<Screen>("B");
    ASSERT_TRUE(nav->pushViewController(b, false));
    EXPECT_EQ(take(), (std::vector<std::string>{"B.viewDidLoad", "A.viewWillDisappear", "B.viewWillAppear",
                                                "willShow B top=A", "A.viewDidDisappear", "B.viewDidAppear"}));
    EXPECT_EQ(nav->topViewController(), b.get());
    EXPECT_EQ(b->navigationController(), nav.get());

    // Already on the stack: refused, nothing called.
    EXPECT_FALSE(nav->pushViewController(b, false));
    EXPECT_FALSE(nav->pushViewController(nav->viewControllers().front(), false));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // Pop B: B is released by the stack after the callbacks.
    b.reset();
    nav->popViewControllerAnimated(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"B.viewWillDisappear", "A.viewWillAppear", "willShow A top=B",
                                                "B.viewDidDisappear", "A.viewDidAppear", "B.released"}));
    EXPECT_FALSE(nav->popViewControllerAnimated(false)) << "the root stays";

    // Pop to root over C and D: only D and A hear of it; C goes silently.
    nav->pushViewController(std::make_shared<Screen>("C"), false);
    nav->pushViewController(std::make_shared<Screen>("D"), false);
    take();
    auto popped = nav->popToRootViewControllerAnimated(false);
    ASSERT_EQ(popped.size(), 2u);
    popped.clear();
    EXPECT_EQ(take(), (std::vector<std::string>{"D.viewWillDisappear", "A.viewWillAppear", "willShow A top=D",
                                                "D.viewDidDisappear", "A.viewDidAppear", "C.released",
                                                "D.released"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Pop to a screen in the middle.
    auto e = std::make_shared<Screen>("E");
    nav->pushViewController(e, false);
    nav->pushViewController(std::make_shared<Screen>("F"), false);
    nav->pushViewController(std::make_shared<Screen>("G"), false);
    take();
    EXPECT_TRUE(nav->popToViewController(nullptr, false).empty());
    nav->popToViewController(e.get(), false);
    EXPECT_EQ(take(), (std::vector<std::string>{"G.viewWillDisappear", "E.viewWillAppear", "willShow E top=G",
                                                "G.viewDidDisappear", "E.viewDidAppear", "F.released",
                                                "G.released"}));
    nav->setDelegate(nullptr);
}

TEST_F(NavigationTest, ViewLoadsBeforePushAndOnlyOnceAndOffScreenIsSilent) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("A"));
    auto b = std::make_shared<Screen>("B");
    EXPECT_FALSE(b->isViewLoaded());
    const auto& v = b->view(); // a screen touching its view before the push
    EXPECT_TRUE(b->isViewLoaded());
    EXPECT_EQ(take(), std::vector<std::string>{"B.viewDidLoad"});
    EXPECT_EQ(v->viewController(), b.get());
    // Not in a window: the stack changes, nobody appears.
    nav->pushViewController(b, false);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(nav->topViewController(), b.get());
    // On screen now: the top appears; views fill the area under the bar.
    window().addSubview(nav->view());
    EXPECT_EQ(take(), (std::vector<std::string>{"B.viewWillAppear", "B.viewDidAppear"}));
    EXPECT_FALSE(nav->viewControllers().front()->isViewLoaded()) << "the screen below loads when it shows";
    EXPECT_EQ(nav->view()->frame(), Rect(0, 20, 320, 460));
    EXPECT_EQ(b->view()->frame(), Rect(0, 44, 320, 416));
    EXPECT_EQ(b->view()->superview(), nav->view().get());
    EXPECT_EQ(b->view()->nextResponder(), b.get());
    EXPECT_EQ(b->nextResponder(), nav->view().get());
    nav->view()->removeFromSuperview();
    EXPECT_EQ(take(), (std::vector<std::string>{"B.viewWillDisappear", "B.viewDidDisappear"}));
}

TEST_F(NavigationTest, BarShowsItemsAtTheFramesGivenAndBackPops) {
    auto a = std::make_shared<Screen>("首页");
    auto nav = std::make_shared<NavigationController>(a);
    nav->navigationBar().setBarStyle(BarStyle::Black);
    window().addSubview(nav->view());

    auto b = std::make_shared<Screen>("行情设置");
    nav->pushViewController(b, false);
    display();
    // A back button to the screen below, which pops.
    ASSERT_TRUE(nav->navigationBar().backButton());
    EXPECT_TRUE(findText("首页"));
    EXPECT_TRUE(findText("行情设置"));
    tap(*nav->navigationBar().backButton());
    EXPECT_EQ(nav->topViewController(), a.get());

    // The screens' own title view and buttons: the title view at its frame,
    // the left item's view at x 5, the right one at 320 - 5 - width.
    auto c = std::make_shared<Screen>("C");
    auto titleView = std::make_shared<View>(Rect(-10, 0, 340, 44));
    auto name = std::make_shared<Label>(Rect(75, 0, 90, 44));
    name->setText("浦发银行");
    name->setTextColor(gfx::Color(1, 1, 0));
    titleView->addSubview(name);
    c->navigationItem().setTitleView(titleView);
    c->navigationItem().setHidesBackButton(true);
    int leftTaps = 0;
    auto left = std::make_shared<Button>(Rect(0, 7, 70, 30));
    left->setTitle("上证领先");
    left->addTarget(ControlEventTouchUpInside, [&](Control&, const Event*) { ++leftTaps; });
    c->navigationItem().setLeftBarButtonItem(BarButtonItem::withCustomView(left));
    int saves = 0;
    auto save = BarButtonItem::withSystemItem(BarButtonSystemItem::Save, [&](BarButtonItem&) { ++saves; });
    c->navigationItem().setRightBarButtonItem(save);
    nav->pushViewController(c, false);
    display();
    // Too wide to sit between the items: it starts after the left one, its own size kept.
    EXPECT_EQ(titleView->frame(), Rect(80, 0, 340, 44));
    EXPECT_EQ(left->frame(), Rect(5, 7, 70, 30));
    EXPECT_FALSE(nav->navigationBar().backButton()) << "hidden when asked";
    View* right = nav->navigationBar().rightView();
    ASSERT_TRUE(right);
    EXPECT_FLOAT_EQ(right->frame().maxX(), 315);
    auto shown = findText("浦发银行");
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->rect.x() >= 65 ? 1 : 0, 1); // (-10 + 75) in window coordinates, centred text
    EXPECT_TRUE(findText("保存"));
    tap(*left);
    tap(*right);
    EXPECT_EQ(leftTaps, 1);
    EXPECT_EQ(saves, 1);
    // The desktop's Esc works the left item when there is no back button.
    pressKey(Key::Escape);
    EXPECT_EQ(leftTaps, 2);

    // Changing the item changes the bar at once.
    c->navigationItem().setRightBarButtonItem(nullptr);
    EXPECT_FALSE(nav->navigationBar().rightView());
    snapshot("kit2_navigation_bar_black");
}

TEST_F(NavigationTest, RotationGoesToTheScreenOnTopAndTheBarFollows) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("A"));
    window().addSubview(nav->view());
    take();
    ASSERT_TRUE(rotate(Orientation::LandscapeRight));
    EXPECT_EQ(take(), std::vector<std::string>{"A.rotated"});
    EXPECT_EQ(nav->navigationBar().frame(), Rect(0, 0, 480, 32));
    EXPECT_EQ(nav->topViewController()->view()->frame(), Rect(0, 32, 480, 268));
    rotate(Orientation::Portrait);
}

TEST_F(NavigationTest, ToolbarKeepsCustomFramesAndLaysOutTheRest) {
    auto bar = std::make_shared<Toolbar>(Rect(0, 372, 320, 44));
    bar->setBarStyle(BarStyle::Black);
    screen()->addSubview(bar);
    // Buttons placed by the screens' own formula: third of four at 155, last of six at 261.67.
    auto third = std::make_shared<Button>(Rect(155, 0, 80, 44));
    third->setTitle("上页");
    auto sixth = std::make_shared<Button>(Rect(261.67f, 0, 66, 44));
    sixth->setTitle("返回");
    int taps = 0;
    sixth->addTarget(ControlEventTouchUpInside, [&](Control&, const Event*) { ++taps; });
    auto i3 = BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace);
    i3->setCustomView(third);
    auto i6 = BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace);
    i6->setCustomView(sixth);
    bar->setItems({i3, i6});
    display();
    EXPECT_EQ(third->frame(), Rect(155, 0, 80, 44));
    EXPECT_EQ(sixth->frame(), Rect(261.67f, 0, 66, 44));
    tap(*sixth);
    EXPECT_EQ(taps, 1);

    // A caption item alone: 310 wide, centred, disabled (a tap does nothing).
    int captionTaps = 0;
    auto caption = BarButtonItem::withTitle("沐 晖 交 易 行 情", BarButtonItemStyle::Plain,
                                            [&](BarButtonItem&) { ++captionTaps; });
    caption->setWidth(310);
    caption->setEnabled(false);
    bar->setItems({caption});
    EXPECT_EQ(bar->frameForItem(caption.get()), Rect(5, 0, 310, 44));
    tap(Point(160, 20 + 372 + 22));
    EXPECT_EQ(captionTaps, 0);
    caption->setEnabled(true);
    tap(Point(160, 20 + 372 + 22));
    EXPECT_EQ(captionTaps, 1);

    // Titles spread by a flexible space.
    auto ok = BarButtonItem::withTitle("确定", BarButtonItemStyle::Bordered);
    auto cancel = BarButtonItem::withTitle("取消", BarButtonItemStyle::Bordered);
    bar->setItems({ok, BarButtonItem::withSystemItem(BarButtonSystemItem::FlexibleSpace), cancel});
    EXPECT_FLOAT_EQ(bar->frameForItem(ok.get()).x(), 6);
    EXPECT_FLOAT_EQ(bar->frameForItem(cancel.get()).maxX(), 314);
    EXPECT_TRUE(findText("取消"));
}

} // namespace

namespace {
// A screen that lays out its bottom toolbar in viewDidLoad, as most screens do.
class ToolbarScreen : public ViewController {
public:
    void viewDidLoad() override {
        loadedAt = view()->frame();
        bar = std::make_shared<Toolbar>(Rect(0, 372, 320, 44));
        view()->addSubview(bar);
    }
    Rect loadedAt;
    std::shared_ptr<Toolbar> bar;
};
} // namespace

TEST_F(NavigationTest, AToolbarBuiltInViewDidLoadStaysAtTheBottomOfAPushedScreen) {
    auto nav = std::make_shared<NavigationController>(std::make_shared<Screen>("A"));
    window().addSubview(nav->view());
    // Loaded by the push: at the content frame under the bar from the start.
    auto pushed = std::make_shared<ToolbarScreen>();
    ASSERT_TRUE(nav->pushViewController(pushed, false));
    EXPECT_EQ(pushed->loadedAt, Rect(0, 44, 320, 416));
    // Touched before the push (the page registry does): loaded at the
    // application frame, then resized by the push; the bar keeps its place.
    auto early = std::make_shared<ToolbarScreen>();
    early->view();
    EXPECT_EQ(early->loadedAt, Rect(0, 20, 320, 460));
    ASSERT_TRUE(nav->pushViewController(early, false));
    for (auto* s : {pushed.get(), early.get()}) {
        EXPECT_EQ(s->bar->frame(), Rect(0, 372, 320, 44));
        EXPECT_EQ(s->bar->autoresizingMask(), unsigned(AutoresizingNone));
    }
    EXPECT_FLOAT_EQ(early->bar->convertRectToView(early->bar->bounds(), nullptr).maxY(), 480);
    nav->popViewControllerAnimated(false);
    EXPECT_FLOAT_EQ(pushed->bar->convertRectToView(pushed->bar->bounds(), nullptr).maxY(), 480);
}

namespace {
// A screen whose rotation hooks a test sets, noting every callback and the
// end of its own rotation hook.
class HookedScreen : public ViewController {
public:
    explicit HookedScreen(std::string name) : m_name(std::move(name)) { setTitle(m_name); }
    ~HookedScreen() override { note(m_name + ".released"); }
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
    static void note(const std::string& s) {
        if (g_log)
            g_log->push_back(s);
    }
    std::string m_name;
};
} // namespace

TEST_F(NavigationTest, RotationHooksMayPushOrPopAndTheLandscapeFramesFollow) {
    auto root = std::make_shared<HookedScreen>("Home");
    auto nav = std::make_shared<NavigationController>(root);
    window().addSubview(nav->view());
    auto trend = std::make_shared<HookedScreen>("Trend");
    nav->pushViewController(trend, false);
    std::weak_ptr<HookedScreen> landscapeWeak;
    // The portrait page pushes its landscape page from inside the question.
    trend->onShould = [&](Orientation o) {
        if (!isLandscape(o))
            return false;
        auto land = std::make_shared<HookedScreen>("Land");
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
