/*
 * Does exact decimal arithmetic on a signed 128-bit mantissa and a count of decimal places; the
 * value is mantissa / 10^scale. Operations work on unsigned magnitudes, bring operands to a common
 * scale where needed, and put the sign back last. Digits that get cut off are summarised as a
 * Tail, which the rounding step turns into a possible carry. Results that do not fit 38 digits,
 * and invalid arguments, become NaN, which then passes through further arithmetic.
 */
#include "platform/core/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

__extension__ typedef unsigned __int128 UInt128;

constexpr int kMaxDigits = 38;

// 10^0 .. 10^38.
const UInt128* pow10Table() {
    static UInt128 table[kMaxDigits + 1];
    static bool ready = false;
    if (!ready) {
        table[0] = 1;
        for (int i = 1; i <= kMaxDigits; ++i)
            table[i] = table[i - 1] * 10;
        ready = true;
    }
    return table;
}

// n must be 0..38; there is no check here, so callers test the range first.
UInt128 pow10(int n) {
    return pow10Table()[n];
}
// Mantissas stay below 10^38, which also keeps them inside a signed 128-bit value.
UInt128 limit() {
    return pow10(kMaxDigits);
}

UInt128 magnitude(Int128 m) {
    // Negating in unsigned arithmetic is defined for every input, even the most negative 128-bit
    // value, whose negation does not fit the signed type.
    return m < 0 ? static_cast<UInt128>(0) - static_cast<UInt128>(m) : static_cast<UInt128>(m);
}

Int128 withSign(UInt128 mag, bool neg) {
    // The magnitude must already be below 10^38 to fit the signed type. Zero stays plain zero
    // whatever the sign flag says.
    Int128 v = static_cast<Int128>(mag);
    return neg ? -v : v;
}

// What lies beyond the last kept digit, relative to half a unit of it.
enum class Tail { Zero, BelowHalf, Half, AboveHalf };

// Sees only the magnitude, so Down means towards zero and Up away from zero for negative values
// too. A carry can turn 38 nines into 10^38, so callers check the limit again afterwards.
UInt128 applyRounding(UInt128 q, Tail tail, Rounding mode) {
    bool up = false;
    switch (mode) {
    case Rounding::Down:
        break;
    case Rounding::Up:
        up = tail != Tail::Zero;
        break;
    case Rounding::Plain:
        up = tail == Tail::Half || tail == Tail::AboveHalf;
        break;
    case Rounding::Bankers:
        // A tie goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4.
        up = tail == Tail::AboveHalf || (tail == Tail::Half && (q & 1) != 0);
        break;
    }
    return up ? q + 1 : q;
}

// Drops k digits from mag, folding the earlier tail in; answers the kept part.
UInt128 dropDigits(UInt128 mag, int k, Tail& tail) {
    if (k <= 0)
        return mag;
    if (k > kMaxDigits) {
        // mag < 10^38 <= half of 10^k.
        if (mag != 0 || tail != Tail::Zero)
            tail = Tail::BelowHalf;
        return 0;
    }
    // Dropping 2 digits from 12345 gives unit 100, remainder 45 and half 50, so 123 is kept with a
    // tail below half.
    UInt128 unit = pow10(k);
    UInt128 rem = mag % unit;
    UInt128 half = unit / 2;
    if (rem > half)
        tail = Tail::AboveHalf;
    else if (rem == half)
        tail = tail == Tail::Zero ? Tail::Half : Tail::AboveHalf;
    else
        tail = (rem == 0 && tail == Tail::Zero) ? Tail::Zero : Tail::BelowHalf;
    return mag / unit;
}

// mag * 10^k, false when the result reaches the limit.
bool raiseDigits(UInt128& mag, int k) {
    if (k <= 0)
        return true;
    // Such a power is outside the table. Zero remains zero at any scale, and anything else would
    // be too large.
    if (k > kMaxDigits)
        return mag == 0;
    // Both are powers of ten, so mag * 10^k < 10^38 exactly when mag < 10^(38-k).
    if (mag >= pow10(kMaxDigits - k))
        return false;
    mag *= pow10(k);
    return true;
}

} // namespace

Decimal Decimal::nan() {
    Decimal d;
    d.m_nan = true;
    return d;
}

Decimal Decimal::fromScaled(std::int64_t mantissa, int scale) {
    if (scale < 0 || scale > kMaxScale)
        return nan();
    Decimal d;
    // No limit check is needed, as every 64-bit value has far fewer than 38 digits. Mantissa 12345
    // with scale 2 is 123.45.
    d.m_mant = mantissa;
    d.m_scale = scale;
    return d;
}

// Collects the digits without the point and keeps its position as a scale. "12.50e1" gives digits
// 1250, two places and exponent 1, so scale 1; dropping the trailing zero leaves 125 at scale 0.
// Any text that is not entirely a number gives NaN.
Decimal Decimal::parse(std::string_view text) {
    std::size_t i = 0, n = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < n && blank(text[i]))
        ++i;
    while (n > i && blank(text[n - 1]))
        --n;
    if (i == n)
        return nan();
    bool neg = false;
    if (text[i] == '+' || text[i] == '-') {
        neg = text[i] == '-';
        ++i;
    }
    std::string digits; // significant digits, integer then fraction
    int fracDigits = 0;
    bool anyDigit = false, point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (point && ++fracDigits > 4096)
                return nan();
            // Leading zeros are not kept; after the point they still count as places.
            if (!(digits.empty() && c == '0'))
                digits.push_back(c);
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return nan();
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool eneg = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            eneg = text[i] == '-';
            ++i;
        }
        if (i == n)
            return nan();
        for (; i < n; ++i) {
            char c = text[i];
            if (c < '0' || c > '9')
                return nan();
            exponent = exponent * 10 + (c - '0');
            // Testing after each digit keeps a long exponent from overflowing.
            if (exponent > 10000)
                return nan();
        }
        if (eneg)
            exponent = -exponent;
    }
    // Leftover text such as the second point in "1.2.3" rejects the whole input.
    if (i != n)
        return nan();
    long scale = fracDigits - exponent;
    // Trailing zeros carry no value; drop them while there are places to drop.
    while (!digits.empty() && digits.back() == '0' && scale > 0) {
        digits.pop_back();
        --scale;
    }
    // No significant digit was found, so the sign and exponent no longer matter.
    if (digits.empty())
        return Decimal();
    if (scale < 0) {
        // The final length is tested before zeros are appended, so a large exponent cannot grow
        // the string. "1e38" would need 39 digits and is refused.
        if (static_cast<long>(digits.size()) - scale > kMaxDigits)
            return nan();
        digits.append(static_cast<std::size_t>(-scale), '0');
        scale = 0;
    }
    // Too many places: round (half away from zero) to the finest scale kept.
    Tail tail = Tail::Zero;
    if (scale > kMaxScale) {
        long drop = scale - kMaxScale;
        long keep = static_cast<long>(digits.size()) - drop;
        // More places go than there are digits, so the first dropped place is an implied zero.
        // Digit 7 with two places to drop is 0.07 of the last kept unit, below half.
        if (keep < 0) {
            tail = Tail::BelowHalf;
            digits.clear();
        } else {
            std::string rest = digits.substr(static_cast<std::size_t>(keep));
            digits.resize(static_cast<std::size_t>(keep));
            if (rest[0] > '5')
                tail = Tail::AboveHalf;
            else if (rest[0] == '5')
                tail = rest.find_first_not_of('0', 1) == std::string::npos ? Tail::Half : Tail::AboveHalf;
            else
                tail = Tail::BelowHalf;
        }
        scale = kMaxScale;
    }
    // Checked before accumulating, so the loop below cannot overflow. The limit test after
    // rounding is still needed for a carry out of 38 nines.
    if (static_cast<int>(digits.size()) > kMaxDigits)
        return nan();
    UInt128 mag = 0;
    for (char c : digits)
        mag = mag * 10 + static_cast<unsigned>(c - '0');
    mag = applyRounding(mag, tail, Rounding::Plain);
    if (mag >= limit())
        return nan();
    Decimal d;
    d.m_mant = withSign(mag, neg);
    d.m_scale = static_cast<int>(scale);
    return d;
}

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v))
        return nan();
    char buf[64];
    // Looks for the fewest significant digits that read back as the same double, so 0.1 becomes
    // 0.1 and not its long binary expansion. 17 digits are enough for any IEEE double.
    for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, v);
        if (std::strtod(buf, nullptr) == v)
            break;
    }
    return parse(buf);
}

std::string Decimal::toString() const {
    if (m_nan)
        return "NaN";
    Decimal n = normalised();
    // The places asked for equal the scale, so nothing is cut and the rounding mode has no effect.
    return n.toString(n.m_scale, Rounding::Down);
}

std::string Decimal::toString(int places, Rounding mode) const {
    Decimal r = rounded(places, mode);
    if (r.m_nan)
        return "NaN";
    UInt128 mag = magnitude(r.m_mant);
    std::string digits;
    // The loop runs at least once, so zero still yields a digit.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    // Pads until one digit stands before the point: mantissa 5 at 2 places becomes "005", then
    // "0.05".
    if (static_cast<int>(digits.size()) <= places)
        digits.insert(0, static_cast<std::size_t>(places + 1) - digits.size(), '0');
    if (places > 0)
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, '.');
    // The sign comes from the rounded mantissa, so -0.004 cut to 2 places prints as 0.00 without a
    // minus.
    if (r.m_mant < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

Decimal Decimal::rounded(int places, Rounding mode) const {
    if (m_nan || places < 0 || places > kMaxScale)
        return nan();
    UInt128 mag = magnitude(m_mant);
    if (places >= m_scale) {
        // Adding places is exact but needs room: the result is NaN if the longer mantissa would
        // reach 10^38.
        if (!raiseDigits(mag, places - m_scale))
            return nan();
    } else {
        Tail tail = Tail::Zero;
        mag = dropDigits(mag, m_scale - places, tail);
        mag = applyRounding(mag, tail, mode);
        if (mag >= limit())
            return nan();
    }
    Decimal d;
    d.m_mant = withSign(mag, m_mant < 0);
    d.m_scale = places;
    return d;
}

Decimal Decimal::normalised() const {
    if (m_nan)
        return *this;
    Decimal d = *this;
    if (d.m_mant == 0) {
        d.m_scale = 0;
        return d;
    }
    // Strips trailing zeros only while there are places left, so whole numbers keep theirs: 1.500
    // becomes 15 at scale 1, while 100 stays 100.
    while (d.m_scale > 0 && d.m_mant % 10 == 0) {
        d.m_mant /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::operator+(const Decimal& o) const {
    if (m_nan || o.m_nan)
        return nan();
    int s = m_scale > o.m_scale ? m_scale : o.m_scale;
    // The common scale is the larger one, so rounded() only appends zeros and loses nothing: 1.5 +
    // 0.25 becomes 150 + 25 at scale 2.
    Decimal a = rounded(s), b = o.rounded(s);
    if (a.m_nan || b.m_nan)
        return nan();
    // Both are below 10^38 in magnitude, so the sum cannot overflow 128 bits.
    Int128 sum = a.m_mant + b.m_mant;
    if (magnitude(sum) >= limit())
        return nan();
    Decimal d;
    d.m_mant = sum;
    d.m_scale = s;
    return d;
}

Decimal Decimal::operator-(const Decimal& o) const {
    return *this + (-o);
}

Decimal Decimal::operator-() const {
    if (m_nan)
        return *this;
    Decimal d = *this;
    // The mantissa limit is the same on both sides of zero, so negation cannot overflow.
    d.m_mant = -d.m_mant;
    return d;
}

Decimal Decimal::abs() const {
    return isNegative() ? -*this : *this;
}

namespace {

// The exact product as magnitude and scale (scale may exceed kMaxScale); false on overflow.
bool exactProduct(const Decimal& a, const Decimal& b, UInt128& mag, int& scale) {
    UInt128 p;
    if (__builtin_mul_overflow(magnitude(a.mantissa()), magnitude(b.mantissa()), &p)) {
        // Trailing zeros of the operands may be what overflows.
        Decimal x = a.normalised(), y = b.normalised();
        // The second attempt uses the stripped operands, so the scale must come from them as well.
        if (__builtin_mul_overflow(magnitude(x.mantissa()), magnitude(y.mantissa()), &p))
            return false;
        scale = x.scale() + y.scale();
    } else {
        scale = a.scale() + b.scale();
    }
    mag = p;
    return true;
}

} // namespace

Decimal Decimal::operator*(const Decimal& o) const {
    if (m_nan || o.m_nan)
        return nan();
    UInt128 mag;
    int s;
    if (!exactProduct(*this, o, mag, s))
        return nan();
    // Only zeros are removed, so the product stays exact. If a nonzero digit would have to go, the
    // result is NaN; mul() is the variant that rounds.
    while ((s > kMaxScale || mag >= limit()) && s > 0 && mag % 10 == 0) {
        mag /= 10;
        --s;
    }
    if (mag >= limit() || s > kMaxScale)
        return nan();
    Decimal d;
    d.m_mant = withSign(mag, (m_mant < 0) != (o.m_mant < 0));
    d.m_scale = s;
    return d;
}

Decimal Decimal::add(const Decimal& a, const Decimal& b, int places, Rounding mode) {
    // The sum is exact before it is cut, so rounding happens once.
    return (a + b).rounded(places, mode);
}

Decimal Decimal::sub(const Decimal& a, const Decimal& b, int places, Rounding mode) {
    return (a - b).rounded(places, mode);
}

Decimal Decimal::mul(const Decimal& a, const Decimal& b, int places, Rounding mode) {
    if (a.m_nan || b.m_nan || places < 0 || places > kMaxScale)
        return nan();
    UInt128 mag;
    int s;
    if (!exactProduct(a, b, mag, s))
        return nan();
    bool neg = (a.m_mant < 0) != (b.m_mant < 0);
    // Rounds the exact product in one step; going through operator* would give NaN for products
    // with too many places.
    if (s > places) {
        Tail tail = Tail::Zero;
        mag = dropDigits(mag, s - places, tail);
        mag = applyRounding(mag, tail, mode);
    } else if (!raiseDigits(mag, places - s)) {
        return nan();
    }
    if (mag >= limit())
        return nan();
    Decimal d;
    d.m_mant = withSign(mag, neg);
    d.m_scale = places;
    return d;
}

Decimal Decimal::div(const Decimal& a, const Decimal& b, int places, Rounding mode) {
    if (a.m_nan || b.m_nan || places < 0 || places > kMaxScale || b.m_mant == 0)
        return nan();
    bool neg = (a.m_mant < 0) != (b.m_mant < 0);
    UInt128 num = magnitude(a.m_mant), den = magnitude(b.m_mant);
    // value * 10^places = (num / den) * 10^(places + b.scale - a.scale). Work at a
    // scale P >= places that makes that exponent e >= 0, then drop to places.
    int p = places;
    // The working scale is raised when a has many more places than b, because the exponent e must
    // not be negative. Dividing 1.00 by 3 at 2 places has p = 2 and e = 0, so 100 / 3 gives 33,
    // meaning 0.33.
    if (a.m_scale - b.m_scale > p)
        p = a.m_scale - b.m_scale;
    int e = p + b.m_scale - a.m_scale;
    // Long division, one decimal digit at a time, never overflowing: rem < den < 10^38.
    UInt128 q = num / den, rem = num % den;
    for (int i = 0; i < e; ++i) {
        unsigned digit = 0;
        UInt128 acc = 0;
        // Ten times rem may not fit 128 bits, so it is added ten times with den taken off whenever
        // the sum reaches it. With rem 3 and den 7 this ends at digit 4 and acc 2, as 30 = 4 * 7 +
        // 2.
        for (int k = 0; k < 10; ++k) { // acc = 10 * rem mod den, digit = 10 * rem / den
            if (rem >= den - acc) {
                acc = acc - (den - rem);
                ++digit;
            } else {
                acc += rem;
            }
        }
        rem = acc;
        // Tested before multiplying, so q stays below 10^38.
        if (q > (limit() - 1 - digit) / 10)
            return nan();
        q = q * 10 + digit;
    }
    // Comparing rem with den - rem finds the half without dividing an odd den by two: 1 of 3
    // compares 1 with 2 and is below half.
    Tail tail = rem == 0           ? Tail::Zero
                : rem > den - rem  ? Tail::AboveHalf
                : rem == den - rem ? Tail::Half
                                   : Tail::BelowHalf;
    // The division's tail is folded into the dropped digits, so the quotient is rounded once, not
    // twice.
    q = dropDigits(q, p - places, tail);
    q = applyRounding(q, tail, mode);
    if (q >= limit())
        return nan();
    Decimal d;
    d.m_mant = withSign(q, neg);
    d.m_scale = places;
    return d;
}

int Decimal::compare(const Decimal& o) const {
    // NaN equals NaN and sorts before every number, which keeps the order consistent for sorting.
    if (m_nan || o.m_nan)
        return m_nan == o.m_nan ? 0 : (m_nan ? -1 : 1);
    bool an = m_mant < 0, bn = o.m_mant < 0;
    if (m_mant == 0 && o.m_mant == 0)
        return 0;
    // With different signs, or one side zero, the signs alone decide and no scaling is needed.
    if (an != bn || m_mant == 0 || o.m_mant == 0) {
        Int128 sa = m_mant < 0 ? -1 : m_mant > 0 ? 1 : 0;
        Int128 sb = o.m_mant < 0 ? -1 : o.m_mant > 0 ? 1 : 0;
        return sa < sb ? -1 : sa > sb ? 1 : 0;
    }
    // Same sign: compare magnitudes at a common scale; a scale-up that would
    // overflow means that side is the larger one.
    UInt128 x = magnitude(m_mant), y = magnitude(o.m_mant);
    int c;
    if (m_scale < o.m_scale) {
        // A failed scale-up means x would reach 10^38 at the common scale, which y is below. For
        // 1.5 and 1.50, x becomes 150 and the two are equal.
        c = raiseDigits(x, o.m_scale - m_scale) ? (x < y ? -1 : x > y ? 1 : 0) : 1;
    } else {
        c = raiseDigits(y, m_scale - o.m_scale) ? (x < y ? -1 : x > y ? 1 : 0) : -1;
    }
    // For negatives the larger magnitude is the smaller value: 20 against 15 gives 1, so -2.0
    // sorts before -1.5.
    return an ? -c : c;
}

double Decimal::toDouble() const {
    if (m_nan)
        return std::nan("");
    // Going through text lets strtod round the exact decimal value, rather than converting
    // mantissa and power of ten separately.
    return std::strtod(toString().c_str(), nullptr);
}

bool Decimal::toInt64(std::int64_t& out, Rounding mode) const {
    return toScaledInt64(0, out, mode);
}

bool Decimal::toScaledInt64(int places, std::int64_t& out, Rounding mode) const {
    Decimal r = rounded(places, mode);
    if (r.m_nan)
        return false;
    // The range is tested in 128 bits before narrowing, and out stays untouched on failure. With
    // Plain rounding, 123.456 at 2 places gives 12346.
    if (r.m_mant > static_cast<Int128>(INT64_MAX) || r.m_mant < static_cast<Int128>(INT64_MIN))
        return false;
    out = static_cast<std::int64_t>(r.m_mant);
    return true;
}

} // namespace core
