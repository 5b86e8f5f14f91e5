// Wheels chosen by dragging and tapping; the date picker's fields and bounds.
#include "Kit2Fixture.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

using namespace ui;

namespace {

// Drives picker wheels with simulated drags and taps, then checks the chosen rows and what was
// reported. Columns serves as both data source and delegate: a wheel reads its rows from cols, and
// each selection callback lands in picks, so a test can compare the two. The date tests work
// through the wheels inside a DatePicker, asking it for component indexes because these depend on
// the mode. Selections made through code are expected to leave picks unchanged.
class Columns : public PickerViewDataSource, public PickerViewDelegate {
public:
    std::vector<std::vector<std::string>> cols;
    std::vector<std::pair<int, int>> picks; // (row, component)
    int numberOfComponentsInPickerView(PickerView&) override { return int(cols.size()); }
    int numberOfRowsInComponent(PickerView&, int c) override { return int(cols[std::size_t(c)].size()); }
    std::string titleForRow(PickerView&, int r, int c) override { return cols[std::size_t(c)][std::size_t(r)]; }
    void didSelectRow(PickerView&, int r, int c) override { picks.emplace_back(r, c); }
};

class PickerTest : public Kit2Test {
protected:
    // Fill data.cols before calling this, because the picker is displayed here. A later change to
    // cols needs reloadAllComponents() to reach the wheels.
    std::shared_ptr<PickerView> picker(Columns& data) {
        auto p = std::make_shared<PickerView>(Rect(0, 100, 320, 216));
        p->setDataSource(&data);
        p->setDelegate(&data);
        p->setShowsSelectionIndicator(true);
        screen()->addSubview(p);
        display();
        return p;
    }
    // Drags and taps take window coordinates, while rectForComponent() answers in the picker's
    // own, hence the conversion. The middle of a column is where its chosen row sits.
    Point bandCenter(PickerView& p, int component) {
        Rect c = p.convertRectToView(p.rectForComponent(component), nullptr);
        return Point(c.midX(), c.midY());
    }
};

TEST_F(PickerTest, DragAndTapChooseAndOnlyUserChangesAreReported) {
    Columns data;
    data.cols = {{"MA", "MACD", "KDJ", "RSI", "WR", "VOL"}, {"日线", "周线", "月线"}};
    auto p = picker(data);
    EXPECT_EQ(p->selectedRowInComponent(0), 0);
    EXPECT_EQ(p->selectedRowInComponent(1), 0);

    // Dragging up two rows' worth brings row 2 into the band.
    Point c0 = bandCenter(*p, 0);
    drag(c0, Point(c0.x, c0.y - 2 * PickerView::kDefaultRowHeight), 8);
    EXPECT_EQ(p->selectedRowInComponent(0), 2);
    // Row 1 passes through the band on the way, yet only the row where the wheel settles is
    // reported, as (row, component).
    EXPECT_EQ(data.picks, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(p->selectedRowInComponent(1), 0) << "the other column stays";

    // Far past the end settles on the last row; a tap below the band takes the next row.
    drag(c0, Point(c0.x, c0.y - 20 * PickerView::kDefaultRowHeight), 8);
    // From row 2, twenty rows further would be row 22; the six rows end at index 5.
    EXPECT_EQ(p->selectedRowInComponent(0), 5);
    Point c1 = bandCenter(*p, 1);
    tap(Point(c1.x, c1.y + PickerView::kDefaultRowHeight));
    EXPECT_EQ(p->selectedRowInComponent(1), 1);
    EXPECT_EQ(data.picks.back(), std::make_pair(1, 1));

    // A drag that ends where it began, and selectRow, report nothing.
    std::size_t n = data.picks.size();
    // These are two separate gestures, so the first must itself settle back on row 1 after moving
    // 12 points; otherwise it would add a pick.
    drag(c1, Point(c1.x, c1.y + 12), 4);
    drag(Point(c1.x, c1.y + 12), c1, 4);
    p->selectRow(2, 1, false);
    EXPECT_EQ(p->selectedRowInComponent(1), 2);
    EXPECT_EQ(data.picks.size(), n);
    // Out of range is ignored.
    p->selectRow(9, 1, false);
    // Bad values are dropped, not clamped: row 9 of three, row -1 and component 7 of two leave the
    // selections at 2 and 5.
    p->selectRow(-1, 0, false);
    p->selectRow(0, 7, false);
    EXPECT_EQ(p->selectedRowInComponent(1), 2);
    EXPECT_EQ(p->selectedRowInComponent(0), 5);
    EXPECT_TRUE(findText("周线"));
}

TEST_F(PickerTest, RowsComeAndGo) {
    Columns data;
    // One component with no rows: the column exists, but nothing in it can be chosen, so its
    // selection is -1.
    data.cols = {{}};
    auto p = picker(data);
    EXPECT_EQ(p->selectedRowInComponent(0), -1);
    Point c = bandCenter(*p, 0);
    // Dragging an empty wheel must not report a row, since no index into cols[0] would be valid.
    drag(c, Point(c.x, c.y - 80), 6);
    EXPECT_TRUE(data.picks.empty());
    data.cols = {{"a", "b", "c"}};
    p->reloadAllComponents();
    EXPECT_EQ(p->selectedRowInComponent(0), 0) << "a column with rows always has one chosen";
    p->selectRow(2, 0, false);
    data.cols = {{"a"}};
    // The chosen row 2 no longer exists once one row is left, so the reload has to bring the
    // selection back to 0.
    p->reloadAllComponents();
    EXPECT_EQ(p->selectedRowInComponent(0), 0);
    // A component that does not exist also answers -1, the same value as an empty one.
    EXPECT_EQ(p->selectedRowInComponent(3), -1);
}

class DatePickerTest : public Kit2Test {
protected:
    // Turns a calendar date and time into seconds since the epoch; local() goes the other way
    // through the same DateTime class, so the tests can compare calendar fields.
    static double at(int y, int m, int d, int hh = 0, int mm = 0) {
        core::DateTime t = core::DateTime::fromDate(y, m, d);
        t.hour = hh;
        t.minute = mm;
        return double(t.toTime());
    }
    static core::DateTime local(double t) { return core::DateTime::fromTime(std::time_t(t)); }
};

TEST_F(DatePickerTest, DraggingTheWheelsChangesTheDateInLocalTime) {
    auto dp = std::make_shared<DatePicker>(Rect(0, 100, 320, 216));
    dp->setDatePickerMode(DatePickerMode::Date);
    // Zero is the epoch, which makes 1970 the first row of the year wheel.
    dp->setMinimumDate(0.0);
    dp->setDate(at(2024, 1, 31, 9, 30));
    int changes = 0;
    dp->addTarget(ControlEventValueChanged, [&](Control&, const Event*) { ++changes; });
    screen()->addSubview(dp);
    display();
    ASSERT_EQ(dp->componentForYear(), 0);
    ASSERT_EQ(dp->componentForDay(), 2);
    EXPECT_TRUE(findText("2024年"));
    EXPECT_TRUE(findText("31日"));

    PickerView& p = dp->picker();
    auto band = [&](int c) {
        Rect r = p.convertRectToView(p.rectForComponent(c), nullptr);
        return Point(r.midX(), r.midY());
    };
    // January 31st turned to February: the last day of February, the time kept.
    Point m = band(dp->componentForMonth());
    drag(m, Point(m.x, m.y - PickerView::kDefaultRowHeight), 6);
    core::DateTime d = local(dp->date());
    // February 31st does not exist, so the day falls back to 29, 2024 being a leap year. Month and
    // day both move, but the user made one change and one event is expected.
    EXPECT_EQ(d.ymd(), 20240229);
    EXPECT_EQ(d.hour, 9);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(changes, 1);
    // The day wheel must be rebuilt for the new month, going from 31 rows to 29.
    EXPECT_EQ(p.numberOfRowsInComponent(dp->componentForDay()), 29);

    // Before 1970 springs back to the minimum (00:00 on 1 January 1970 here is
    // before the minimum in Shanghai, so the minimum itself is chosen).
    Point y = band(dp->componentForYear());
    // 2024 lies 54 rows below 1970, so a 200-row drag runs into the top of the wheel whatever the
    // exact travel.
    drag(y, Point(y.x, y.y + 200 * PickerView::kDefaultRowHeight), 10);
    EXPECT_GE(dp->date(), 0.0);
    EXPECT_EQ(local(dp->date()).year, 1970);
    EXPECT_EQ(p.selectedRowInComponent(dp->componentForYear()), 0) << "the years begin at the minimum";
}

TEST_F(DatePickerTest, TheWheelsShowTheShanghaiDateWhateverTZSays) {
    struct UtcZone {
        // Member initializers run before the constructor body, so the old TZ is saved before it is
        // overwritten. The had flag tells an unset variable from an empty one.
        std::string saved = std::getenv("TZ") ? std::getenv("TZ") : "";
        bool had = std::getenv("TZ") != nullptr;
        UtcZone() { ::setenv("TZ", "UTC", 1), ::tzset(); }
        // The comma binds more loosely than the conditional, so tzset() runs after either branch
        // and the C library picks up the restored zone. Being a destructor, it also runs if the
        // test returns early.
        ~UtcZone() { had ? ::setenv("TZ", saved.c_str(), 1) : ::unsetenv("TZ"), ::tzset(); }
    } utc;
    // 2024-03-08 16:30 UTC is 00:30 on the 9th in Shanghai.
    const double t = 1709915400;
    auto dp = std::make_shared<DatePicker>(Rect(0, 100, 320, 216));
    dp->setDatePickerMode(DatePickerMode::Date);
    dp->setDate(t);
    EXPECT_EQ(dp->timeZoneName(), "Asia/Shanghai");
    PickerView& p = dp->picker();
    // Rows count from day 1, so the 9th is row 8; reading the date in UTC would give row 7.
    EXPECT_EQ(p.selectedRowInComponent(dp->componentForDay()), 8); // "9日"
    EXPECT_EQ(p.numberOfRowsInComponent(dp->componentForDay()), 31);

    // One day on: 00:30 on the 10th in Shanghai, the time of day kept.
    screen()->addSubview(dp);
    display();
    Rect r = p.convertRectToView(p.rectForComponent(dp->componentForDay()), nullptr);
    drag(Point(r.midX(), r.midY()), Point(r.midX(), r.midY() - PickerView::kDefaultRowHeight), 6);
    EXPECT_DOUBLE_EQ(dp->date(), t + 86400);

    // The same moment in another zone is the 9th's evening before.
    dp->setTimeZoneName("UTC");
    // The date is now 16:30 UTC on March 9th, so the row is 8 again. Only the display changes with
    // the zone; the stored moment does not.
    EXPECT_EQ(p.selectedRowInComponent(dp->componentForDay()), 8);
    EXPECT_DOUBLE_EQ(dp->date(), t + 86400);
    // The process-wide TZ must still be what the test set, whatever zone the picker shows.
    EXPECT_STREQ(std::getenv("TZ"), "UTC");
}

TEST_F(DatePickerTest, ModesAndMinuteInterval) {
    auto dp = std::make_shared<DatePicker>();
    dp->setMinuteInterval(5);
    dp->setDate(at(2023, 6, 1, 14, 37));
    dp->setDatePickerMode(DatePickerMode::Time);
    EXPECT_EQ(dp->componentForYear(), -1);
    EXPECT_EQ(dp->picker().numberOfRowsInComponent(dp->componentForMinute()), 12);
    // Steps of 5 give 60 / 5 = 12 rows, and minute 37 shows as 35, row 35 / 5 = 7.
    EXPECT_EQ(dp->picker().selectedRowInComponent(dp->componentForMinute()), 7); // 35
    dp->setMinuteInterval(7);                                                      // not a divisor of 60: ignored
    EXPECT_EQ(dp->minuteInterval(), 5);
    // The new maximum lies before the current date of June 1st, so setting it pulls the date back
    // at once.
    dp->setMaximumDate(at(2023, 5, 1));
    EXPECT_EQ(local(dp->date()).ymd(), 20230501);
}

} // namespace
