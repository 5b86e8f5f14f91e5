/*
 * Turns calendar fields, packed DOS dates or the wall clock into a 32-bit count of seconds since
 * 1970, and turns that count back into numbers by pattern. The field and DOS constructors both go
 * through LocalToSeconds, which reads the fields as local time and never yields 0. That matters
 * because GetTimeFormat takes an m_time of 0 to mean unset and stores the current time there.
 */
#include "base/QPVCVraTime.h"

#include "platform/core/Clock.h"

#include <cctype>
#include <string>

namespace {

int CurrentYear() {
    const auto now = static_cast<std::time_t>(core::Clock::wallTime());
    struct tm local {};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// A year, month or day out of range is replaced on its own: year 2040 becomes the current year,
// month 13 becomes January. Hour, minute and second are passed on unchecked, and mktime carries
// any excess, so hour 25 lands on the next day and 31 April becomes 1 May.
uint32_t LocalToSeconds(int year, int month, int day, int hour, int minute, int second, int dst) {
    if (year < 1970 || year > 2038)
        year = CurrentYear();
    if (month < 1 || month > 12)
        month = 1;
    if (day < 1 || day > 31)
        day = 1;
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 leaves it to the C library to decide whether daylight saving applies.
    t.tm_isdst = dst < 0 ? -1 : (dst > 0 ? 1 : 0);
    const std::time_t secs = std::mktime(&t);
    if (secs < 1) // before 1970 (or not representable)
        return 1;
    if (secs > static_cast<std::time_t>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<uint32_t>(secs);
}

// The number, padded with zeros to the width of its pattern letters.
void AppendNumber(std::string& out, long value, int width) {
    const std::string digits = std::to_string(value);
    // The width is a minimum: 7 at width 2 gives "07", 2024 at width 1 stays "2024".
    if (width > static_cast<int>(digits.size()))
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

} // namespace

QPVCVraTime::QPVCVraTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
    : m_time(LocalToSeconds(nYear, nMonth, nDay, nHour, nMin, nSec, nDST)) {}

// The date packs 7 bits of years since 1980, 4 of month and 5 of day; the time holds seconds
// halved. 0x586F and 0x6A95 give 2024-03-15 13:20:42.
QPVCVraTime::QPVCVraTime(uint16_t wDosDate, uint16_t wDosTime, int nDST)
    : m_time(LocalToSeconds(1980 + (wDosDate >> 9), (wDosDate >> 5) & 0x0F, wDosDate & 0x1F, wDosTime >> 11,
                            (wDosTime >> 5) & 0x3F, (wDosTime & 0x1F) * 2, nDST)) {}

QPVCVraTime QPVCVraTime::GetCurrentTime() {
    const auto now = static_cast<std::time_t>(core::Clock::wallTime());
    return QPVCVraTime(now > 0 ? static_cast<uint32_t>(now) : 0u);
}

// Builds text from runs of equal pattern letters, then answers its leading digits as a number. On
// 5 March 2024 "yyyyMMdd" gives 20240305; at 09:05 "HHmm" gives 905, as the leading zero is lost.
int32_t QPVCVraTime::GetTimeFormat(const char* szPattern) {
    if (m_time == 0)
        m_time = GetCurrentTime().m_time;
    const char* pattern = (szPattern && *szPattern) ? szPattern : "yMdHms";
    const std::time_t t = static_cast<std::time_t>(m_time);
    struct tm local {};
    localtime_r(&t, &local);

    std::string text;
    for (const char* p = pattern; *p;) {
        const char c = *p;
        int run = 0;
        while (p[run] == c)
            ++run;
        switch (c) {
        case 'y':
            // Only exactly two letters shorten the year; "y" and "yyy" both give 2024.
            if (run == 2)
                AppendNumber(text, (local.tm_year + 1900) % 100, 2);
            else
                AppendNumber(text, local.tm_year + 1900, run);
            break;
        case 'M':
            AppendNumber(text, local.tm_mon + 1, run);
            break;
        case 'd':
            AppendNumber(text, local.tm_mday, run);
            break;
        case 'H':
            AppendNumber(text, local.tm_hour, run);
            break;
        case 'm':
            AppendNumber(text, local.tm_min, run);
            break;
        case 's':
            AppendNumber(text, local.tm_sec, run);
            break;
        case 'e':
            // tm_wday starts at 0 for Sunday, so Sunday is 1 and Saturday 7.
            AppendNumber(text, local.tm_wday + 1, run);
            break;
        default:
            text.append(static_cast<std::size_t>(run), c);
            break;
        }
        p += run;
    }

    int64_t value = 0;
    for (char c : text) {
        // Parsing ends at the first character that is not a digit, so "HH:mm" yields only the
        // hour.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = value * 10 + (c - '0');
        // Checked after each digit, so long text cannot overflow the 64-bit sum.
        if (value > INT32_MAX)
            return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

struct tm* QPVCVraTime::GetLocalTm(struct tm* pTm) const {
    // Used when pTm is null. The next such call on the same thread overwrites it, so copy the
    // result to keep it.
    thread_local struct tm own {};
    struct tm* out = pTm ? pTm : &own;
    const std::time_t t = static_cast<std::time_t>(m_time);
    gmtime_r(&t, out);
    return out;
}
