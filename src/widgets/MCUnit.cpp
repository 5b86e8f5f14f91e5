/*
 * Converts, rounds and checks measured values by way of a family's base unit, in decimal
 * arithmetic. The constructor reads a definition; setBaseUnit must follow before values can pass
 * between two units, since both have to point to the same base object. convertValue keeps as many
 * decimal places as fit, while roundValue rounds once, for the unit the value ends in. A factor
 * that is absent or unreadable is held as NaN, and a conversion that needs it answers nil. Last
 * values sit in the base unit's map, so the units of a family share them.
 */
#include "widgets/MCUnit.h"

#include "platform/core/UserDefaults.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

using core::Decimal;

namespace {

// The most decimal places a result can carry without overflowing: results
// are kept "without rounding" as far as the number type allows.
Decimal fullMul(const Decimal& a, const Decimal& b) {
    // Starts with the most places and gives up one at a time until the product fits, so a large
    // result loses decimals first and becomes NaN only when it does not fit even at 0 places.
    for (int p = Decimal::kMaxScale; p >= 0; --p) {
        Decimal r = Decimal::mul(a, b, p);
        if (!r.isNaN())
            return r.normalised();
    }
    return Decimal::nan();
}

Decimal fullDiv(const Decimal& a, const Decimal& b) {
    // Settled before the search, which would otherwise try the same hopeless division at each
    // scale.
    if (b.isZero() || a.isNaN() || b.isNaN())
        return Decimal::nan();
    for (int p = Decimal::kMaxScale; p >= 0; --p) {
        Decimal r = Decimal::div(a, b, p);
        if (!r.isNaN())
            return r.normalised();
    }
    return Decimal::nan();
}

Decimal decimalOf(const core::PlistValue* v) {
    if (!v)
        return Decimal::nan();
    // Text is read as decimal digits, so a factor such as 0.1 need not pass through a binary
    // double, which cannot hold it exactly.
    if (v->isString())
        return Decimal::parse(v->asString());
    if (v->isInteger())
        return Decimal(v->asInteger());
    if (v->isReal())
        return Decimal::fromDouble(v->asReal());
    return Decimal::nan();
}

std::int64_t integerOf(const core::PlistValue* v, std::int64_t fallback) {
    if (!v)
        return fallback;
    if (v->isString()) {
        std::int64_t i = 0;
        Decimal d = Decimal::parse(v->asString());
        // Text is cut to a whole number, so "2.9" gives 2. Text that does not convert gives 0, not
        // the fallback, which is for a missing entry.
        return d.toInt64(i, core::Rounding::Down) ? i : 0;
    }
    return v->asInteger(fallback);
}

std::string stringOf(const core::PlistValue* v) {
    return v && v->isString() ? v->asString() : std::string();
}

} // namespace

// Both whole numbers are clamped while still 64 bits wide, because the cast to int could turn a
// large one into something else; a precision of -3 becomes 0.
MCUnit::MCUnit(const core::PlistValue& dict, std::string dimension_) : dimension(std::move(dimension_)) {
    name = stringOf(dict.find("name"));
    toBaseFactor = decimalOf(dict.find("toBaseFactor"));
    // The multiplier decides how the label is split, so it comes first.
    nonBase10Multiplier = static_cast<int>(
        std::clamp<std::int64_t>(integerOf(dict.find("nonBase10Multiplier"), 0), INT32_MIN, INT32_MAX));
    setLabel(stringOf(dict.find("label")));
    // The number type carries at most kMaxScale places.
    m_roundingBehavior.scale = static_cast<int>(
        std::clamp<std::int64_t>(integerOf(dict.find("precision"), 10), 0, Decimal::kMaxScale));
}

void MCUnit::setLabel(const std::string& label) {
    m_label = label;
    if (nonBase10Multiplier < 1)
        return;
    auto plus = label.find('+');
    // "ft+in" gives "ft" and "in", and anything after a second plus is ignored. With no plus the
    // left label is the whole text.
    m_leftLabel = label.substr(0, plus);
    if (plus != std::string::npos) {
        auto rest = label.substr(plus + 1);
        m_rightLabel = rest.substr(0, rest.find('+'));
    }
}

std::string MCUnit::description() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    return "MCUnit <" + std::string(buf) + "> " + name + " (" + m_label + ")";
}

MCDecimal MCUnit::convertToBaseUnit(const MCDecimal& value) const {
    if (!value || value->isNaN())
        return std::nullopt;
    // The base unit's own factor is not consulted, so a value already in the base passes even if
    // that factor is NaN.
    if (isOwnBaseUnit())
        return value;
    if (toBaseFactor.isNaN())
        return std::nullopt;
    Decimal r = fullMul(*value, toBaseFactor);
    return r.isNaN() ? MCDecimal() : MCDecimal(r);
}

MCDecimal MCUnit::convertValue(const MCDecimal& value, const MCUnit* target) const {
    if (!value || value->isNaN())
        return std::nullopt;
    if (!target || target == this)
        return value;
    auto base = baseUnit();
    if (target == base.get())
        return convertToBaseUnit(value);
    // Bases are compared as objects, not by name. The factor of this unit is needed here even when
    // it is the base itself.
    if (toBaseFactor.isNaN() || !base || target->baseUnit() != base || target->toBaseFactor.isNaN())
        return std::nullopt;
    // Multiplied first: 150 cm in rods of 3 m is exactly 0.5, where the
    // quotient of the factors (0.00333...) would leave 0.4999...
    Decimal r = fullDiv(fullMul(*value, toBaseFactor), target->toBaseFactor);
    return r.isNaN() ? MCDecimal() : MCDecimal(r);
}

MCDecimal MCUnit::roundValue(const MCDecimal& value, const MCUnit* target) const {
    if (!value || value->isNaN())
        return std::nullopt;
    if (!target || target == this)
        return round(*value);
    auto base = baseUnit();
    if (target == base.get()) {
        MCDecimal b = convertToBaseUnit(value);
        return b ? MCDecimal(target->round(*b)) : MCDecimal();
    }
    if (toBaseFactor.isNaN() || !base || target->baseUnit() != base || target->toBaseFactor.isNaN())
        return std::nullopt;
    // For example 100 at factor 0.01 is 1 in the base; into a unit with factor 0.3048 and
    // precision 2 that is 3.28. A zero factor is turned away before the division.
    MCDecimal b = convertToBaseUnit(value);
    if (!b || target->toBaseFactor.isZero())
        return std::nullopt;
    // One rounding at the end: rounding 1/factor first would be off by up to
    // the precision's relative error (1/3 at two places is 0.33).
    Decimal r = Decimal::div(*b, target->toBaseFactor, target->precision(), core::Rounding::Plain);
    return r.isNaN() ? MCDecimal() : MCDecimal(r);
}

bool MCUnit::isPlausibleValue(const MCDecimal& value) const {
    if (!minPlausibleRange && !maxPlausibleRange)
        return true;
    // The range is in the base unit, so the value is converted before comparing: with a maximum of
    // 3, 250 at factor 0.01 is 2.5 and passes, while 310 is 3.1 and fails.
    MCDecimal b = convertToBaseUnit(value);
    if (!b)
        return true;
    if (maxPlausibleRange && *b > *maxPlausibleRange)
        return false;
    if (minPlausibleRange && *b < *minPlausibleRange)
        return false;
    return true;
}

std::string MCUnit::defaultUnitNameForDimension() const {
    return core::UserDefaults::standard().getString(defaultsKeyForDimension(dimension));
}

void MCUnit::saveDefaultUnitForDimension() const {
    core::UserDefaults::standard().setString(defaultsKeyForDimension(dimension), name);
}

// The key is used as given, without the prefix the dimension's key gets, so the two kinds stay
// apart only while callers avoid that prefix.
std::string MCUnit::defaultUnitNameForKey(const std::string& key) {
    return core::UserDefaults::standard().getString(key);
}

void MCUnit::saveDefaultUnitForKey(const std::string& key) const {
    core::UserDefaults::standard().setString(key, name);
}

MCDecimal MCUnit::lastValueForSpecialKey(const std::optional<std::string>& key) const {
    // Passed on until a unit is its own base, so a family's base must be set as its own base; two
    // units naming each other would recurse without end.
    if (!isOwnBaseUnit()) {
        auto base = baseUnit();
        return base ? base->lastValueForSpecialKey(key) : MCDecimal();
    }
    auto it = m_lastValues.find(key.value_or("default"));
    return it == m_lastValues.end() ? MCDecimal() : MCDecimal(it->second);
}

// The value is stored as it comes and not converted, even when called on another unit of the
// family: the caller must pass it in the base unit.
bool MCUnit::setLastValue(const MCDecimal& value, const std::optional<std::string>& key) {
    if (!isOwnBaseUnit()) {
        auto base = baseUnit();
        return base ? base->setLastValue(value, key) : false;
    }
    const std::string k = key.value_or("default");
    if (!value) {
        m_lastValues.erase(k);
        return false;
    }
    m_lastValues[k] = *value;
    return true;
}
