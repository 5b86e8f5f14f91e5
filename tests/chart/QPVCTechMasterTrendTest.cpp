#include <gtest/gtest.h>

#include <vector>

#include "TechBars.h"

using namespace techtest;

// The first bar that holds a value, per indicator and curve, with the default
// parameters.
TEST(QPVCTechMasterTrend, FirstBarsWithAValue) {
    const auto bars = RandomBars(200, 11);
    const struct {
        int32_t code;
        std::vector<int> first;
    } cases[] = {
        {1677, {25, 33, 33}}, // MACD
        {1679, {49, 58}},     // DMA
        {1680, {19, 30}},     // TRIX, periods swapped
        {1695, {0, 0}},       // EXPMA
        {1696, {19, 19, 19}}, // BOLL
        {1693, {4, 4}},       // SAR
    };
    for (const auto& c : cases) {
        const auto obj = Compute(c.code, bars);
        for (std::size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(FirstValue(*obj, k), c.first[k]) << c.code << " curve " << k;
    }
}

TEST(QPVCTechMasterTrend, MacdSeedsAndFixedFactors) {
    // High = low = close, so the typical price is the close.
    std::vector<StockCompDayDataEx> bars;
    for (int32_t c : {1000, 1200, 1100, 1500, 1400})
        bars.push_back(Bar(c, c, c, c));
    const auto obj = Compute(1677, bars, {2, 3, 2});
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{kNone, kNone, 0, 32, 49}));
    EXPECT_EQ(C(*obj, 1), (std::vector<int32_t>{kNone, kNone, kNone, 16, 22}));
    // 2 * (DIF - DEA) from the unrounded values: 52.1, not 2 * (49 - 22).
    EXPECT_EQ(C(*obj, 2), (std::vector<int32_t>{kNone, kNone, kNone, 32, 52}));
}

TEST(QPVCTechMasterTrend, DmaAndTrixStoreTheirSwappedPeriods) {
    const auto bars = RandomBars(80, 5);
    const auto dma = Compute(1679, bars, {50, 10});
    EXPECT_EQ(dma->m_pParamValue, (std::vector<int32_t>{10, 50}));
    EXPECT_EQ(FirstValue(*dma, 1), 58);
    EXPECT_EQ(dma->m_ppCurveValue, Compute(1679, bars, {10, 50})->m_ppCurveValue);
    const auto trix = Compute(1680, bars);
    EXPECT_EQ(trix->m_pParamValue, (std::vector<int32_t>{20, 12}));
}

TEST(QPVCTechMasterTrend, TrixIsEmptyAfterAZeroThirdAverage) {
    // Closes of 0 keep the third average at 0, so bars 1 to 6 have no ratio;
    // bar 6 moves it to 296, so bar 7 has one. The average needs two bars
    // with a ratio.
    auto bars = FromCloses({0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000});
    const auto obj = Compute(1680, bars, {2, 2});
    EXPECT_EQ(FirstValue(*obj, 0), 7);
    EXPECT_EQ(FirstValue(*obj, 1), 8);
    // Third averages 296 and 592: a ratio of exactly 1.
    EXPECT_EQ(C(*obj, 0)[7], 100000);
}

TEST(QPVCTechMasterTrend, ExpmaTruncatesEachIncrement) {
    const auto obj = Compute(1695, FromCloses({10, 12, 11, 15, 14, 8}), {3, 1});
    // 13 + (2 * -5) / 4 = 13 - 2 (toward zero), not 13 - 3.
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{10, 11, 11, 13, 13, 11}));
    EXPECT_EQ(C(*obj, 1), (std::vector<int32_t>{10, 12, 11, 15, 14, 8}));
    // A later range reads the stored bar before it.
    QPVCTechMasterObj part(nullptr, 1695);
    part.m_pParamValue = {3, 1};
    part.SetValueNumber(6);
    part.m_ppCurveValue[0][2] = 100;
    auto bars = FromCloses({10, 12, 11, 15, 14, 8});
    part.CalculateValue(std::span<const StockCompDayDataEx>(bars), 3, 6);
    EXPECT_EQ(C(part, 0)[3], 100 + (2 * (15 - 100)) / 4);
}

TEST(QPVCTechMasterTrend, BollUsesThePopulationDeviationAroundTheTruncatedMean) {
    const auto flat = Compute(1696, FromCloses({500, 500, 500, 500}), {3, 2});
    EXPECT_EQ(C(*flat, 0)[3], 500);
    EXPECT_EQ(C(*flat, 1)[3], 500);
    EXPECT_EQ(C(*flat, 2)[3], 500);
    const auto obj = Compute(1696, FromCloses({10, 12, 11, 15}), {3, 2});
    // Bar 2: MB 11, deviation sqrt(2 / 3) = 0.816, 2 x 0.816 truncated to 1.
    EXPECT_EQ(C(*obj, 0)[2], 11);
    EXPECT_EQ(C(*obj, 1)[2], 12);
    EXPECT_EQ(C(*obj, 2)[2], 10);
    // Bar 3: MB = 38 / 3 = 12; deviations 0, -1, 3 -> sqrt(10 / 3) = 1.826, x2 = 3.65.
    EXPECT_EQ(C(*obj, 1)[3], 15);
    EXPECT_EQ(C(*obj, 2)[3], 9);
}

TEST(QPVCTechMasterTrend, SarStartsRisingAtTheLowestLowAndSplitsByDirection) {
    auto bars = FromCloses({100, 102, 104, 106, 108, 110, 112, 80, 78, 76, 74, 72});
    const auto obj = Compute(1693, bars, {4});
    EXPECT_EQ(FirstValue(*obj, 0), 4);
    EXPECT_EQ(C(*obj, 0)[4], 99); // lowest low of bars 0 to 3
    EXPECT_EQ(C(*obj, 1)[4], 1);
    // Bar 5: the high of bars 0 to 3 is still X, so the acceleration only
    // rises to its floor 0.02 for a rising trend.
    EXPECT_EQ(C(*obj, 0)[5], static_cast<int32_t>(99 + (107 - 99) * 0.02));
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int32_t s = C(*obj, 0)[i], d = C(*obj, 1)[i];
        if (s == kNone || s < 1) {
            EXPECT_EQ(C(*obj, 2)[i], kNone);
            EXPECT_EQ(C(*obj, 3)[i], kNone);
        } else {
            EXPECT_EQ(C(*obj, 2)[i], d == 1 ? s : kNone) << i;
            EXPECT_EQ(C(*obj, 3)[i], d == 1 ? kNone : s) << i;
        }
    }
    // The fall turns the trend at some bar and starts a new one from the highs.
    bool bTurned = false;
    for (std::size_t i = 5; i < bars.size(); ++i)
        bTurned = bTurned || C(*obj, 1)[i] == 0;
    EXPECT_TRUE(bTurned);
}

TEST(QPVCTechMasterTrend, MikeLeavesTheBarItselfOutOfItsWindow) {
    auto bars = RandomBars(40, 9);
    const auto obj = Compute(1692, bars);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(C(*obj, k)[24], 0);
        EXPECT_NE(C(*obj, k)[25], 0);
    }
    // Changing bar 25 changes only its own close curve at bar 25.
    auto changed = bars;
    changed[25].m_lMaxPrice += 5000;
    changed[25].m_lClosePrice += 3000;
    const auto other = Compute(1692, changed);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(C(*other, k)[25], C(*obj, k)[25]);
    EXPECT_EQ(C(*other, 6)[25], changed[25].m_lClosePrice);
    // A small window by hand: bars 0 and 1 for bar 2.
    std::vector<StockCompDayDataEx> two = {Bar(0, 12, 6, 9), Bar(0, 15, 9, 12), Bar(0, 1, 1, 1)};
    const auto mike = Compute(1692, two, {2});
    // W = 9 + 12 = 21, HH 15, LL 6.
    EXPECT_EQ(C(*mike, 0)[2], (42 - 12) / 2);
    EXPECT_EQ(C(*mike, 1)[2], (21 + 18) / 2);
    EXPECT_EQ(C(*mike, 2)[2], (60 - 12) / 2);
    EXPECT_EQ(C(*mike, 3)[2], (42 - 30) / 2);
    EXPECT_EQ(C(*mike, 4)[2], (21 - 18) / 2);
    EXPECT_EQ(C(*mike, 5)[2], (24 - 30) / 2);
}
