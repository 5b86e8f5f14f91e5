/*
 * Converts between POSIX times and calendar fields, and does date arithmetic, by passing the
 * fields through the C library's struct tm. Conversions that name a zone swap the TZ variable for
 * the duration of one call; the others use whatever TZ holds. The current date comes from Clock's
 * wall time, read in the stored zone name. When mktime cannot represent a date, the arithmetic
 * falls back to the plain fields.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Clock.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>

namespace core {

namespace {

std::tm toTm(const DateTime& d) {
    std::tm tm{};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1; // let mktime decide from TZ
    tm.tm_wday = -1;  // stays -1 when mktime fails (its -1 result is also a real time)
    return tm;
}

// On success tm is normalised in place and its weekday and offset are filled in; out is written
// only then.
bool localMktime(std::tm& tm, std::time_t* out = nullptr) {
    tm.tm_wday = -1;
    std::time_t t = ::mktime(&tm);
    if (tm.tm_wday < 0)
        return false;
    if (out)
        *out = t;
    return true;
}

DateTime fromTm(const std::tm& tm) {
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    d.utcOffset = tm.tm_gmtoff;
    return d;
}

// Makes a zone the local one for its lifetime, then puts TZ back as it was.
// The C library knows zones only through TZ (and g++ 12 has no std::chrono
// zones); the program converts on its one main thread, so the swap is not seen.
class ZoneScope {
public:
    explicit ZoneScope(const std::string& zone) {
        if (zone.empty())
            return;
        const char* old = std::getenv("TZ");
        if (old && zone == old)
            return;
        m_active = true;
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (old)
            m_old = std::string(old);
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ZoneScope() {
        if (!m_active)
            return;
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool m_active = false;
    // Empty means TZ was not set at all; the destructor must then unset it, since an empty TZ
    // would select UTC.
    std::optional<std::string> m_old;
};

} // namespace

DateTime DateTime::fromTime(std::time_t t, const std::string& zone) {
    ZoneScope scope(zone);
    // The result is built before scope is destroyed, so the conversion still sees the requested
    // zone.
    return fromTime(t);
}

std::time_t DateTime::toTime(const std::string& zone) const {
    ZoneScope scope(zone);
    return toTime();
}

DateTime DateTime::fromTime(std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm))
        return DateTime{};
    return fromTm(tm);
}

DateTime DateTime::now() {
    // Until setLocalZone() runs, the default zone name is not in TZ, so the zone is passed
    // explicitly.
    return fromTime(static_cast<std::time_t>(Clock::wallTime()), localZone());
}

namespace {
std::string& zoneName() {
    static std::string z = "Asia/Shanghai";
    return z;
}
} // namespace

const std::string& DateTime::localZone() { return zoneName(); }

bool DateTime::setLocalZone(const std::string& zone) {
    if (zone.empty() || zone.size() > 64 || zone.find("..") != std::string::npos)
        return false;
    for (char c : zone) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                  c == '_' || c == '+' || c == '-' || c == ':';
        if (!ok)
            return false;
    }
    zoneName() = zone;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
    return true;
}

DateTime DateTime::today() {
    DateTime d = now();
    return fromDate(d.year, d.month, d.day);
}

DateTime DateTime::fromDate(int year, int month, int day) {
    DateTime d;
    d.year = year;
    d.month = month;
    d.day = day;
    if (isValidDate(year, month, day)) {
        // Weekday by Sakamoto's method: exact for any Gregorian date, no time zone needed.
        static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
        // January and February count as months of the previous year, which puts the leap day at
        // the end of the counted year.
        int y = month < 3 ? year - 1 : year;
        // For 2024-01-31, y is 2023 and the sum is 2023 + 505 - 20 + 5 + 0 + 31 = 2544, which
        // leaves 3, a Wednesday. The second modulo keeps the result in 0..6 for negative years.
        d.weekday = ((y + y / 4 - y / 100 + y / 400 + t[month - 1] + day) % 7 + 7) % 7;
        std::tm tm = toTm(d);
        if (localMktime(tm))
            d.utcOffset = tm.tm_gmtoff;
    }
    return d;
}

DateTime DateTime::fromYmd(int yyyymmdd) {
    return fromDate(yyyymmdd / 10000, (yyyymmdd / 100) % 100, yyyymmdd % 100);
}

std::time_t DateTime::toTime() const {
    std::tm tm = toTm(*this);
    std::time_t t = -1;
    return localMktime(tm, &t) ? t : static_cast<std::time_t>(-1);
}

DateTime DateTime::normalised() const {
    std::tm tm = toTm(*this);
    if (!localMktime(tm))
        return *this;
    return fromTm(tm);
}

std::string DateTime::format(const char* pattern) const {
    if (!pattern || !*pattern)
        return {};
    std::tm tm = toTm(*this);
    // mktime works on a copy, so the fields stay as given if it fails.
    std::tm norm = tm;
    if (localMktime(norm))
        tm = norm;
    else {
        // toTm() left the weekday at -1, which strftime cannot name, so the stored derived fields
        // are used.
        tm.tm_wday = weekday;
        tm.tm_gmtoff = utcOffset;
    }
    char buf[256];
    std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

DateTime DateTime::addingDays(int days) const {
    // Work on the calendar fields through mktime: it carries the day over
    // months and years and keeps the wall-clock time across DST changes.
    std::tm tm = toTm(*this);
    tm.tm_mday += days;
    if (!localMktime(tm)) {
        // Without mktime nothing carries over, so the day may lie outside its month here.
        DateTime d = *this;
        d.day += days;
        return d;
    }
    return fromTm(tm);
}

DateTime DateTime::addingMonths(int months) const {
    long total = static_cast<long>(year) * 12 + (month - 1) + months;
    // Rounds towards minus infinity so that the month stays in 1..12: a total of -1 gives year -1,
    // month 12.
    int y = static_cast<int>(total >= 0 ? total / 12 : (total - 11) / 12);
    int m = static_cast<int>(total - static_cast<long>(y) * 12) + 1;
    DateTime d = *this;
    d.year = y;
    d.month = m;
    int dim = daysInMonth(y, m);
    // Clamping must come before normalising. 2024-01-31 plus one month becomes February 29; left
    // at 31, mktime would carry it to March 2.
    if (d.day > dim)
        d.day = dim;
    return d.normalised();
}

bool DateTime::isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12)
        return 0;
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

bool DateTime::isValidDate(int y, int m, int d) {
    // An invalid month has 0 days, so every day fails the test.
    return d >= 1 && d <= daysInMonth(y, m);
}

bool DateTime::isValid() const {
    // Second 60 is allowed for leap seconds.
    return isValidDate(year, month, day) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
           second >= 0 && second <= 60;
}

bool DateTime::operator==(const DateTime& o) const {
    // The offset is ignored, so both passes of an hour repeated at the end of daylight saving
    // compare equal.
    return std::tie(year, month, day, hour, minute, second) ==
           std::tie(o.year, o.month, o.day, o.hour, o.minute, o.second);
}

bool DateTime::operator<(const DateTime& o) const {
    return std::tie(year, month, day, hour, minute, second) <
           std::tie(o.year, o.month, o.day, o.hour, o.minute, o.second);
}

} // namespace core
