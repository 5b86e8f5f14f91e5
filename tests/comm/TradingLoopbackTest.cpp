// The trading road end to end against the trading simulator: requests built
// by the builders, enciphered and framed by the channel, answered, and the
// replies parsed with their grid; then logout closes the channel and retires
// the token.
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVServerListDeal.h"
#include "comm/QWCallServiceDelegate.h"
#include "platform/testing/HeadlessApp.h"
#include "tradesim/TradeServer.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The same digits go into the client's m_strJYCipherKey and into the key option of each simulator.
// Both ends must hold the same key, so change it only here.
constexpr const char* kKey = "83451627";
// Each request struct starts with this key, and OnCommNotify keeps only replies that carry it. A
// reply under another key lands in the others count, not in got.
constexpr int32_t kScreenKey = 5;

// What a screen keeps of one of its replies (the parser dies with the call).
struct Got {
    std::string action;
    int32_t error = 0;
    std::string message;
    std::string token;
    // The outer index is the grid row and the inner one the column. Cells that are not valid are
    // kept as empty strings, so the columns after them do not shift.
    std::vector<std::vector<std::string>> rows;
};

class Screen : public CCommMsg {
public:
    QPVCHqDataBuffer m_strSending;
    // Run on each OnRequestData call. While it is empty an invitation is ignored, and a test can
    // swap it between sessions to change what is sent first.
    std::function<void()> onInvite;
    // Replies in order of arrival. The tests wait on its size and then index it, and a reference
    // into it lasts only until the next reply is pushed, which may move the elements.
    std::vector<Got> got;
    // Counts notifications that come without a parser or for another key. Two of the tests expect
    // it to be zero at the end.
    int others = 0;
    std::vector<int32_t> lost; // IphoneKeys of requests reported lost

    int OnCommNotify(QPVCJyDataParse* p, const CNI_General* rec) override {
        // The loss record is tried before p is looked at, so a lost request is noted by its key
        // whether or not a parser comes with it. It adds neither to got nor to others.
        if (const auto* l = QPVRecordAs<CNI_FrameLost>(rec, CNI_TYPE_FRAME_LOST)) {
            lost.push_back(l->m_nKey);
            return 0;
        }
        if (!p || !p->IsIphoneKey(kScreenKey)) {
            ++others;
            return 0;
        }
        Got g;
        // If the reply has no Action field, the string stays empty and the comparison in the test
        // fails without a null pointer being read.
        if (const QPVCHqDataBuffer* a = p->GetByName("Action"))
            g.action = a->m_lpszBuffer();
        g.error = p->GetErrorNo();
        // A null message or token becomes an empty string, because building a std::string from a
        // null pointer is undefined.
        g.message = p->GetErrorMessage() ? p->GetErrorMessage() : "";
        g.token = p->GetToken() ? p->GetToken() : "";
        for (const auto& row : p->m_ayRetGrid) {
            g.rows.emplace_back();
            for (const auto& cell : row)
                g.rows.back().push_back(cell.IsValid() ? cell.m_lpszBuffer() : "");
        }
        // Pushed only once all fields are filled, so a runUntil condition that watches got.size()
        // finds a complete reply.
        got.push_back(std::move(g));
        return 0;
    }
    // The tests treat this call as the sign that the channel takes requests, so the first request
    // of a session is built and sent from onInvite.
    int OnRequestData(std::uintptr_t, const CNI_General*) override {
        if (onInvite)
            onInvite();
        return 0;
    }
    // Sends the built text and wipes it, as the screens do.
    void Send() {
        g_pExchangeComm->SendData(m_strSending.m_lpszBuffer(), m_strSending.GetLength());
        QPVExchangeDealRequest::WipeRequest(&m_strSending);
    }
};

class Host : public QWCallServiceDelegate {
public:
    int logouts = 0;
    // Only a call whose parameters hold JYLOGOUT is counted, at most once per call. Other calls
    // get the same answer of 1 and leave the count alone.
    int callback(const void*, const Params& p) override {
        logouts += p.count("JYLOGOUT") ? 1 : 0;
        return 1;
    }
};

// Takes the array by reference so that N is its real size; a plain pointer does not compile. At
// most N - 1 bytes are copied over zeroed memory, so the text always ends in a zero. In a char[7],
// "123456" fits whole and "1234567" is silently cut to "123456". The cut counts bytes, so it could
// split a UTF-8 character.
template <std::size_t N> void Set(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

class TradingLoopbackTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        // The channel, server list, token and settings live outside the fixture, so they are reset
        // before each test. Otherwise a token or session from an earlier test could show up in
        // this one.
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        QPVResetServerListState();
        QPVExchangeDealRequest::ResetStateForTests();
        // The new config has to exist before the key and client name are written through the
        // pointer, and both are in place before a test opens the channel.
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strJYCipherKey.CopyStr(kKey);
        g_pSystermConfig->m_strClientFrom.CopyStr("QPVMobile");
        QPVServerListDeal::InitAllState(0);
    }
    void tearDownPlatform() override {
        // The same four resets as in the setup, but with the settings moved from first to last, so
        // the channel is taken down before the settings state is cleared.
        QPVCCommDataManager::ResetAllComm();
        QPVResetServerListState();
        QPVExchangeDealRequest::ResetStateForTests();
        QPVResetSettingsState();
    }
};

// One screen lives through two sessions and collects three replies: got[0] is the login, got[1]
// the holdings, and got[2] the refusal after logout. An extra or missing reply would shift these
// positions.
TEST_F(TradingLoopbackTest, LoginHoldingsGridAndLogout) {
    tradesim::TradeServer::Options o;
    o.key = kKey;
    // A fixed day and time make the simulator's answers independent of when the test is run.
    o.today = 20240618;
    o.timeOfDay = "103000";
    // One customer with one holder and one holding. The login in onInvite repeats the account,
    // branch and password, and the grid checks repeat the code, name and volume, so edit them
    // together.
    o.dataText =
        "[customer]\naccount = 10001234\nbranch = 0101\nname = 林晓\ntradepassword = 123456\n"
        "cash = 100000.00\n\n"
        "[holder]\ncustomer = 10001234\naccount = A100\ntype = SHACCOUNT\nmarket = SH\n\n"
        "[holding]\ncustomer = 10001234\nholder = A100\ncode = 600000\nname = 浦江银行\nvolume = 300\n"
        "cost = 5.00\n";
    tradesim::TradeServer server(o);
    std::string err;
    ASSERT_TRUE(server.start(&err)) << err;

    Host host;
    // The global keeps a plain pointer to a local object, so it is set back to null before host
    // goes out of scope.
    g_qwDelegate = &host;
    QPVCCommDataManager::InitAllComm();
    Screen screen;
    screen.onInvite = [&] {
        JYLoginData d{kScreenKey};
        Set(d.m_account, "10001234");
        Set(d.m_cellIndex, "0101");
        Set(d.m_strPwd, "123456");
        // A failed ASSERT inside this lambda leaves only the lambda. The test itself goes on and
        // then stops at the wait for the first reply, as nothing was sent.
        ASSERT_GT(QPVExchangeDealRequest::JYLogin(&d, &screen.m_strSending), 0);
        screen.Send();
    };
    // The screen is added before the channel is opened, so that it is there when the invitation
    // comes.
    g_pExchangeComm->Add(&screen);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 1; }));
    // This reference is good only until the second reply is pushed, so the login checks are all
    // made before the query is sent.
    const Got& login = screen.got[0];
    EXPECT_EQ(login.action, "100");
    ASSERT_EQ(login.error, 0) << login.message;
    EXPECT_EQ(login.message, "登录成功") << "GB18030 on the wire, UTF-8 for the screens";
    ASSERT_FALSE(login.token.empty());
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), login.token) << "the hub keeps the reply's token";
    // The login is recorded here by the test, not by the reply. The later call with false and the
    // same 1 is what ends this trading session.
    QPVServerListDeal::SetTradeLogState(true, 1);

    // A query that sends at once, carrying the token.
    GetQuestInfo q{kScreenKey};
    Set(q.m_action, "117");
    q.m_nMaxCount = 10;
    QPVCHqDataBuffer buf;
    // With true as the last argument the builder sends the text itself. Passing buf to SendData as
    // well would put the query on the wire twice.
    ASSERT_GT(QPVExchangeDealRequest::GetQuestDate(&q, &buf, true), 0);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 2; }));
    const Got& hold = screen.got[1];
    EXPECT_EQ(hold.error, 0) << hold.message;
    // One title row plus the single holding gives 2. The sizes are asserted before indexing, since
    // reading past the end of a vector is undefined.
    ASSERT_EQ(hold.rows.size(), 2u);
    ASSERT_GE(hold.rows[0].size(), 2u);
    EXPECT_EQ(hold.rows[0][0], "证券代码") << "row 0 holds the titles";
    EXPECT_EQ(hold.rows[0][1], "证券名称");
    ASSERT_GE(hold.rows[1].size(), 3u);
    EXPECT_EQ(hold.rows[1][0], "600000");
    EXPECT_EQ(hold.rows[1][1], "浦江银行");
    EXPECT_EQ(hold.rows[1][2], "300");
    // Read before the logout, so a protocol complaint reported here comes from the login or the
    // holdings query.
    for (const auto& v : server.violations())
        ADD_FAILURE() << v.kind << ": " << v.detail;

    // Logout: the channel closes, the host hears of it, the token is gone.
    QPVServerListDeal::SetTradeLogState(false, 1);
    // The host's count and the empty token are checked with no turn of the run loop in between, so
    // both must happen inside SetTradeLogState. The server sees the closed socket only as the loop
    // turns, hence the wait for its connection count.
    EXPECT_EQ(host.logouts, 1);
    EXPECT_TRUE(QPVExchangeDealRequest::GetCommToken().empty());
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));

    // The next request opens the channel again and goes without the old
    // token, which the server refuses with an error that logs out.
    screen.onInvite = [&] {
        GetQuestInfo again{kScreenKey};
        Set(again.m_action, "117");
        // Here the last argument is false: the builder only fills m_strSending and Send writes it.
        // With true the request would go out twice.
        QPVExchangeDealRequest::GetQuestDate(&again, &screen.m_strSending, false);
        screen.Send();
    };
    // No address is passed this time, only the port, and the channel must still reach the
    // simulator for the third reply to arrive.
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm(nullptr, server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 3; }));
    EXPECT_EQ(QPVExchangeDealRequest::IsExitError(screen.got[2].error), 1) << screen.got[2].error;
    EXPECT_EQ(screen.others, 0);
    // The hub was given the address of a local object, so the screen is removed before it goes out
    // of scope.
    g_pExchangeComm->Remove(&screen);
    g_qwDelegate = nullptr;
    // Closed while the run loop still turns, so the closing socket is released.
    g_pExchangeComm->Disconnect();
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));
}

// An order is never sent late: a request left queued on a trading session
// that ends (or is replaced) is reported lost to its screen and never goes on
// the next session. Orders and quantity inquiries can also be built without
// sending, for a screen that writes them once the session is ready.
TEST_F(TradingLoopbackTest, RequestsLeftOnAnEndedSessionAreLostNotSentLater) {
    tradesim::TradeServer::Options o;
    o.key = kKey;
    o.today = 20240618;
    o.timeOfDay = "103000";
    // There is only a customer, with no holder or holding, and this test never logs in. The order
    // sent at the end therefore proves only that it was answered, and its error number is not
    // checked.
    o.dataText = "[customer]\naccount = 10001234\nbranch = 0101\nname = 林晓\ntradepassword = 123456\n";
    tradesim::TradeServer server(o);
    std::string err;
    ASSERT_TRUE(server.start(&err)) << err;
    QPVCCommDataManager::InitAllComm();
    Screen screen;
    // onInvite stays empty here, so a session that comes up sends nothing by itself and the count
    // of answered requests starts from zero.
    g_pExchangeComm->Add(&screen);
    JYBuyData buy{kScreenKey};
    Set(buy.m_strCode, "600000");
    Set(buy.m_accountType, "SHACCOUNT");
    Set(buy.m_account, "A100");
    Set(buy.m_strPrice, "5.00");
    Set(buy.m_strVolume, "100");

    // Connection refused while the order waits for it.
    ASSERT_TRUE(server.setRefusing(true, &err)) << err;
    // The result is 1 although the server is refusing, so 1 means that the attempt was started and
    // not that it connected. The refusal comes later, in the run loop.
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    QPVCHqDataBuffer buf;
    // Without a third argument BuyData sends at once, so the order waits on a session that is not
    // connected yet.
    ASSERT_GT(QPVExchangeDealRequest::BuyData(&buy, &buf), 0);
    ASSERT_TRUE(runUntil([&] { return !screen.lost.empty(); }));
    // Braces make a list of one key, {5}. Round brackets would make five zeros instead.
    EXPECT_EQ(screen.lost, std::vector<int32_t>{kScreenKey});

    // Replaced while connecting: the same.
    ASSERT_TRUE(server.setRefusing(false, &err)) << err;
    QPVExchangeDealRequest::WipeRequest(&buf);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm(nullptr, server.port(), false), 1);
    // The same JYBuyData feeds the sell builder. No loop turn follows before the session is
    // replaced, so this order is still waiting when that happens.
    ASSERT_GT(QPVExchangeDealRequest::SellData(&buy, &buf), 0);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm(nullptr, server.port(), true), 1);
    // The second loss is expected without running the loop, so the order must be reported while
    // the session is being replaced. The list now holds the refused buy and the replaced sell. The
    // inner brackets keep the macro from splitting at the comma.
    EXPECT_EQ(screen.lost, (std::vector<int32_t>{kScreenKey, kScreenKey}));
    ASSERT_TRUE(runUntil([&] { return g_pExchangeCommManager->m_pSession->IsConnect(); }));
    // The condition is never true, so this runs the loop for the full 0.2 and its result is
    // ignored. It gives an order sent by mistake time to reach the server before the count is
    // checked.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.answered(), 0u) << "neither order went on the next session";
    EXPECT_TRUE(screen.got.empty());

    // Build-only: the text is there, nothing is queued; the screen writes it.
    QPVExchangeDealRequest::WipeRequest(&buf);
    // The buy text is built straight into m_strSending and stays there through the pause below,
    // until Send writes it.
    ASSERT_GT(QPVExchangeDealRequest::BuyData(&buy, &screen.m_strSending, false), 0);
    JYInquireStockData inq{kScreenKey};
    Set(inq.m_strCode, "600000");
    QPVCHqDataBuffer other;
    // These four builders share one buffer that is never sent. Only their positive results matter,
    // together with the answered count staying at zero.
    EXPECT_GT(QPVExchangeDealRequest::InquireBuyStock(&inq, &other, false), 0);
    EXPECT_GT(QPVExchangeDealRequest::InquireSellStock(&inq, &other, false), 0);
    EXPECT_GT(QPVExchangeDealRequest::SellData(&buy, &other, false), 0);
    EXPECT_GT(QPVExchangeDealRequest::GetSimpleQuest("117", kScreenKey, &other, false), 0);
    QPVExchangeDealRequest::WipeRequest(&other);
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.answered(), 0u);
    screen.Send();
    // Exactly one reply is awaited: the buy written by Send. Had one of the build-only requests
    // been queued, the answered count above would have shown it.
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 1; }));
    EXPECT_EQ(screen.got[0].action, "110");
    // Still the two earlier losses, so the order sent on the live session was not also reported
    // lost.
    EXPECT_EQ(screen.lost.size(), 2u);
    g_pExchangeComm->Remove(&screen);
    g_pExchangeComm->Disconnect();
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));
}

std::string DemoFolder() {
    return qpvtest::HeadlessApp::projectSourceDir() + "/tools/tradesim/demo";
}

// Every builder's text against the simulator, which reads the protocol on its
// own: each request must parse cleanly (no violation), be answered for its
// own Action and IphoneKey, and, where the demo data allows it, succeed.
TEST_F(TradingLoopbackTest, EveryBuilderIsUnderstoodByTheSimulator) {
    tradesim::TradeServer::Options o;
    o.key = kKey;
    o.dataDir = DemoFolder();
    o.today = 20240618;
    o.timeOfDay = "103000";
    tradesim::TradeServer server(o);
    std::string err;
    ASSERT_TRUE(server.start(&err)) << err;

    QPVCCommDataManager::InitAllComm();
    Screen screen;
    bool connected = false;
    // The invitation only raises a flag. The login then goes through ask like every other request,
    // so replies are matched to requests one at a time.
    screen.onInvite = [&] { connected = true; };
    g_pExchangeComm->Add(&screen);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return connected; }));

    using R = QPVExchangeDealRequest;
    using Build = std::function<int32_t(QPVCHqDataBuffer*)>;
    // Sends one built request (unless its builder sent it) and waits for its reply.
    const auto ask = [&](const Build& build, bool sentByBuilder = false) -> const Got* {
        QPVCHqDataBuffer buf;
        // Taken before the build, because some builders send on their own and the reply must count
        // as new. The wait then ends as soon as got grows past this size.
        const std::size_t before = screen.got.size();
        // A failed build and a missing reply both give a null pointer, so the caller must test it
        // before reading the reply.
        if (build(&buf) <= 0)
            return nullptr;
        // Sending again after a builder that already sent would bring a second reply, which the
        // next case would take for its own.
        if (!sentByBuilder)
            g_pExchangeComm->SendData(buf.m_lpszBuffer(), buf.GetLength());
        R::WipeRequest(&buf);
        if (!runUntil([&] { return screen.got.size() > before; }))
            return nullptr;
        // Points into got, so it is good only until the next reply. Each caller finishes its
        // checks before asking again.
        return &screen.got.back();
    };

    const Got* login = ask([](QPVCHqDataBuffer* b) {
        JYLoginData d{kScreenKey};
        Set(d.m_account, "10001234");
        Set(d.m_accountType, "ZJACCOUNT");
        Set(d.m_cellIndex, "0101");
        Set(d.m_strPwd, "123456");
        return R::JYLogin(&d, b);
    });
    ASSERT_NE(login, nullptr);
    ASSERT_EQ(login->error, 0) << login->message;
    ASSERT_FALSE(R::GetCommToken().empty());

    const auto query = [](const char* action, bool dated) -> Build {
        // The inner function outlives the call to query, so it captures by value. The action
        // pointer stays good because the callers pass string literals.
        return [action, dated](QPVCHqDataBuffer* b) {
            GetQuestInfo d{kScreenKey};
            Set(d.m_action, action);
            // A dated query runs from 1 January 2024 to the simulator's fixed today, while an
            // undated one leaves both ends at zero. The flag also picks the builder,
            // GetQuestDateEx or GetQuestDate.
            d.m_nBegDate = dated ? 20240101 : 0;
            d.m_nEndDate = dated ? 20240618 : 0;
            d.m_nMaxCount = 10;
            d.m_nVolume = 10;
            return dated ? R::GetQuestDateEx(&d, b, false) : R::GetQuestDate(&d, b, false);
        };
    };
    struct Case {
        const char* name;
        const char* action; // the reply's Action
        Build build;
        bool succeeds;      // the demo data makes it a valid request
        bool sends = false; // the builder sends at once
    };
    // The cases run in this order on one session and share the server's state, so some rely on
    // earlier ones. Names are only for failure messages, and actions may repeat: "150" answers
    // both InquireBuyStock and JJInquireFundBuy.
    const std::vector<Case> cases = {
        {"GetAccount", "207", [](QPVCHqDataBuffer* b) { return R::GetAccount(kScreenKey, b); }, true},
        {"GetQSList", "200", [](QPVCHqDataBuffer* b) { return R::GetQSList(kScreenKey, b); }, true},
        {"GetYYBList", "201",
         [](QPVCHqDataBuffer* b) {
             GetYYBListData d{kScreenKey};
             Set(d.m_strCode, "8888");
             return R::GetYYBList(&d, b);
         },
         true},
        {"AddAccount", "208",
         [](QPVCHqDataBuffer* b) {
             AddAccountData d{kScreenKey};
             Set(d.m_account, "10005678");
             Set(d.m_accountType, "ZJACCOUNT");
             Set(d.m_cellIndex, "0201");
             Set(d.m_strPwd, "246810");
             Set(d.m_strCommPwd, "888888");
             return R::AddAccount(&d, b);
         },
         true},
        {"DelAccount", "209",
         [](QPVCHqDataBuffer* b) {
             // Names the account, type and branch that the AddAccount case has just added, so it
             // must stay after that case.
             DelAccountData d{kScreenKey};
             Set(d.m_account, "10005678");
             Set(d.m_accountType, "ZJACCOUNT");
             Set(d.m_cellIndex, "0201");
             return R::DelAccount(&d, b);
         },
         true},
        {"GetSimpleQuest", "116", [](QPVCHqDataBuffer* b) { return R::GetSimpleQuest("116", kScreenKey, b); },
         true, true},
        {"GetQuestDate 117", "117", query("117", false), true},
        {"GetQuestDate 113", "113", query("113", false), true},
        {"GetQuestDate 152", "152", query("152", false), true},
        {"GetQuestDateEx 115", "115", query("115", true), true},
        {"GetQuestDateEx 125", "125", query("125", true), true},
        {"InquireBuyStock", "150",
         [](QPVCHqDataBuffer* b) {
             JYInquireStockData d{kScreenKey};
             Set(d.m_strCode, "600000");
             d.m_nMaxCount = 10;
             return R::InquireBuyStock(&d, b);
         },
         true, true},
        {"InquireSellStock", "151",
         [](QPVCHqDataBuffer* b) {
             JYInquireStockData d{kScreenKey};
             Set(d.m_strCode, "600000");
             d.m_nMaxCount = 10;
             return R::InquireSellStock(&d, b);
         },
         true, true},
        {"GetBatchWithdraw", "BATCHWITHDRAW",
         [](QPVCHqDataBuffer* b) {
             BatchWithdraw d{kScreenKey};
             Set(d.m_account, "A123456789");
             // A contract number meant to match nothing. The case is not required to succeed, but
             // the reply must still carry the right action and must not call the request
             // malformed.
             Set(d.m_contractNo, "NOSUCH");
             return R::GetBatchWithdraw(&d, 1, b);
         },
         false},
        {"GetChangePWData trading", "112",
         [](QPVCHqDataBuffer* b) {
             // The old and new passwords are equal in all the password cases, so the stored
             // password is the same afterwards and cases can be repeated or moved.
             ChangePWData d{kScreenKey};
             Set(d.m_strOldPwd, "123456");
             Set(d.m_strNewPwd, "123456");
             // The flags choose the request that is built: 0x102 here and 0x101 in the next case
             // are both answered as 112, while 4 is answered as 186.
             d.m_nFlags = 0x102;
             return R::GetChangePWData(&d, b);
         },
         true},
        {"GetChangePWData fund", "112",
         [](QPVCHqDataBuffer* b) {
             ChangePWData d{kScreenKey};
             Set(d.m_strOldPwd, "654321");
             Set(d.m_strNewPwd, "654321");
             d.m_nFlags = 0x101;
             return R::GetChangePWData(&d, b);
         },
         true},
        {"GetChangePWData service", "186",
         [](QPVCHqDataBuffer* b) {
             ChangePWData d{kScreenKey};
             Set(d.m_strOldPwd, "111111");
             Set(d.m_strNewPwd, "111111");
             d.m_nFlags = 4;
             return R::GetChangePWData(&d, b);
         },
         true},
        {"JJChangeServerPW", "186",
         [](QPVCHqDataBuffer* b) {
             // The struct and the builder share this name. The plain name is the struct, and the
             // R:: prefix below picks the builder; several later cases do the same.
             JJChangeServerPW d{kScreenKey};
             Set(d.m_strOldPassword, "111111");
             Set(d.m_strNewPassword, "111111");
             return R::JJChangeServerPW(&d, b);
         },
         true},
        {"JJInquireFundEx", "145",
         [](QPVCHqDataBuffer* b) {
             InquireFundDataEx d{kScreenKey};
             Set(d.m_strFundCode, "160134");
             return R::JJInquireFundEx(&d, b);
         },
         true},
        {"JJInquireMoney", "132", [](QPVCHqDataBuffer* b) { return R::JJInquireMoney(b, kScreenKey); }, true},
        {"JJInquireFundYuE", "137", [](QPVCHqDataBuffer* b) { return R::JJInquireFundYuE(b, kScreenKey); },
         true},
        {"JJInquireFundBuy", "150",
         [](QPVCHqDataBuffer* b) {
             InquireJJGSDataEx d{kScreenKey};
             Set(d.m_strFundCode, "500008");
             return R::JJInquireFundBuy(&d, b);
         },
         true},
        {"JJInquireFundSale", "151",
         [](QPVCHqDataBuffer* b) {
             InquireJJGSDataEx d{kScreenKey};
             Set(d.m_strFundCode, "500008");
             return R::JJInquireFundSale(&d, b);
         },
         true},
        {"JJInquireGSEx", "154",
         [](QPVCHqDataBuffer* b) {
             InquireJJGSDataEx d{kScreenKey};
             Set(d.m_strFundCode, "160134");
             return R::JJInquireGSEx(&d, b);
         },
         true},
        {"JJApply", "139",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundData d{kScreenKey};
             Set(d.m_strFundCode, "160134");
             Set(d.m_strGSDM, "93");
             Set(d.m_strAmount, "1000.00");
             return R::JJApply(&d, b);
         },
         true},
        {"JJRedeem", "140",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundData d{kScreenKey};
             Set(d.m_strFundCode, "160134");
             Set(d.m_strGSDM, "93");
             Set(d.m_strAmount, "10.00");
             return R::JJRedeem(&d, b);
         },
         true},
        {"JJRG", "144",
         [](QPVCHqDataBuffer* b) {
             // The same fund, company code and amount as in the JJApply case, where success is
             // required. Here only a well-formed exchange is.
             JJRedeemFundData d{kScreenKey};
             Set(d.m_strFundCode, "160134");
             Set(d.m_strGSDM, "93");
             Set(d.m_strAmount, "1000.00");
             return R::JJRG(&d, b);
         },
         false},
        {"JJChange", "143",
         [](QPVCHqDataBuffer* b) {
             JJChangeFund d{kScreenKey};
             Set(d.m_strAccounts, "10001234");
             Set(d.m_strFromCode, "160134");
             Set(d.m_strToCode, "040123");
             Set(d.m_strVolume, "10.00");
             return R::JJChange(&d, b);
         },
         true},
        {"JJWithdraw", "141",
         [](QPVCHqDataBuffer* b) {
             JJWithdrawData d{kScreenKey};
             Set(d.m_contractNo, "NOSUCH");
             Set(d.m_strGSDM, "93");
             return R::JJWithdraw(&d, b);
         },
         false},
        {"JJRGEx", "146",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundDataEx d{kScreenKey};
             Set(d.m_strFundCode, "500008");
             Set(d.m_account, "A123456789");
             Set(d.m_accountType, "SHACCOUNT");
             // Of the three cases that use this struct, only this one fills in a price; JJApplyEx
             // and JJRedeemEx give just the volume.
             Set(d.m_strPrice, "1.000");
             Set(d.m_strVolume, "1000");
             return R::JJRGEx(&d, b);
         },
         true},
        {"JJApplyEx", "147",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundDataEx d{kScreenKey};
             Set(d.m_strFundCode, "500008");
             Set(d.m_account, "A123456789");
             Set(d.m_accountType, "SHACCOUNT");
             Set(d.m_strVolume, "1000");
             return R::JJApplyEx(&d, b);
         },
         true},
        {"JJRedeemEx", "148",
         [](QPVCHqDataBuffer* b) {
             JJRedeemFundDataEx d{kScreenKey};
             Set(d.m_strFundCode, "500008");
             Set(d.m_account, "A123456789");
             Set(d.m_accountType, "SHACCOUNT");
             Set(d.m_strVolume, "100");
             return R::JJRedeemEx(&d, b);
         },
         true},
        {"JJFHTypeChange", "142",
         [](QPVCHqDataBuffer* b) {
             JJFHTypeChange d{kScreenKey};
             Set(d.m_strGSDM, "93");
             Set(d.m_strFundCode, "160134");
             d.m_cFHType = 1;
             return R::JJFHTypeChange(&d, b);
         },
         true},
        {"JJInZhuCeAccount", "153",
         [](QPVCHqDataBuffer* b) {
             JJInZhuCeAccountData d{kScreenKey};
             Set(d.m_strGSDM, "95");
             return R::JJInZhuCeAccount(&d, b);
         },
         true},
        {"JJInDelAccount", "155",
         [](QPVCHqDataBuffer* b) {
             JJInDelAccountData d{kScreenKey};
             Set(d.m_strFundAccount, "NOSUCH");
             Set(d.m_strGSDM, "93");
             return R::JJInDelAccount(&d, b);
         },
         false},
        {"JJGetAccountInfo", "187", [](QPVCHqDataBuffer* b) { return R::JJGetAccountInfo(b, kScreenKey); },
         true},
        {"JJPutAccountInfo", "185",
         [](QPVCHqDataBuffer* b) {
             JJPutAccountInfo d{kScreenKey};
             Set(d.m_strZipCode, "200120");
             // Chinese text, so this case also takes characters outside ASCII through the outgoing
             // encoding.
             Set(d.m_strAddress, "浦东新区世纪大道100号");
             Set(d.m_strMobile, "13800000001");
             Set(d.m_strEmail, "linxiao@example.com");
             return R::JJPutAccountInfo(&d, b);
         },
         true},
        {"JJGetAccountInfo_WY", "13",
         [](QPVCHqDataBuffer* b) {
             // The reading and the writing builder take the same struct and are both answered as
             // 13. This one fills only the identification fields, while the next adds the details
             // to store.
             JJPutAccountInfo_WY d{kScreenKey};
             Set(d.m_account, "10001234");
             Set(d.m_password, "123456");
             Set(d.m_passwordType, "1");
             return R::JJGetAccountInfo_WY(&d, b);
         },
         true},
        {"JJPutAccountInfo_WY", "13",
         [](QPVCHqDataBuffer* b) {
             JJPutAccountInfo_WY d{kScreenKey};
             Set(d.m_account, "10001234");
             Set(d.m_password, "123456");
             Set(d.m_passwordType, "1");
             Set(d.m_mobileCode, "13800000001");
             Set(d.m_state, "上海");
             Set(d.m_city, "上海市");
             return R::JJPutAccountInfo_WY(&d, b);
         },
         true},
        {"JJChangeQueryPW_WY", "11",
         [](QPVCHqDataBuffer* b) {
             JJChangeQueryPW_WY d{kScreenKey};
             Set(d.m_account, "310101198001010011");
             Set(d.m_strOldPwd, "222222");
             Set(d.m_strNewPwd, "222222");
             return R::JJChangeQueryPW_WY(&d, b);
         },
         true},
        {"JJProductPurchase_WY", "11",
         [](QPVCHqDataBuffer* b) {
             JJProductPurchase_WY d{kScreenKey};
             Set(d.m_account, "310101198001010011");
             return R::JJProductPurchase_WY(&d, b);
         },
         true},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that a violation is reported under the name of the request that
        // caused it.
        server.clearViolations();
        const Got* g = ask(c.build, c.sends);
        // This stops the whole test. If it went on, a reply that came late would be taken for the
        // answer to the next case.
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->action, c.action) << c.name;
        EXPECT_NE(g->error, tradesim::Brokerage::kErrMalformed) << c.name << ": " << g->message;
        // The Chinese text means "not supported", so a request the simulator does not know fails
        // here even in a case that need not succeed.
        EXPECT_EQ(g->message.find("不支持"), std::string::npos) << c.name << ": " << g->message;
        if (c.succeeds) {
            // Only a negative number counts as failure, so a positive one passes as well as zero.
            EXPECT_GE(g->error, 0) << c.name << ": " << g->message;
        }
        for (const auto& v : server.violations())
            ADD_FAILURE() << c.name << ": " << v.kind << ": " << v.detail;
    }
    EXPECT_EQ(screen.others, 0);
    g_pExchangeComm->Remove(&screen);
    // Closed while the server is still alive and the loop can turn, so the wait below can see the
    // last connection go.
    g_pExchangeComm->Disconnect();
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));
}

} // namespace
