/*
 * Builds indicator objects by type code and checks the settings a code selects, the averages and
 * copied fields of the chart kinds, the ranges that are refused, and runs that start after bar 0.
 * Compute does the usual sequence of overriding parameters, setting the divisor, sizing the curves
 * and calculating every bar; tests of partial ranges do those steps themselves. SetValueNumber
 * must come before CalculateValue, because a range past the held bars writes nothing. Sizing
 * leaves 0 in new bars, so kNone in a curve shows that a calculation wrote there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TechBars.h"

using namespace techtest;

TEST(QPVCTechMasterObj, TableGivesNameParametersLabelsLinesAndAxis) {
    const struct {
        int32_t code;
        const char* name;
        std::vector<int32_t> params;
        std::vector<std::string> labels;
        // Lines use the scale of the curve values: RSI runs from 0 to 10000 for 100 %, so 2000 is
        // drawn at 20 %.
        std::vector<int32_t> lines;
        int axis, cells, max, min;
    } cases[] = {
        {21, "KLINE", {5, 10, 30}, {"5 ", "10 ", "30 "}, {}, 1, 2, 0, 0},
        {22, "VOL", {5, 10, 20}, {"5 ", "10 ", "20 "}, {}, 1, 2, 0, 0},
        {23, "WYLC", {1, 1}, {"份额", "累计"}, {}, 1, 4, 0, 0},
        {25, " ", {}, {}, {}, 1, 3, 0, 0},
        {29, "主力", {}, {}, {}, 1, 2, 0, 0},
        {32, "OutFundHB", {1, 1}, {"万份", "七日"}, {}, 1, 4, 0, 0},
        {1677, "MACD", {12, 26, 9}, {"DIF", "DEA", "MACD"}, {0}, 1, 2, 0, 0},
        {1678, "DMI", {7}, {"+DI", "-DI", "ADX", "ADXR"}, {2000, 5000}, 1, 2, 0, 0},
        {1683, "OBV", {}, {"OBV"}, {}, 1, 2, 0, 0},
        {1687, "RSI", {6, 12}, {"6RSI", "12RSI"}, {2000, 5000, 8000}, 1, 2, 10000, 0},
        {1688, "W%R", {10, 0, 0}, {"10WR", " ", " "}, {2000, 5000, 8000}, 0, 2, 10000, 0},
        {1690, "CCI", {14}, {"CCI"}, {10000, -10000}, 1, 2, 0, 0},
        {1692, "MIKE", {25}, {"MIKE", "", "", "", "", "", ""}, {}, 2, 0, 0, 0},
        {1693, "SAR", {4}, {"SAR", "", "", ""}, {}, 1, 2, 0, 0},
        {1694, "CR", {26, 10, 20, 40, 62}, {"CR", "A", "B", "C", "D"}, {}, 1, 2, 0, 0},
        {1696, "BOLL", {20, 2}, {"MB", "UP", "DOWN"}, {}, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        QPVCTechMasterObj obj(nullptr, c.code);
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(obj.GetName(), c.name);
        EXPECT_EQ(obj.m_pParamValue, c.params);
        // The counts are stored apart from the vectors, so both are compared. Blank labels count
        // too: MIKE has one name and six empty strings, which makes seven curves.
        EXPECT_EQ(obj.m_nParams, static_cast<int32_t>(c.params.size()));
        EXPECT_EQ(obj.m_strCurvesName, c.labels);
        EXPECT_EQ(obj.m_nCurves, static_cast<int32_t>(c.labels.size()));
        EXPECT_EQ(obj.m_plDefValue, c.lines);
        EXPECT_EQ(obj.m_nDefLines, static_cast<int32_t>(c.lines.size()));
        EXPECT_EQ(obj.GetAxisStyle(), c.axis);
        EXPECT_EQ(obj.GetVertCellNum(), c.cells);
        EXPECT_EQ(obj.GetMaxValue(), c.max);
        EXPECT_EQ(obj.GetMinValue(), c.min);
        EXPECT_EQ(obj.m_nType, c.code);
    }
}

TEST(QPVCTechMasterObj, CodesOutsideTheTableHaveNoCurves) {
    // Several of these sit right beside codes that exist, such as 20 before 21 and 1697 after
    // 1696, so a range check that is off by one shows up here.
    for (int32_t code : {0, 20, 30, 33, 1676, 1697}) {
        QPVCTechMasterObj obj(nullptr, code);
        EXPECT_STREQ(obj.GetName(), "") << code;
        EXPECT_EQ(obj.m_nCurves, 0) << code;
        EXPECT_EQ(obj.GetAxisStyle(), 1);
        EXPECT_EQ(obj.GetVertCellNum(), 2);
    }
    // Code 30 computes as the volume chart, which has nothing to fill.
    auto bars = FromCloses({1, 2, 3}, 100);
    auto obj = Compute(30, bars);
    EXPECT_EQ(obj->m_nCurves, 0);
}

TEST(QPVCTechMasterObj, MaxParamAddsTheFirstTwoForMacdDmaEmv) {
    const struct {
        // MACD gives 12 + 26 = 38, where its largest parameter alone would be 26. The codes that
        // do not add expect their largest parameter, such as 62 for CR, or 0 when they have none.
        int32_t code, expected;
    } cases[] = {{1677, 38}, {1679, 60}, {1685, 23}, {1696, 20}, {1683, 0}, {1694, 62}, {1688, 10}};
    for (const auto& c : cases) {
        QPVCTechMasterObj obj(nullptr, c.code);
        EXPECT_EQ(obj.GetMaxParam(), c.expected) << c.code;
    }
    QPVCTechMasterObj big(nullptr, 1677);
    // The sum of these two is 0xFFFFFFFE, which would be -2 in 32 bits. The result is clamped one
    // below 0x7FFFFFFF, the value that marks an empty bar.
    big.m_pParamValue[0] = big.m_pParamValue[1] = 0x7FFFFFFF;
    EXPECT_EQ(big.GetMaxParam(), 0x7FFFFFFE);
}

TEST(QPVCTechMasterObj, KLineAveragesTruncateTowardZero) {
    auto bars = FromCloses({10, 12, 11, 15, 14});
    // Period 3 at bar 3 is (12 + 11 + 15) / 3 = 12.67, stored as 12. Period 5 has its first full
    // window at bar 4: 62 / 5 = 12.4, also 12.
    auto obj = Compute(21, bars, {3, 0, 5});
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{kNone, kNone, 11, 12, 13}));
    EXPECT_EQ(C(*obj, 1), std::vector<int32_t>(5, kNone)); // period below 1
    EXPECT_EQ(C(*obj, 2), (std::vector<int32_t>{kNone, kNone, kNone, kNone, 12}));
    // The mean is -32 / 3 = -10.67; rounding down would give -11, so only a negative series tells
    // the two roundings apart.
    auto negative = Compute(21, FromCloses({-10, -10, -12}), {3, 1, 1});
    EXPECT_EQ(C(*negative, 0)[2], -10);
}

TEST(QPVCTechMasterObj, VolumeAveragesDivideEachBarFirst) {
    std::vector<StockCompDayDataEx> bars;
    for (uint32_t v : {199u, 199u, 0xFFFFFFFFu, 0xFFFFFFFFu})
        bars.push_back(Bar(1, 1, 1, 1, v));
    auto obj = Compute(22, bars, {2, 0, 5}, 100);
    // 199 / 100 per bar is 1, so the pair averages to 1 (not 398 / 100 / 2).
    EXPECT_EQ(C(*obj, 0), (std::vector<int32_t>{kNone, 1, 21474836, 42949672}));
    EXPECT_EQ(C(*obj, 1), std::vector<int32_t>(4, 0)); // period 0 leaves the curve alone
    // Period 5 is valid but longer than the four bars, so it fills the curve with kNone, unlike
    // period 0 above.
    EXPECT_EQ(C(*obj, 2), std::vector<int32_t>(4, kNone));
    // Volumes of 2^32 - 1 do not wrap the sum; the average is stored clamped.
    auto whole = Compute(22, bars, {4, 1, 1}, 1);
    // The sum is 199 + 199 + 2 x 4294967295 = 8589934988, and a quarter of it is 2147483747, just
    // above the 32-bit limit. Clamping to 0x7FFFFFFE keeps it distinct from kNone.
    EXPECT_EQ(C(*whole, 0)[3], 0x7FFFFFFE);
    auto noDivisor = Compute(22, bars, {}, 0);
    EXPECT_EQ(C(*noDivisor, 0), std::vector<int32_t>(4, kNone));
}

TEST(QPVCTechMasterObj, FundKindsCopyTheirFields) {
    std::vector<StockCompDayDataEx> bars = {Bar(0, 0, 0, 0x10000123, 0x00000456),
                                            Bar(0, 0, 0, 0x789, 0xF0000001)};
    // Curve 0 comes from the close and curve 1 from the volume. A top hex digit of 1 or F makes
    // the value negative and the remaining 28 bits are its size: 0x10000123 becomes -0x123 and
    // 0xF0000001 becomes -1.
    auto hb = Compute(32, bars);
    EXPECT_EQ(C(*hb, 0), (std::vector<int32_t>{-0x123, 0x789}));
    EXPECT_EQ(C(*hb, 1), (std::vector<int32_t>{0x456, -1}));
    // Code 31 copies the close as it is, without the sign rule of code 32.
    auto fund = Compute(31, bars);
    EXPECT_EQ(C(*fund, 0), (std::vector<int32_t>{0x10000123, 0x789}));

    QPVCTechMasterObj wylc(nullptr, 23);
    // These records have their own CalculateValue overload, which puts the second field in curve 0
    // and the third in curve 1.
    std::vector<QWWYLC> values = {{20260101, 10123, 12000}, {20260102, 10150, 12050}};
    wylc.SetValueNumber(2);
    wylc.CalculateValue(std::span<const QWWYLC>(values), 0, 2);
    EXPECT_EQ(C(wylc, 0), (std::vector<int32_t>{10123, 10150}));
    EXPECT_EQ(C(wylc, 1), (std::vector<int32_t>{12000, 12050}));
    // Period bars do not reach the wealth-product kind.
    wylc.CalculateValue(std::span<const StockCompDayDataEx>(bars), 0, 2);
    EXPECT_EQ(C(wylc, 0)[0], 10123);
}

TEST(QPVCTechMasterObj, GuardsLeaveTheCurvesAlone) {
    auto bars = RandomBars(40, 7);
    const std::span<const StockCompDayDataEx> all(bars);
    for (int32_t code : {1677, 1689, 1683, 21}) {
        QPVCTechMasterObj obj(nullptr, code);
        // Sizing fills the curves with 0, so a refused call that wrote even kNone would fail the
        // comparison below.
        obj.SetValueNumber(40);
        obj.CalculateValue(all, 5, 5);            // empty
        obj.CalculateValue(all, -1, 10);          // before bar 0
        obj.CalculateValue(all, 0, 41);           // past the held bars
        obj.CalculateValue(all.first(20), 0, 40); // past the given bars
        for (const auto& curve : obj.m_ppCurveValue)
            EXPECT_EQ(curve, std::vector<int32_t>(40, 0)) << code;
    }
    // An indicator with a parameter below 1 computes nothing ...
    auto macd = Compute(1677, bars, {12, 0, 9});
    EXPECT_EQ(C(*macd, 0), std::vector<int32_t>(40, 0));
    // ... but W%R's own rule only empties the curve of that period.
    auto wr = Compute(1688, bars);
    EXPECT_EQ(FirstValue(*wr, 0), 9);
    // An untouched curve of zeros would give 0 here; -1 means each bar was set to kNone.
    EXPECT_EQ(FirstValue(*wr, 1), -1);
    EXPECT_EQ(FirstValue(*wr, 2), -1);
    // A type changed after creation does not reach past the curves it has.
    QPVCTechMasterObj changed(nullptr, 1683);
    // The object was created with OBV's single curve, while code 1692 has seven, so trusting the
    // new type would index past the vector.
    changed.m_nType = 1692;
    changed.SetValueNumber(40);
    changed.CalculateValue(all, 0, 40);
    EXPECT_EQ(C(changed, 0), std::vector<int32_t>(40, 0));
}

// A last-bar update, appended or replaced, gives exactly what a run from bar
// 0 over the same bars gives, for every code.
TEST(QPVCTechMasterObj, UpdatesFromALaterBarEqualAFullRun) {
    for (uint32_t seed : {1u, 2u}) {
        // 300 bars take every indicator well past its warm-up; the latest start, the last CR
        // average, is at bar 112 with the default parameters.
        const auto bars = RandomBars(300, seed);
        const int n = static_cast<int>(bars.size());
        for (int32_t code : BarCodes()) {
            SCOPED_TRACE(code);
            const auto full = Compute(code, bars);

            QPVCTechMasterObj stepped(nullptr, code);
            for (int i = 0; i < n; ++i) {
                // The curves must grow before the call, or the range [i, i + 1) would reach past
                // the held bars and be refused.
                stepped.SetValueNumber(i + 1);
                stepped.CalculateValue(
                    std::span<const StockCompDayDataEx>(bars).first(static_cast<std::size_t>(i + 1)), i,
                    i + 1);
            }
            EXPECT_EQ(stepped.m_ppCurveValue, full->m_ppCurveValue);

            // The last bar first arrives with other prices, then is replaced.
            auto changed = bars;
            // The new high is 900 above the old one, so it still covers the new close and open and
            // the bar stays well formed.
            changed.back() = Bar(changed.back().m_lOpenPrice + 300, changed.back().m_lMaxPrice + 900,
                                 changed.back().m_lMinPrice - 5, changed.back().m_lMaxPrice + 800, 77);
            auto replaced = Compute(code, changed);
            // The result must continue from bar n - 2; anything carried over from the first
            // version of the last bar would make it differ.
            replaced->CalculateValue(std::span<const StockCompDayDataEx>(bars), n - 1, n);
            EXPECT_EQ(replaced->m_ppCurveValue, full->m_ppCurveValue);
        }
    }
}

TEST(QPVCTechMasterObj, ResumeNeedsStateForTheSameParameters) {
    const auto bars = RandomBars(120, 3);
    const std::span<const StockCompDayDataEx> all(bars);
    for (int32_t code : {1677, 1680, 1687, 1693}) {
        SCOPED_TRACE(code);
        // Computed only up to bar 50, then asked for [100, 120): no kept state
        // for bar 99, so it runs from bar 0.
        QPVCTechMasterObj obj(nullptr, code);
        obj.SetValueNumber(120);
        obj.CalculateValue(all, 0, 50);
        obj.CalculateValue(all, 100, 120);
        // Whole curves are compared, so bars 50 to 99, which neither call asked for, must be
        // filled as well.
        EXPECT_EQ(obj.m_ppCurveValue, Compute(code, bars)->m_ppCurveValue);
        // New parameters make the kept state useless.
        obj.m_pParamValue[0] += 1;
        obj.CalculateValue(all, 119, 120);
        auto fresh = std::make_unique<QPVCTechMasterObj>(nullptr, code);
        // The list is copied after the run because an indicator may reorder it: TRIX stores its
        // periods swapped.
        fresh->m_pParamValue = obj.m_pParamValue;
        fresh->SetValueNumber(120);
        fresh->CalculateValue(all, 0, 120);
        // Only bar 119 was requested with the new parameters, so only that bar is compared.
        EXPECT_EQ(obj.m_ppCurveValue[0][119], fresh->m_ppCurveValue[0][119]);
        // A shrink drops the state of the bars cut off.
        obj.SetValueNumber(60);
        // Growing back puts zeros in bars 60 to 119, so bar 119 cannot be continued from what the
        // curve now holds at bar 118.
        obj.SetValueNumber(120);
        obj.CalculateValue(all, 119, 120);
        EXPECT_EQ(obj.m_ppCurveValue[0][119], fresh->m_ppCurveValue[0][119]);
    }
}
