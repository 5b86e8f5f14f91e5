/*
 * Checks times built from calendar fields, DOS words and raw seconds, then their formatting and
 * arithmetic, and last a map with string keys. Times are held as seconds since the epoch, so an
 * expected count is right for one zone only. The fixture therefore sets the zone before each time
 * test, and a test may switch it again before building its times. The map test needs no zone and
 * runs without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/QPVCVraMapPtrToPtr.h"
#include "base/QPVCVraTime.h"

namespace {

// Calendar results depend on the zone: every test runs in UTC+8 and puts the
// previous zone back.
class VraTime : public ::testing::Test {
protected:
    void SetUp() override { SetZone("Asia/Shanghai"); }
    void TearDown() override {
        // An unset TZ and an empty one mean different zones, so m_had records which it was.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library may go on using the old zone until tzset reads the variable again.
        tzset();
    }
    void SetZone(const char* zone) {
        // Only the first call saves. A test that switches zones calls this twice, and a second
        // save would record Asia/Shanghai as the zone to restore. The text is copied because
        // setenv may invalidate what getenv returned.
        if (!m_saved) {
            const char* old = std::getenv("TZ");
            m_had = old != nullptr;
            m_old = old ? old : "";
            m_saved = true;
        }
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool m_saved = false;
    bool m_had = false;
    std::string m_old;
};

int CurrentYear() {
    std::time_t now = std::time(nullptr);
    struct tm t {};
    localtime_r(&now, &t);
    return t.tm_year + 1900;
}

TEST_F(VraTime, FieldConstructorCorrectsOutOfRangeFields) {
    QPVCVraTime t(2010, 3, 5, 13, 17, 0, 0);
    // 13:17 in UTC+8 is 05:17 UTC: 14673 days of 86400 seconds plus 19020.
    EXPECT_EQ(t.m_time, 1267766220u);
    // A year out of range becomes the current one; a bad month or day, as below, becomes 1.
    EXPECT_EQ(QPVCVraTime(2100, 3, 5, 0, 0, 0, 0).GetYear(), CurrentYear());
    QPVCVraTime month13(2010, 13, 5, 0, 0, 0, 0);
    EXPECT_EQ(month13.GetMonth(), 1);
    QPVCVraTime day0(2010, 3, 0, 0, 0, 0, 0);
    EXPECT_EQ(day0.GetDay(), 1);
    QPVCVraTime april31(2010, 4, 31, 0, 0, 0, 0); // in range for the check, rolled over by the calendar
    EXPECT_EQ(april31.GetMonth(), 5);
    EXPECT_EQ(april31.GetDay(), 1);
    // Local midnight of 1 January 1970 in UTC+8 lies before the epoch.
    EXPECT_EQ(QPVCVraTime(1970, 1, 1, 0, 0, 0, 0).m_time, 1u);
}

// The date word 0x3C65 splits into 30 years after 1980, month 3 and day 5. The time word 0x6A1E
// splits into hour 13, minute 16 and 30 units of two seconds, and those 60 seconds carry into
// minute 17.
TEST_F(VraTime, DosDateAndTime) {
    // 5 March 2010, 13:16:60 -> 13:17:00 local.
    QPVCVraTime t(static_cast<uint16_t>(0x3C65), static_cast<uint16_t>(0x6A1E), 0);
    EXPECT_EQ(t.m_time, 1267766220u);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 17);
    EXPECT_EQ(t.GetSecond(), 0);
}

TEST_F(VraTime, FormatRunsNumbersTogether) {
    QPVCVraTime t(2010, 3, 5, 9, 7, 8, 0);
    // The formatted text is read back as a number: 2010, 3 and 5 without padding give 201035.
    EXPECT_EQ(t.GetTimeFormat("yMd"), 201035);
    EXPECT_EQ(t.GetTimeFormat("yyyyMMdd"), 20100305);
    EXPECT_EQ(t.GetTimeFormat("HHmm"), 907);        // leading zero of the text
    EXPECT_EQ(t.GetTimeFormat(nullptr), 201035978); // "yMdHms"
    EXPECT_EQ(QPVCVraTime(2010, 12, 25, 23, 59, 59, 0).GetTimeFormat(nullptr),
              INT32_MAX); // too long for 32 bits
    // The quoted x comes out as a letter, so the text does not start with a digit and reads as 0.
    EXPECT_EQ(t.GetTimeFormat("'x'y"), 0);
    EXPECT_EQ(t.GetDayOfWeek(), 5); // a Friday
    struct tm utc {};
    EXPECT_EQ(t.GetLocalTm(&utc), &utc);
    EXPECT_EQ(utc.tm_hour, 1); // broken down in UTC
    EXPECT_NE(t.GetLocalTm(nullptr), nullptr);

    QPVCVraTime unset;
    EXPECT_GE(unset.GetHour(), 0);
    EXPECT_NE(unset.m_time, 0u); // asking for a component set it to now
}

TEST_F(VraTime, DaylightSavingFlagFollowsTheCalendar) {
    SetZone("America/New_York");
    // 2010-07-01 12:00 is summer time: the flag 1 and "unknown" agree, 0 is an hour later.
    const QPVCVraTime summer(2010, 7, 1, 12, 0, 0, 1);
    const QPVCVraTime unknown(2010, 7, 1, 12, 0, 0, -1);
    const QPVCVraTime winter(2010, 7, 1, 12, 0, 0, 0);
    EXPECT_EQ(summer.m_time, unknown.m_time);
    // With flag 0, noon counts as standard time, UTC-5, which is 17:00 UTC; in summer time, UTC-4,
    // it is 16:00 UTC.
    EXPECT_EQ(winter.m_time, summer.m_time + 3600);
}

TEST_F(VraTime, ArithmeticAndSpans) {
    const QPVCVraTimeSpan span(1, 2, 3, 4);
    EXPECT_EQ(span.m_timeSpan, 86400u + 7200u + 180u + 4u);
    EXPECT_EQ(span.GetDays(), 1u);
    EXPECT_EQ(span.GetHours(), 2u);
    EXPECT_EQ(span.GetMinutes(), 3u);
    EXPECT_EQ(span.GetSeconds(), 4u);
    // The total is 93784 / 3600 = 26 whole hours, while GetHours gives only the 2 left over after
    // the day.
    EXPECT_EQ(span.GetTotalHours(), 26u);

    QPVCVraTime early(100u), late(200u);
    // spanmul subtracts its argument: 100 - 200 wraps to 4294967296 - 100.
    EXPECT_EQ(early.spanmul(late).m_timeSpan, 4294967196u); // wraps, unsigned
    EXPECT_EQ(late.spanmul(early).m_timeSpan, 100u);
    EXPECT_TRUE(late.big(early));
    EXPECT_TRUE(early.smallequa(early));
    EXPECT_EQ(early.add(QPVCVraTimeSpan(5u)).m_time, 105u);
    EXPECT_EQ(early.mul(QPVCVraTimeSpan(5u)).m_time, 95u);
    // add and mul return a new time and leave early alone; opadd below changes it in place.
    EXPECT_EQ(early.m_time, 100u);
    EXPECT_EQ(early.opadd(QPVCVraTimeSpan(5u)).m_time, 105u);
    EXPECT_EQ(early.m_time, 105u);
    QPVCVraTimeSpan s(10u);
    // Comparing addresses shows that opmul returns the object itself, not a copy; it subtracts in
    // place, 10 - 3 = 7.
    EXPECT_EQ(&s.opmul(QPVCVraTimeSpan(3u)), &s);
    EXPECT_EQ(s.m_timeSpan, 7u);
}

TEST(VraMap, EmptyMapAnswersNone) {
    QPVCVraMapPtrToPtr<> map;
    EXPECT_EQ(map.GetAt("A"), nullptr);
    // Removing a key that is not there still returns 1.
    EXPECT_EQ(map.RemoveKey("A"), 1);
    EXPECT_FALSE(map.GetAllKey().has_value());
    EXPECT_FALSE(map.GetAllValue().has_value());
    EXPECT_TRUE(map.IsEmpty());

    map.SetAt("PRICE", std::make_shared<QPVCHqDataBuffer>("1"));
    // The second PRICE replaces the first, so three calls leave two entries.
    map.SetAt("PRICE", std::make_shared<QPVCHqDataBuffer>("2"));
    map.SetAt("RATE", std::make_shared<QPVCHqDataBuffer>("0"));
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_STREQ(map.GetValueAt("PRICE")->m_lpszBuffer(), "2");
    EXPECT_EQ(map.GetValueAt(nullptr), nullptr);
    EXPECT_EQ(map.GetValueAt("\xC9\xCF"), nullptr); // not UTF-8
    EXPECT_TRUE(map.Lookup("RATE"));
    EXPECT_FALSE(map.Lookup("rate")); // keys compare by value, case included
    EXPECT_EQ(map.GetAllKey()->size(), 2u);
    map.RemoveKey("RATE");
    EXPECT_EQ(map.GetSize(), 1);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
}

} // namespace
