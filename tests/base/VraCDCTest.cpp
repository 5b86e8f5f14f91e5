// The drawing canvas: shapes, state rules, text placement and font fitting,
// checked on an offscreen target.
#include <gtest/gtest.h>

#include "base/QPVCGColor.h"
#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

using gfx::Color;

// The tolerance of 0.02 is about five steps of an 8-bit channel and takes up rounding. Checks on
// half-covered pixels pass a wider one.
bool near(const Color& c, const Color& w, float tol = 0.02f) {
    return std::abs(c.r - w.r) <= tol && std::abs(c.g - w.g) <= tol && std::abs(c.b - w.b) <= tol &&
           std::abs(c.a - w.a) <= tol;
}

// Only opacity counts, so this works on a clear background; on a filled one every pixel would
// count as ink.
bool ink(gfx::Canvas& c, int x, int y) { return c.pixel(x, y).a > 0.5f; }

// A canvas bound to an offscreen target of w x h points at 1x.
struct Bound {
    // The order of these members matters: the canvas must exist before the dc is bound to its
    // context, and it is destroyed after the dc that points to it.
    gfx::Canvas canvas;
    QPVCVraCDC dc;
    explicit Bound(int w = 120, int h = 80, Color bg = Color::clear()) : canvas(w, h, 1, bg) {
        dc.InitDC(&canvas.context());
    }
    gfx::Context& g() { return canvas.context(); }
};

// One character stands for each pixel from x0 up to but not including x1, so an expected string
// shows position, length and gaps of a shape together.
std::string row(gfx::Canvas& c, int y, int x0, int x1) {
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += ink(c, x, y) ? '#' : '.';
    return s;
}

TEST(VraCDC, ConstructionFontsAndBinding) {
    QPVCVraCDC def;
    EXPECT_EQ(def.m_hDC, nullptr); // no drawing pass
    EXPECT_EQ(def.m_pFont->m_hFont, gfx::Font::boldSystemFont(14));
    EXPECT_EQ(def.m_pPen->m_nLineStyle, 1);
    EXPECT_EQ(def.m_pBrush->m_clBrushColor, Color::white());
    // The first number is the point size and the second the line height cut to a whole number: 14
    // x 1.15 = 16.1 gives 16.
    EXPECT_EQ(def.GetFontSize(), (QPVCVraSize{14, 16}));
    // A null or empty name, or a size below 2, keeps the default of 14; any other name takes the
    // size asked for.
    struct Case {
        const char* name;
        int size;
        int want;
    } cases[] = {{nullptr, 20, 14}, {"", 20, 14}, {"Arial", 1, 14}, {"Anything", 20, 20}};
    for (const auto& k : cases)
        EXPECT_EQ(QPVCVraCDC(k.name, k.size).GetFontSize().cx, k.want) << (k.name ? k.name : "NULL") << k.size;

    gfx::Canvas c(10, 10);
    {
        // While this scope lasts the context is the current drawing pass. The constructor,
        // SetFontName and InitDC with null all pick it up from there, so no explicit binding is
        // needed.
        gfx::ContextScope pass(c.context());
        QPVCVraCDC inPass;
        EXPECT_EQ(inPass.m_hDC, &c.context());
        def.SetFontName("x", 1); // binds; the size below 2 keeps the font
        EXPECT_EQ(def.m_hDC, &c.context());
        EXPECT_EQ(def.GetFontSize().cx, 14);
        def.SetFontName("x", 18);
        EXPECT_EQ(def.GetFontSize().cx, 18);
        def.InitDC(nullptr);
        EXPECT_EQ(def.m_hDC, &c.context());
    }
    auto mine = std::make_shared<QPVCMacFont>();
    mine->CreateFontName("", 11);
    // Selecting a font hands back the one it replaces, here still the size 18 set above, so a
    // caller can put it back later.
    auto old = def.SelectObjectFont(mine);
    EXPECT_EQ(old->GetFontWidth(), 18);
    EXPECT_EQ(def.SelectObjectFont(nullptr), mine); // keeps and answers the current one
    EXPECT_EQ(def.SelectObjectFont(old), mine);
}

TEST(VraCDC, DrawTrianglePoints) {
    // r 10 at (50, 50): half = 8, h = 5.
    Bound up;
    up.dc.DrawTriangle(50, 30, 10, 0xFF0000, true); // apex (50, 20), base y 35 from 42 to 58
    EXPECT_TRUE(ink(up.canvas, 50, 21));
    EXPECT_FALSE(ink(up.canvas, 50, 19));
    // Row 34 is sampled at its middle, y 34.5, where the half width is 8 x 14.5 / 15 = 7.7. The
    // edge is then at about 42.3 and the outermost pixel is still mostly covered, which gives 16
    // marks.
    EXPECT_EQ(row(up.canvas, 34, 40, 60), "..################.."); // the base runs 42..58
    EXPECT_FALSE(ink(up.canvas, 50, 35));
    EXPECT_TRUE(near(up.canvas.pixel(50, 30), Color::red()));

    Bound down;
    down.dc.DrawTriangle(50, 30, 10, 0x00FF00, false); // apex (50, 40), top y 25
    EXPECT_TRUE(ink(down.canvas, 50, 38));
    EXPECT_FALSE(ink(down.canvas, 50, 40));
    EXPECT_EQ(row(down.canvas, 25, 40, 60), "..################..");
    EXPECT_FALSE(ink(down.canvas, 50, 24));
    // A depth of 0 means that the shape restored every graphics state it saved.
    EXPECT_EQ(down.g().gstateDepth(), 0);
}

TEST(VraCDC, FillRoundRectInsetsByFourOrHalfTheSmallSide) {
    Bound b(140, 80);
    // 100 x 6: inset 4 across, 3 down; the 8-wide stroke spans x 10..110, y 9..17.
    b.dc.FillRoundRect({10, 10, 110, 16}, 0x0000FF);
    EXPECT_TRUE(ink(b.canvas, 10, 13));
    EXPECT_TRUE(ink(b.canvas, 109, 13));
    EXPECT_FALSE(ink(b.canvas, 9, 13));
    EXPECT_FALSE(ink(b.canvas, 110, 13));
    EXPECT_TRUE(ink(b.canvas, 60, 9));
    EXPECT_TRUE(ink(b.canvas, 60, 16));
    EXPECT_FALSE(ink(b.canvas, 60, 17));
    // The middle of this pixel is about 4.9 points from the end of the path at (14, 13), beyond
    // the stroke's radius of 4.
    EXPECT_FALSE(ink(b.canvas, 10, 9)); // a round corner
    // 7 x 40, given right to left: normalised, inset 3 across (7 / 2), 4 down.
    b.dc.FillRoundRect({127, 30, 120, 70}, 0x0000FF);
    // The stroke's half width (4) over an inset of 3 passes the bounds by one.
    EXPECT_EQ(row(b.canvas, 50, 114, 130), ".....#########..");
    EXPECT_TRUE(ink(b.canvas, 121, 30));
    EXPECT_FALSE(ink(b.canvas, 121, 29));
    EXPECT_TRUE(ink(b.canvas, 121, 69));
    EXPECT_FALSE(ink(b.canvas, 121, 70));
    EXPECT_EQ(b.g().gstateDepth(), 0);
    EXPECT_EQ(b.g().lineWidth(), 1.0f); // state restored
}

TEST(VraCDC, DashModeZeroAndFiveDashMinusOneRestoresSolid) {
    // Both modes must give the same pattern of 3 on and 3 off.
    for (int mode : {0, 5}) {
        Bound b(40, 20);
        b.dc.setDashLineMode(mode);
        b.dc.m_pPen->SetStyle(0); // butt caps: dashes exactly 3 long
        // In 24 points there is room for four dashes and four gaps, so the last dash ends at 21
        // and the line seems to stop short of its end.
        b.dc.Line(0, 5, 24, 5, 0xFFFFFF);
        EXPECT_EQ(row(b.canvas, 5, 0, 26), "###...###...###...###.....") << mode;
        // The dash pattern stays on the context until it is taken off; without this call the next
        // line would be dashed too.
        b.dc.setDashLineMode(-1);
        b.dc.Line(0, 15, 24, 15, 0xFFFFFF);
        EXPECT_EQ(row(b.canvas, 15, 0, 26), "########################..") << mode;
    }
    // DrawLine dashes its own line and leaves lines solid afterwards.
    Bound b(40, 20);
    // The pen belongs to the new canvas object and starts with the default style, so the cap has
    // to be set again.
    b.dc.m_pPen->SetStyle(0);
    b.dc.DrawLine(0, 5, 24, 5, true, 0xFFFFFF);
    b.dc.Line(0, 15, 24, 15, 0xFFFFFF);
    EXPECT_EQ(row(b.canvas, 5, 0, 26), "###...###...###...###.....");
    EXPECT_EQ(row(b.canvas, 15, 0, 26), "########################..");
}

TEST(VraCDC, FillRectangleOpacityFromTheFormat) {
    // The background is opaque white so that a partial opacity shows as a mixed colour.
    Bound b(60, 20, Color::white());
    b.dc.FillRectangle({0, 0, 20, 20}, 0xFF0000, 50);
    EXPECT_TRUE(near(b.canvas.pixel(10, 10), {1, 0.5f, 0.5f, 1}));
    EXPECT_EQ(b.g().alpha(), 1.0f); // restored
    b.dc.SetDCAlpha(0.25f);
    b.dc.FillRectangle({20, 0, 40, 20}, 0xFF0000, -1); // the alpha stays as it was
    // With the alpha at 0.25, green and blue keep 0.75 of the white while red stays at 1.
    EXPECT_TRUE(near(b.canvas.pixel(30, 10), {1, 0.75f, 0.75f, 1}));
    b.dc.SetDCAlpha(1);
    b.dc.FillRectangle({40, 0, 60, 20}, 0xFF0000, 100);
    EXPECT_TRUE(near(b.canvas.pixel(50, 10), Color::red()));
}

TEST(VraCDC, ShapesTakeTheirColourWordAndSaveTheirState) {
    Bound b;
    // A plain line changes the colour of the context and of the pen for good, unlike the shapes
    // below, which save and restore around their drawing.
    b.dc.Line(0, 0, 10, 0, 0x0000FF); // unsaved: the stroke colour stays
    EXPECT_EQ(b.g().strokeColor(), Color::blue());
    EXPECT_EQ(b.dc.m_pPen->m_clLineColor, Color::blue());
    EXPECT_EQ(b.dc.Rectangle(10, 10, 30, 30, 0xFF0000), 0);
    EXPECT_EQ(b.g().strokeColor(), Color::blue()); // saved and restored
    // The outline is one point wide and centred on x 10, so it covers only half of this pixel.
    EXPECT_TRUE(near(b.canvas.pixel(10, 20), Color::red().withAlpha(0.5f), 0.05f));
    b.dc.FillRect({40, 10, 50, 20}, 0x00FF00);
    EXPECT_TRUE(near(b.canvas.pixel(45, 15), Color::green()));
    // Ellipses answer 1 where Rectangle answers 0; both results come from shapes that were drawn.
    EXPECT_EQ(b.dc.Ellipse({60, 10, 80, 30}, 0xFF0000), 1);
    EXPECT_EQ(b.dc.FilledEllipse({90, 10, 110, 30}, 0xFF0000), 1);
    EXPECT_TRUE(near(b.canvas.pixel(100, 20), Color::red()));
    EXPECT_FALSE(ink(b.canvas, 70, 20)); // outline only

    // Polygons of fewer than three points, or none, draw nothing.
    Bound p;
    QPVCVraPoint two[] = {{0, 0}, {50, 50}};
    p.dc.FillPolygon(two, 2, 0xFFFFFF);
    // The count says 5 but the pointer is null, so the pointer must be checked as well as the
    // count.
    p.dc.DrawPolygon(nullptr, 5, 0xFFFFFF);
    EXPECT_EQ(p.canvas.pixel(25, 25).a, 0.0f);
    QPVCVraPoint tri[] = {{10, 10}, {60, 10}, {10, 60}};
    p.dc.DrawPolygon(tri, 3, 0xFFFFFF); // closed outline
    // The long side joins (60, 10) and (10, 60), where x + y = 70. The middle of this pixel,
    // (35.5, 34.5), lies exactly on it.
    EXPECT_GT(p.canvas.pixel(35, 34).a, 0.3f); // the long side
    // The side from (10, 60) back to (10, 10) has no point of its own in the list and is added by
    // the drawing call.
    EXPECT_GT(p.canvas.pixel(10, 35).a, 0.3f); // the closing side
    EXPECT_EQ(p.canvas.pixel(20, 20).a, 0.0f);
    EXPECT_EQ(p.g().gstateDepth(), 0);
}

TEST(VraCDC, PolylineStrokesEachSegmentFromTheCurrentPoint) {
    Bound b;
    EXPECT_EQ(b.dc.MoveTo(10, 10, 0), (QPVCVraPoint{10, 10}));
    EXPECT_EQ(b.dc.LineTo(50, 10, 0xFFFFFF), 0);
    // The fill uses the context between two segments. The second still starts at (50, 10), because
    // the current point is kept in the dc and not in an open path.
    b.dc.FillRect({0, 70, 5, 75}, 0x00FF00); // a shape between segments does not break the line
    QPVCVraPoint p{50, 50};
    b.dc.LineTo(&p, 0xFF0000);
    EXPECT_EQ(b.dc.m_point, p);
    EXPECT_GT(b.canvas.pixel(30, 10).a, 0.3f);
    // A vertical line at x 50 covers half of this pixel, hence red at half opacity; the second
    // colour applies to its own segment only.
    EXPECT_TRUE(near(b.canvas.pixel(50, 30), Color::red().withAlpha(0.5f), 0.1f));
    EXPECT_EQ(b.g().gstateDepth(), 0);
}

TEST(VraCDC, DrawImageTintsTheRectangleFromASnapshot) {
    Bound b(40, 20, Color::white());
    b.dc.FillRect({0, 0, 20, 20}, 0x0000FF);
    // The rectangle lies half over blue and half over white, so the two results below show that
    // the tint is mixed with what was there before.
    b.dc.DrawImage({10, 0, 30, 20}, 0xFF0000, 50);
    EXPECT_TRUE(near(b.canvas.pixel(15, 10), {0.5f, 0, 0.5f, 1}));  // blue and red
    EXPECT_TRUE(near(b.canvas.pixel(25, 10), {1, 0.5f, 0.5f, 1}));  // white and red
    EXPECT_TRUE(near(b.canvas.pixel(5, 10), Color::blue()));       // outside: untouched
    EXPECT_TRUE(near(b.canvas.pixel(35, 10), Color::white()));
    b.g().translate(5, 5); // a moved origin still tints only the rectangle
    // With the origin moved by (5, 5) the rectangle lands on x 35 to 40 and y 0 to 20. The opacity
    // of -1 shows no black there, so the pixel must still be white, which also fails if the
    // snapshot is put back at a shifted place.
    b.dc.DrawImage({30, -5, 35, 15}, 0x000000, -1);
    EXPECT_TRUE(near(b.canvas.pixel(37, 10), Color::white()));
    EXPECT_EQ(b.g().gstateDepth(), 0);
}

TEST(VraCDC, TextOutPlacesTheTopLeftAndAnswersTheTruncatedWidth) {
    Bound b(120, 60);
    gfx::Recorder rec;
    // The recorder takes down each text drawn until stop with its place, colour and font, so
    // placement can be checked without reading glyph pixels.
    rec.start();
    EXPECT_EQ(b.dc.TextOut(10, 20, "600000", 0xFFFF00, 0), 46); // 46.6875
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 1u);
    EXPECT_EQ(rec.texts()[0].rect.origin, gfx::Point(10, 20));
    EXPECT_EQ(rec.texts()[0].color, Color(1, 1, 0, 1));
    // The y passed is the top of the text and not its baseline; a baseline at 20 would leave ink
    // in these rows.
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 20; ++y)
            ASSERT_EQ(b.canvas.pixel(x, y).a, 0.0f) << x << "," << y; // nothing above the top
    EXPECT_TRUE(near(b.g().fillColor(), Color::black())); // the text colour went with the state
    // GBK bytes by mistake show one character per byte rather than vanish.
    EXPECT_GT(b.dc.TextOut(0, 40, "\xC6\xD6", 0xFFFFFF, 0), 0);
}

TEST(VraCDC, TextChineseUsesTheNamedFontOrFallsBackToTheCanvasFont) {
    Bound b;
    const gfx::Font arial20 = gfx::Font::systemFont(20);
    // The size 20.7 is cut to 20 before the font is made, and the result holds advance and line
    // height cut to whole numbers.
    EXPECT_EQ(b.dc.TextChinese(0, 0, "浦发银行", 0xFFFFFF, 20.7f, 0, "Arial"),
              (QPVCVraSize{static_cast<int>(arial20.advance("浦发银行")), static_cast<int>(arial20.lineHeight())}));
    const gfx::Font canvas = gfx::Font::boldSystemFont(14);
    // An unknown face drops the requested size of 20 along with the name: the canvas font is used
    // at its own 14.
    EXPECT_EQ(b.dc.TextChinese(0, 30, "12", 0xFFFFFF, 20, 0, "No Such Face"),
              (QPVCVraSize{static_cast<int>(canvas.advance("12")), 16}));
    // A size of 0 with a known face measures at 14, so it stands for no size given.
    EXPECT_EQ(b.dc.GetChineseTextExtent("12", "Arial", 0).cx, static_cast<int>(gfx::Font::systemFont(14).advance("12")));
}

TEST(VraCDC, DrawTextWrapsAlignsAndCentresByPointSize) {
    Bound b(200, 100);
    gfx::Recorder rec;
    rec.start();
    const QPVCVraRect r{0, 0, 100, 40};
    // The format bits are 1 for centred across, 2 for right-aligned and 4 for centred down.
    // Centring down uses the point size and not the line height of 16, so y is 13 and not 12.
    const int w = b.dc.DrawText("600000", &r, 4, 0xFFFFFF); // top + (40 - 14) / 2
    const int wc = b.dc.DrawText("600000", &r, 1 | 4, 0xFFFFFF);
    const int wr = b.dc.DrawText("600000", &r, 2, 0xFFFFFF);
    const QPVCVraRect narrow{100, 0, 160, 100};
    // The format 36 is 4 + 32. The rectangle is 60 wide, too narrow for both words, so the text
    // takes two lines.
    const int wrap = b.dc.DrawText("hello world", &narrow, 36, 0xFFFFFF); // 0x20 is ignored: it still wraps
    rec.stop();
    EXPECT_EQ(w, 46);
    EXPECT_EQ(wc, 46);
    EXPECT_EQ(wr, 46);
    ASSERT_EQ(rec.texts().size(), 4u);
    EXPECT_FLOAT_EQ(rec.texts()[0].rect.y(), 13);
    EXPECT_FLOAT_EQ(rec.texts()[0].rect.x(), 0);
    EXPECT_FLOAT_EQ(rec.texts()[1].rect.x(), (100 - 46.6875f) / 2);
    EXPECT_FLOAT_EQ(rec.texts()[2].rect.x(), 100 - 46.6875f);
    EXPECT_FLOAT_EQ(rec.texts()[2].rect.y(), 0);
    const gfx::Font f = gfx::Font::boldSystemFont(14);
    EXPECT_FLOAT_EQ(rec.texts()[3].rect.height(), 2 * f.lineHeight());
    // For wrapped text the result is the width of the widest line.
    EXPECT_EQ(wrap, static_cast<int>(std::max(f.advance("hello"), f.advance("world"))));
    // Only one line's point size enters the centring, even with two lines: the block starts at 43
    // and its middle lies below that of the rectangle.
    EXPECT_FLOAT_EQ(rec.texts()[3].rect.y(), 43); // (100 - 14) / 2

    // A rectangle lower than a line still shows its first line.
    const QPVCVraRect low{0, 60, 100, 66};
    EXPECT_EQ(b.dc.DrawText("600000", &low, 4, 0xFFFFFF), 46);
    EXPECT_EQ(b.dc.DrawText("600000", nullptr, 0, 0xFFFFFF), 0);
}

TEST(VraCDC, NullTextsAnswerZeroAndLeaveTheStateStackBalanced) {
    Bound b;
    const QPVCVraRect r{0, 0, 50, 50};
    EXPECT_EQ(b.dc.TextOut(0, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(b.dc.DrawText(nullptr, &r, 0, 0), 0);
    EXPECT_EQ(b.dc.TextChinese(0, 0, nullptr, 0, 12, 0, "Arial"), (QPVCVraSize{0, 0}));
    EXPECT_EQ(b.dc.GetTextExtent(nullptr), (QPVCVraSize{0, 0}));
    EXPECT_EQ(b.dc.GetChineseTextExtent(nullptr, "Arial", 12), (QPVCVraSize{0, 0}));
    // An early return on null must come before the state is saved or undo the save, otherwise the
    // depth would grow with each call.
    EXPECT_EQ(b.g().gstateDepth(), 0);
    // No font: the same.
    auto none = std::make_shared<QPVCMacFont>();
    b.dc.SelectObjectFont(none);
    EXPECT_EQ(b.dc.TextOut(0, 0, "x", 0, 0), 0);
    EXPECT_EQ(b.dc.DrawText("x", &r, 0, 0), 0);
    EXPECT_EQ(b.dc.GetFontSize(), (QPVCVraSize{0, 0}));
    // The value 7 is set beforehand to show that a failed search writes 0 to the result.
    int out = 7;
    EXPECT_EQ(b.dc.GetTextObjeceFont(18, 100, &out), nullptr);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(b.g().gstateDepth(), 0);
    EXPECT_EQ(b.canvas.pixel(2, 5).a, 0.0f);
}

TEST(VraCDC, SetDrawTextModeSavesAppliesAndRestores) {
    Bound b;
    // A mode of 0 or more saves the state and then applies mode and colour; 9 is no known mode and
    // falls back to filling. Each such call adds one level that a later call with -1 must take
    // off.
    b.dc.setDrawTextMode(9, 0xFF0000);
    EXPECT_EQ(b.g().textDrawingMode(), gfx::TextMode::Fill);
    EXPECT_EQ(b.g().fillColor(), Color::red());
    EXPECT_EQ(b.g().gstateDepth(), 1);
    b.dc.setDrawTextMode(3, 0x00FF00);
    EXPECT_EQ(b.g().textDrawingMode(), gfx::TextMode::Invisible);
    // The state is saved but the colour passed along is ignored, so green stays in force.
    b.dc.setDrawTextMode(-2, 0x0000FF); // only saves
    EXPECT_EQ(b.g().fillColor(), Color::green());
    EXPECT_EQ(b.g().gstateDepth(), 3);
    // The three restores undo the calls in reverse order and end at the black that was set before
    // the first of them.
    for (int i = 0; i < 3; ++i)
        b.dc.setDrawTextMode(-1, 0);
    EXPECT_EQ(b.g().gstateDepth(), 0);
    EXPECT_EQ(b.g().fillColor(), Color::black());
    b.dc.setDrawTextMode(-1, 0); // an extra restore is harmless
    EXPECT_EQ(b.g().gstateDepth(), 0);
}

TEST(VraCDC, MeasuringNeverChangesTheTarget) {
    Bound b(40, 30, Color::gray(0.5f));
    b.g().setFillColor(Color::blue());
    // The picture and the blue fill colour are fixed first, so both pixels and state can be
    // compared after the measuring calls.
    const gfx::Image before = b.canvas.image();
    const QPVCVraSize s = b.dc.GetTextExtent("新600000");
    EXPECT_EQ(s.cx, static_cast<int>(gfx::Font::boldSystemFont(14).advance("新600000")));
    EXPECT_EQ(s.cy, 16);
    b.dc.GetChineseTextExtent("浦发银行", "Arial", 30);
    int w = 0;
    // Fitting a font tries out several sizes and must leave no trace on the target either.
    b.dc.GetChineseObjeceFont(18, 30, &w);
    const gfx::Image after = b.canvas.image();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(b.g().fillColor(), Color::blue());
    EXPECT_EQ(b.g().textDrawingMode(), gfx::TextMode::Fill);
    EXPECT_EQ(b.g().gstateDepth(), 0);
}

TEST(VraCDC, FontFittingPicksTheLargestSizeThatFits) {
    // Bold 14 canvas font: "1" is 0.556 em wide, lines 1.15 em high.
    Bound b;
    // A size must fit in height and in width. At 15 the line is 17.25 high, under 18, and "1" is
    // 8.3 wide, reported as 8; a width of 8 forces 14, where it is 7.8 and reported as 7. The
    // Chinese character is as wide as the point size, and a width of 15 does not accept it at 15.
    struct Case {
        const char* probe;
        int max, width, size, out;
    } cases[] = {
        {"1", 18, 100, 15, 8}, // 16 would be 18.4 high
        {"1", 18, 8, 14, 7},   // 15 is 8.3 wide
        {"1", 18, 0, 0, 0},    // width 0: nothing fits
        {"新", 18, 100, 15, 15},
        {"新", 18, 15, 14, 14},
        {"1", 1, 100, 0, 0},
    };
    for (const auto& k : cases) {
        // The result starts at -1, which no case expects, so a call that fails to write it is
        // noticed.
        int out = -1;
        auto f = std::string(k.probe) == "1" ? b.dc.GetTextObjeceFont(k.max, k.width, &out)
                                             : b.dc.GetChineseObjeceFont(k.max, k.width, &out);
        EXPECT_EQ(out, k.out) << k.probe << " " << k.max << " " << k.width;
        if (k.size == 0) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        // The probe text and the limits decide only the size; the face is taken from the font
        // selected in the dc.
        EXPECT_EQ(f->m_hFont, gfx::Font::boldSystemFont(static_cast<float>(k.size))); // the canvas font's face
        EXPECT_EQ(f.use_count(), 1); // the caller owns it
    }
    // Unbound, the search measures all the same.
    QPVCVraCDC unbound;
    int out = 0;
    ASSERT_NE(unbound.GetTextObjeceFont(18, 100, &out), nullptr);
    EXPECT_EQ(out, 8);
    // The width result may be left out; the font alone is returned, at the same size of 15.
    EXPECT_EQ(unbound.GetTextObjeceFont(18, 100, nullptr)->GetFontWidth(), 15);
}

TEST(VraCDC, AnUnboundCanvasDrawsNothing) {
    // This canvas is not made current, so it stays blank unless a call finds a target it was never
    // given.
    gfx::Canvas target(60, 40);
    QPVCVraCDC dc; // no pass: nothing bound
    ASSERT_EQ(dc.m_hDC, nullptr);
    QPVCVraPoint tri[] = {{0, 0}, {50, 0}, {0, 30}};
    const QPVCVraRect r{0, 0, 60, 40};
    dc.MoveTo(0, 0, 0);
    dc.LineTo(50, 30, 0xFFFFFF);
    dc.Line(0, 5, 50, 5, 0xFFFFFF);
    dc.DrawLine(0, 5, 50, 5, false, 0xFFFFFF);
    dc.Rectangle(r, 0xFFFFFF);
    dc.FillRect(r, 0xFFFFFF);
    dc.FillRectangle(r, 0xFFFFFF, 50);
    dc.FillRoundRect(r, 0xFFFFFF);
    dc.Ellipse(r, 0xFFFFFF);
    dc.FilledEllipse(r, 0xFFFFFF);
    dc.FillPolygon(tri, 3, 0xFFFFFF);
    dc.DrawPolygon(tri, 3, 0xFFFFFF);
    dc.DrawTriangle(20, 20, 10, 0xFFFFFF, true);
    dc.DrawImage(r, 0xFFFFFF, 50);
    dc.setDashLineMode(0);
    dc.setDrawTextMode(0, 0xFFFFFF);
    dc.setDrawTextMode(-1, 0);
    dc.SetDCAlpha(0.5f);
    // Measuring needs only the font, so the widths are the same as on a bound canvas.
    EXPECT_EQ(dc.TextOut(0, 0, "600000", 0xFFFFFF, 0), 46); // still measured
    EXPECT_EQ(dc.DrawText("600000", &r, 0, 0xFFFFFF), 46);
    // MoveTo and LineTo keep the current point up to date even when nothing is drawn.
    EXPECT_EQ(dc.m_point, (QPVCVraPoint{50, 30}));
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 60; x += 3)
            ASSERT_EQ(target.pixel(x, y).a, 0.0f);
}

TEST(VraCDC, NoOpsAndTextMetrics) {
    Bound b;
    Vra_TEXTMETRIC tm;
    // The struct is filled with a non-zero pattern first, so the zeros checked below must have
    // been written by the call.
    std::memset(&tm, 0x5A, sizeof tm);
    EXPECT_EQ(b.dc.GetTextMetrics(&tm), 0);
    EXPECT_EQ(tm.tmHeight, 0);
    EXPECT_EQ(tm.tmDigitizedAspectY, 0);
    EXPECT_EQ(tm.tmCharSet, 0);
    EXPECT_EQ(b.dc.GetTextMetrics(nullptr), 0);
    // DrawString answers 1 even for a null text.
    EXPECT_EQ(b.dc.DrawString(0, 0, nullptr), 1);
    const QPVCVraRect r{0, 0, 50, 50};
    b.dc.Draw3dRect(&r, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(b.canvas.pixel(0, 0).a, 0.0f);
}

TEST(VraCDC, DrawLogWritesRedTextOnTheCurrentPass) {
    // No context is current at this point, so the static call has to check for one before it
    // draws.
    QPVCVraCDC::DrawLog("lost", 1, 1); // no pass: nothing, no crash
    gfx::Canvas c(200, 100);
    gfx::ContextScope pass(c.context());
    gfx::Recorder rec;
    rec.start();
    // A null text is replaced by a default message, drawn at the given point.
    QPVCVraCDC::DrawLog(nullptr, 5, 6);
    QPVCVraCDC::DrawLog("bad packet", gfx::Rect(20.7f, 10, 100, 41));
    rec.stop();
    ASSERT_EQ(rec.texts().size(), 2u);
    EXPECT_EQ(rec.texts()[0].text, "错误日志");
    EXPECT_EQ(rec.texts()[0].rect.origin, gfx::Point(5, 6));
    EXPECT_EQ(rec.texts()[0].color, Color::red());
    EXPECT_EQ(rec.texts()[0].fontSize, 18.0f);
    EXPECT_EQ(rec.texts()[0].fontName, "Liberation Sans");
    // The left edge 20.7 is cut to 20 before 10 is added, and the middle of the height gives 30.5,
    // which is cut to 30.
    EXPECT_EQ(rec.texts()[1].rect.origin, gfx::Point(30, 30)); // 20 + 10, 10 + 20.5
    EXPECT_EQ(c.context().strokeColor(), Color::red()); // the state is left so
}

// Device pixels x0..x1 of row y: '#' opaque, '.' empty, '?' anything between.
std::string pixels(gfx::Canvas& c, int y, int x0, int x1) {
    // The third character separates partly covered pixels from full and empty ones, so a blurred
    // edge shows in the expected string instead of being rounded away.
    std::string s;
    for (int x = x0; x < x1; ++x) {
        const float a = c.pixel(x, y).a;
        s += a > 0.9f ? '#' : a < 0.1f ? '.' : '?';
    }
    return s;
}

TEST(VraCDC, EdgesAndDashesAtTheWindowScale) {
    // At scale 2 a point is two pixels wide, so positions in the strings below are twice the
    // coordinates passed in.
    gfx::Canvas c(40, 40, 2);
    QPVCVraCDC dc;
    dc.InitDC(&c.context());
    // A fill covers left..right-1 and top..bottom-1: neighbouring cells abut.
    dc.FillRect({1, 1, 4, 3}, 0xFFFFFF);
    dc.FillRect({4, 1, 6, 3}, 0xFFFFFF);
    // The cells cover pixels 2 to 7 and 8 to 11. A gap or a half-covered seam at their common
    // edge, x 4, would show as '.' or '?' in the middle.
    EXPECT_EQ(pixels(c, 2, 0, 14), "..##########..");
    EXPECT_EQ(c.pixel(4, 5).a, 1.0f);
    EXPECT_EQ(c.pixel(4, 6).a, 0.0f);
    // An outline is centred on x1 and on x2 (width x2 - x1): half a point each side.
    dc.Rectangle(10, 10, 20, 20, 0xFFFFFF);
    // The outline at x 10 covers 9.5 to 10.5, pixels 19 and 20, and the one at x 20 covers pixels
    // 39 and 40. Both are full pixels here, while at scale 1 the same line covers two halves.
    EXPECT_EQ(pixels(c, 30, 17, 43), "..##..................##..");
    // Dashes 3 on, 3 off, each lengthened by the default pen's round caps.
    dc.DrawLine(2, 30, 20, 30, false, 0xFFFFFF);
    // The first dash runs from 2 to 5 and its caps stretch it to 1.5 to 5.5, pixels 3 to 10. The
    // dashes are thus 8 pixels long with gaps of 4, although the pattern itself is even.
    EXPECT_EQ(pixels(c, 60, 2, 38), ".########....########....########...");
    EXPECT_EQ(c.context().gstateDepth(), 0);
}

} // namespace
