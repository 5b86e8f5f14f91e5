// Canvas conventions at the window's scale (2 pixels a point), where lines
// on whole coordinates are crisp, and plain image drawing under a pass state.
#include <gtest/gtest.h>

#include "base/QPVCMacImage.h"
#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"

#include <cmath>
#include <string>

namespace {

using gfx::Color;

bool near(const Color& c, const Color& w, float tol = 0.02f) {
    return std::abs(c.r - w.r) <= tol && std::abs(c.g - w.g) <= tol && std::abs(c.b - w.b) <= tol &&
           std::abs(c.a - w.a) <= tol;
}

// Device pixels x0..x1 of row y: '#' opaque, '.' empty, '?' anything between.
std::string pixels(gfx::Canvas& c, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x) {
        const float a = c.pixel(x, y).a;
        s += a > 0.9f ? '#' : a < 0.1f ? '.' : '?';
    }
    return s;
}

TEST(ReviewCanvas, EdgesAndDashesAtTheWindowScale) {
    gfx::Canvas c(40, 40, 2);
    QPVCVraCDC dc;
    dc.InitDC(&c.context());
    // A fill covers left..right-1 and top..bottom-1: neighbouring cells abut.
    dc.FillRect({1, 1, 4, 3}, 0xFFFFFF);
    dc.FillRect({4, 1, 6, 3}, 0xFFFFFF);
    EXPECT_EQ(pixels(c, 2, 0, 14), "..##########..");
    EXPECT_EQ(c.pixel(4, 5).a, 1.0f);
    EXPECT_EQ(c.pixel(4, 6).a, 0.0f);
    // An outline is centred on x1 and on x2 (width x2 - x1): half a point each side.
    dc.Rectangle(10, 10, 20, 20, 0xFFFFFF);
    EXPECT_EQ(pixels(c, 30, 17, 43), "..##..................##..");
    // Dashes 3 on, 3 off, each lengthened by the default pen's round caps.
    dc.DrawLine(2, 30, 20, 30, false, 0xFFFFFF);
    EXPECT_EQ(pixels(c, 60, 2, 38), ".########....########....########...");
    EXPECT_EQ(c.context().gstateDepth(), 0);
}

TEST(ReviewCanvas, PlainImageDrawingIsOpaqueWhateverThePassSet) {
    gfx::Canvas src(4, 4, 1, {0, 1, 1, 1});
    QPVCMacImage img;
    img.LoadImageUIImage(src.image());
    gfx::Canvas c(20, 10, 1, {1, 1, 0, 1});
    gfx::ContextScope pass(c.context());
    // A pane dimmed the pass and left a blend mode behind.
    c.context().setAlpha(0.5f);
    c.context().setBlendMode(gfx::BlendMode::Multiply);
    img.DrawImageRect({0, 0, 8, 8}, 1, 0);
    img.DrawImagePoint({10, 0}, 0, 0);
    EXPECT_TRUE(near(c.pixel(4, 4), {0, 1, 1, 1}));
    EXPECT_TRUE(near(c.pixel(12, 2), {0, 1, 1, 1}));
    // The pass keeps its own settings.
    EXPECT_EQ(c.context().alpha(), 0.5f);
    EXPECT_EQ(c.context().gstateDepth(), 0);
}

} // namespace
