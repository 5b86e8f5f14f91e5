// Units: conversion through the base unit with one rounding at the end, the
// plausible range, last values, the stored choice of unit, and a field with
// several units on the shared keyboard.
#include "WidgetTestSupport.h"

#include "platform/core/UserDefaults.h"
#include "widgets/MCUnit.h"

#include <gtest/gtest.h>

using core::Decimal;

namespace {

// Builds a unit's definition. A precision of -1 or a multiplier of 0 leaves the key out
// altogether, so the unit falls back to its own default. A precision of 0 is a real setting and is
// written.
core::PlistValue def(const char* name, const char* factor, const char* label, int precision = -1,
                     int multiplier = 0) {
    core::PlistValue d = core::PlistValue::makeDict();
    d.set("name", name);
    d.set("toBaseFactor", factor);
    d.set("label", label);
    if (precision >= 0)
        d.set("precision", precision);
    if (multiplier)
        d.set("nonBase10Multiplier", multiplier);
    return d;
}

// A family of lengths: metre (base), centimetre, the three-metre rod, and feet+inches.
struct Lengths {
    std::shared_ptr<MCUnit> m = MCUnit::make(def("m", "1", "米"), "length");
    std::shared_ptr<MCUnit> cm = MCUnit::make(def("cm", "0.01", "厘米", 2), "length");
    std::shared_ptr<MCUnit> rod = MCUnit::make(def("rod", "3", "杆", 2), "length");
    std::shared_ptr<MCUnit> ftin = MCUnit::make(def("ftin", "0.0254", "ft+in", 0, 12), "length");
    // The metre is set as its own base unit as well, since conversions need a base on every unit.
    Lengths() {
        for (auto& u : {m, cm, rod, ftin})
            u->setBaseUnit(m);
    }
};

std::string text(const MCDecimal& d) {
    return d ? d->toString() : "nil";
}

class UnitTest : public WidgetTest {};

TEST_F(UnitTest, ConvertsThroughTheBaseAndRoundsOnceAtTheTargetsPrecision) {
    Lengths L;
    // The metre's definition names no precision, and 10 places is what the unit then uses.
    EXPECT_EQ(L.m->precision(), 10);
    EXPECT_EQ(text(L.cm->convertToBaseUnit(Decimal::parse("250"))), "2.5");
    // 150 cm * 0.01 = 1.5 m, and 1.5 / 3 = 0.5 rods.
    EXPECT_EQ(text(L.cm->convertValue(Decimal::parse("150"), L.rod.get())), "0.5");
    // 1 m is 0.333... rods: rounded once gives 0.33, and 100 m give 33.33,
    // not 33 (which rounding 1/3 first would give).
    EXPECT_EQ(text(L.m->roundValue(Decimal::parse("1"), L.rod.get())), "0.33");
    EXPECT_EQ(text(L.m->roundValue(Decimal::parse("100"), L.rod.get())), "33.33");
    // Without a target unit the value is rounded at the unit's own precision, two places for the
    // centimetre.
    EXPECT_EQ(text(L.cm->roundValue(Decimal::parse("12.345"), nullptr)), "12.35");
    EXPECT_EQ(text(L.cm->roundValue(Decimal::parse("-12.345"), nullptr)), "-12.35"); // half away from zero
    // 0.123456789012345 * 3 = 0.370370367037035. Cut to the metre's ten places this is
    // 0.3703703670, and the closing zero is not printed.
    EXPECT_EQ(text(L.rod->roundValue(Decimal::parse("0.123456789012345"), L.m.get())), "0.370370367");

    auto kg = MCUnit::make(def("kg", "1", "千克"), "mass");
    kg->setBaseUnit(kg);
    // Length and mass are different categories, so there is no result, even though both units have
    // a base and valid factors.
    EXPECT_EQ(text(L.cm->convertValue(Decimal::parse("1"), kg.get())), "nil");
    EXPECT_EQ(text(L.cm->convertValue(Decimal::nan(), L.m.get())), "nil");
    auto broken = MCUnit::make(def("x", "abc", "x"), "length");
    // The base unit is set, so the factor "abc", which is no number, is the one reason for the
    // missing result.
    broken->setBaseUnit(L.m);
    EXPECT_EQ(text(broken->convertToBaseUnit(Decimal::parse("1"))), "nil");
}

TEST_F(UnitTest, PlausibleRangeIsInclusiveAndInTheBaseUnit) {
    Lengths L;
    L.m->maxPlausibleRange = Decimal::parse("100");
    EXPECT_TRUE(L.m->isPlausibleValue(Decimal::parse("100")));
    EXPECT_FALSE(L.m->isPlausibleValue(Decimal::parse("100.01")));
    // The limit is 1 in metres although it is set on the centimetre: 99 cm is 0.99 m and too
    // small, 100 cm is exactly 1 m and allowed.
    L.cm->minPlausibleRange = Decimal::parse("1");
    EXPECT_FALSE(L.cm->isPlausibleValue(Decimal::parse("99")));
    EXPECT_TRUE(L.cm->isPlausibleValue(Decimal::parse("100")));
}

TEST_F(UnitTest, LastValuesLiveInTheBaseUnit) {
    Lengths L;
    // The 2 is taken as metres already and is not converted, so the metre reads the same 2 back.
    // The whole family shares the stored value through its base unit.
    EXPECT_TRUE(L.cm->setLastValue(Decimal::parse("2"), std::string("price")));
    EXPECT_EQ(text(L.m->lastValueForSpecialKey(std::string("price"))), "2");
    EXPECT_TRUE(L.m->setLastValue(Decimal::parse("5"), std::nullopt));
    // The rod also returns 5, not 5 / 3: callers have to convert for themselves.
    EXPECT_EQ(text(L.rod->lastValueForSpecialKey(std::nullopt)), "5");
    // Storing nothing returns false but still clears the value kept before.
    EXPECT_FALSE(L.m->setLastValue(std::nullopt, std::nullopt));
    EXPECT_EQ(text(L.m->lastValueForSpecialKey(std::nullopt)), "nil");
    auto orphan = MCUnit::make(def("o", "1", "o"), "length");
    // Without a base unit there is nowhere to keep a value.
    EXPECT_FALSE(orphan->setLastValue(Decimal::parse("1"), std::nullopt));
}

TEST_F(UnitTest, TwoPartLabelSplitsOnlyForATwoPartUnit) {
    Lengths L;
    EXPECT_EQ(L.ftin->leftLabel(), "ft");
    EXPECT_EQ(L.ftin->rightLabel(), "in");
    // This label has a plus sign but its unit has no multiplier, so it stays in one piece. The
    // next unit is the reverse case: a multiplier but no plus, which puts the whole label on the
    // left.
    auto plain = MCUnit::make(def("p", "1", "a+b"), "length");
    EXPECT_FALSE(plain->leftLabel());
    auto noPlus = MCUnit::make(def("q", "1", "whole", 0, 10), "length");
    EXPECT_EQ(noPlus->leftLabel(), "whole");
    EXPECT_FALSE(noPlus->rightLabel());
}

TEST_F(UnitTest, FieldTakesTheStoredUnitAndTheKeyboardSwitchesIt) {
    Lengths L;
    // Has to be stored before setUnits, which picks the active unit from it. The key is
    // "UnitDefaults_" plus the category, and cm wins over the first unit in the list.
    core::UserDefaults::standard().setString("UnitDefaults_length", "cm");
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->setUnits({L.m, L.cm});
    EXPECT_EQ(f->activeUnit(), L.cm);
    EXPECT_FALSE(f->setActiveUnit(L.rod)); // not one of its units
    EXPECT_EQ(f->activeUnit(), L.cm);

    tap(*f);
    advance(0.5);
    auto kb = NumberKeyboard::existingKeyboard();
    auto keys = kb->unitButtons();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_FALSE(kb->hidesUnitArea());
    // The unit keys take their width from the number keys; together they fill the 320 points.
    EXPECT_EQ(kb->buttonArea->frame().width(), 320 - kb->unitArea->frame().width());
    EXPECT_EQ(keys[0]->title(), "米");
    EXPECT_TRUE(keys[1]->isSelected());
    press(keys[0]);
    EXPECT_EQ(f->activeUnit(), L.m);
    EXPECT_TRUE(keys[0]->isSelected());
    EXPECT_FALSE(keys[1]->isSelected());
    // Choosing a unit on the keyboard also writes it back, so the next field of this category
    // starts with metres.
    EXPECT_EQ(core::UserDefaults::standard().getString("UnitDefaults_length"), "m");

    // A field with one unit: no unit area, the keys take the full width.
    auto one = screen->addField(ui::Rect(80, 124, 120, 29), 8);
    one->setUnits({L.m});
    tap(*one);
    advance(0.5);
    // It is the same shared keyboard, which must drop the unit area again when it moves to a field
    // without a choice.
    EXPECT_TRUE(kb->hidesUnitArea());
    EXPECT_EQ(kb->buttonArea->frame().width(), 320);
}

TEST_F(UnitTest, TwoPartUnitTakesWholeNumbersOnBothSides) {
    Lengths L;
    auto screen = makeScreen();
    auto f = screen->addField(ui::Rect(80, 84, 120, 29), 8);
    f->setUnits({L.m, L.ftin});
    f->keyboardSentKeyTag(5);
    f->keyboardSentKeyTag(kNumberKeyDot);
    f->keyboardSentKeyTag(5);
    // The switch carries over the typed whole digits, not the length: "5.5" becomes 5 on the left
    // and nothing on the right. Converting 5.5 m would have given about 216.5 inches.
    f->changeActiveUnit(L.ftin);
    EXPECT_TRUE(f->usingNonBase10Unit());
    EXPECT_EQ(f->leftStringRepresentation(), "5");
    EXPECT_FALSE(f->stringRepresentation());
    EXPECT_EQ(text(f->value()), "60"); // 5 x 12
    EXPECT_FALSE(f->canInsertDot());
    // With the left side filled, the digit goes to the right one: 5 * 12 + 3 = 63.
    f->keyboardSentKeyTag(3);
    EXPECT_EQ(text(f->value()), "63");
}

} // namespace
