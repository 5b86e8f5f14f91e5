// A quote view's message window against the quote simulator in virtual time,
// driven as a quote view drives it (taps, 25-point swipes, double taps, the
// drawing pass to DrawSelf) with a recording event sink: a ranking paged by
// swipes, the F10 list and an item's text, switched by menu ids, and the
// next stock found in the start-up tables or, for a code they lack, by the
// server. The list page is drawn in both themes for a person to look at.
#include "HubFixture.h"

#include "base/QPVCVraCDC.h"
#include "comm/QPVCSession.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/Canvas.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Recorder.h"
#include "quote/QPVCReportBase.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVRealInfoF10.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include <cstdlib>

using namespace hubtest;

namespace {

// What a quote view does with its window: touches become the window's mouse
// calls (a move of more than 25 points has a direction), its drawing pass
// calls DrawSelf.
class TestView : public QPVCMsgWndView, public QPVListDataView {
public:
    void setNeedsDisplay() override { ++full; }
    void setNeedsDisplayInRect(const QPVCVraRect&) override { ++parts; }
    void LoadData() override { ++loads; }
    void Tap(QPVCVraPoint p) {
        w->OnLButtonDown(0, p);
        w->OnLButtonUp(0, p);
    }
    void Swipe(QPVCVraPoint a, QPVCVraPoint b) {
        w->OnLButtonDown(0, a);
        w->OnMouseMove(0x1000, b);
        const int dx = b.x - a.x, dy = b.y - a.y;
        int code = 0;
        if (std::abs(dx) > std::abs(dy) && std::abs(dx) > 25)
            code = dx < 0 ? 37 : 39;
        else if (std::abs(dy) > 25)
            code = dy > 0 ? 38 : 40;
        w->OnLButtonUp(code, b);
    }
    void SwipeUp() { Swipe({160, 300}, {160, 200}); }
    void SwipeDown() { Swipe({160, 200}, {160, 300}); }
    void DoubleTap(QPVCVraPoint p) { w->OnLButtonDblClk(0, p); }
    std::unique_ptr<gfx::Canvas> Paint(int width, int height) {
        auto canvas = std::make_unique<gfx::Canvas>(width, height, 2.0f);
        gfx::ContextScope pass(canvas->context());
        w->DrawSelf();
        return canvas;
    }
    QPVCMsgWnd* w = nullptr;
    int full = 0, parts = 0, loads = 0;
};

class MsgWndLoopback : public HubTest {
protected:
    void setUpPlatform() override {
        HubTest::setUpPlatform();
        QPVChartPageMaker::Install(nullptr); // the chart pages as the library stands
        core::Paths::setBundleDir(projectResourcesDir());
        g_pDefStyle->CalcFontSize();
    }
    void tearDownPlatform() override {
        if (hw)
            hw->RemoveCommDataManager();
        hw.reset();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        advance(30.0);
        runUntil([] { return false; }, 0.05);
        HubTest::tearDownPlatform();
    }
    void Start(quotesim::ServerOptions opt = {}) {
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        mo.historyYears = 1;
        market = std::make_shared<quotesim::Market>(mo);
        server =
            std::make_unique<quotesim::QuoteServer>(opt, std::make_shared<quotesim::QuoteService>(market));
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        ASSERT_TRUE(runUntil([] { return g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }));
    }
    // A window as the view makes it, listening to the quote channel.
    void Open(uint32_t menu, const StockUserInfo* stock, int16_t mode = 0) {
        hw = std::make_unique<HubWnd>();
        hw->SetView(&tv);
        tv.w = hw.get();
        hw->SetCommDataManager(g_pComm.get());
        hw->setM_ShowNowAndTrace(mode);
        hw->Create(QPVCVraRect{0, 0, 320, 416}, menu, stock, nullptr, 0, 1);
    }
    // Lets a deferred page request go (0.05 s), then waits for the event.
    bool WaitFor(uint16_t code, int before) {
        advance(QPVCFenShiObj::kRequestDelay + 0.01);
        return runUntil([&] { return sink->Count(code) > before; });
    }
    StockUserInfo Listed(const std::string& code) {
        for (const auto& s : market->securities())
            if (s.code == code)
                return MakeStock(s.type, s.code, s.name, market->prevClose(s));
        ADD_FAILURE() << code;
        return {};
    }
    const Event* Last(uint16_t code) const {
        for (auto it = sink->events.rbegin(); it != sink->events.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }
    void Themed(const std::string& theme) {
        if (theme != "white")
            return;
        g_pDefStyle->m_BackColor = 0xF5F5F5;
        g_pDefStyle->m_nReportName = 0x1D1D1D;
        g_pDefStyle->m_nReportCode = 0x3050A0;
        g_pDefStyle->m_clWhite = 0x303030;
        g_pDefStyle->m_FixTextColor = 0x505050;
        g_pDefStyle->m_TitleColor = 0x204080;
        g_pDefStyle->m_GridColor = 0xB0B0B0;
        g_pDefStyle->m_clFenshiPrice = 0x1D1D1D;
    }
    StockUserInfo FirstOf(quotesim::Kind kind, uint16_t type) {
        for (const auto& q : market->securities())
            if (q.kind == kind && q.type == type)
                return MakeStock(q.type, q.code, q.name, market->prevClose(q));
        ADD_FAILURE() << "no security of that kind";
        return {};
    }
    void Snapshot(gfx::Canvas& c, const std::string& name) {
        const char* env = std::getenv("QPV_SNAPSHOT_DIR");
        const std::string dir =
            env && *env ? env : core::Paths::join(core::Paths::executableDir(), "snapshots");
        core::makeDirectories(dir);
        EXPECT_TRUE(c.writePNG(core::Paths::join(dir, name + ".png")));
    }

    TestView tv;
    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
};

TEST_F(MsgWndLoopback, ARankingPagedBySwipesThenF10AndTheNextStock) {
    Start();
    // The start-up tables of the client: three of the market's Shanghai stocks; a fourth it lacks.
    std::vector<const quotesim::Security*> sh;
    for (const auto& q : market->securities())
        if (q.kind == quotesim::Kind::Stock && q.type == 0x1101 && sh.size() < 4)
            sh.push_back(&q);
    ASSERT_EQ(sh.size(), 4u);
    std::vector<TestStock> table;
    for (int i = 0; i < 3; ++i)
        table.push_back(
            {0x1101, sh[static_cast<std::size_t>(i)]->code, sh[static_cast<std::size_t>(i)]->name, "X"});
    ASSERT_GT(Take(InitAnswer(
                  {Block(0x1101, {{0x1101, "上证A股", 3}}, table, 20240103, 1, "Shanghai"), SzBlock()})),
              0);
    Open(2677, nullptr);
    ASSERT_TRUE(hw->IsReportPage());
    QPVCReportBase& grid = *Container().GetReport();
    QPVReportInfo info;
    info.SetData(nullptr, 0x1101, 0, 1, 0, nullptr);
    grid.LoadReportInfo(&info, 0);
    grid.SetSize(hw->GetRect());

    // A ranking: asked 0.05 s after the request, answered with kind 2.
    hw->RequestData(nullptr);
    ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 0));
    EXPECT_EQ(Last(QPV_BACK_DATA_ARRIVED)->wParam, 2u);
    EXPECT_GT(grid.m_nRowCount, 0);
    const int firstPage = grid.m_nActivePage;
    // Up pages on, down pages back.
    tv.SwipeUp();
    ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 1));
    EXPECT_NE(grid.m_nActivePage, firstPage);
    tv.SwipeDown();
    ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 2));
    EXPECT_EQ(grid.m_nActivePage, firstPage);
    // Left and right: the screen hears of it with the grid's current row.
    tv.Swipe({300, 200}, {200, 205});
    const Event* left = Last(QPV_BACK_SWIPE_LEFT);
    ASSERT_TRUE(left);
    tv.Tap({160, 200});
    EXPECT_EQ(sink->Count(QPV_BACK_SWIPE_RIGHT), 0);

    // The list page drawn as the view draws it, both themes.
    for (const char* theme : {"black", "white"}) {
        if (std::string(theme) == "white") {
            g_pDefStyle->m_BackColor = 0xF5F5F5;
            g_pDefStyle->m_nReportName = 0x1D1D1D;
            g_pDefStyle->m_nReportCode = 0x3050A0;
            g_pDefStyle->m_clWhite = 0x303030;
            g_pDefStyle->m_FixTextColor = 0x505050;
            g_pDefStyle->m_TitleColor = 0x204080;
        }
        gfx::Recorder rec;
        rec.start();
        auto canvas = tv.Paint(320, 416);
        rec.stop();
        const std::string firstName = QPVCodeInfoText(grid.m_pData[0]->Stock.m_ciStockCode);
        EXPECT_TRUE(rec.find(firstName) || rec.texts().size() > 20) << "the rows are drawn";
        Snapshot(*canvas, std::string("msgwnd_ranking_") + theme);
    }

    // F10 of a stock, switched by menu id: the item list, then one item's text.
    const StockUserInfo s = Listed(sh[1]->code);
    hw->OnMenuMsg(2679, &s);
    ASSERT_EQ(Container().GetPageType(), QPV_PAGE_REALINFO);
    hw->RequestData(&s);
    ASSERT_TRUE(WaitFor(QPVRealInfoF10::kBackList, 0));
    EXPECT_EQ(Last(QPV_BACK_DATA_ARRIVED)->wParam, 11u);
    const quotesim::Security& sec = *sh[1];
    const auto titles = market->f10Titles(sec);
    QPVRealInfoF10& f10 = *Container().GetRealInfo();
    ASSERT_EQ(f10.GetRealInfoList().size(), titles.size());
    EXPECT_NE(f10.GetRealInfoList()[0].find(titles[0]), std::string::npos);
    f10.SetRequestContent(1);
    f10.SetContentIndex(2);
    hw->RequestData(nullptr);
    ASSERT_TRUE(WaitFor(QPVRealInfoF10::kBackContent, 0));
    EXPECT_EQ(f10.GetRealInfoContent(), market->f10Text(sec, 2));

    // The next stock: from the start-up tables, and for a code they lack from the server.
    tv.SwipeUp();
    const Event* next = Last(QPV_BACK_LOCAL_NEIGHBOUR);
    ASSERT_TRUE(next);
    const StockUserInfo u = Listed(sh[3]->code);
    f10.SetStock(&u);
    tv.SwipeUp();
    ASSERT_TRUE(WaitFor(QPV_BACK_SERVER_NEIGHBOUR, 0));
    EXPECT_EQ(sink->Count(QPV_BACK_LOCAL_NEIGHBOUR), 1);
}

TEST_F(MsgWndLoopback, ChartPagesSwitchedByMenuIdsTechAndSwipes) {
    Start();
    const StockUserInfo stock = FirstOf(quotesim::Kind::Stock, 0x1101);
    const StockUserInfo index = Listed("1A0001");
    for (const std::string theme : {"black", "white"}) {
        Themed(theme);
        sink->events.clear();
        // The intraday chart of a stock, with the bottom price box: data arrived as kind 0.
        Open(2675, &stock);
        ASSERT_TRUE(hw->IsFenShiPage());
        ASSERT_TRUE(hw->GetTraceBottom());
        hw->RequestData(&stock);
        ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 0));
        EXPECT_EQ(Last(QPV_BACK_DATA_ARRIVED)->wParam, 0u);
        EXPECT_EQ(CodeOf(hw->GetCurrentStock()), CodeOf(&stock));
        auto canvas = tv.Paint(320, 416);
        Snapshot(*canvas, "msgwnd_intraday_" + theme);
        // A double tap on the bottom box's price opens an order at that price.
        const QPVCVraRect b = hw->GetTraceBottom()->GetRect();
        const QPVCVraRect price = QPVPriceCellRect(hw->GetTraceBottom()->m_MaiMaiPrice);
        ASSERT_FALSE(QPVIsRectEmpty(&price));
        tv.DoubleTap({(price.left + price.right) / 2, (price.top + price.bottom) / 2});
        EXPECT_EQ(sink->Count(QPV_BACK_PRICE_TAPPED), 1);
        const double tapped = sink->price.m_dPrice; // a packed record: read by value
        EXPECT_GT(tapped, 0.0);
        tv.DoubleTap({b.left + 2, b.top - 40});
        EXPECT_EQ(sink->Count(QPV_BACK_PRICE_TAPPED), 1) << "a double tap on the chart is not an order";

        // The K-line page of the same stock: kind 1.
        hw->OnTech();
        ASSERT_TRUE(hw->IsTechPage());
        hw->RequestData(nullptr);
        ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 1));
        EXPECT_EQ(Last(QPV_BACK_DATA_ARRIVED)->wParam, 1u);
        canvas = tv.Paint(320, 416);
        Snapshot(*canvas, "msgwnd_kline_" + theme);
        // A period by menu id, then the intraday chart of an index.
        hw->OnMenuMsg(1663, &stock);
        hw->RequestData(nullptr);
        ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 2));
        hw->OnMenuMsg(2675, &index);
        ASSERT_TRUE(hw->IsFenShiPage());
        hw->RequestData(&index);
        ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 3));
        EXPECT_EQ(CodeOf(hw->GetCurrentStock()), "1A0001");

        // Detail box modes: the box takes the place of the chart.
        for (int16_t mode : {1, 2, 3}) {
            Open(2675, &stock, mode);
            ASSERT_TRUE(hw->GetNowAndTrace()) << mode;
            const int before = sink->Count(QPV_BACK_DATA_ARRIVED);
            hw->RequestData(&stock);
            ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, before)) << mode;
            gfx::Recorder rec;
            rec.start();
            canvas = tv.Paint(320, 416);
            rec.stop();
            EXPECT_GT(rec.texts().size(), 10u) << mode;
            if (mode == 1)
                Snapshot(*canvas, "msgwnd_detail_" + theme);
            // Mode 3 pages the ticks by swipe and keeps the stock.
            if (mode == 3) {
                tv.SwipeDown();
                EXPECT_EQ(CodeOf(hw->GetCurrentStock()), CodeOf(&stock));
                EXPECT_EQ(sink->Count(QPV_BACK_LOCAL_NEIGHBOUR), 0);
            }
        }
    }
}

// Junk between frames, a server that closes after its answer and one that
// answers with an older ask's key: each page still shows its own data once
// the channel is back, and a request is sent once.
TEST_F(MsgWndLoopback, ScriptedFaultsLeaveThePagesUsable) {
    quotesim::ServerOptions opt;
    ASSERT_TRUE(opt.faults.apply("garbage"));
    Start(opt);
    const StockUserInfo stock = FirstOf(quotesim::Kind::Stock, 0x1101);
    Open(2675, &stock);
    hw->RequestData(&stock);
    ASSERT_TRUE(WaitFor(QPV_BACK_DATA_ARRIVED, 0)) << "junk between frames is skipped";
    const std::size_t asked = hw->sent.size();
    hw->RequestData(&stock);
    hw->RequestData(&stock);
    advance(0.1);
    EXPECT_EQ(hw->sent.size(), asked + 1) << "two requests in a row go once";

    // An answer with another ask's key is not this page's: the F10 list keeps what it showed.
    server->options().faults = quotesim::Faults{};
    hw->OnMenuMsg(2679, &stock);
    hw->RequestData(&stock);
    ASSERT_TRUE(WaitFor(QPVRealInfoF10::kBackList, 0));
    const auto shown = Container().GetRealInfo()->GetRealInfoList();
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(server->options().faults.apply("stale type=050A times=1"));
    const StockUserInfo other = FirstOf(quotesim::Kind::Stock, 0x1201);
    hw->OnMenuMsg(2679, &other);
    hw->RequestData(&other);
    advance(0.1);
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(sink->Count(QPVRealInfoF10::kBackList), 1) << "the stale answer is another ask's";

    // The connection closes after an answer: the page asks again after the reconnect and gets its data.
    ASSERT_TRUE(server->options().faults.apply("close-after 0 times=1"));
    hw->OnMenuMsg(2675, &stock);
    const int before = sink->Count(QPV_BACK_DATA_ARRIVED);
    hw->RequestData(&stock);
    advance(0.1);
    for (int i = 0; i < 60 && sink->Count(QPV_BACK_DATA_ARRIVED) == before; ++i) {
        advance(1.0);
        runUntil([&] { return sink->Count(QPV_BACK_DATA_ARRIVED) > before; }, 0.05);
    }
    EXPECT_GT(sink->Count(QPV_BACK_DATA_ARRIVED), before);
    EXPECT_TRUE(hw->IsFenShiPage());
}

} // namespace
