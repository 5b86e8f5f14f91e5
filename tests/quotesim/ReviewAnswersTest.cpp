// Answer details a client reads across answers: clock stamps that must be
// real times and rise through the night, volumes in the unit of the
// real-time records, and compound answers whose 16-bit part lengths hold.
#include "WireClient.h"

#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

using namespace qtest;

namespace {

struct ReviewAnswers : ::testing::Test {
    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::unique_ptr<WireClient> client;
    std::uint8_t index = 1;

    void SetUp() override { core::Clock::useVirtual(1000.0); }
    void TearDown() override {
        client.reset();
        server.reset();
        core::Clock::advance(30.0);
        core::RunLoop::processEvents();
        core::Clock::useReal();
    }
    // Wednesday 3 January 2024, 10:30:00.
    void start(quotesim::ServiceOptions so = {}) {
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        quotesim::ServerOptions o;
        o.pushInterval = 0;
        server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<quotesim::QuoteService>(market, so));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        client = std::make_unique<WireClient>(server->port());
        ASSERT_TRUE(client->waitConnected());
        client->login();
        ASSERT_TRUE(client->waitFrames(1));
    }
    std::string get(const std::string& req) {
        EXPECT_TRUE(client->request(req));
        return client->frames().empty() ? std::string() : client->last();
    }
    std::string klineAsk(std::uint16_t type, const std::string& c, std::int16_t num, std::int16_t period,
                         std::int32_t begin, std::uint16_t days) {
        std::string r = ask(0x040A, 44, ++index, 0x4444, type, c, 3);
        put16(r, 20, static_cast<std::uint16_t>(num));
        put32(r, 24, static_cast<std::uint32_t>(begin));
        put16(r, 28, days);
        put16(r, 30, static_cast<std::uint16_t>(period));
        put16(r, 32, type);
        r.replace(34, 6, (c + std::string(6, '\0')).substr(0, 6));
        return r;
    }
};

TEST_F(ReviewAnswers, F10ItemTimesAreClockTimes) {
    start();
    std::string a = get(ask(0x050A, 28, ++index, 0x10, 0x1101, "600000"));
    int n = static_cast<int>(u32(a, 16));
    ASSERT_GE(n, 5);  // enough items to pass the hour
    std::int32_t before = -1;
    for (int i = 0; i < n; ++i) {
        std::int32_t t = i32(a, 20 + 256u * i + 7);
        SCOPED_TRACE(t);
        EXPECT_LT(t / 10000, 24);
        EXPECT_LT(t / 100 % 100, 60);
        EXPECT_LT(t % 100, 60);
        EXPECT_GT(t, before);
        before = t;
    }
}

// A market open through midnight: the bars after 00:00 belong to the trading
// day that began the evening before, and their stamps still follow the
// evening's, because the client sorts merged pages by the stamp.
TEST_F(ReviewAnswers, MinuteBarStampsRiseThroughTheNight) {
    start();
    const quotesim::Security* fx = nullptr;
    for (const auto& s : market->securities())
        if (s.kind == quotesim::Kind::Forex) {
            fx = &s;
            break;
        }
    ASSERT_NE(fx, nullptr);
    std::vector<std::int32_t> dates;
    std::int32_t begin = 0;
    for (int page = 0; page < 2; ++page) {
        std::string a = get(klineAsk(fx->type, fx->code, 1, 0x30, begin, 100));
        ASSERT_EQ(u16(a, 0), 0x040A);
        int n = i32(a, 16);
        ASSERT_EQ(n, 100);
        std::vector<std::int32_t> got;
        for (int i = 0; i < n; ++i)
            got.push_back(i32(a, 20 + 32u * i));
        dates.insert(dates.begin(), got.begin(), got.end());
        begin += n;
    }
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_LT(dates[i - 1], dates[i]) << i;
    // Tuesday's day runs from 08:00 to Wednesday 08:00.
    auto at = [&](std::int32_t mmddhhmm) {
        return std::find_if(dates.begin(), dates.end(), [&](std::int32_t d) { return d % 100000000 == mmddhhmm; });
    };
    ASSERT_NE(at(1022355), dates.end());
    ASSERT_NE(at(1030005), dates.end());
    EXPECT_LT(at(1022355), at(1030005));
    EXPECT_NE(at(1030805), dates.end());  // Wednesday's first bar
}

// The day bar of today carries the same volume as the real-time record: the
// client's range turnover divides it by the circulating capital (shares).
TEST_F(ReviewAnswers, DayBarVolumeIsInTheRealTimeUnit) {
    start();
    std::vector<const quotesim::Security*> secs;
    for (quotesim::Kind k : {quotesim::Kind::Stock, quotesim::Kind::HK, quotesim::Kind::Bond, quotesim::Kind::Index})
        for (const auto& s : market->securities())
            if (s.kind == k && !market->day(s, market->now(s).day).suspended) {
                secs.push_back(&s);
                break;
            }
    ASSERT_EQ(secs.size(), 4u);
    for (const quotesim::Security* s : secs) {
        SCOPED_TRACE(s->code);
        std::string rt = ask(0x0201, 36, ++index, 0x77, s->type, s->code);
        std::string r = get(rt);
        ASSERT_EQ(i16(r, 16), 1);
        std::uint32_t total = u32(r, 20 + 32 + 16);
        ASSERT_GT(total, 0u);
        std::string k = get(klineAsk(s->type, s->code, 1, 0x10, 0, 5));
        int n = i32(k, 16);
        ASSERT_GT(n, 0);
        std::size_t last = 20 + 32u * (n - 1);
        EXPECT_EQ(i32(k, last), 20240103);
        EXPECT_EQ(u32(k, last + 24), total);
        if (s->kind == quotesim::Kind::Stock) {
            std::string cap = get(ask(0x050C, 28, ++index, 0x88, s->type, s->code));
            double turnover = u32(k, last + 24) * 10000.0 / f32(cap, 24);  // hundredths of a percent
            EXPECT_GT(turnover, 1.0);
            EXPECT_LT(turnover, 2000.0);
        }
    }
}

// Part lengths of a compound answer are signed 16-bit numbers: an answer
// above 32767 bytes cannot sit inside one, so every part goes alone. A part
// too short for a head gets no answer, as a request of its own would not.
TEST_F(ReviewAnswers, CompoundPartsThatDoNotFitGoAlone) {
    quotesim::ServiceOptions so;
    so.maxBars = 2000;
    start(so);
    std::string kl = klineAsk(0x1101, "600000", 1, 0x10, 0, 2000);
    std::string cap = ask(0x050C, 28, index, 0x4444, 0x1101, "600000");
    std::size_t have = client->frames().size();
    client->sendPayload(compoundOf({kl, cap}));
    ASSERT_TRUE(client->waitFrames(have + 2));
    const std::string& a = client->frames()[have];
    const std::string& b = client->frames()[have + 1];
    ASSERT_EQ(u16(a, 0), 0x040A);
    EXPECT_GT(a.size(), 32767u);
    EXPECT_EQ(a.substr(2, 14), kl.substr(2, 14));
    EXPECT_EQ(u16(b, 0), 0x050C);
    EXPECT_EQ(b.substr(2, 14), cap.substr(2, 14));

    std::string whole = get(compoundOf({std::string(10, '\x01'), cap}));
    ASSERT_EQ(u16(whole, 0), 0x8FFE);
    std::vector<std::string> ps;
    ASSERT_TRUE(parts(whole, ps));
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(u16(ps[0], 0), 0x050C);
}

} // namespace
