#pragma once

namespace quotesim {

// The exchanges' calendar: civil days (days since 1970-01-01) and yyyymmdd
// dates, and which of them trade. Weekends and the exchange holidays of the
// built-in list (New Year, Spring Festival, Qingming, Labour Day, Dragon
// Boat, Mid-Autumn, National Day) do not.
namespace calendar {

long civilOf(int yyyymmdd);
int dateOf(long civil);
// 0 Sunday .. 6 Saturday.
int weekdayOf(long civil);
bool isHoliday(long civil);
bool isTradingCivil(long civil);
inline bool isTradingDate(int yyyymmdd) { return isTradingCivil(civilOf(yyyymmdd)); }
// The nearest trading date strictly after / before a date.
int nextTradingDate(int yyyymmdd);
int previousTradingDate(int yyyymmdd);

} // namespace calendar
} // namespace quotesim
