#pragma once
// Arithmetic shared by the indicator computations. Values are stored as 32-bit
// numbers but computed wider; 0x7FFFFFFF is reserved for "no value", so a
// result never lands on it by accident.

#include <cmath>
#include <cstdint>
#include <limits>

namespace qpvtech {

constexpr int32_t kNoValue = std::numeric_limits<int32_t>::max();
constexpr int32_t kLimit = kNoValue - 1;

// A wide integer result as a stored value: clamped to +-(INT_MAX - 1).
constexpr int32_t StoreInt(int64_t v) {
    if (v > kLimit)
        return kLimit;
    if (v < -kLimit)
        return -kLimit;
    return static_cast<int32_t>(v);
}

// Every "(int)" of a double: truncates toward zero, NaN is "no value", and a
// result beyond the 32-bit range is clamped rather than undefined.
inline int32_t ToInt(double x) {
    if (std::isnan(x))
        return kNoValue;
    if (x >= static_cast<double>(kLimit))
        return kLimit;
    if (x <= -static_cast<double>(kLimit))
        return -kLimit;
    return static_cast<int32_t>(x);
}

// Rounds half away from zero, as (int)(x +- 0.5).
inline int32_t TrimDouble(double x) {
    return x > 0 ? ToInt(x + 0.5) : ToInt(x - 0.5);
}

// ASI's 50 * K * X can pass 64 bits.
__extension__ typedef __int128 Int128;

inline int64_t Abs64(int64_t v) {
    return v < 0 ? -v : v;
}

// Calls fn(i, sum) for every bar i of [begin, end) with i >= first, where sum
// is val(j) summed over the n bars i - n + 1 .. i. The sum slides, so each bar
// costs the same whatever n is. first must be at least n - 1.
template <class Sum, class Val, class Fn>
void SlideWindow(int32_t begin, int32_t end, int32_t n, int32_t first, Val val, Fn fn) {
    int32_t i = begin > first ? begin : first;
    if (i >= end || n < 1)
        return;
    Sum s{};
    for (int32_t j = i - n + 1; j <= i; ++j)
        s += val(j);
    fn(i, s);
    for (++i; i < end; ++i) {
        s += val(i);
        s -= val(i - n);
        fn(i, s);
    }
}

} // namespace qpvtech
