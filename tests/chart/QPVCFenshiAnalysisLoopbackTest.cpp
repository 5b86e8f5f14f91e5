// The intraday page against the quote simulator over loopback, in virtual
// time: the day's minutes as the simulator has them, pushes that move the
// last minute, the lunch break and the close, history days, the index
// charts, Hong Kong's longer day, a futures contract, ticks, and the
// simulator's scripted faults.
#include "IntradayFixture.h"

#include "comm/QPVCSession.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

using namespace charttest;

namespace {

// Runs the page over a real loopback connection while time is virtual. Start brings up the market,
// the server, the communication layer and the stock tables; Open then requests a security and
// waits for the report, and Step moves the clock so that pushes arrive. Expected values are
// computed from the simulator's market at the same virtual moment, so no prices are written into
// the tests.
class IntradayLoopback : public IntradayTest {
protected:
    void setUpPlatform() override {
        IntradayTest::setUpPlatform();
        // The tables come from the simulator.
        QPVCDealInitStock::ResetGlobals();
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
        g_pStockTypeEx->InitMarketInfo();
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
    }
    // Taken down from the user of the connection to its source: the page, the window's link to the
    // data manager, the communication layer, then the server. The last 30 virtual seconds give
    // pending timers and callbacks a chance to finish before the base class removes the platform.
    void tearDownPlatform() override {
        page.reset();
        if (wnd)
            wnd->RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        advance(30.0);
        runUntil([] { return false; }, 0.05);
        IntradayTest::tearDownPlatform();
    }
    void Start(int hhmm, const std::string& faults = "", int date = 20240103) {
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = date;
        // Turns hhmm into seconds of the day: 1030 gives 10 * 3600 + 30 * 60 = 37800.
        mo.time = hhmm / 100 * 3600 + hhmm % 100 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        quotesim::ServerOptions so;
        if (!faults.empty()) {
            std::string err;
            ASSERT_TRUE(so.faults.apply(faults, &err)) << err;
        }
        server =
            std::make_unique<quotesim::QuoteServer>(so, std::make_shared<quotesim::QuoteService>(market));
        server->onLog = [this](const std::string& line) { log.push_back(line); };
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        // The port is known once the server has started, so the address is set after that and
        // before the connection is initialised.
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        g_pDealInitStock->SetCommDataManager(g_pComm.get());
        g_pDealInitStock->LoadInitData();
        // Waits until the stock tables are in and no table request is pending, because Info looks
        // securities up there.
        ASSERT_TRUE(
            runUntil([] { return g_pDealInitStock->IsHaveShSz() && g_pDealInitStock->m_bRequestInit == 0; }));
        wnd->SetCommDataManager(g_pComm.get());
    }
    const quotesim::Security& Find(uint16_t type, const char* code) {
        const quotesim::Security* s = market->find(type, code);
        EXPECT_NE(s, nullptr) << code;
        return *s;
    }
    const quotesim::Security& First(uint16_t type) {
        for (const auto& s : market->securities())
            if (s.type == type)
                return s;
        ADD_FAILURE() << std::hex << type;
        return market->securities().front();
    }
    // The page should get the same record the application would use. The fallback has a previous
    // close of 0, so the reference then has to come from the answer.
    StockUserInfo Info(const quotesim::Security& s) {
        CodeInfo c = QPVMakeCodeInfo(s.type, s.code.c_str());
        auto u = g_pDealInitStock->GetStockUserInfo(&c);
        if (u)
            return *u;
        return Stock(s.type, s.code.c_str(), 0);
    }
    // Opens the page on a security and waits for its data.
    void Open(const quotesim::Security& s, int16_t sub = 0) {
        const StockUserInfo u = Info(s);
        Make(u, sub);
        // Cleared after Make and before the request, so that the wait below ends on a report of
        // this request and not on an older event.
        sink->events.clear();
        page->RequestData(&u);
        ASSERT_TRUE(runUntil([&] { return !sink->Of(QPV_BACK_DATA_ARRIVED).empty(); })) << s.code;
    }
    // Virtual time in one-second steps, letting the sockets run.
    void Step(double seconds) {
        for (double t = 0; t < seconds; t += 1.0) {
            advance(1.0);
            // The condition never becomes true, so this just spends the short timeout letting
            // socket data through before the clock moves on.
            runUntil([] { return false; }, 0.003);
        }
    }
    // The page's arrays against the simulator's minutes of now.
    void ExpectMinutes(const quotesim::Security& s) {
        const quotesim::MarketTime t = market->now(s);
        const std::vector<quotesim::Point> pts = market->minutes(s, t.day, t.elapsed);
        ASSERT_EQ(page->m_nValueNum, static_cast<int32_t>(pts.size())) << s.code;
        // Holds the last non-zero cumulative volume. A minute with 0 counts as no trade and does
        // not move the base, matching how the page reads a trend.
        uint64_t prev = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(page->m_pPriceValues[i], pts[i].price) << i;
            const int64_t vol = static_cast<int64_t>(pts[i].cumVol) - static_cast<int64_t>(prev);
            EXPECT_EQ(page->m_pChengJiaoValues[i], pts[i].cumVol ? vol : 0) << i;
            if (pts[i].cumVol)
                prev = pts[i].cumVol;
        }
    }
    // Counts the server's log lines that contain the given type, which shows how often the page
    // really sent that request.
    int Asked(const char* type) const {
        int n = 0;
        for (const auto& l : log)
            n += l.find(type) != std::string::npos;
        return n;
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::vector<std::string> log;
};

TEST_F(IntradayLoopback, AShareFromMidMorningThenPushesMoveTheLastMinute) {
    Start(1030);
    const quotesim::Security& s = First(0x1101);
    Open(s, 1);
    ExpectMinutes(s);
    // 9:30 to 10:30 is 60 minutes, and both ends have a point.
    EXPECT_EQ(page->m_nValueNum, 61);
    EXPECT_EQ(page->m_stockInfo.m_lPrevClose, market->prevClose(s));
    EXPECT_GT(wnd->m_fCaiWuLiuTong, 0.0f);
    EXPECT_EQ(sink->started, 1);
    // Pushes keep the day going minute by minute.
    Step(125);
    const quotesim::MarketTime t = market->now(s);
    const quotesim::Snapshot sn = market->snapshotAt(s, t.day, t.elapsed);
    EXPECT_EQ(page->m_nValueNum, static_cast<int32_t>(market->minutes(s, t.day, t.elapsed).size()));
    EXPECT_EQ(page->m_pPriceValues[page->m_nValueNum - 1], sn.last);
    EXPECT_EQ(page->m_lTotalVol, static_cast<double>(sn.volume));
    // Still the one request from opening the page: the two further minutes came from pushes, not
    // from asking again.
    EXPECT_EQ(Asked("0x8FFE"), 1);
}

TEST_F(IntradayLoopback, LunchAddsNothing) {
    Start(1129);
    const quotesim::Security& s = First(0x1201);
    Open(s);
    // 11:29 is minute 119, hence 120 points. The 90 seconds that follow bring in 11:30 and
    // complete the morning's 121.
    EXPECT_EQ(page->m_nValueNum, 120);
    Step(90);
    EXPECT_EQ(page->m_nValueNum, 121);
    // Through the break to 13:01.
    for (int i = 0; i < 90 * 3; ++i) {
        advance(20.0);
        runUntil([] { return false; }, 0.002);
    }
    Step(5);
    EXPECT_EQ(page->m_nValueNum, 122);
    EXPECT_EQ(page->m_pPriceValues[121],
              market->snapshotAt(s, market->now(s).day, market->now(s).elapsed).last);
}

TEST_F(IntradayLoopback, TheCloseEndsTheDay) {
    Start(1458);
    const quotesim::Security& s = First(0x1101);
    Open(s);
    // Two morning hours and 118 afternoon minutes make minute 238, so 239 points; 15:00 is the
    // 241st.
    EXPECT_EQ(page->m_nValueNum, 239);
    Step(180);
    EXPECT_EQ(page->m_nValueNum, 241);
    ExpectMinutes(s);
    const double total = page->m_lTotalVol;
    // A further minute after the close must change neither the points nor the volume.
    Step(60);
    EXPECT_EQ(page->m_nValueNum, 241);
    EXPECT_EQ(page->m_lTotalVol, total);
}

TEST_F(IntradayLoopback, NextMorningPushesStartANewDay) {
    Start(1505);
    const quotesim::Security& s = First(0x1101);
    Open(s);
    EXPECT_EQ(page->m_nValueNum, 241);
    // Overnight to 9:30 of the next trading day, then into the opening.
    for (int i = 0; i < (24 * 60 - 15 * 60 - 5 + 9 * 60 + 30) / 5; ++i) {
        advance(300.0);
        runUntil([] { return false; }, 0.002);
    }
    Step(65);
    const quotesim::MarketTime t = market->now(s);
    EXPECT_EQ(t.date, 20240104);
    // A small range is allowed for the points of the first minute or so; what matters is that the
    // 241 of the day before are gone.
    EXPECT_LE(page->m_nValueNum, 3);
    EXPECT_GE(page->m_nValueNum, 1);
    const quotesim::Snapshot sn = market->snapshotAt(s, t.day, t.elapsed);
    EXPECT_EQ(page->m_pPriceValues[page->m_nValueNum - 1], sn.last);
    // The total must be that of the new day alone, with nothing left from yesterday.
    EXPECT_EQ(page->m_lTotalVol, static_cast<double>(sn.volume));
}

TEST_F(IntradayLoopback, HistoryDaysAndIndexCharts) {
    Start(1030);
    const quotesim::Security& stock = First(0x1101);
    wnd->SetMode(5);
    wnd->SetHistoryDate(20240102);
    Open(stock);
    // The clock stands at 10:30, but a past day is complete and has all 241 points.
    EXPECT_EQ(page->m_nValueNum, 241);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), (std::vector<std::uintptr_t>{9}));
    EXPECT_EQ(Asked("0x0304"), 1);
    const quotesim::Security& sh = Find(0x1100, "1A0001");
    Open(sh);
    EXPECT_EQ(page->m_nValueNum, 241);
    EXPECT_EQ(Asked("0x0309"), 1);
    // Today: the index with each of its sub-charts.
    wnd->SetMode(0);
    for (int16_t sub : {3, 4, 5}) {
        Open(sh, sub);
        ExpectMinutes(sh);
        EXPECT_EQ(page->SubKind(), sub);
        EXPECT_EQ(page->m_pLiangBi->m_nValueNum, 61);
    }
    // The lead chart of Shenzhen.
    const quotesim::Security& sz = Find(0x1200, "2A01");
    const StockUserInfo u = Info(sz);
    // Written out instead of calling Open, because the stock type has to be set between making the
    // page and sending the request.
    Make(u);
    page->m_pPrice->SetStockType(2);
    sink->events.clear();
    page->RequestData(&u);
    ASSERT_TRUE(runUntil([&] { return !sink->Of(QPV_BACK_DATA_ARRIVED).empty(); }));
    ExpectMinutes(sz);
    EXPECT_NE(page->m_pAvePriceValues[60], 0);
}

TEST_F(IntradayLoopback, HongKongDayHasMorePoints) {
    Start(1605);
    const quotesim::Security& hk = First(0x2101);
    Open(hk);
    EXPECT_EQ(page->m_nCurFenShiRang, 361);
    // 150 morning and 180 afternoon minutes give 331 points with both ends, fewer than the 361
    // slots.
    EXPECT_EQ(page->m_nValueNum, 331);
    ExpectMinutes(hk);
}

TEST_F(IntradayLoopback, FuturesAndTicks) {
    Start(1030);
    const quotesim::Security* fut = nullptr;
    for (const auto& s : market->securities())
        if ((s.type & 0xFF00) == 0x4500 && !fut)
            fut = &s;
    ASSERT_NE(fut, nullptr);
    Open(*fut);
    ExpectMinutes(*fut);
    EXPECT_GT(page->m_stockInfo.m_lPrevClose, 0);
    // Ticks come with the day in the tick modes.
    wnd->SetMode(1);
    const quotesim::Security& s = First(0x1101);
    Open(s);
    // Open returns at the first report, which is the trend's 0. The ticks arrive in an answer of
    // their own, so they need a second wait; slot 15 is the last of sixteen.
    ASSERT_TRUE(runUntil([&] { return wnd->m_ptraData[15].m_lNewPrice > 0; }));
    EXPECT_GT(sink->stopped, 0);
    EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED), (std::vector<std::uintptr_t>{0, 6}));
}

class IntradayFaults : public IntradayLoopback, public ::testing::WithParamInterface<const char*> {};

TEST_P(IntradayFaults, NothingLostNothingSentTwice) {
    Start(1030, GetParam());
    const quotesim::Security& s = First(0x1101);
    const StockUserInfo u = Info(s);
    Make(u);
    page->RequestData(&u);
    Step(3);
    // The spoiled answer must not make the page repeat its request on its own.
    EXPECT_EQ(Asked("0x8FFE"), 1);
    // The page still takes touches, and the next request gets the day.
    tap(ui::Point(100, 120));
    sink->events.clear();
    page->RequestData(&u);
    // Allows up to 60 virtual seconds for the answer and stops as soon as a report is in.
    for (int i = 0; i < 60 && sink->Of(QPV_BACK_DATA_ARRIVED).empty(); ++i)
        Step(1);
    ASSERT_FALSE(sink->Of(QPV_BACK_DATA_ARRIVED).empty());
    ExpectMinutes(s);
    // One request for each RequestData call, and none in between.
    EXPECT_EQ(Asked("0x8FFE"), 2);
}

// Every fault is limited to one answer with times=1, so the first request is hit and the second
// can succeed.
INSTANTIATE_TEST_SUITE_P(Faults, IntradayFaults,
                         ::testing::Values("garbage type=0301 times=1", "no-data type=0301 times=1",
                                           "close-after 1 type=0301 times=1", "silent type=0301 times=1"));

} // namespace
