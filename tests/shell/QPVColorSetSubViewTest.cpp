// The colour editor: its fields, bars and sheet as the settings screen uses
// them, tapped and typed through the key window.
#include "shell/QPVColorSetSubView.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "shell/QPVColorSetSheet.h"

#include <gtest/gtest.h>

namespace {

// Serves as the host view for the sheet and as the receiver of its reports. Each report is kept as
// an (id, colour) pair, so a test can check how many came as well as what they held.
class ColourOwner : public ui::View, public QPVCChooseColorMsg {
public:
    ColourOwner() : ui::View(ui::Rect(0, 64, 320, 416)) { setBackgroundColor(gfx::Color::gray(0.96f)); }
    std::vector<std::pair<uint32_t, uint32_t>> heard;
    void OnColorChange(ui::View*, uint32_t id, uint32_t colour) override { heard.emplace_back(id, colour); }
};

class ColourTest : public qpvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner = std::make_shared<ColourOwner>();
        window().addSubview(owner);
        panel = QPVColorSetSubView::make();
    }
    // Sheets are reached through static calls, so one left up is dropped here and cannot be the
    // topmost sheet of the next test.
    void TearDown() override {
        ui::ActionSheet::resetAll();
        UiTest::TearDown();
    }
    // The panel gets its caption, colour and report id before the sheet is built around it. The
    // same panel is used again when a test opens twice.
    void open(uint32_t id, uint32_t colour) {
        panel->setShowInfo("上涨");
        panel->setRGBValue(colour, true);
        panel->setDelegate(owner.get(), id);
        auto sheet = QPVColorSetSheet::make(ui::Application::shared().mainScreenBounds(), panel);
        sheet->setDelegate(owner.get());
        sheet->setTitle("上涨");
        owner->addSubview(sheet);
    }
    // Taps the middle of a button on the topmost sheet, in window coordinates, so the touch takes
    // the same way as a user's. A failed ASSERT ends only this helper, not the test that called
    // it.
    void tapSheetButton(int index) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(index);
        tap(ui::Point(r.midX(), r.midY()));
    }
    // The old text is cleared first, since typed digits would otherwise join it; the tap then
    // gives the field the keyboard.
    void typeInto(ui::TextField& f, const std::string& text) {
        f.setText("");
        tap(f);
        typeText(text);
    }

    std::shared_ptr<ColourOwner> owner;
    std::shared_ptr<QPVColorSetSubView> panel;
};

TEST(ColourBars, FiveLinesPerPointFromTwoInTheColourOfTheOthers) {
    auto lines = QPVColorDrawView::BarLines(ui::Rect(10, 0, 23, 16), 0x00123456, 1);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_FLOAT_EQ(lines[0].x, 12);
    EXPECT_NEAR(lines[99].x, 12 + 99 * 0.2f, 1e-4);
    EXPECT_EQ(lines[0].color, 0x00003456u);
    EXPECT_EQ(lines[1].color, 0x00023456u);  // 2.55 cut to 2
    EXPECT_EQ(lines[99].color, 0x00FC3456u); // 252.45 cut to 252
    EXPECT_EQ(QPVColorDrawView::BarLines(ui::Rect(0, 0, 23, 16), 0x00123456, 3)[50].color,
              0x00123400u | 127u);
    // Narrower than 4 points: the border alone.
    EXPECT_TRUE(QPVColorDrawView::BarLines(ui::Rect(0, 0, 3.9f, 16), 0xFFFFFF, 2).empty());
}

TEST_F(ColourTest, FieldsTakeDigitsOnlyAndClampTo255) {
    open(7, 0x00123456);
    // The bytes 0x12, 0x34 and 0x56 read 18, 52 and 86 in decimal.
    EXPECT_EQ(panel->m_TextFieldR->text(), "18");
    EXPECT_EQ(panel->m_TextFieldG->text(), "52");
    EXPECT_EQ(panel->m_TextFieldB->text(), "86");
    // A bar holds the colour with its own byte zeroed, here the 0x34 of green.
    EXPECT_EQ(panel->m_ImageViewG->m_nColorData, 0x120056);

    typeInto(*panel->m_TextFieldR, "300");
    EXPECT_EQ(panel->m_TextFieldR->text(), "255");
    EXPECT_EQ(panel->m_nColor, 0x00FF3456u);
    typeText("1"); // a fourth digit
    EXPECT_EQ(panel->m_TextFieldR->text(), "255");
    // The letter is refused and the field stays empty but focused, so the 9 typed next lands in
    // green as 0x09.
    typeInto(*panel->m_TextFieldG, "a");
    EXPECT_EQ(panel->m_TextFieldG->text(), "");
    typeText("9");
    EXPECT_EQ(panel->m_nColor, 0x00FF0956u);
    EXPECT_FLOAT_EQ(panel->m_SliderG->value(), 9);
    // Deleting the last digit leaves "0", not an empty field, and the green byte follows.
    pressKey(ui::Key::Backspace);
    EXPECT_EQ(panel->m_TextFieldG->text(), "0");
    EXPECT_EQ(panel->m_nColor, 0x00FF0056u);

    // The handler is called by hand after the value is set in code. 200.7 is cut to 200, which is
    // 0xC8, not rounded up.
    panel->m_SliderB->setValue(200.7f);
    panel->SliderValueChange(panel->m_SliderB.get());
    EXPECT_EQ(panel->m_TextFieldB->text(), "200");
    EXPECT_EQ(panel->m_nColor, 0x00FF00C8u);
}

TEST_F(ColourTest, SheetReportsOnlyOkATenthOfASecondLater) {
    // The id has its top bit set, so it must come back as the same unsigned 32-bit number.
    open(0x80010305u, 0x00FF0000);
    EXPECT_TRUE(findText("上涨"));
    const std::string path = snapshot("colour_editor");
    EXPECT_FALSE(path.empty());
    typeInto(*panel->m_TextFieldB, "64");
    tapSheetButton(QPVColorSetSheet::kOKIndex);
    EXPECT_TRUE(owner->subviews().empty());
    // The sheet is already gone, but the report is still due: nothing at 0.09 s, one report by
    // 0.11 s. The typed 64 is 0x40 in the blue byte.
    advance(0.09);
    EXPECT_TRUE(owner->heard.empty());
    advance(0.02);
    ASSERT_EQ(owner->heard.size(), 1u);
    EXPECT_EQ(owner->heard[0], std::make_pair(0x80010305u, 0x00FF0040u));

    // Neither button may report, even after a full second, so the count stays at the one from OK.
    for (int index : {QPVColorSetSheet::kCancelIndex, 2}) {
        open(1, 0x00FFFFFF);
        tapSheetButton(index);
        advance(1);
    }
    EXPECT_EQ(owner->heard.size(), 1u);
}

} // namespace
