// Drawing objects: colour words, pens, brushes, fonts, images, the minimal
// context and the skin images.
#include <gtest/gtest.h>

#include "base/QPVCGColor.h"
#include "base/QPVCMacBrush.h"
#include "base/QPVCMacDC.h"
#include "base/QPVCMacFont.h"
#include "base/QPVCMacImage.h"
#include "base/QPVCMacPen.h"
#include "base/QPVDrawImageData.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "platform/testing/HeadlessApp.h"

#include <cmath>

namespace {

using gfx::Color;

// Compares all four channels, alpha included. The default tolerance of 0.02 is about five steps of
// an 8-bit channel (0.02 * 255 = 5.1), so rounding in the blending passes while a result that is
// off by half does not.
bool near(const Color& c, const Color& w, float tol = 0.02f) {
    return std::abs(c.r - w.r) <= tol && std::abs(c.g - w.g) <= tol && std::abs(c.b - w.b) <= tol &&
           std::abs(c.a - w.a) <= tol;
}

// Project bundle, images cache emptied around every test.
class GfxMacObjects : public qpvtest::HeadlessApp {
protected:
    // The image cache is static and so outlives a test. Emptying it on both sides keeps an image
    // loaded by name in one test from answering a lookup in another.
    void setUpPlatform() override { gfx::Image::clearCache(); }
    void tearDownPlatform() override { gfx::Image::clearCache(); }
};

// The words hold red in the high byte and blue in the low one, 0xRRGGBB, so 0xFF0000 is red and
// 0x0000FF is blue. A Windows COLORREF has these two the other way round.
TEST(GfxColorWords, ConvertToOpaqueDeviceColoursIgnoringTheTopByte) {
    EXPECT_EQ(QPVCGColorCreateColorRef(0xFF0000), Color(1, 0, 0, 1));
    // The 0xAB in the top byte is dropped and not taken as alpha; opacity comes from the separate
    // argument, as in the 0.5f below.
    EXPECT_EQ(QPVCGColorCreateColorRef(0xAB00FF00), QPVCGColorCreateColorRef(0x0000FF00));
    EXPECT_EQ(colorByCOLORREF(0x00FF00, 0.5f), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(colorByCOLORREF(0x0000FF), Color(0, 0, 1, 1));
    // This is an exact comparison, so the expected value is divided as double and then narrowed to
    // float: 0x66 is 102, and 102 / 255 gives 0.4. Dividing in float could differ in the last bit.
    EXPECT_EQ(colorByCOLORREF(0x336699).g, static_cast<float>(0x66 / 255.0));
    EXPECT_EQ(colorByVCRed(255, 0, 51), Color(1, 0, static_cast<float>(51 / 255.0), 1));
    EXPECT_EQ(QPVCGColorCreateRGBEx(0.25f, 0.5f, 0.75f), Color(0.25f, 0.5f, 0.75f, 1));
}

TEST_F(GfxMacObjects, RandomColoursAreOpaqueWithComponentsBelowOne) {
    Color a = randomColor(), b = randomColor();
    for (const Color& c : {a, b}) {
        EXPECT_EQ(c.a, 1.0f);
        for (float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 1.0f);
        }
    }
    // Two successive draws must differ, which catches a generator that starts again on each call.
    EXPECT_FALSE(a == b);
}

TEST(GfxPenBrush, DefaultsExplicitFormsAndColourChanges) {
    // The constructors don't share their defaults: a pen made without arguments has join 2, while
    // one made from width and style has join 0. Both are white.
    QPVCMacPen def;
    EXPECT_EQ(def.m_nLineWidth, 1.0f);
    EXPECT_EQ(def.m_nLineStyle, 1);
    EXPECT_EQ(def.m_nLineJoin, 2);
    EXPECT_EQ(def.m_clLineColor, Color::white());
    QPVCMacPen thick(3, 2);
    EXPECT_EQ(thick.m_nLineWidth, 3.0f);
    EXPECT_EQ(thick.m_nLineJoin, 0);
    EXPECT_EQ(thick.m_clLineColor, Color::white());
    QPVCMacPen blue(2, 0, 0x0000FF);
    EXPECT_EQ(blue.m_clLineColor, Color::blue());
    // Takes red, green and blue as bytes and replaces the whole colour, so nothing of the earlier
    // blue is left.
    blue.SetVCColor(0, 255, 0);
    EXPECT_EQ(blue.m_clLineColor, Color::green());
    blue.DeleteObject();
    // A deleted pen has no colour at all, not a black one, so m_clLineColor has to be tested
    // before it is read.
    EXPECT_FALSE(blue.m_clLineColor.has_value());

    QPVCMacBrush brush;
    EXPECT_EQ(brush.m_nBrushWidth, 1);
    EXPECT_EQ(brush.m_nBrushStyle, 0);
    EXPECT_EQ(brush.m_clBrushColor, Color::white());
    EXPECT_EQ(QPVCMacBrush(1, 0, 0xFF0000).m_clBrushColor, Color::red());
}

TEST(GfxMacFont, SystemFontNamedFontsAndCopies) {
    // m_bRef is 2 as long as no font was created and 0 once the object has made its own. The
    // metrics of the fontless state are 0.
    QPVCMacFont none;
    EXPECT_EQ(none.m_bRef, 2);
    EXPECT_EQ(none.GetFontWidth(), 0);
    EXPECT_EQ(none.GetFontHeight(), 0);

    QPVCMacFont f;
    f.CreateFontName("Courier", 14); // the name is not used
    EXPECT_EQ(f.m_bRef, 0);
    EXPECT_EQ(f.m_hFont, gfx::Font::boldSystemFont(14));
    EXPECT_EQ(f.GetFontWidth(), 14);
    EXPECT_EQ(f.GetFontHeight(), 16); // line height 16.09, truncated
    EXPECT_EQ(f.GetTextExtent("abc"), 0);

    QPVCMacFont byName;
    EXPECT_FALSE(byName.CreateFontString("Arial", 12)->m_hFont.isNull());
    // An unknown face gives a null font. It neither falls back to the system font nor keeps the
    // Arial from the call before.
    EXPECT_TRUE(byName.CreateFontString("No Such Face", 12)->m_hFont.isNull());

    // Empty name and size below 1: this font's name and size, the same face.
    auto same = f.CreateCopyFont("", 0);
    EXPECT_EQ(same->m_hFont, f.m_hFont);
    // A null name counts like an empty one: the face stays bold and only the size changes to 20.
    auto bigger = f.CreateCopyFont(nullptr, 20);
    EXPECT_EQ(bigger->m_hFont, gfx::Font::boldSystemFont(20));
    // With a name given, the face is looked up afresh and only the size 14 comes from f. The
    // result is the regular system font, so the boldness of f is not carried over.
    auto arial = f.CreateCopyFont("Arial", 0);
    EXPECT_EQ(arial->m_hFont, gfx::Font::systemFont(14));
    EXPECT_TRUE(f.CreateCopyFont("\xE9t\xE9", 10)->m_hFont.isNull()); // Latin-1 name, unknown face
}

TEST_F(GfxMacObjects, ImagesByNameCopiesAndOwnership) {
    QPVCMacImage up;
    up.CreateImageName("QPVReportUp.png");
    EXPECT_EQ(up.GetImageSize(), (QPVCVraSize{16, 16}));
    EXPECT_EQ(up.m_bRef, 0);
    EXPECT_TRUE(QPVCMacImage::LoadName(nullptr).isNull());
    EXPECT_TRUE(QPVCMacImage::LoadName("NoSuchImage.png").isNull());
    EXPECT_EQ(QPVCMacImage().GetImageSize(), (QPVCVraSize{0, 0}));

    // The copy shares the bitmap instead of duplicating the pixels. Its m_bRef of 1 marks it as a
    // borrower, where the owner has 0.
    auto copy = up.getCopy();
    EXPECT_EQ(copy->m_bRef, 1);
    EXPECT_TRUE(copy->m_hImage.sameBitmap(up.m_hImage));
    copy->DeleteObject(); // a copy letting go leaves the owner's image intact
    EXPECT_TRUE(copy->m_hImage.isNull());
    EXPECT_EQ(up.GetImageSize(), (QPVCVraSize{16, 16}));

    QPVCMacImage held;
    // Both loaders take the same image and differ in ownership: LoadImageUICopy borrows it (1),
    // LoadImageUIImage takes it as its own (0). Each load replaces what was held before.
    held.LoadImageUICopy(up.m_hImage);
    EXPECT_EQ(held.m_bRef, 1);
    held.LoadImageUIImage(up.m_hImage);
    EXPECT_EQ(held.m_bRef, 0);
    held.LoadImageName("QPVReportSep.png");
    EXPECT_EQ(held.GetImageSize(), (QPVCVraSize{16, 24}));
}

TEST_F(GfxMacObjects, DrawImageRectOpacityAndBlendMode) {
    // A cyan image over yellow: plain, multiplied, half, and over 100 percent.
    gfx::Canvas src(4, 4, 1, {0, 1, 1, 1});
    QPVCMacImage img;
    img.LoadImageUIImage(src.image());
    // The meaning of mode depends on format. With format 1 it picks a blend mode, with format 0 it
    // is an opacity in percent. Cyan (0, 1, 1) multiplied with yellow (1, 1, 0) gives green (0, 1,
    // 0); half of each gives (0.5, 1, 0.5).
    struct Case {
        int format, mode;
        Color result;
    } cases[] = {
        {1, 0, {0, 1, 1, 1}},       // below 1: plain drawing, the blend mode unused
        {1, 100, {0, 1, 0, 1}},     // multiply
        {0, 50, {0.5f, 1, 0.5f, 1}},
        {0, 150, {0, 1, 1, 1}},     // limited to full opacity
    };
    for (const auto& k : cases) {
        gfx::Canvas c(10, 10, 1, {1, 1, 0, 1});
        // DrawImageRect gets no context and draws into the current pass. The scope is declared
        // after its canvas, so it ends before the canvas is destroyed.
        gfx::ContextScope pass(c.context());
        img.DrawImageRect({2, 2, 8, 8}, k.format, k.mode);
        EXPECT_TRUE(near(c.pixel(5, 5), k.result)) << k.format << "/" << k.mode;
        // A pixel outside the target rectangle must keep the yellow, and the state depth must be
        // back at 0, or opacity and blend mode would leak into later drawing.
        EXPECT_TRUE(near(c.pixel(0, 0), {1, 1, 0, 1}));
        EXPECT_EQ(c.context().gstateDepth(), 0);
    }
    // At a point the image keeps its own size; outside a pass nothing happens.
    gfx::Canvas c(10, 10, 1, {1, 1, 0, 1});
    // The canvas exists, but no pass is open on it yet, so the call has no target.
    img.DrawImagePoint({1, 1}, 0, 0);
    EXPECT_TRUE(near(c.pixel(2, 2), {1, 1, 0, 1}));
    gfx::ContextScope pass(c.context());
    // Format 0 with mode 0 draws at full opacity; the 0 is not read as zero percent.
    img.DrawImagePoint({1, 1}, 0, 0);
    // Four pixels from (1, 1) cover 1 to 4 on each axis, so (4, 4) is the last one drawn and (5,
    // 5) the first left alone.
    EXPECT_TRUE(near(c.pixel(4, 4), {0, 1, 1, 1}));
    EXPECT_TRUE(near(c.pixel(5, 5), {1, 1, 0, 1}));
}

TEST_F(GfxMacObjects, SkinImagesLoadOnceByIdAndHitTestWhenShown) {
    // Ids 101 to 109 have an image each. The ids outside that range tried here, 0, 200 and -1,
    // fall back to the separator image that 105 uses.
    struct Case {
        int id;
        const char* name;
    } cases[] = {{101, "QPVReportUp.png"},       {102, "QPVReportDown.png"},   {103, "QPVReportLeft.png"},
                 {104, "QPVReportRight.png"},    {105, "QPVReportSep.png"},    {106, "QPVReportSortUp.png"},
                 {107, "QPVReportSortDown.png"}, {108, "QPVRealInfo.png"},     {109, "QPVInnerBack.png"},
                 {0, "QPVReportSep.png"},        {200, "QPVReportSep.png"},    {-1, "QPVReportSep.png"}};
    for (const auto& k : cases) {
        // Each id needs a fresh object, because Load does nothing while an image is held.
        QPVDrawImageData d;
        d.Load(k.id);
        ASSERT_TRUE(d.m_pBitmap) << k.id;
        EXPECT_EQ(d.m_pBitmap->m_hImage.name(), k.name) << k.id;
        EXPECT_FALSE(d.m_pBitmap->m_hImage.isNull()) << k.name; // every skin image is in the bundle
        // The id asked for is kept even when the fallback image was loaded, so m_nID 200 goes with
        // the separator.
        EXPECT_EQ(d.m_nID, k.id);
        EXPECT_EQ(d.m_bShow, 1);
    }

    QPVDrawImageData d;
    EXPECT_EQ(d.m_bShow, 0);
    d.Load(101);
    d.Load(102); // an image is held: nothing changes
    EXPECT_EQ(d.m_nID, 101);
    EXPECT_EQ(d.m_pBitmap->m_hImage.name(), "QPVReportUp.png");

    // The rectangle is given by its edges and both ends count, so 10 to 26 accepts 17 positions
    // per axis. A hit answers with the object's id, a miss or a hidden object with -1.
    d.m_rc = {10, 10, 26, 26};
    EXPECT_EQ(d.QPVPtInRect({26, 26}), 101); // bottom-right corner included
    EXPECT_EQ(d.QPVPtInRect({27, 26}), -1);
    d.m_bShow = 0;
    EXPECT_EQ(d.QPVPtInRect({15, 15}), -1);

    // This call puts the object back to an empty state. The shown flag becomes 1 here, although a
    // newly constructed object has 0.
    d.DrawImageData_();
    EXPECT_EQ(d.m_nID, -1);
    EXPECT_EQ(d.m_bShow, 1);
    EXPECT_EQ(d.m_rc, (QPVCVraRect{0, 0, 0, 0}));
    EXPECT_FALSE(d.m_pBitmap);

    // Loading from another image refers to its bitmap and leaves the shown flag.
    QPVCMacImage sep;
    sep.CreateImageName("QPVReportSep.png");
    QPVDrawImageData e;
    e.Load(7, &sep);
    EXPECT_EQ(e.m_nID, 7);
    // With the flag still 0, hit tests answer -1 until the caller sets m_bShow.
    EXPECT_EQ(e.m_bShow, 0);
    EXPECT_TRUE(e.m_pBitmap->m_hImage.sameBitmap(sep.m_hImage));
    EXPECT_EQ(e.m_pBitmap->m_bRef, 1);
}

TEST_F(GfxMacObjects, QPVDrawImageDrawsBothArgumentFormsAndIgnoresNull) {
    gfx::Canvas c(40, 40);
    gfx::ContextScope pass(c.context());
    // The recorder notes name and rectangle of each image drawn between start and stop, so
    // placement can be checked without reading pixels.
    gfx::Recorder rec;
    rec.start();
    QPVCMacImage up;
    up.CreateImageName("QPVReportUp.png");
    QPVDrawImage(nullptr, QPVCVraRect{0, 0, 20, 10}, &up, 0, 50);
    QPVDrawImage(nullptr, 5, 5, 25, 35, &up, 0, 0);
    QPVDrawImage(nullptr, 5, 5, 25, 35, nullptr, 0, 0);
    rec.stop();
    // Three calls leave two records, since the null image is skipped. The check must stop the test
    // here, as the lines below index the list.
    ASSERT_EQ(rec.images().size(), 2u);
    EXPECT_EQ(rec.images()[0].name, "QPVReportUp.png");
    EXPECT_EQ(rec.images()[0].rect, gfx::Rect(0, 0, 20, 10));
    // The edges 5, 5, 25, 35 arrive as an origin and a size of 20 by 30.
    EXPECT_EQ(rec.images()[1].rect, gfx::Rect(5, 5, 20, 30));
}

TEST(GfxMacDC, SwatchDrawingOverTheCurrentPass) {
    gfx::Canvas c(60, 40);
    QPVCMacDC unbound;
    // InitDC picks up the pass that is current at the moment of the call, so it has to follow the
    // ContextScope to get a target.
    unbound.InitDC(); // outside a pass: no target, nothing drawn
    unbound.FillRect({0, 0, 60, 40});
    EXPECT_EQ(c.pixel(30, 20).a, 0.0f);

    gfx::ContextScope pass(c.context());
    QPVCMacDC dc;
    EXPECT_EQ(dc.InitDC()->m_hDC, &c.context());
    QPVCMacDC copy;
    // As with images, m_bRef 1 marks a target taken over from another object.
    EXPECT_EQ(copy.CopyDC(dc)->m_bRef, 1);
    EXPECT_EQ(copy.m_hDC, &c.context());

    QPVCMacBrush brush(1, 0, 0xFF0000);
    QPVCMacPen pen(3, 0, 0x0000FF);
    dc.SelectObjectBrush(&brush);
    dc.SelectObjectPen(&pen);
    // One call fills with the brush and strokes with the pen. The 3 wide stroke is centred on the
    // edge at 10.5 and covers 9 to 12, so column 10 is blue, while (20, 20) lies inside and is
    // red.
    dc.FillRect({10.5f, 10.5f, 20, 20});
    EXPECT_TRUE(near(c.pixel(20, 20), Color::red()));
    EXPECT_TRUE(near(c.pixel(10, 20), Color::blue()));
    dc.SelectObjectPen(nullptr); // ignored
    EXPECT_EQ(c.context().lineWidth(), 3.0f);

    gfx::Recorder rec;
    rec.start();
    dc.DrawText("no font", {0, 0}); // nothing without a font
    auto font = std::make_shared<QPVCMacFont>();
    font->CreateFontName("", 12);
    dc.SelectObjectFont(font);
    dc.DrawText("A", {40, 2});
    dc.SetDrawTextMode(9); // out of range: fill
    EXPECT_EQ(c.context().textDrawingMode(), gfx::TextMode::Fill);
    c.context().setFont(font->m_hFont);
    dc.ShowTextAtPoint({40, 30}, "xyz\0tail", 8); // stops at the NUL
    rec.stop();
    // Only two of the three text calls are recorded: the one made before a font was selected left
    // nothing, so index 0 is "A".
    ASSERT_EQ(rec.texts().size(), 2u);
    EXPECT_EQ(rec.texts()[0].text, "A");
    EXPECT_EQ(rec.texts()[0].rect.origin, gfx::Point(40, 2));
    EXPECT_EQ(rec.texts()[1].text, "xyz");
}

TEST(GfxMacImage, PlainImageDrawingIsOpaqueWhateverThePassSet) {
    gfx::Canvas src(4, 4, 1, {0, 1, 1, 1});
    QPVCMacImage img;
    img.LoadImageUIImage(src.image());
    gfx::Canvas c(20, 10, 1, {1, 1, 0, 1});
    gfx::ContextScope pass(c.context());
    // A pane dimmed the pass and left a blend mode behind.
    c.context().setAlpha(0.5f);
    c.context().setBlendMode(gfx::BlendMode::Multiply);
    // Inheriting the pass settings would give cyan multiplied at half strength over yellow, (0.5,
    // 1, 0), instead of plain cyan. Both plain forms are tried, the rectangle and the point.
    img.DrawImageRect({0, 0, 8, 8}, 1, 0);
    img.DrawImagePoint({10, 0}, 0, 0);
    EXPECT_TRUE(near(c.pixel(4, 4), {0, 1, 1, 1}));
    EXPECT_TRUE(near(c.pixel(12, 2), {0, 1, 1, 1}));
    // The pass keeps its own settings.
    EXPECT_EQ(c.context().alpha(), 0.5f);
    EXPECT_EQ(c.context().gstateDepth(), 0);
}

} // namespace
