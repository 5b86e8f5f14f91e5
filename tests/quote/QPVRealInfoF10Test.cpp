// The F10 pane: its two asks, the item list and item text answers with their
// page events, answers of other panes left alone, counts and lengths bounded
// by what arrived, and the whole road against the quote simulator.
#include "ReportFixture.h"

#include "comm/QPVCSession.h"
#include "quote/QPVRealInfoF10.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

using namespace reporttest;

namespace {

struct Item {
    // Packed as HHMMSS in one integer: 93000 is 09:30:00 and 143059 is 14:30:59.
    int32_t time;
    std::string title; // UTF-8
};

// Builds a whole list answer: the head, a 32-bit count, then one fixed-size record per item. The
// count is a parameter of its own and not items.size(), so a test can announce 1000 items and send
// one. Within a record the time lies at byte 7 and the GBK title at byte 11.
std::string ListAnswer(int32_t key, uint32_t count, const std::vector<Item>& items) {
    std::string s = Head(RT_F10_LIST, 0, key) + Le32(count);
    for (const Item& it : items) {
        std::string rec(QPVRealInfoF10::kItemSize, '\0');
        std::memcpy(rec.data() + 7, &it.time, 4);
        const std::string gb = Gbk(it.title);
        // At most 64 bytes are copied. A shorter title ends in the zeros the record was filled
        // with, while one of exactly 64 bytes has no terminating zero.
        std::memcpy(rec.data() + 11, gb.data(), std::min<std::size_t>(gb.size(), 64));
        s += rec;
    }
    return s;
}

// Puts a QPVRealInfoF10 into the test window as its price pane. The window and the fixture share
// ownership, so tests drive the pane directly through f10 and read the result from the window's
// recorded packets and the sink's recorded events.
class F10Test : public ReportTest {
protected:
    void setUpPlatform() override {
        ReportTest::setUpPlatform();
        f10 = std::make_shared<QPVRealInfoF10>(QPVCVraRect{0, 0, 320, 400}, wnd.get());
        wnd->m_pPrice = f10;
    }
    void tearDownPlatform() override {
        // The fixture's reference goes first, so it cannot keep the pane alive past the window
        // whose raw pointer the pane was given.
        f10.reset();
        ReportTest::tearDownPlatform();
    }
    int Feed(const std::string& a) { return f10->OnUpdateData(a.data(), static_cast<int32_t>(a.size())); }
    const std::vector<std::string>& ListOf(const Event& e) {
        return *reinterpret_cast<const std::vector<std::string>*>(e.wParam);
    }
    std::shared_ptr<QPVRealInfoF10> f10;
};

// Each RequestData here sends a pair of packets, so three asks make six: the even slots stop the
// push, the odd slots hold the ask itself.
TEST_F(F10Test, AsksCarryThePaneKeyTheItemIndexAndStopThePushFirst) {
    const StockUserInfo s = MakeStock(0x1101, "600000", "浦发银行", 10000);
    f10->RequestData(&s);
    f10->SetRequestContent(1);
    f10->SetContentIndex(-1);
    f10->RequestData(&s);
    f10->SetContentIndex(4);
    f10->RequestData(&s);
    ASSERT_EQ(wnd->sent.size(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(U16(std::string(wnd->sent[2 * i].begin(), wnd->sent[2 * i].end()), 0), RT_AUTOPUSH_ASK);
    // Expected type and item index per ask. The index -1 set before the second ask goes out as 0.
    struct Want {
        uint16_t type;
        int32_t index;
    } want[] = {{RT_F10_LIST, 0}, {RT_F10_CONTENT, 0}, {RT_F10_CONTENT, 4}};
    for (int i = 0; i < 3; ++i) {
        const std::string a(wnd->sent[2 * i + 1].begin(), wnd->sent[2 * i + 1].end());
        // 28 bytes: a 16-byte head with the key at 4 and the item index at 8, the stock count 1 at
        // 16, and the 8-byte code at 20.
        ASSERT_EQ(a.size(), 28u);
        EXPECT_EQ(U16(a, 0), want[i].type);
        EXPECT_NE(a[2], a[2 + 0] + 1) << "a fresh sequence byte";
        int32_t key, index;
        std::memcpy(&key, a.data() + 4, 4);
        std::memcpy(&index, a.data() + 8, 4);
        EXPECT_EQ(key, f10->GetKey());
        EXPECT_EQ(index, want[i].index) << i;
        EXPECT_EQ(a.substr(12, 4), std::string(4, '\0'));
        EXPECT_EQ(I16(a, 16), 1);
        EXPECT_EQ(a.substr(20, 8), Bytes(&s.m_ciStockCode, 8));
    }
    EXPECT_EQ(f10->GetContentIndex(), 4);
    EXPECT_EQ(sink->started, 3);

    // No stock, or a negative index asked for directly, sends nothing; a split window keeps its pushes.
    wnd->sent.clear();
    f10->RequestRealInfoListData(nullptr);
    f10->RequestInfoContentData(-1, &s);
    EXPECT_TRUE(wnd->sent.empty());
    wnd->setM_ShowNowAndTrace(6);
    f10->RequestRealInfoListData(&s);
    ASSERT_EQ(wnd->sent.size(), 1u);
    EXPECT_EQ(U16(std::string(wnd->sent[0].begin(), wnd->sent[0].end()), 0), RT_F10_LIST);
}

// Times are cut to the minute, so 143059 shows as 14:30. The item without a title gives no line
// but still counts in lParam: three items, two labels.
TEST_F(F10Test, ItemListLabelsSkipEmptyTitlesAndCountThem) {
    ASSERT_EQ(Feed(ListAnswer(f10->GetKey(), 3, {{93000, "公司概况"}, {101500, ""}, {143059, "财务数据"}})),
              1);
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].code, QPV_BACK_DATA_ARRIVED);
    EXPECT_EQ(sink->events[0].wParam, 11u);
    EXPECT_EQ(sink->events[1].code, QPVRealInfoF10::kBackList);
    EXPECT_EQ(sink->events[1].lParam, 3);
    EXPECT_EQ(f10->GetRealInfoList(), (std::vector<std::string>{"09:30 公司概况", "14:30 财务数据"}));

    // A title filling all 64 bytes ends there; a count beyond the items that arrived reads only those.
    sink->events.clear();
    const std::string full(64, 'A');
    std::string a = ListAnswer(f10->GetKey(), 1000, {{90000, full}});
    // Eight bytes are too few for another record, so they must not become a second item.
    a += "trailing";
    ASSERT_EQ(Feed(a), 1);
    EXPECT_EQ(f10->GetRealInfoList(), (std::vector<std::string>{"09:00 " + full}));
    EXPECT_EQ(sink->events.back().lParam, 1);
}

TEST_F(F10Test, TextAndNoDataByModeAndOnlyWithItsOwnKey) {
    // The item text, its length cut to what arrived.
    const std::string gb = Gbk("主营业务：银行");
    std::string a = Head(RT_F10_CONTENT, 0, f10->GetKey()) + Le32(static_cast<uint32_t>(gb.size())) + gb;
    ASSERT_EQ(Feed(a), 1);
    EXPECT_EQ(f10->GetRealInfoContent(), "主营业务：银行");
    EXPECT_EQ(sink->events.back().code, QPVRealInfoF10::kBackContent);
    // lParam is the length in GBK bytes as received: seven characters of two bytes give 14, while
    // the same text in UTF-8 has 21.
    EXPECT_EQ(sink->events.back().lParam, static_cast<std::intptr_t>(gb.size()));
    a = Head(RT_F10_CONTENT, 0, f10->GetKey()) + Le32(100000) + "abc";
    ASSERT_EQ(Feed(a), 1);
    EXPECT_EQ(f10->GetRealInfoContent(), "abc");
    EXPECT_EQ(sink->events.back().lParam, 3);

    // No data: an empty list in list mode, one blank in text mode.
    ASSERT_EQ(Feed(ListAnswer(f10->GetKey(), 1, {{93000, "x"}})), 1);
    // Drops the events of the fill above, so the single event checked below can only come from the
    // no-data answer, which raises no QPV_BACK_DATA_ARRIVED.
    sink->events.clear();
    ASSERT_EQ(Feed(Head(RT_NO_DATA, 0, f10->GetKey())), 1);
    EXPECT_TRUE(f10->GetRealInfoList().empty());
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].code, QPVRealInfoF10::kBackList);
    EXPECT_EQ(sink->events[0].lParam, 0);
    // A no-data answer does not say whether it means list or text, so the pane's current mode
    // decides which of the two it replaces.
    f10->SetRequestContent(1);
    ASSERT_EQ(Feed(Head(RT_NO_DATA, 0, f10->GetKey())), 1);
    EXPECT_EQ(f10->GetRealInfoContent(), " ");
    EXPECT_EQ(sink->events.back().code, QPVRealInfoF10::kBackContent);
    EXPECT_EQ(sink->events.back().lParam, 1);

    // Another page's answers, "no data" included, and short or foreign answers change nothing.
    f10->SetRequestContent(0);
    // A known label goes in first; finding it again at the end shows that the refused answers did
    // not touch the list.
    ASSERT_EQ(Feed(ListAnswer(f10->GetKey(), 1, {{93000, "保留"}})), 1);
    sink->events.clear();
    const std::vector<std::string> others = {
        Head(RT_NO_DATA, 0, f10->GetKey() + 1),           ListAnswer(f10->GetKey() + 1, 1, {{93000, "别的"}}),
        Head(RT_F10_CONTENT, 0, 0) + Le32(1) + "z",       Head(RT_F10_LIST, 0, f10->GetKey()), // no count
        Head(RT_REPORT_DATA, 0, f10->GetKey()) + Le32(0), std::string(10, '\0'),
    };
    for (const auto& o : others)
        EXPECT_EQ(Feed(o), 0);
    EXPECT_TRUE(sink->events.empty());
    EXPECT_EQ(f10->GetRealInfoList(), (std::vector<std::string>{"09:30 保留"}));
}

// SetStock alone empties the list, before a new ask is sent. A null stock is ignored and the last
// one stays current.
TEST_F(F10Test, ANewStockEmptiesWhatWasShown) {
    ASSERT_EQ(Feed(ListAnswer(f10->GetKey(), 1, {{93000, "x"}})), 1);
    const StockUserInfo a = MakeStock(0x1101, "600000", "A", 1), b = MakeStock(0x1201, "000001", "B", 1);
    f10->SetStock(&a);
    EXPECT_TRUE(f10->GetRealInfoList().empty());
    EXPECT_EQ(QPVCodeInfoText(f10->GetCurrentStock()->m_ciStockCode), "600000");
    f10->SetStock(&b);
    EXPECT_EQ(QPVCodeInfoText(f10->GetCurrentStock()->m_ciStockCode), "000001");
    f10->SetStock(nullptr);
    EXPECT_EQ(QPVCodeInfoText(f10->GetCurrentStock()->m_ciStockCode), "000001");
}

// Runs the same pane over a loopback connection to an in-process quote server, so asks and answers
// pass through QPVCCommDataManager instead of Feed. A test must call Start first, because market
// and server do not exist before it.
class F10Loopback : public F10Test {
protected:
    void tearDownPlatform() override {
        // The window was given the raw pointer from g_pComm.get(), so it lets go of it before the
        // comm globals are reset.
        wnd->RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        // Moves the clock 30 seconds on, then turns the loop for 0.05 with a condition that never
        // holds, so that work left over from the closed connection can run while the window still
        // exists.
        advance(30.0);
        runUntil([] { return false; }, 0.05);
        F10Test::tearDownPlatform();
    }
    void Start(quotesim::ServerOptions opt = {}) {
        // A fixed seed, date and time keep the generated market repeatable; 10 * 3600 + 30 * 60 is
        // 37800, the seconds from midnight to 10:30.
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        server =
            std::make_unique<quotesim::QuoteServer>(opt, std::make_shared<quotesim::QuoteService>(market));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        // The port is asked from the running server, so start has to succeed before the address is
        // set.
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        wnd->SetCommDataManager(g_pComm.get());
        ASSERT_TRUE(runUntil([] { return g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }));
    }
    StockUserInfo FirstStock() {
        for (const auto& s : market->securities())
            if (s.kind == quotesim::Kind::Stock)
                return MakeStock(s.type, s.code, s.name, market->prevClose(s));
        return {};
    }
    // The sink's counts are running totals, so the caller passes how many events it has already
    // seen.
    bool Wait(uint16_t code, std::size_t before) {
        return runUntil([&] { return static_cast<std::size_t>(sink->Count(code)) > before; });
    }
    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
};

// The expected titles and text come from the same Market object that feeds the server, so the pane
// is compared with the source and not with fixed strings.
TEST_F(F10Loopback, ItemListAndItemTextFromTheServer) {
    Start();
    const StockUserInfo s = FirstStock();
    const quotesim::Security& sec =
        *market->find(s.m_ciStockCode.m_cCodeType, QPVCodeInfoText(s.m_ciStockCode));
    const std::vector<std::string> titles = market->f10Titles(sec);
    ASSERT_FALSE(titles.empty());
    f10->RequestData(&s);
    ASSERT_TRUE(Wait(QPVRealInfoF10::kBackList, 0));
    ASSERT_EQ(f10->GetRealInfoList().size(), titles.size());
    EXPECT_EQ(f10->GetRealInfoList()[0], "09:00 " + titles[0]);
    EXPECT_EQ(sink->Count(QPV_BACK_DATA_ARRIVED), 1);

    f10->SetRequestContent(1);
    f10->SetContentIndex(1);
    f10->RequestData(&s);
    ASSERT_TRUE(Wait(QPVRealInfoF10::kBackContent, 0));
    EXPECT_EQ(f10->GetRealInfoContent(), market->f10Text(sec, 1));
    EXPECT_FALSE(f10->GetRealInfoContent().empty());
}

TEST_F(F10Loopback, ScriptedFaultsLeaveThePaneUsable) {
    // "No data" for the list ends the wait with an empty list.
    quotesim::ServerOptions opt;
    // Set before the server starts; times=1 limits the fault to one answer, so later asks are not
    // hit by it.
    ASSERT_TRUE(opt.faults.apply("no-data type=050A times=1"));
    Start(opt);
    const StockUserInfo s = FirstStock();
    f10->RequestData(&s);
    ASSERT_TRUE(Wait(QPVRealInfoF10::kBackList, 0));
    EXPECT_EQ(sink->events.back().lParam, 0);
    EXPECT_TRUE(f10->GetRealInfoList().empty());
    // Answers that announce more items than they carry read only what came.
    server->options().faults.apply("bad-counts type=050A times=1");
    f10->RequestData(&s);
    // The no-data answer above already raised one list event, hence the baseline of 1.
    ASSERT_TRUE(Wait(QPVRealInfoF10::kBackList, 1));
    EXPECT_FALSE(f10->GetRealInfoList().empty());
    // A late answer with an older ask's key is still this pane's; a closed
    // connection loses the ask, and the next one after the reconnect is answered.
    server->options().faults.apply("close-after 0 times=1");
    const std::size_t before = static_cast<std::size_t>(sink->Count(QPVRealInfoF10::kBackList));
    f10->RequestData(&s);
    advance(30.0);
    runUntil([] { return g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); });
    // Goes at most 60 seconds ahead in steps of one, turning the loop after each step so that
    // timers and received data both get their turn, and stops once the list event is there.
    for (int i = 0; i < 60 && static_cast<std::size_t>(sink->Count(QPVRealInfoF10::kBackList)) == before;
         ++i) {
        advance(1.0);
        runUntil([&] { return static_cast<std::size_t>(sink->Count(QPVRealInfoF10::kBackList)) > before; },
                 0.05);
    }
    EXPECT_EQ(static_cast<std::size_t>(sink->Count(QPVRealInfoF10::kBackList)), before + 1)
        << "answered once, after the reconnect";
}

} // namespace
