#include <gtest/gtest.h>

#include <vector>

#include "TechBars.h"

using namespace techtest;

TEST(QPVCTechMasterOsc, FirstBarsWithAValue) {
    const auto bars = RandomBars(200, 21);
    const struct {
        int32_t code;
        std::vector<int> first;
    } cases[] = {
        {1678, {7, 7, 14, 21}},        // DMI
        {1681, {26, 26}},              // BRAR
        {1687, {6, 12}},               // RSI
        {1688, {9, -1, -1}},           // W%R
        {1689, {8, 8, 8}},             // KDJ
        {1690, {13}},                  // CCI
        {1691, {12}},                  // ROC
        {1694, {26, 40, 54, 82, 112}}, // CR
    };
    for (const auto& c : cases) {
        const auto obj = Compute(c.code, bars);
        for (std::size_t k = 0; k < c.first.size(); ++k)
            EXPECT_EQ(FirstValue(*obj, k), c.first[k]) << c.code << " curve " << k;
    }
}

TEST(QPVCTechMasterOsc, RsiWorkedByHand) {
    // Changes +2, -1, +4, -1.
    const auto obj = Compute(1687, FromCloses({10, 12, 11, 15, 14}), {2, 3});
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{kNone, kNone, 6667, 9091, 6667}));
    // Curve 1 seeds from whole numbers: 20 and 3 (not 3.33), so bar 4 is
    // 13.33 / 18.67 = 71.43 %, not 70.59 %.
    EXPECT_EQ(C(*obj, 1), (std::vector<int32_t>{kNone, kNone, kNone, 8571, 7143}));
}

TEST(QPVCTechMasterOsc, RsiOfFlatAndRisingSeries) {
    const auto flat = Compute(1687, FromCloses({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(C(*flat, 0)[6], 0);
    EXPECT_EQ(C(*flat, 1)[13], 0);
    std::vector<StockCompDayDataEx> rising;
    for (int32_t i = 0; i < 20; ++i)
        rising.push_back(Bar(100 + i, 101 + i, 99 + i, 100 + i));
    const auto up = Compute(1687, rising);
    EXPECT_EQ(C(*up, 0)[19], 10000);
    EXPECT_EQ(C(*up, 1)[19], 10000);
    // An unchanged close decays both averages: still 100 % up.
    rising.push_back(rising.back());
    EXPECT_EQ(C(*Compute(1687, rising), 0)[20], 10000);
}

TEST(QPVCTechMasterOsc, WilliamsAndKdjWorkedByHand) {
    // Highs one above the close, lows one below.
    const auto bars = FromCloses({10, 12, 11, 15, 14});
    const auto wr = Compute(1688, bars, {3, 0, 0});
    EXPECT_EQ(C(*wr, 0), (std::vector<int32_t>{kNone, kNone, 5000, 8334, 6667}));
    const auto kdj = Compute(1689, bars, {3});
    EXPECT_EQ(C(*kdj, 0), (std::vector<int32_t>{kNone, kNone, 5000, 6111, 6296}));
    EXPECT_EQ(C(*kdj, 1), (std::vector<int32_t>{kNone, kNone, 5000, 5370, 5678}));
    EXPECT_EQ(C(*kdj, 2), (std::vector<int32_t>{kNone, kNone, 5000, 7593, 7532}));
    // At the high 10000, at the low 0, a flat window 10000.
    std::vector<StockCompDayDataEx> edge = {Bar(5, 9, 5, 9), Bar(5, 9, 5, 5), Bar(7, 7, 7, 7),
                                            Bar(7, 7, 7, 7)};
    const auto e = Compute(1688, edge, {1, 2, 0});
    EXPECT_EQ(C(*e, 0)[0], 10000);
    EXPECT_EQ(C(*e, 0)[1], 0);
    EXPECT_EQ(C(*e, 0)[3], 10000);
    EXPECT_EQ(C(*e, 1)[1], 0);
}

TEST(QPVCTechMasterOsc, CciAndRocEdges) {
    std::vector<StockCompDayDataEx> same(20, Bar(100, 110, 90, 105));
    EXPECT_EQ(C(*Compute(1690, same), 0)[19], 0);
    // Quarters: the mean of integer quarters, deviations from the exact one.
    std::vector<StockCompDayDataEx> bars = {Bar(1, 1, 1, 2), Bar(4, 4, 4, 4)};
    // Totals 5 and 16: MA = (1 + 4) / 2 = 2.5; deviations (int)(1.25 - 2.5) = -1
    // and (int)(4 - 2.5) = 1, MD = 1; CCI = (4 - 2.5) x 100000 / 15.
    EXPECT_EQ(C(*Compute(1690, bars, {2}), 0)[1], 10000);
    const auto roc = Compute(1691, FromCloses({0, 10, 12, 11, 15, 14}), {2});
    EXPECT_EQ(C(*roc, 0), (std::vector<int32_t>{kNone, kNone, kNone, 1000, 2500, 2727}));
    // An index-sized close does not overflow the x 10000 product.
    const auto big = Compute(1691, FromCloses({3000000, 3300000}), {1});
    EXPECT_EQ(C(*big, 0)[1], 1000);
}

TEST(QPVCTechMasterOsc, DmiSumsAndSmoothing) {
    // Every bar one higher: +DM 1, -DM 0 (the smaller cleared), TR 2.
    std::vector<StockCompDayDataEx> rising;
    for (int32_t i = 0; i < 30; ++i)
        rising.push_back(Bar(100 + i, 101 + i, 99 + i, 100 + i));
    const auto obj = Compute(1678, rising, {3});
    EXPECT_EQ(C(*obj, 0)[3], 5000);
    EXPECT_EQ(C(*obj, 1)[3], 0);
    EXPECT_EQ(C(*obj, 2)[5], kNone);
    EXPECT_EQ(C(*obj, 2)[6], 10000);
    EXPECT_EQ(C(*obj, 3)[8], kNone);
    EXPECT_EQ(C(*obj, 3)[9], 10000);
    // An inside bar: +DM and -DM equal, both cleared.
    std::vector<StockCompDayDataEx> inside = {Bar(10, 20, 0, 10), Bar(10, 25, -5, 10)};
    const auto eq = Compute(1678, inside, {1});
    EXPECT_EQ(C(*eq, 0)[1], 0);
    EXPECT_EQ(C(*eq, 1)[1], 0);
}

TEST(QPVCTechMasterOsc, BrarUsesTwentyThousand) {
    // Highs 2 above the previous close, lows 1 below it.
    std::vector<StockCompDayDataEx> bars = {Bar(10, 10, 10, 10), Bar(10, 12, 9, 10), Bar(10, 12, 9, 10)};
    const auto obj = Compute(1681, bars, {2});
    EXPECT_EQ(C(*obj, 0)[2], 40000);
    EXPECT_EQ(C(*obj, 1)[2], 40000);
    // No bar above the previous close.
    std::vector<StockCompDayDataEx> down = {Bar(10, 10, 10, 10), Bar(9, 9, 8, 8), Bar(7, 7, 6, 6)};
    EXPECT_EQ(C(*Compute(1681, down, {2}), 0)[2], 0);
}

TEST(QPVCTechMasterOsc, CrAveragesAreShifted) {
    const auto bars = RandomBars(150, 31);
    const auto obj = Compute(1694, bars);
    // Curve 1 at bar j is the single-precision mean of CR over bars
    // j - 5 - 9 .. j - 5.
    for (int j : {40, 77, 149}) {
        float sum = 0;
        for (int t = j - 5 - 9; t <= j - 5; ++t)
            sum += static_cast<float>(C(*obj, 0)[static_cast<std::size_t>(t)]);
        EXPECT_EQ(C(*obj, 1)[static_cast<std::size_t>(j)], static_cast<int32_t>(sum / 10.0f)) << j;
    }
    // By hand: middle price of the bar before, (u / d) x 10000.
    std::vector<StockCompDayDataEx> two = {Bar(0, 12, 6, 9), Bar(0, 13, 2, 5)};
    // M0 = 9; u = 13 - 9 = 4, d = 9 - 2 = 7.
    EXPECT_EQ(C(*Compute(1694, two, {1, 1, 1, 1, 1}), 0)[1], static_cast<int32_t>(4.0 / 7.0 * 10000));
}
