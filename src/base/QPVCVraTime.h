#pragma once
#include <cstdint>
#include <ctime>

#include "base/QPVCVraTimeSpan.h"

// A point in time: seconds since 1970-01-01 00:00 UTC (unsigned 32-bit; 0 =
// not set), with calendar components in the local time zone (TZ).
class QPVCVraTime {
public:
    uint32_t m_time = 0;

    QPVCVraTime() = default;
    explicit QPVCVraTime(uint32_t nSeconds) : m_time(nSeconds) {}
    // Local time of these fields. A year outside 1970-2038 becomes the current
    // year, a month outside 1-12 January, a day outside 1-31 the 1st; nDST is
    // 1 summer time, 0 not, negative unknown. A moment before 1970 is stored
    // as 1 (0 would mean "not set").
    QPVCVraTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST);
    // MS-DOS date and time words, converted like the form above.
    QPVCVraTime(uint16_t wDosDate, uint16_t wDosTime, int nDST);

    static QPVCVraTime GetCurrentTime();

    void setM_time(uint32_t n) { m_time = n; }
    uint32_t GetTime() const { return m_time; }
    QPVCVraTime set(uint32_t nSeconds) {
        m_time = nSeconds;
        return *this;
    }

    // The local time formatted with the date pattern (default "yMdHms"; y M d
    // H m s e, repeated letters pad), read back as the integer of its leading
    // digits (INT32_MAX when that does not fit). A time of 0 first becomes now.
    int32_t GetTimeFormat(const char* szPattern);
    int32_t GetYear() { return GetTimeFormat("y"); }
    int32_t GetMonth() { return GetTimeFormat("M"); }
    int32_t GetDay() { return GetTimeFormat("d"); }
    int32_t GetHour() { return GetTimeFormat("H"); }
    int32_t GetMinute() { return GetTimeFormat("m"); }
    int32_t GetSecond() { return GetTimeFormat("s"); }
    // 0 = Sunday .. 6 = Saturday.
    int32_t GetDayOfWeek() { return GetTimeFormat("e") - 1; }
    // The broken-down UTC time, copied into pTm and returned; without a record,
    // a per-thread one.
    struct tm* GetLocalTm(struct tm* pTm) const;

    bool big(const QPVCVraTime& o) const { return m_time > o.m_time; }
    bool small(const QPVCVraTime& o) const { return m_time < o.m_time; }
    bool bigequa(const QPVCVraTime& o) const { return m_time >= o.m_time; }
    bool smallequa(const QPVCVraTime& o) const { return m_time <= o.m_time; }
    bool equa(const QPVCVraTime& o) const { return m_time == o.m_time; }
    bool noequa(const QPVCVraTime& o) const { return m_time != o.m_time; }

    QPVCVraTime add(const QPVCVraTimeSpan& span) const { return QPVCVraTime(m_time + span.m_timeSpan); }
    QPVCVraTime mul(const QPVCVraTimeSpan& span) const { return QPVCVraTime(m_time - span.m_timeSpan); }
    QPVCVraTime opadd(const QPVCVraTimeSpan& span) {
        m_time += span.m_timeSpan;
        return *this;
    }
    QPVCVraTime opmul(const QPVCVraTimeSpan& span) {
        m_time -= span.m_timeSpan;
        return *this;
    }
    QPVCVraTimeSpan spanmul(const QPVCVraTime& o) const { return QPVCVraTimeSpan(m_time - o.m_time); }
};
