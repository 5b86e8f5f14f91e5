#pragma once
#include "platform/core/DateTime.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// As the screens number them.
enum class DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

// A date chooser of wheels: year, month and day (plus hour and minute in the
// modes with a time). Dates are seconds since 1970 (UTC), shown in the
// picker's time zone (the dates' zone, core::DateTime::localZone(), unless
// set; "" follows TZ). A change by the user sends the value-changed action; a
// date outside the minimum and maximum springs back to the nearest one allowed.
class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
public:
    explicit DatePicker(const Rect& frame = Rect(0, 0, 320, 216));

    DatePickerMode datePickerMode() const { return m_mode; }
    void setDatePickerMode(DatePickerMode m);

    double date() const { return m_date; }
    void setDate(double secondsSince1970, bool animated = false);
    std::optional<double> minimumDate() const { return m_min; }
    void setMinimumDate(std::optional<double> d);
    std::optional<double> maximumDate() const { return m_max; }
    void setMaximumDate(std::optional<double> d);
    // Minutes between rows of the minute wheel (1..30, a divisor of 60).
    int minuteInterval() const { return m_minuteInterval; }
    void setMinuteInterval(int minutes);
    // Recorded for the screens that set it; the wheels always show Chinese
    // numerals ("2024年", "3月", "9日").
    const std::string& localeIdentifier() const { return m_locale; }
    void setLocaleIdentifier(const std::string& l) { m_locale = l; }
    // The zone the wheels show the date in (a name as TZ takes it); the date
    // itself stays the same moment.
    const std::string& timeZoneName() const { return m_timeZone; }
    void setTimeZoneName(const std::string& z);

    // The wheels (for gestures and tests).
    PickerView& picker() { return *m_picker; }
    // The component of each field in the current mode, -1 when not shown.
    int componentForYear() const;
    int componentForMonth() const;
    int componentForDay() const;
    int componentForHour() const;
    int componentForMinute() const;

    void layoutSubviews() override;

private:
    enum class Field { Year, Month, Day, Hour, Minute };
    // PickerViewDataSource / PickerViewDelegate
    int numberOfComponentsInPickerView(PickerView&) override;
    int numberOfRowsInComponent(PickerView&, int component) override;
    std::string titleForRow(PickerView&, int row, int component) override;
    void didSelectRow(PickerView&, int row, int component) override;

    std::optional<Field> fieldOf(int component) const;
    int componentOf(Field f) const;
    int firstYear() const;
    int lastYear() const;
    double clamp(double d) const;
    core::DateTime local(double t) const;
    void showDate();

    std::shared_ptr<PickerView> m_picker;
    DatePickerMode m_mode = DatePickerMode::DateAndTime;
    double m_date = 0;
    std::optional<double> m_min, m_max;
    int m_minuteInterval = 1;
    std::string m_locale;
    std::string m_timeZone = core::DateTime::localZone();
};

} // namespace ui
