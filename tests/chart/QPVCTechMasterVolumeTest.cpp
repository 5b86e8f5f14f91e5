#include <gtest/gtest.h>

#include <vector>

#include "TechBars.h"

using namespace techtest;

TEST(QPVCTechMasterVolume, FirstBarsWithAValue) {
    const auto bars = RandomBars(100, 41);
    const struct {
        int32_t code;
        std::vector<int> first;
    } cases[] = {{1682, {24}}, {1683, {0}}, {1684, {1}}, {1685, {14, 22}}, {1686, {5}}};
    for (const auto& c : cases) {
        const auto obj = Compute(c.code, bars);
        for (std::size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(FirstValue(*obj, k), c.first[k]) << c.code << " curve " << k;
    }
}

TEST(QPVCTechMasterVolume, VrOfFlatRisingAndFallingWindows) {
    EXPECT_EQ(C(*Compute(1682, FromCloses({5, 5, 5}, 100), {2}), 0)[2], 10000);
    EXPECT_EQ(C(*Compute(1682, FromCloses({5, 6, 7}, 100), {2}), 0)[2], 0);
    EXPECT_EQ(C(*Compute(1682, FromCloses({7, 6, 5}, 100), {2}), 0)[2], 0);
    // Up 300, flat 100: (300 + 50) / 50.
    auto bars = FromCloses({5, 6, 6});
    bars[1].m_lTotal = 300;
    bars[2].m_lTotal = 100;
    EXPECT_EQ(C(*Compute(1682, bars, {2}), 0)[2], 70000);
    EXPECT_EQ(C(*Compute(1682, bars, {2}, 0), 0)[2], kNone);
}

TEST(QPVCTechMasterVolume, ObvStepsByVolumeTimesClose) {
    const auto obj = Compute(1683, FromCloses({10, 12, 11, 15, 14, 14}, 1000000));
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{0, 12, 1, 16, 2, 2}));
    EXPECT_EQ(C(*Compute(1683, FromCloses({10, 12, 11}, 0)), 0), (std::vector<int32_t>{0, 0, 0}));
    // A running total past the 32-bit range is stored clamped, not wrapped.
    auto big = FromCloses({1, 2000000000, 2000000001, 2000000002}, 0xFFFFFFFF);
    EXPECT_EQ(C(*Compute(1683, big), 0)[3], 0x7FFFFFFE);
}

TEST(QPVCTechMasterVolume, AsiBranchesAndFirstBars) {
    // a = 3, b = 0, c = 4: the third branch, R = 4; X = 2 + 1, K = 3.
    std::vector<StockCompDayDataEx> bars = {Bar(10, 11, 9, 10), Bar(10, 13, 10, 12)};
    auto obj = Compute(1684, bars);
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{kNone, 450 / 152}));
    // a = c = 4 ties take the first branch: R = 4 + 1 / 2 + 0 = 4.
    bars = {Bar(10, 10, 10, 10), Bar(10, 14, 9, 14), Bar(14, 14, 14, 14)};
    obj = Compute(1684, bars);
    EXPECT_EQ(C(*obj, 0)[1], 50 * 4 * (4 + 2) / (38 * 4));
    // All prices equal to the previous close and open: R = 0 repeats.
    EXPECT_EQ(C(*obj, 0)[2], C(*obj, 0)[1]);
    std::vector<StockCompDayDataEx> still = {Bar(5, 5, 5, 5), Bar(5, 5, 5, 5)};
    EXPECT_EQ(C(*Compute(1684, still), 0)[1], 0);
    // Extreme prices need 128 bits for 50 x K x X and stay defined.
    std::vector<StockCompDayDataEx> wild = {Bar(-2147483647, 2147483647, -2147483647, -2147483647),
                                            Bar(2147483647, 2147483647, -2147483647, 2147483647)};
    EXPECT_EQ(C(*Compute(1684, wild), 0)[1], 0x7FFFFFFE);
}

TEST(QPVCTechMasterVolume, EmvEdges) {
    auto flat = FromCloses({1, 2, 3, 4, 5, 6}, 100);
    for (auto& b : flat)
        b.m_lMaxPrice = b.m_lMinPrice = b.m_lClosePrice;
    const auto obj = Compute(1685, flat, {2, 2});
    EXPECT_EQ(C(*obj, 0)[2], 0);
    EXPECT_EQ(C(*obj, 1)[3], 0);
    EXPECT_EQ(FirstValue(*obj, 1), 3);
    // One bar: A = 100 x ((2 x 10 + 9 + 11) / 4) / 2 = 500; move 10 - 5 = 5.
    std::vector<StockCompDayDataEx> bars = {Bar(5, 6, 4, 5), Bar(10, 11, 9, 10, 100)};
    EXPECT_EQ(C(*Compute(1685, bars, {1, 1}), 0)[1], 5 * 1000000000LL / 500);
    bars[1].m_lTotal = 0x80000000u; // negative as a signed volume: adds nothing
    EXPECT_EQ(C(*Compute(1685, bars, {1, 1}), 0)[1], 0);
}

TEST(QPVCTechMasterVolume, WvadDividesTheVolume) {
    // (C - O) x V / (H - L): (12 - 10) x 300 / 4 per bar.
    std::vector<StockCompDayDataEx> bars(3, Bar(10, 13, 9, 12, 300));
    EXPECT_EQ(C(*Compute(1686, bars, {2}), 0)[1], 150 * 2 * 100 / 2);
    EXPECT_EQ(C(*Compute(1686, bars, {2}, 100), 0)[1], (2 * 3 / 4.0) * 2 * 100 / 2);
    EXPECT_EQ(C(*Compute(1686, bars, {2}, 1000), 0)[1], 0); // every volume below the divisor
    EXPECT_EQ(C(*Compute(1686, bars, {2}, 0), 0)[1], kNone);
}
