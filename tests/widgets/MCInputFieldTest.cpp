// The drawn input field: focus by tap with its 10-point margin, the order in
// which a disabled field resigns, the formula button, and its drawn ring.
#include "WidgetTestSupport.h"

#include "platform/gfx/Canvas.h"
#include "widgets/MCInputFieldFeatureButton.h"

#include <gtest/gtest.h>

using ui::TouchPhase;

namespace {

// Holds one screen with one field. Touch points are in window coordinates, so the screen's offset
// of 64 from the top is part of every y value.
class FieldFocusTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = makeScreen();
        field = screen->addField(ui::Rect(100, 100, 100, 30), 8); // window (100, 164)..(200, 194)
    }
    // Plays one finger: all three phases carry touch id 1. The move comes before the lift, so the
    // field has seen the final place by the time the touch ends.
    void tapLiftedAt(ui::Point start, ui::Point lift) {
        qpvtest::ui_input::touch({{1, TouchPhase::Began, start}}, &window());
        qpvtest::ui_input::touch({{1, TouchPhase::Moved, lift}}, &window());
        qpvtest::ui_input::touch({{1, TouchPhase::Ended, lift}}, &window());
    }
    std::shared_ptr<TestScreen> screen;
    std::shared_ptr<NumberInputField> field;
};

TEST_F(FieldFocusTest, LiftedUpToTenPointsOutsideStillFocuses) {
    // The bottom edge is at 194, so lifting at 205 is 11 points away and one too many. The next
    // tap ends at 210, exactly 10 past the right edge at 200, and still counts.
    tapLiftedAt({150, 179}, {150, 194 + 11});
    EXPECT_FALSE(field->isFirstResponder());
    tapLiftedAt({150, 179}, {200 + 10, 179});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    // Focus also turns the border blue, the colour the drawing test below looks for.
    EXPECT_EQ(field->borderColor, gfx::Color(0.0f, 0.33f, 0.66f, 1.0f));
}

TEST_F(FieldFocusTest, HighlightFollowsTheFingerWithinTheMargin) {
    qpvtest::ui_input::touch({{1, TouchPhase::Began, {150, 179}}}, &window());
    EXPECT_TRUE(field->beingTouched);
    qpvtest::ui_input::touch({{1, TouchPhase::Moved, {150, 164 - 11}}}, &window());
    EXPECT_FALSE(field->beingTouched);
    // At 154 the finger is exactly 10 points above the top edge, and the highlight comes back
    // within the same touch after having been lost at 153.
    qpvtest::ui_input::touch({{1, TouchPhase::Moved, {150, 164 - 10}}}, &window());
    EXPECT_TRUE(field->beingTouched);
    qpvtest::ui_input::touch({{1, TouchPhase::Ended, {150, 164 - 10}}}, &window());
    // The lift ends the highlight even though it happens inside the margin.
    EXPECT_FALSE(field->beingTouched);
}

TEST_F(FieldFocusTest, DisablingTheFocusedFieldResignsBeforeItTurnsGrey) {
    // A plain drawn field: its text colour is the one that turns grey.
    auto plain = std::make_shared<MCInputField>(ui::Rect(100, 200, 100, 30));
    screen->addSubview(plain);
    // Stores the field's text colour at the very moment the loss of focus is reported, which makes
    // the order of the two steps visible afterwards.
    struct Probe : ui::View, MCInputFieldDelegate {
        using ui::View::View;
        std::vector<gfx::Color> colours;
        void inputFieldLostFocus(MCInputField* f) override { colours.push_back(f->textColor); }
        void inputFieldGainedFocus(MCInputField*) override {}
        void pressMakeSureButton(MCInputField*) override {}
    };
    auto probe = std::make_shared<Probe>(ui::Rect(0, 0, 320, 416));
    screen->addSubview(probe);
    // Moves the field from the screen into the probe. No delegate is set on it; the focus message
    // finds the probe as the view around the field.
    probe->addSubview(plain);
    ASSERT_TRUE(plain->becomeFirstResponder());
    plain->setEnabled(false);
    ASSERT_EQ(probe->colours.size(), 1u);
    // Black shows that the field resigned while it still had its normal colour. Had it turned grey
    // first, the probe would have stored grey.
    EXPECT_EQ(probe->colours[0], gfx::Color::black());
    EXPECT_EQ(plain->textColor, gfx::Color::gray(0.5f));
    EXPECT_FALSE(plain->isFirstResponder());
    // A disabled field refuses focus both when asked in code and when tapped.
    EXPECT_FALSE(plain->becomeFirstResponder());
    tap(*plain);
    EXPECT_FALSE(plain->isFirstResponder());
}

TEST_F(FieldFocusTest, ListChooserTapResignsInsteadOfFocusing) {
    // Marks the field as one filled from a list, so a tap must take the focus away rather than
    // give it.
    field->isCombox = true;
    field->becomeFirstResponder();
    tap(*field);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(FieldFocusTest, FormulaAttachesOneButtonAndShrinksTheValueAreaOnce) {
    const ui::Rect before = field->valueRect();
    field->setResultFromFormula(std::string("1+1"));
    field->setResultFromFormula(std::string("2+2"));
    // The button takes 35 points once. A second formula reuses it; shrinking again would cost 70.
    EXPECT_EQ(field->valueRect().width(), before.width() - 35);
    int buttons = 0;
    for (auto& v : field->subviews())
        buttons += dynamic_cast<MCInputFieldFeatureButton*>(v.get()) != nullptr;
    EXPECT_EQ(buttons, 1);
    ASSERT_TRUE(field->featureButton());
    // The button sits flush right over the full height: 100 - 35 = 65.
    EXPECT_EQ(field->featureButton()->frame(), ui::Rect(65, 0, 35, 30));
    // Its tap asks the chain for a formula; nobody answers and nothing breaks.
    tap(*field->featureButton());
    EXPECT_FALSE(field->featureButton()->beingTouched);
}

// The ring and the fill as they are drawn: a translucent blue-grey gradient
// ring around a white field, solid blue while focused, nothing with the
// background turned off.
TEST(MCInputFieldDrawing, RingFillAndNoBackground) {
    // Draws on a fresh white canvas of the field's own size and samples two pixels: the top edge
    // for the ring and the centre for the fill. The scope makes the canvas the current context
    // while drawRect runs.
    auto drawn = [](MCInputField& f) {
        gfx::Canvas c(100, 30, 1, gfx::Color::white());
        gfx::ContextScope scope(c.context());
        f.drawRect(f.bounds());
        return std::make_pair(c.pixel(50, 0), c.pixel(50, 15));
    };
    MCInputField f(ui::Rect(0, 0, 100, 30));
    auto [ring, inside] = drawn(f);
    EXPECT_LT(ring.b, 0.95f); // the blue-grey ring over white
    EXPECT_GT(ring.b, ring.r);
    EXPECT_NEAR(inside.r, 1.0f, 0.02f);

    f.borderColor = gfx::Color(0.0f, 0.33f, 0.66f, 1.0f);
    auto [solid, inside2] = drawn(f);
    EXPECT_NEAR(solid.r, 0.0f, 0.02f);
    EXPECT_NEAR(solid.b, 0.66f, 0.02f);

    // The blue border colour is still set, yet neither ring nor fill may be drawn, so both pixels
    // keep the canvas's white.
    f.DrawTextBackground = false;
    auto [none, inside3] = drawn(f);
    EXPECT_EQ(none, gfx::Color::white());
    EXPECT_EQ(inside3, gfx::Color::white());
}

} // namespace
