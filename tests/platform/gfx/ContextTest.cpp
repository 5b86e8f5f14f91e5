#include "GfxTestUtil.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace gfx;
using gfxtest::colorNear;
using gfxtest::inked;

namespace {

// Which pixels of row `y`, x in [0, n), carry ink.
std::string rowInk(Canvas& c, int y, int n) {
    std::string s;
    for (int x = 0; x < n; ++x)
        s += c.pixel(x, y).a > 0.5f ? '#' : '.';
    return s;
}

} // namespace

TEST(GfxContext, DashLengthsAreAbsoluteAtEveryWidth) {
    for (float width : {1.0f, 2.0f, 4.0f}) {
        Canvas c(30, 12);
        Context& g = c.context();
        g.setLineWidth(width);
        g.setLineDash(0, {3, 3});
        g.strokeLine({0, 6.5f}, {24, 6.5f});
        EXPECT_EQ(rowInk(c, 6, 26), "###...###...###...###.....") << "width " << width;
    }
    // A phase shifts the pattern; an empty list is solid again.
    Canvas c(30, 12);
    Context& g = c.context();
    g.setLineWidth(2);
    g.setLineDash(1, {3, 3});
    g.strokeLine({0, 3}, {12, 3});
    g.setLineDash(0, {});
    g.strokeLine({0, 9}, {12, 9});
    EXPECT_EQ(rowInk(c, 3, 13), "##...###...#.");
    EXPECT_EQ(rowInk(c, 9, 13), "############.");
}

// Thin pens take a separate path in the renderer; dashes must still get
// their caps there. A width-1 line from x = 10 with 3 on / 3 off: butt caps
// give the dashes [10, 13), [16, 19) ...; round and square caps lengthen
// each by half the width at both ends (9.5-13.5, 15.5-19.5 ...).
TEST(GfxContext, ThinDashesGetTheirCapsAtEveryScale) {
    // '#' covered, '+' partly (a half-pixel cap end), '.' clear.
    auto coverage = [](Canvas& c, int y, int x0, int x1) {
        std::string s;
        for (int x = x0; x < x1; ++x) {
            const float a = c.pixel(x, y).a;
            s += a > 0.75f ? '#' : a > 0.2f ? '+' : '.';
        }
        return s;
    };
    struct Case {
        LineCap cap;
        float scale;
        float phase;
        const char* want; // device pixels from x = 8 points
    };
    const Case cases[] = {
        {LineCap::Butt, 1, 0, "..###...###...###..."},
        {LineCap::Round, 1, 0, ".+###+.+###+.+###+.."},
        {LineCap::Square, 1, 0, ".+###+.+###+.+###+.."},
        {LineCap::Square, 1, 1, ".+##+.+###+.+###+..."},
        {LineCap::Butt, 2, 0, "....######......######......######......"},
        {LineCap::Round, 2, 0, "...########....########....########....."},
        {LineCap::Square, 2, 0, "...########....########....########....."},
    };
    for (const Case& k : cases) {
        Canvas c(40, 12, k.scale);
        Context& g = c.context();
        g.setLineCap(k.cap);
        g.setLineDash(k.phase, {3, 3});
        g.strokeLine({10, 6.5f}, {26, 6.5f});
        const int s = static_cast<int>(k.scale);
        EXPECT_EQ(coverage(c, 6 * s, 8 * s, 28 * s), k.want)
            << "cap " << static_cast<int>(k.cap) << " at " << k.scale << "x, phase " << k.phase;
    }
}

TEST(GfxContext, MiterLimitIsTenAndMeasuredLikeThePlatform) {
    // A 53 degree corner: its miter is 2.24 widths long, over Qt's default
    // limit of 2 but within 10.
    auto tipInked = [](float limit, bool setLimit) {
        Canvas c(70, 40);
        Context& g = c.context();
        g.setLineWidth(4);
        if (setLimit)
            g.setMiterLimit(limit);
        g.moveTo(10, 40);
        g.addLineTo(50, 20);
        g.addLineTo(10, 0);
        g.strokePath();
        return c.pixel(52, 19).a > 0.5f; // beyond the bevel, inside the miter
    };
    EXPECT_TRUE(tipInked(0, false));
    EXPECT_FALSE(tipInked(2, true)); // over the limit: bevelled, not cut further out

    // One path, two joins: the right angle keeps its square corner, the spike
    // (miter 20 widths long) is bevelled.
    Canvas c(120, 60);
    Context& g = c.context();
    g.setLineWidth(4);
    g.moveTo(10, 50);
    g.addLineTo(10, 10);  // right angle at (10, 10)
    g.addLineTo(60, 10);  // spike at (60, 10)
    g.addLineTo(10, 15);
    g.strokePath();
    EXPECT_GT(c.pixel(8, 8).a, 0.9f);   // the square outer corner
    EXPECT_EQ(c.pixel(66, 10).a, 0.0f); // no spike beyond the bevel
}

TEST(GfxContext, AntialiasingIsOnSoAnIntegerLineCoversTwoRows) {
    Canvas c(20, 10);
    Context& g = c.context();
    g.strokeLine({0, 5}, {20, 5});
    EXPECT_NEAR(c.pixel(10, 4).a, 0.5f, 0.05f);
    EXPECT_NEAR(c.pixel(10, 5).a, 0.5f, 0.05f);
    EXPECT_EQ(c.pixel(10, 3).a, 0.0f);

    g.setShouldAntialias(false);
    g.strokeLine({0, 8}, {20, 8});
    EXPECT_EQ(inked(c, 10, 6, 11, 10, 0.01f), 1); // one crisp row
}

TEST(GfxContext, GlobalAlphaAndBlendModes) {
    Canvas c(10, 10, 1, Color::white());
    Context& g = c.context();
    g.setFillColor(Color::red());
    g.setAlpha(0.5f);
    g.fillRect({0, 0, 10, 10});
    EXPECT_TRUE(colorNear(c.pixel(5, 5), {1, 0.5f, 0.5f, 1}));

    struct Case {
        BlendMode mode;
        Color result;
    } cases[] = {
        {BlendMode::Multiply, {0, 1, 0, 1}},   // yellow x cyan
        {BlendMode::Screen, {1, 1, 1, 1}},
        {BlendMode::Copy, {0, 1, 1, 1}},
        {BlendMode::Hue, {0, 1, 1, 1}},        // no equivalent: drawn as normal
        {BlendMode::DestinationOver, {1, 1, 0, 1}},
    };
    for (const auto& k : cases) {
        Canvas d(4, 4, 1, {1, 1, 0, 1});
        Context& h = d.context();
        h.setBlendMode(k.mode);
        h.setFillColor({0, 1, 1, 1});
        h.fillRect({0, 0, 4, 4});
        EXPECT_TRUE(colorNear(d.pixel(2, 2), k.result)) << "mode " << static_cast<int>(k.mode);
    }
    EXPECT_EQ(blendModeFromInt(27), BlendMode::PlusLighter);
    EXPECT_EQ(blendModeFromInt(28), BlendMode::Normal);
    EXPECT_EQ(blendModeFromInt(-1), BlendMode::Normal);
}

TEST(GfxContext, EvenOddAndNonZeroFillsAndClips) {
    auto ring = [](Context& g) {
        g.addRect({0, 0, 20, 20});
        g.addRect({5, 5, 10, 10});
    };
    Canvas c(60, 20);
    Context& g = c.context();
    ring(g);
    g.fillPath(FillRule::EvenOdd);
    EXPECT_EQ(c.pixel(10, 10).a, 0.0f);
    EXPECT_EQ(c.pixel(2, 2).a, 1.0f);
    EXPECT_TRUE(g.isPathEmpty()); // painting consumes the path

    g.translate(20, 0);
    ring(g);
    g.fillPath(FillRule::NonZero);
    EXPECT_EQ(c.pixel(30, 10).a, 1.0f);

    g.translate(20, 0);
    g.saveGState();
    ring(g);
    g.clip(FillRule::EvenOdd);
    g.fillRect({0, 0, 20, 20});
    g.restoreGState();
    EXPECT_EQ(c.pixel(50, 10).a, 0.0f);
    EXPECT_EQ(c.pixel(42, 2).a, 1.0f);
    // The clip went with the restored state.
    g.fillRect({5, 5, 10, 10});
    EXPECT_EQ(c.pixel(50, 10).a, 1.0f);
}

TEST(GfxContext, ArcsSweepWithGrowingAngleUnlessClockwise) {
    auto draw = [](bool clockwise) {
        auto c = std::make_unique<Canvas>(40, 40);
        Context& g = c->context();
        g.setLineWidth(3);
        g.addArc(20, 20, 12, 0, static_cast<float>(std::numbers::pi / 2), clockwise);
        g.strokePath();
        return c;
    };
    const int d = static_cast<int>(20 + 12 * 0.7071);
    const int u = static_cast<int>(20 - 12 * 0.7071);
    auto growing = draw(false); // through the lower right quarter (y down)
    EXPECT_GT(growing->pixel(d, d).a, 0.5f);
    EXPECT_EQ(growing->pixel(d, u).a, 0.0f);
    auto falling = draw(true); // the other three quarters
    EXPECT_EQ(falling->pixel(d, d).a, 0.0f);
    EXPECT_GT(falling->pixel(d, u).a, 0.5f);
    EXPECT_GT(falling->pixel(u, d).a, 0.5f);
}

TEST(GfxContext, LinearAndRadialGradientsPaintOnlyTheirRangeUnlessExtended) {
    const Gradient g = Gradient::twoColor(Color::red(), Color::blue());
    for (unsigned opts : {0u, unsigned(GradientDrawsBeforeStart | GradientDrawsAfterEnd)}) {
        Canvas c(100, 4);
        c.context().drawLinearGradient(g, {20, 0}, {80, 0}, opts);
        EXPECT_TRUE(colorNear(c.pixel(20, 2), Color::red(), 0.05f));
        EXPECT_TRUE(colorNear(c.pixel(50, 2), {0.5f, 0, 0.5f, 1}, 0.05f));
        EXPECT_TRUE(colorNear(c.pixel(79, 2), Color::blue(), 0.05f));
        if (opts) {
            EXPECT_TRUE(colorNear(c.pixel(5, 2), Color::red()));
            EXPECT_TRUE(colorNear(c.pixel(95, 2), Color::blue()));
        } else {
            EXPECT_EQ(c.pixel(5, 2).a, 0.0f);
            EXPECT_EQ(c.pixel(95, 2).a, 0.0f);
        }
    }
    Canvas r(40, 40);
    r.context().drawRadialGradient(g, {20, 20}, 0, {20, 20}, 15);
    EXPECT_TRUE(colorNear(r.pixel(20, 20), Color::red(), 0.1f));
    EXPECT_TRUE(colorNear(r.pixel(20, 33), Color::blue(), 0.15f));
    EXPECT_EQ(r.pixel(2, 2).a, 0.0f);
    // The clip bounds a gradient.
    Canvas k(100, 4);
    k.context().clipToRect({0, 0, 50, 4});
    k.context().drawLinearGradient(g, {0, 0}, {100, 0}, 3);
    EXPECT_EQ(k.pixel(70, 2).a, 0.0f);
}

TEST(GfxContext, ShadowsFollowTheOffsetInPointsAndBlur) {
    Canvas c(60, 40, 2);
    Context& g = c.context();
    g.setFillColor(Color::red());
    g.setShadow({5, 5}, 0, Color::black());
    g.fillRect({10, 10, 10, 10});
    EXPECT_TRUE(colorNear(c.pixel(2 * 12, 2 * 12), Color::red()));
    EXPECT_TRUE(colorNear(c.pixel(2 * 23, 2 * 23), Color::black()));
    EXPECT_EQ(c.pixel(2 * 26, 2 * 26).a, 0.0f);

    g.clearShadow();
    g.fillRect({40, 10, 5, 5});
    EXPECT_EQ(c.pixel(2 * 47, 2 * 17).a, 0.0f);

    // A blurred shadow fades over its edge instead of stopping.
    Canvas b(60, 40);
    Context& h = b.context();
    h.setShadow({0, 0}, 8, Color::black());
    h.fillRect({20, 10, 20, 20});
    const float out = b.pixel(42, 20).a;
    EXPECT_GT(out, 0.05f);
    EXPECT_LT(out, 0.95f);
    EXPECT_EQ(b.pixel(55, 20).a, 0.0f);
}

// The shadow's layer covers only what the operation touches plus the blur:
// nothing of the shadow may be cut off by that, whatever the shape.
TEST(GfxContext, ShadowsAreWholeWhateverTheShapeAndWhereItLies) {
    // Blurred: equal on every side of the shape, so no side was cut short.
    Canvas b(80, 80, 2);
    b.context().setShadow({0, 0}, 10, Color::black());
    b.context().fillRect({35, 35, 10, 10});
    for (int d : {4, 8, 11}) {
        const float left = b.pixel(2 * (35 - d), 80).a, right = b.pixel(2 * (45 + d) - 1, 80).a;
        const float top = b.pixel(80, 2 * (35 - d)).a, bottom = b.pixel(80, 2 * (45 + d) - 1).a;
        EXPECT_GT(left, 0.0f) << d;
        EXPECT_NEAR(left, right, 0.02f) << d;
        EXPECT_NEAR(top, bottom, 0.02f) << d;
        EXPECT_NEAR(left, top, 0.02f) << d;
    }
    // A shape off the target whose shadow lands on it.
    Canvas off(40, 20);
    off.context().setFillColor(Color::red());
    off.context().setShadow({20, 0}, 0, Color::black());
    off.context().fillRect({-15, 5, 20, 10});
    EXPECT_TRUE(colorNear(off.pixel(2, 10), Color::red()));
    EXPECT_TRUE(colorNear(off.pixel(15, 10), Color::black()));
    EXPECT_EQ(off.pixel(30, 10).a, 0.0f);
    // A sharp miter reaches well past the path's own box; so does its shadow.
    Canvas m(100, 60);
    Context& g = m.context();
    g.setStrokeColor(Color::red());
    g.setLineWidth(8);
    g.setMiterLimit(20);
    g.setShadow({0, 30}, 0, Color::black());
    g.beginPath();
    g.moveTo(40, 5);
    g.addLineTo(50, 20);
    g.addLineTo(60, 5);
    g.strokePath();
    // The tip lies about 7 below the corner at y = 20, past what a bevel covers.
    EXPECT_GT(inked(m, 48, 20 + 30 + 4, 53, 20 + 30 + 7), 0);
    // Under a rotation, text and images cast theirs too.
    Canvas t(120, 60);
    Context& h = t.context();
    h.translate(60, 30);
    h.rotate(0.3f);
    h.setFillColor(Color::red());
    h.setShadow({3, 3}, 0, Color::black());
    h.drawText("600000", Rect(-40, -10, 80, 20), Font::systemFont(14), TextAlignment::Center);
    int black = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (colorNear(t.pixel(x, y), Color::black(), 0.1f))
                ++black;
    EXPECT_GT(black, 20);
}

TEST(GfxContext, StateStackRestoresEverythingAndIgnoresExtraRestores) {
    Canvas c(10, 10);
    Context& g = c.context();
    g.restoreGState(); // nothing saved: ignored
    EXPECT_EQ(g.gstateDepth(), 0);
    g.setFillColor(Color::green());
    g.saveGState();
    g.setFillColor(Color::red());
    g.setLineWidth(7);
    g.setAlpha(0.25f);
    g.translate(3, 4);
    EXPECT_EQ(g.ctm().tx, 3.0f);
    EXPECT_EQ(g.gstateDepth(), 1);
    g.restoreGState();
    EXPECT_EQ(g.gstateDepth(), 0);
    EXPECT_EQ(g.fillColor(), Color::green());
    EXPECT_EQ(g.lineWidth(), 1.0f);
    EXPECT_EQ(g.alpha(), 1.0f);
    EXPECT_TRUE(g.ctm().isIdentity());
}

TEST(GfxContext, CurrentContextExistsOnlyInsideScopes) {
    EXPECT_EQ(Context::current(), nullptr);
    Canvas a(4, 4), b(4, 4);
    {
        ContextScope sa(a.context());
        EXPECT_EQ(Context::current(), &a.context());
        {
            ContextScope sb(b.context());
            EXPECT_EQ(Context::current(), &b.context());
        }
        EXPECT_EQ(Context::current(), &a.context());
    }
    EXPECT_EQ(Context::current(), nullptr);
}

TEST(GfxContext, SnapshotIsACopyOfTheTargetAtItsScale) {
    Canvas c(10, 8, 2);
    Context& g = c.context();
    g.setFillColor(Color::red());
    g.fillRect({0, 0, 5, 8});
    Image shot = g.snapshot();
    g.setFillColor(Color::blue());
    g.fillRect({0, 0, 10, 8});
    EXPECT_EQ(shot.size(), (Size{10, 8}));
    EXPECT_EQ(shot.scale(), 2.0f);
    EXPECT_TRUE(colorNear(shot.pixel(2, 2), Color::red()));
    EXPECT_EQ(shot.pixel(15, 2).a, 0.0f);
    EXPECT_EQ(g.targetSize(), (Size{10, 8}));

    // Drawn back over the whole target it restores the old content.
    g.drawImage(shot, Rect(0, 0, 10, 8));
    EXPECT_TRUE(colorNear(c.pixel(2, 2), Color::red()));
    EXPECT_TRUE(colorNear(c.pixel(15, 2), Color::blue()));
}

TEST(GfxContext, RoundedRectStrokesHaveNoSpikesAtTheCorners) {
    // Built as the views build them, with a float pi: its quarter turns lie a
    // hair past the exact ones.
    const float pi = 3.14159265f;
    const Rect r(10, 10, 40, 40);
    const float rad = 10;
    Canvas c(60, 60, 2);
    Context& g = c.context();
    g.beginPath();
    g.moveTo(r.minX() + rad, r.minY());
    g.addArc(r.maxX() - rad, r.minY() + rad, rad, -pi / 2, 0, false);
    g.addArc(r.maxX() - rad, r.maxY() - rad, rad, 0, pi / 2, false);
    g.addArc(r.minX() + rad, r.maxY() - rad, rad, pi / 2, pi, false);
    g.addArc(r.minX() + rad, r.minY() + rad, rad, pi, 3 * pi / 2, false);
    g.closePath();
    g.setLineWidth(2);
    g.strokePath();
    // Points on the rect's edges a quarter of the radius from each corner lie
    // outside the rounded outline.
    const float q = rad / 4;
    const Point outside[] = {{r.minX() + q, r.minY()}, {r.minX(), r.minY() + q}, {r.maxX() - q, r.minY()},
                             {r.maxX(), r.minY() + q}, {r.minX() + q, r.maxY()}, {r.maxX(), r.maxY() - q}};
    for (Point p : outside)
        EXPECT_LT(c.pixel(int(p.x * 2), int(p.y * 2)).a, 0.05f) << p.x << "," << p.y;
    EXPECT_GT(c.pixel(60, 20).a, 0.5f); // the edges themselves are drawn
    EXPECT_GT(c.pixel(20, 60).a, 0.5f);
}
