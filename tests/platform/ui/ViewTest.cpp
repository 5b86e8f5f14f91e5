// The view tree: hit-testing, touches and their forwarding, tap counts, the
// first responder, rotation and repainting of dirty areas.
#include "platform/testing/UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui;

namespace {

// Records the touch calls it gets; optionally handles them instead of passing them on.
class TouchLog : public View {
public:
    // Several views may share one log, which is how a test sees the order of calls between them.
    // The view keeps only the pointer, so the log must outlive it.
    explicit TouchLog(const Rect& f, std::vector<std::string>* log, std::string name, bool handles = true)
        : View(f), m_log(log), m_name(std::move(name)), m_handles(handles) {}
    // Calling the base is what passes a touch on to the next responder, so a view that handles
    // touches does not call it. The other three overrides work the same way.
    void touchesBegan(const TouchSet& t, const Event* e) override {
        if (note("began", t))
            View::touchesBegan(t, e);
    }
    void touchesMoved(const TouchSet& t, const Event* e) override {
        if (note("moved", t))
            View::touchesMoved(t, e);
    }
    void touchesEnded(const TouchSet& t, const Event* e) override {
        if (note("ended", t))
            View::touchesEnded(t, e);
    }
    void touchesCancelled(const TouchSet& t, const Event* e) override {
        if (note("cancelled", t))
            View::touchesCancelled(t, e);
    }
    // Keeps the area it was asked to draw, in the view's own coordinates, so a test can tell a
    // partial repaint from a full one.
    void drawRect(const Rect& r) override {
        ++draws;
        lastDrawRect = r;
    }
    // These four lists grow together, one entry for each call that carries a touch, so one index
    // gives the touch, its tap count and its positions at that call.
    std::vector<const Touch*> touches;
    std::vector<int> tapCounts;
    std::vector<Point> locations, previous;
    int draws = 0;
    Rect lastDrawRect;

private:
    // Answers whether to pass the touches on.
    bool note(const char* what, const TouchSet& t) {
        m_log->push_back(m_name + ":" + what);
        // A call without a touch is still logged but adds nothing to the lists, so their indices
        // match the log only while each call carries a touch and one view writes to it.
        if (Touch* one = t.anyObject()) {
            touches.push_back(one);
            tapCounts.push_back(one->tapCount());
            // The same touch object serves the whole gesture and moves with the finger, so its
            // position has to be copied during the call.
            locations.push_back(one->locationInView(this));
            previous.push_back(one->previousLocationInView(this));
        }
        // Turned round on purpose: a view that handles the touch answers false, and the caller
        // then skips the base.
        return !m_handles;
    }
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_handles;
};

class ViewTest : public qpvtest::UiTest {
protected:
    std::vector<std::string> log;
};

} // namespace

TEST_F(ViewTest, HitTestingSkipsHiddenTransparentDisabledAndNonInteractiveViews) {
    auto back = std::make_shared<TouchLog>(Rect(0, 20, 320, 460), &log, "back");
    window().addSubview(back);
    // A row's lambda captures nothing and so converts to a plain function pointer.
    struct Case {
        const char* name;
        void (*spoil)(View&);
    } cases[] = {
        {"visible", [](View&) {}},
        {"hidden", [](View& v) { v.setHidden(true); }},
        {"transparent", [](View& v) { v.setAlpha(0.005f); }},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }},
        {"disabled control", [](View& v) { static_cast<Control&>(v).setEnabled(false); }},
    };
    for (auto& c : cases) {
        auto front = std::make_shared<Control>(Rect(10, 10, 100, 100));
        // A child of a skipped view is skipped with it.
        auto child = std::make_shared<View>(Rect(10, 10, 20, 20));
        front->addSubview(child);
        back->addSubview(front);
        c.spoil(*front);
        // The point lies in the child: (35, 55) in the window is (35, 35) in back, (25, 25) in
        // front and (15, 15) in the child, which is 20 by 20. When front is skipped, back is the
        // next view under it.
        View* hit = window().hitTest(Point(35, 55), nullptr);
        if (std::string(c.name) == "visible")
            EXPECT_EQ(hit, child.get()) << c.name;
        else
            EXPECT_EQ(hit, back.get()) << c.name;
        // Otherwise the view of the "visible" row would stay in back and could take the hits meant
        // for later rows.
        front->removeFromSuperview();
    }
    // Outside the window's subviews the window itself answers; outside it, nothing.
    EXPECT_EQ(window().hitTest(Point(5, 5), nullptr), &window());
    EXPECT_EQ(window().hitTest(Point(-1, 5), nullptr), nullptr);
}

TEST_F(ViewTest, HitTestingFollowsTransformsAndBoundsOrigin) {
    auto scroller = std::make_shared<View>(Rect(0, 100, 320, 100));
    scroller->setBounds(Rect(0, 50, 320, 100)); // content moved up by 50
    auto row = std::make_shared<View>(Rect(0, 100, 320, 40));
    scroller->addSubview(row);
    window().addSubview(scroller);
    // Row top at 100 in content = 100 + 100 - 50 = 150 on screen.
    EXPECT_EQ(window().hitTest(Point(10, 155), nullptr), row.get());
    // Five points above the row: 145 on screen is 95 in content, and the row begins at 100.
    EXPECT_EQ(window().hitTest(Point(10, 145), nullptr), scroller.get());
    // The way back through the shifted bounds: 155 on screen less the row's top at 150 leaves 5.
    Point p = row->convertPointFromView(Point(10, 155), nullptr);
    EXPECT_FLOAT_EQ(p.y, 5);

    auto scaled = std::make_shared<View>(Rect(100, 300, 100, 100));
    scaled->setTransform(Transform::scale(0.5f, 0.5f)); // about its centre: covers 125..175
    window().addSubview(scaled);
    EXPECT_EQ(window().hitTest(Point(130, 330), nullptr), scaled.get());
    // Inside the rectangle given at construction but outside the scaled one, so the hit must
    // follow the transform.
    EXPECT_EQ(window().hitTest(Point(110, 310), nullptr), &window());
    // The frame reports the area after the transform: half of 100 is 50, and each side moves in by
    // 25.
    EXPECT_EQ(scaled->frame(), Rect(125, 325, 50, 50));
}

TEST_F(ViewTest, UnhandledTouchesTravelUpTheResponderChainWithTheSameTouch) {
    auto parent = std::make_shared<TouchLog>(Rect(0, 20, 320, 200), &log, "parent");
    auto child = std::make_shared<TouchLog>(Rect(10, 10, 100, 100), &log, "child", /*handles=*/false);
    parent->addSubview(child);
    window().addSubview(parent);

    // Two steps give one began, two moved and one ended, each seen first by the child and then by
    // its parent.
    drag(Point(50, 60), Point(250, 300), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"child:began", "parent:began", "child:moved", "parent:moved",
                                             "child:moved", "parent:moved", "child:ended", "parent:ended"}));
    // One touch object for the whole gesture, delivered to both; it stays with
    // the view it began in although the finger left it.
    ASSERT_EQ(parent->touches.size(), 4u);
    for (auto* t : parent->touches)
        EXPECT_EQ(t, parent->touches.front());
    EXPECT_EQ(child->touches, parent->touches);
    // Locations in the receiver's own coordinates; previous is the last one.
    EXPECT_EQ(child->locations[0], Point(40, 30));
    EXPECT_EQ(child->locations.back(), Point(240, 270));
    // Index 2 is the second move, the last call before the finger lifts.
    EXPECT_EQ(child->previous.back(), child->locations[2]);
    EXPECT_EQ(window().activeTouchCount(), 0u);
}

TEST_F(ViewTest, TapCountsGrowForQuickTapsAtOnePlace) {
    auto v = std::make_shared<TouchLog>(Rect(0, 20, 320, 460), &log, "v");
    window().addSubview(v);
    tap(Point(100, 100));
    tap(Point(102, 101)); // no time passed, near: second tap
    doubleTap(Point(100, 100)); // third and fourth
    advance(1.0);
    tap(Point(100, 100)); // too late: a new first tap
    tap(Point(200, 300)); // too far
    drag(Point(100, 100), Point(100, 200));
    tap(Point(100, 200)); // after a drag, not a second tap
    std::vector<int> began;
    // Only this view writes to the log and each call carries a touch, so an entry's index is also
    // its index in tapCounts. Filtering on "began" leaves one count per gesture.
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == "v:began")
            began.push_back(v->tapCounts[i]);
    // The drag's own touch counts 1 because it starts far from the tap before it. The last tap
    // also counts 1, although it lands where the drag ended.
    EXPECT_EQ(began, (std::vector<int>{1, 2, 3, 4, 1, 1, 1, 1}));
}

TEST_F(ViewTest, TwoFingersGiveTwoTouchesOnAMultiTouchView) {
    auto v = std::make_shared<TouchLog>(Rect(0, 20, 320, 460), &log, "v");
    v->setMultipleTouchEnabled(true);
    window().addSubview(v);
    std::vector<std::size_t> counts;
    class Pinch : public View {
    public:
        using View::View;
        void touchesMoved(const TouchSet&, const Event* e) override { counts.push_back(e->allTouches().count()); }
        std::vector<std::size_t> counts;
    };
    auto p = std::make_shared<Pinch>(Rect(0, 20, 320, 460));
    p->setMultipleTouchEnabled(true);
    // Added after v and of the same size, so it lies on top and takes the touches.
    window().addSubview(p);
    pinch(Point(160, 240), 40, 140, 3);
    // Three steps give three calls, not six: the moves of both fingers arrive together.
    ASSERT_EQ(p->counts.size(), 3u);
    EXPECT_EQ(p->counts[0], 2u);

    // Without multi-touch a second finger on the same view is not delivered.
    p->setMultipleTouchEnabled(false);
    p->counts.clear();
    // Sends raw touches, the first number telling the fingers apart, so that one finger can stay
    // down while another arrives.
    qpvtest::ui_input::touch({{1, TouchPhase::Began, Point(100, 100)}});
    qpvtest::ui_input::touch({{2, TouchPhase::Began, Point(200, 200)}});
    EXPECT_EQ(window().activeTouchCount(), 1u);
    // Finger 2 was never taken up, so its end must change nothing; the count has to fall from 1 to
    // 0 and no further.
    qpvtest::ui_input::touch({{1, TouchPhase::Ended, Point(100, 100)}, {2, TouchPhase::Ended, Point(200, 200)}});
    EXPECT_EQ(window().activeTouchCount(), 0u);
}

TEST_F(ViewTest, TouchesInTheStatusBarAreNotDelivered) {
    auto v = std::make_shared<TouchLog>(Rect(0, 0, 320, 480), &log, "v");
    window().addSubview(v);
    tap(Point(100, 10));
    EXPECT_TRUE(log.empty());
    Application::shared().setStatusBarHidden(true);
    tap(Point(100, 10));
    // One began and one ended, both from the second tap; the first, with the bar showing, added
    // nothing.
    EXPECT_EQ(log.size(), 2u);
}

// ---------------------------------------------------------------- first responder

namespace {
class Field : public View {
public:
    Field(std::vector<std::string>* log, std::string name, bool canResign = true)
        : View(Rect(0, 0, 10, 10)), m_log(log), m_name(std::move(name)), m_canResign(canResign) {}
    bool canBecomeFirstResponder() const override { return true; }
    bool canResignFirstResponder() const override { return m_canResign; }
    // Logs only after the base has succeeded. By then the previous holder has resigned, so its
    // "lost" entry comes before this "gained".
    bool becomeFirstResponder() override {
        bool ok = View::becomeFirstResponder();
        if (ok)
            m_log->push_back("gained " + m_name);
        return ok;
    }
    bool resignFirstResponder() override {
        // Read before the base call, which clears the state; afterwards a real loss would look
        // like a resign by a view that was not first.
        bool was = isFirstResponder();
        View::resignFirstResponder();
        m_log->push_back(std::string(was ? "lost " : "resign (not first) ") + m_name);
        return true;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_canResign;
};
} // namespace

TEST_F(ViewTest, FirstResponderOrderAndRules) {
    auto a = std::make_shared<Field>(&log, "A");
    auto b = std::make_shared<Field>(&log, "B");
    // Neither is in a window yet.
    ASSERT_TRUE(a->becomeFirstResponder());
    ASSERT_TRUE(b->becomeFirstResponder());
    // Taking the place makes the holder resign first, and this works for views that are in no
    // window.
    EXPECT_EQ(log, (std::vector<std::string>{"gained A", "lost A", "gained B"}));
    EXPECT_TRUE(b->isFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());

    log.clear();
    // Answers true because there is nothing to give up, and it must not disturb b, which does hold
    // the place.
    EXPECT_TRUE(a->resignFirstResponder()); // not first: still true
    EXPECT_TRUE(b->isFirstResponder());

    // A plain view cannot become first responder; the current one stays.
    auto plain = std::make_shared<View>();
    EXPECT_FALSE(plain->becomeFirstResponder());
    EXPECT_TRUE(b->isFirstResponder());

    // A responder that refuses to resign keeps its place.
    auto sticky = std::make_shared<Field>(&log, "S", /*canResign=*/false);
    ASSERT_TRUE(sticky->becomeFirstResponder());
    // The newcomer gets false, so becomeFirstResponder can fail even for a view that is able to
    // take the place.
    EXPECT_FALSE(a->becomeFirstResponder());
    EXPECT_EQ(Responder::currentFirstResponder(), sticky.get());

    // A destroyed first responder leaves no dangling pointer.
    sticky.reset();
    EXPECT_EQ(Responder::currentFirstResponder(), nullptr);
}

TEST_F(ViewTest, LeavingTheWindowResignsTheFirstResponder) {
    auto holder = std::make_shared<View>(Rect(0, 20, 100, 100));
    auto f = std::make_shared<Field>(&log, "F");
    holder->addSubview(f);
    window().addSubview(holder);
    ASSERT_TRUE(f->becomeFirstResponder());
    // The responder sits one level below the view that is removed, so the whole subtree has to be
    // checked for it.
    holder->removeFromSuperview();
    EXPECT_FALSE(f->isFirstResponder());
    EXPECT_EQ(log.back(), "lost F");
}

// ---------------------------------------------------------------- actions

namespace {
class Screen : public Responder {
public:
    explicit Screen(View* root) : m_root(root) {}
    // Carries the chain on from the root view's superview. Answering the root itself would send
    // the walk round in a circle, because the root's next responder is this object.
    Responder* nextResponder() const override { return m_root->superview(); }
    // Answers true for one name only; false lets the walk go on to the next responder.
    bool performAction(const std::string& a, Responder* sender) override {
        if (a != "inputFieldGainedFocus")
            return false;
        got.push_back(sender);
        return true;
    }
    std::vector<Responder*> got;

private:
    View* m_root;
};
} // namespace

TEST_F(ViewTest, SendActionWalksFromTheSenderThroughTheController) {
    auto root = std::make_shared<View>(Rect(0, 20, 320, 460));
    auto inner = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto sender = std::make_shared<Button>(Rect(0, 0, 10, 10));
    root->addSubview(inner);
    inner->addSubview(sender);
    window().addSubview(root);
    Screen screen(root.get());
    // Puts the controller in the chain between its root view and that view's superview, so the
    // walk goes from root to screen to window.
    root->setViewController(&screen);
    EXPECT_EQ(root->nextResponder(), &screen);
    EXPECT_EQ(screen.nextResponder(), &window());
    EXPECT_EQ(window().nextResponder(), &Application::shared());

    EXPECT_TRUE(Application::shared().sendAction("inputFieldGainedFocus", nullptr, sender.get()));
    // The screen declines this name and nothing above it takes it, so the walk runs out and the
    // sender is told so.
    EXPECT_FALSE(Application::shared().sendAction("loadInlineFormulaForField", nullptr, sender.get()));
    ASSERT_EQ(screen.got.size(), 1u);
    EXPECT_EQ(screen.got[0], sender.get());
    // Typed form.
    int seen = 0;
    // Looks for a responder of this type instead of a name. Buttons and views on the way are
    // passed over, and the callable gets the Screen itself, which has recorded one action by now.
    EXPECT_TRUE(Application::shared().sendActionTo<Screen>(sender.get(), [&](Screen& s) { seen = s.got.size(); }));
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(Application::shared().openURL("tel:95511"));
}

namespace {
// Has no base in common with View, so a responder must be both to be reached through this type.
struct Taker {
    virtual ~Taker() = default;
    virtual bool take() = 0;
};
// Answers as a Taker and by the name "go", each when told to; logs every ask.
class EitherWay : public View, public Taker {
public:
    EitherWay(std::string id, bool typed, bool named, std::vector<std::string>& log)
        : m_id(std::move(id)), m_typed(typed), m_named(named), m_log(log) {}
    bool take() override {
        m_log.push_back(m_id + " typed");
        return m_typed;
    }
    // Logs before it looks at the name, so a refused request is recorded too.
    bool performAction(const std::string& a, Responder*) override {
        m_log.push_back(m_id + " name");
        return m_named && a == "go";
    }

private:
    std::string m_id;
    bool m_typed, m_named;
    std::vector<std::string>& m_log;
};
} // namespace

TEST_F(ViewTest, OneWalkStopsAtTheFirstResponderTakingTheActionEitherWay) {
    // The columns say what each of the two views answers, then which requests are expected, in
    // order, and whether the action is taken at all.
    struct Case {
        bool nearTyped, nearNamed, farTyped, farNamed;
        std::vector<std::string> asked;
        bool taken;
    } cases[] = {
        {true, false, true, true, {"near typed"}, true},
        {false, true, true, true, {"near typed", "near name"}, true},
        {false, false, true, true, {"near typed", "near name", "far typed"}, true},
        {false, false, false, true, {"near typed", "near name", "far typed", "far name"}, true},
        {false, false, false, false, {"near typed", "near name", "far typed", "far name"}, false},
    };
    for (const Case& c : cases) {
        // Declared before the views, which keep a reference to it, so it outlives them.
        std::vector<std::string> asked;
        auto far = std::make_shared<EitherWay>("far", c.farTyped, c.farNamed, asked);
        auto near = std::make_shared<EitherWay>("near", c.nearTyped, c.nearNamed, asked);
        auto sender = std::make_shared<View>();
        far->addSubview(near);
        near->addSubview(sender);
        // At each responder the typed question comes first and the name is tried only if that is
        // declined; both are asked before the walk moves up. The lambda's bool decides whether the
        // typed request counts as taken.
        EXPECT_EQ(Application::shared().sendActionTo<Taker>("go", sender.get(), [](Taker& t) { return t.take(); }),
                  c.taken);
        EXPECT_EQ(asked, c.asked);
    }
    // A callable that answers nothing takes it at the first Taker.
    std::vector<std::string> asked;
    // Would answer false if asked as a Taker and true by name, so an empty log shows that neither
    // question was put. It is also the sender, so the walk starts at the sender itself.
    auto near = std::make_shared<EitherWay>("near", false, true, asked);
    Taker* got = nullptr;
    EXPECT_TRUE(Application::shared().sendActionTo<Taker>("go", near.get(), [&](Taker& t) { got = &t; }));
    // The Taker part of the object can have a different address from the View part, so the pointer
    // is converted before it is compared.
    EXPECT_EQ(got, static_cast<Taker*>(near.get()));
    EXPECT_TRUE(asked.empty());
}

// ---------------------------------------------------------------- controls

TEST_F(ViewTest, ControlTracksTouchUpInsideOutsideAndCancel) {
    auto b = std::make_shared<Button>(Rect(50, 100, 100, 40));
    window().addSubview(b);
    std::vector<unsigned> events;
    // An empty handler for all events sits beside the specific ones and must not keep them from
    // running.
    b->addTarget(ControlEventAllEvents, [&](Control&, const Event*) {});
    b->addTarget(ControlEventTouchUpInside, [&](Control&, const Event*) { events.push_back(ControlEventTouchUpInside); });
    b->addTarget(ControlEventTouchUpOutside, [&](Control&, const Event*) { events.push_back(ControlEventTouchUpOutside); });
    b->addTarget(ControlEventTouchCancel, [&](Control&, const Event*) { events.push_back(ControlEventTouchCancel); });
    tap(*b);
    // The button ends at y 140, so y 300 is 160 points below it. The next drag ends 30 points
    // below, which is within the margin.
    drag(Point(60, 110), Point(60, 300)); // far outside the 70-point margin
    drag(Point(60, 110), Point(60, 170)); // within the margin: still inside
    // Raw touches, because the test needs to look at the highlight while the finger is down and
    // then cancel instead of lifting.
    qpvtest::ui_input::touch({{1, TouchPhase::Began, Point(60, 110)}});
    EXPECT_TRUE(b->isHighlighted());
    qpvtest::ui_input::touch({{1, TouchPhase::Cancelled, Point(60, 110)}});
    EXPECT_FALSE(b->isHighlighted());
    // One event per gesture, in order: the tap, the far drag, the near drag and the cancelled
    // touch.
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEventTouchUpInside, ControlEventTouchUpOutside,
                                             ControlEventTouchUpInside, ControlEventTouchCancel}));
    b->setEnabled(false);
    tap(*b);
    // The disabled button adds nothing to the four events above.
    EXPECT_EQ(events.size(), 4u);
}

// ---------------------------------------------------------------- rotation

namespace {
class Rotating : public RotationClient {
public:
    Rotating(std::vector<std::string>* log, const char* name, bool allow) : m_log(log), m_name(name), m_allow(allow) {}
    // Logs first and then runs onAsk, which may change the top controller while the question is
    // still open. Portrait is accepted whatever m_allow says.
    bool shouldAutorotateToInterfaceOrientation(Orientation o) override {
        m_log->push_back(m_name + " should " + std::to_string(int(o)));
        if (onAsk)
            onAsk();
        return m_allow || o == Orientation::Portrait;
    }
    void willAnimateRotationToInterfaceOrientation(Orientation o, double) override {
        // The width is read during the call, so the log shows whether the new screen size is
        // already in force at that moment.
        m_log->push_back(m_name + " will " + std::to_string(int(o)) + " screen " +
                         std::to_string(int(Application::shared().mainScreenBounds().size.width)));
    }
    std::function<void()> onAsk;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_allow;
};
} // namespace

TEST_F(ViewTest, RotationAsksTheTopControllerAndTellsTheOneOnTopAfterwards) {
    Rotating portraitOnly(&log, "P", false), landscape(&log, "L", true);
    RotationClient* top = &portraitOnly;
    // The provider reads top afresh at each call, so a test changes the controller simply by
    // assigning the pointer.
    window().setTopControllerProvider([&] { return top; });
    auto content = std::make_shared<View>(Rect(0, 20, 320, 460));
    content->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    window().addSubview(content);

    EXPECT_FALSE(rotate(Orientation::LandscapeRight));
    EXPECT_EQ(Application::shared().statusBarOrientation(), Orientation::Portrait);
    // The screen on top pushes a landscape page while it is asked.
    portraitOnly.onAsk = [&] { top = &landscape; };
    landscape.onAsk = nullptr;
    log.clear();
    // Ask again: P is asked (and pushes L) but refuses; nothing turns.
    EXPECT_FALSE(rotate(Orientation::LandscapeRight));
    log.clear();
    // Now L is on top and agrees.
    EXPECT_TRUE(rotate(Orientation::LandscapeRight));
    // The width is 480 and not 320, so the controller hears of the turn after the screen has taken
    // its new size.
    EXPECT_EQ(log, (std::vector<std::string>{"L should 3", "L will 3 screen 480"}));
    EXPECT_EQ(window().bounds().size, Size(480, 320));
    // The window grows by 160 in width and shrinks by 160 in height, and the flexible view takes
    // all of it: 320 + 160 = 480 and 460 - 160 = 300. The fixed margin keeps its top at 20.
    EXPECT_EQ(content->frame(), Rect(0, 20, 480, 300));

    // Ctrl+R turns back (the desktop key), Esc goes back.
    bool back = false;
    // The assignment is also the return value, so the handler sets the flag and answers true.
    Application::shared().setBackHandler([&] { return back = true; });
    pressShortcut('r');
    EXPECT_EQ(Application::shared().statusBarOrientation(), Orientation::Portrait);
    EXPECT_EQ(content->frame(), Rect(0, 20, 320, 460));
    pressKey(Key::Escape);
    EXPECT_TRUE(back);
}

TEST_F(ViewTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
    auto parent = std::make_shared<View>(Rect(0, 0, 300, 100));
    // The parent grows by 300 in each row. A flexible width takes it all, 100 + 300 = 400; a
    // flexible left margin moves the view from 10 to 310; two flexible margins of 100 take 150
    // each, which puts it at 250.
    struct Case {
        unsigned mask;
        Rect before, after;
    } cases[] = {
        {AutoresizingNone, Rect(10, 10, 100, 20), Rect(10, 10, 100, 20)},
        {AutoresizingFlexibleWidth, Rect(10, 10, 100, 20), Rect(10, 10, 400, 20)},
        {AutoresizingFlexibleLeftMargin, Rect(10, 10, 100, 20), Rect(310, 10, 100, 20)},
        {AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin, Rect(100, 10, 100, 20),
         Rect(250, 10, 100, 20)},
    };
    for (auto& c : cases) {
        // The parent goes back to 300 before the child is added, because only a change made while
        // the child is in place may resize it.
        parent->setFrame(Rect(0, 0, 300, 100));
        auto v = std::make_shared<View>(c.before);
        v->setAutoresizingMask(c.mask);
        parent->addSubview(v);
        parent->setFrame(Rect(0, 0, 600, 100));
        EXPECT_EQ(v->frame(), c.after) << c.mask;
        v->removeFromSuperview();
    }
}

TEST_F(ViewTest, HierarchyOrderAndTags) {
    auto p = std::make_shared<View>();
    auto a = std::make_shared<View>(), b = std::make_shared<View>(), c = std::make_shared<View>();
    p->addSubview(a);
    p->addSubview(b);
    // Index 0 is the back, so the order becomes c, a, b.
    p->insertSubview(c, 0);
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{c, a, b}));
    p->bringSubviewToFront(c.get());
    p->sendSubviewToBack(b.get());
    // From c, a, b, bringing c to the front gives a, b, c, and sending b to the back gives b, a,
    // c.
    EXPECT_EQ(p->subviews(), (std::vector<std::shared_ptr<View>>{b, a, c}));
    p->addSubview(a); // re-adding moves to the front
    EXPECT_EQ(p->subviews().back(), a);
    // The view a is already inside p, so p would become its own ancestor. The call leaves p
    // without a superview.
    a->addSubview(p); // a cycle is refused
    EXPECT_EQ(p->superview(), nullptr);

    // Tags are pointer-sized; the view itself is found first.
    std::intptr_t big = std::intptr_t(1) << 40;
    p->setTag(7);
    b->setTag(7);
    c->setTag(big);
    // Both p and its child b carry 7, and the view that was asked comes before its subviews.
    EXPECT_EQ(p->viewWithTag(7), p.get());
    EXPECT_EQ(p->viewWithTag(big), c.get());
    EXPECT_EQ(p->viewWithTag(99), nullptr);

    // Removing does not destroy a view someone still holds.
    std::weak_ptr<View> weak = b;
    b->removeFromSuperview();
    EXPECT_FALSE(weak.expired());
    b.reset();
    EXPECT_TRUE(weak.expired());
}

// ---------------------------------------------------------------- painting

TEST_F(ViewTest, OnlyTheDirtyAreaIsRepainted) {
    auto left = std::make_shared<TouchLog>(Rect(0, 20, 160, 200), &log, "l");
    auto right = std::make_shared<TouchLog>(Rect(160, 20, 160, 200), &log, "r");
    left->setBackgroundColor(gfx::Color::red());
    window().addSubview(left);
    window().addSubview(right);
    display();
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);
    EXPECT_FALSE(window().needsDisplay());

    display(); // nothing changed: no pass
    EXPECT_EQ(left->draws, 1);

    // Given in the view's own coordinates; the window's record adds the view's corner at (160,
    // 20), so (10, 10) becomes (170, 30).
    right->setNeedsDisplayInRect(Rect(10, 10, 20, 30));
    display();
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 2);
    EXPECT_EQ(right->lastDrawRect, Rect(10, 10, 20, 30));
    EXPECT_EQ(window().paintStats().lastDirty, Rect(170, 30, 20, 30));

    // Moving a view repaints where it was and where it is.
    left->setFrame(Rect(0, 240, 160, 100));
    display();
    // One rectangle around both places: the old one spans y 20 to 220 and the new one 240 to 340,
    // which makes 20 to 340, a height of 320.
    EXPECT_EQ(window().paintStats().lastDirty, Rect(0, 20, 160, 320));
    EXPECT_EQ(left->draws, 2);
    EXPECT_EQ(right->draws, 2); // it borders the area but does not meet it

    // Hidden views and views outside the window do not draw.
    left->setHidden(true);
    display();
    EXPECT_EQ(left->draws, 2);
}

namespace {
// Replaces its only subview on every draw, like a grid that rebuilds its cells.
class Rebuilding : public View {
public:
    using View::View;
    void drawRect(const Rect&) override {
        ++draws;
        for (auto s : subviews())
            s->removeFromSuperview();
        auto cell = std::make_shared<View>(Rect(10, 10, 100, 40));
        cell->setBackgroundColor(gfx::Color::blue());
        // Adding a view asks for a repaint while a paint is already under way. If that request
        // outlived the pass, each pass would cause another.
        addSubview(cell);
    }
    int draws = 0;
};
} // namespace

TEST_F(ViewTest, ADrawRectThatReplacesItsSubviewsSettlesAfterOnePass) {
    auto grid = std::make_shared<Rebuilding>(Rect(0, 20, 320, 200));
    window().addSubview(grid);
    display();
    EXPECT_EQ(grid->draws, 1);
    EXPECT_FALSE(window().needsDisplay());
    // The new cell was drawn by the same pass.
    gfx::Image shot = gfx::Image::fromFile(snapshot("view_rebuilding_grid"));
    ASSERT_TRUE(shot);
    // The cell covers x 10 to 110 and y 30 to 70 in the window, so (60, 50) is its middle. The
    // snapshot has two pixels per point.
    EXPECT_EQ(shot.pixel(60 * 2, 50 * 2), gfx::Color::blue());

    // Only part of it dirty: the change outside the painted area costs one more pass, then it is quiet.
    grid->setNeedsDisplayInRect(Rect(200, 100, 20, 20));
    display();
    display();
    EXPECT_FALSE(window().needsDisplay());
    display();
    EXPECT_EQ(grid->draws, 3);

    // The desktop's own paint path settles too.
    grid->setNeedsDisplay();
    // Taken after the request and before the paint, so the difference is exactly what the host
    // paint adds. The second host paint, with nothing dirty, must add no pass.
    const int passes = window().paintStats().passes;
    qpvtest::ui_input::hostPaint(&window());
    EXPECT_EQ(window().paintStats().passes, passes + 1);
    EXPECT_FALSE(window().needsDisplay());
    qpvtest::ui_input::hostPaint(&window());
    EXPECT_EQ(window().paintStats().passes, passes + 1);
}

TEST_F(ViewTest, APatternBackgroundTilesFromTheViewsCorner) {
    gfx::Image tile = gfx::Image::named("QPVBaseTextFieldClear.png");
    ASSERT_FALSE(tile.isNull());
    Size s = tile.size();
    // Two and a half tiles by one and a half, so the last column and the last row are cut and
    // still count as tiles.
    auto v = std::make_shared<View>(Rect(10, 30, s.width * 2.5f, s.height * 1.5f));
    v->setBackgroundPatternImage(tile);
    window().addSubview(v);
    std::vector<Rect> tiles;
    for (auto& img : qpvtest::ui_input::screenImages(&window()))
        tiles.push_back(img.rect);
    ASSERT_EQ(tiles.size(), 3u * 2u) << "three across, two down, the last ones cut by the bounds";
    // The first tile starts at the view's corner and not at the window's, which would shift the
    // pattern as the view moves.
    EXPECT_EQ(tiles.front(), Rect(10, 30, s.width, s.height));
    // An empty image takes the pattern away, and the view then draws no image at all.
    v->setBackgroundPatternImage({});
    EXPECT_TRUE(qpvtest::ui_input::screenImages(&window()).empty());
}
