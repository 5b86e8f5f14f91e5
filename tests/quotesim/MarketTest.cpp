// The market's figures hold together: the five-day volume is the mean of
// the days generated, history days keep their limit bands, recent listings
// have a short history, indexes follow their members, and funds and indexes
// have F10 texts.
#include "quotesim/Market.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

class MarketFigures : public ::testing::Test {
protected:
    // The market's time of day moves with this clock, so a fixed virtual time keeps each test at
    // the moment its options name.
    void SetUp() override { core::Clock::useVirtual(1000.0); }
    void TearDown() override { core::Clock::useReal(); }
    // The default time is 15:10, after the afternoon close, so the current day is complete. The
    // fixed seed makes the generated figures the same on each run.
    static quotesim::MarketOptions at(int date, int time = 15 * 3600 + 600, int years = 5) {
        quotesim::MarketOptions mo;
        mo.seed = 1;
        mo.date = date;
        mo.time = time;
        mo.historyYears = years;
        return mo;
    }
    static bool aShare(const quotesim::Security& s) {
        return s.type == 0x1101 || s.type == 0x1201 || s.type == 0x1206 || s.type == 0x120B;
    }
};

} // namespace

TEST_F(MarketFigures, TheVolumeRatioOfAnOrdinaryDayIsAboutOne) {
    quotesim::Market m(at(20240618));
    double sum = 0;
    int n = 0;
    for (const auto& s : m.securities()) {
        // INT_MIN marks a share with no listing day inside the history. The others start at their
        // listing day and may not have five earlier days to average.
        if (!aShare(s) || s.listedDay != INT_MIN)
            continue;
        const quotesim::DayData& today = m.day(s, m.now(s).day);
        if (today.suspended)
            continue;
        std::uint32_t five = m.fiveDayLots(s);
        // The value is a divisor below, so a zero has to stop the test here.
        ASSERT_GT(five, 0u) << s.code;
        // Volume is in shares and the five-day figure in lots: 1,200,000 shares in lots of 100
        // against a mean of 10,000 lots give 1.2. Single shares may stray far from 1; only the
        // average is held to the range.
        sum += static_cast<double>(today.volume) / s.hand / five;
        ++n;
    }
    ASSERT_GT(n, 150);
    EXPECT_GT(sum / n, 0.7);
    EXPECT_LT(sum / n, 1.4);

    // Exactly the mean of the five bars before today, in lots.
    const quotesim::Security& s = *m.findCode("600000");
    auto bars = m.dayBars(s, false);
    ASSERT_GE(bars.size(), 6u);
    double lots = 0;
    // The last bar is today and stays out: with 10 bars, k runs from 4 to 8. Fewer than 6 bars
    // would wrap the unsigned start index, hence the check above.
    for (std::size_t k = bars.size() - 6; k < bars.size() - 1; ++k)
        lots += static_cast<double>(bars[k].volume) / s.hand;
    // Rounding happens once, on the mean; rounding each day's lots first could give a different
    // number.
    EXPECT_EQ(m.fiveDayLots(s), static_cast<std::uint32_t>(std::round(lots / 5)));
}

TEST_F(MarketFigures, NoHistoryDayLeavesItsLimitBand) {
    quotesim::Market m(at(20240618, 15 * 3600 + 600, 1));
    // The counters also act as quotas: the first five 10 % shares and the first four 20 % shares
    // are examined, and each 5 % share.
    int special = 0, growth = 0, ordinary = 0;
    for (const auto& s : m.securities()) {
        // The special-treatment shares, a few of the growth board and a few
        // ordinary ones (each history is a year of generated days).
        if (!aShare(s) || (s.limit == 0.10 && ++ordinary > 5) || (s.limit == 0.20 && growth >= 4))
            continue;
        special += s.limit == 0.05;
        growth += s.limit == 0.20;
        auto bars = m.dayBars(s, false);
        for (std::size_t i = 1; i < bars.size(); ++i) {
            int d = quotesim::Market::dayOfDate(bars[i].date);
            // The band hangs on the previous close, so the loop starts at the second bar. An
            // ex-rights day first scales that close: 1000 with a factor of 0.5 gives 500, and with
            // a 10 % limit and a tick of 1 the day must stay within 449 and 551. The extra tick
            // allows for rounding of the limit prices.
            double ref = bars[i - 1].close;
            for (const auto& e : s.exRights)
                if (e.day == d)
                    ref *= e.factor;
            double up = ref * (1 + s.limit) + s.tick, down = ref * (1 - s.limit) - s.tick;
            ASSERT_LE(bars[i].high, up) << s.code << " " << bars[i].date;
            ASSERT_GE(bars[i].low, down) << s.code << " " << bars[i].date;
        }
    }
    EXPECT_GT(special, 0); // special treatment: 5 %
    EXPECT_GT(growth, 0);  // the growth board: 20 %
}

TEST_F(MarketFigures, RecentListingsHaveAShortHistory) {
    quotesim::Market m(at(20240618));
    int listed = 0;
    for (const auto& s : m.securities()) {
        if (s.listedDay == INT_MIN)
            continue;
        ++listed;
        auto bars = m.dayBars(s, false);
        ASSERT_FALSE(bars.empty());
        EXPECT_LE(bars.size(), 61u) << s.code;
        // History begins exactly on the listing day, and the day before it counts as not traded.
        EXPECT_EQ(quotesim::Market::dayOfDate(bars.front().date), s.listedDay) << s.code;
        EXPECT_FALSE(m.tradedOn(s, quotesim::Market::previousDay(s.listedDay)));
        EXPECT_EQ(m.firstDayOf(s), s.listedDay);
    }
    // Without this the loop could pass having checked nothing.
    EXPECT_GE(listed, 3);
}

TEST_F(MarketFigures, TheIndexFollowsItsMembers) {
    for (int date : {20240102, 20240311, 20240618, 20240903, 20241111}) {
        SCOPED_TRACE(date);
        quotesim::Market m(at(date));
        const quotesim::Security& idx = *m.findCode("1A0001");
        const auto& e = m.exchangeOf(idx);
        // Breadth and index bar must be read for the same day, so both use this number.
        int d = m.now(idx).day;
        const auto& b = m.breadth(e, d);
        double lead = b.lead.back();  // members' mean change, 1/10000
        const quotesim::DayData& dd = m.day(idx, d);
        double change = (static_cast<double>(dd.close) / dd.ref - 1) * 10000;
        // The allowance is a quarter of the members' change plus 40, in 1/10000. For a lead of 100
        // (1 %) the index may show 35 to 165; the fixed part keeps a nearly flat day from
        // demanding an exact match.
        EXPECT_NEAR(change, lead, std::fabs(lead) * 0.25 + 40);
    }
}

TEST_F(MarketFigures, ChineseMarketNamesAndF10ForFundsAndIndexes) {
    quotesim::Market m(at(20240618));
    EXPECT_EQ(m.exchanges()[0].groupName, "上海证券");
    EXPECT_EQ(m.exchanges()[1].groupName, "深圳证券");
    for (const auto& e : m.exchanges())
        EXPECT_LE(e.groupName.size(), 20u) << e.groupName;
    // The first title tells which set of texts was chosen: two indexes share one, and a stock has
    // its own.
    struct Case {
        const char* code;
        const char* first;
    } cases[] = {{"1A0001", "指数简介"}, {"2A01", "指数简介"}, {"600000", "公司概况"}};
    for (const Case& c : cases) {
        const quotesim::Security& s = *m.findCode(c.code);
        auto titles = m.f10Titles(s);
        ASSERT_FALSE(titles.empty()) << c.code;
        EXPECT_EQ(titles[0], c.first);
        EXPECT_NE(m.f10Text(s, 0).find(s.name), std::string::npos);
    }
    for (const auto& s : m.securities()) {
        // Only the first open fund is looked at, as the break below ends the search.
        if (s.kind != quotesim::Kind::OpenFund)
            continue;
        auto titles = m.f10Titles(s);
        ASSERT_FALSE(titles.empty());
        EXPECT_EQ(titles[0], "基金概况");
        EXPECT_NE(m.f10Text(s, 0).find("基金管理人"), std::string::npos);
        break;
    }
}
