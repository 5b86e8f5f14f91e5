/*
 * Checks the integer rectangle helpers and their conversions to and from the float types of ui,
 * including how they answer null; the tests share no state.
 */
#include <gtest/gtest.h>

#include "base/QPVCVraRect.h"

namespace {

TEST(VraRect, HitTestIncludesAllFourEdges) {
    // The four numbers are edges, not a corner and a size: x = 20 is still inside and 21 is not.
    const QPVCVraRect r = QPVCVraRectMake(10, 10, 20, 20);
    EXPECT_TRUE(QPVPtInRect(&r, {20, 20}));
    EXPECT_TRUE(QPVPtInRect(&r, {10, 15}));
    EXPECT_FALSE(QPVPtInRect(&r, {21, 15}));
    EXPECT_FALSE(QPVPtInRect(&r, {15, 9}));
    EXPECT_FALSE(QPVPtInRect(nullptr, {15, 15}));
}

TEST(VraRect, EmptyAgainstUnValid) {
    const QPVCVraRect line = {5, 5, 5, 9};
    // Its width is 5 - 9 = -4. Empty covers a zero width but not this negative one, while UnValid
    // covers both.
    const QPVCVraRect flipped = {9, 5, 5, 9};
    EXPECT_TRUE(QPVIsRectEmpty(&line));
    EXPECT_TRUE(QPVIsRectUnValid(&line));
    EXPECT_FALSE(QPVIsRectEmpty(&flipped));
    EXPECT_TRUE(QPVIsRectUnValid(&flipped));
    EXPECT_TRUE(QPVIsRectEmpty(nullptr));
    EXPECT_TRUE(QPVIsRectUnValid(nullptr));
    EXPECT_EQ(QPVGetVraRectWidth(nullptr), 0);
    EXPECT_EQ(QPVGetVraRectHeight(&flipped), 4);
}

TEST(VraRect, Arithmetic) {
    QPVCVraRect r = {0, 0, 10, 20};
    QPVInflateRect(&r, 2, 3);
    EXPECT_EQ(r, (QPVCVraRect{-2, -3, 12, 23}));
    // Each side has its own amount: -2+1, -3+2, 12-3 and 23-4 give -1, -1, 9, 19.
    QPVDeflateRect(&r, 1, 2, 3, 4);
    EXPECT_EQ(r, (QPVCVraRect{-1, -1, 9, 19}));
    QPVOffsetRect(&r, 1, 1);
    EXPECT_EQ(r, (QPVCVraRect{0, 0, 10, 20}));
    r = {10, 20, 0, 5};
    QPVNormalizeRect(&r);
    EXPECT_EQ(r, (QPVCVraRect{0, 5, 10, 20}));
    QPVSetRectEmpty(&r);
    EXPECT_EQ(r, (QPVCVraRect{0, 0, 0, 0}));
    QPVSetRect(nullptr, 1, 2, 3, 4);
    QPVInflateRect(nullptr, 1, 1);
}

TEST(VraRect, FloatConversionsTruncateSums) {
    // The far edge is added up before truncation: 1.9 + 3.6 = 5.5 gives 5, where truncating first
    // would give 1 + 3 = 4.
    EXPECT_EQ(QPVCVraRectFromCG(1.9f, 2.9f, 3.6f, 4.6f), (QPVCVraRect{1, 2, 5, 7}));
    EXPECT_EQ(QPVCVraPointFromCG(ui::Point(-1.7f, 2.7f)), (QPVCVraPoint{-1, 2}));
    // Values beyond 32 bits stop at the nearest limit.
    EXPECT_EQ(QPVCVraSizeFromCG(ui::Size(3e10f, -3e10f)), (QPVCVraSize{INT32_MAX, INT32_MIN}));
    const QPVCVraRect r = {1, 2, 11, 7};
    const ui::Rect cg = QPVCVraRectMakeCG(&r);
    EXPECT_EQ(cg, ui::Rect(1, 2, 10, 5));
    EXPECT_EQ(QPVCVraRectMakeCG(nullptr), ui::Rect());
    EXPECT_EQ(QPVCVraPointMakeCG(nullptr), ui::Point());
}

} // namespace
