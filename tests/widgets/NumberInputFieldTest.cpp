// The numeric field's value rules, key by key: what it shows, what it keeps as
// typed and the number it stands for, its length limit, presets, the clear
// button, the password mask and what it hands out for restoring.
#include "WidgetTestSupport.h"

#include "widgets/NumberButton.h"

#include <gtest/gtest.h>

using core::Decimal;

namespace {

struct KeyCase {
    const char* name;
    int length;
    bool allowNegative;
    std::vector<long> keys;
    std::optional<std::string> text, valueStr;
    std::optional<std::string> value; // decimal text; nullopt = nil
    int changes;                      // inputFieldDidChangeValue calls
};

std::string show(const std::optional<std::string>& s) {
    return s ? "\"" + *s + "\"" : "nil";
}

class NumberFieldKeys : public WidgetTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NumberFieldKeys, TextValueAndReports) {
    const KeyCase& c = GetParam();
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), c.length);
    f->setAllowNegativeValues(c.allowNegative);
    for (long k : c.keys)
        f->keyboardSentKeyTag(k);
    EXPECT_EQ(show(f->stringRepresentation()), show(c.text));
    EXPECT_EQ(show(f->valueStr()), show(c.valueStr));
    EXPECT_EQ(show(f->value() ? std::optional<std::string>(f->value()->toString()) : std::nullopt),
              show(c.value));
    EXPECT_EQ(screen->valueChanges, c.changes);
}

// A refused key leaves text, valueStr and value together as they were (the
// number never runs ahead of what the field shows), yet is still reported.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumberFieldKeys,
    ::testing::Values(
        KeyCase{"LeadingZerosKept", 3, false, {0, 0, 1}, "001", "001", "1", 3},
        KeyCase{"FourthDigitRefused", 3, false, {1, 2, 3, 4}, "123", "123", "123", 4},
        KeyCase{"RefusedZeroKeepsValue", 3, false, {kNumberKeyTripleZero, 5}, "000", "000", "0", 4},
        KeyCase{"RefusedDigitKeepsPoint", 3, false, {1, 2, kNumberKeyDot, 5}, "12.", "12.", "12", 4},
        KeyCase{"DotOnEmpty", 8, false, {kNumberKeyDot}, "0.", "0.", "0", 1},
        KeyCase{
            "SecondDotRefused", 8, false, {1, kNumberKeyDot, 5, kNumberKeyDot, 2}, "1.52", "1.52", "1.52", 4},
        KeyCase{"ZeroZeroTwoInThreeSteps", 8, false, {kNumberKeyZeroZeroTwo}, "002", "002", "2", 3},
        KeyCase{"TripleZeroNearLimit", 4, false, {7, 7, kNumberKeyTripleZero}, "7700", "7700", "7700", 5},
        KeyCase{"DoubleZero", 8, false, {9, kNumberKeyDoubleZero}, "900", "900", "900", 3},
        KeyCase{"PrefixKeyAppendsItsDigits", 6, false, {600, 0}, "6000", "6000", "6000", 2},
        KeyCase{"SignThenDigit", 8, true, {kNumberKeySign, 5}, "5", "5", "-5", 1},
        KeyCase{"SignRefusedWithoutNegatives", 8, false, {kNumberKeySign, 5}, "5", "5", "5", 1},
        KeyCase{"MinusCountsInLimit", 3, true, {1, 2, 3, kNumberKeySign}, "123", "123", "123", 3},
        KeyCase{"DeleteToEmpty",
                8,
                false,
                {4, 2, kNumberKeyDelete, kNumberKeyDelete},
                std::nullopt,
                std::nullopt,
                std::nullopt,
                4},
        KeyCase{"DeleteOnEmptyNotReported",
                8,
                false,
                {kNumberKeyDelete},
                std::nullopt,
                std::nullopt,
                std::nullopt,
                0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WidgetTest, EmptyMandatoryFieldIsPaleRedAndEnabledFilledIsWhite) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->keyboardSentKeyTag(3);
    EXPECT_EQ(f->fillColor, gfx::Color::white());
    f->keyboardSentKeyTag(kNumberKeyDelete);
    EXPECT_FALSE(f->value());
    EXPECT_EQ(f->fillColor, gfx::Color(1.0f, 0.9f, 0.9f, 1.0f));
    f->setMandatory(false);
    EXPECT_EQ(f->fillColor, gfx::Color::white());
}

TEST_F(WidgetTest, PresetsTouchOnlyTheirOwnRepresentation) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->setNewString(std::string("12"));
    f->setNewFloatValue(0);
    EXPECT_EQ(f->stringRepresentation(), "0");
    EXPECT_EQ(f->valueStr(), "12");
    EXPECT_EQ(f->value()->toString(), "0");

    f->setNewFloatValue(10.55f); // a float's own shortest text, not its binary expansion
    EXPECT_EQ(f->stringRepresentation(), "10.55");

    f->setNewString(std::string("1.5"));
    EXPECT_EQ(f->stringRepresentation(), "1.5");
    EXPECT_EQ(f->value()->toString(), "10.55");
    EXPECT_EQ(screen->valueChanges, 4);
}

TEST_F(WidgetTest, PresetLongerThanTheLimitIsStoredAsShown) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->setNewString(std::string("1234567.89"));
    EXPECT_EQ(f->stringRepresentation(), "1234567.89");
    EXPECT_EQ(f->valueStr(), "1234567.89");
    // Typing on it is still limited, and the preset is not lost by a refused key.
    f->keyboardSentKeyTag(1);
    EXPECT_EQ(f->valueStr(), "1234567.89");
    f->keyboardSentKeyTag(kNumberKeyDelete);
    EXPECT_EQ(f->valueStr(), "1234567.8");
    EXPECT_EQ(f->value()->toString(), "1234567.8");
}

TEST_F(WidgetTest, ClearButtonShowsWithTextAndResetsEverything) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    display();
    EXPECT_FALSE(f->rightButton && !f->rightButton->isHidden());
    f->keyboardSentKeyTag(7);
    display();
    ASSERT_TRUE(f->rightButton);
    EXPECT_FALSE(f->rightButton->isHidden());
    EXPECT_EQ(f->rightButton->tag(), 991);
    screen->valueChanges = 0;
    tap(*f->rightButton);
    EXPECT_FALSE(f->value());
    EXPECT_EQ(f->valueStr(), "");
    EXPECT_EQ(f->stringRepresentation(), "");
    EXPECT_EQ(screen->valueChanges, 2); // once for the value, once for the text
    display();
    EXPECT_TRUE(f->rightButton->isHidden());
}

TEST_F(WidgetTest, PasswordShowsAtMostSixStarsAndIsNeverHandedOut) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 20);
    f->isPasswd = true;
    for (long k : {1, 2, 3, 4})
        f->keyboardSentKeyTag(k);
    EXPECT_TRUE(findText("****"));
    EXPECT_FALSE(findText("1234"));
    EXPECT_EQ(f->valueStr(), "1234");
    for (long k : {5, 6, 7, 8, 9})
        f->keyboardSentKeyTag(k);
    EXPECT_TRUE(findText("******"));
    EXPECT_FALSE(findText("*******"));

    core::PlistValue o = f->restorableObject();
    EXPECT_FALSE(o.find("value"));

    auto plain = screen->addField(ui::Rect(80, 124, 120, 29), 8);
    plain->keyboardSentKeyTag(5);
    EXPECT_EQ(plain->restorableObject().find("value")->asString(), "5");
    auto copy = screen->addField(ui::Rect(80, 164, 120, 29), 8);
    copy->restoreFromObject(plain->restorableObject());
    EXPECT_EQ(copy->value()->toString(), "5");
}

TEST_F(WidgetTest, TextAndPlaceholderAreDrawnWhereTheAlignmentSays) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->placeholder = "委托价格";
    auto ph = findText("委托价格");
    ASSERT_TRUE(ph);
    EXPECT_EQ(ph->color, f->placeholderColor);
    EXPECT_NEAR(ph->rect.x(), 80 + 5, 0.5); // the start of the value area
    f->keyboardSentKeyTag(8);
    f->textAlignment = 2;
    auto t = findText("8");
    ASSERT_TRUE(t);
    // Right-aligned: it ends 6.5 points before the clear button.
    ASSERT_TRUE(f->rightButton);
    EXPECT_NEAR(t->rect.maxX(), 80 + f->rightButton->frame().x() - 6.5, 0.6);
}

} // namespace

// At a desk the field also takes the physical keyboard; the on-screen one stays.
TEST_F(WidgetTest, TheDesksKeyboardTypesDigitsDotDeletesAndConfirms) {
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    tap(*f);
    ASSERT_TRUE(f->isFirstResponder());
    ASSERT_TRUE(NumberKeyboard::existingKeyboard());
    typeText("12.5");
    EXPECT_EQ(f->valueStr(), "12.5");
    typeText(".x"); // a second dot and a letter do nothing
    EXPECT_EQ(f->valueStr(), "12.5");
    pressKey(ui::Key::Backspace);
    EXPECT_EQ(f->valueStr(), "12.");
    EXPECT_EQ(f->value()->toString(), "12");
    screen->events.clear();
    pressKey(ui::Key::Return);
    EXPECT_EQ(screen->events, std::vector<std::string>{"confirm:f0"});

    // A password field the same way; its text reads back whole.
    auto pw = screen->addField(ui::Rect(80, 124, 120, 29), 6);
    pw->isPasswd = true;
    tap(*pw);
    ASSERT_TRUE(pw->isFirstResponder());
    typeText("8642");
    pressKey(ui::Key::Backspace);
    typeText("09");
    EXPECT_EQ(pw->valueStr(), "86409");
    EXPECT_FALSE(findText("86409"));
    pw->reset();
    EXPECT_FALSE(pw->valueStr().has_value() && !pw->valueStr()->empty());
}
