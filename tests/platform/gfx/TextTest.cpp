/*
 * Checks the gfx text stack from font lookup to pixels on a canvas and entries in a recorder. Font
 * supplies the advances and line heights that the other tests use as expected values, so the
 * pinned metrics underlie the layout, truncation and drawing checks. Drawing tests set state on a
 * Canvas's Context, draw, and count inked pixels in chosen regions instead of comparing whole
 * images. That state carries over between calls, so the order of mode, alpha and clip changes
 * within a test matters. The recorder tests instead look at what was noted between start() and
 * stop().
 */
#include "GfxTestUtil.h"

#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gfx;
using gfxtest::inked;

// Family lookup ignores case and answers with the shipped face's own spelling, or an empty string
// for a family that is not shipped. Font::named goes through the same aliases, so "Arial" yields a
// Liberation Sans font.
TEST(GfxFont, RegistryAnswersArialAndTheSystemFontWithTheShippedFaces) {
    ASSERT_TRUE(FontRegistry::ensureRegistered());
    EXPECT_EQ(FontRegistry::resolveFamily("ARIAL"), "Liberation Sans");
    EXPECT_EQ(FontRegistry::resolveFamily("wenquanyi micro hei"), "WenQuanYi Micro Hei");
    EXPECT_EQ(FontRegistry::resolveFamily("DejaVu Sans"), ""); // installed, but not ours
    EXPECT_EQ(Font::named("Arial", 14).family(), "Liberation Sans");

    Font bold = Font::boldSystemFont(14);
    EXPECT_EQ(bold.name(), "Liberation Sans Bold");
    EXPECT_EQ(Font::named(bold.name(), 14), bold); // the name round-trips
    EXPECT_TRUE(Font::named("arial-bold", 14).isBold());
    EXPECT_GT(bold.advance("hello"), Font::systemFont(14).advance("hello"));

    // An unknown face or a zero size gives a null font rather than a fallback. A null font can
    // still be measured: its advance, line height and cap height are all 0.
    EXPECT_TRUE(Font::named("No Such Face", 14).isNull());
    EXPECT_TRUE(Font::named("Arial", 0).isNull());
    EXPECT_EQ(Font().advance("x"), 0.0f);
    EXPECT_EQ(Font().lineHeight(), 0.0f);
}

TEST(GfxFont, WidthsAndLineHeightsArePinnedToTheShippedFaces) {
    // The same on every machine with the setup's fonts: layouts depend on it.
    Font f = Font::boldSystemFont(14);
    // Six equal digits of 7.78125 each, which is 498/64 of a pixel, make 46.6875.
    EXPECT_FLOAT_EQ(f.advance("600000"), 46.6875f);
    EXPECT_FLOAT_EQ(f.lineHeight(), 16.09375f);
    EXPECT_FLOAT_EQ(f.ascent(), 12.671875f);
    // Chinese comes from the CJK face at one em per character, while the line
    // height stays the Latin face's.
    EXPECT_FLOAT_EQ(f.advance("浦发银行"), 56.0f);
    // If the height followed the face that supplies the glyph, lines mixing Chinese and Latin text
    // would differ in height.
    EXPECT_EQ(f.measure("新").height, f.measure("1").height);
    // Liberation Sans' capitals are 1409 of its 2048 units (to the 1/64 pixel
    // the face's metrics are kept in).
    EXPECT_NEAR(Font::systemFont(20).capHeight(), 20 * 1409.0f / 2048, 1.0f / 64);
    EXPECT_EQ(Font().capHeight(), 0.0f);
}

TEST(GfxFont, CapHeightIsWhereACapitalsInkBegins) {
    Canvas c(80, 80);
    Font f = Font::systemFont(50);
    c.context().drawText("H", {5, 0}, f);
    // drawText places the top of the line at y 0 and the baseline at the ascent, so a capital's
    // ink starts at ascent minus cap height.
    const float capTop = f.ascent() - f.capHeight();
    // Leaves a pixel of slack each way for antialiasing. With a capTop of 10.9, above is 9 and
    // below is 12: rows 0 to 9 must be blank and row 12 must cross both stems of the "H".
    const int above = static_cast<int>(std::floor(capTop)) - 1, below = static_cast<int>(std::ceil(capTop)) + 1;
    EXPECT_EQ(inked(c, 0, 0, 80, above + 1), 0);
    EXPECT_GT(inked(c, 0, below, 80, below + 1), 4);
}

TEST(GfxText, DrawsWithTheTopLeftCornerAtThePoint) {
    Canvas c(60, 60);
    Context& g = c.context();
    Font f = Font::boldSystemFont(20);
    Size s = g.drawText("H", {10, 20}, f);
    EXPECT_FLOAT_EQ(s.width, f.advance("H"));
    EXPECT_FLOAT_EQ(s.height, f.lineHeight());
    EXPECT_EQ(inked(c, 0, 0, 60, 20), 0);                      // nothing above the top
    // The point's y is the top of the line, not the baseline, so the ascent has to be added to
    // find where the letter stands.
    const int baseline = static_cast<int>(20 + f.ascent());
    EXPECT_GT(inked(c, 10, 20, 30, baseline), 20);            // the letter between top and baseline
    EXPECT_EQ(inked(c, 0, baseline + 1, 60, 60), 0);           // "H" has no descender
}

// Word wrap drops the space at a break and splits a word only when it is wider than a whole line.
// Chinese may break between any two characters here: at 14 each, two take 28 of the 30 available
// and a third would need 42. A newline breaks the line whatever the width.
TEST(GfxText, WrapsAtWordsBreaksOverlongWordsAndAlignsEachLine) {
    Font f = Font::systemFont(14);
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world", 60, {"hello", "world"}},
        {"12345678901234567890", 60, {"1234567", "8901234", "567890"}},
        {"浦发银行浦发", 30, {"浦发", "银行", "浦发"}},
        {"a\nb", 100, {"a", "b"}},
        {"one two", 0, {"one two"}}, // no width: no wrapping
    };
    for (const auto& k : cases) {
        TextBlock b = layoutText(k.text, f, k.width, TextAlignment::Left);
        std::vector<std::string> got;
        for (const auto& l : b.lines)
            got.push_back(l.text);
        EXPECT_EQ(got, k.lines) << k.text;
    }
    // Character wrap fills each line to the width, words or not.
    const float w = f.advance("hello w") + 0.5f;
    const Case chars[] = {
        {"hello world", w, {"hello w", "orld"}},
        {"浦发银行浦发", 30, {"浦发", "银行", "浦发"}},
        {"600000 浦发银行", f.advance("600000 浦") + 0.5f, {"600000 浦", "发银行"}},
    };
    for (const auto& k : chars) {
        TextBlock b = layoutText(k.text, f, k.width, TextAlignment::Left, 0, TextWrap::Character);
        std::vector<std::string> got;
        for (const auto& l : b.lines)
            got.push_back(l.text);
        EXPECT_EQ(got, k.lines) << k.text;
    }
    TextBlock centre = layoutText("ab abcdef", f, 100, TextAlignment::Center);
    ASSERT_EQ(centre.lines.size(), 1u);
    EXPECT_FLOAT_EQ(centre.lines[0].x, (100 - centre.lines[0].width) / 2);
    TextBlock right = layoutText("hello world", f, 60, TextAlignment::Right);
    ASSERT_EQ(right.lines.size(), 2u);
    for (const auto& l : right.lines)
        EXPECT_FLOAT_EQ(l.x + l.width, 60);
    // Both lines end at 60 but differ in width, so their starts must differ. Equal starts would
    // mean the block had been shifted as a whole.
    EXPECT_NE(right.lines[0].x, right.lines[1].x);
    EXPECT_FLOAT_EQ(right.width, std::max(right.lines[0].width, right.lines[1].width));
}

// The result is the longest head that fits together with the ellipsis, cut between characters and
// never inside a UTF-8 sequence. Text that fits by itself comes back unchanged, without room being
// set aside for an ellipsis.
TEST(GfxText, TruncateTailKeepsWholeCharactersThatFitWithTheEllipsis) {
    const Font f = Font::systemFont(14);
    const std::string ell = "\xE2\x80\xA6";
    const std::string text = "AB浦发银行";
    EXPECT_EQ(truncateTail(text, f, f.advance(text)), text); // exactly as wide: kept
    EXPECT_EQ(truncateTail("", f, 0), "");
    EXPECT_EQ(truncateTail(text, f, 1), ell); // nothing fits: the ellipsis alone
    struct Case {
        std::string head; // expected head before the ellipsis
    } cases[] = {{"A"}, {"AB"}, {"AB浦"}, {"AB浦发"}};
    for (const Case& c : cases) {
        // Widest room for this head: just less than one more character needs.
        const std::size_t more = c.head.size() + ((c.head.size() < 2) ? 1 : 3);
        // The head with one more character misses by 0.01, so the expected head is the longest
        // possible. For "AB" (2 bytes) the next character is Chinese and takes 3 bytes, so more is
        // 5 and the room is just short of "AB浦" plus the ellipsis.
        const float room = f.advance(text.substr(0, more) + ell) - 0.01f;
        const std::string got = truncateTail(text, f, room);
        EXPECT_EQ(got, c.head + ell) << "room " << room;
        EXPECT_LE(f.advance(got), room);
    }
}

// The text wraps to two lines at width 60. A height of 5 still shows the first line, one pixel
// short of two lines drops the second, and 100 shows no more than two because the text has no
// third.
TEST(GfxText, RectTextShowsTheFirstLineAlwaysAndLaterOnesWhileTheyFit) {
    Font f = Font::systemFont(14);
    const float lh = f.lineHeight();
    struct Case {
        float height;
        float drawnHeight;
    } cases[] = {{5, lh}, {lh * 2 - 1, lh}, {lh * 2, lh * 2}, {100, lh * 2}};
    for (const auto& k : cases) {
        Canvas c(80, 110);
        Size s = c.context().drawText("hello world", Rect(0, 0, 60, k.height), f);
        EXPECT_FLOAT_EQ(s.height, k.drawnHeight) << k.height;
        // The returned size covers only the lines drawn, so the width is that of "hello" until the
        // wider "world" is shown as well.
        EXPECT_FLOAT_EQ(s.width, k.drawnHeight > lh ? f.advance("world") : f.advance("hello"));
        const bool second = inked(c, 0, static_cast<int>(lh) + 1, 80, 110) > 0;
        EXPECT_EQ(second, k.drawnHeight > lh) << k.height;
    }
}

TEST(GfxText, DrawingModesInvisibleStrokeAndClip) {
    Font f = Font::boldSystemFont(30);
    Canvas c(200, 50);
    Context& g = c.context();
    g.setTextDrawingMode(TextMode::Invisible);
    // Invisible text leaves no ink but still reports its size, so callers can measure with it.
    Size s = g.drawText("W", {0, 0}, f);
    EXPECT_FLOAT_EQ(s.width, f.advance("W"));
    EXPECT_EQ(inked(c, 0, 0, 200, 50), 0);

    g.setTextDrawingMode(TextMode::Fill);
    g.drawText("W", {0, 0}, f);
    const int filled = inked(c, 0, 0, 50, 50, 0.5f);
    g.setTextDrawingMode(TextMode::Stroke);
    g.drawText("W", {50, 0}, f);
    const int stroked = inked(c, 50, 0, 100, 50, 0.5f);
    EXPECT_GT(stroked, 0);
    EXPECT_NE(stroked, filled);

    // Clip: the glyphs become the clip of what follows.
    g.setTextDrawingMode(TextMode::Clip);
    // Clip mode paints nothing itself. The blue fill that follows covers x 100 to 200, yet may
    // show only inside the "W": some ink, less than half of the 50 by 50 cell (1250 pixels), and
    // none from x 160 on.
    g.drawText("W", {100, 0}, f);
    EXPECT_EQ(inked(c, 100, 0, 150, 50), 0);
    g.setFillColor(Color::blue());
    g.fillRect({100, 0, 100, 50});
    EXPECT_GT(inked(c, 100, 0, 150, 50, 0.5f), 0);
    EXPECT_LT(inked(c, 100, 0, 150, 50, 0.5f), 50 * 50 / 2);
    EXPECT_EQ(inked(c, 160, 0, 200, 50), 0);

    // Wrapped text clips to the glyphs of all its lines together.
    Canvas m(40, 80);
    // A separate canvas is needed because the clip set above still limits what g can draw.
    Context& h = m.context();
    h.setTextDrawingMode(TextMode::Clip);
    // The width of 35 puts each "W" on its own line. Were the lines clipped one after another, the
    // two glyph areas would intersect to nothing and the fill would leave no ink in either band.
    h.drawText("W W", Rect(0, 0, 35, 80), f);
    h.fillRect({0, 0, 40, 80});
    const int lh = static_cast<int>(f.lineHeight());
    EXPECT_GT(inked(m, 0, 0, 40, lh, 0.5f), 0);
    EXPECT_GT(inked(m, 0, lh, 40, 2 * lh, 0.5f), 0);
}

TEST(GfxText, CharacterSpacingAndShowTextAdvance) {
    Font f = Font::systemFont(14);
    Canvas c(100, 30);
    Context& g = c.context();
    g.setCharacterSpacing(2);
    // The spacing is added after every character, the last included: 3 times 2 gives 6.
    EXPECT_NEAR(g.measureText("abc", f).width, f.advance("abc") + 6, 0.01);
    g.setCharacterSpacing(0);
    g.setFont(f);
    // showText takes its font and position from the context, and this y is the baseline, unlike
    // the top edge that drawText takes. It then moves the position on by the advance, so a
    // following call would continue the line.
    g.setTextPosition(5, 20);
    float adv = g.showText("ab");
    EXPECT_FLOAT_EQ(adv, f.advance("ab"));
    EXPECT_FLOAT_EQ(g.textPosition().x, 5 + adv);
    EXPECT_GT(inked(c, 5, 0, 100, 20), 0); // drawn above its baseline
}

TEST(GfxRecorder, RecordsVisibleTextsAndImagesInBaseSpace) {
    Canvas c(100, 100, 2);
    Context& g = c.context();
    Recorder rec;
    rec.start();
    Font f = Font::systemFont(10);
    g.translate(10, 5);
    g.setFillColor(Color::red());
    g.drawText("浦发银行", {1, 2}, f);
    g.setTextDrawingMode(TextMode::Invisible);
    g.drawText("hidden", {0, 0}, f);
    g.setTextDrawingMode(TextMode::Fill);
    g.setAlpha(0.5f);
    g.drawText("wrapped text", Rect(0, 20, 40, 50), f, TextAlignment::Left);
    g.drawImage(Image::blank(4, 4), Rect(0, 0, 8, 8));
    rec.stop();
    g.drawText("after", {0, 0}, f);

    // Four texts are drawn but two count: "hidden" is invisible and "after" comes once recording
    // has stopped.
    ASSERT_EQ(rec.texts().size(), 2u);
    const RecordedText* t = rec.find("浦发银行");
    ASSERT_NE(t, nullptr);
    // The translation (10, 5) plus the point (1, 2) gives (11, 7), and four characters of 10 give
    // the width 40. The 2 passed to the canvas does not enter the recorded rect.
    EXPECT_EQ(t->rect, Rect(11, 7, 40, f.lineHeight()));
    EXPECT_EQ(t->color, Color::red());
    EXPECT_EQ(t->fontName, "Liberation Sans");
    EXPECT_EQ(rec.find("hidden"), nullptr);
    const RecordedText* w = rec.find("wrapped text");
    ASSERT_NE(w, nullptr);
    // Wrapped text is one entry holding the whole string, and its height is that of the two lines
    // drawn, not the 50 offered.
    EXPECT_FLOAT_EQ(w->rect.height(), 2 * f.lineHeight());
    // The recorded colour includes the context's alpha: opaque red at 0.5 is noted with an alpha
    // of 0.5.
    EXPECT_FLOAT_EQ(w->color.a, 0.5f);
    ASSERT_EQ(rec.images().size(), 1u);
    EXPECT_EQ(rec.images()[0].rect, Rect(10, 5, 8, 8));
    EXPECT_EQ(Recorder::active(), nullptr);
}

// Only a snapshot going back into the context it was taken from is left out, whether drawn plainly
// or in three slices. Of the four draws below, the last two are recorded, in drawing order.
TEST(GfxRecorder, ASnapshotDrawnBackIntoItsOwnTargetIsNotRecorded) {
    Canvas a(20, 20, 2), b(20, 20, 2);
    a.context().setFillColor(Color::red());
    a.context().fillRect(Rect(0, 0, 10, 10));
    Recorder rec;
    rec.start();
    const Image shot = a.context().snapshot();
    a.context().drawImage(shot, Rect(0, 0, 20, 20));
    a.context().drawImageThreeSlice(shot, Rect(0, 0, 20, 20), 2, 2);
    b.context().drawImage(shot, Rect(1, 2, 10, 10)); // shown somewhere else
    a.context().drawImage(a.image(), Rect(3, 4, 5, 6)); // a copy that is no snapshot
    rec.stop();
    ASSERT_EQ(rec.images().size(), 2u);
    EXPECT_EQ(rec.images()[0].rect, Rect(1, 2, 10, 10));
    EXPECT_EQ(rec.images()[1].rect, Rect(3, 4, 5, 6));
    // The snapshot is halved from 20 to 10, so its red 10 by 10 square lands on (1, 2) to (6, 7),
    // which contains this point.
    EXPECT_TRUE(gfxtest::colorNear(b.pixel(4, 6), Color::red())); // the snapshot still draws
}
