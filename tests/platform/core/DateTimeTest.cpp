/*
 * Checks calendar fields, zone conversions, date arithmetic and validity against fixed moments.
 * Results in local time depend on the TZ variable, which belongs to the whole process, so the
 * tests that rely on it hold a ZoneGuard for their scope. Conversions that name a zone are checked
 * for a second thing: the process's own zone must be the same afterwards.
 */
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using core::DateTime;

// Runs the test body in a given zone and restores the previous one.
class ZoneGuard {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv. tzset
    // makes the C library take up the new zone.
    explicit ZoneGuard(const char* tz) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ZoneGuard() {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Tells a TZ that was not set from one that was set but empty; the destructor must unset the
    // first and restore the second.
    bool m_had = false;
    std::string m_old;
};

TEST(DateTime, LocalFieldsFollowTheZone) {
    ZoneGuard tz("Asia/Shanghai");
    // 2024-02-29 16:30:05 UTC is 2024-03-01 00:30:05 in Shanghai (UTC+8).
    const std::time_t t = 1709224205;
    DateTime d = DateTime::fromTime(t);
    EXPECT_EQ(d.ymd(), 20240301);
    EXPECT_EQ(d.hour, 0);
    EXPECT_EQ(d.minute, 30);
    EXPECT_EQ(d.weekday, 5); // Friday
    EXPECT_EQ(d.utcOffset, 8 * 3600);
    EXPECT_EQ(d.toTime(), t);
    EXPECT_EQ(d.format("%Y-%m-%d %H:%M:%S %z"), "2024-03-01 00:30:05 +0800");
    EXPECT_EQ(DateTime::fromDate(2024, 3, 1).weekday, 5);
    // Midnight in Shanghai lies 30 minutes and 5 seconds before t: 1709224205 - 1805 = 1709222400.
    EXPECT_EQ(DateTime::fromYmd(20240301).toTime(), t - 30 * 60 - 5);
}

TEST(DateTime, ConversionsInANamedZoneLeaveTZAsItWas) {
    const std::time_t t = 1709224205; // 2024-02-29 16:30:05 UTC
    // The empty entry stands for no TZ at all. The guard first sets it to "", the next lines
    // remove it, and at the end of the pass the guard puts back what was there before.
    for (const char* outer : {"UTC", ""}) {
        ZoneGuard tz(outer);
        if (!*outer)
            ::unsetenv("TZ"), ::tzset(); // no TZ at all (UTC here)
        DateTime sh = DateTime::fromTime(t, "Asia/Shanghai");
        EXPECT_EQ(sh.ymd(), 20240301) << outer;
        EXPECT_EQ(sh.hour, 0);
        EXPECT_EQ(sh.utcOffset, 8 * 3600);
        EXPECT_EQ(sh.toTime("Asia/Shanghai"), t);
        EXPECT_EQ(DateTime::fromDate(2024, 3, 1).toTime("Asia/Shanghai"), t - 30 * 60 - 5);
        // The process's own zone is untouched.
        EXPECT_EQ(DateTime::fromTime(t).ymd(), 20240229);
        EXPECT_EQ(DateTime::fromTime(t).hour, 16);
        EXPECT_EQ(DateTime::fromTime(t, "").hour, 16); // "" is the TZ zone
        // An unset TZ must come back unset, not as an empty string, hence the check for null.
        if (*outer)
            EXPECT_STREQ(std::getenv("TZ"), outer);
        else
            EXPECT_EQ(std::getenv("TZ"), nullptr);
    }
    // A zone's own rules, daylight saving included.
    ZoneGuard tz("Asia/Shanghai");
    // Both moments are noon UTC on the first of the month, and New York is four hours behind in
    // summer and five in winter, whatever the process's zone.
    EXPECT_EQ(DateTime::fromTime(1719835200, "America/New_York").utcOffset, -4 * 3600); // July 2024
    EXPECT_EQ(DateTime::fromTime(1704110400, "America/New_York").utcOffset, -5 * 3600); // January 2024
}

TEST(DateTime, CalendarArithmetic) {
    ZoneGuard tz("Asia/Shanghai");
    DateTime d = DateTime::fromDate(2023, 12, 31);
    d.hour = 9;
    DateTime n = d.addingDays(1);
    EXPECT_EQ(n.ymd(), 20240101);
    EXPECT_EQ(n.hour, 9);
    EXPECT_EQ(n.weekday, 1);
    EXPECT_EQ(DateTime::fromDate(2024, 3, 1).addingDays(-1).ymd(), 20240229);
    EXPECT_EQ(DateTime::fromDate(2023, 3, 1).addingDays(-1).ymd(), 20230228);
    // February has no 31st, so the day is cut to the month's last, the 29th in 2024, and does not
    // run over into March.
    EXPECT_EQ(DateTime::fromDate(2024, 1, 31).addingMonths(1).ymd(), 20240229);
    EXPECT_EQ(DateTime::fromDate(2024, 1, 15).addingMonths(-13).ymd(), 20221215);
}

// A day is added on the calendar, not as 24 hours. Clocks skip from 2:00 to 3:00 on 10 March 2024,
// so noon to noon is only 23 hours.
TEST(DateTime, KeepsWallClockAcrossDaylightSaving) {
    ZoneGuard tz("America/New_York");
    DateTime d = DateTime::fromDate(2024, 3, 9);
    d.hour = 12;
    DateTime n = d.addingDays(1); // the night of the spring change
    EXPECT_EQ(n.ymd(), 20240310);
    EXPECT_EQ(n.hour, 12);
    EXPECT_EQ(n.toTime() - d.toTime(), 23 * 3600);
}

// 1900 and 2000 test the century rule: a year divisible by 100 is a leap year only if 400 divides
// it as well.
TEST(DateTime, Validity) {
    struct Case {
        int y, m, d;
        bool ok;
    } cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false},
        {2000, 2, 29, true},  {2024, 4, 31, false}, {2024, 12, 31, true},
        {2024, 13, 1, false}, {2024, 0, 1, false},  {2024, 1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTime::isValidDate(c.y, c.m, c.d), c.ok) << c.y << "-" << c.m << "-" << c.d;
    DateTime t = DateTime::fromDate(2024, 1, 1);
    // The fields can be set to anything; isValid is what finds an hour outside 0 to 23.
    t.hour = 24;
    EXPECT_FALSE(t.isValid());
    EXPECT_EQ(DateTime::daysInMonth(2024, 13), 0);
}

} // namespace
