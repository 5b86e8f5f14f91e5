// The shared keyboard driven by taps and drags on the virtual clock: typing
// into a price and a volume field, focus moving between them, the delete key's
// repeat, fading, sliding in and out with its notifications, dragging it away,
// swiping the focus on, and letting go of it.
#include "WidgetTestSupport.h"

#include "platform/core/NotificationCenter.h"
#include "widgets/NumberButton.h"

#include <gtest/gtest.h>

using ui::TouchPhase;

namespace {

// Fixture with one screen and two fields that share a single keyboard. A test taps a field, steps
// the clock past the slide, then presses keys or sends raw touches, and reads the outcome from the
// fields, the keyboard and the screen's event log. Deadlines are checked by stopping the clock
// just short of them and then just past them.
class KeyboardTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = makeScreen();
        // The last argument limits the length of the text, with the dot counted. The order of the
        // two calls also matters: the event log names price f0 and volume f1.
        price = screen->addField(ui::Rect(80, 84, 120, 29), 8);
        volume = screen->addField(ui::Rect(80, 124, 120, 29), 10);
    }

    // Taps the field and lets the keyboard slide in.
    std::shared_ptr<NumberKeyboard> focus(const std::shared_ptr<NumberInputField>& f) {
        // The tap makes the field first responder, which brings up the keyboard; half a second is
        // enough for the slide to end. The lookup does not create a keyboard, so a null result
        // means the tap brought none up.
        tap(*f);
        advance(0.5);
        return NumberKeyboard::existingKeyboard();
    }

    void touchAt(TouchPhase phase, ui::Point p) { qpvtest::ui_input::touch({{1, phase, p}}, &window()); }

    std::shared_ptr<TestScreen> screen;
    std::shared_ptr<NumberInputField> price, volume;
};

TEST_F(KeyboardTest, TypesIntoPriceThenVolumeAndFocusMovesInOrder) {
    auto kb = focus(price);
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->layoutName(), NumberKeyboard::kLayoutNumbers);
    EXPECT_FALSE(kb->isHidden());
    EXPECT_EQ(kb->view->superview(), screen.get());
    // The resting place, in the screen's coordinates. The drag test measures its offsets from this
    // same point.
    EXPECT_EQ(kb->view->center(), ui::Point(160, 267));

    // The second dot is ignored because the text already holds one: 1 2 . 5 . 0 gives "12.50". The
    // text keeps the typed zero, while the decimal value drops it.
    for (auto& k : {kb->button1, kb->button2, kb->dotButton, kb->button5, kb->dotButton, kb->button0})
        press(k);
    EXPECT_EQ(price->valueStr(), "12.50");
    EXPECT_EQ(price->value()->toString(), "12.5");
    EXPECT_FALSE(kb->dotButton->isEnabled());
    // "12.50" has 5 characters, so three nines fill the limit of 8 and the fourth leaves both text
    // and value as they were.
    for (auto& k : {kb->button9, kb->button9, kb->button9, kb->button9}) // the fourth is one too many
        press(k);
    EXPECT_EQ(price->valueStr(), "12.50999");
    EXPECT_EQ(price->value()->toString(), "12.50999");

    tap(*volume);
    advance(0.5);
    // The old field's loss is reported before the new field's gain. The keyboard must stay up
    // across that gap, although a lost focus with no successor goes with hiding it.
    EXPECT_EQ(screen->events, (std::vector<std::string>{"gained:f0", "lost:f0", "gained:f1"}));
    // Each handler already saw the field's new state.
    EXPECT_EQ(screen->editingSeen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(screen->solidBorderSeen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(kb->activeField(), volume);
    EXPECT_FALSE(kb->isHidden());
    EXPECT_EQ(kb->view->superview(), screen.get());
    // Key states follow the active field: price had used up its dot, volume is still empty.
    EXPECT_TRUE(kb->dotButton->isEnabled());

    // One key can add several digits: 600, then 0, then 00 make "600000".
    for (auto& k : {kb->button600, kb->button0, kb->button00})
        press(k);
    EXPECT_EQ(volume->valueStr(), "600000");
    EXPECT_EQ(price->valueStr(), "12.50999");
}

TEST_F(KeyboardTest, HeldDeleteRepeatsAfterSevenTenthsThenEveryFifth) {
    auto kb = focus(volume);
    // The digits go straight to the field instead of through the keys, so the keyboard is told to
    // refresh its buttons before the delete key is looked up.
    for (long d : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        volume->keyboardSentKeyTag(d);
    kb->updateButtonStatus();
    ASSERT_FALSE(kb->deleteButton->isHidden());
    const ui::Point p = qpvtest::ui_input::centerOf(*kb->deleteButton);
    touchAt(TouchPhase::Began, p);
    // Deletions are due 0.7 s after the touch and every 0.2 s from then on. The stops here are at
    // 0.69, 0.70, 0.90 and 1.10 s, which take nine digits down to six.
    advance(0.69);
    EXPECT_EQ(volume->valueStr(), "123456789");
    advance(0.01);
    EXPECT_EQ(volume->valueStr(), "12345678");
    advance(0.2);
    EXPECT_EQ(volume->valueStr(), "1234567");
    advance(0.2);
    EXPECT_EQ(volume->valueStr(), "123456");
    touchAt(TouchPhase::Ended, p); // the lift delivers nothing more
    advance(1.0);
    EXPECT_EQ(volume->valueStr(), "123456");

    // A short press deletes once, and never starts repeating.
    touchAt(TouchPhase::Began, p);
    // 0.3 s is well short of the 0.7 s delay. The full second after the lift would expose a repeat
    // timer that was left running.
    advance(0.3);
    touchAt(TouchPhase::Ended, p);
    advance(1.0);
    EXPECT_EQ(volume->valueStr(), "12345");
}

TEST_F(KeyboardTest, KeyCountsWhenLiftedWithinSeventyPoints) {
    auto kb = focus(price);
    // Converting to a null view gives window coordinates, which is what the raw touches use.
    const ui::Rect f = kb->button1->convertRectToView(kb->button1->bounds(), nullptr);
    const ui::Point c(f.midX(), f.midY());
    touchAt(TouchPhase::Began, c);
    // The distance counts from the key's top edge, not from where the finger went down. The finger
    // moves up because a downward move can start dragging the keyboard.
    touchAt(TouchPhase::Moved, {c.x, f.minY() - 70});
    touchAt(TouchPhase::Ended, {c.x, f.minY() - 70});
    EXPECT_EQ(price->valueStr(), "1");
    touchAt(TouchPhase::Began, c);
    // One point further and the key is not typed; had it counted, the text would read "11".
    touchAt(TouchPhase::Moved, {c.x, f.minY() - 71});
    touchAt(TouchPhase::Ended, {c.x, f.minY() - 71});
    EXPECT_EQ(price->valueStr(), "1");
}

TEST_F(KeyboardTest, FadesAfterFiveSecondsAndTheNextPressOnlyWakesIt) {
    auto kb = focus(price);
    // The 0.5 s spent in focus() counts too, so this stops at 4.9 s and the next step reaches 5.1
    // s.
    advance(4.4); // 4.9 s since the field became active
    EXPECT_FALSE(kb->isAutoHidden());
    advance(0.2);
    EXPECT_TRUE(kb->isAutoHidden());
    // The state flips as soon as the fade begins; this wait lets the animation reach its final
    // opacity.
    advance(0.7);
    EXPECT_FLOAT_EQ(kb->view->presentationAlpha(), 0.25f);

    // A faded keyboard uses up the press to become opaque again, so the same key has to be pressed
    // twice before a 3 arrives.
    press(kb->button3);
    EXPECT_FALSE(price->valueStr());
    advance(0.2);
    EXPECT_FLOAT_EQ(kb->view->presentationAlpha(), 1.0f);
    press(kb->button3);
    EXPECT_EQ(price->valueStr(), "3");
    // Every touch restarts the five seconds.
    advance(4.9);
    EXPECT_FALSE(kb->isAutoHidden());
}

TEST_F(KeyboardTest, SlidesInAndOutWithItsFourNotifications) {
    // The handlers keep a reference to this vector. It is declared before the tokens, so it is
    // destroyed after them.
    std::vector<std::string> heard;
    auto& nc = core::NotificationCenter::defaultCenter();
    std::vector<core::ObserverToken> tokens;
    for (const char* n : {NumberKeyboard::kWillShowNotification, NumberKeyboard::kDidShowNotification,
                          NumberKeyboard::kWillHideNotification, NumberKeyboard::kDidHideNotification})
        tokens.push_back(
            nc.addObserver(n, [&heard](const core::Notification& note) { heard.push_back(note.name); }));

    // A bare tap instead of focus(), because the clock must stand still to catch the first
    // notification before the slide ends.
    tap(*price);
    EXPECT_EQ(heard, (std::vector<std::string>{NumberKeyboard::kWillShowNotification}));
    auto kb = NumberKeyboard::existingKeyboard();
    EXPECT_TRUE(kb->isShowing());
    advance(0.5);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(kb->isHidden());

    // Already in place: no animation, no notification.
    kb->showForView(screen.get());
    EXPECT_FALSE(kb->isShowing());
    EXPECT_EQ(heard.size(), 2u);

    // OK sends the confirm message and starts the slide at once. The rest waits for the end of the
    // slide: the field gives up first responder, the loss is reported and the active field is
    // cleared.
    press(kb->doOK);
    EXPECT_EQ(screen->events.back(), "confirm:f0");
    EXPECT_EQ(heard.back(), NumberKeyboard::kWillHideNotification);
    EXPECT_TRUE(price->isFirstResponder()); // until the keyboard is gone
    advance(0.5);
    EXPECT_EQ(heard.back(), NumberKeyboard::kDidHideNotification);
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_TRUE(kb->isHidden());
    EXPECT_EQ(kb->view->superview(), nullptr);
    EXPECT_FALSE(price->isFirstResponder());
    EXPECT_EQ(screen->events.back(), "lost:f0");
    EXPECT_EQ(kb->activeField(), nullptr);
}

TEST_F(KeyboardTest, DraggedDownItComesBackOrGoesByHowFarAndHowFast) {
    auto kb = focus(price);
    const ui::Point c = qpvtest::ui_input::centerOf(*kb->button5);

    // Less than half its height, released slowly: back in 0.25 s; the key is not pressed.
    touchAt(TouchPhase::Began, c);
    touchAt(TouchPhase::Moved, {c.x, c.y + 30});
    EXPECT_FALSE(kb->isBeingDragged());
    // Between 30 and 60 points the touch turns into a drag. The keyboard then sits at the full
    // finger distance, 267 + 60, with nothing subtracted for the part before the drag began.
    touchAt(TouchPhase::Moved, {c.x, c.y + 60});
    EXPECT_TRUE(kb->isBeingDragged());
    EXPECT_EQ(kb->view->center(), ui::Point(160, 267 + 60));
    // Speed is taken from the last movement, so a final step of 2 points makes this a slow
    // release.
    touchAt(TouchPhase::Moved, {c.x, c.y + 62});
    touchAt(TouchPhase::Ended, {c.x, c.y + 62});
    EXPECT_TRUE(kb->isShowing());
    advance(0.24);
    EXPECT_TRUE(kb->isShowing());
    advance(0.02);
    EXPECT_FALSE(kb->isShowing());
    EXPECT_EQ(kb->view->center(), ui::Point(160, 267));
    EXPECT_FALSE(price->valueStr());

    // More than half, released slowly: hidden in 0.25 s.
    touchAt(TouchPhase::Began, c);
    // 62 and 112 points lie on either side of half the height. The last step is again 2 points, so
    // distance alone decides.
    touchAt(TouchPhase::Moved, {c.x, c.y + 110});
    touchAt(TouchPhase::Moved, {c.x, c.y + 112});
    touchAt(TouchPhase::Ended, {c.x, c.y + 112});
    EXPECT_TRUE(kb->isHiding());
    advance(0.24);
    EXPECT_FALSE(kb->isHidden());
    advance(0.02);
    EXPECT_TRUE(kb->isHidden());
    EXPECT_FALSE(price->isFirstResponder());
}

TEST_F(KeyboardTest, FastFlickHidesInTheInverseOfItsSpeed) {
    auto kb = focus(price);
    const ui::Point c = qpvtest::ui_input::centerOf(*kb->button5);
    touchAt(TouchPhase::Began, c);
    touchAt(TouchPhase::Moved, {c.x, c.y + 50});
    // The hiding time is 1/20 = 0.05 s, and the checks below stop at 0.049 and 0.051 s.
    touchAt(TouchPhase::Moved, {c.x, c.y + 70}); // 20 points in the last movement
    touchAt(TouchPhase::Ended, {c.x, c.y + 70});
    advance(0.049);
    EXPECT_FALSE(kb->isHidden());
    advance(0.002);
    EXPECT_TRUE(kb->isHidden());
}

TEST_F(KeyboardTest, SwipeMovesTheFocusOnlyForADelegateWithBothMoves) {
    auto kb = focus(price);
    const ui::Point c = qpvtest::ui_input::centerOf(*kb->button5);
    // Moves sideways in two halves, with a drop of 5 points that is too small to drag the keyboard
    // down.
    auto swipe = [&](float dx) {
        touchAt(TouchPhase::Began, c);
        touchAt(TouchPhase::Moved, {c.x + dx / 2, c.y + 5});
        touchAt(TouchPhase::Moved, {c.x + dx, c.y + 5});
        touchAt(TouchPhase::Ended, {c.x + dx, c.y + 5});
    };
    swipe(120);
    EXPECT_EQ(screen->nextCalls, 0);
    // The first swipe found a delegate without both moves and was dropped. From here on, one swipe
    // each way must produce one call each.
    screen->focusNavigation = true;
    swipe(120);
    swipe(-101);
    EXPECT_EQ(screen->nextCalls, 1);
    EXPECT_EQ(screen->prevCalls, 1);
    EXPECT_FALSE(price->valueStr()); // the key under the finger was not pressed
    // The direction is cleared after the swipe, so it cannot leak into the next touch.
    EXPECT_EQ(kb->horizontalSwipeDirection(), 0);
}

TEST_F(KeyboardTest, ReleasedKeyboardGoesAwayAndTheNextOneFollowsTheKind) {
    auto kb = focus(price);
    // The local pointer keeps the old keyboard alive for inspection. Release takes effect at once,
    // without a slide, so the clock is not moved before the checks.
    NumberKeyboard::releseKeyboard();
    EXPECT_EQ(kb->view->superview(), nullptr);
    EXPECT_FALSE(price->isFirstResponder());
    EXPECT_EQ(screen->events.back(), "lost:f0");
    EXPECT_EQ(kb->activeField(), nullptr);
    EXPECT_EQ(NumberKeyboard::existingKeyboard(), nullptr);
    // Ten seconds is twice the fade delay, so a surviving timer would have lowered the opacity.
    advance(10); // no timer of the old keyboard comes back
    EXPECT_FLOAT_EQ(kb->view->alpha(), 1.0f);

    // The kind has to be set before the next keyboard is made. sharedKeyboard() creates one when
    // none exists and then keeps returning it.
    g_type = 0;
    auto phone = NumberKeyboard::sharedKeyboard();
    EXPECT_NE(phone, kb);
    EXPECT_EQ(phone->layoutName(), NumberKeyboard::kLayoutPhone);
    // This layout has no dot key and the pointer is null, so code shared by both layouts must test
    // it before use.
    EXPECT_FALSE(phone->dotButton);
    EXPECT_TRUE(phone->button00 && phone->doOK && phone->deleteButton);
    EXPECT_EQ(NumberKeyboard::sharedKeyboard(), phone);
}

TEST_F(KeyboardTest, KeyPressWithoutActiveFieldIsDiscarded) {
    auto kb = NumberKeyboard::sharedKeyboard();
    // The handler is called directly because this keyboard was created without a field and is not
    // on screen.
    kb->buttonPressed(kb->button1.get());
    EXPECT_FALSE(price->valueStr());
    EXPECT_FALSE(volume->valueStr());
}

TEST_F(KeyboardTest, SignKeyTakesTheDeleteKeysPlaceOnAnEmptyField) {
    // Set before the focus, so the keyboard sees the setting when it first arranges its keys for
    // this field.
    price->setAllowNegativeValues(true);
    auto kb = focus(price);
    EXPECT_TRUE(kb->deleteButton->isHidden());
    EXPECT_FALSE(kb->pmButton->isHidden());
    // The sign alone is not yet a number; with the 5 the value becomes -5. The text is no longer
    // empty, so the delete key gets its place back.
    press(kb->pmButton);
    press(kb->button5);
    EXPECT_EQ(price->value()->toString(), "-5");
    EXPECT_FALSE(kb->deleteButton->isHidden());
    EXPECT_TRUE(kb->pmButton->isHidden());
}

} // namespace
