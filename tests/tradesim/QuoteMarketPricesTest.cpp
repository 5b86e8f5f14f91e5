// The brokerage priced from the quote simulator's market: quotes are the
// market's real-time state at its clock, and orders over loopback fill or
// rest against them.
#include "ServerFixture.h"

#include "quotesim/Market.h"
#include "simlink/QuoteMarketPrices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tradesim_test;

namespace {

double num(const std::string& s) {
    return std::strtod(s.c_str(), nullptr);
}

std::string fixed(double v, int decimals) {
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    return b;
}

std::string order(const std::string& code, const std::string& holder, const std::string& price, long volume) {
    return "Direction=B\r\nStockCode=" + code + "\r\nWTAccountType=" + (holder == "A100" ? "SHACCOUNT" : "SZACCOUNT") +
           "\r\nWTAccount=" + holder + "\r\nPrice=" + price + "\r\nVolume=" + std::to_string(volume) +
           "\r\nNeedCheck=0\r\n";
}

// Tuesday 2024-06-18, 10:30, inside the morning session.
constexpr int kDate = 20240618;
constexpr int kTime = 10 * 3600 + 30 * 60;

} // namespace

class TradesimQuoteMarket : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        // The market stands still unless a test moves its clock.
        core::Clock::useVirtual();
        quotesim::MarketOptions mo;
        mo.seed = 1;
        mo.date = kDate;
        mo.time = kTime;
        market = std::make_shared<quotesim::Market>(mo);
        prices = std::make_shared<simlink::QuoteMarketPrices>(market);
    }
    void TearDown() override {
        SimFixture::TearDown();
        core::Clock::useReal();
    }

    const quotesim::Security& sec(const std::string& code) {
        const quotesim::Security* s = market->findCode(code);
        EXPECT_NE(s, nullptr) << code;
        return *s;
    }

    std::shared_ptr<quotesim::Market> market;
    std::shared_ptr<simlink::QuoteMarketPrices> prices;
};

TEST_F(TradesimQuoteMarket, QuotesAreTheMarketsBookOnBothExchangesInYuan) {
    struct Case {
        const char* code;
        int decimals;
    } cases[] = {
        {"600000", 2}, // Shanghai A share
        {"900901", 3}, // Shanghai B share
        {"500008", 3}, // Shanghai fund
        {"019643", 2}, // Shanghai bond
        {"000001", 2}, // Shenzhen A share
        {"200009", 2}, // Shenzhen B share (a cent tick)
        {"184696", 3}, // Shenzhen fund
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto& s = sec(c.code);
        quotesim::Snapshot sn = market->snapshot(s);
        ASSERT_TRUE(sn.traded);
        auto q = prices->quote(c.code);
        ASSERT_TRUE(q);
        EXPECT_EQ(q->name, s.name);
        EXPECT_EQ(q->decimals, c.decimals);
        const double unit = s.priceUnit;
        EXPECT_DOUBLE_EQ(q->prevClose, sn.prevClose / unit);
        EXPECT_DOUBLE_EQ(q->open, sn.open / unit);
        EXPECT_DOUBLE_EQ(q->high, sn.high / unit);
        EXPECT_DOUBLE_EQ(q->low, sn.low / unit);
        EXPECT_DOUBLE_EQ(q->last, sn.last / unit);
        EXPECT_EQ(q->lastVolume, sn.lastVolume);
        for (int k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(q->bid[k], sn.bid[k] / unit) << k;
            EXPECT_DOUBLE_EQ(q->ask[k], sn.ask[k] / unit) << k;
            EXPECT_EQ(q->bidVolume[k], sn.bidVol[k]) << k;
            EXPECT_EQ(q->askVolume[k], sn.askVol[k]) << k;
        }
        EXPECT_GT(q->ask[0], 0);
        EXPECT_GT(q->bid[0], 0);
    }

    // Nothing to order: indexes, the other markets, unknown codes, and a
    // stock suspended today (no deal, no book).
    for (const auto& s : market->securities()) {
        if (s.exchange > 1 || s.kind == quotesim::Kind::Index) {
            EXPECT_FALSE(prices->quote(s.code)) << s.code;
        }
    }
    EXPECT_FALSE(prices->quote("999999"));
    EXPECT_FALSE(prices->quote(""));
    ASSERT_TRUE(market->day(sec("600302"), market->now(sec("600302")).day).suspended);
    EXPECT_FALSE(prices->quote("600302"));
}

TEST_F(TradesimQuoteMarket, QuotesFollowTheMarketsClock) {
    auto before = prices->quote("600000");
    // 2024-06-20 13:53: 000148 trades at its upper limit with nobody selling.
    core::Clock::advance(2 * 86400 + 3 * 3600 + 23 * 60);
    auto after = prices->quote("600000");
    ASSERT_TRUE(before && after);
    EXPECT_NE(before->prevClose, after->prevClose); // two trading days on
    EXPECT_DOUBLE_EQ(after->last, market->snapshot(sec("600000")).last / 1000.0);

    const auto& s = sec("000148");
    quotesim::Snapshot sn = market->snapshot(s);
    ASSERT_TRUE(sn.traded);
    ASSERT_EQ(sn.last, sn.upper);
    ASSERT_EQ(sn.ask[0], 0);
    // The brokerage fills a buy at or above the first ask, so a missing ask
    // must not read as a price of zero: it is the limit, with no volume.
    auto q = prices->quote("000148");
    ASSERT_TRUE(q);
    EXPECT_DOUBLE_EQ(q->ask[0], sn.upper / 1000.0);
    EXPECT_EQ(q->askVolume[0], 0);
    EXPECT_DOUBLE_EQ(q->bid[0], sn.bid[0] / 1000.0);
}

TEST_F(TradesimQuoteMarket, OrdersFillAtTheMarketsAskAndRestBelowItsBid) {
    start();
    server->setPriceSource(prices);
    login();
    auto sh = prices->quote("600000");
    auto sz = prices->quote("000001");
    ASSERT_TRUE(sh && sz);

    // The order screen's strip and the buyable volume come from the market.
    auto inquiry = ask("150", "Direction=B\r\nStockCode=600000\r\nStartPos=0\r\nMaxCount=10\r\nNeedCheck=0\r\n");
    EXPECT_EQ(inquiry.get("Title"), sec("600000").name);
    EXPECT_DOUBLE_EQ(num(inquiry.get("Price")), sh->last);
    std::string strip = inquiry.get("BuySell");
    EXPECT_NE(strip.find("|" + fixed(sh->bid[0], 2) + "|"), std::string::npos) << strip;
    EXPECT_NE(strip.find("|" + fixed(sh->ask[0], 2) + "|"), std::string::npos) << strip;
    ASSERT_EQ(inquiry.rows.size(), 2u);
    long buyable = std::atol(inquiry.cell(1, 2).c_str());
    auto cost = [&](long v) {
        double amount = std::round(sh->last * static_cast<double>(v) * 100) / 100;
        return amount + std::max(5.0, std::round(amount * 0.0003 * 100) / 100);
    };
    EXPECT_GT(buyable, 0);
    EXPECT_LE(cost(buyable), 100000.0);
    EXPECT_GT(cost(buyable + 100), 100000.0);

    // At the ask: filled there. Above the ask (Shenzhen): filled at the ask too.
    auto atAsk = ask("110", order("600000", "A100", fixed(sh->ask[0], 2), 1000));
    EXPECT_EQ(atAsk.errorNo(), 0) << atAsk.errorMessage();
    EXPECT_NE(atAsk.errorMessage().find("已成交"), std::string::npos);
    auto aboveAsk = ask("110", order("000001", "0100", fixed(sz->ask[0] + 0.02, 2), 100));
    EXPECT_EQ(aboveAsk.errorNo(), 0) << aboveAsk.errorMessage();
    EXPECT_NE(aboveAsk.errorMessage().find("已成交"), std::string::npos);
    auto deals = ask("114", "StartPos=0\r\nMaxCount=10\r\n");
    ASSERT_EQ(deals.rows.size(), 3u);
    EXPECT_EQ(deals.cell(1, 1), "600000");
    EXPECT_EQ(deals.cell(1, 2), sec("600000").name);
    EXPECT_DOUBLE_EQ(num(deals.cell(1, 4)), sh->ask[0]);
    EXPECT_EQ(deals.cell(2, 1), "000001");
    EXPECT_DOUBLE_EQ(num(deals.cell(2, 4)), sz->ask[0]);

    // A tick below the bid: accepted, not filled, its money frozen.
    double frozenBefore = num(ask("116").cell(1, 2));
    auto below = ask("110", order("600000", "A100", fixed(sh->bid[0] - 0.01, 2), 100));
    EXPECT_EQ(below.errorNo(), 0) << below.errorMessage();
    EXPECT_EQ(below.errorMessage().find("已成交"), std::string::npos);
    auto open = ask("152", "StartPos=0\r\nMaxCount=10\r\nVolume=10\r\n");
    ASSERT_EQ(open.rows.size(), 2u);
    EXPECT_EQ(open.cell(1, static_cast<std::size_t>(std::atoi(open.get("ContactIndex").c_str()))),
              below.get("ContactID"));
    EXPECT_NEAR(num(ask("116").cell(1, 2)) - frozenBefore, std::round((sh->bid[0] - 0.01) * 10000) / 100 + 5.0,
                0.001);
    EXPECT_EQ(ask("114", "StartPos=0\r\nMaxCount=10\r\n").rows.size(), 3u);
}

TEST_F(TradesimQuoteMarket, OrdersKeepTheMarketsOwnLimitBands) {
    start();
    server->setPriceSource(prices);
    login();
    // A special-treatment share on Shanghai (5 %) and one of the growth board (20 %).
    const quotesim::Security* special = nullptr;
    for (const auto& s : market->securities())
        if (s.type == 0x1101 && s.limit == 0.05 && !special)
            special = &s;
    ASSERT_NE(special, nullptr);
    auto q = prices->quote(special->code);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->upper, q->prevClose * 1.05, 0.011);
    auto over = ask("110", order(special->code, "A100", fixed(q->prevClose * 1.07, 2), 100));
    EXPECT_NE(over.errorNo(), 0);
    EXPECT_NE(over.errorMessage().find(fixed(q->upper, 2)), std::string::npos) << over.errorMessage();
    const quotesim::Security* growth = nullptr;
    for (const auto& s : market->securities())
        if (s.type == 0x120B && !growth && prices->quote(s.code))
            growth = &s;
    ASSERT_NE(growth, nullptr);
    auto g = prices->quote(growth->code);
    EXPECT_NEAR(g->upper, g->prevClose * 1.2, 0.011);
}
