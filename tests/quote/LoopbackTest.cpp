// The start-up data object against the quote simulator over loopback: the
// first run fills and stores the tables, a second run starts from the stored
// files, a manual re-initialisation asks again, server files and the code
// search go through the real channel; its own requests survive sessions that
// fail or are replaced, and a server that closes after each login is
// reconnected at the heartbeat's pace.
#include "QuoteRefFixture.h"

#include "base/QPVCDisStyleObj.h"
#include "comm/QPVCSession.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"

#include <algorithm>

using namespace qreftest;

namespace {

class Loopback : public QuoteRefTest {
protected:
    void tearDownPlatform() override {
        g_pDefStyle.reset();
        QPVCDealInitStock::ResetGlobals();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        // Closed sockets linger on the one clock; let them finish.
        advance(30.0);
        runUntil([] { return false; }, 0.05);
        QuoteRefTest::tearDownPlatform();
    }

    void StartServer(quotesim::ServiceOptions so = {}) {
        quotesim::MarketOptions mo;
        mo.seed = 42;
        mo.date = 20240103;
        mo.time = 10 * 3600 + 30 * 60;
        market = std::make_shared<quotesim::Market>(mo);
        server = std::make_unique<quotesim::QuoteServer>(quotesim::ServerOptions{},
                                                         std::make_shared<quotesim::QuoteService>(market, so));
        server->onLog = [this](const std::string& line) { log.push_back(line); };
        std::string err;
        ASSERT_TRUE(server->start(&err)) << err;
    }
    // As the service start-up does it: open the quote channel, then load.
    void StartClient() {
        QPVCCommDataManager::InitAllComm();
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        QPVCCommDataManager::InitComm(nullptr, 0);
        D().SetCommDataManager(g_pComm.get());
        D().LoadInitData();
    }
    bool Connected() { return g_pComm && g_pComm->m_pSession && g_pComm->m_pSession->IsConnect(); }
    static int Status() {
        if (!g_pComm || !g_pComm->m_pSession || g_pComm->m_pSession->IsEnded())
            return -1;
        return g_pComm->m_pSession->GetStatus();
    }
    // Moves virtual time on second by second, letting each TCP connect finish
    // and each login the server answers arrive before time moves on (one the
    // server leaves unanswered is left to the time-out).
    void Step(double seconds) {
        for (double t = 0; t < seconds; t += 1.0) {
            advance(1.0);
            runUntil([] { return Status() != 0; });
            runUntil([this] { return Status() != 1 || LoginsHandled() >= Logged(" connected"); });
            runUntil([] { return false; }, 0.002);
        }
    }
    // Logins the server has answered or left unanswered on purpose.
    int LoginsHandled() const { return Logged("-> accepted") + Logged("-> refused") + Logged("(no-login)"); }
    int Logged(const std::string& what) const {
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; }));
    }
    int Asked(const char* type) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(type) != std::string::npos && l.find("answer") != std::string::npos;
        }));
    }
    // Restarts the client process: fresh globals over the same documents directory.
    void Restart() {
        QPVCDealInitStock::ResetGlobals();
        QPVCCommDataManager::ResetAllComm();
        QPVResetSettingsState();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        QPVCDealInitStock::SetNotifier([this](const char* sz) { notices.emplace_back(sz); });
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
        notices.clear();
        log.clear();
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> server;
    std::vector<std::string> log;
};

TEST_F(Loopback, FirstRunFillsAndStoresTheTablesThenASecondRunStartsFromThem) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_EQ(D().m_pObjList.size(), market->exchanges().size());
    EXPECT_EQ(notices, std::vector<std::string>{"获取初始化数据成功!"});
    const std::string stored = Read(DataFile("Setting/INITInfo.dat"));
    ASSERT_FALSE(stored.empty());
    // The tables answer lookups and searches, and the menus stand.
    int found = 0;
    for (const quotesim::Security& sec : market->securities()) {
        // Tables are found by the code type's market (bonds 0x1111 sit in 0x1101 and are not).
        if ((sec.type & 0xFFF0) != (market->exchangeOf(sec).code & 0xFFF0))
            continue;
        ++found;
        CodeInfo c = QPVMakeCodeInfo(sec.type, sec.code.c_str());
        auto u = D().GetStockUserInfo(&c);
        ASSERT_TRUE(u) << sec.code;
        EXPECT_EQ(std::string(u->m_cStockName), sec.nameGb.substr(0, 12));
    }
    EXPECT_GT(found, 100);
    EXPECT_TRUE(D().IsHaveValidMenu());
    EXPECT_EQ(D().m_pHQMarketMenu.size(), 2u);
    EXPECT_NE(g_pStockTypeEx->Get(0x1101), nullptr);

    // Second run: the stored tables are used and nothing is asked.
    Restart();
    StartClient();
    EXPECT_EQ(D().m_pObjList.size(), market->exchanges().size());
    EXPECT_FALSE(D().m_bFromBundle);
    ASSERT_TRUE(runUntil([&] { return Connected(); }));
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(Asked("0x0101"), 0);
    EXPECT_EQ(D().m_bRequestInit, 0);

    // Manual re-initialisation asks again, and one outstanding request is enough.
    D().ReQuestInitData(0x0102);
    D().ReQuestInitData(0x0102);
    ASSERT_TRUE(runUntil([&] { return D().m_bRequestInit == 0; }));
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_EQ(notices, std::vector<std::string>{"获取初始化数据成功!"});
}

TEST_F(Loopback, RequestMadeWhileConnectingIsNotLost) {
    StartServer();
    // Stored tables without Shenzhen: the load asks at once, before the login.
    Write(DataFile("Setting/INITInfo.dat"), InitFile({ShBlock()}));
    StartClient();
    EXPECT_FALSE(Connected());
    EXPECT_EQ(D().m_bRequestInit, 1);
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    runUntil([] { return false; }, 0.1);
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_EQ(D().m_pObjList.size(), market->exchanges().size());
}

TEST_F(Loopback, BundleCopyShowsListsAtOnceAndFreshTablesFollow) {
    StartServer();
    // A bundle copy of only Shanghai and Shenzhen.
    Restart();
    std::vector<std::string> blocks = {ShBlock(), SzBlock()};
    Write(m_bundle + "/INITInfo.dat", InitFile(blocks));
    StartClient();
    EXPECT_TRUE(D().IsHaveShSz());
    EXPECT_TRUE(D().m_bFromBundle);
    EXPECT_TRUE(D().IsHaveValidMenu());
    ASSERT_TRUE(runUntil([&] { return D().m_pObjList.size() == market->exchanges().size(); }));
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_FALSE(D().m_bFromBundle);
    EXPECT_TRUE(core::fileExists(DataFile("Setting/INITInfo.dat")));
}

TEST_F(Loopback, ServerDownAtStartIsAskedOnceItIsUp) {
    // Nothing listens yet: the request cannot be kept by a failed session.
    StartServer();
    const uint16_t port = server->port();
    server->stop();
    StartClient();
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(D().m_bRequestInit, 0);
    // The server comes back on the same port; the heartbeat reconnects.
    quotesim::ServerOptions o;
    o.port = port;
    server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<quotesim::QuoteService>(market));
    server->onLog = [this](const std::string& line) { log.push_back(line); };
    ASSERT_TRUE(server->start());
    for (int i = 0; i < 200 && !D().IsHaveShSz(); ++i)
        Step(1.0);
    EXPECT_TRUE(D().IsHaveShSz());
    EXPECT_TRUE(core::fileExists(DataFile("Setting/INITInfo.dat")));
}

TEST_F(Loopback, ServerFileReachesTheWaitingDelegateAfterTheDelay) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    auto screen = std::make_shared<int>(0);
    int heard = 0;
    D().setDownfileDelegate(screen, [&] { ++heard; });
    D().RequestFundComClass(0);
    ASSERT_TRUE(runUntil([&] { return !notices.empty() && notices.back() == "下载文件完成⋯⋯"; }));
    EXPECT_EQ(heard, 0);
    advance(0.049);
    EXPECT_EQ(heard, 0);
    advance(0.002);
    EXPECT_EQ(heard, 1);
    int32_t n = 0;
    auto data = D().GetFundComClassData(&n);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data.get(), static_cast<std::size_t>(n)), market->fundComClassFile());
    EXPECT_EQ(QPVCDealInitStock::GetServerFileCRC("Fund_Com_Class.ini"), market->fileCrc(market->fundComClassFile()));

    // The next request carries the stored CRC; a screen that went away hears nothing.
    D().RequestFundComClass(0);
    screen.reset();
    ASSERT_TRUE(runUntil([&] { return notices.size() >= 3; }));
    advance(0.1);
    EXPECT_EQ(heard, 1);
    // A cleared delegate: no timer at all.
    D().setDownfileDelegate({}, {});
    D().RequestFundComClass(1);
    ASSERT_TRUE(runUntil([&] { return notices.size() >= 4; }));
    advance(0.1);
    EXPECT_EQ(heard, 1);
}

TEST_F(Loopback, BlockDefArrivesAndBuildsTheSystemBlockMenu) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    D().RequestSysBlockFile();
    ASSERT_TRUE(runUntil([&] { return D().LaodSysBlockName(nullptr, false)->GetCount() > 1; }));
    const auto& sections = market->blockSections();
    ASSERT_FALSE(sections.empty());
    const auto root = D().LaodSysBlockName(nullptr, false);
    EXPECT_EQ(root->GetCount(), static_cast<int>(sections.size()) + 1);
    const auto first = D().LaodSysBlockName(sections[0].first.c_str(), false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetCount(), static_cast<int>(sections[0].second.size()));
    EXPECT_EQ(first->m_ayMenuInfo[0]->m_strName, sections[0].second[0]);
    EXPECT_NE(GetExternDllCRC("block.def"), 0u);
}

TEST_F(Loopback, StartupRequestWaitingOnAnUnansweredLoginGoesOnceAfterTheNextLogin) {
    StartServer();
    server->options().faults.noLogin = true;
    // Stored tables without Shenzhen: the load asks before any login.
    Write(DataFile("Setting/INITInfo.dat"), InitFile({ShBlock()}));
    StartClient();
    EXPECT_EQ(D().m_bRequestInit, 1);
    // The login is never answered: the attempt times out, the heartbeat
    // tries again (still unanswered), and the request waits throughout.
    Step(40);
    EXPECT_FALSE(Connected());
    EXPECT_EQ(D().m_bRequestInit, 1);
    server->options().faults.noLogin = false;
    for (int i = 0; i < 200 && !(D().IsHaveShSz() && D().m_bRequestInit == 0); ++i)
        Step(1.0);
    ASSERT_TRUE(D().IsHaveShSz());
    Step(60);
    EXPECT_EQ(Asked("0x0101"), 1) << "sent exactly once";
    EXPECT_EQ(notices, std::vector<std::string>{"获取初始化数据成功!"});
    EXPECT_EQ(D().m_pObjList.size(), market->exchanges().size());
}

TEST_F(Loopback, ReinitialisingWhileTheChannelIsDownAsksAfterTheReconnect) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    notices.clear();
    log.clear();
    server->setRefuseConnections(true);
    server->dropConnections();
    ASSERT_TRUE(runUntil([&] { return g_pComm->m_pSession == nullptr; }));
    // The system page's re-initialisation, pressed while reconnecting.
    D().ReQuestInitData(0x0102);
    EXPECT_EQ(D().m_bRequestInit, 0);
    Step(30);
    EXPECT_EQ(Asked("0x0101"), 0);
    server->setRefuseConnections(false);
    for (int i = 0; i < 300 && notices.empty(); ++i)
        Step(1.0);
    EXPECT_EQ(notices, std::vector<std::string>{"获取初始化数据成功!"});
    Step(60);
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_EQ(D().m_bRequestInit, 0);
}

TEST_F(Loopback, ServerClosingAfterEachLoginIsReconnectedAtTheHeartbeatsPace) {
    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->m_nDebugInfo = 1;
    StartServer();
    server->options().faults.closeAfter = 0;
    StartClient();
    // No virtual time passes: no reconnect at all.
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(Logged(" connected"), 1);
    Step(120);
    const int n = Logged(" connected");
    // The first tick at 20 s, then one per tick: 1 + 6 at most in two minutes.
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 7);
    std::unique_ptr<QPVCHqDataBuffer> text = QPVCMacFilePath::ShowLog();
    ASSERT_TRUE(text);
    const std::string logged(text->m_lpszBuffer(), static_cast<std::size_t>(text->GetLength()));
    int lines = 0;
    for (std::size_t at = logged.find("行情自动断开连接"); at != std::string::npos;
         at = logged.find("行情自动断开连接", at + 1))
        ++lines;
    EXPECT_EQ(lines, n) << "one line per connection";
}

TEST_F(Loopback, QueuedFundCompanyRequestSurvivesTheSessionsReplacement) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    // Reconnect to a server that is slower to log in than one heartbeat:
    // the heartbeat replaces the session while the request waits on it.
    g_pSystermConfig->m_nConnectTimeout = 30;
    server->options().faults.noLogin = true;
    QPVCCommDataManager::InitComm(nullptr, 0, true);
    runUntil([&] { return g_pComm->m_pSession->GetStatus() == 1; });
    notices.clear();
    log.clear();
    D().RequestFundComClass(0);
    ASSERT_EQ(g_pComm->m_pSession->GetQueuedFrames(), 1u);
    const int32_t nFirst = g_pComm->m_pSession->GetSessionId();
    Step(22);
    ASSERT_NE(g_pComm->m_pSession->GetSessionId(), nFirst) << "replaced by the heartbeat";
    EXPECT_EQ(g_pComm->m_pSession->GetQueuedFrames(), 1u) << "handed to the successor";
    server->options().faults.noLogin = false;
    for (int i = 0; i < 300 && notices.empty(); ++i)
        Step(1.0);
    EXPECT_EQ(notices, std::vector<std::string>{"下载文件完成⋯⋯"});
    EXPECT_EQ(Asked("0x0505"), 1);
    int32_t n = 0;
    ASSERT_TRUE(D().GetFundComClassData(&n));
}

TEST_F(Loopback, RequestTheNextSessionCannotTakeIsReportedAndSentAfterItsLogin) {
    StartServer();
    server->options().faults.noLogin = true;
    Write(DataFile("Setting/INITInfo.dat"), InitFile({ShBlock()}));
    StartClient();
    EXPECT_EQ(D().m_bRequestInit, 1);
    D().RequestFundComClass(0);
    // The login is never answered: both asks wait for the next session.
    Step(19);
    EXPECT_EQ(g_pComm->GetCarriedCount(), 2u);
    // That session has room for one: the other is reported lost to its owner,
    // which asks again once logged in.
    server->options().faults.noLogin = false;
    g_pSystermConfig->m_nSendQueueFrames = 1;
    advance(2.0);
    EXPECT_EQ(g_pComm->m_pSession->GetQueuedFrames(), 1u);
    g_pSystermConfig->m_nSendQueueFrames = QPVCSystermConfig::kDefaultSendQueueFrames;
    for (int i = 0; i < 100 && notices.size() < 2; ++i)
        Step(1.0);
    Step(60);
    EXPECT_EQ(Asked("0x0101"), 1);
    EXPECT_EQ(Asked("0x0505"), 1);
    EXPECT_TRUE(D().IsHaveShSz());
    int32_t n = 0;
    EXPECT_TRUE(D().GetFundComClassData(&n));
}

class SearchScreen : public QPVNetSearchAsker {
public:
    std::vector<std::string> shown;
    int NetSearchResult(const QPVCHqDataBuffer* p) override {
        const int32_t n = QPVCDealInitStock::GetSearchAnswerCount(p);
        for (int32_t i = 0; i < n; ++i) {
            StockInitInfo rec;
            std::memcpy(&rec, p->m_lpszBuffer() + 20 + 32 * i, sizeof rec);
            if (g_pDealInitStock->SearchStock(&rec, true) == 0)
                shown.push_back(QPVCodeInfoText(rec.m_ciStockCode));
        }
        return 0;
    }
};

TEST_F(Loopback, NetworkSearchAddsOnlyNewCodes) {
    StartServer();
    StartClient();
    ASSERT_TRUE(runUntil([&] { return D().IsHaveShSz() && D().m_bRequestInit == 0; }));
    auto screen = std::make_shared<SearchScreen>();
    D().setM_pUITableView(screen);
    // Every code the server finds is held already: nothing new to show.
    D().NetSearchCode("600", screen.get());
    ASSERT_TRUE(runUntil([&] { return D().m_pStockBuffer.m_cbBuffer() > 0; }));
    EXPECT_TRUE(screen->shown.empty());
    EXPECT_TRUE(D().m_pNetStockList.empty());
}

} // namespace
