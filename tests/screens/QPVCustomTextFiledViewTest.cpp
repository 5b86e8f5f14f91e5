// The stepper field and the sign-in prompt, used directly (no screen makes them).
#include <gtest/gtest.h>

#include "platform/testing/UiTest.h"
#include "platform/ui/AlertView.h"
#include "screens/trade/QPVAuthorizationView.h"
#include "screens/trade/QPVCustomTextFiledView.h"

namespace {

class StepperTest : public qpvtest::UiTest, public QPVCustomTextFiledDelegate {
protected:
    void QPVCustomTextFiledDidEndEditing(QPVCustomTextFiledView*) override { ++heard; }
    void tearDownPlatform() override {
        ui::AlertView::resetAll();
        UiTest::tearDownPlatform();
    }
    int heard = 0;
};

TEST_F(StepperTest, OneDotInTheResultAndTheRangeHolds) {
    auto v = QPVCustomTextFiledView::make(ui::Rect(20, 100, 162, 28));
    window().addSubview(v);
    v->delegate = this;
    auto& f = *v->textField();
    f.setText("");
    v->textFieldDidBeginEditing(f);
    std::string typed;
    for (char c : std::string("12.5.3")) {
        const std::string key(1, c);
        if (v->shouldChangeCharactersInRange(f, {typed.size(), 0}, key))
            typed += key;
        f.setText(typed);
    }
    EXPECT_EQ(typed, "12.53");
    // A "." typed before an existing one is judged on the text it leaves too.
    f.setText("1.5");
    EXPECT_FALSE(v->shouldChangeCharactersInRange(f, {0, 0}, "."));
    EXPECT_TRUE(v->shouldChangeCharactersInRange(f, {1, 1}, "."));
    EXPECT_FALSE(v->shouldChangeCharactersInRange(f, {20, 0}, "1"));
    EXPECT_FALSE(v->shouldChangeCharactersInRange(f, {0, 0}, "a"));

    v->setMinValue(1, 10, 9);
    v->moveStep = 4;
    heard = 0;
    v->increaseValue();
    EXPECT_EQ(v->value(), 10);
    v->setMinValue(-1, -1, 3);
    v->decreaseValue();
    EXPECT_EQ(v->value(), 1);
    EXPECT_EQ(v->textField()->text(), "1.00");
    heard = 0;
    f.setText("0");
    v->textFieldDidEndEditing(f); // below the minimum: the minimum, which it already was
    EXPECT_EQ(f.text(), "1.00");
    EXPECT_EQ(heard, 0);
    f.setText("5");
    v->textFieldDidEndEditing(f);
    EXPECT_EQ(v->value(), 5);
    EXPECT_EQ(heard, 1);
}

TEST_F(StepperTest, SignInPromptOnceWhenItEntersAWindow) {
    auto a = std::make_shared<QPVAuthorizationView>(ui::Rect(0, 0, 320, 480));
    window().addSubview(a);
    auto shown = ui::AlertView::visibleAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "登录");
    EXPECT_EQ(shown->message(), "填写用户名和密码");
    EXPECT_EQ(shown->buttonTitleAtIndex(1), "确认");
    ui::AlertView::resetAll();
    auto child = std::make_shared<ui::View>(ui::Rect(0, 0, 10, 10));
    a->addSubview(child);
    child->removeFromSuperview();
    a->removeFromSuperview();
    window().addSubview(a);
    EXPECT_FALSE(ui::AlertView::visibleAlert());
}

} // namespace
