// Scrolling (drag, wheel, paging, taking a row's touch) and animations (model
// and presentation, interruption order, key frames).
#include "platform/core/Clock.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/Control.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Drives ScrollView and view animations with simulated gestures and a test clock, then checks
// offsets, delegate calls and what the screen shows. The scroll tests share a fixture with a
// column of rows, and each row logs its touch phases, so a test can tell a touch the row kept from
// one the scroll view took over. The animation tests compare the model, which jumps to the target
// at once, with the presentation, which moves when advance() runs the clock. The stop of a
// replaced animation is delivered late, so those tests flush the Clock before they read the
// result.
class Row : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event*) override { log.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event*) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event*) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event*) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

class ScrollTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        // A view 400 tall over 1000 of content gives a largest y offset of 600. The clamping and
        // paging checks below depend on both numbers.
        scroll = std::make_shared<ScrollView>(Rect(0, 20, 320, 400));
        scroll->setContentSize(Size(320, 1000));
        for (int i = 0; i < 25; ++i) {
            // Row i covers content y from 40 * i to 40 * i + 40, so 25 rows fill the 1000 points
            // exactly. The view starts at window y 20, so window y 300 is content y 280 while the
            // offset is 0.
            auto r = std::make_shared<Row>(Rect(0, float(i) * 40, 320, 40));
            rows.push_back(r);
            scroll->addSubview(r);
        }
        window().addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    std::vector<std::shared_ptr<Row>> rows;
};

} // namespace

TEST_F(ScrollTest, ADragThatScrollsCancelsTheRowsTouch) {
    // The 100 points come in ten steps of 10. The first two are used up before the scroll view
    // takes over, which leaves 80 to scroll by.
    drag(Point(100, 300), Point(100, 200), 10);
    // Row 7 (280..320 in content) got the touch, lost it once the drag became a scroll.
    EXPECT_EQ(rows[7]->log.front(), "began");
    EXPECT_EQ(rows[7]->log.back(), "cancelled");
    EXPECT_EQ(std::count(rows[7]->log.begin(), rows[7]->log.end(), "ended"), 0);
    // It scrolled by the distance moved after the take-over (the second
    // 10-point step passed the slop).
    EXPECT_NEAR(scroll->contentOffset().y, 80, 0.01);
    EXPECT_TRUE(scroll->indicatorsVisible());
    advance(1);
    EXPECT_FALSE(scroll->indicatorsVisible());

    // A tap stays with the row; a drag never goes past the content.
    rows[3]->log.clear();
    tap(*rows[3]);
    // From offset 80, three drags of 360 points ask for far more than the 520 that are left, so
    // the offset has to stop at 600. The two drags back run into 0 in the same way.
    drag(Point(100, 400), Point(100, 40), 10);
    drag(Point(100, 400), Point(100, 40), 10);
    drag(Point(100, 400), Point(100, 40), 10);
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 600);
    drag(Point(100, 40), Point(100, 400), 10);
    drag(Point(100, 40), Point(100, 400), 10);
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(rows[3]->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(ScrollTest, NoTakeOverWhenItCannotScrollOrMayNotCancel) {
    scroll->setCanCancelContentTouches(false);
    drag(Point(100, 300), Point(100, 200), 10);
    // With cancelling switched off the row keeps its touch to the end, and the view stays still
    // although there is room to scroll.
    EXPECT_EQ(rows[7]->log.back(), "ended");
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 0);
    scroll->setCanCancelContentTouches(true);
    // Sideways there is nothing to scroll.
    drag(Point(100, 300), Point(10, 300), 10);
    // The log still holds the first drag's entries, but a take-over in the second would have left
    // "cancelled" at the end. Content and view are both 320 wide, so there is no sideways room.
    EXPECT_EQ(rows[7]->log.back(), "ended");
}

TEST_F(ScrollTest, WheelAndPaging) {
    qpvtest::ui_input::wheel(Point(100, 200), 40);
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 40);
    scroll->setContentOffset(Point(0, 0));
    scroll->setPagingEnabled(true);
    qpvtest::ui_input::wheel(Point(100, 200), 40);
    // With paging on, the same 40 points of wheel turn a whole page, and a page is the view's
    // height, 400.
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 400);
    // A drag of a quarter page turns the page, after the snap animation.
    drag(Point(100, 300), Point(100, 190), 10);
    // The page after 400 would start at 800, but the content ends at 1000, so the offset stops at
    // 1000 - 400 = 600.
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 600); // model: clamped to the last page
    advance(0.5);
    EXPECT_FLOAT_EQ(scroll->presentationBounds().origin.y, 600);
}

namespace {
struct ScrollLog : ScrollViewDelegate {
    int scrolls = 0;
    void scrollViewDidScroll(ScrollView&) override { ++scrolls; }
};
} // namespace

// The scroll view holds its delegate weakly: one that is gone is not called.
TEST_F(ScrollTest, ADelegateThatIsGoneIsNoLongerCalled) {
    // Held by a unique_ptr so that the test can end the delegate's life while the scroll view goes
    // on.
    auto log = std::make_unique<ScrollLog>();
    scroll->setDelegate(log.get());
    qpvtest::ui_input::wheel(Point(100, 200), 40);
    EXPECT_EQ(log->scrolls, 1);
    log.reset();
    // No one called setDelegate(nullptr); the view has to notice by itself that the object is
    // gone.
    EXPECT_EQ(scroll->delegate(), nullptr);
    qpvtest::ui_input::wheel(Point(100, 200), 40);
    // Scrolling works without a delegate: 40 from each wheel turn.
    EXPECT_FLOAT_EQ(scroll->contentOffset().y, 80);
}

// ---------------------------------------------------------------- animations

namespace {
class AnimationTest : public qpvtest::UiTest {};

// Turns the finished flag into a word, so that one list shows both the order of the stops and how
// each animation ended.
class StopLog : public AnimationDelegate {
public:
    void animationDidStop(const std::string& name, bool finished, void*) override {
        calls.push_back(name + (finished ? " finished" : " interrupted"));
    }
    std::vector<std::string> calls;
};
} // namespace

TEST_F(AnimationTest, ModelChangesAtCommitThePresentationFollowsTheClock) {
    auto v = std::make_shared<View>(Rect(0, 100, 100, 50));
    window().addSubview(v);
    StopLog log;
    // Duration, curve and delegate belong to the block that is open, so they are set between
    // beginAnimations and commitAnimations.
    View::beginAnimations("slide");
    View::setAnimationDuration(1.0);
    View::setAnimationCurve(AnimationCurve::Linear);
    View::setAnimationDelegate(&log);
    v->setCenter(Point(150, 125));
    v->setAlpha(0.0f);
    View::commitAnimations();
    // Read back at once: the model is the target, the screen still the start.
    EXPECT_EQ(v->center(), Point(150, 125));
    EXPECT_FLOAT_EQ(v->alpha(), 0.0f);
    EXPECT_EQ(v->presentationCenter(), Point(50, 125));
    // The linear curve makes the values easy to work out. A quarter of the way from 50 to 150 is
    // 75, and alpha has gone from 1 to 0.75.
    advance(0.25);
    EXPECT_NEAR(v->presentationCenter().x, 75, 0.01);
    EXPECT_NEAR(v->presentationAlpha(), 0.75, 0.01);
    EXPECT_TRUE(log.calls.empty());
    advance(0.75);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"slide finished"}));
    EXPECT_EQ(v->presentationCenter(), Point(150, 125));
    EXPECT_FALSE(v->hasRunningAnimations());
}

TEST_F(AnimationTest, AReplacedAnimationStopsUnfinishedAfterTheNewCommit) {
    auto v = std::make_shared<View>(Rect(0, 100, 100, 50));
    window().addSubview(v);
    std::vector<std::string> calls;
    // Both blocks report into the same list, so the order of their stops can be compared with the
    // commit markers.
    auto stop = [&](const std::string& n, bool finished, void*) {
        calls.push_back(n + (finished ? " finished" : " interrupted"));
    };
    View::beginAnimations("show");
    View::setAnimationDuration(1.0);
    View::setAnimationCurve(AnimationCurve::Linear);
    View::setAnimationDidStopHandler(stop);
    v->setCenter(Point(250, 125));
    View::commitAnimations();
    advance(0.5); // half way: 150

    View::beginAnimations("hide");
    View::setAnimationDuration(1.0);
    View::setAnimationCurve(AnimationCurve::Linear);
    // The push and pop cancel out; what stays in the list is the line that stop adds.
    View::setAnimationDidStopHandler([&](const std::string& n, bool f, void* c) {
        calls.push_back("(in hide's commit? no)");
        calls.pop_back();
        stop(n, f, c);
    });
    v->setCenter(Point(50, 125));
    calls.push_back("before commit");
    // This block changes the same property, the center, and so replaces "show" while it is still
    // running. The two markers around the commit show that the old handler is not called from
    // inside it.
    View::commitAnimations();
    calls.push_back("after commit");
    // Carries on from where the screen was, not from the old target.
    EXPECT_NEAR(v->presentationCenter().x, 150, 0.01);
    // The stop of "show" is waiting on the Clock, and the flush delivers it before "hide" has run
    // its second from 150 to 50.
    core::Clock::flush();
    advance(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before commit", "after commit", "show interrupted", "hide finished"}));
    EXPECT_EQ(v->presentationCenter(), Point(50, 125));
}

TEST_F(AnimationTest, ADelegateGoneBeforeAnInterruptedStopIsDeliveredIsNotCalled) {
    // A screen popped while its keyboard's hide animation is replaced: the deferred
    // stop must not reach the screen's freed delegate.
    auto v = std::make_shared<View>(Rect(0, 100, 100, 50));
    window().addSubview(v);
    auto log = std::make_unique<StopLog>();
    View::beginAnimations("hide");
    View::setAnimationDuration(1.0);
    View::setAnimationDelegate(log.get());
    v->setCenter(Point(250, 125));
    View::commitAnimations();
    advance(0.5);
    // This block sets no delegate, so the waiting stop of the first block is the one call that
    // could still go to log.
    View::beginAnimations("show");
    View::setAnimationDuration(1.0);
    v->setCenter(Point(50, 125));
    View::commitAnimations();
    // The delegate dies between the commit and the flush, just while the stop is waiting. Its log
    // can't be read afterwards, so the test checks that the view still reaches its place.
    log.reset();
    core::Clock::flush();
    advance(1.0);
    EXPECT_EQ(v->presentationCenter(), Point(50, 125));
}

TEST_F(AnimationTest, ChangesOutsideABlockAndEmptyBlocks) {
    auto v = std::make_shared<View>(Rect(0, 100, 100, 50));
    window().addSubview(v);
    std::vector<bool> stops;
    View::beginAnimations("a");
    View::setAnimationDidStopHandler([&](const std::string&, bool f, void*) { stops.push_back(f); });
    v->setAlpha(0.5f);
    View::commitAnimations();
    v->setAlpha(1.0f); // not animated: ends the running one
    EXPECT_FLOAT_EQ(v->presentationAlpha(), 1.0f);
    // The interrupted stop is deferred here too, so the list would still be empty without the
    // flush.
    core::Clock::flush();
    EXPECT_EQ(stops, (std::vector<bool>{false}));

    // A block that changes nothing still reports, after its duration.
    View::beginAnimations("nothing");
    View::setAnimationDuration(0.3);
    View::setAnimationDidStopHandler([&](const std::string&, bool f, void*) { stops.push_back(f); });
    View::commitAnimations();
    // At 0.2 seconds the 0.3-second block is still running, so the count stays at one. The next
    // 0.2 takes it to 0.4, and the stop arrives with finished set to true.
    advance(0.2);
    EXPECT_EQ(stops.size(), 1u);
    advance(0.2);
    EXPECT_EQ(stops, (std::vector<bool>{false, true}));
}

TEST_F(AnimationTest, KeyframeOpacityRepeatsUntilRemoved) {
    auto caret = std::make_shared<View>(Rect(10, 100, 2, 20));
    window().addSubview(caret);
    // Times are fractions of the duration and pair up with the values by index. Opacity holds 1
    // until 0.4, falls to 0 at 0.6, stays there until 0.85 and is back at 1 at the end.
    KeyframeAnimation blink;
    blink.keyTimes = {0, 0.4, 0.6, 0.85, 1};
    blink.values = {1, 1, 0, 0, 1};
    blink.duration = 1.0;
    blink.repeatCount = KeyframeAnimation::repeatForever();
    caret->addAnimation(blink, "opacity");
    // 0.5 lies midway between the keys 0.4 and 0.6, and 0.925 midway between 0.85 and 1, so both
    // give one half. 1.2 and 10.7 fall in later rounds and read like 0.2 and 0.7.
    struct Sample {
        double at;
        float alpha;
    } samples[] = {{0.2, 1}, {0.5, 0.5}, {0.7, 0}, {0.925, 0.5}, {1.2, 1}, {10.7, 0}};
    double now = 0;
    for (auto& s : samples) {
        // advance() takes a step, not a time of day, so the samples must stay in rising order.
        advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(caret->presentationAlpha(), s.alpha, 0.01) << s.at;
    }
    EXPECT_FLOAT_EQ(caret->alpha(), 1.0f); // the model never changes
    caret->removeAllAnimations();
    EXPECT_FLOAT_EQ(caret->presentationAlpha(), 1.0f);
    EXPECT_FALSE(caret->hasAnimationForKey("opacity"));
}

TEST_F(AnimationTest, AnimatedViewsAreRepaintedWhileTheyMove) {
    class Counting : public View {
    public:
        using View::View;
        void drawRect(const Rect&) override { ++draws; }
        int draws = 0;
    };
    auto v = std::make_shared<Counting>(Rect(0, 100, 50, 50));
    v->setBackgroundColor(gfx::Color::red());
    window().addSubview(v);
    // The first paint must be done before the count is taken, or it would pass for a repaint
    // caused by the animation.
    display();
    int before = v->draws;
    View::beginAnimations("move");
    View::setAnimationDuration(1.0);
    v->setFrame(Rect(200, 100, 50, 50));
    View::commitAnimations();
    advance(0.5);
    display();
    EXPECT_GT(v->draws, before);
    // The view ends at x 200 and is still left of that half way through. A repaint of the target
    // frame alone would have a dirty area starting at 200.
    Rect drawnAt = window().paintStats().lastDirty;
    EXPECT_LT(drawnAt.minX(), 200); // the in-between position, not the target
    advance(1);
    display();
    EXPECT_FALSE(v->hasRunningAnimations());
}

namespace {
class PagingTest : public qpvtest::UiTest {};

// Keeps the delegate calls in order. The closing entry also carries the x offset, so a single
// string shows both that the view stopped and where.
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
} // namespace

TEST_F(PagingTest, APagingViewSettlesOnItsPageAndSaysWhenItStops) {
    auto pages = std::make_shared<ScrollView>(Rect(0, 20, 320, 156));
    pages->setPagingEnabled(true);
    // Three pages side by side; the height equals the view's own, so it scrolls sideways only.
    pages->setContentSize(Size(3 * 320, 156));
    pages->setShowsHorizontalScrollIndicator(false);
    PagingLog paging;
    pages->setDelegate(&paging);
    window().addSubview(pages);

    drag(Point(250, 100), Point(150, 100)); // a third of a page to the left
    // didEndDecelerating is not in the list yet, because the snap still has to run on the clock.
    EXPECT_EQ(paging.events, (std::vector<std::string>{"endDrag+decelerate", "willDecelerate"}));
    EXPECT_TRUE(pages->isDecelerating());
    EXPECT_FLOAT_EQ(pages->contentOffset().x, 320) << "the model is on the page at once";
    advance(1.0);
    EXPECT_FALSE(pages->isDecelerating());
    EXPECT_EQ(paging.events.back(), "didEndDecelerating@320");

    // paging is declared after pages and so is destroyed first; the view lets go of it before
    // that.
    pages->setDelegate(nullptr);
}
