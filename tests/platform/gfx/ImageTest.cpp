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
