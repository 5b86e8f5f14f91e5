// The market's trading calendar: weekends and exchange holidays do not
// trade, history skips them, and the clock on a holiday shows the last
// trading day closed.
#include "quotesim/Calendar.h"
#include "quotesim/Market.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

class MarketCalendar : public ::testing::Test {
protected:
    void SetUp() override { core::Clock::useVirtual(1000.0); }
    void TearDown() override { core::Clock::useReal(); }
};

} // namespace

TEST(Calendar, HolidaysAndWeekendsDoNotTrade) {
    struct Case {
        int date;
        bool trades;
    } cases[] = {
        {20240101, false}, // New Year's Day
        {20240102, true},  {20240209, false}, // Spring Festival's eve
        {20240215, false}, {20240219, true},  {20240404, false}, // Qingming
        {20240501, false}, {20240503, false}, {20240506, true},  {20240610, false}, // Dragon Boat
        {20240917, false}, // Mid-Autumn
        {20240930, true},  {20241001, false}, {20241007, false}, {20241008, true},
        {20240622, false}, // a Saturday
        {20240623, false}, // a Sunday
        {20220101, false}, // a Saturday New Year: no Monday trading either
        {20220103, false}, {20220104, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotesim::calendar::isTradingDate(c.date), c.trades) << c.date;
    EXPECT_EQ(quotesim::calendar::nextTradingDate(20240930), 20241008);
    EXPECT_EQ(quotesim::calendar::previousTradingDate(20241008), 20240930);
    EXPECT_EQ(quotesim::calendar::nextTradingDate(20240621), 20240624); // over a weekend
}

TEST_F(MarketCalendar, HistorySkipsHolidaysAndCoversSixtyMonths) {
    quotesim::MarketOptions mo;
    mo.date = 20241008;
    mo.time = 10 * 3600;
    quotesim::Market m(mo);
    EXPECT_EQ(quotesim::Market::dayOfDate(20241001), INT_MIN);
    EXPECT_NE(quotesim::Market::dayOfDate(20240930), INT_MIN);
    const quotesim::Security& s = *m.findCode("600000");
    auto bars = m.dayBars(s, false);
    ASSERT_FALSE(bars.empty());
    std::set<int> months;
    int last = 0;
    for (const auto& b : bars) {
        EXPECT_TRUE(quotesim::calendar::isTradingDate(b.date)) << b.date;
        EXPECT_GT(b.date, last);
        last = b.date;
        months.insert(b.date / 100);
    }
    EXPECT_EQ(bars.back().date, 20241008);
    EXPECT_GE(months.size(), 61u);
    // The day after a holiday starts from the close before it.
    const quotesim::DayData& before = m.day(s, quotesim::Market::dayOfDate(20240930));
    const quotesim::DayData& after = m.day(s, quotesim::Market::dayOfDate(20241008));
    EXPECT_EQ(after.ref, before.close);

    quotesim::MarketOptions shorter = mo;
    shorter.historyYears = 1;
    quotesim::Market one(shorter);
    auto fewer = one.dayBars(*one.findCode("600000"), false);
    EXPECT_LT(fewer.size(), 270u);
    EXPECT_GT(fewer.size(), 200u);
}

TEST_F(MarketCalendar, OnAHolidayTheMarketShowsTheLastTradingDayClosed) {
    quotesim::MarketOptions mo;
    mo.date = 20241003;
    mo.time = 10 * 3600;
    quotesim::Market m(mo);
    quotesim::MarketTime t = m.now(m.exchanges()[0]);
    EXPECT_FALSE(t.open);
    EXPECT_EQ(t.date, 20240930);
    EXPECT_EQ(t.elapsed, m.exchanges()[0].totalMinutes * 60);
    int date = 0, seconds = 0;
    m.clock(date, seconds);
    EXPECT_EQ(date, 20241003);
    EXPECT_EQ(seconds, 10 * 3600);
    // Five days on: the first trading day after the holiday.
    core::Clock::advance(5 * 86400.0);
    t = m.now(m.exchanges()[0]);
    EXPECT_TRUE(t.open);
    EXPECT_EQ(t.date, 20241008);
}
