/*
 * Shows a moment in time as picker wheels and turns wheel positions back into a moment. m_date is
 * the single source of truth: setters clamp it or change how it is shown, then showDate reloads
 * the wheels and selects their rows. When the user turns a wheel, didSelectRow rebuilds m_date
 * from the selected rows, shows it again and sends the value-changed action if it moved. fieldOf
 * decides which wheel stands for which field, and the row counts, titles and selections all go
 * through it.
 */
#include "platform/ui/DatePicker.h"

#include "platform/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace ui {

namespace {
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

} // namespace

DatePicker::DatePicker(const Rect& frame) : Control(frame) {
    m_picker = std::make_shared<PickerView>(bounds());
    m_picker->setShowsSelectionIndicator(true);
    m_picker->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(m_picker);
    // The source and delegate are set before showDate, whose reload needs row counts and titles
    // from them.
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
    showDate();
}

core::DateTime DatePicker::local(double t) const {
    // floor, because a plain cast rounds towards zero: -0.5 would become 0, the first second of
    // 1970, instead of -1, the last of 1969 (UTC).
    return core::DateTime::fromTime(static_cast<std::time_t>(std::floor(t)), m_timeZone);
}

void DatePicker::setTimeZoneName(const std::string& z) {
    m_timeZone = z;
    m_date = clamp(m_date);
    showDate();
}

void DatePicker::layoutSubviews() { m_picker->setFrame(bounds()); }

void DatePicker::setDatePickerMode(DatePickerMode m) {
    m_mode = m;
    showDate();
}

void DatePicker::setDate(double d, bool) {
    m_date = clamp(d);
    showDate();
}

void DatePicker::setMinimumDate(std::optional<double> d) {
    m_min = d;
    m_date = clamp(m_date);
    showDate();
}

void DatePicker::setMaximumDate(std::optional<double> d) {
    m_max = d;
    m_date = clamp(m_date);
    showDate();
}

void DatePicker::setMinuteInterval(int minutes) {
    // The range check comes first, so a zero never reaches the division. 15 passes and gives 4
    // rows; 7 is ignored because 60 % 7 is 4.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0)
        return;
    m_minuteInterval = minutes;
    showDate();
}

// The maximum is applied last, so it wins if the minimum lies above it.
double DatePicker::clamp(double d) const {
    if (m_min && d < *m_min)
        d = *m_min;
    if (m_max && d > *m_max)
        d = *m_max;
    return d;
}

// ---------------------------------------------------------------- columns

std::optional<DatePicker::Field> DatePicker::fieldOf(int component) const {
    std::vector<Field> fields;
    switch (m_mode) {
    case DatePickerMode::Date:
        fields = {Field::Year, Field::Month, Field::Day};
        break;
    case DatePickerMode::Time:
    case DatePickerMode::CountDownTimer:
        fields = {Field::Hour, Field::Minute};
        break;
    case DatePickerMode::DateAndTime:
        fields = {Field::Year, Field::Month, Field::Day, Field::Hour, Field::Minute};
        break;
    }
    // The empty answer past the last field is what ends the count in
    // numberOfComponentsInPickerView.
    if (component < 0 || component >= int(fields.size()))
        return std::nullopt;
    return fields[std::size_t(component)];
}

// Tries five columns, the count in the longest mode. Minute is column 4 in DateAndTime, 1 in Time,
// and -1 in Date.
int DatePicker::componentOf(Field f) const {
    for (int c = 0; c < 5; ++c)
        if (auto x = fieldOf(c); x && *x == f)
            return c;
    return -1;
}

int DatePicker::componentForYear() const { return componentOf(Field::Year); }
int DatePicker::componentForMonth() const { return componentOf(Field::Month); }
int DatePicker::componentForDay() const { return componentOf(Field::Day); }
int DatePicker::componentForHour() const { return componentOf(Field::Hour); }
int DatePicker::componentForMinute() const { return componentOf(Field::Minute); }

int DatePicker::firstYear() const { return m_min ? std::max(kFirstYear, local(*m_min).year) : kFirstYear; }
// Never below firstYear(), so the year wheel keeps at least one row: a minimum in 2110 with no
// maximum gives 2110 for both ends.
int DatePicker::lastYear() const { return std::max(firstYear(), m_max ? std::min(kLastYear, local(*m_max).year) : kLastYear); }

int DatePicker::numberOfComponentsInPickerView(PickerView&) {
    int n = 0;
    while (fieldOf(n))
        ++n;
    return n;
}

int DatePicker::numberOfRowsInComponent(PickerView&, int component) {
    auto f = fieldOf(component);
    if (!f)
        return 0;
    core::DateTime d = local(m_date);
    switch (*f) {
    case Field::Year:
        return lastYear() - firstYear() + 1;
    case Field::Month:
        return 12;
    case Field::Day:
        // Depends on the month of m_date: 29 rows for February 2024, 31 for March. A change of
        // date therefore needs a reload.
        return core::DateTime::daysInMonth(d.year, d.month);
    case Field::Hour:
        return 24;
    case Field::Minute:
        return 60 / m_minuteInterval;
    }
    return 0;
}

// Must mirror the arithmetic in didSelectRow: with a 15 minute interval, row 2 reads "30" and is
// read back as 2 * 15.
std::string DatePicker::titleForRow(PickerView&, int row, int component) {
    auto f = fieldOf(component);
    if (!f)
        return {};
    char buf[32];
    switch (*f) {
    case Field::Year:
        std::snprintf(buf, sizeof buf, "%d年", firstYear() + row);
        break;
    case Field::Month:
        std::snprintf(buf, sizeof buf, "%d月", row + 1);
        break;
    case Field::Day:
        std::snprintf(buf, sizeof buf, "%d日", row + 1);
        break;
    case Field::Hour:
        std::snprintf(buf, sizeof buf, "%02d", row);
        break;
    case Field::Minute:
        std::snprintf(buf, sizeof buf, "%02d", row * m_minuteInterval);
        break;
    }
    return buf;
}

// Moves the wheels to m_date.
void DatePicker::showDate() {
    if (!m_picker)
        return;
    core::DateTime d = local(m_date);
    // Reload first: the row counts may have changed with the date, the limits or the interval, and
    // the rows below are meant for the new counts.
    m_picker->reloadAllComponents();
    auto select = [&](Field f, int row) {
        int c = componentOf(f);
        if (c >= 0)
            m_picker->selectRow(row, c, false);
    };
    select(Field::Year, d.year - firstYear());
    select(Field::Month, d.month - 1);
    select(Field::Day, d.day - 1);
    select(Field::Hour, d.hour);
    // Rounds down to a row: minute 37 at an interval of 15 selects row 2, "30", while m_date keeps
    // its 37.
    select(Field::Minute, d.minute / m_minuteInterval);
}

// Ignores which wheel moved and reads all the shown ones. Fields without a wheel come from m_date,
// so turning the hour in Time mode keeps the day.
void DatePicker::didSelectRow(PickerView&, int, int) {
    core::DateTime d = local(m_date);
    auto row = [&](Field f, int fallback) {
        int c = componentOf(f);
        return c >= 0 ? m_picker->selectedRowInComponent(c) : fallback;
    };
    int year = componentOf(Field::Year) >= 0 ? firstYear() + row(Field::Year, 0) : d.year;
    int month = componentOf(Field::Month) >= 0 ? row(Field::Month, 0) + 1 : d.month;
    int day = componentOf(Field::Day) >= 0 ? row(Field::Day, 0) + 1 : d.day;
    int hour = componentOf(Field::Hour) >= 0 ? row(Field::Hour, 0) : d.hour;
    int minute = componentOf(Field::Minute) >= 0 ? row(Field::Minute, 0) * m_minuteInterval : d.minute;
    // 31 March turned to February lands on the last day of February.
    day = std::min(day, core::DateTime::daysInMonth(year, month));
    core::DateTime n = core::DateTime::fromDate(year, month, day);
    n.hour = hour;
    n.minute = minute;
    n.second = d.second;
    std::time_t t = n.toTime(m_timeZone);
    if (t == -1 && !(year == 1969 && month == 12 && day == 31))
        return;
    // Kept to tell a real change from a spring back: with m_date at the minimum, an earlier day
    // clamps to the same value, so the wheels return and no action is sent.
    double before = m_date;
    m_date = clamp(double(t));
    showDate();
    if (m_date != before)
        sendActionsForControlEvents(ControlEventValueChanged);
}

} // namespace ui
