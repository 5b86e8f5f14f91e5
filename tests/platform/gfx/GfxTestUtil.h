/*
 * Pixel checks shared by the drawing tests: one compares a colour within a tolerance, the other
 * counts painted pixels in a box.
 */
#pragma once
#include "platform/gfx/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gfxtest {

// The tolerance applies to each channel separately, alpha included, and its bound is inclusive.
inline bool near(const gfx::Color& c, const gfx::Color& want, float tol = 0.02f) {
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol &&
           std::abs(c.a - want.a) <= tol;
}

// Returns an AssertionResult rather than a bool so that a failed EXPECT_TRUE prints both colours.
inline ::testing::AssertionResult colorNear(const gfx::Color& c, const gfx::Color& want, float tol = 0.02f) {
    if (near(c, want, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a
                                         << ") is not near (" << want.r << ", " << want.g << ", " << want.b << ", "
                                         << want.a << ")";
}

// Pixels of the device-pixel box [x0, x1) x [y0, y1) with alpha above `minAlpha`.
inline int inked(gfx::Canvas& c, int x0, int y0, int x1, int y1, float minAlpha = 0.1f) {
    // An empty or reversed box gives 0, and alpha equal to the threshold does not count.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (c.pixel(x, y).a > minAlpha)
                ++n;
    return n;
}

} // namespace gfxtest
