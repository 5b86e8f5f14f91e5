// The brokerage on the quote market's clock and calendar: orders are taken
// inside the sessions of trading days only, and the day rolls (T+1) by the
// simulated clock, holidays skipped.
#include "ServerFixture.h"

#include "quotesim/Market.h"
#include "simlink/QuoteMarketClock.h"
#include "simlink/QuoteMarketPrices.h"

#include <cstdio>
#include <memory>

using namespace tradesim_test;

namespace {

// The account type and holder are fixed to SHACCOUNT and A100, so the helper only suits Shanghai
// codes such as 600000.
std::string order(char dir, const std::string& code, const std::string& price, long volume) {
    return std::string("Direction=") + dir + "\r\nStockCode=" + code + "\r\nWTAccountType=SHACCOUNT\r\nWTAccount=A100\r\n" +
           "Price=" + price + "\r\nVolume=" + std::to_string(volume) + "\r\nNeedCheck=0\r\n";
}

std::string yuan(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

} // namespace

using TradesimHours = SimFixture;

TEST_F(TradesimHours, OrdersAndCancelsOutsideTheSessionsAreRefused) {
    start();
    login();
    auto quote = server->brokerage().prices().quote("600000");
    ASSERT_TRUE(quote);
    // Five cents under the first bid keeps the buy from filling, so an accepted order rests and
    // can still be cancelled further down. With a bid of 8.00 the price sent is "7.95".
    std::string below = yuan(quote->bid[0] - 0.05);
    struct Case {
        int date;
        const char* time;
        bool open;
    } cases[] = {
        {20240618, "092959", false}, {20240618, "093000", true},  {20240618, "112959", true},
        {20240618, "113000", false}, {20240618, "120000", false}, {20240618, "130000", true},
        {20240618, "145959", true},  {20240618, "150000", false}, {20240618, "200000", false},
        {20240622, "103000", false}, // Saturday
    };
    // The cases pin each session as half-open: 093000 is taken and 113000 refused, 130000 is taken
    // and 150000 refused. Saturday's 103000 lies within weekday hours, so there the date alone
    // causes the refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + " " + std::to_string(c.date));
        server->brokerage().setCalendar(c.date, c.time);
        auto r = ask("110", order('B', "600000", below, 100));
        if (c.open) {
            EXPECT_EQ(r.errorNo(), 0) << r.errorMessage();
        } else {
            EXPECT_EQ(r.errorNo(), tradesim::Brokerage::kErrOutsideHours);
            EXPECT_NE(r.errorMessage().find("非交易时间"), std::string::npos) << r.errorMessage();
        }
    }
    // A resting order cannot be cancelled at lunch either, and stays open.
    server->brokerage().setCalendar(20240618, "103000");
    // The loop ended on Saturday 20240622, so the calendar had to go back to a trading day before
    // this order could be placed.
    auto placed = ask("110", order('B', "600000", below, 100));
    ASSERT_EQ(placed.errorNo(), 0);
    server->brokerage().setCalendar(20240618, "121500");
    auto cancel = ask("BATCHWITHDRAW", "CommBatchEntrustInfo=,A100," + placed.get("ContactID") + "\r\n");
    EXPECT_EQ(cancel.errorNo(), tradesim::Brokerage::kErrOutsideHours);
    server->brokerage().setCalendar(20240618, "130500");
    // The same ContactID is sent again. Success here shows that the refused cancel at 121500 left
    // the order open.
    EXPECT_EQ(ask("BATCHWITHDRAW", "CommBatchEntrustInfo=,A100," + placed.get("ContactID") + "\r\n").errorNo(), 0);
}

TEST_F(TradesimHours, TheDayRollsByTheMarketsClockOverAHoliday) {
    // Virtual time moves only through advance(), which keeps the market at exactly 10:30 between
    // steps and makes the expected "103000" exact.
    core::Clock::useVirtual();
    quotesim::MarketOptions mo;
    mo.date = 20240930; // the Monday before the National Day week
    mo.time = 10 * 3600 + 30 * 60;
    auto market = std::make_shared<quotesim::Market>(mo);
    start();
    // Prices and clock are both built on the one market, so a single advance() moves quotes and
    // brokerage date together.
    server->setPriceSource(std::make_shared<simlink::QuoteMarketPrices>(market));
    server->setClock(std::make_shared<simlink::QuoteMarketClock>(market));
    login();
    EXPECT_EQ(server->brokerage().today(), 20240930);
    EXPECT_EQ(server->brokerage().timeOfDay(), "103000");

    auto quote = server->brokerage().prices().quote("600000");
    ASSERT_TRUE(quote);
    auto bought = ask("110", order('B', "600000", yuan(quote->ask[0]), 100));
    ASSERT_EQ(bought.errorNo(), 0) << bought.errorMessage();
    auto deals = ask("114", "StartPos=0\r\nMaxCount=10\r\n");
    // Row 0 is the heading, so two rows mean one deal.
    ASSERT_EQ(deals.rows.size(), 2u);
    EXPECT_EQ(deals.cell(1, 0), "103000");
    EXPECT_NE(ask("110", order('S', "600000", yuan(quote->bid[0]), 100)).errorNo(), 0); // bought today

    // A whole day on, it is again 10:30. The time is within session hours, so the refusal below
    // comes from the holiday.
    core::Clock::advance(86400); // 2024-10-01: a holiday
    EXPECT_EQ(server->brokerage().today(), 20241001);
    EXPECT_EQ(ask("110", order('S', "600000", yuan(quote->bid[0]), 100)).errorNo(),
              tradesim::Brokerage::kErrOutsideHours);
    EXPECT_EQ(server->brokerage().nextTradingDate(20240930), 20241008);

    // Seven days after 1 October at 10:30 is 8 October at 10:30, matching the nextTradingDate
    // result above.
    core::Clock::advance(7 * 86400); // 2024-10-08, the next trading day
    // The bid is read afresh because the quote from 30 September no longer describes the market,
    // and the sale has to meet today's bid to fill.
    auto now = server->brokerage().prices().quote("600000");
    ASSERT_TRUE(now);
    auto sold = ask("110", order('S', "600000", yuan(now->bid[0]), 100));
    EXPECT_EQ(sold.errorNo(), 0) << sold.errorMessage();
    core::Clock::useReal();
}
