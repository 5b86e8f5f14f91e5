// The on/off switch by tap, by drag and by a drag that is cancelled.
#include "widgets/CUCustomSwitch.h"
#include "platform/testing/UiTest.h"

#include <gtest/gtest.h>

using ui::TouchPhase;

namespace {

class SwitchTest : public qpvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sw = CUCustomSwitch::make(ui::Rect(100, 100, 120, 38));
        sw->setOnText("ON");
        sw->setOffText("OFF");
        sw->addTarget(ui::ControlEventValueChanged, [this](ui::Control&, const ui::Event*) { ++events; });
        window().addSubview(sw);
    }
    void touchAt(TouchPhase phase, ui::Point p) { qpvtest::ui_input::touch({{1, phase, p}}, &window()); }
    float knobX() const { return sw->sliderView->frame().x(); }

    std::shared_ptr<CUCustomSwitch> sw;
    int events = 0;
};

TEST_F(SwitchTest, StartsOnAndSendsAnEventForEveryRealChange) {
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(knobX(), 60);
    EXPECT_EQ(sw->sliderLabel->text(), "OFF");
    sw->setOn(true);
    EXPECT_EQ(events, 0);
    sw->setOn(false); // also when nobody touched it
    EXPECT_EQ(events, 1);
    EXPECT_EQ(knobX(), 0);
    EXPECT_EQ(sw->sliderLabel->text(), "ON");
}

TEST_F(SwitchTest, TapTogglesWithAShortSlide) {
    tap(ui::Point(130, 119)); // on the "on" half, away from the knob
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(knobX(), 0);
    EXPECT_TRUE(sw->sliderView->hasRunningAnimations());
    advance(0.11);
    EXPECT_FALSE(sw->sliderView->hasRunningAnimations());
    tap(ui::Point(130, 119));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(events, 2);
    EXPECT_EQ(sw->sliderLabel->text(), "OFF");
}

TEST_F(SwitchTest, DragMovesTheKnobWithinTheTrackAndTheEndToggles) {
    touchAt(TouchPhase::Began, {190, 119}); // on the knob
    EXPECT_TRUE(sw->isSliderDragging());
    touchAt(TouchPhase::Moved, {170, 119});
    EXPECT_EQ(knobX(), 40);
    touchAt(TouchPhase::Moved, {300, 119}); // far past the right end
    EXPECT_EQ(knobX(), 60);
    touchAt(TouchPhase::Moved, {20, 119}); // far past the left end
    EXPECT_EQ(knobX(), 0);
    touchAt(TouchPhase::Moved, {60, 119});
    EXPECT_EQ(knobX(), 40);
    touchAt(TouchPhase::Ended, {60, 119});
    // Toggled whatever the knob's place: the knob goes to the new state's side.
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(knobX(), 0);
    EXPECT_FALSE(sw->isSliderDragging());
    EXPECT_EQ(events, 1);
}

TEST_F(SwitchTest, CancelledDragPutsTheKnobBack) {
    touchAt(TouchPhase::Began, {190, 119});
    touchAt(TouchPhase::Moved, {150, 119});
    EXPECT_EQ(knobX(), 20);
    window().cancelAllTouches();
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(knobX(), 60);
    EXPECT_FALSE(sw->isSliderDragging());
    EXPECT_EQ(events, 0);
    EXPECT_EQ(sw->sliderLabel->text(), "OFF");
}

} // namespace
