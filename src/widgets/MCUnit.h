#pragma once
// A unit of measure a numeric input field may show and take its value in:
// its family, factor to the family's base unit, an optional two-part form
// (value = left x multiplier + right), rounding precision, plausible range,
// the user's last chosen unit (user defaults) and the last values per purpose.
#include "platform/core/Decimal.h"
#include "platform/core/PropertyList.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

using MCDecimal = std::optional<core::Decimal>; // nullopt = nil

// How a unit rounds: to `scale` decimal places with `mode`. Nothing is ever
// raised: an overflow gives NaN.
struct MCRoundingBehavior {
    int scale = 10;
    core::Rounding mode = core::Rounding::Plain;
    core::Decimal round(const core::Decimal& v) const { return v.rounded(scale, mode); }
};

class MCUnit : public std::enable_shared_from_this<MCUnit> {
public:
    // The definition: "name", "toBaseFactor" (decimal value, text or number),
    // "nonBase10Multiplier" (0 when absent), "label", "precision" (10 when absent).
    MCUnit(const core::PlistValue& dict, std::string dimension);
    static std::shared_ptr<MCUnit> make(const core::PlistValue& dict, std::string dimension) {
        return std::make_shared<MCUnit>(dict, std::move(dimension));
    }

    std::string dimension;
    std::string name;
    core::Decimal toBaseFactor;
    int nonBase10Multiplier = 0;
    // Range in the base unit; nullopt = open.
    MCDecimal minPlausibleRange, maxPlausibleRange;

    const std::string& label() const { return m_label; }
    // A two-part unit's label "a+b" also gives the left label a and the right label b.
    void setLabel(const std::string& label);
    const std::optional<std::string>& leftLabel() const { return m_leftLabel; }
    const std::optional<std::string>& rightLabel() const { return m_rightLabel; }

    // Plain rounding (half away from zero) at the unit's precision.
    const MCRoundingBehavior& roundingBehavior() const { return m_roundingBehavior; }
    int precision() const { return m_roundingBehavior.scale; }
    core::Decimal round(const core::Decimal& v) const { return m_roundingBehavior.round(v); }

    // The family's base unit; the base unit is its own. Not owned (the family holds its units).
    std::shared_ptr<MCUnit> baseUnit() const { return m_baseUnit.lock(); }
    void setBaseUnit(const std::shared_ptr<MCUnit>& base) { m_baseUnit = base; }
    bool isOwnBaseUnit() const { return baseUnit().get() == this; }

    std::string description() const;

    // nil for nil, NaN or an unconvertible unit.
    MCDecimal convertToBaseUnit(const MCDecimal& value) const;
    MCDecimal convertValue(const MCDecimal& value, const MCUnit* target) const;
    // Converted and rounded once, at the precision of the unit the value ends in.
    MCDecimal roundValue(const MCDecimal& value, const MCUnit* target) const;
    // Bounds are inclusive; a value that cannot be converted counts as plausible.
    bool isPlausibleValue(const MCDecimal& value) const;

    // The unit name stored for the family ("UnitDefaults_<dimension>") or under a field's key.
    std::string defaultUnitNameForDimension() const;
    void saveDefaultUnitForDimension() const;
    static std::string defaultUnitNameForKey(const std::string& key);
    void saveDefaultUnitForKey(const std::string& key) const;
    static std::string defaultsKeyForDimension(const std::string& dimension) {
        return "UnitDefaults_" + dimension;
    }

    // Last values live in the base unit, in memory only; a nil key means "default".
    MCDecimal lastValueForSpecialKey(const std::optional<std::string>& key) const;
    // Answers true when it stored a value, false when it removed one (or has no base unit).
    bool setLastValue(const MCDecimal& value, const std::optional<std::string>& key);

private:
    std::string m_label;
    std::optional<std::string> m_leftLabel, m_rightLabel;
    MCRoundingBehavior m_roundingBehavior;
    std::weak_ptr<MCUnit> m_baseUnit;
    std::map<std::string, core::Decimal> m_lastValues;
};
