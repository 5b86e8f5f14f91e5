// The list and date choosers as a screen uses them: tapped through their
// sheets, their results arriving 0.1 s after "确定" and never after "取消", a
// blank button, or once their delegate is gone.
#include "platform/core/DateTime.h"
#include "platform/testing/UiTest.h"
#include "platform/ui/ActionSheet.h"
#include "widgets/QPVCMyComboxView.h"
#include "widgets/QPVCMyDateView.h"

#include <gtest/gtest.h>

namespace {

// One OnComboxSel call as it was heard. The text is copied, because the callback only passes a
// reference.
struct ComboxHeard {
    std::uint32_t id;
    std::int32_t row;
    std::string text;
};

// Adopts both chooser protocols and just records what arrives, so a test can check the count,
// order and content of the answers.
class ChoosingScreen : public ui::View, public QPVMyComboxSelect, public QPVMyDateSelect {
public:
    ChoosingScreen() : ui::View(ui::Rect(0, 64, 320, 416)) {}
    std::vector<ComboxHeard> lists;
    std::vector<std::pair<std::uint32_t, std::optional<double>>> dates;
    void OnComboxSel(std::uint32_t id, std::int32_t row, const std::string& text) override {
        lists.push_back({id, row, text});
    }
    void OnDateSelect(std::uint32_t id, std::optional<double> date) override { dates.emplace_back(id, date); }
};

// An object that is no chooser delegate at all.
class Bystander : public ui::View {};

class ChooserTest : public qpvtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = std::make_shared<ChoosingScreen>();
        window().addSubview(screen);
    }
    // Open sheets are kept outside the fixture. Without this reset, one left over from a test
    // would still be among the visible sheets of the next.
    void TearDown() override {
        ui::ActionSheet::resetAll();
        UiTest::TearDown();
    }

    // The way every screen opens a list chooser.
    std::weak_ptr<QPVCMyComboxView> openList(std::uint32_t id, std::vector<std::string> rows, int def) {
        // The local pointer ends with this function and the caller gets a weak one. From then on
        // only the view tree and the chooser's own timer keep it alive, which lets the tests see
        // when it is freed.
        auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
        c->setDelegate(screen.get());
        c->setTitle("服务器地址选择");
        c->SetCombox(id, rows, def);
        screen->addSubview(c);
        return c;
    }

    // Taps the middle of a button on the sheet shown last, going through the window like a finger.
    // A failed ASSERT only leaves this helper, and the calling test carries on.
    void tapSheetButton(int index) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(index);
        ASSERT_FALSE(r.isEmpty());
        tap(ui::Point(r.midX(), r.midY()));
    }

    std::shared_ptr<ChoosingScreen> screen;
};

TEST_F(ChooserTest, OkReportsTheDefaultRowATenthOfASecondLaterAfterLeaving) {
    auto weak = openList(2, {"上海", "深圳", "北京"}, 1);
    ASSERT_EQ(ui::ActionSheet::visibleSheets().size(), 1u);
    EXPECT_TRUE(findText("深圳"));
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_EQ(screen->subviews().size(), 0u); // the chooser left at once
    EXPECT_FALSE(weak.expired());             // held by its timer
    // The clock stops at 0.099 s, just short of the delay, and the next step takes it to 0.101 s.
    // The pair brackets the 0.1 s from both sides.
    advance(0.099);
    EXPECT_TRUE(screen->lists.empty());
    advance(0.002);
    ASSERT_EQ(screen->lists.size(), 1u);
    EXPECT_EQ(screen->lists[0].id, 2u);
    // Rows count from zero, so default row 1 is the second entry.
    EXPECT_EQ(screen->lists[0].row, 1);
    EXPECT_EQ(screen->lists[0].text, "深圳");
    EXPECT_TRUE(weak.expired()); // freed with its timer
}

TEST_F(ChooserTest, TurnedWheelIsWhatIsReported) {
    auto weak = openList(0, {"8001", "8002", "8003", "8004"}, 0);
    auto c = weak.lock();
    ui::Rect row = c->m_PickerView->rowFrameInWindow(2, 0);
    // The strong pointer was only needed to find the row's place. Holding on to it would keep the
    // chooser alive longer than on a real screen.
    c.reset();
    tap(ui::Point(row.midX(), row.midY()));
    // Gives the wheel time to settle on the tapped row before the result is taken.
    advance(0.5);
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    advance(0.2);
    ASSERT_EQ(screen->lists.size(), 1u);
    EXPECT_EQ(screen->lists[0].row, 2);
    EXPECT_EQ(screen->lists[0].text, "8003");
}

TEST_F(ChooserTest, CancelBlankButtonsEmptyRowsAndStrangersHearNothing) {
    openList(1, {"a", "b"}, 0);
    tapSheetButton(QPVCMyComboxView::kCancelIndex);
    // A whole second is well past the 0.1 s delay, so an answer wrongly sent on cancel would have
    // arrived by the final check.
    advance(1);
    // The four blank slots lie under the wheel; a click on one closes silently.
    auto blank = openList(1, {"a", "b"}, 0).lock();
    // The slot is covered by the wheel and no tap can reach it, so the click and the dismissal are
    // played by hand, in that order and without animation.
    blank->clickedButtonAtIndex(*blank->m_baseSheet, 2);
    blank->m_baseSheet->dismissWithClickedButtonIndex(2, false);
    EXPECT_EQ(blank->superview(), nullptr);
    blank.reset();
    advance(1);
    auto empty = openList(3, {}, 0);
    // With no rows there is nothing to select and the wheel answers -1, although the default row
    // passed in was 0. Confirming in that state must not report a row.
    EXPECT_EQ(empty.lock()->m_PickerView->selectedRowInComponent(0), -1);
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    advance(1);
    EXPECT_TRUE(screen->lists.empty());
    EXPECT_EQ(screen->subviews().size(), 0u);

    auto stranger = std::make_shared<Bystander>();
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->setDelegate(stranger.get());
    // The object is a view but does not adopt the chooser's protocol, so it is not taken as the
    // delegate. The later tap on OK then has nobody to report to, even though the chooser sits on
    // a screen that could listen.
    EXPECT_EQ(c->delegate(), nullptr);
    c->SetCombox(9, {"x"}, 0);
    screen->addSubview(c);
    c.reset();
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    advance(1);
    EXPECT_TRUE(screen->lists.empty());
}

TEST_F(ChooserTest, DelegateGoneBeforeTheTenthOfASecondIsNotCalled) {
    auto listWeak = openList(5, {"甲", "乙"}, 0);
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    auto date = QPVCMyDateView::make(ui::Application::shared().mainScreenBounds());
    date->setDelegate(screen.get());
    date->SetDatePicker(7, core::DateTime::fromDate(2024, 3, 9).toTime());
    screen->addSubview(date);
    date.reset();
    // Two answers are now pending, one from each kind of chooser, and both choosers have the same
    // screen as their delegate.
    tapSheetButton(QPVCMyDateView::kOKIndex);
    // The screen is popped and freed while both results are on their way.
    screen->removeFromSuperview();
    // Drops the last reference after the window has let go of the view, so the screen is destroyed
    // here. The choosers had left it already and live on with their timers.
    screen.reset();
    advance(0.5);
    // The chooser is freed after its delay even when there is nobody left to tell.
    EXPECT_TRUE(listWeak.expired());
    SUCCEED(); // no call into freed memory (ASan would stop here)
}

TEST_F(ChooserTest, DateChooserReportsItsIdAndTheWheelsDate) {
    auto d = QPVCMyDateView::make(ui::Application::shared().mainScreenBounds());
    d->setDelegate(screen.get());
    d->setTitle("查询起始日期");
    EXPECT_EQ(d->m_DatePicker->datePickerMode(), ui::DatePickerMode::Date);
    EXPECT_EQ(d->m_DatePicker->minuteInterval(), 5);
    screen->addSubview(d);
    // Dates before 1970 are refused by the wheel.
    d->m_DatePicker->setDate(-86400.0 * 400);
    // The date asked for lies 400 days before 1970, which would be a negative time.
    EXPECT_GE(d->m_DatePicker->date(), 0.0);
    d->SetDatePicker(1, core::DateTime::fromDate(2023, 12, 31).toTime());
    EXPECT_TRUE(findText("2023年"));
    d.reset();
    tapSheetButton(QPVCMyDateView::kOKIndex);
    advance(0.2);
    ASSERT_EQ(screen->dates.size(), 1u);
    EXPECT_EQ(screen->dates[0].first, 1u);
    ASSERT_TRUE(screen->dates[0].second);
    // Compared as year * 10000 + month * 100 + day, so the time of day in the reported value does
    // not matter.
    EXPECT_EQ(core::DateTime::fromTime(static_cast<std::time_t>(*screen->dates[0].second)).ymd(), 20231231);

    // Never given an id: all bits set; "取消" reports nothing.
    auto e = QPVCMyDateView::make(ui::Application::shared().mainScreenBounds());
    e->setDelegate(screen.get());
    screen->addSubview(e);
    e.reset();
    // This answer is still on its way when the next chooser opens and is cancelled. The single
    // wait below covers both, and the count of 2 is one date from the first chooser plus this one.
    tapSheetButton(QPVCMyDateView::kOKIndex);
    auto f = QPVCMyDateView::make(ui::Application::shared().mainScreenBounds());
    f->setDelegate(screen.get());
    screen->addSubview(f);
    f.reset();
    tapSheetButton(QPVCMyDateView::kCancelIndex);
    advance(0.2);
    ASSERT_EQ(screen->dates.size(), 2u);
    EXPECT_EQ(screen->dates[1].first, 0xFFFFFFFFu);
}

TEST_F(ChooserTest, TwoChoosersKeepTheirOwnIds) {
    openList(1, {"a", "b"}, 1);
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    // Opened before the first answer is due. Each pending answer must carry its own chooser's id
    // and row text, and they arrive in the order of confirming.
    openList(2, {"c", "d"}, 0);
    tapSheetButton(QPVCMyComboxView::kOKIndex);
    advance(0.2);
    ASSERT_EQ(screen->lists.size(), 2u);
    EXPECT_EQ(screen->lists[0].id, 1u);
    EXPECT_EQ(screen->lists[0].text, "b");
    EXPECT_EQ(screen->lists[1].id, 2u);
    EXPECT_EQ(screen->lists[1].text, "c");
}

} // namespace
