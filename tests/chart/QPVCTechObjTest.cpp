/*
 * Checks the base object that holds an indicator's name, parameters, curves and guide lines,
 * without any indicator formula. Create sets the counts and discards what an earlier Create left,
 * and SetValueNumber then gives each curve its length. The last tests cover two helpers: rounding
 * a double into the stored 32-bit range, and deciding by name whether IsDrawName holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chart/QPVCTechObj.h"

TEST(QPVCTechObj, NewObjectIsEmptyWithDivisorOne) {
    QPVCTechObj obj;
    EXPECT_STREQ(obj.GetName(), "");
    EXPECT_EQ(obj.m_nCurves, 0);
    EXPECT_EQ(obj.m_iDiv, 1);
    EXPECT_EQ(obj.GetAxisStyle(), 0);
    EXPECT_EQ(obj.GetVertCellNum(), 0);
    EXPECT_EQ(obj.GetMaxParam(), 0);
}

TEST(QPVCTechObj, CreateStartsFromEmptyAndCutsLongNames) {
    QPVCTechObj obj;
    obj.Create("ABC", 2, 3, 1);
    // The divisor and the curve length are changed so that the second Create has something to
    // reset.
    obj.m_iDiv = 100;
    obj.SetValueNumber(10);
    // A last argument of -1 gives no guide lines, not a negative count.
    obj.Create(std::string(400, 'x').c_str(), 0, 1, -1);
    EXPECT_EQ(std::string(obj.GetName()).size(), 255u);
    EXPECT_EQ(obj.m_nParams, 0);
    EXPECT_TRUE(obj.m_pParamValue.empty());
    EXPECT_EQ(obj.m_nCurves, 1);
    EXPECT_TRUE(obj.m_ppCurveValue[0].empty());
    EXPECT_EQ(obj.m_nValueNum, 0);
    EXPECT_EQ(obj.m_nDefLines, 0);
    EXPECT_EQ(obj.m_iDiv, 1);
    // No display style: every colour is 0.
    EXPECT_EQ(obj.m_pColorValue[0], 0u);
}

TEST(QPVCTechObj, SetValueNumberKeepsOldValuesAndZeroFills) {
    QPVCTechObj obj;
    obj.Create("T", 0, 2, 0);
    obj.SetValueNumber(100);
    // Storing i + 1 leaves no zero among the old values, so kept bars and zero-filled ones cannot
    // be confused.
    for (int i = 0; i < 100; ++i)
        obj.m_ppCurveValue[1][static_cast<std::size_t>(i)] = i + 1;
    obj.SetValueNumber(150);
    ASSERT_EQ(obj.m_ppCurveValue[1].size(), 150u);
    EXPECT_EQ(obj.m_ppCurveValue[1][99], 100);
    EXPECT_EQ(obj.m_ppCurveValue[1][100], 0);
    EXPECT_EQ(obj.m_ppCurveValue[1][149], 0);
    obj.SetValueNumber(60);
    ASSERT_EQ(obj.m_ppCurveValue[1].size(), 60u);
    EXPECT_EQ(obj.m_ppCurveValue[1][59], 60);
    obj.SetValueNumber(0);
    EXPECT_EQ(obj.m_nValueNum, 0);
    // Both curves still exist at length 0; only their values are gone.
    EXPECT_TRUE(obj.m_ppCurveValue[0].empty());
    EXPECT_TRUE(obj.m_ppCurveValue[1].empty());
}

TEST(QPVCTechObj, TrimDoubleRoundsHalfAwayFromZero) {
    const struct {
        double x;
        int32_t expected;
    } cases[] = {
        {2.5, 3}, {-2.5, -3}, {0.0, 0}, {2.4999, 2}, {-0.4, 0}, {1e300, 0x7FFFFFFE}, {-1e300, -0x7FFFFFFE}};
    for (const auto& c : cases)
        EXPECT_EQ(QPVCTechObj::trimdouble(c.x), c.expected) << c.x;
    // NaN gets 0x7FFFFFFF, one above the clamp limit, so no finite input can produce the same
    // result.
    EXPECT_EQ(QPVCTechObj::trimdouble(std::nan("")), 0x7FFFFFFF);
}

TEST(QPVCTechObj, IsDrawNameIsFalseOnlyForPriceAndFundCharts) {
    // Case is ignored, and the start of a name is not enough: "OutFu" still counts as drawn.
    const struct {
        const char* name;
        bool draw;
    } cases[] = {{"KLINE", false},   {"kline", false},     {"WYLC", false},
                 {"OutFund", false}, {"OutFundHB", false}, {"VOL", true},
                 {"MACD", true},     {"OutFu", true},      {"", true}};
    for (const auto& c : cases) {
        QPVCTechObj obj;
        obj.Create(c.name, 0, 0, 0);
        EXPECT_EQ(obj.IsDrawName(), c.draw) << c.name;
    }
}
