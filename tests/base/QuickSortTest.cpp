/*
 * Tests a record sort driven by a descriptor that gives the record size, key offset, key type and
 * an inclusive index range. The comparison function is checked first, since the sorts depend on
 * its sign. QPVQuickSortAscend and QPVQuickSortDescend are held to the exact order of equal keys
 * that ReferenceSort produces, while QPVQuickSortAscend2 is held to key order alone. Large ordered
 * and equal inputs then cover the cases where a last-record pivot splits worst.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "base/QPVQuickSort.h"

namespace {

struct Rec {
    int32_t key;
    int32_t tag; // original position, to see where equal keys end up
};

// Describes the whole vector: 8-byte records with the key at offset 0, and by default type -3, a
// signed 32-bit key. The descriptor points into v, so v must not be resized while it is in use.
QuickSortInfo Info(std::vector<Rec>& v, int16_t keyType = -3) {
    return QuickSortInfo{v.data(), static_cast<int16_t>(sizeof(Rec)), 0, keyType,
                         0,        static_cast<int32_t>(v.size()) - 1};
}

// The last-record-pivot procedure exactly as written out: after every swap
// the partition starts again from the first record.
void ReferenceSort(std::vector<Rec>& v, int first, int last, int dir) {
    if (first >= last)
        return;
    // Takes positions, not values, so the pivot is read from index last at the time of each
    // comparison.
    auto cmp = [&](int a, int b) { return v[a].key == v[b].key ? 0 : (v[a].key > v[b].key ? 1 : -1); };
    if (last == first + 1) {
        // A dir of -1 flips the sign of the comparison, which turns the ascending procedure into a
        // descending one.
        if (dir * cmp(first, last) > 0)
            std::swap(v[first], v[last]);
        return;
    }
    int i;
    for (;;) {
        i = first;
        // i stops at the first record that belongs after the pivot, and j below stops at the last
        // one that belongs before it. Keys 3 1 2 have pivot 2: i = 0 and j = 1 are swapped to 1 3
        // 2, the restart ends with i = j = 1, and the final swap gives 1 2 3.
        while (i < last && dir * cmp(i, last) <= 0)
            ++i;
        int j = last;
        while (j > i && dir * cmp(j, last) >= 0)
            --j;
        if (j > i) {
            std::swap(v[i], v[j]);
            continue;
        }
        break;
    }
    // Records before i do not belong after the pivot, so i is its final place; with i == last the
    // swap changes nothing.
    std::swap(v[last], v[i]);
    // The two sides do not overlap, so the order of the two calls has no effect on the result.
    if (i - first < last - i) {
        ReferenceSort(v, first, i - 1, dir);
        ReferenceSort(v, i + 1, last, dir);
    } else {
        ReferenceSort(v, i + 1, last, dir);
        ReferenceSort(v, first, i - 1, dir);
    }
}

// Keys run from 0 to keyRange - 1, so keyRange must be at least 1, and a small one gives many
// equal keys. The fixed seed lets a failing case be repeated.
std::vector<Rec> Random(size_t n, int keyRange, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> dist(0, keyRange - 1);
    std::vector<Rec> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = {dist(gen), static_cast<int32_t>(i)};
    return v;
}

// Compares tags as well as keys, so two sorted results that place equal keys differently do not
// match.
bool SameOrder(const std::vector<Rec>& a, const std::vector<Rec>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Rec& x, const Rec& y) {
               return x.key == y.key && x.tag == y.tag;
           });
}

bool Ascending(const std::vector<Rec>& v) {
    return std::is_sorted(v.begin(), v.end(), [](const Rec& a, const Rec& b) { return a.key < b.key; });
}

TEST(QuickSort, SmartCmpKeyTypes) {
    const double d1 = 1.5, d2 = 2.5;
    const float f1 = -1.0f, f2 = 1.0f;
    const uint16_t u1 = 0xFFFF, u2 = 1;
    const int16_t s1 = -1, s2 = 1;
    const uint32_t w1 = 0xFFFFFFFF, w2 = 1;
    const int32_t i1 = -1, i2 = 1;
    EXPECT_EQ(QPVsmartcmp(&d1, &d2, -8), -1);
    EXPECT_EQ(QPVsmartcmp(&d2, &d1, -8), 1);
    EXPECT_EQ(QPVsmartcmp(&d1, &d1, -8), 0);
    EXPECT_EQ(QPVsmartcmp(&f1, &f2, -7), -1);
    // 0xFFFF is above 1 as an unsigned 16-bit key; the same bits read as signed under type -5 are
    // -1 and sort below 1.
    EXPECT_EQ(QPVsmartcmp(&u1, &u2, -6), 1);
    EXPECT_EQ(QPVsmartcmp(&s1, &s2, -5), -1);
    for (int16_t t : {-4, -2})
        EXPECT_EQ(QPVsmartcmp(&w1, &w2, t), 1);
    for (int16_t t : {-3, -1})
        EXPECT_EQ(QPVsmartcmp(&i1, &i2, t), -1);
    // Zero and types below -8 name no key format, so the keys count as equal.
    for (int16_t t : {0, -9, -100})
        EXPECT_EQ(QPVsmartcmp(&i1, &i2, t), 0);

    // Character fields stop at the first zero byte after offset 0 of either key.
    EXPECT_EQ(QPVsmartcmp("abc\0x", "abc\0y", 5), 0);
    // A positive key type is the field length in bytes: with 4, the last byte decides, d before e.
    EXPECT_EQ(QPVsmartcmp("abcd", "abce", 4), -1);
    EXPECT_EQ(QPVsmartcmp("ab", "abc", 3), 0);     // left ends after two bytes
    EXPECT_EQ(QPVsmartcmp("\0bc", "\0bd", 3), -1); // a zero at offset 0 does not shorten
    EXPECT_EQ(QPVsmartcmp("\xFF", "\x01", 1), 1);  // bytes compare unsigned

    // Keys at odd offsets are read safely.
    char packed[12] = {};
    std::memcpy(packed + 1, &d2, sizeof(d2));
    EXPECT_EQ(QPVsmartcmp(packed + 1, &d1, -8), 1);
}

TEST(QuickSort, SmallRanges) {
    std::vector<Rec> one = {{5, 0}};
    QuickSortInfo info = Info(one);
    QPVQuickSortAscend(&info);
    EXPECT_EQ(one[0].key, 5);
    std::vector<Rec> two = {{2, 0}, {1, 1}};
    info = Info(two);
    QPVQuickSortAscend(&info);
    EXPECT_EQ(two[0].key, 1);
    info = Info(two);
    QPVQuickSortDescend(&info);
    EXPECT_EQ(two[0].key, 2);
    info = Info(two);
    QPVQuickSortAscend2(&info);
    EXPECT_EQ(two[0].key, 1);
    // Unusable descriptors do nothing.
    QPVQuickSortAscend(nullptr);
    QPVQuickSortAscend2(nullptr);
    info = Info(two);
    info.m_nRecordSize = 0;
    QPVQuickSortAscend(&info);
    info = Info(two);
    info.m_nKeyOffset = 6; // a 4-byte key would reach past the 8-byte record
    QPVQuickSortAscend2(&info);
    info = Info(two);
    info.m_nFirst = -1;
    QPVQuickSortDescend(&info);
    // The last refused call asked for descending order, so a 1 still in front shows that it moved
    // nothing.
    EXPECT_EQ(two[0].key, 1);
}

// The order of equal keys is the one the written-out procedure gives.
TEST(QuickSort, EqualKeysEndWhereTheProcedureLeavesThem) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // n runs from 2 to 41 and the keys have at most 1 to 6 different values, so ties are
        // frequent; when seed is a multiple of 6 there is a single key.
        const size_t n = 2 + seed % 40;
        for (int dir : {1, -1}) {
            std::vector<Rec> v = Random(n, 1 + static_cast<int>(seed % 6), seed);
            std::vector<Rec> expect = v;
            ReferenceSort(expect, 0, static_cast<int>(n) - 1, dir);
            QuickSortInfo info = Info(v);
            if (dir == 1)
                QPVQuickSortAscend(&info);
            else
                QPVQuickSortDescend(&info);
            ASSERT_TRUE(SameOrder(v, expect)) << "seed " << seed << " dir " << dir;
        }
    }
    // A sub-range leaves the records around it alone.
    std::vector<Rec> v = {{9, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}};
    QuickSortInfo info = Info(v);
    // Both ends are inclusive: records 1 to 3 are sorted, while the 9 and the 0 stay although they
    // are out of order.
    info.m_nFirst = 1;
    info.m_nLast = 3;
    QPVQuickSortAscend(&info);
    EXPECT_EQ(v[0].key, 9);
    EXPECT_EQ(v[1].key, 1);
    EXPECT_EQ(v[3].key, 3);
    EXPECT_EQ(v[4].key, 0);
}

TEST(QuickSort, SortedAndEqualKeysDoNotRecurseDeeply) {
    // With the last record as pivot, ordered input splits into n - 1 records and none. Recursing
    // into the larger side would nest about 200000 calls deep.
    const size_t n = 200000;
    std::vector<Rec> sorted(n), equal(n), reversed(n);
    for (size_t i = 0; i < n; ++i) {
        sorted[i] = {static_cast<int32_t>(i), static_cast<int32_t>(i)};
        equal[i] = {7, static_cast<int32_t>(i)};
        reversed[i] = {static_cast<int32_t>(n - i), static_cast<int32_t>(i)};
    }
    std::vector<Rec> s = sorted, e = equal;
    QuickSortInfo info = Info(s);
    QPVQuickSortAscend(&info);
    EXPECT_TRUE(SameOrder(s, sorted)); // already in order: nothing moves
    info = Info(e);
    QPVQuickSortAscend(&info);
    EXPECT_TRUE(SameOrder(e, equal));
    e = equal;
    info = Info(e);
    QPVQuickSortDescend(&info);
    EXPECT_TRUE(SameOrder(e, equal));
    std::vector<Rec> r = reversed;
    info = Info(r);
    // The keys run from n down to 1, which is already descending order, so no record may move.
    QPVQuickSortDescend(&info);
    EXPECT_TRUE(SameOrder(r, reversed));
}

TEST(QuickSort, IterativeSortOfAMillionRecords) {
    const size_t n = 1000000, m = 100000;
    struct Input {
        const char* name;
        std::vector<Rec> v;
    };
    std::vector<Input> inputs;
    inputs.push_back({"random", Random(n, 1 << 30, 42)});
    inputs.push_back({"equal", std::vector<Rec>(n, Rec{5, 0})});
    inputs.push_back({"few keys", Random(m, 3, 43)});
    std::vector<Rec> sorted(m), reversed(m);
    for (size_t i = 0; i < m; ++i) {
        // i / 2 gives the keys in pairs, 0 0 1 1 2 2, so this input is ordered and has ties.
        sorted[i] = {static_cast<int32_t>(i / 2), static_cast<int32_t>(i)};
        reversed[i] = {static_cast<int32_t>(m - i), static_cast<int32_t>(i)};
    }
    inputs.push_back({"sorted", sorted});
    inputs.push_back({"reversed", reversed});
    for (Input& in : inputs) {
        // The keys are copied out before the sort, because it works in place and would leave
        // nothing independent to compare with.
        std::vector<int32_t> keys;
        for (const Rec& r : in.v)
            keys.push_back(r.key);
        std::sort(keys.begin(), keys.end());
        QuickSortInfo info = Info(in.v);
        QPVQuickSortAscend2(&info);
        ASSERT_TRUE(Ascending(in.v)) << in.name;
        for (size_t i = 0; i < in.v.size(); ++i)
            ASSERT_EQ(in.v[i].key, keys[i]) << in.name; // a permutation, nothing lost
    }
}

TEST(QuickSort, PackedDoubleKeysAtAnOddOffset) {
    // 12-byte entries {row index, double key at offset 4}, as the list pane sorts them.
#pragma pack(push, 1)
    struct Entry {
        int32_t row;
        double key;
    };
#pragma pack(pop)
    // The descriptor below has size 12 and offset 4 written in by hand. Without packing, the usual
    // 8-byte alignment of double would move the key to offset 8 and make the record 16 bytes.
    static_assert(sizeof(Entry) == 12);
    std::vector<Entry> v;
    std::mt19937 gen(3);
    for (int i = 0; i < 500; ++i)
        v.push_back({i, static_cast<double>(gen() % 100) - 50.0});
    QuickSortInfo info{v.data(), 12, 4, -8, 0, static_cast<int32_t>(v.size()) - 1};
    QPVQuickSortDescend(&info);
    auto key = [&](size_t i) { return double{v[i].key}; }; // a copy: the field is unaligned
    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_GE(key(i - 1), key(i));
    // The range is set again, so the second sort does not depend on what the first left in the
    // descriptor.
    info.m_nFirst = 0;
    info.m_nLast = static_cast<int32_t>(v.size()) - 1;
    QPVQuickSortAscend2(&info);
    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_LE(key(i - 1), key(i));
}

} // namespace
