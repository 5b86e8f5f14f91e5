// The trading road end to end against the trading simulator: requests built
// by the builders, enciphered and framed by the channel, answered, and the
// replies parsed with their grid; then logout closes the channel and retires
// the token.
#include "base/QPVCSystermConfig.h"
#include "base/QPVSettingsState.h"
#include "comm/QPVCCommDataManager.h"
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

constexpr const char* kKey = "83451627";
constexpr int32_t kScreenKey = 5;

// What a screen keeps of one of its replies (the parser dies with the call).
struct Got {
    std::string action;
    int32_t error = 0;
    std::string message;
    std::string token;
    std::vector<std::vector<std::string>> rows;
};

class Screen : public CCommMsg {
public:
    QPVCHqDataBuffer m_strSending;
    std::function<void()> onInvite;
    std::vector<Got> got;
    int others = 0;

    int OnCommNotify(QPVCJyDataParse* p, const CNI_General*) override {
        if (!p || !p->IsIphoneKey(kScreenKey)) {
            ++others;
            return 0;
        }
        Got g;
        if (const QPVCHqDataBuffer* a = p->GetByName("Action"))
            g.action = a->m_lpszBuffer();
        g.error = p->GetErrorNo();
        g.message = p->GetErrorMessage() ? p->GetErrorMessage() : "";
        g.token = p->GetToken() ? p->GetToken() : "";
        for (const auto& row : p->m_ayRetGrid) {
            g.rows.emplace_back();
            for (const auto& cell : row)
                g.rows.back().push_back(cell.IsValid() ? cell.m_lpszBuffer() : "");
        }
        got.push_back(std::move(g));
        return 0;
    }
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
    void callback(const void*, const Params& p) override { logouts += p.count("JYLOGOUT") ? 1 : 0; }
};

template <std::size_t N> void Set(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

class TradingLoopbackTest : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        QPVResetSettingsState();
        QPVCCommDataManager::ResetAllComm();
        QPVResetServerListState();
        QPVExchangeDealRequest::ResetStateForTests();
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_strJYCipherKey.CopyStr(kKey);
        g_pSystermConfig->m_strClientFrom.CopyStr("QPVMobile");
        QPVServerListDeal::InitAllState(0);
    }
    void tearDownPlatform() override {
        QPVCCommDataManager::ResetAllComm();
        QPVResetServerListState();
        QPVExchangeDealRequest::ResetStateForTests();
        QPVResetSettingsState();
    }
};

TEST_F(TradingLoopbackTest, LoginHoldingsGridAndLogout) {
    tradesim::TradeServer::Options o;
    o.key = kKey;
    o.today = 20240618;
    o.timeOfDay = "103000";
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
    g_qwDelegate = &host;
    QPVCCommDataManager::InitAllComm();
    Screen screen;
    screen.onInvite = [&] {
        JYLoginData d{kScreenKey};
        Set(d.m_account, "10001234");
        Set(d.m_cellIndex, "0101");
        Set(d.m_strPwd, "123456");
        ASSERT_GT(QPVExchangeDealRequest::JYLogin(&d, &screen.m_strSending), 0);
        screen.Send();
    };
    g_pExchangeComm->Add(&screen);
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 1; }));
    const Got& login = screen.got[0];
    EXPECT_EQ(login.action, "100");
    ASSERT_EQ(login.error, 0) << login.message;
    EXPECT_EQ(login.message, "登录成功") << "GB18030 on the wire, UTF-8 for the screens";
    ASSERT_FALSE(login.token.empty());
    EXPECT_EQ(QPVExchangeDealRequest::GetCommToken(), login.token) << "the hub keeps the reply's token";
    QPVServerListDeal::SetTradeLogState(true, 1);

    // A query that sends at once, carrying the token.
    GetQuestInfo q{kScreenKey};
    Set(q.m_action, "117");
    q.m_nMaxCount = 10;
    QPVCHqDataBuffer buf;
    ASSERT_GT(QPVExchangeDealRequest::GetQuestDate(&q, &buf, true), 0);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 2; }));
    const Got& hold = screen.got[1];
    EXPECT_EQ(hold.error, 0) << hold.message;
    ASSERT_EQ(hold.rows.size(), 2u);
    ASSERT_GE(hold.rows[0].size(), 2u);
    EXPECT_EQ(hold.rows[0][0], "证券代码") << "row 0 holds the titles";
    EXPECT_EQ(hold.rows[0][1], "证券名称");
    ASSERT_GE(hold.rows[1].size(), 3u);
    EXPECT_EQ(hold.rows[1][0], "600000");
    EXPECT_EQ(hold.rows[1][1], "浦江银行");
    EXPECT_EQ(hold.rows[1][2], "300");
    for (const auto& v : server.violations())
        ADD_FAILURE() << v.kind << ": " << v.detail;

    // Logout: the channel closes, the host hears of it, the token is gone.
    QPVServerListDeal::SetTradeLogState(false, 1);
    EXPECT_EQ(host.logouts, 1);
    EXPECT_TRUE(QPVExchangeDealRequest::GetCommToken().empty());
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));

    // The next request opens the channel again and goes without the old
    // token, which the server refuses with an error that logs out.
    screen.onInvite = [&] {
        GetQuestInfo again{kScreenKey};
        Set(again.m_action, "117");
        QPVExchangeDealRequest::GetQuestDate(&again, &screen.m_strSending, false);
        screen.Send();
    };
    ASSERT_EQ(QPVCCommDataManager::InitExchangeComm(nullptr, server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return screen.got.size() == 3; }));
    EXPECT_EQ(QPVExchangeDealRequest::IsExitError(screen.got[2].error), 1) << screen.got[2].error;
    EXPECT_EQ(screen.others, 0);
    g_pExchangeComm->Remove(&screen);
    g_qwDelegate = nullptr;
    // Closed while the run loop still turns, so the closing socket is released.
    g_pExchangeComm->Disconnect();
    EXPECT_TRUE(runUntil([&] { return server.connectionCount() == 0; }));
}

} // namespace
