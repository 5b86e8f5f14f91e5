/*
 * Checks the conversion between UTF-8 and GB18030 in both directions. One table of known pairs
 * drives the round trips, first pair by pair and then joined into long mixed strings. The failure
 * cases hold the converters to an all-or-nothing rule: bad input anywhere gives false and an empty
 * output, and leaves the next call unharmed.
 */
#include "platform/core/Codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One character of every encoding class, UTF-8 and its GB18030 bytes.
struct Pair {
    const char* what;
    std::string utf8;
    std::string gb;
};

// The control pair is built with an explicit length, because a plain literal would end at its NUL
// byte and leave an empty string.
const Pair kPairs[] = {
    {"ASCII", "A", "A"},
    {"ASCII control", std::string("\0\x7f", 2), std::string("\0\x7f", 2)},
    {"two-byte hanzi (GB2312 area)", "\xE4\xB8\xAD", "\xD6\xD0"},             // 中
    {"two-byte symbol area", "\xE3\x80\x80", "\xA1\xA1"},                     // ideographic space
    {"two-byte GBK extension, trail below 0x80", "\xE4\xB8\x82", "\x81\x40"}, // 丂
    {"euro sign (two bytes, not 0x80)", "\xE2\x82\xAC", "\xA2\xE3"},
    {"four-byte BMP: yen sign", "\xC2\xA5", "\x81\x30\x84\x36"},
    {"four-byte BMP: first code", "\xC2\x80", "\x81\x30\x81\x30"},
    {"four-byte BMP: last code", "\xEF\xBF\xBF", "\x84\x31\xA4\x39"},
    {"four-byte supplementary: U+20000", "\xF0\xA0\x80\x80", "\x95\x32\x82\x36"},
    {"four-byte supplementary: U+10000", "\xF0\x90\x80\x80", "\x90\x30\x81\x30"},
    {"four-byte supplementary: U+10FFFF", "\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},
};

TEST(Codec, RoundTripsEveryClass) {
    std::string allUtf8, allGb;
    for (const auto& p : kPairs) {
        std::string gb, back;
        ASSERT_TRUE(core::utf8ToGb18030(p.utf8, gb)) << p.what;
        EXPECT_EQ(gb, p.gb) << p.what;
        ASSERT_TRUE(core::gb18030ToUtf8(gb, back)) << p.what;
        EXPECT_EQ(back, p.utf8) << p.what;
        allUtf8 += p.utf8;
        allGb += p.gb;
    }
    // Mixed in one string, and long enough to need the output buffer to grow.
    std::string gb, back;
    std::string longUtf8;
    // The joined pairs take 34 bytes in UTF-8, so 500 copies make 17,000 bytes, with characters of
    // one to four bytes side by side.
    for (int i = 0; i < 500; ++i)
        longUtf8 += allUtf8;
    ASSERT_TRUE(core::utf8ToGb18030(longUtf8, gb));
    ASSERT_TRUE(core::gb18030ToUtf8(gb, back));
    EXPECT_EQ(back, longUtf8);
    ASSERT_TRUE(core::gb18030ToUtf8(allGb, back));
    EXPECT_EQ(back, allUtf8);
}

TEST(Codec, InvalidOrTruncatedInputFailsWhole) {
    const std::string good = "\xD6\xD0\xB9\xFA"; // 中国
    // The last two rows sit one code past a valid one. E3 32 9A 35 is U+10FFFF, so 9A 36 is too
    // high; 84 31 A4 39 is U+FFFF, and since the last byte runs from 30 to 39, the next code is A5
    // 30.
    struct Bad {
        const char* what;
        std::string gb;
    } cases[] = {
        {"lone 0x80", good + "\x80"},
        {"lone 0xFF", "\xFF" + good},
        {"lead byte at end", good + "\xD6"},
        {"four-byte cut after 2", good + "\x81\x30"},
        {"four-byte cut after 3", good + "\x81\x30\x81"},
        {"bad trail byte 0x7F", "\x81\x7F" + good},
        {"four-byte beyond U+10FFFF", "\xE3\x32\x9A\x36"},
        {"four-byte in the unassigned gap", "\x84\x31\xA5\x30"},
    };
    for (const auto& c : cases) {
        // The output starts with text in it, so a converter that merely left it alone on failure
        // would be caught.
        std::string out = "previous";
        EXPECT_FALSE(core::gb18030ToUtf8(c.gb, out)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
    // The next good conversion is unaffected by the failed one (descriptor state reset).
    std::string out;
    ASSERT_TRUE(core::gb18030ToUtf8(good, out));
    EXPECT_EQ(out, "中国");

    const std::string badUtf8[] = {
        "\xC3",             // truncated
        "\xC0\x80",         // overlong NUL
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "abc\xE4\xB8",      // truncated at the end
    };
    for (const auto& s : badUtf8) {
        std::string o = "previous";
        EXPECT_FALSE(core::isValidUtf8(s));
        EXPECT_FALSE(core::utf8ToGb18030(s, o));
        EXPECT_TRUE(o.empty());
    }
}

TEST(Codec, EmptyAndAliasedInput) {
    std::string out = "x";
    // Empty input is a success. The output is empty after a failure as well, so only the return
    // value tells the two apart.
    EXPECT_TRUE(core::gb18030ToUtf8("", out));
    EXPECT_EQ(out, "");
    std::string s = "\xD6\xD0";
    // Source and target are the same string, so the input must be read before the target is
    // cleared or overwritten; here two bytes grow to three.
    ASSERT_TRUE(core::gb18030ToUtf8(s, s));
    EXPECT_EQ(s, "中");
}

} // namespace
