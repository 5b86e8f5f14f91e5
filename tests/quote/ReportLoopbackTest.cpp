// The list pane against the quote simulator over loopback, in virtual time:
// own stocks paged through, every market's rankings in every item and both
// orders, a block ranking, pushes that re-sort and highlight, compound asks
// answered whole or split, zlib envelopes and a closing server.
#include "ReportFixture.h"

#include "comm/QPVCSession.h"
#include "quote/QPVPaimingItem.h"
#include "base/QPVCMenuData.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"
#include "base/QPVCVraCDC.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Recorder.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCTraceBottomBox.h"

#include <algorithm>
#include <set>

using namespace reporttest;

namespace {

class ReportLoopback : public ReportTest {
protected:
    void tearDownPlatform() override {
        // The window holds a plain pointer to the comm manager, so it lets go before ResetAllComm.
        // The client goes down before the server. The 30 virtual seconds and the short pump, whose
        // condition is never met, then let leftover timers and callbacks run before the base
        // fixture is torn down.
        if (wnd)
            wnd->RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        advance(30.0);
        runUntil([] { return false; }, 0.05);
        ReportTest::tearDownPlatform();
    }
    // Must return void, as ASSERT_TRUE requires. A test that needs several servers calls it again
    // after taking down the previous connection and server itself.
    void Start(quotesim::ServerOptions opt = {}) {
        quotesim::MarketOptions mo;
        // Seed, date and time are fixed so that runs start from the same market. The time is in
        // seconds of the day: 10 * 3600 + 30 * 60 = 37800, which is 10:30.
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        server = std::make_unique<quotesim::QuoteServer>(opt, std::make_shared<quotesim::QuoteService>(market));
        server->onLog = [this](const std::string& line) { log.push_back(line); };
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        // The port is read from the running server, so the server has to be started before the
        // client is given its address.
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        wnd->SetCommDataManager(g_pComm.get());
        ASSERT_TRUE(runUntil([] { return g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }));
    }
    // Asks the pane's page and waits for its data-arrived event.
    bool Ask(std::function<void()> ask, double realTimeout = 5.0) {
        // The sink keeps counting over the whole test, so the event is recognised by the count
        // rising above its value before the ask. Taking that value first also covers an event
        // raised inside ask() itself. The result is false when realTimeout runs out.
        const int before = sink->Count(QPV_BACK_DATA_ARRIVED);
        ask();
        return runUntil([&] { return sink->Count(QPV_BACK_DATA_ARRIVED) > before; }, realTimeout);
    }
    std::vector<StockUserInfo> OwnStocksFromTheMarket(int n) {
        std::vector<StockUserInfo> ay;
        // Takes the first n stocks in market order and passes over the other kinds. A market with
        // fewer than n stocks gives a shorter list.
        for (const auto& s : market->securities()) {
            if (s.kind != quotesim::Kind::Stock || static_cast<int>(ay.size()) == n)
                continue;
            StockUserInfo u = MakeStock(s.type, s.code, s.name, market->prevClose(s));
            ay.push_back(u);
        }
        QPVCHqDataBuffer name = QPVCMsgWnd::GetUserStockListName(0);
        QPVUserDefineBlock::SaveStockUserInfo(name.m_lpszBuffer(), &ay);
        QPVCMsgWnd::GetUserStock(0, true);
        return ay;
    }
    const quotesim::Security& Sec(const StockUserInfo& u) {
        // The code is cut to exactly six characters, without relying on a terminator. The stock
        // has to come from this market, since the result of find is dereferenced directly.
        return *market->find(u.m_ciStockCode.m_cCodeType, std::string(u.m_ciStockCode.m_cCode, 6));
    }
    // The rows of the active page, checked against the simulator's quotes.
    void ExpectPageQuotes(const QPVCReportBase& r) {
        // first and last are inclusive positions in m_pData, which is indexed across the pages and
        // not from the top of the page. The snapshot is taken at the moment of the check, so call
        // this before the market is moved on, or right after an answer that followed the move.
        const PAGEINFO& pg = r.m_PageInfoT[static_cast<std::size_t>(r.m_nActivePage)];
        for (int i = pg.first; i <= pg.last; ++i) {
            const QPVUserReportData& row = *r.m_pData[static_cast<std::size_t>(i)];
            const quotesim::Snapshot sn = market->snapshot(Sec(row.Stock));
            EXPECT_EQ(row.pValue()[0], sn.last) << i;
            EXPECT_EQ(row.pValue()[23], sn.prevClose) << i;
        }
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::vector<std::string> log;
};

TEST_F(ReportLoopback, FortyOneOwnStocksPagedThroughWholeSplitAndZipped) {
    struct Mode {
        bool whole;
        int zip;
    } modes[] = {{true, -1}, {false, -1}, {true, 0}};
    for (const Mode& m : modes) {
        quotesim::ServerOptions opt;
        opt.compoundWhole = m.whole;
        opt.zipThreshold = m.zip;
        Start(opt);
        OwnStocksFromTheMarket(41);
        auto& r = MakeReport(3);
        // With 20 rows a page, 41 stocks give pages of 20, 20 and 1, so the last page covers the
        // case of a single row.
        ASSERT_EQ(r.m_nPageNumT, 3);
        for (int page = 0; page < 3; ++page) {
            // The first page is asked for directly, the later ones by paging forward. The cast to
            // void gives both branches of the conditional the same type.
            ASSERT_TRUE(Ask([&] { page == 0 ? (void)r.RequestData(nullptr) : r.PageUpAndDown(0); }))
                << page << " " << m.whole << " " << m.zip;
            EXPECT_EQ(r.m_nActivePage, page);
            ExpectPageQuotes(r);
        }
        // Paging forward from the last page wraps to the first and asks for it again.
        ASSERT_TRUE(Ask([&] { r.PageUpAndDown(0); }));
        EXPECT_EQ(r.m_nActivePage, 0);
        EXPECT_EQ(sink->events.back().wParam, 3u);
        // The next mode starts its own server, so this round is taken down here in the teardown's
        // order. Clearing the events keeps events.back() tied to the current mode.
        wnd->RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        sink->events.clear();
    }
}

TEST_F(ReportLoopback, RankingsOfEveryMarketItemAndOrder) {
    Start();
    // One board of each market kind: stocks, indexes, open-end and money funds, futures, outer, forex.
    std::set<uint16_t> boards;
    std::set<int> kinds;
    for (const auto& e : market->exchanges())
        for (const auto& b : e.boards) {
            // Boards with the same key count as one kind. The key is the top hex digit of the
            // type, plus 1 for an index board, plus 2 for 0x460x, or 6 where the last digit is 4.
            // So 0x4601 and 0x4604 differ in their low bits (2 against 6) and both get tested.
            const int kind = (b.type & 0xF000) | (MakeIndexMarket(b.type) ? 1 : 0) |
                             ((b.type & 0xFFF0) == 0x4600 ? 2 + ((b.type & 0xF) == 4 ? 4 : 0) : 0);
            // insert reports true only for a key not seen before, so the first board of a kind is
            // kept. Boards of the 0x2000 group are left out.
            if ((b.type & 0xF000) != 0x2000 && kinds.insert(kind).second)
                boards.insert(b.type);
        }
    ASSERT_GT(boards.size(), 4u);
    int checked = 0;
    for (uint16_t board : boards) {
        QPVCMenuData menu;
        QPVPaimingItem::GetPaimingMenu(&menu, board);
        for (const auto& item : menu.m_ayMenuInfo) {
            if (item->m_nID > 1752)
                continue;
            // Menu ids count up from 1741, so 1741 becomes 0 and 1752 becomes 11. CalPaimingItem
            // turns that position into the item for this board, since the same position need not
            // mean the same item on another board.
            const int16_t n = static_cast<int16_t>(QPVPaimingItem::CalPaimingItem(static_cast<int32_t>(item->m_nID - 1741), board));
            for (int8_t asc : {0, 1}) {
                auto& r = MakeReport(1, board, n);
                // The order is set after the pane is made and before RequestData, so that the
                // request asks for it.
                r.m_bAscending = asc;
                ASSERT_TRUE(Ask([&] { r.RequestData(nullptr); })) << board << " " << n;
                // Rows in the server's order: its sort values run the asked way (untraded rows last).
                std::vector<int32_t> keys;
                for (int i = 0; i <= r.m_PageInfoT[0].last; ++i)
                    if (r.m_pData[static_cast<std::size_t>(i)]->pValue()[0] != 0)
                        keys.push_back(r.m_pData[static_cast<std::size_t>(i)]->pValue()[22]);
                // An empty list counts as sorted, so without this check a page with no traded rows
                // would pass unnoticed.
                ASSERT_FALSE(keys.empty()) << board;
                // Descending order is checked by walking the keys backwards. Equal neighbours are
                // accepted either way.
                const bool bOrdered = asc ? std::is_sorted(keys.begin(), keys.end())
                                          : std::is_sorted(keys.rbegin(), keys.rend());
                EXPECT_TRUE(bOrdered) << board << " " << n << " " << int{asc};
                ++checked;
            }
        }
    }
    // Guards against the loops skipping so much that hardly anything was compared.
    EXPECT_GT(checked, 20);

    // One list paged to its end and round again.
    auto& r = MakeReport(1, 0x1101, 0);
    ASSERT_TRUE(Ask([&] { r.RequestData(nullptr); }));
    const int pages = r.m_nPageNumT;
    ASSERT_GT(pages, 1);
    // Rounds up to whole pages of 20: 40 rows give 59 / 20 = 2, and 41 give 60 / 20 = 3.
    EXPECT_EQ(pages, (r.m_nRowCount + 19) / 20);
    std::set<std::string> seen;
    for (int p = 0; p < pages; ++p) {
        if (p > 0) {
            ASSERT_TRUE(Ask([&] { r.PageUpAndDown(0); }));
        }
        const PAGEINFO& pg = r.m_PageInfoT[static_cast<std::size_t>(r.m_nActivePage)];
        for (int i = pg.first; i <= pg.last; ++i)
            seen.insert(QPVCodeInfoText(r.m_pData[static_cast<std::size_t>(i)]->Stock.m_ciStockCode));
    }
    EXPECT_EQ(static_cast<int>(seen.size()), r.m_nRowCount); // every stock once
    ASSERT_TRUE(Ask([&] { r.PageUpAndDown(0); }));
    EXPECT_EQ(r.m_nActivePage, 0);
    // Paging back from the first page wraps to the last one.
    ASSERT_TRUE(Ask([&] { r.PageUpAndDown(1); }));
    EXPECT_EQ(r.m_nActivePage, pages - 1);
}

TEST_F(ReportLoopback, BlockRankingByName) {
    Start();
    const std::vector<int>* members = market->blockMembers("上海板块");
    ASSERT_TRUE(members && !members->empty());
    QPVReportInfo info;
    QPVCHqDataBuffer name("上海板块");
    info.SetData(&name, 0x0400, 0, 1, 0, nullptr);
    // The pane is put together by hand because this list is chosen by a block name carried in
    // QPVReportInfo. It is hung on the window and loaded before it asks.
    report = std::make_shared<QPVCReportBase>(QPVCVraRect{0, 0, 320, 416}, wnd.get());
    report->SetSize(QPVCVraRect{0, 0, 320, 416});
    wnd->m_pPrice = report;
    report->LoadReportInfo(&info, 0);
    ASSERT_TRUE(Ask([&] { report->RequestData(nullptr); }));
    EXPECT_EQ(report->m_nRowCount, static_cast<int>(members->size()));
    EXPECT_EQ(wnd->sent.front().size(), 564u);
}

TEST_F(ReportLoopback, PushesReSortAndHighlightForASecondAndAHalf) {
    Start();
    auto& r = MakeReport(1, 0x1101, 0);
    ASSERT_TRUE(Ask([&] { r.RequestData(nullptr); }));
    ASSERT_EQ(r.m_cSendAutoPush, 1); // subscribed after the first answer
    r.GetGridData();
    // The market moves on; the next push brings the new quotes.
    bool bPushed = false;
    // Up to 20 steps of 3 virtual seconds, a minute of market time, each with 0.2 real seconds for
    // the push to cross the socket. m_cSendAutoPush goes from 1 to 2 when it has come.
    for (int i = 0; i < 20 && !bPushed; ++i) {
        advance(3.0);
        bPushed = runUntil([&] { return r.m_cSendAutoPush == 2; }, 0.2);
    }
    ASSERT_TRUE(bPushed);
    std::vector<double> keys;
    const PAGEINFO& pg = r.m_PageInfoT[0];
    // Compares the figure the pane sorts by, not the server's sort value in slot 22 used for the
    // rankings, because after a push the pane orders the rows itself.
    for (int i = pg.first; i <= pg.last; ++i)
        keys.push_back(r.GetSortColData(r.m_pData[static_cast<std::size_t>(i)].get()));
    EXPECT_TRUE(std::is_sorted(keys.rbegin(), keys.rend())); // descending by the local figure
    // Cells that changed are marked; handing them out arms the 1.5 s redraw that clears the marks.
    r.endTimer(0, true);
    r.GetGridData();
    int changed = 0;
    for (int i = 0; i < 20; ++i)
        for (int c = 0; c < 13; ++c)
            changed += r.m_pGridData.IsChangeAt(i, c);
    EXPECT_GT(changed, 0);
    EXPECT_TRUE(r.IsTimerPending());
    // Counted after the grid was handed out, so the increase below belongs to the timer's redraw.
    const int before = view.full;
    advance(1.5);
    EXPECT_GT(view.full, before);
    r.GetGridData(); // the redrawn page: nothing marked any more
    changed = 0;
    for (int i = 0; i < 20; ++i)
        for (int c = 0; c < 13; ++c)
            changed += r.m_pGridData.IsChangeAt(i, c);
    EXPECT_EQ(changed, 0);
}

TEST_F(ReportLoopback, AClosingServerLosesNoAnswerAndTheListStaysUsable) {
    quotesim::ServerOptions opt;
    opt.faults.closeAfter = 1;
    Start(opt);
    OwnStocksFromTheMarket(5);
    auto& r = MakeReport(3);
    ASSERT_TRUE(Ask([&] { r.RequestData(nullptr); }));
    // The connection is gone; the next ask waits for the reconnect and is answered then.
    ASSERT_TRUE(runUntil([] { return !g_pComm->m_pSession || !g_pComm->m_pSession->IsConnect(); }));
    // The fault is switched off before the next ask; otherwise the new connection would be closed
    // after one answer as well.
    server->options().faults.closeAfter = -1;
    const int before = sink->Count(QPV_BACK_DATA_ARRIVED);
    r.RequestData(nullptr);
    // Ask is not used here because it does not move the virtual clock, and the reconnect waits on
    // that clock. Each round advances 21 seconds and then gives the socket a real second.
    for (int i = 0; i < 10 && sink->Count(QPV_BACK_DATA_ARRIVED) == before; ++i) {
        advance(21.0);
        runUntil([&] { return sink->Count(QPV_BACK_DATA_ARRIVED) > before; }, 1.0);
    }
    EXPECT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), before + 1); // once, not twice
    ExpectPageQuotes(r);
}

// A page that keeps the real-time records of its answers.
class RecordPage : public QPVCBase {
public:
    explicit RecordPage(QPVCMsgWnd* w) : QPVCBase(QPVCVraRect{0, 0, 1, 1}, w, nullptr) {}
    int OnUpdateData(const char* pData, int32_t nLen) override {
        int16_t n = 0;
        // The record count is a 16-bit value at offset 16 and the records start at 20. An answer
        // too short to hold the count is refused with 0.
        if (!QPVReadRecord(pData, static_cast<std::size_t>(nLen), 16, n))
            return 0;
        QPVCommRealReader reader(pData, static_cast<std::size_t>(nLen), 20, n);
        QPVCommRealRecord rec;
        while (reader.Next(rec))
            records.push_back(rec);
        return 1;
    }
    std::vector<QPVCommRealRecord> records;
};

TEST_F(ReportLoopback, BoxesOverTheSimulatorsRecords) {
    Start();
    auto page = std::make_shared<RecordPage>(wnd.get());
    wnd->m_pPrice = page;
    wnd->bFenShi = wnd->bHasStock = true;
    wnd->chartKind = 0;
    wnd->m_ShowNowAndTrace = 2;
    using quotesim::Kind;
    for (Kind kind : {Kind::Stock, Kind::Index, Kind::Futures, Kind::Forex, Kind::HK}) {
        const quotesim::Security* sec = nullptr;
        for (const auto& s : market->securities())
            if (s.kind == kind && !sec)
                sec = &s;
        ASSERT_TRUE(sec) << static_cast<int>(kind);
        const StockUserInfo stock = MakeStock(sec->type, sec->code, sec->name, market->prevClose(*sec));
        // The ask is laid out by hand: type at 0, a count of one at 16, and the 8-byte code at 20,
        // which ends at 28. The resize then adds 8 zero bytes for a total of 36.
        std::vector<char> ask(28, '\0');
        const uint16_t type = RT_REPORT_DATA;
        std::memcpy(ask.data(), &type, 2);
        const int16_t one = 1;
        std::memcpy(ask.data() + 16, &one, 2);
        std::memcpy(ask.data() + 20, &stock.m_ciStockCode, 8);
        ask.resize(36, '\0');
        // Cleared before sending, so that records[0] belongs to this security and not to the
        // previous kind.
        page->records.clear();
        wnd->SendData(ask.data(), static_cast<int32_t>(ask.size()));
        ASSERT_TRUE(runUntil([&] { return !page->records.empty(); })) << sec->code;
        const QPVCommRealRecord& rec = page->records[0];
        // As the intraday page keeps it for the boxes.
        wnd->current = stock;
        wnd->SetShareRealTimeData(&rec.m_share, sec->type);
        wnd->SetStockOtherData(&rec.m_othData);
        // Null for the other kinds, so the index figures of an earlier round do not stay set on
        // the window.
        wnd->SetIndexNowData(kind == Kind::Index ? &rec.m_share.m_indData : nullptr);
        const int32_t last = kind == Kind::Index ? rec.m_share.m_indData.m_lNewPrice
                             : kind == Kind::Forex ? rec.m_share.m_whData.m_lNewPrice
                             : kind == Kind::Futures ? rec.m_share.m_qhData.m_lNewPrice
                                                     : rec.m_share.m_nowData.m_lNewPrice;
        QPVCHqDataBuffer text;
        QPVCMsgWnd::LongToString(last, stock.m_lPrevClose, QPVCMsgWnd::GetStockPriceUnit(sec->type),
                                 QPVCMsgWnd::GetStockPriceDecimal(&stock.m_ciStockCode, stock.m_lPrevClose), &text, 0);
        const std::string shown = text.GetNsString().substr(1);
        // The bottom box takes its decimals without the previous close (forex: four).
        QPVCMsgWnd::LongToString(last, stock.m_lPrevClose, QPVCMsgWnd::GetStockPriceUnit(sec->type),
                                 QPVCMsgWnd::GetStockPriceDecimal(&stock.m_ciStockCode, 0), &text, 0);
        const std::string shownBottom = text.GetNsString().substr(1);
        QPVCNowAndTrace detail(QPVCVraRect{0, 0, 320, 416}, wnd.get());
        QPVCTraceBottomBox bottom(QPVCVraRect{0, 380, 320, 440}, wnd.get());
        for (int chart : {0, 1}) {
            wnd->chartKind = chart == 0 ? 0 : 1; // a stock chart, or an index chart (box type 2)
            for (QPVCBase* box : {static_cast<QPVCBase*>(&detail), static_cast<QPVCBase*>(&bottom)}) {
                // A fresh canvas and recorder for each drawing, so a price found in the recording
                // can only come from this box in this chart.
                gfx::Canvas canvas(320, 480, 1);
                QPVCVraCDC dc;
                dc.InitDC(&canvas.context());
                gfx::Recorder rec2;
                rec2.start();
                box->Draw(&dc);
                rec2.stop();
                // The detail box shows an index only in the index chart, and a stock, future or
                // forex pair only in the stock chart. The bottom box shows these in both charts.
                // For HK neither shows the price, and the comparison below checks that absence
                // too.
                const bool bDetailShows = box == &detail && (kind == Kind::Index ? chart == 1 : chart == 0) &&
                                          kind != Kind::HK;
                const bool bShows = box == &bottom ? kind != Kind::HK : bDetailShows;
                EXPECT_EQ(rec2.find(box == &bottom ? shownBottom : shown) != nullptr, bShows)
                    << sec->code << " " << shown << " chart " << chart << (box == &detail ? " detail" : " bottom");
            }
        }
    }
}

TEST_F(ReportLoopback, ScriptedFaultsLeaveTheListUsable) {
    struct Case {
        const char* script;
        bool taken; // the faulty answer is taken as the page's data
    } cases[] = {
        {"garbage", true},         {"split", true},    {"bad-counts", true}, {"stale key", false},
        {"stale sequence", false}, {"no-data", false}, {"silent", false},     {"bad-envelope corrupt", false},
    };
    for (const Case& c : cases) {
        quotesim::ServerOptions opt;
        std::string err;
        ASSERT_TRUE(opt.faults.apply(c.script, &err)) << err;
        opt.compoundWhole = false; // every part in its own frame, so the fault reaches the list's answer
        Start(opt);
        OwnStocksFromTheMarket(5);
        auto& r = MakeReport(3);
        // Where no event is expected the wait always runs to its end, so those cases get half a
        // second instead of five.
        const bool bTaken = Ask([&] { r.RequestData(nullptr); }, c.taken ? 5.0 : 0.5);
        EXPECT_EQ(bTaken, c.taken) << c.script;
        // Faults off (a new connection where the old one is stuck): the next ask is answered once.
        server->options().faults = quotesim::Faults{};
        if (!c.taken) {
            g_pComm->Disconnect();
            advance(11.0); // past the pacing of connect attempts
        }
        // Counted again at this point, because a faulty answer that was taken has already raised
        // an event of its own.
        const int before = sink->Count(QPV_BACK_DATA_ARRIVED);
        r.RequestData(nullptr);
        for (int i = 0; i < 6 && sink->Count(QPV_BACK_DATA_ARRIVED) == before; ++i) {
            runUntil([&] { return sink->Count(QPV_BACK_DATA_ARRIVED) > before; }, 0.5);
            // The clock moves only if nothing has come yet. An answer already received is then
            // compared with the market as it stood when it was sent.
            if (sink->Count(QPV_BACK_DATA_ARRIVED) == before)
                advance(21.0);
        }
        EXPECT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), before + 1) << c.script;
        ExpectPageQuotes(r);
        wnd->RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        sink->events.clear();
        wnd->sent.clear();
    }
}

} // namespace
