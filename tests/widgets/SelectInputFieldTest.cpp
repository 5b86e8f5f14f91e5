// The selection field and its pop-up list: what it shows before and after a
// choice, choosing by tapping a row, closing by tapping outside, the order of
// the rows and how a long list fits the window.
#include "widgets/SelectInputField.h"
#include "platform/testing/UiTest.h"
#include "widgets/MCSelectionOptionView.h"
#include "widgets/MCSelectionScrollView.h"
#include "widgets/MCSelectionView.h"

#include <gtest/gtest.h>

namespace {

// Counts reports, so a test can tell one change from none or from a double report.
struct Listener : SelectInputFieldDelegate {
    int changes = 0;
    void selectFieldDidSelectValue(SelectInputField*) override { ++changes; }
};

// Fixture with one empty selection field in the window. The tests fill it, open its list with a
// tap, and wait 0.2 s for the list to appear or disappear.
class SelectTest : public qpvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        field = SelectInputField::make({60, 200, 200, 29});
        field->setDelegate(&listener);
        window().addSubview(field);
    }
    std::shared_ptr<SelectInputField> field;
    Listener listener;
};

TEST_F(SelectTest, ShowsThePromptOrAnArrowUntilSomethingIsChosen) {
    display();
    // With neither a prompt nor a choice, the field draws the arrow and a pale red background; a
    // choice turns the background white.
    auto arrow = findText("▼");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->color, gfx::Color::gray(1.0f / 3.0f));
    EXPECT_EQ(field->fillColor, gfx::Color(1.0f, 0.9f, 0.9f, 1.0f));

    // Options added by name alone get their position as value, counted from 0, so the third one is
    // 2. The prompt now takes the arrow's place.
    field->addsPossibility({"买入", "卖出", "撤单"}, "方向");
    ASSERT_EQ(field->possibilities().size(), 3u);
    EXPECT_EQ(field->possibilities()[2]->value->toString(), "2");
    EXPECT_TRUE(findText("方向"));
    field->selectOptionFromName("卖出");
    EXPECT_EQ(field->value()->toString(), "1");
    EXPECT_EQ(field->fillColor, gfx::Color::white());
    auto name = findText("卖出");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->color, gfx::Color::black());
    EXPECT_TRUE(findText("1")); // the value, in grey
    EXPECT_EQ(listener.changes, 1);
    // What is saved for restoring is the name, not the value 1.
    EXPECT_EQ(field->restorableObject().asString(), "卖出");
}

TEST_F(SelectTest, TappingARowChoosesItAndTappingOutsideClearsTheChoice) {
    field->addsPossibility({"上海", "深圳"}, "市场");
    tap(*field);
    advance(0.2);
    auto popup = field->selectionView();
    // The list hangs in the window itself, not beside the field, so it can also receive taps
    // outside its box.
    ASSERT_TRUE(popup && popup->superview() == &window());
    auto row = field->possibilities()[1]->view();
    tap(*row);
    EXPECT_EQ(field->selectedName(), "深圳");
    // The choice and the end of editing come at once with the tap; the list leaves the window a
    // little later.
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(listener.changes, 1);
    advance(0.2);
    EXPECT_EQ(popup->superview(), nullptr);

    tap(*field);
    advance(0.2);
    ASSERT_EQ(popup->superview(), &window());
    // Closing this way is not a plain cancel: the earlier choice is dropped, the prompt returns
    // and the listener hears a second change.
    tap(ui::Point(5, 470)); // outside the list
    EXPECT_FALSE(field->optionIsChosen());
    EXPECT_EQ(field->selectedName(), "市场");
    EXPECT_EQ(listener.changes, 2);
    advance(0.2);
    EXPECT_EQ(popup->superview(), nullptr);
}

TEST_F(SelectTest, SortedByValueDescendingListsTheHighestFirst) {
    // Added out of order, so neither sorted result can come from the order of adding.
    for (auto [n, v] : {std::pair{"b", 2}, {"c", 3}, {"a", 1}})
        field->addPossibility(n, core::Decimal(v));
    field->textValueSorting = 4;
    tap(*field);
    advance(0.2);
    auto& rows = field->selectionView()->possibilities;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name, "c");
    EXPECT_EQ(rows[2]->name, "a");
    // The rows must also be laid out in the sorted order, not just stored in it.
    EXPECT_LT(rows[0]->view()->frame().y(), rows[1]->view()->frame().y());
    // The list is closed first so that the next tap opens it again, this time with the new
    // sorting.
    field->resignFirstResponder();
    advance(0.2);
    field->textValueSorting = 1;
    tap(*field);
    EXPECT_EQ(field->selectionView()->possibilities[0]->name, "a");
}

TEST_F(SelectTest, LongListsAreSqueezedWhenTheyCanBeAndScrollOtherwise) {
    // Long enough to wrap, which makes the rows tall and gives the layout something to squeeze.
    const std::string longName = "一个很长很长的理财产品名称需要折行显示";
    for (int i = 0; i < 8; ++i)
        field->addPossibility(longName + std::to_string(i), core::Decimal(i));
    tap(*field);
    advance(0.2);
    auto list = field->selectionView()->scrollView();
    ASSERT_TRUE(list);
    const float listH = list->frame().height();
    float sum = 0;
    for (auto& o : field->possibilities()) {
        sum += o->view()->frame().height();
        // Squeezing stops at the smallest height that still holds the wrapped text.
        EXPECT_GE(o->view()->frame().height(),
                  o->view()->minSizeThatFits({list->frame().width(), 120}).height);
    }
    EXPECT_LE(list->contentSize().height, listH + 1); // squeezed to fit
    // Rows are stacked without gaps: the content is as high as the rows together.
    EXPECT_FLOAT_EQ(list->contentSize().height, sum);
    // The box stays inside the window, below the status bar.
    auto popup = field->selectionView();
    EXPECT_GE(popup->boxY, 20);
    EXPECT_LE(popup->boxY + popup->boxHeight, 480);
    // Closing and reopening makes the field lay the list out afresh with all 40 options.
    field->resignFirstResponder();
    advance(0.2);

    // Too many to squeeze: the list scrolls.
    for (int i = 8; i < 40; ++i)
        field->addPossibility(longName + std::to_string(i), core::Decimal(i));
    tap(*field);
    advance(0.2);
    list = field->selectionView()->scrollView();
    // Once even the squeezed rows do not fit, the content is higher than its frame, and that is
    // what makes it scroll.
    EXPECT_GT(list->contentSize().height, list->frame().height());
}

TEST_F(SelectTest, AnEmptyListSaysSoAndAnyTapClosesIt) {
    tap(*field);
    advance(0.2);
    EXPECT_TRUE(findText("No options available"));
    // This point is the middle of the window, not outside the box as in the earlier test; with no
    // row to choose, a tap there closes the list too.
    tap(ui::Point(160, 240));
    EXPECT_FALSE(field->isFirstResponder());
}

} // namespace
