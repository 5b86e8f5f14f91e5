#pragma once
#include <ctime>
#include <string>

namespace core {

// A local calendar date and time in the zone named by TZ (localtime_r /
// mktime), or in a zone named by the caller. Plain fields; month 1-12, day
// 1-31, weekday 0 = Sunday .. 6.
struct DateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;    // derived; filled by fromTime()/normalised()
    long utcOffset = 0; // seconds east of UTC at this time; derived like weekday

    // Local time of a POSIX time.
    static DateTime fromTime(std::time_t t);
    // The time in a named zone ("Asia/Shanghai", or any other value TZ takes;
    // a name the system does not know is UTC, as with TZ); "" is the TZ zone.
    static DateTime fromTime(std::time_t t, const std::string& zone);
    // The wall clock (core::Clock::wallTime) in the dates' zone, for "today's
    // date" only (never for timing).
    static DateTime now();
    // Midnight of the day of now().
    static DateTime today();

    // The zone of the dates the user sees and the queries send ("Asia/Shanghai"
    // unless set): the date picker, "today" and the screens use it. Setting it
    // also makes it the process's local zone (TZ), so that every local-time
    // conversion agrees. A name with other characters than letters, digits and
    // "/_+-:" (or "..") is refused (false) and the zone stays.
    static const std::string& localZone();
    static bool setLocalZone(const std::string& zone);
    // Year, month and day only (time 00:00:00), with weekday filled in.
    static DateTime fromDate(int year, int month, int day);
    // 20240131 -> 2024-01-31 00:00:00; an invalid date gives the invalid fields as they are.
    static DateTime fromYmd(int yyyymmdd);

    // POSIX time of these fields as local time (mktime; out-of-range fields
    // carry over as mktime does); -1 when not representable.
    std::time_t toTime() const;
    // The same with these fields read in a named zone (as fromTime(t, zone)).
    std::time_t toTime(const std::string& zone) const;
    // The same moment with every field in range and weekday/utcOffset filled.
    DateTime normalised() const;
    int ymd() const { return year * 10000 + month * 100 + day; }

    // strftime pattern, e.g. "%Y-%m-%d %H:%M:%S %z"; "" when the result does not fit 256 bytes.
    std::string format(const char* pattern) const;

    // Calendar arithmetic in local time; the time of day is kept (across
    // daylight-saving changes too).
    DateTime addingDays(int days) const;
    DateTime addingMonths(int months) const; // day clamped to the new month's length

    // True when every field is in range (and day exists in that month).
    bool isValid() const;
    static bool isValidDate(int year, int month, int day);
    static bool isLeapYear(int year);
    // 0 for a month outside 1-12.
    static int daysInMonth(int year, int month);

    // Compare calendar fields (not the derived ones).
    bool operator==(const DateTime& o) const;
    bool operator!=(const DateTime& o) const { return !(*this == o); }
    bool operator<(const DateTime& o) const;
};

} // namespace core
