// The numeric field's value rules, key by key: what it shows, what it keeps as
// typed and the number it stands for, its length limit, presets, the clear
// button, the password mask and what it hands out for restoring.
#include "WidgetTestSupport.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"
#include "widgets/NumberButton.h"
#include "widgets/QPVCMyComboxView.h"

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

namespace {

// Presets as the trading screens use them: a price set again is reported (the
// order entry recomputes the maximum volume on it), and whatever a screen
// presets is what the field shows and what it hands back.
class NumberFieldPresetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = makeScreen();
        price = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    }
    std::shared_ptr<TestScreen> screen;
    std::shared_ptr<NumberInputField> price;
};

TEST_F(NumberFieldPresetTest, APriceSetAgainIsReportedAndShown) {
    price->setNewFloatValue(12.5f);
    EXPECT_EQ(screen->valueChanges, 1);
    price->setNewFloatValue(12.5f);
    EXPECT_EQ(screen->valueChanges, 2);

    // A text preset leaves the value; setting the value again must show it,
    // or the field would show 7 while the order goes out at 12.5.
    price->setNewString(std::string("7"));
    ASSERT_EQ(price->stringRepresentation(), "7");
    price->setNewFloatValue(12.5f);
    EXPECT_EQ(price->stringRepresentation(), "12.5");
    EXPECT_EQ(price->value()->toString(), "12.5");
    EXPECT_EQ(screen->valueChanges, 4);

    // Emptying an empty value is no change.
    auto empty = screen->addField(ui::Rect(80, 124, 120, 29), 8);
    empty->setNewValue(std::nullopt);
    EXPECT_EQ(screen->valueChanges, 4);
}

TEST_F(NumberFieldPresetTest, ATextPresetEqualToValueStrIsShownAgain) {
    price->setNewString(std::string("100"));
    price->setNewIntValue(200); // shows 200, valueStr stays "100"
    ASSERT_EQ(price->stringRepresentation(), "200");
    const int before = screen->valueChanges;
    price->setNewString(std::string("100"));
    EXPECT_EQ(price->stringRepresentation(), "100");
    EXPECT_EQ(price->valueStr(), "100");
    EXPECT_EQ(screen->valueChanges, before + 1);
    // Nothing to do when both already hold it, nor for nil on an empty field.
    price->setNewString(std::string("100"));
    EXPECT_EQ(screen->valueChanges, before + 1);
    auto empty = screen->addField(ui::Rect(80, 124, 120, 29), 8);
    empty->setNewString(std::nullopt);
    EXPECT_EQ(screen->valueChanges, before + 1);
}

TEST_F(NumberFieldPresetTest, AValuePresetLongerThanTheLimitIsStoredAndTypingStaysLimited) {
    price->numOfLength = 3;
    price->setNewFloatValue(12.34f);
    EXPECT_EQ(price->value()->toString(), "12.34");
    EXPECT_EQ(price->stringRepresentation(), "12.34");
    price->keyboardSentKeyTag(5); // refused whole: text and value stay together
    EXPECT_EQ(price->stringRepresentation(), "12.34");
    EXPECT_EQ(price->value()->toString(), "12.34");
}

} // namespace

namespace {

// The widgets as a trading screen uses them: a view controller that adopts the
// numeric-field and list-chooser protocols at once hears the focus and confirm
// messages through the responder chain, drives the shared keyboard, and gets
// the chooser's answer, on which it presets its code field.
class OrderScreen : public ui::ViewController, public NumberInputFieldDelegate, public QPVMyComboxSelect {
public:
    std::shared_ptr<NumberInputField> codeField;
    std::vector<std::string> heard;
    int changes = 0;

    void viewDidLoad() override {
        codeField = NumberInputField::make(ui::Rect(25, 45, 125, 29));
        codeField->numOfLength = 6;
        codeField->setTag(990);
        codeField->setDelegate(this);
        view()->addSubview(codeField);
    }
    void inputFieldGainedFocus(MCInputField*) override {
        heard.push_back("gained");
        g_type = 1;
        auto kb = NumberKeyboard::sharedKeyboard();
        kb->setActiveField(codeField);
        kb->showForView(view().get());
    }
    void inputFieldLostFocus(MCInputField*) override {
        heard.push_back("lost");
        NumberKeyboard::sharedKeyboard()->hide();
    }
    void pressMakeSureButton(MCInputField*) override {
        heard.push_back("confirm");
        NumberKeyboard::sharedKeyboard()->hide();
    }
    void inputFieldDidChangeValue(NumberInputField*) override { ++changes; }
    void OnComboxSel(std::uint32_t id, std::int32_t row, const std::string& text) override {
        heard.push_back("picked " + std::to_string(id) + "/" + std::to_string(row));
        codeField->setNewString(text);
    }
};

class NumberFieldOnAScreenTest : public WidgetTest {
protected:
    void TearDown() override {
        ui::ActionSheet::resetAll();
        WidgetTest::TearDown();
    }
};

TEST_F(NumberFieldOnAScreenTest, ControllerHearsFocusConfirmAndTheChooser) {
    auto screen = std::make_shared<OrderScreen>();
    screen->view()->setFrame(ui::Rect(0, 64, 320, 416));
    window().addSubview(screen->view());

    tap(*screen->codeField);
    advance(0.5);
    auto kb = NumberKeyboard::existingKeyboard();
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->view->superview(), screen->view().get());
    for (auto& k : {kb->button600, kb->button0, kb->button0, kb->button0})
        press(k);
    EXPECT_EQ(screen->codeField->valueStr(), "600000");
    press(kb->doOK);
    advance(0.5);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"gained", "confirm", "lost"}));
    EXPECT_TRUE(kb->isHidden());

    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->setDelegate(screen.get());
    c->SetCombox(1, {"600036", "000001"}, 1);
    screen->view()->addSubview(c);
    c.reset();
    const int before = screen->changes;
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    const ui::Rect ok = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
    tap(ui::Point(ok.midX(), ok.midY()));
    advance(0.2);
    EXPECT_EQ(screen->heard.back(), "picked 1/1");
    EXPECT_EQ(screen->codeField->valueStr(), "000001");
    EXPECT_EQ(screen->codeField->stringRepresentation(), "000001");
    EXPECT_EQ(screen->changes, before + 1); // the preset is reported, which starts the inquiry
}

} // namespace
