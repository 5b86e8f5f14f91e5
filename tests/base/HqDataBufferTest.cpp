/*
 * Pins down the results of QPVCHqDataBuffer, a byte buffer made of a block, its allocated length
 * m_cbBuffer and a record count m_nCount. The text in it ends at the first zero byte and can be
 * shorter than the allocation, and many cases turn on that difference. Two zero bytes kept behind
 * the block let the contents be read as a C string. Text and ExpectReserve do the common checks,
 * and each test builds its own buffers, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/QPVCHqDataBuffer.h"

namespace {

// An unallocated buffer also gives "", so tests that care about the difference ask IsValid as
// well. Bytes behind the first zero are not seen here; those tests use memcmp.
std::string Text(const QPVCHqDataBuffer& b) {
    return b.IsValid() ? std::string(b.m_lpszBuffer()) : std::string();
}

// The two bytes behind the allocated length are always zero.
void ExpectReserve(const QPVCHqDataBuffer& b) {
    // Stops this helper before the null block is read; the calling test goes on.
    ASSERT_TRUE(b.IsValid());
    EXPECT_EQ(b.m_lpszBuffer()[b.m_cbBuffer()], 0);
    EXPECT_EQ(b.m_lpszBuffer()[b.m_cbBuffer() + 1], 0);
}

// Alloc answers 1 for a new block, 2 when the length is unchanged and the contents stay, and 0
// when nothing is allocated afterwards.
TEST(HqDataBuffer, AllocKeepsContentsForSameLengthAndFreesForNonPositive) {
    QPVCHqDataBuffer b;
    EXPECT_EQ(b.Alloc(4), 1);
    std::memcpy(b.m_lpszBuffer(), "abcd", 4);
    EXPECT_EQ(b.Alloc(4), 2);
    EXPECT_EQ(Text(b), "abcd");
    ExpectReserve(b);
    EXPECT_EQ(b.Alloc(5), 1);
    EXPECT_EQ(Text(b), ""); // a new size starts zeroed
    for (int n : {0, -1, INT32_MIN}) {
        // Gives every round a block to release; otherwise Alloc(n) would start from an empty
        // buffer and prove nothing.
        b.Alloc(3);
        EXPECT_EQ(b.Alloc(n), 0);
        EXPECT_FALSE(b.IsValid());
        EXPECT_EQ(b.m_lpszBuffer(), nullptr);
        EXPECT_EQ(b.m_cbBuffer(), 0);
    }
    // Sizes whose +2 reserve would not fit 32 bits fail like a failed allocation.
    EXPECT_EQ(b.Alloc(INT32_MAX), 0);
    EXPECT_FALSE(b.IsValid());
}

TEST(HqDataBuffer, AllocStructCountsRecordsOnlyWhenTheSizeDivides) {
    QPVCHqDataBuffer b;
    EXPECT_EQ(b.AllocStruct(96, 48), 1);
    EXPECT_EQ(b.m_nCount(), 2);
    EXPECT_EQ(b.AllocStruct(100, 50), 1);
    EXPECT_EQ(b.m_nCount(), 2);
    // 96 bytes hold one record of 50 with 46 left over. The block is still allocated, but the
    // count stays 0.
    EXPECT_EQ(b.AllocStruct(96, 50), 1);
    EXPECT_EQ(b.m_nCount(), 0);
    // GetCount divides the allocation by the size passed in, 96 / 48, without using the stored
    // count. A size of 0 answers 0 instead of dividing.
    EXPECT_EQ(b.GetCount(48), 2);
    EXPECT_EQ(b.GetCount(0), 0);
    // SetStructCount stores a count only for a size that divides evenly: 50 is refused, 32 gives
    // 3.
    EXPECT_EQ(b.SetStructCount(50), 0);
    EXPECT_EQ(b.SetStructCount(32), 1);
    EXPECT_EQ(b.m_nCount(), 3);
}

TEST(HqDataBuffer, TrimKeepsTheAllocationAndAppendCarriesTheSlack) {
    QPVCHqDataBuffer b("  ab");
    b.Trim();
    EXPECT_EQ(b.GetLength(), 2);
    EXPECT_EQ(b.m_cbBuffer(), 4);
    // The new length is the old allocation plus the piece, 4 + 1 = 5, although the text is only 3
    // long. The piece itself goes to the end of the text.
    b.AddStr("c");
    EXPECT_EQ(Text(b), "abc");
    EXPECT_EQ(b.m_cbBuffer(), 5);
    ExpectReserve(b);
}

TEST(HqDataBuffer, AppendsGrowByThePieceAndResetTheCount) {
    QPVCHqDataBuffer b;
    b.AddStr("ab");
    b.AddChar('-');
    b.AddLong(-42);
    // The pieces are "ab", "-", "-42", "007" and two characters of "xyz".
    b.AddLong(7, "%03d");
    b.AddStr("xyz", 2);
    EXPECT_EQ(Text(b), "ab--42007xy");
    b.AllocStruct(96, 48);
    // The 96 zeroed bytes count as empty text, so "q" lands at the start while the allocation
    // grows to 97, which no longer matches the two records.
    b.AddStr("q");
    EXPECT_EQ(b.m_cbBuffer(), 97);
    EXPECT_EQ(b.m_nCount(), 0);
    EXPECT_EQ(Text(b), "q");

    // AddStr with n above the text length allocates n but copies the text only.
    QPVCHqDataBuffer c("a");
    c.AddStr("bc", 10);
    EXPECT_EQ(Text(c), "abc");
    EXPECT_EQ(c.m_cbBuffer(), 11);

    // A buffer appended to itself (by reference) is ignored, by text it works.
    c.AddRef(&c);
    EXPECT_EQ(Text(c), "abc");
    QPVCHqDataBuffer d("x");
    d.AddRef(&c);
    EXPECT_EQ(Text(d), "xabc");
    // Null text, a zero length and a null format each leave the buffer as it is.
    d.AddStr(nullptr);
    d.AddStr("zz", 0);
    d.AddLong(1, nullptr);
    EXPECT_EQ(Text(d), "xabc");
}

TEST(HqDataBuffer, CopyFunctions) {
    QPVCHqDataBuffer b("hello");
    // Null is ignored and keeps the contents, whereas an empty string frees the block.
    b.CopyStr(nullptr);
    EXPECT_EQ(Text(b), "hello");
    b.CopyStr("");
    EXPECT_FALSE(b.IsValid());

    b.CopynStr("abcdef", 3);
    EXPECT_EQ(Text(b), "abc");
    // The copy stops at the zero and fills the rest of the five bytes with zeros, so "cd" is lost.
    // CopyData below carries bytes across a zero.
    b.CopynStr(std::string("ab\0cd", 5).c_str(), 5);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    EXPECT_EQ(std::memcmp(b.m_lpszBuffer(), "ab\0\0\0", 5), 0);

    const char raw[4] = {'a', '\0', 'b', 'c'};
    b.CopyData(raw, 4);
    EXPECT_EQ(b.CompareMem(raw, 4), 0);
    // A different length counts as unequal, even though the first three bytes match.
    EXPECT_NE(b.CompareMem(raw, 3), 0);

    QPVCHqDataBuffer c;
    EXPECT_EQ(c.Copy(nullptr), 0);
    QPVCHqDataBuffer invalid;
    EXPECT_EQ(c.Copy(&invalid), 0);
    b.SetCount(2);
    EXPECT_EQ(c.Copy(&b), 1);
    EXPECT_EQ(c.m_cbBuffer(), 4);
    EXPECT_EQ(c.m_nCount(), 2);
    EXPECT_EQ(c.CompareMem(&b), 0);

    // Copies of the class are deep.
    QPVCHqDataBuffer d = c;
    d.m_lpszBuffer()[0] = 'z';
    EXPECT_EQ(c.m_lpszBuffer()[0], 'a');

    // Bytes that are not valid UTF-8 leave the buffer unallocated, so the earlier contents are
    // gone too.
    c.Copy2UTF8("\xC9\xCF"); // GBK, not UTF-8
    EXPECT_FALSE(c.IsValid());
    c.Copy2UTF8("\xE4\xB8\x8A"); // "上"
    EXPECT_EQ(Text(c), "\xE4\xB8\x8A");
}

TEST(HqDataBuffer, GetBufferGrowth) {
    struct Case {
        int32_t start;
        int32_t want;
        int32_t expect;
    };
    // The result is the larger of the wanted size and one growth step. Small blocks double, 40 to
    // 80; larger ones gain 1024, 1500 to 2524. A request below the current size changes nothing.
    for (const Case& tc : {Case{0, 10, 10}, Case{1500, 3000, 3000}, Case{1500, 1600, 2524},
                           Case{40, 100, 100}, Case{40, 70, 80}, Case{100, 50, 100}}) {
        QPVCHqDataBuffer b;
        if (tc.start > 0) {
            b.Alloc(tc.start);
            std::memset(b.m_lpszBuffer(), 'x', static_cast<size_t>(tc.start));
        }
        char* p = b.GetBuffer(tc.want);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(b.m_cbBuffer(), tc.expect) << tc.start << " -> " << tc.want;
        // The fill has no zero in it, so the text length equals the start size only if the old
        // bytes survived and the new ones are zero.
        EXPECT_EQ(b.GetLength(), tc.start); // contents kept, new bytes zero
        ExpectReserve(b);
    }
}

TEST(HqDataBuffer, ReadingIsBoundedByTheAllocation) {
    QPVCHqDataBuffer b("abcdef");
    EXPECT_EQ(b.GetAt(0), 'a');
    EXPECT_EQ(b.GetAt(6), 0);
    EXPECT_EQ(b.GetAt(1000), 0);
    EXPECT_EQ(b.GetAt(-1), 0);
    QPVCHqDataBuffer empty;
    EXPECT_EQ(empty.Find("a"), -1);
    EXPECT_EQ(empty.GetAt(0), 0);
    EXPECT_EQ(b.Find("cd"), 2);
    EXPECT_EQ(b.Find("x"), -1);
    EXPECT_EQ(b.ReverseFind('a'), 0);
    EXPECT_EQ(b.ReverseFind('z'), -1);

    QPVCHqDataBuffer dest("keep");
    // Left refuses a count equal to the allocation and leaves dest alone, while Right(6) below
    // returns the whole text.
    EXPECT_STREQ(b.Left(6, &dest), ""); // n equal to m_cbBuffer
    EXPECT_EQ(Text(dest), "keep");
    EXPECT_STREQ(b.Left(2, &dest), "ab");
    EXPECT_STREQ(b.Left(0, &dest), "");
    EXPECT_STREQ(b.Right(6, &dest), "abcdef");
    EXPECT_STREQ(b.Right(2, &dest), "ef");
    EXPECT_STREQ(b.Right(7, &dest), "");
    EXPECT_STREQ(b.Right(-1, &dest), "");
    // The last argument is the count, and 0 means up to the end.
    EXPECT_STREQ(b.Mid(2, &dest, 0), "cdef");
    EXPECT_STREQ(b.Mid(2, &dest, 2), "cd");
    EXPECT_STREQ(b.Mid(-1, &dest, 2), ""); // would read before the block
    EXPECT_STREQ(b.Mid(6, &dest, 2), "");
    EXPECT_STREQ(b.Left(2, nullptr), "");
}

TEST(HqDataBuffer, Compare) {
    QPVCHqDataBuffer b("abc");
    EXPECT_EQ(b.Compare("abc"), 0);
    EXPECT_EQ(b.Compare("abcd"), -1);
    EXPECT_GT(b.Compare("abb"), 0);
    EXPECT_EQ(b.Compare(nullptr), -1);
    QPVCHqDataBuffer s("SystemSetting");
    EXPECT_EQ(s.CompareNoCase("SYSTEMSETTING"), 0);
    EXPECT_NE(s.Compare("SYSTEMSETTING"), 0);
    // Case folding is ASCII only: GBK bytes are never folded into each other.
    QPVCHqDataBuffer g("\xC9\xCF");
    // 0xC9 and 0xE9 differ only by 0x20, as do 0xCF and 0xEF, which is the distance between upper
    // and lower case in Latin-1. A locale-aware fold could make these equal.
    EXPECT_NE(g.CompareNoCase("\xE9\xEF"), 0);
    QPVCHqDataBuffer empty;
    // An unallocated buffer does not compare equal to an empty string.
    EXPECT_EQ(empty.Compare(""), -1);
}

TEST(HqDataBuffer, ReplaceNeverSearchesInsertedText) {
    struct Case {
        const char* text;
        const char* oldStr;
        const char* newStr;
        int count;
        const char* result;
    };
    // Searching goes on behind the inserted text. "aaa" with "a" to "aa" would otherwise never
    // end, and "aaaa" with "aa" to "a" would shrink further than "aa". A null replacement deletes;
    // an empty search text matches nothing.
    for (const Case& tc : {Case{"xx1xx", "xx", "yyy", 2, "yyy1yyy"}, Case{"aaa", "a", "aa", 3, "aaaaaa"},
                           Case{"aaaa", "aa", "a", 2, "aa"}, Case{"abc", "d", "e", 0, "abc"},
                           Case{"abcabc", "bc", nullptr, 2, "aa"}, Case{"abc", "", "z", 0, "abc"}}) {
        QPVCHqDataBuffer b(tc.text);
        EXPECT_EQ(b.Replace(tc.oldStr, tc.newStr), tc.count) << tc.text;
        EXPECT_EQ(Text(b), tc.result) << tc.text;
        ExpectReserve(b);
    }
    QPVCHqDataBuffer b("1,2,3");
    EXPECT_EQ(b.RemoveChar(','), 2);
    EXPECT_EQ(Text(b), "123");
    // Replacing a character by itself reports 0, although '2' occurs in the text.
    EXPECT_EQ(b.Replace('2', '2'), 0);
    EXPECT_EQ(b.Replace('2', '9'), 1);
    EXPECT_EQ(Text(b), "193");

    // Growth well beyond the first GetBuffer step.
    QPVCHqDataBuffer big(std::string(2000, 'a').c_str());
    EXPECT_EQ(big.Replace("a", "bcd"), 2000);
    EXPECT_EQ(big.GetLength(), 6000);
    ExpectReserve(big);
}

TEST(HqDataBuffer, CopyRightAndMove) {
    struct Case {
        int start;
        int count;
        const char* result;
    };
    // A count of -1 means up to the end, and one that is too large is cut there. A start at or
    // behind the end empties the text, a negative one changes nothing. The allocation stays 6
    // throughout.
    for (const Case& tc : {Case{2, -1, "cdef"}, Case{6, -1, ""}, Case{9, 1, ""}, Case{1, 2, "bc"},
                           Case{1, 0, ""}, Case{2, 100, "cdef"}, Case{-1, 3, "abcdef"}}) {
        QPVCHqDataBuffer b("abcdef");
        b.CopyRightAndMove(tc.start, tc.count);
        EXPECT_EQ(Text(b), tc.result) << tc.start << "," << tc.count;
        EXPECT_EQ(b.m_cbBuffer(), 6);
    }
}

TEST(HqDataBuffer, CatJoinsAndGetNsStringFallsBackToOneCharacterPerByte) {
    QPVCHqDataBuffer b;
    // A length of 0 stands for the whole string, so this joins "ab" with one character of "cd". In
    // catMem the 3 must be given, because the first piece contains a zero.
    b.cat("ab", 0, "cd", 1);
    EXPECT_EQ(Text(b), "abc");
    EXPECT_EQ(b.m_cbBuffer(), 3);
    b.catMem("a\0b", 3, "cd", 0);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    EXPECT_EQ(std::memcmp(b.m_lpszBuffer(), "a\0bcd", 5), 0);

    EXPECT_EQ(QPVCHqDataBuffer("\xE4\xB8\x8A").GetNsString(), "\xE4\xB8\x8A");
    // A lone 0xE9 is not valid UTF-8, so each byte becomes the character of the same number and is
    // written as UTF-8, here C3 A9.
    EXPECT_EQ(QPVCHqDataBuffer("A\xE9").GetNsString(), "A\xC3\xA9");
    EXPECT_EQ(QPVCHqDataBuffer().GetNsString(), "");

    QPVCHqDataBuffer w;
    // The colour is split from high byte to low into 12, AB, 34, and the text is cut to three
    // characters.
    EXPECT_STREQ(w.FormatWebItem("<font color=#%02X%02X%02X>%s</font>", 0x12AB34, "abcdef", 3),
                 "<font color=#12AB34>abc</font>");
    QPVCHqDataBuffer u("aBc\xC9");
    u.MakeUpper();
    EXPECT_EQ(Text(u), "ABC\xC9");
    EXPECT_EQ(Text(*u.MakeLower()), "abc\xC9");
    EXPECT_EQ(SafeStringLen(nullptr), 0);
}

} // namespace
