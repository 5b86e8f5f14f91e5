/*
 * Turns yyyymmdd dates into day counts from 1970-01-01 and back, and decides which days trade.
 * civilOf and dateOf convert between the two forms; the weekday and the holiday set are both
 * looked up by day count, so stepping over a month or year end is plain addition. isTradingCivil
 * joins the two tests, and the next and previous date searches walk one day at a time until it
 * agrees. The holiday set is built once, at the first question, from fixed rules and the lunar
 * table.
 */
#include "Calendar.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace quotesim::calendar {

namespace {

long daysFromCivil(int y, int m, int d) {
    // The year is made to start in March, which puts the leap day last: 1970-01-01 counts as day
    // 306 of 1969 and comes out as 0.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The lunar feasts by year: Spring Festival (the new year's first day),
// Dragon Boat and Mid-Autumn, as yyyymmdd.
struct Lunar {
    int springFestival, dragonBoat, midAutumn;
};
// Years without a row here get no lunar holidays, only the fixed ones below.
const Lunar kLunar[] = {
    {20150219, 20150620, 20150927}, {20160208, 20160609, 20160915}, {20170128, 20170530, 20171004},
    {20180216, 20180618, 20180924}, {20190205, 20190607, 20190913}, {20200125, 20200625, 20201001},
    {20210212, 20210614, 20210921}, {20220201, 20220603, 20220910}, {20230122, 20230622, 20230929},
    {20240210, 20240610, 20240917}, {20250129, 20250531, 20251006}, {20260217, 20260619, 20260925},
    {20270206, 20270609, 20270915}, {20280126, 20280528, 20281003}, {20290213, 20290616, 20290922},
    {20300203, 20300605, 20300912},
};

// A one-day feast that falls on a weekend is made up on the Monday after.
long observed(long civil) {
    int w = weekdayOf(civil);
    return w == 6 ? civil + 2 : w == 0 ? civil + 1 : civil;
}

const std::set<long>& holidays() {
    static const std::set<long> set = [] {
        std::set<long> h;
        auto span = [&h](long from, int days) {
            for (int i = 0; i < days; ++i)
                h.insert(from + i);
        };
        for (int y = 1990; y <= 2037; ++y) {
            h.insert(observed(daysFromCivil(y, 1, 1)));
            h.insert(observed(daysFromCivil(y, 4, y % 4 <= 1 ? 4 : 5)));
            span(daysFromCivil(y, 5, 1), 5);
            span(daysFromCivil(y, 10, 1), 7);
        }
        for (const Lunar& l : kLunar) {
            // The seven days start on the eve: 20240210 closes 9 to 15 February.
            span(civilOf(l.springFestival) - 1, 7);
            h.insert(observed(civilOf(l.dragonBoat)));
            h.insert(observed(civilOf(l.midAutumn)));
        }
        return h;
    }();
    return set;
}

} // namespace

long civilOf(int d) { return daysFromCivil(d / 10000, d / 100 % 100, d % 100); }

int dateOf(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long yy = yoe + era * 400;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    int y = static_cast<int>(yy + (m <= 2));
    return y * 10000 + m * 100 + d;
}

int weekdayOf(long civil) {
    // C++ keeps the sign of the dividend, so days before 1970 need the added 7.
    long w = (civil + 4) % 7; // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w);
}

bool isHoliday(long civil) { return holidays().count(civil) != 0; }

bool isTradingCivil(long civil) {
    int w = weekdayOf(civil);
    return w != 0 && w != 6 && !isHoliday(civil);
}

int nextTradingDate(int d) {
    long c = civilOf(d) + 1;
    while (!isTradingCivil(c))
        ++c;
    return dateOf(c);
}

int previousTradingDate(int d) {
    long c = civilOf(d) - 1;
    while (!isTradingCivil(c))
        --c;
    return dateOf(c);
}

} // namespace quotesim::calendar
