#include "GfxTestUtil.h"

#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Image.h"
#include "platform/testing/HeadlessApp.h"

#include <gtest/gtest.h>

using namespace gfx;
using gfxtest::colorNear;

namespace {

// A bundle of its own: images/Strip@2x.png (three 10-px bands red, green,
// blue; 30 x 8 pixels), Top.png at the top level, and a PNG that is not one.
class GfxImage : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        m_bundle = documentsFile("bundle");
        ASSERT_TRUE(core::makeDirectories(m_bundle + "/images"));
        core::Paths::setBundleDir(m_bundle);
        Image::clearCache();
        Canvas strip(30, 8);
        Context& g = strip.context();
        const Color bands[] = {Color::red(), Color::green(), Color::blue()};
        for (int i = 0; i < 3; ++i) {
            g.setFillColor(bands[i]);
            g.fillRect(Rect(static_cast<float>(10 * i), 0, 10, 8));
        }
        ASSERT_TRUE(strip.writePNG(m_bundle + "/images/Strip@2x.png"));
        Canvas top(3, 5, 1, Color::white());
        ASSERT_TRUE(top.writePNG(m_bundle + "/Top.png"));
        ASSERT_TRUE(core::writeFileAtomic(m_bundle + "/images/Bad.png", std::string_view("not a png")));
    }
    void tearDownPlatform() override { Image::clearCache(); }
    std::string m_bundle;
};

} // namespace

TEST_F(GfxImage, NamedImagesPreferTheDoubleScaleFileAndAreCached) {
    Image a = Image::named("Strip.png");
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a.scale(), 2.0f);
    EXPECT_EQ(a.size(), (Size{15, 4})); // points
    EXPECT_EQ(a.pixelWidth(), 30);
    EXPECT_EQ(a.name(), "Strip.png");
    EXPECT_TRUE(a.sameBitmap(Image::named("Strip.png")));

    Image top = Image::named("Top.png");
    EXPECT_EQ(top.scale(), 1.0f);
    EXPECT_EQ(top.size(), (Size{3, 5}));

    for (const char* bad : {"", "Missing.png", "Bad.png", "../bundle/Top.png", "images/Strip@2x.png"})
        EXPECT_TRUE(Image::named(bad).isNull()) << bad;
}

// A missing image draws nothing, and its name is told once however often a
// screen asks for it (every repaint does).
TEST_F(GfxImage, AMissingImageDrawsNothingAndIsToldOnce) {
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Image::named("QPVNoSuchImage.png").isNull());
    const std::string told = ::testing::internal::GetCapturedStderr();
    std::size_t count = 0;
    for (std::size_t at = told.find("QPVNoSuchImage.png"); at != std::string::npos;
         at = told.find("QPVNoSuchImage.png", at + 1))
        ++count;
    EXPECT_EQ(count, 1u) << told;
    Canvas c(10, 10);
    c.context().drawImage(Image::named("QPVNoSuchImage.png"), Rect(0, 0, 10, 10));
    EXPECT_EQ(c.pixel(5, 5).a, 0.0f);
}

TEST_F(GfxImage, ThreeSliceKeepsTheCapsAndStretchesTheMiddle) {
    Image strip = Image::named("Strip.png"); // caps of 5 points each
    Canvas c(100, 10);
    Context& g = c.context();
    g.drawImageThreeSlice(strip, Rect(0, 0, 100, 4), 5, 5);
    EXPECT_TRUE(colorNear(c.pixel(2, 2), Color::red()));
    EXPECT_TRUE(colorNear(c.pixel(4, 2), Color::red()));
    EXPECT_TRUE(colorNear(c.pixel(50, 2), Color::green()));
    EXPECT_TRUE(colorNear(c.pixel(96, 2), Color::blue()));
    // Narrower than both caps: the caps shrink alike, no middle.
    g.drawImageThreeSlice(strip, Rect(0, 5, 6, 4), 5, 5);
    EXPECT_TRUE(colorNear(c.pixel(1, 7), Color::red()));
    EXPECT_TRUE(colorNear(c.pixel(4, 7), Color::blue()));
}

// A 7 x 7 point image at scale 2 in nine cells of their own colour: columns
// 0-3, 3-4 and 4-7, rows 0-2, 2-3 and 3-7 (left cap 3, top cap 2).
namespace {

Color cellColour(int col, int row) { return Color(col / 2.0f, row / 2.0f, 0.5f, 1); }

Image nineCellImage() {
    Canvas c(7, 7, 2);
    const float x[] = {0, 3, 4, 7}, y[] = {0, 2, 3, 7};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            c.context().setFillColor(cellColour(i, j));
            c.context().fillRect(Rect(x[i], y[j], x[i + 1] - x[i], y[j + 1] - y[j]));
        }
    return c.image();
}

} // namespace

TEST_F(GfxImage, NineSliceKeepsTheCapsAndStretchesTheColumnAndRowAfterThem) {
    const Image img = nineCellImage();
    Canvas c(50, 40, 2);
    c.context().drawImageNineSlice(img, Rect(5, 4, 40, 30), 3, 2);
    // Destination cells: x 5-8 | 8-42 | 42-45, y 4-6 | 6-30 | 30-34 (points).
    const float xs[] = {5, 8, 42, 45}, ys[] = {4, 6, 30, 34};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Device pixels just inside each corner of the cell.
            const int px0 = int(xs[i] * 2) + 1, px1 = int(xs[i + 1] * 2) - 2;
            const int py0 = int(ys[j] * 2) + 1, py1 = int(ys[j + 1] * 2) - 2;
            for (int px : {px0, px1})
                for (int py : {py0, py1})
                    EXPECT_TRUE(colorNear(c.pixel(px, py), cellColour(i, j), 0.03f))
                        << "cell " << i << "," << j << " at " << px << "," << py;
        }
    EXPECT_EQ(c.pixel(9, 7).a, 0.0f); // nothing outside the rect
    EXPECT_EQ(c.pixel(90, 68).a, 0.0f);
    // No seams between the pieces: every pixel of the rect is opaque.
    int seams = 0;
    for (int py = 8; py < 68; ++py)
        for (int px = 10; px < 90; ++px)
            seams += c.pixel(px, py).a < 0.99f;
    EXPECT_EQ(seams, 0);
}

TEST_F(GfxImage, NineSliceWithoutATopCapIsTheThreeSliceAndSmallRectsShrinkTheCaps) {
    const Image img = nineCellImage();
    Canvas a(30, 20, 2), b(30, 20, 2);
    a.context().drawImageNineSlice(img, Rect(1, 1, 27, 17), 3, 0);
    b.context().drawImageThreeSlice(img, Rect(1, 1, 27, 17), 3, 3);
    bool same = true;
    for (int py = 0; py < 40 && same; ++py)
        for (int px = 0; px < 60 && same; ++px)
            same = a.pixel(px, py) == b.pixel(px, py);
    EXPECT_TRUE(same);

    // Narrower than the two side caps (3 + 3) and lower than the two top and
    // bottom caps (2 + 4): each pair shrinks alike, the stretched cells vanish.
    Canvas c(10, 10, 2);
    c.context().drawImageNineSlice(img, Rect(0, 0, 3, 3), 3, 2);
    EXPECT_TRUE(colorNear(c.pixel(1, 1), cellColour(0, 0), 0.03f));  // top left, 1.5 x 1 points
    EXPECT_TRUE(colorNear(c.pixel(4, 4), cellColour(2, 2), 0.03f));  // bottom right
    EXPECT_TRUE(colorNear(c.pixel(4, 0), cellColour(2, 0), 0.03f));
    EXPECT_EQ(c.pixel(7, 7).a, 0.0f);
    c.context().drawImageNineSlice(Image(), Rect(0, 0, 10, 10), 3, 2); // no image: nothing
    EXPECT_EQ(c.pixel(7, 7).a, 0.0f);
}

TEST_F(GfxImage, ImagesDrawScaledWithAlphaAndAtTheirOwnSize) {
    Image top = Image::named("Top.png");
    Canvas c(20, 20, 1, Color::black());
    Context& g = c.context();
    g.drawImage(top, Point{1, 1});
    EXPECT_TRUE(colorNear(c.pixel(3, 5), Color::white()));
    EXPECT_TRUE(colorNear(c.pixel(4, 5), Color::black()));
    g.setAlpha(0.5f);
    g.drawImage(top, Rect(10, 10, 10, 10));
    EXPECT_TRUE(colorNear(c.pixel(15, 15), Color::gray(0.5f), 0.03f));
    g.drawImage(Image(), Rect(0, 0, 20, 20)); // no image: nothing
    EXPECT_TRUE(colorNear(c.pixel(0, 0), Color::black()));
}
