// Every control of the kit on the two backgrounds of the system's themes,
// written as PNG snapshots for a person to look at, and read back through the
// screen texts.
#include "platform/testing/UiTest.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutRegistry.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ui;

namespace {

// Fills one screen with the kit's controls, once dark and once light, saves each as a PNG, and
// checks it by a single pixel of the picture and by the texts the screen reports. Building the
// screen leaves two handles behind: the root, for taking it down, and one text field for the test
// to edit. Each pass has to remove its root before the next builds, because the lookups search
// whatever is on screen. A separate test registers a layout by name and checks that loading it
// fills the owner's fields.
class GalleryTest : public qpvtest::UiTest {
protected:
    // The screen of one theme: 1 = black (0x1D1D1D), else white (0xF5F5F5).
    void build(bool black) {
        gfx::Color bg = black ? gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D) : gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5);
        gfx::Color fg = black ? gfx::Color::white() : gfx::Color::black();
        auto root = std::make_shared<View>(Application::shared().applicationFrame());
        root->setBackgroundColor(bg);
        window().addSubview(root);

        auto title = std::make_shared<Label>(Rect(10, 5, 300, 24));
        title->setText(black ? "黑色主题 Black theme" : "白色主题 White theme");
        title->setFont(gfx::Font::boldSystemFont(18));
        title->setTextColor(fg);
        title->setShadowColor(black ? gfx::Color::black() : gfx::Color::white());
        title->setShadowOffset(Size(0, 1));
        root->addSubview(title);

        auto shrink = std::make_shared<Label>(Rect(10, 30, 140, 20));
        // The text has to be too wide for 140 points at the default size, or the shrink check
        // would have nothing to see.
        shrink->setText("浦发银行 600000 一个很长的名字");
        shrink->setTextColor(fg);
        shrink->setAdjustsFontSizeToFitWidth(true);
        shrink->setMinimumFontSize(10);
        root->addSubview(shrink);
        auto cut = std::make_shared<Label>(Rect(160, 30, 150, 20));
        cut->setText("Truncated at the tail of the line");
        cut->setTextColor(fg);
        cut->setTextAlignment(TextAlignment::Right);
        root->addSubview(cut);

        auto rounded = std::make_shared<Button>(Rect(10, 60, 140, 37), ButtonType::RoundedRect);
        rounded->setTitle("确定");
        root->addSubview(rounded);
        auto pressed = std::make_shared<Button>(Rect(160, 60, 150, 37), ButtonType::RoundedRect);
        pressed->setTitle("Pressed");
        pressed->setHighlighted(true);
        root->addSubview(pressed);
        auto custom = std::make_shared<Button>(Rect(10, 105, 100, 30));
        custom->setTitle("取消");
        custom->setTitleColor(fg);
        custom->setBackgroundColor(black ? gfx::Color::gray(0.3f) : gfx::Color::gray(0.85f));
        root->addSubview(custom);
        auto off = std::make_shared<Button>(Rect(120, 105, 100, 30));
        off->setTitle("Disabled");
        off->setTitleColor(fg);
        off->setEnabled(false);
        root->addSubview(off);
        auto info = std::make_shared<Button>(Rect(240, 105, 29, 31), ButtonType::DetailDisclosure);
        root->addSubview(info);

        const TextBorderStyle styles[] = {TextBorderStyle::RoundedRect, TextBorderStyle::Bezel, TextBorderStyle::Line,
                                          TextBorderStyle::None};
        for (int i = 0; i < 4; ++i) {
            // The fields form a 2 by 2 grid: i % 2 picks the column and the integer division i / 2
            // the row. Field 3 lands at x = 10 + 155 = 165, y = 145 + 40 = 185.
            auto f = std::make_shared<TextField>(Rect(10 + float(i % 2) * 155, 145 + float(i / 2) * 40, 145, 31));
            f->setBorderStyle(styles[i]);
            f->setTextColor(i == 3 ? fg : gfx::Color::black());
            if (i == 0)
                f->setPlaceholder("股票代码");
            else if (i == 1)
                f->setText("600000");
            else if (i == 2) {
                f->setSecureTextEntry(true);
                // Six letters, so the test expects exactly six bullets (U+25CF) on screen; change
                // both together.
                f->setText("secret");
            } else
                f->setText("无边框");
            root->addSubview(f);
            if (i == 1) {
                fieldInEdit = f;
            }
        }

        auto slider = std::make_shared<Slider>(Rect(10, 230, 300, 23));
        slider->setValue(0.35f);
        root->addSubview(slider);
        auto progress = std::make_shared<ProgressView>(Rect(10, 265, 300, 9));
        progress->setProgress(0.6f);
        root->addSubview(progress);
        auto spinner = std::make_shared<ActivityIndicator>(black ? ActivityIndicatorStyle::White
                                                                 : ActivityIndicatorStyle::Gray);
        spinner->setCenter(Point(30, 300));
        spinner->startAnimating();
        root->addSubview(spinner);
        auto large = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
        large->setCenter(Point(80, 300));
        large->startAnimating();
        // Half-transparent black behind the white spinner keeps it visible on the light theme too.
        large->setBackgroundColor(gfx::Color::gray(0, 0.5f));
        root->addSubview(large);

        // A drawn image in three slices.
        gfx::Image strip = gfx::Image::blank(40, 20);
        auto iv = std::make_shared<ImageView>(Rect(120, 285, 190, 30));
        iv->setImage(strip, 15);
        iv->setBackgroundColor(gfx::Color(0.2f, 0.5f, 0.3f, 1));
        root->addSubview(iv);

        auto scroll = std::make_shared<ScrollView>(Rect(10, 325, 300, 110));
        scroll->setBackgroundColor(black ? gfx::Color::black() : gfx::Color::white());
        scroll->setContentSize(Size(300, 400));
        scroll->setIndicatorStyle(black ? ScrollIndicatorStyle::White : ScrollIndicatorStyle::Black);
        for (int i = 0; i < 10; ++i) {
            auto row = std::make_shared<Label>(Rect(10, float(i) * 40, 280, 40));
            row->setText("行 " + std::to_string(i + 1));
            row->setTextColor(fg);
            scroll->addSubview(row);
        }
        root->addSubview(scroll);
        // With rows 40 high, an offset of 60 puts row 1 out of view, cuts row 2 in half (-20..20)
        // and leaves row 3 whole at 20..60.
        scroll->setContentOffset(Point(0, 60));
        scroll->flashScrollIndicators();
        root_ = root;
    }
    std::shared_ptr<View> root_;
    std::shared_ptr<TextField> fieldInEdit;
};

} // namespace

TEST_F(GalleryTest, EveryControlInBothThemes) {
    for (bool black : {true, false}) {
        build(black);
        // Editing starts before the snapshot so that the picture includes it. The arrow keys leave
        // the text alone; 600000 is still looked up below.
        tap(*fieldInEdit);
        pressKey(Key::Left);
        pressKey(Key::Left, true);
        std::string path = snapshot(black ? "gallery-black" : "gallery-white");
        ASSERT_FALSE(path.empty());
        gfx::Image img = gfx::Image::fromFile(path);
        ASSERT_EQ(img.pixelWidth(), 640);
        ASSERT_EQ(img.pixelHeight(), 960);
        // The theme's background shows through where nothing is drawn.
        gfx::Color c = img.pixel(630, 900 - 170);
        // Pixel (630, 730) is point (315, 365) at two pixels per point: right of the scroll view,
        // which ends at 310, so only the root is there. Rounding guards against a float just under
        // 29 being truncated to 28.
        EXPECT_EQ(std::lround(c.r * 255), black ? 0x1D : 0xF5) << path;

        auto texts = screenTexts();
        EXPECT_TRUE(findText("确定"));
        EXPECT_TRUE(findText("600000"));
        EXPECT_TRUE(findText("\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"));
        EXPECT_FALSE(findText("secret"));
        EXPECT_TRUE(findText("股票代码"));
        // The long label was shrunk: its font is smaller than the 17 it was given.
        bool shrunk = false, truncated = false;
        for (auto& t : texts) {
            // With a start position of 0, rfind can match only at the beginning, which makes it a
            // prefix test. The half point on each limit allows for rounding.
            if (t.text.rfind("浦发银行", 0) == 0)
                shrunk = t.fontSize < 17 && t.rect.width() <= 140.5f;
            if (t.text.rfind("Truncated", 0) == 0)
                truncated = t.text.find("\xE2\x80\xA6") != std::string::npos && t.rect.maxX() <= 310.5f;
        }
        EXPECT_TRUE(shrunk);
        EXPECT_TRUE(truncated);
        // Rows scrolled out of the clip are not on screen ("行 1" is at -60..-20).
        auto row1 = findText("行 1");
        // Row 10 is outside the clip as well (360 - 60 = 300, below a view 110 high), so it cannot
        // be mistaken for row 1 here.
        EXPECT_FALSE(row1) << (row1 ? row1->rect.y() : 0) << " " << (row1 ? row1->rect.height() : 0);
        auto row3 = findText("行 3");
        ASSERT_TRUE(row3);
        // Root 20, scroll view 325, row top 80, half a row 20, less the offset 60: the middle is
        // expected at 385 in the window.
        EXPECT_NEAR(row3->rect.midY(), 20 + 325 + 80 + 20 - 60, 1.5);
        // Otherwise the white screen would lie over the black one and the lookups could find the
        // earlier texts.
        root_->removeFromSuperview();
        advance(1);
    }
}

TEST_F(GalleryTest, LayoutsByNameBindTheOwnersOutlets) {
    struct Keyboard : public Responder {
        std::shared_ptr<View> buttonArea;
        std::shared_ptr<Button> confirm;
    };
    // The builder runs at load time on the owner it is given. It stores the inner views in the
    // owner's fields and returns the top view, so owner and view tree share them.
    LayoutRegistry::add<Keyboard>("TestKeyboard", [](Keyboard& owner) {
        auto view = std::make_shared<View>(Rect(0, 0, 320, 210));
        owner.buttonArea = std::make_shared<View>(Rect(0, 0, 240, 210));
        owner.confirm = std::make_shared<Button>(Rect(240, 140, 80, 70));
        owner.confirm->setTitle("确定");
        view->addSubview(owner.buttonArea);
        view->addSubview(owner.confirm);
        return LayoutRegistry::Objects{view};
    });
    Keyboard kb;
    // The result must be kept: the owner holds only the two inner views, and the superview check
    // needs the top one alive.
    auto objects = LayoutRegistry::load("TestKeyboard", kb);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(kb.confirm);
    EXPECT_EQ(kb.confirm->superview(), objects[0].get());
    EXPECT_EQ(kb.buttonArea->frame(), Rect(0, 0, 240, 210));
    // Unknown names and owners of another type give nothing.
    EXPECT_TRUE(LayoutRegistry::load("NoSuchLayout", kb).empty());
    View stranger;
    EXPECT_TRUE(LayoutRegistry::load("TestKeyboard", stranger).empty());
    // The registry is shared beyond this test, so the name is taken out again before later tests
    // run.
    LayoutRegistry::remove("TestKeyboard");
    EXPECT_FALSE(LayoutRegistry::contains("TestKeyboard"));
}
