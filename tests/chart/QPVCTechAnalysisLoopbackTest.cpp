// The K-line page against the quote simulator over loopback, in virtual
// time: the first page of every period is the simulator's newest bars; paging
// back reaches "no data" with each bar once; a refresh replaces today's bar;
// index weeks divide the volume; fund pages; the landscape page's capital.
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "chart/QPVCTechAnalysis.h"
#include "chart/QPVCTechMasterObj.h"
#include "comm/QPVCSession.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include <set>

using namespace charttest;

namespace {

// Server and client run in one process, and the page is compared with bars taken from the same
// market object the server answers from. A test calls Start(), then Make(), and only then Ask(),
// which reads the page.
class KLineLoopback : public ChartTest {
protected:
    void setUpPlatform() override {
        ChartTest::setUpPlatform();
        // K-line state such as the zoom step lives outside the page. Without a reset a test would
        // inherit the last one's cell count, and with it another number of bars to ask for.
        QPVResetKLineShared();
        wnd->tech = true;
        wnd->traceBox->SetSize({0, 0, 320, 20});
    }
    void tearDownPlatform() override {
        if (wnd) {
            // Order matters: the window drops the manager and its page before the communication
            // objects go, and the server goes after them. The page has two owners, the window and
            // this fixture, and dies only when both let go.
            wnd->RemoveCommDataManager();
            wnd->m_pPrice.reset();
        }
        page.reset();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        advance(30.0);
        // A condition that is never true runs the loop for the full 0.05 seconds, so work that
        // fell due in the 30 seconds above can finish while the fixture still exists.
        runUntil([] { return false; }, 0.05);
        QPVResetKLineShared();
        ChartTest::tearDownPlatform();
    }
    void Start(quotesim::ServerOptions opt = {}) {
        quotesim::MarketOptions mo;
        mo.seed = 7;
        mo.date = 20240103;
        // 10:30 as seconds of the day, 37800, falls inside trading hours, so today's bar can still
        // change. Seed and date are fixed so that runs see the same bars.
        mo.time = 10 * 3600 + 30 * 60;
        mo.historyYears = 1;
        market = std::make_shared<quotesim::Market>(mo);
        server =
            std::make_unique<quotesim::QuoteServer>(opt, std::make_shared<quotesim::QuoteService>(market));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        // The port is asked for only once the server has started, and g_pComm is read after
        // InitComm. Waiting for the session below means the first request meets an open
        // connection.
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        wnd->SetCommDataManager(g_pComm.get());
        ASSERT_TRUE(runUntil([] { return g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }));
    }
    QPVCTechAnalysis& Make(int16_t mode = 0, QPVCVraRect rect = {0, 20, 320, 400}) {
        wnd->SetMode(mode);
        page = std::make_shared<QPVCTechAnalysis>(rect, wnd.get());
        wnd->SetPage(page);
        page->SetSize(rect);
        return *page;
    }
    const quotesim::Security& First(quotesim::Kind kind, std::uint16_t type = 0) {
        // Type 0 accepts any type of that kind. The result refers into the market's own list, so
        // it must not be kept across another Start(), which replaces the market.
        for (const auto& s : market->securities())
            if (s.kind == kind && (type == 0 || s.type == type))
                return s;
        ADD_FAILURE() << "no security of that kind";
        return market->securities().front();
    }
    static StockUserInfo User(const quotesim::Security& s) {
        StockUserInfo u{};
        u.m_ciStockCode = QPVMakeCodeInfo(s.type, s.code.c_str());
        std::memcpy(u.m_cStockName, s.nameGb.data(), std::min<std::size_t>(s.nameGb.size(), 16));
        u.m_lPrevClose = 10000;
        return u;
    }
    // Sends what `ask` sends and waits for the answer (bars or "no data").
    bool Ask(const std::function<void()>& ask) {
        // Both values are read before asking. More events mean bars arrived; a begin position
        // turning to -1 means "no data". If it was -1 already, as in the refresh after paging to
        // the end, only an event counts.
        const std::size_t before = sink->Of(QPV_BACK_DATA_ARRIVED).size();
        const int32_t begin = page->m_pAsk.m_lBeginPosition;
        ask();
        return runUntil([&] {
            return sink->Of(QPV_BACK_DATA_ARRIVED).size() > before ||
                   (page->m_pAsk.m_lBeginPosition == -1 && begin != -1);
        });
    }
    std::vector<int32_t> Dates() const {
        std::vector<int32_t> d;
        for (int32_t i = 0; i < page->m_nValueNum; ++i)
            d.push_back(page->m_pData[static_cast<std::size_t>(i)].m_lDate);
        return d;
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::shared_ptr<QPVCTechAnalysis> page;
};

} // namespace

TEST_F(KLineLoopback, FirstPageOfEveryPeriodIsTheNewestBars) {
    Start();
    const quotesim::Security& sec = First(quotesim::Kind::Stock);
    const StockUserInfo u = User(sec);
    QPVCTechAnalysis& p = Make();
    p.SetStock(&u);
    const std::vector<quotesim::Bar> days = market->dayBars(sec, false);
    for (int16_t period = PERIOD_MIN5; period <= PERIOD_MONTH; ++period) {
        ASSERT_TRUE(Ask([&] { p.OnF8(period); })) << period;
        // The page asks for the visible cells plus 30 older bars for the averages: 28 cells would
        // make 58.
        const int32_t want = p.m_pKLineObj->GetHoriCellNum() + 30;
        ASSERT_GT(p.m_nValueNum, 0) << period;
        if (period == PERIOD_DAY) {
            ASSERT_EQ(p.m_nValueNum, want);
            for (int32_t i = 0; i < want; ++i) {
                // Lines the page up with the end of the history: with 240 days and want at 58, i =
                // 0 reads days[182] and i = 57 reads days[239].
                const quotesim::Bar& d = days[days.size() - static_cast<std::size_t>(want - i)];
                EXPECT_EQ(p.m_pData[static_cast<std::size_t>(i)].m_lDate, d.date);
                EXPECT_EQ(p.m_pData[static_cast<std::size_t>(i)].m_lClosePrice, d.close);
            }
        } else if (period < PERIOD_DAY) {
            EXPECT_EQ(p.m_nValueNum, want) << period;
            const int per = p.m_pAsk.m_nPeriodNum;
            const int total = market->minuteBarCount(sec, per);
            const auto bars = market->minuteBars(sec, per, total - want, want, false);
            ASSERT_FALSE(bars.empty());
            EXPECT_EQ(p.m_pData[static_cast<std::size_t>(p.m_nValueNum - 1)].m_lClosePrice,
                      bars.back().close);
        } else {
            // Weeks and months end with today's close.
            EXPECT_LE(p.m_nValueNum, want);
            // The newest week or month closes where the newest day does. One year gives about 52
            // weeks or 12 months, which can be fewer than want, hence the looser count check.
            EXPECT_EQ(p.m_pData[static_cast<std::size_t>(p.m_nValueNum - 1)].m_lClosePrice,
                      days.back().close);
        }
        // Dates strictly rise (unsigned for minute stamps).
        for (int32_t i = 1; i < p.m_nValueNum; ++i)
            EXPECT_LT(static_cast<uint32_t>(p.m_pData[static_cast<std::size_t>(i - 1)].m_lDate),
                      static_cast<uint32_t>(p.m_pData[static_cast<std::size_t>(i)].m_lDate))
                << period << " " << i;
        // The pane shows the newest bars at its right edge.
        EXPECT_EQ(p.m_pKLineObj->GetLastPoint(), p.m_nValueNum);
    }
}

TEST_F(KLineLoopback, PagingBackReachesNoDataWithEachBarOnce) {
    Start();
    const quotesim::Security& sec = First(quotesim::Kind::Stock);
    const StockUserInfo u = User(sec);
    QPVCTechAnalysis& p = Make();
    p.SetStock(&u);
    ASSERT_TRUE(Ask([&] { p.RequestData(&u); }));
    // Zoom out to page older bars in, then the left date box, until "no data".
    ASSERT_TRUE(Ask([&] {
        // Zooming out asks for older bars only when the cells outnumber the bars held, and two
        // steps get there from a first page of cells plus 30.
        p.ZoomInOut(-1);
        p.ZoomInOut(-1);
    }));
    // Twenty rounds at 100 bars each reach far past one year of days, so the limit only stops a
    // loop that never gets "no data".
    for (int i = 0; i < 20 && p.m_pAsk.m_lBeginPosition != -1; ++i) {
        // The key asks for older bars when the cursor comes to bar 0, so it is put there each
        // round.
        p.m_nCursorPos = 0;
        ASSERT_TRUE(Ask([&] { p.OnKey({256, 37, 17}); })) << i;
    }
    ASSERT_EQ(p.m_pAsk.m_lBeginPosition, -1);
    const std::vector<quotesim::Bar> days = market->dayBars(sec, false);
    const std::vector<int32_t> dates = Dates();
    ASSERT_EQ(dates.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(dates[i], days[i].date) << i;

    // A later refresh brings today's bar again: it replaces the held one.
    advance(600);
    const std::vector<quotesim::Bar> later = market->dayBars(sec, false);
    // Ten minutes on from 10:30 is still the same day, so the refresh must replace the last bar,
    // not add one.
    ASSERT_EQ(later.back().date, days.back().date);
    ASSERT_TRUE(Ask([&] { p.RequestData(&u); }));
    EXPECT_EQ(p.m_nValueNum, static_cast<int32_t>(days.size()));
    EXPECT_EQ(p.m_pData.back().m_lClosePrice, later.back().close);
    EXPECT_EQ(p.m_pData.back().m_lTotal, static_cast<uint32_t>(later.back().volume));
}

TEST_F(KLineLoopback, IndexWeeksDivideTheVolumeAndFundsShowTheirPanel) {
    Start();
    const quotesim::Security* index = market->find(0x1100, "1A0001");
    ASSERT_NE(index, nullptr);
    const StockUserInfo u = User(*index);
    QPVCTechAnalysis& p = Make();
    p.SetStock(&u);
    ASSERT_TRUE(Ask([&] { p.OnF8(PERIOD_WEEK); }));
    EXPECT_EQ(p.GetZsIndexDiv(), 100);
    EXPECT_EQ(p.m_pTechAnaObj->TechObj()->m_iDiv, 100);
    const StockCompDayDataEx& last = p.m_pData.back();
    EXPECT_EQ(p.m_pTechAnaObj->TechObj()->m_ppCurveValue.size(), 3u);
    // The pane's maximum must cover the last week: a volume of 2,500,000 counts as 25,000. After
    // the division even the largest uint32_t gives 42,949,672, which fits in int32_t.
    EXPECT_EQ(p.m_pTechAnaObj->m_lMaxValue >= static_cast<int32_t>(last.m_lTotal / 100), true);

    // The same page object goes from the index to one fund type and then the other, so switching
    // kinds on a page with bars is tested too.
    for (std::uint16_t type : {std::uint16_t{0x4601}, std::uint16_t{0x4604}}) {
        const quotesim::Security& fund = First(quotesim::Kind::OpenFund, type);
        const StockUserInfo f = User(fund);
        p.SetStock(&f);
        EXPECT_EQ(p.GetKLineType(), type == 0x4604 ? KLINE_OUTFUNDHB : KLINE_OUTFUND);
        ASSERT_TRUE(Ask([&] { p.RequestData(&f); })) << type;
        ASSERT_GT(p.m_nValueNum, 0);
        gfx::Canvas canvas(320, 420);
        QPVCVraCDC dc;
        dc.InitDC(&canvas.context());
        gfx::Recorder rec;
        rec.start();
        p.Draw(&dc);
        rec.stop();
        std::set<std::string> texts;
        for (const auto& t : rec.texts())
            texts.insert(t.text);
        EXPECT_TRUE(texts.count("基金名称")) << type;
        EXPECT_TRUE(texts.count(type == 0x4604 ? "七日年化" : "最新净值")) << type;
        const std::string value = type == 0x4604 ? "万份收益" : "周涨幅";
        EXPECT_TRUE(texts.count(value)) << type;
    }
}

TEST_F(KLineLoopback, LandscapeAsksForTheCapitalAndReportsTurnover) {
    Start();
    const quotesim::Security& sec = First(quotesim::Kind::Stock);
    const StockUserInfo u = User(sec);
    QPVCTechAnalysis& p = Make(10, {0, 20, 480, 300});
    p.SetStock(&u);
    ASSERT_TRUE(Ask([&] { p.RequestData(&u); }));
    // The capital is waited for separately, as the arrival of bars doesn't show that it is there.
    // A range taken without it would have a turnover of 0.
    ASSERT_TRUE(runUntil([&] { return wnd->m_fCaiWuLiuTong > 1.0f; }));
    QPVCDrawPKLine& k = *p.m_pKLineObj;
    const int32_t f = k.GetFirstPoint();
    EXPECT_EQ(p.OnTwoPointMove({k.GetDataPos(f + 2), 100}, {k.GetDataPos(f + 12), 100}), 1);
    EXPECT_EQ(wnd->traceBox->m_nMode, 0); // set when drawn
    EXPECT_GT(wnd->traceBox->m_pValues[5], 0);
    EXPECT_EQ(wnd->traceBox->m_pValues[0], p.m_pData[static_cast<std::size_t>(f + 2)].m_lOpenPrice);
}

TEST_F(KLineLoopback, ScriptedFaultsLeaveThePageUsable) {
    struct Case {
        const char* script;
        bool taken; // the faulty answer still brings the page its bars
    } cases[] = {{"garbage", true},           {"split", true},   {"bad-counts", true},
                 {"stale key", false},        {"silent", false}, {"bad-envelope corrupt", false},
                 {"no-data type=040A", false}};
    for (const Case& c : cases) {
        quotesim::ServerOptions opt;
        std::string err;
        ASSERT_TRUE(opt.faults.apply(c.script, &err)) << err;
        Start(opt);
        const quotesim::Security& sec = First(quotesim::Kind::Stock);
        const StockUserInfo u = User(sec);
        QPVCTechAnalysis& p = Make();
        p.SetStock(&u);
        const std::size_t before = sink->Of(QPV_BACK_DATA_ARRIVED).size();
        p.RequestData(&u);
        // The result is ignored because the next line checks it. Scripts with no usable answer
        // wait only 0.5 seconds, since that wait is expected to run out.
        runUntil([&] { return sink->Of(QPV_BACK_DATA_ARRIVED).size() > before; }, c.taken ? 5.0 : 0.5);
        EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED).size() > before, c.taken) << c.script;
        // Faults off (a new connection where the old one is stuck): the next
        // request is answered once and the page holds the newest bars, each once.
        server->options().faults = quotesim::Faults{};
        if (!c.taken) {
            g_pComm->Disconnect();
            advance(11.0);
        }
        const std::size_t again = sink->Of(QPV_BACK_DATA_ARRIVED).size();
        p.RequestData(&u);
        // Each round waits up to 0.5 seconds, then jumps 21 so that the client's timers can fire.
        // Stopping at the first arrival lets the check below tell one answer from two.
        for (int i = 0; i < 6 && sink->Of(QPV_BACK_DATA_ARRIVED).size() == again; ++i) {
            runUntil([&] { return sink->Of(QPV_BACK_DATA_ARRIVED).size() > again; }, 0.5);
            if (sink->Of(QPV_BACK_DATA_ARRIVED).size() == again)
                advance(21.0);
        }
        EXPECT_EQ(sink->Of(QPV_BACK_DATA_ARRIVED).size(), again + 1) << c.script;
        const std::vector<quotesim::Bar> days = market->dayBars(sec, false);
        const int32_t want = p.m_pKLineObj->GetHoriCellNum() + 30;
        ASSERT_EQ(p.m_nValueNum, want) << c.script;
        for (int32_t i = 0; i < want; ++i)
            EXPECT_EQ(p.m_pData[static_cast<std::size_t>(i)].m_lDate,
                      days[days.size() - static_cast<std::size_t>(want - i)].date)
                << c.script << " " << i;
        // Same order as in tearDownPlatform(), since the next script starts its own server and
        // page. The sink and the window live on, so their lists are emptied by hand.
        wnd->RemoveCommDataManager();
        wnd->m_pPrice.reset();
        page.reset();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        sink->events.clear();
        wnd->sent.clear();
    }
}
