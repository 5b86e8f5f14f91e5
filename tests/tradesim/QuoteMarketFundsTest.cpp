// One fund universe: the brokerage sells the quote market's open-end funds,
// under the companies of its "Fund_Com_Class.ini", at net values from the
// market's days, confirmed the next trading day.
#include "ServerFixture.h"

#include "quotesim/Market.h"
#include "quotesim/Text.h"
#include "simlink/QuoteMarketClock.h"
#include "simlink/QuoteMarketFunds.h"
#include "simlink/QuoteMarketPrices.h"

#include <cstdlib>
#include <memory>

using namespace tradesim_test;

namespace {

// A reply names its own column positions in fields such as "PriceIndex", so tests look them up
// instead of fixing numbers. Text that is not a number gives 0, the first column.
std::size_t col(const ParsedReply& r, const char* field) {
    return static_cast<std::size_t>(std::atoi(r.get(field).c_str()));
}

} // namespace

TEST_F(SimFixture, TheQuoteMarketsFundsAreSoldAndConfirmedTheNextTradingDay) {
    core::Clock::useVirtual();
    quotesim::MarketOptions mo;
    mo.date = 20240618;
    mo.time = 10 * 3600 + 30 * 60;
    auto market = std::make_shared<quotesim::Market>(mo);
    start();
    server->setPriceSource(std::make_shared<simlink::QuoteMarketPrices>(market));
    server->setClock(std::make_shared<simlink::QuoteMarketClock>(market));
    auto universe = simlink::QuoteMarketFunds::of(*market);
    server->brokerage().adoptFunds(universe.companies, universe.funds);
    login();

    // Every company of the server file, and 94 (the bundle's fund company) among them.
    std::string file = quotesim::gbToUtf8(market->fundComClassFile());
    // Stops the test before companies[4] is read from a shorter list.
    ASSERT_GE(universe.companies.size(), 5u);
    for (const auto& c : universe.companies)
        EXPECT_NE(file.find("[" + c.name + "]"), std::string::npos) << c.name;
    EXPECT_EQ(universe.companies[4].code, "94");

    const quotesim::Security* s = nullptr;
    // Picks the first open-end fund that is not a money fund. The later match with funds.front()
    // also checks that the adopted list starts with that fund.
    for (const auto& sec : market->securities())
        if (sec.kind == quotesim::Kind::OpenFund && !s && !sec.moneyFund())
            s = &sec;
    ASSERT_NE(s, nullptr);
    EXPECT_NE(file.find(s->code + "="), std::string::npos);
    const auto& f = universe.funds.front();
    ASSERT_EQ(f.code, s->code);

    // Yesterday's net value until the close.
    auto info = ask("145", "FUNDCODE=" + s->code + "\r\nJJDJGSDM=\r\n");
    ASSERT_EQ(info.rows.size(), 2u);
    EXPECT_EQ(info.cell(1, col(info, "JJMCIndex")), s->name);
    EXPECT_EQ(info.cell(1, col(info, "JJGSDM")), f.company);
    // The market holds net values as integers in ten-thousandths of a yuan, so 12345 is 1.2345.
    // The tolerance is half of the fourth decimal, which allows for rounding in the reply's text.
    double prev = market->prevClose(*s) / 10000.0;
    EXPECT_NEAR(std::strtod(info.cell(1, col(info, "PriceIndex")).c_str(), nullptr), prev, 0.00005);
    EXPECT_EQ(info.cell(1, 6), "20240617");

    ASSERT_EQ(ask("153", "JJDJGSDM=" + f.company + "\r\nACTION_IN=0\r\nJJTADM=\r\n").errorNo(), 0);
    auto buy = ask("139", "FUNDCODE=" + s->code + "\r\nJJDJGSDM=" + f.company + "\r\nMONEY=10000\r\n");
    ASSERT_EQ(buy.errorNo(), 0) << buy.errorMessage();
    // Only the heading row: an accepted purchase gives no holding until it is confirmed.
    EXPECT_EQ(ask("137", "StartPos=0\r\nMaxCount=200\r\n").rows.size(), 1u);

    // The next trading day: shares at the order day's net value.
    core::Clock::advance(86400);
    // The clock now stands on 19 June, but the shares are priced at the close of 18 June, the day
    // of the order, so that day is asked for by date.
    double nav = market->day(*s, quotesim::Market::dayOfDate(20240618)).close / 10000.0;
    auto holdings = ask("137", "StartPos=0\r\nMaxCount=200\r\n");
    ASSERT_EQ(holdings.rows.size(), 2u);
    EXPECT_EQ(holdings.cell(1, col(holdings, "FundCodeIndex")), s->code);
    // The whole 10000 is divided by the net value: at 1.2500 that would be 8000 shares. The
    // tolerance leaves room for a share count cut or rounded to two decimals.
    EXPECT_NEAR(std::strtod(holdings.cell(1, col(holdings, "JJKYIndex")).c_str(), nullptr), 10000 / nav, 0.011);
    auto orders = ask("135", "StartPos=0\r\nMaxCount=10\r\nBeginDate=20240618\r\nEndDate=20240619\r\n");
    // The range spans the order day and the confirmation day, and still holds a single order
    // besides the heading.
    ASSERT_EQ(orders.rows.size(), 2u);
    EXPECT_EQ(orders.cell(1, 7), "已确认");
    core::Clock::useReal();
}
