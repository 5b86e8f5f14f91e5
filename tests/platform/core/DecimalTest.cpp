/*
 * Checks decimal arithmetic used for figures such as prices and volumes: parsing, rounding, the
 * four operations, comparison and conversion. Most tests go from text to text, so no binary
 * floating point comes between the input and the expected digits. Errors do not throw but turn
 * into NaN, which passes through later operations, so a caller can test once at the end.
 */
#include "platform/core/Decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::Decimal;
using core::Rounding;

// Bad text gives NaN here, which the error tests use on purpose, as in D("x").
Decimal D(const char* s) {
    return Decimal::parse(s);
}

TEST(Decimal, ParseAndNormalisedText) {
    // Values come out in one plain form: no trailing zeros, no exponent, no plus sign and no minus
    // on zero. Digits too far behind the point are dropped, which turns the long 1.00...05 into 1.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"0", "0"},
        {"-0.000", "0"},
        {"12.3400", "12.34"},
        {"  +7 ", "7"},
        {".5", "0.5"},
        {"5.", "5"},
        {"-0.001", "-0.001"},
        {"1e3", "1000"},
        {"1.5E-2", "0.015"},
        {"000123", "123"},
        {"100", "100"},
        {"1.000000000000000000000000000000005", "1"},
        {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.in).toString(), c.out) << c.in;

    // The whole text has to be a number, so "1e5x" fails for its last letter. The final entry is
    // one more than the largest value, 38 nines.
    for (const char* bad : {"", " ", "abc", "1.2.3", "1e", "--1", "1,5", "0x10", "1e5x", ".", "-", "NaN",
                            "inf", "100000000000000000000000000000000000000" /* 10^38 */})
        EXPECT_TRUE(D(bad).isNaN()) << bad;
}

// value, places, then the result of Plain, Down, Up, Bankers.
TEST(Decimal, RoundingTable) {
    // Plain takes a half away from zero and Bankers takes it to the even neighbour: 2.5 gives 3
    // and 2, 3.5 gives 4 both times. Down cuts towards zero and Up goes away from it for any
    // remainder, so -2.6 gives -2 and -3. A result of zero loses its minus sign.
    struct Case {
        const char* v;
        int places;
        const char* plain;
        const char* down;
        const char* up;
        const char* bankers;
    } cases[] = {
        {"2.5", 0, "3", "2", "3", "2"},
        {"3.5", 0, "4", "3", "4", "4"},
        {"-2.5", 0, "-3", "-2", "-3", "-2"},
        {"-3.5", 0, "-4", "-3", "-4", "-4"},
        {"2.4", 0, "2", "2", "3", "2"},
        {"2.6", 0, "3", "2", "3", "3"},
        {"-2.6", 0, "-3", "-2", "-3", "-3"},
        {"1.005", 2, "1.01", "1.00", "1.01", "1.00"},
        {"1.015", 2, "1.02", "1.01", "1.02", "1.02"},
        {"1.0051", 2, "1.01", "1.00", "1.01", "1.01"}, // just above half
        {"0.001", 2, "0.00", "0.00", "0.01", "0.00"},
        {"-0.001", 2, "0.00", "0.00", "-0.01", "0.00"},
        {"12.345", 5, "12.34500", "12.34500", "12.34500", "12.34500"},
        {"9.995", 2, "10.00", "9.99", "10.00", "10.00"},
        {"0.5", 0, "1", "0", "1", "0"},
    };
    for (const auto& c : cases) {
        // Parsed from text, 1.005 is an exact half at two places. As a double it would lie
        // slightly below and round to 1.00.
        Decimal v = D(c.v);
        EXPECT_EQ(v.toString(c.places, Rounding::Plain), c.plain) << c.v;
        EXPECT_EQ(v.toString(c.places, Rounding::Down), c.down) << c.v;
        EXPECT_EQ(v.toString(c.places, Rounding::Up), c.up) << c.v;
        EXPECT_EQ(v.toString(c.places, Rounding::Bankers), c.bankers) << c.v;
    }
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ((D("10.25") - D("20.5")).toString(), "-10.25");
    EXPECT_EQ((D("12.34") * D("1000")).toString(), "12340");
    EXPECT_EQ((D("-1.5") * D("1.5")).toString(), "-2.25");
    // A price times a volume, shown to two places.
    EXPECT_EQ(Decimal::mul(D("10.125"), D("300"), 2).toString(2), "3037.50");
    EXPECT_EQ(Decimal::mul(D("0.333"), D("0.5"), 2).toString(2), "0.17"); // 0.1665
    // Only the result is rounded: 1.004 + 1.001 = 2.005 becomes 2.01, where rounding both numbers
    // first would give 2.00.
    EXPECT_EQ(Decimal::add(D("1.004"), D("1.001"), 2, Rounding::Plain).toString(2), "2.01");
    EXPECT_EQ(Decimal::sub(D("1"), D("0.005"), 2, Rounding::Bankers).toString(2), "1.00");
}

TEST(Decimal, DivisionToAGivenScale) {
    // A quotient may have no end, so division takes its places and rounding mode up front. 1 / 8 =
    // 0.125 is an exact half at two places and shows the modes apart: 0.13 for Plain, 0.12 for
    // Bankers.
    struct Case {
        const char* a;
        const char* b;
        int places;
        Rounding mode;
        const char* q;
    } cases[] = {
        {"1", "3", 4, Rounding::Plain, "0.3333"},
        {"2", "3", 4, Rounding::Plain, "0.6667"},
        {"2", "3", 4, Rounding::Down, "0.6666"},
        {"-2", "3", 2, Rounding::Plain, "-0.67"},
        {"1", "8", 2, Rounding::Plain, "0.13"}, // 0.125 exactly half
        {"1", "8", 2, Rounding::Bankers, "0.12"},
        {"1", "-8", 2, Rounding::Up, "-0.13"},
        {"10.5", "0.25", 0, Rounding::Plain, "42"},
        {"0.000001", "1000", 6, Rounding::Up, "0.000001"}, // below one unit, rounds up
        {"0.000001", "1000", 6, Rounding::Plain, "0.000000"},
        {"123456789012345678901234567890", "0.001", 0, Rounding::Plain, "123456789012345678901234567890000"},
        {"1.00000000000000000000000000000000000001", "1", 2, Rounding::Plain, "1.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decimal::div(D(c.a), D(c.b), c.places, c.mode).toString(c.places), c.q)
            << c.a << " / " << c.b;
}

TEST(Decimal, ErrorsGiveNaNThatPropagates) {
    EXPECT_TRUE(Decimal::div(D("1"), D("0"), 2).isNaN());
    // The largest value has 38 digits. Adding 1, multiplying by 10 or asking for one decimal place
    // each needs a 39th, and the answer is NaN, not a wrapped or shortened number.
    Decimal big = D("99999999999999999999999999999999999999");
    EXPECT_TRUE((big + D("1")).isNaN());
    EXPECT_TRUE((big * D("10")).isNaN());
    EXPECT_TRUE((-big - D("1")).isNaN());
    EXPECT_TRUE(big.rounded(1).isNaN()); // no room for a place
    EXPECT_TRUE(Decimal::div(big, D("0.1"), 0).isNaN());
    EXPECT_TRUE((D("x") + D("1")).isNaN());
    EXPECT_TRUE(Decimal::mul(D("1"), Decimal::nan(), 2).isNaN());
    EXPECT_TRUE(D("1").rounded(-1).isNaN());
    EXPECT_EQ(Decimal::nan().toString(2), "NaN");
    std::int64_t out = 0;
    // 10^19 is beyond the largest 64-bit integer, about 9.22 * 10^18.
    EXPECT_FALSE(D("1e19").toInt64(out));
    EXPECT_FALSE(Decimal::nan().toInt64(out));
    EXPECT_TRUE(D("-2.5").toInt64(out));
    // The conversion rounds as Plain does, so -2.5 becomes -3. Below, 10.1234 in thousandths is
    // 10123.4 and becomes 10123.
    EXPECT_EQ(out, -3);
    EXPECT_TRUE(D("10.1234").toScaledInt64(3, out)); // a price in units of 0.001
    EXPECT_EQ(out, 10123);
}

TEST(Decimal, CompareAcrossScales) {
    EXPECT_EQ(D("1.50").compare(D("1.5")), 0);
    EXPECT_TRUE(D("1.50") == D("1.5"));
    EXPECT_TRUE(D("-0.1") < D("0"));
    EXPECT_TRUE(D("-2") < D("-1.99"));
    // Bringing these two to a common scale would need far more than 38 digits, yet the comparison
    // must still come out right.
    EXPECT_TRUE(D("99999999999999999999999999999999999999") > D("0.0000000000000000000000000001"));
    EXPECT_TRUE(D("0.0000000000000000000000000002") > D("0.0000000000000000000000000001"));
    // NaN equals nothing, itself included, so isNaN is the way to look for it.
    EXPECT_FALSE(Decimal::nan() == Decimal::nan());
    EXPECT_FALSE(Decimal::nan() < D("1"));
    EXPECT_TRUE(Decimal::nan() != D("1"));
}

TEST(Decimal, FromDoubleTakesTheShortestText) {
    // The double nearest to 0.1 has a long tail of further digits; the shortest text that reads
    // back as the same double is just 0.1.
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(-1234.5678).toString(), "-1234.5678");
    EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
    EXPECT_TRUE(Decimal::fromDouble(1.0 / 0.0).isNaN());
    EXPECT_DOUBLE_EQ(D("3.25").toDouble(), 3.25);
    // The integer counts units of the third decimal place: 12345 / 1000 = 12.345, the reverse of
    // toScaledInt64.
    EXPECT_EQ(Decimal::fromScaled(12345, 3).toString(), "12.345");
}

} // namespace
