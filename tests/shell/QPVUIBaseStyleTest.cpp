// The shared styles, the styled text field, the helpers on strings and the
// keyboard-closing views, read back from the views they build and tapped
// through the key window.
#include "shell/QPVUIBaseStyle.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "shell/QPVCategories.h"
#include "shell/QPVTheme.h"
#include "shell/QPVUIBaseKeybordView.h"
#include "shell/QPVUiBaseTextField.h"
#include "widgets/MCInputField.h"
#include "widgets/NumberKeyboard.h"

#include <gtest/gtest.h>

namespace {

// The theme flag and the shared number keyboard outlive a test, so both are put back before the
// base fixture's teardown.
class StyleTest : public qpvtest::UiTest {
protected:
    void tearDownPlatform() override {
        g_nQPVBlackTitle = 0;
        NumberKeyboard::releseKeyboard();
        UiTest::tearDownPlatform();
    }
};

// Compares the four parts one by one, so a failure names the part that is off, and allows for
// float rounding.
void expectRect(const ui::Rect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.origin.x, x);
    EXPECT_FLOAT_EQ(r.origin.y, y);
    EXPECT_FLOAT_EQ(r.size.width, w);
    EXPECT_FLOAT_EQ(r.size.height, h);
}

// Small and negative values collapse to a bare "0" whatever the decimals asked for: 0.0005 and
// -3.5 both do, while 0.001 with two decimals still gives "0.00". With a negative count, 150 stays
// "150" but 50 becomes "0".
TEST(StringHelpers, FloatTextAndTokens) {
    struct Case {
        double v;
        int n;
        const char* text;
    } cases[] = {
        {0.0005, 2, "0"},    {0.001, 2, "0.00"}, {0.004, 2, "0.00"}, {-3.5, 1, "0"},
        {12.345, 1, "12.3"}, {7, 0, "7"},        {150, -3, "150"},   {50, -3, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stringFromfloatValue(c.v, c.n), c.text) << c.v << " " << c.n;

    // Separators at either end or next to each other leave no empty tokens, so text made of
    // separators alone gives an empty list.
    EXPECT_EQ(tokensSeparatedByCharactersFromSet(",,a,b,,", ","), (std::vector<std::string>{"a", "b"}));
    // The second argument is a set of single characters, and any of them ends a token; it is not
    // one longer separator.
    EXPECT_EQ(tokensSeparatedByCharactersFromSet("上海|深圳;北京", "|;"),
              (std::vector<std::string>{"上海", "深圳", "北京"}));
    EXPECT_TRUE(tokensSeparatedByCharactersFromSet(",,,", ",").empty());
}

TEST_F(StyleTest, FormRowsPlaceLabelAndFieldByMode) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    auto plain = std::make_shared<ui::TextField>(ui::Rect(0, 0, 10, 10));
    auto drawn = std::make_shared<MCInputField>(ui::Rect(0, 0, 10, 10));
    auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, 10, 10));
    v->addSubview(plain);
    v->addSubview(drawn);
    v->addSubview(label);

    // The return value is the bottom of the row, which serves as the top of the next one. A row is
    // 43 high, so 34 gives 77 here and 100 gives 143 below.
    EXPECT_EQ(QPVUIBaseStyle::SetDialogTableCell(v.get(), 34, 0x20, nullptr, plain.get()), 77);
    // A plain field sits 6 below the row's top, at 34 + 6 = 40. Flush fields sit 4 below it: 38
    // for the same row, and 4 for a row at 0.
    expectRect(plain->frame(), 40, 40, 240, 30);
    // A drawn field and the 0x100 flag sit flush with the box.
    QPVUIBaseStyle::SetDialogTableCell(v.get(), 34, 0x21, nullptr, drawn.get());
    expectRect(drawn->frame(), 40, 38, 240, 30);
    QPVUIBaseStyle::SetDialogTableCell(v.get(), 0, 0x120, nullptr, plain.get());
    expectRect(plain->frame(), 40, 4, 240, 30);
    EXPECT_EQ(QPVUIBaseStyle::SetDialogTableCell(v.get(), 100, 0x10, label.get(), plain.get()), 143);
    expectRect(label->frame(), 26, 100, 100, 43);
    // With a label the field gives up its left part but keeps its right edge: 120 + 160 is the
    // same 280 as 40 + 240.
    expectRect(plain->frame(), 120, 108, 160, 30);
    // The rows lie behind what the screen had already added.
    EXPECT_EQ(v->subviews().back().get(), label.get());
}

TEST_F(StyleTest, ButtonPairRowsTakeTheLargerSize) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    auto left = std::make_shared<ui::Button>(ui::Rect(0, 0, 60, 30));
    auto right = std::make_shared<ui::Button>(ui::Rect(0, 0, 90, 20));
    EXPECT_EQ(QPVUIBaseStyle::SetDialogTableCell(v.get(), 10, 0x30, left.get(), right.get()), 53);
    // Each size comes from whichever button is larger: width 90 from the right one, height 30 from
    // the left. Both are centred in the 43 high row, so y is 10 + (43 - 30) / 2 = 16.5.
    expectRect(left->frame(), 28, 16.5f, 90, 30);
    expectRect(right->frame(), 198, 16.5f, 90, 30);
    // Without a label the pair is at least 78 x 38.
    auto lone = std::make_shared<ui::Button>(ui::Rect(0, 0, 40, 20));
    QPVUIBaseStyle::SetDialogTableCell(v.get(), 0, 0x31, nullptr, lone.get());
    // The right edge stays at 288 as for the pair above, 210 + 78 here and 198 + 90 there, so a
    // narrower button moves right.
    expectRect(lone->frame(), 210, 2.5f, 78, 38);
    // Other modes: the bare row.
    EXPECT_EQ(QPVUIBaseStyle::SetDialogTableCell(v.get(), 5, 0, nullptr, lone.get()), 48);
    // Unchanged from the call before: this mode adds the row and returns 5 + 43 = 48 but does not
    // place the button.
    expectRect(lone->frame(), 210, 2.5f, 78, 38);
}

// Only -1 reads the theme flag. Mode 0 is dark even in the white theme, and mode 3 is light even
// in the black one.
TEST_F(StyleTest, QueryTablesFollowTheThemeOnlyForModeMinusOne) {
    ui::TableView t(ui::Rect(0, 0, 320, 416));
    const gfx::Color dark = gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D);
    const gfx::Color light = gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5);
    struct Case {
        int black, mode;
        gfx::Color back;
    } cases[] = {{1, -1, dark}, {0, -1, light}, {0, 0, dark}, {1, 3, light}};
    for (const auto& c : cases) {
        g_nQPVBlackTitle = c.black;
        QPVUIBaseStyle::SetTableViewStyleQuery(&t, c.mode);
        EXPECT_EQ(t.backgroundColor(), c.back) << c.black << " " << c.mode;
    }
    // 0, -1 and -2 have results of their own, and other inputs, positive or negative, fall back to
    // 1.
    struct ModeCase {
        int in, out;
    } modes[] = {{0, 0}, {-1, 2}, {-2, 3}, {5, 1}, {-7, 1}};
    for (const auto& m : modes)
        EXPECT_EQ(QPVUIBaseStyle::GetTabelCellSubViewMode(m.in), m.out);
}

TEST_F(StyleTest, SectionHeaderAndMenuCells) {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    auto other = std::make_shared<ui::View>(ui::Rect(0, 0, 5, 5));
    v->addSubview(other);
    int32_t bottom = 0;
    auto header = QPVUIBaseStyle::initQPVUIBaseCellSection(v.get(), "分时K线设置", &bottom);
    // The bottom comes back through the pointer, ready to be used as the top of the first row
    // below the header.
    EXPECT_EQ(bottom, 34);
    EXPECT_EQ(header->tag(), 257);
    EXPECT_EQ(v->subviews().front(), header);
    ASSERT_EQ(header->subviews().size(), 1u);
    EXPECT_EQ(static_cast<ui::Label&>(*header->subviews()[0]).text(), "分时K线设置");

    ui::TableViewCell cell(ui::Rect(0, 0, 320, 43), "Cell");
    // Styled twice, as happens when a table reuses a cell. The second call has to find the label
    // by its tag and change its text; a second label would raise the subview count below to four.
    QPVUIBaseStyle::SetTableCellStyleMenu(&cell, "版本信息");
    QPVUIBaseStyle::SetTableCellStyleMenu(&cell, "行情设置");
    auto* label = dynamic_cast<ui::Label*>(cell.viewWithTag(101));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "行情设置");
    EXPECT_EQ(cell.contentView().subviews().size(), 1u + 2u); // text label, image view, ours
}

TEST_F(StyleTest, TextFieldSideViews) {
    auto f = QPVUiBaseTextField::make(ui::Rect(20, 100, 200, 30));
    window().addSubview(f);
    EXPECT_FALSE(f->leftView());
    f->setHaveLeft(25);
    ASSERT_TRUE(f->leftView());
    // 25 is cut to 20, and the getter reports the width in use, not the one asked for.
    EXPECT_FLOAT_EQ(f->leftView()->frame().size.width, 20);
    EXPECT_EQ(f->haveLeft(), 20);
    EXPECT_FALSE(f->leftView()->isHidden());

    // The clear button shows only with text, and clears it.
    ASSERT_TRUE(f->rightView());
    EXPECT_TRUE(f->rightView()->isHidden());
    f->setPlaceholder("请输入");
    EXPECT_FALSE(f->m_lblPlaceHolder->isHidden());
    // The text goes to the field's own label and the built-in placeholder stays empty, so the two
    // are not drawn over each other.
    EXPECT_EQ(f->placeholder(), "");
    tap(*f);
    typeText("12");
    EXPECT_EQ(f->text(), "12");
    EXPECT_FALSE(f->rightView()->isHidden());
    EXPECT_TRUE(f->m_lblPlaceHolder->isHidden());
    // The frame is in the field's own coordinates: 200 wide less 20 for the button gives 180.
    expectRect(f->rightView()->frame(), 180, 0, 20, 30);
    tap(*f->rightView());
    EXPECT_EQ(f->text(), "");
    EXPECT_TRUE(f->rightView()->isHidden());
    EXPECT_FALSE(f->m_lblPlaceHolder->isHidden());

    // No clear button any more once the width is 0, whatever the text.
    f->setHaveRight(0);
    f->setText("3");
    EXPECT_TRUE(f->IsHiddenRight());
    EXPECT_TRUE(f->rightView()->isHidden());
    f->setEnabled(false);
    f->setHaveRight(20);
    // Width and text would both allow the button again, but a disabled field keeps it hidden.
    EXPECT_TRUE(f->IsHiddenRight());
}

TEST_F(StyleTest, TouchEndingOnAKeyboardViewClosesEveryKeyboard) {
    auto shield = std::make_shared<QPVUIBaseKeybordView>(ui::Rect(0, 64, 320, 416));
    auto box = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 100));
    auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 200, 30));
    box->addSubview(field);
    shield->addSubview(box);
    window().addSubview(shield);

    tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    // The box ends at 64 + 100 = 164 in the window, so a touch at 400 lands on the shield itself.
    tap(ui::Point(160, 400));
    EXPECT_FALSE(field->isFirstResponder());
    // Nothing made the shared keyboard just to hide it.
    EXPECT_FALSE(NumberKeyboard::existingKeyboard());

    auto kb = NumberKeyboard::sharedKeyboard();
    kb->showForView(shield.get());
    advance(1);
    ASSERT_FALSE(kb->isHidden());
    auto table = std::make_shared<QPVUIBaseKeybordTableView>(ui::Rect(0, 0, 320, 200));
    shield->addSubview(table);
    // 150 in the window is 86 inside the shield. The box and the table both cover that point, but
    // the table was added later and lies on top, so it is the view that handles this touch.
    tap(ui::Point(160, 150));
    advance(1);
    EXPECT_TRUE(kb->isHidden());
}

} // namespace
