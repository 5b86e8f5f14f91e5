// Presets as the trading screens use them: a price set again is reported (the
// order entry recomputes the maximum volume on it), and whatever a screen
// presets is what the field shows and what it hands back.
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace {

class ReviewPresetTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        screen = makeScreen();
        price = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    }
    std::shared_ptr<TestScreen> screen;
    std::shared_ptr<NumberInputField> price;
};

TEST_F(ReviewPresetTest, APriceSetAgainIsReportedAndShown) {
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

TEST_F(ReviewPresetTest, ATextPresetEqualToValueStrIsShownAgain) {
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

TEST_F(ReviewPresetTest, AValuePresetLongerThanTheLimitIsStoredAndTypingStaysLimited) {
    price->numOfLength = 3;
    price->setNewFloatValue(12.34f);
    EXPECT_EQ(price->value()->toString(), "12.34");
    EXPECT_EQ(price->stringRepresentation(), "12.34");
    price->keyboardSentKeyTag(5); // refused whole: text and value stay together
    EXPECT_EQ(price->stringRepresentation(), "12.34");
    EXPECT_EQ(price->value()->toString(), "12.34");
}

} // namespace
