// Number texts of the message window: signs, masks, zero texts, decimals,
// the width cut, and the values at the edges of 32 bits.
#include <gtest/gtest.h>

#include "quote/QPVCMsgWnd.h"

#include <climits>
#include <cmath>
#include <string>

namespace {

std::string L(int32_t v, int32_t c, int32_t u, int16_t d, int32_t mask) {
    QPVCHqDataBuffer b;
    return QPVCMsgWnd::LongToString(v, c, u, d, &b, mask);
}

const std::string kEmpty = " \u2014";

TEST(MsgWndNumberText, LongToStringTable) {
    struct Case {
        int32_t v, c, u;
        int16_t d;
        int32_t mask;
        std::string want;
    } cases[] = {
        {12346, 12000, 1000, 2, 0, "+12.35"},
        {12346, 12000, 1000, 2, 0x001, " 12.35"},
        {12346, 12000, 1000, 2, 0x004, "+12.35%"},
        {-500, 0, 1000, 2, 0, "-0.50"},
        {-500, 0, 1000, 2, 0x002, " 0.50"},
        {500, 500, 1000, 2, 0, " 0.50"},      // equal: a blank
        {10125, 0, 1000, 2, 0, "+10.12"},     // printf of the double, not decimal rounding
        {12345, 0, 1000, 0, 0, "+12"},        // integer division
        {12345, 0, 1, -8, 0, "+00012345"},    // zero-padded, no point: never cut
        {7, 0, 1, -3, 0x004, "+007%"},
        {123456789, 0, 10, 3, 0, "+12345678"}, // cut before the point
        {-1, 0, 1000, 3, 0, "-0.001"},
        // Zero texts: no sign, no "%".
        {0, 100, 1000, 3, 0x1F0 | 0x004, " 0.000"},
        {0, 100, 1000, 0, 0x1F0, " 0"},
        {0, 100, 1000, 4, 0x1F0, " 0.0000"},
        {0, 100, 1000, 5, 0x1F0, "  "},
        {0, 100, 1000, 3, 0, kEmpty},
        {0, 100, 1000, 3, 0x004, kEmpty},
        {0, 0, 1000, 2, 0x008, "  "},
        {0, 0, 1000, 2, 0x010, " 0"},
        {0, 0, 1000, 2, 0x020, " 0.0"},
        {0, 0, 1000, 2, 0x040, " 0.00"},
        {0, 0, 1000, 2, 0x080, " 0.000"},
        {0, 0, 1000, 2, 0x100, " 0.0000"},
        // A unit of 0 or less is a zero value.
        {1234, 0, 0, 2, 0x040, " 0.00"},
        {1234, 0, -5, 2, 0, kEmpty},
        // The edges of 32 bits.
        {INT_MIN, 0, 1, 0, 0, "-2147483648"},
        {INT_MIN, 0, 1000, 2, 0, "-2147483"},
        {INT_MAX, INT_MIN, 1, -12, 0, "+002147483647"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(L(k.v, k.c, k.u, k.d, k.mask), k.want) << k.v << " " << k.c << " " << k.u << " " << k.d << " " << k.mask;
}

TEST(MsgWndNumberText, HugeDecimalsAndWidthsStayBounded) {
    // The decimals are cut back to 8 characters; a zero-padded integer keeps its width.
    EXPECT_EQ(L(1, 0, 1, 32767, 0), "+1.00000");
    EXPECT_EQ(L(1, 0, 1, -32768, 0).size(), 32769u);
}

TEST(MsgWndNumberText, CheckDataLenCutsNeverRounds) {
    struct Case {
        const char* in;
        int32_t w;
        const char* want;
    } cases[] = {
        {"12345.678", 8, "12345.67"},   {"1234567.89", 8, "1234567"}, {"1234567.891", 8, "1234567"},
        {"123456.789", 8, "123456.7"},  {"123456.789", -1, "123456.7"}, {"12345678", 8, "12345678"},
        {"123456789", 8, "123456789"},  {".12345678", 8, ".12345678"}, {"1.999999999", 8, "1.999999"},
        {"12.5", 2, "12"},              {"", 8, ""},
    };
    for (const Case& k : cases) {
        QPVCHqDataBuffer b(k.in);
        QPVCMsgWnd::CheckDataLen(&b, k.w);
        EXPECT_STREQ(b.IsValid() ? b.m_lpszBuffer() : "", k.want) << k.in << " " << k.w;
    }
    QPVCMsgWnd::CheckDataLen(static_cast<QPVCHqDataBuffer*>(nullptr), 8);
}

TEST(MsgWndNumberText, UnsignedAndDoubleForms) {
    QPVCHqDataBuffer b;
    // Unsigned comparison: a reference of -1 reads as 0xFFFFFFFF.
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(3000000000u, -1, 1, 0, &b), "-3000000000");
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(3000000000u, 5, 1000, 0, &b), "+3000000");
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(5, 5, 1, 0, &b), " 5");
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(0, 5, 1, 2, &b), " 0.00");
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(7, 5, 0, 2, &b), " 0.00");
    EXPECT_STREQ(QPVCMsgWnd::LongToString2(1500, 0, 1000, 2, &b), "+1.50");

    EXPECT_STREQ(QPVCMsgWnd::LongToString3(12346.0, 12000, 1000, 2, &b, 0), "+12.35");
    EXPECT_STREQ(QPVCMsgWnd::LongToString3(-2.5, 0, 0, 1, &b, 0x004), "-2.5%"); // unit 0 counts as 1
    // 0 decimals truncate; a quotient that truncates to 0 is blank or empty.
    EXPECT_STREQ(QPVCMsgWnd::LongToString3(1999.0, 0, 1000, 0, &b, 0), "+1");
    EXPECT_STREQ(QPVCMsgWnd::LongToString3(999.0, 0, 1000, 0, &b, 0x008), " ");
    EXPECT_EQ(std::string(QPVCMsgWnd::LongToString3(999.0, 0, 1000, 0, &b, 0)), kEmpty);
    EXPECT_STREQ(QPVCMsgWnd::LongToString3(0.0, 0, 1000, 2, &b, 0x040), " 0.00");
    EXPECT_EQ(std::string(QPVCMsgWnd::LongToString3(5.0, 0, -1, 2, &b, 0)), kEmpty);
    // Out-of-range and NaN doubles never reach an integer conversion unchecked.
    EXPECT_STREQ(QPVCMsgWnd::LongToString3(1e300, 0, 1, -4, &b, 0), "+9200000000000000000");
    QPVCMsgWnd::LongToString3(std::nan(""), 0, 1, 0, &b, 0);
    QPVCMsgWnd::LongToString3(-1e300, 0, 1, 3, &b, 0);
}

TEST(MsgWndNumberText, NoBufferAnswersEmpty) {
    EXPECT_STREQ(QPVCMsgWnd::LongToString(5, 0, 1, 0, nullptr, 0), "");
}

} // namespace
