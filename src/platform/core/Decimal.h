#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

__extension__ typedef __int128 Int128;

// How a value is brought to fewer decimal places.
enum class Rounding {
    Plain,   // half away from zero (2.5 -> 3, -2.5 -> -3)
    Down,    // towards zero (truncate)
    Up,      // away from zero
    Bankers, // half to even (2.5 -> 2, 3.5 -> 4)
};

// An exact decimal number: mantissa * 10^-scale, |mantissa| < 10^38, scale
// 0..kMaxScale. Money and prices are computed with it, never with binary
// floats. Any error (bad text, overflow, division by zero, NaN operand) gives
// NaN, which propagates through arithmetic.
class Decimal {
public:
    static constexpr int kMaxScale = 30;

    Decimal() = default; // zero
    explicit Decimal(std::int64_t v) : m_mant(v) {}
    // mantissa * 10^-scale; NaN for a scale outside 0..kMaxScale.
    static Decimal fromScaled(std::int64_t mantissa, int scale);
    // Text: optional sign, digits with an optional "." (".5" and "5." accepted),
    // optional exponent "e-3"; surrounding blanks allowed. NaN otherwise.
    static Decimal parse(std::string_view text);
    // The shortest decimal that reads back as the same double (up to 17
    // significant digits); NaN for NaN and infinities.
    static Decimal fromDouble(double d);
    static Decimal nan();

    bool isNaN() const { return m_nan; }
    bool isZero() const { return !m_nan && m_mant == 0; }
    bool isNegative() const { return !m_nan && m_mant < 0; }
    int scale() const { return m_scale; }
    Int128 mantissa() const { return m_mant; }

    // Normalised text: no trailing zeros after the point, no point when the
    // value is whole, "-" only for values below zero; "NaN".
    std::string toString() const;
    // Exactly `places` decimals (0..kMaxScale), rounded with `mode`; "NaN".
    std::string toString(int places, Rounding mode = Rounding::Plain) const;

    // Brought to exactly `places` decimals (0..kMaxScale, else NaN).
    Decimal rounded(int places, Rounding mode = Rounding::Plain) const;
    // Trailing zeros removed from the mantissa.
    Decimal normalised() const;

    // Exact results: the scale of + and - is the larger scale, that of * the
    // sum of the scales (trailing zeros are dropped where it would pass
    // kMaxScale). NaN on overflow, or when a product needs more than kMaxScale
    // places; use mul() to round instead.
    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator-() const;
    Decimal abs() const;
    // Results rounded to `places` decimals with `mode`.
    static Decimal add(const Decimal& a, const Decimal& b, int places, Rounding mode = Rounding::Plain);
    static Decimal sub(const Decimal& a, const Decimal& b, int places, Rounding mode = Rounding::Plain);
    static Decimal mul(const Decimal& a, const Decimal& b, int places, Rounding mode = Rounding::Plain);
    // a / b to `places` decimals; NaN when b is zero.
    static Decimal div(const Decimal& a, const Decimal& b, int places, Rounding mode = Rounding::Plain);

    // -1, 0, 1 by value (1.50 == 1.5); NaN compares equal to NaN and below
    // every number here, so sorting is total. The operators below instead
    // answer false whenever either side is NaN (except !=).
    int compare(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return !m_nan && !o.m_nan && compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return !(*this == o); }
    bool operator<(const Decimal& o) const { return !m_nan && !o.m_nan && compare(o) < 0; }
    bool operator<=(const Decimal& o) const { return !m_nan && !o.m_nan && compare(o) <= 0; }
    bool operator>(const Decimal& o) const { return !m_nan && !o.m_nan && compare(o) > 0; }
    bool operator>=(const Decimal& o) const { return !m_nan && !o.m_nan && compare(o) >= 0; }

    double toDouble() const; // NaN for NaN
    // Rounded to a whole number; false for NaN or outside int64.
    bool toInt64(std::int64_t& out, Rounding mode = Rounding::Plain) const;
    // value * 10^places as an integer (e.g. a price in units of 0.001); false
    // for NaN, out of range, or places outside 0..kMaxScale.
    bool toScaledInt64(int places, std::int64_t& out, Rounding mode = Rounding::Plain) const;

private:
    Int128 m_mant = 0;
    int m_scale = 0;
    bool m_nan = false;
};

} // namespace core
