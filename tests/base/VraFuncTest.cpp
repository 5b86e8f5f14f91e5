#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/QPVVraFunc.h"

namespace {

const char kShangZhengGbk[] = "\xC9\xCF\xD6\xA4\xD6\xB8\xCA\xFD"; // 上证指数
const char kShangZhengUtf8[] = "\xE4\xB8\x8A\xE8\xAF\x81\xE6\x8C\x87\xE6\x95\xB0";

std::string Text(const QPVCHqDataBuffer& b) {
    return b.IsValid() ? std::string(b.m_lpszBuffer()) : std::string();
}

CodeInfo Code(uint16_t type, const char (&code)[7]) {
    CodeInfo c;
    c.m_cCodeType = type;
    std::memcpy(c.m_cCode, code, 6);
    return c;
}

TEST(VraFunc, ComCodeInfo) {
    const CodeInfo a = Code(0x1101, "600000");
    const CodeInfo b = Code(0x1101, "600001");
    const CodeInfo shortCode = Code(0x1101, "60000\0");
    const CodeInfo otherType = Code(0x1201, "600000");
    EXPECT_EQ(QPVComCodeInfo(&a, &a), 0);
    EXPECT_EQ(QPVComCodeInfo(&a, &b), -1);
    EXPECT_EQ(QPVComCodeInfo(&b, &a), 1);
    EXPECT_EQ(QPVComCodeInfo(&shortCode, &b), -49);
    EXPECT_EQ(QPVComCodeInfo(&a, &otherType), 1);
    EXPECT_EQ(QPVComCodeInfo(&otherType, &a), 1);
    EXPECT_EQ(QPVComCodeInfo(nullptr, nullptr), 0);
    EXPECT_EQ(QPVComCodeInfo(&a, nullptr), 1);
    EXPECT_EQ(QPVComCodeInfo(nullptr, &a), 1);
    // Six characters carry no terminator: the buffer holds exactly six.
    EXPECT_EQ(Text(GetCodeInfoCode(a)), "600000");
    EXPECT_EQ(Text(GetCodeInfoCode(shortCode)), "60000");
}

// Strict conversions: invalid or cut input converts to nothing.
TEST(VraFunc, GbkToUtf8) {
    struct Case {
        std::string gbk;
        bool ok;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {kShangZhengGbk, true, kShangZhengUtf8},
        {"\xA2\xE3", true, "\xE2\x82\xAC"},             // €
        {"\x81\x30\x81\x30", true, "\xC2\x80"},         // U+0080, a four-byte sequence
        {"\x94\x39\xFC\x36", true, "\xF0\x9F\x98\x80"}, // U+1F600
        {std::string(kShangZhengGbk, 7), false, ""},    // cut lead byte
        {"\x81\x30\x81", false, ""},                    // cut four-byte sequence
        {"\x80", false, ""},
        {"\xFF", false, ""},
        {"AB\xC9\xCF", true, "AB\xE4\xB8\x8A"},
    };
    for (const Case& tc : cases) {
        QPVCHqDataBuffer buf;
        EXPECT_EQ(ChangeGBKToUTF8(tc.gbk.data(), static_cast<int32_t>(tc.gbk.size()), &buf), tc.ok);
        EXPECT_EQ(Text(buf), tc.utf8);
        EXPECT_EQ(ChangeGBKToUTF8Ex(tc.gbk.data(), static_cast<int32_t>(tc.gbk.size())), tc.utf8);
    }
    // All or nothing: a failure appends nothing to a buffer that already holds text.
    QPVCHqDataBuffer buf("x");
    EXPECT_TRUE(ChangeGBKToUTF8("\xC9\xCF\xD6", 3, &buf));
    EXPECT_EQ(Text(buf), "x");

    EXPECT_EQ(ChangeGBKToUTF8Ex(nullptr, 4), " ");
    EXPECT_EQ(ChangeGBKToUTF8Ex("abc", 0), " ");
    EXPECT_EQ(ChangeGBKToUTF8Ex("\0bc", 3), " ");
    // A zero-padded field reads as its text.
    EXPECT_EQ(ChangeGBKToUTF8Ex("ABC\0\0\0\0\0", 8), "ABC");
    QPVCHqDataBuffer none;
    EXPECT_FALSE(ChangeGBKToUTF8("abc", 0, &none));
    EXPECT_FALSE(ChangeGBKToUTF8("abc", 3, nullptr));
}

TEST(VraFunc, Utf8ToGbk) {
    QPVCHqDataBuffer buf;
    EXPECT_TRUE(ChangeUTF8ToGBK(kShangZhengUtf8, 1, &buf)); // the length only has to be positive
    EXPECT_EQ(Text(buf), kShangZhengGbk);
    QPVCHqDataBuffer bad;
    EXPECT_FALSE(ChangeUTF8ToGBK("\xED\xA0\x80", 3, &bad)); // a surrogate
    EXPECT_FALSE(ChangeUTF8ToGBK("\xE4\xB8", 2, &bad));     // cut
    EXPECT_FALSE(bad.IsValid());
    EXPECT_FALSE(ChangeUTF8ToGBK("", 1, &bad));
    EXPECT_FALSE(ChangeUTF8ToGBK("a", 0, &bad));
    QPVCHqDataBuffer ex("A");
    EXPECT_TRUE(ChangeUTF8ToGBKEx("\xE4\xB8\x8A", &ex));
    EXPECT_EQ(Text(ex), "A\xC9\xCF");
    EXPECT_FALSE(ChangeUTF8ToGBKEx("", &ex));
    EXPECT_EQ(AllocMultChar("\xE4\xB8\x8A"), "\xE4\xB8\x8A");
    EXPECT_EQ(AllocMultChar("\xC9\xCF"), "\xC3\x89\xC3\x8F"); // not UTF-8: one character per byte
    EXPECT_EQ(AllocMultChar(nullptr), "");
}

TEST(VraFunc, StockNameFields) {
    StockUserInfo info{};
    // Nine Chinese characters: 18 GBK bytes, cut to 16 with no terminator.
    const std::string nine = std::string(kShangZhengUtf8) + kShangZhengUtf8 + "\xE4\xB8\x8A";
    std::memset(info.m_cStockPYJC, 'P', sizeof(info.m_cStockPYJC));
    ASSERT_TRUE(SetStockInfoName(nine.c_str(), &info));
    EXPECT_EQ(std::memcmp(info.m_cStockName, (std::string(kShangZhengGbk) + kShangZhengGbk).data(), 16), 0);
    EXPECT_EQ(info.m_cStockPYJC[0], 'P'); // the neighbour field is untouched
    EXPECT_EQ(Text(GetStockInfoName(info)), std::string(kShangZhengUtf8) + kShangZhengUtf8);

    // The 16th byte is the first half of a character: the first 15 bytes' text.
    std::memcpy(info.m_cStockName,
                ("A" + std::string(kShangZhengGbk) + std::string(kShangZhengGbk, 6) + "\xC9").data(), 16);
    EXPECT_EQ(Text(GetStockInfoName(info)),
              "A" + std::string(kShangZhengUtf8) + std::string(kShangZhengUtf8, 9));

    // Cut inside a four-byte sequence: even one byte shorter does not convert.
    std::memcpy(info.m_cStockName, "ABCDEFGHIJKLM\x81\x30\x81", 16);
    EXPECT_FALSE(GetStockInfoName(info).IsValid());

    // A name that does not convert leaves the field alone.
    std::memcpy(info.m_cStockName, "KEEP\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    EXPECT_FALSE(SetStockInfoName("\xFF", &info));
    EXPECT_STREQ(info.m_cStockName, "KEEP");
    EXPECT_FALSE(SetStockInfoName(nullptr, &info));
    EXPECT_FALSE(SetStockInfoName("a", nullptr));

    StockInitInfo init{};
    ASSERT_TRUE(SetStockInitName("\xE4\xB8\x8A"
                                 "A",
                                 &init));
    EXPECT_STREQ(init.m_cStockName, "\xC9\xCF"
                                    "A");
}

TEST(VraFunc, TrimAndCase) {
    struct Case {
        const char* in;
        const char* l;
        const char* r;
        const char* all;
    };
    for (const Case& tc : {Case{"  ab c  ", "ab c  ", "  ab c", "ab c"}, Case{"   ", "", "", ""},
                           Case{"", "", "", ""}, Case{"x", "x", "x", "x"}}) {
        std::string l = tc.in, r = tc.in, a = tc.in;
        EXPECT_STREQ(QPVVraLTrim(l.data()), tc.l);
        EXPECT_STREQ(QPVVraRTrim(r.data()), tc.r);
        EXPECT_STREQ(QPVVraAllTrim(a.data()), tc.all);
    }
    EXPECT_STREQ(QPVVraAllTrim(nullptr), "");
    EXPECT_EQ(QPVVraLTrim(nullptr), nullptr);
    EXPECT_EQ(QPVVraRTrim(nullptr), nullptr);
    std::string tab = "\tx ";
    EXPECT_STREQ(QPVVraAllTrim(tab.data()), "\tx"); // only spaces are blank
    // Case mapping leaves bytes above 0x7F alone whatever the locale.
    std::string s = "aZ\xE9\xC9\xCF";
    EXPECT_STREQ(QPVVraMakeUpper(s.data()), "AZ\xE9\xC9\xCF");
    EXPECT_STREQ(QPVVraMakeLower2(s.data()), "az\xE9\xC9\xCF");
}

TEST(VraFunc, AnalyzeStr) {
    struct Case {
        const char* text;
        const char* sep;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"a\r\nb\r\n", "\r\n", {"a", "b"}},
        {"", ",", {}},
        {",x", ",", {"", "x"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {"abc", "", {"abc"}}, // an empty separator cannot split
        {"abc", nullptr, {"abc"}},
        {"a||b", "||", {"a", "b"}},
    };
    for (const Case& tc : cases) {
        std::vector<QPVCHqDataBuffer> list;
        EXPECT_EQ(QPVAnalyzeStr(tc.text, tc.sep, &list, true), static_cast<int>(tc.fields.size())) << tc.text;
        ASSERT_EQ(list.size(), tc.fields.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(Text(list[i]), tc.fields[i]);
    }
    std::vector<QPVCHqDataBuffer> list;
    QPVAnalyzeStr("a,b", ",", &list, true);
    EXPECT_EQ(QPVAnalyzeStr("c", ",", &list, false), 3);
    EXPECT_EQ(QPVAnalyzeStr("d", ",", &list, true), 1);
    EXPECT_EQ(QPVAnalyzeStr(nullptr, ",", &list, false), 0);
    EXPECT_EQ(QPVAnalyzeStr("a", ",", nullptr, true), 0);

    // Splitting a buffer that is itself an entry of the list.
    QPVAnalyzeStr("x;y", ",", &list, true);
    EXPECT_EQ(QPVAnalyzeStr2(&list[0], ";", &list, false), 3);
    EXPECT_EQ(Text(list[2]), "y");
    QPVCHqDataBuffer empty;
    EXPECT_EQ(QPVAnalyzeStr2(&empty, ",", &list, true), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(QPVAnalyzeStr2(nullptr, ",", &list, false), 0);
}

} // namespace
