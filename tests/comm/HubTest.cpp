// The trading hub: one parse per reply for every screen, the kept token, the
// invitation to send on connect; and a request enciphered, answered and
// parsed against the trading simulator.
#include "CommTestUtil.h"

#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "tradesim/TradeServer.h"

using namespace commtest;

namespace {

// A screen: keeps what it read of the replies meant for its key.
class Screen : public CCommMsg {
public:
    // The key is fixed at construction and decides which replies count as this screen's own.
    explicit Screen(int32_t key) : m_nKey(key) {}
    int32_t m_nKey;
    std::vector<std::string> actions; // of its own replies
    int others = 0;
    int invited = 0;
    std::function<void()> onInvite;
    std::string lastReply;
    int32_t lastError = 0;
    std::vector<std::string> firstCells; // the first cell of every grid row
    // The hub hands over the finished parse beside the raw record, so a screen reads fields
    // without parsing again. A null parse and a reply for another key both end up in others; the
    // lists below change only for its own key.
    int OnCommNotify(QPVCJyDataParse* p, const CNI_General* rec) override {
        if (!p || !p->IsIphoneKey(m_nKey)) {
            ++others;
            return 0;
        }
        const QPVCHqDataBuffer* a = p->GetByName("action");
        // A reply without an Action still adds an entry, the empty string, so the size of actions
        // is the number of own replies.
        actions.push_back(a ? a->m_lpszBuffer() : "");
        lastError = p->GetErrorNo();
        // Cleared first, so the cells describe the latest own reply and not a mixture of several.
        firstCells.clear();
        for (const auto& row : p->m_ayRetGrid)
            firstCells.push_back(row.empty() ? "" : row[0].m_lpszBuffer());
        // The result is used without a null check, which relies on a parse arriving only together
        // with a receive record.
        auto* r = QPVRecordAs<CNI_ReceiveData>(rec, CNI_TYPE_RECEIVE);
        // The record only points at the bytes, so they are copied to be readable after the
        // notification returns.
        lastReply.assign(r->m_pData, static_cast<std::size_t>(r->m_nTotal));
        return 0;
    }
    // Counted before the callback runs, because the callback may take this screen out of the hub
    // or send a request.
    int OnRequestData(std::uintptr_t, const CNI_General*) override {
        ++invited;
        if (onInvite)
            onInvite();
        return 0;
    }
};

class HubTest : public CommFixture {
protected:
    // Owns the bytes that the record in Deliver points at, so they stay alive until the next
    // Deliver.
    std::string reply;
    // Feeds a finished reply straight into the trading manager, with no socket involved.
    // InitAllComm must have run, since the session is read here; its id is copied so that the
    // record counts as belonging to the current session.
    void Deliver(const std::string& text, int32_t type = CNI_TYPE_RECEIVE) {
        reply = text;
        CNI_ReceiveData r;
        r.m_nType = type;
        r.m_nSession = g_pExchangeCommManager->m_pSession->GetSessionId();
        r.m_nStatus = CNI_STATUS_COMPLETE;
        r.m_nTotal = r.m_nDone = static_cast<int32_t>(reply.size());
        r.m_pData = reply.data();
        g_pExchangeCommManager->OnCommNotify(nullptr, &r);
    }
};

TEST_F(HubTest, EveryScreenGetsEveryReplyAndTheTokenIsKept) {
    QPVCCommDataManager::InitAllComm();
    Screen a(5), b(6);
    g_pExchangeComm->Add(&a);
    g_pExchangeComm->Add(&b);
    // Adding the same screen twice must not deliver twice: a.actions is checked below to hold a
    // single "100".
    g_pExchangeComm->Add(&a);
    Deliver("Action=100\r\nIphoneKey=5\r\nErrorNo=0\r\nToken=abc\r\n");
    EXPECT_EQ(a.actions, std::vector<std::string>{"100"});
    // The reply carries key 5, so the screen with key 6 receives it too but counts it as someone
    // else's.
    EXPECT_EQ(b.others, 1);
    EXPECT_EQ(std::string(QPVExchangeDealRequest::GetCommToken()), "abc");

    struct Case {
        const char* reply;
        std::string token;
    };
    const std::string longToken(80, 't');
    // The cases run in order and build on the token "abc" kept above: a missing Token and an empty
    // one leave it alone, while a lower-case "token" replaces it, because field names are matched
    // without regard to case.
    for (const Case& c : std::vector<Case>{{"Action=200\r\nIphoneKey=6\r\n", "abc"},
                                           {"Action=200\r\nIphoneKey=6\r\nToken=\r\n", "abc"},
                                           {"Action=200\r\nIphoneKey=6\r\ntoken=xyz\r\n", "xyz"}}) {
        Deliver(c.reply);
        EXPECT_EQ(std::string(QPVExchangeDealRequest::GetCommToken()), c.token) << c.reply;
    }
    // 80 characters go in and 64 are kept. There is no Action here, so b records an empty string
    // for this reply.
    Deliver("IphoneKey=6\r\nToken=" + longToken + "\r\n");
    EXPECT_EQ(std::string(QPVExchangeDealRequest::GetCommToken()), std::string(64, 't'));
    // Three replies from the loop and the long one, all with key 6: four of its own for b and four
    // foreign ones for a.
    EXPECT_EQ(b.actions.size(), 4u);
    EXPECT_EQ(a.others, 4);
    g_pExchangeComm->Remove(&a);
    g_pExchangeComm->Remove(&b);
}

TEST_F(HubTest, ConnectInvitesEveryScreenOnce) {
    QPVCCommDataManager::InitAllComm();
    Screen a(1), b(2);
    // The first screen leaves from inside its own invitation, which changes the hub's list while
    // it is being walked.
    a.onInvite = [&] { g_pExchangeComm->Remove(&a); };
    g_pExchangeComm->Add(&a);
    g_pExchangeComm->Add(&b);
    CNI_General ok;
    ok.m_nType = CNI_TYPE_CONNECTED;
    ok.m_nSession = g_pExchangeCommManager->m_pSession->GetSessionId();
    g_pExchangeCommManager->OnCommNotify(nullptr, &ok);
    EXPECT_EQ(a.invited, 1);
    EXPECT_EQ(b.invited, 1) << "the screen after one that left is still invited";
    // A closed channel tells the screens nothing.
    CNI_General closed = ok;
    // The copy keeps the current session id, so the record is not passed over as stale; it is the
    // type that makes the hub stay silent.
    closed.m_nType = CNI_TYPE_CLOSED;
    g_pExchangeCommManager->OnCommNotify(nullptr, &closed);
    EXPECT_EQ(b.invited, 1);
    EXPECT_EQ(b.others, 0);
    g_pExchangeComm->Remove(&b);
}

TEST_F(HubTest, RequestIsEncipheredAnsweredAndParsedWithItsGrid) {
    tradesim::TradeServer::Options o;
    o.key = kKey;
    // The two firm codes, 8888 and 9999, are what the first cells of the reply's grid are compared
    // with at the end.
    o.dataText = "[firm]\ncode = 8888\nname = 测试证券\n\n[firm]\ncode = 9999\nname = 第二证券\n\n"
                 "[branch]\nfirm = 8888\ncode = 0101\nname = 测试营业部\n\n"
                 "[customer]\naccount = 10001234\nbranch = 0101\nname = 林晓\ntradepassword = 123456\n";
    tradesim::TradeServer server(o);
    std::string err;
    ASSERT_TRUE(server.start(&err)) << err;

    QPVCCommDataManager::InitAllComm();
    // Key 5 matches the IphoneKey in the request below. The reply has to carry it back, or the
    // screen would count the reply under others and the wait would fail.
    Screen screen(5);
    int reqno = 0;
    // Asking from the invitation means the request goes out once the channel is ready. It runs
    // again at the second invitation, so Reqno is 1 first and 2 later.
    screen.onInvite = [&] {
        std::string text =
            "Action=200\r\nMobileType=3\r\nToken=\r\nIphoneKey=5\r\nReqno=" + std::to_string(++reqno) +
            "\r\nfrom=QPVMobile\r\n";
        // SendData gets a writable pointer, and the request is enciphered on its way out. The copy
        // shows that the caller's text is left as it was.
        const std::string plain = text;
        EXPECT_EQ(g_pExchangeComm->SendData(text.data(), static_cast<int32_t>(text.size())), 1);
        EXPECT_EQ(text, plain);
    };
    g_pExchangeComm->Add(&screen);
    EXPECT_EQ(QPVCCommDataManager::InitExchangeComm("127.0.0.1", server.port(), false), 1);
    ASSERT_TRUE(runUntil([&] { return !screen.actions.empty(); }));
    EXPECT_EQ(screen.invited, 1);
    EXPECT_EQ(screen.actions[0], "200");
    EXPECT_EQ(screen.lastError, 0);
    EXPECT_NE(screen.lastReply.find("<GRID0>"), std::string::npos);
    EXPECT_EQ(screen.firstCells, (std::vector<std::string>{"8888", "9999"})) << screen.lastReply;
    // The message is evaluated only when the check fails, so element 0 is not read from an empty
    // list.
    EXPECT_TRUE(server.violations().empty()) << server.violations()[0].kind;

    // Asking again on a ready channel: answered 2 (it exists), confirmed 0.1 s later.
    EXPECT_EQ(QPVCCommDataManager::InitExchangeComm(nullptr, server.port(), false), 2);
    // Moves virtual time to the delayed confirmation, which invites the screen again and so
    // triggers its second request.
    advance(0.1);
    EXPECT_EQ(screen.invited, 2);
    ASSERT_TRUE(runUntil([&] { return screen.actions.size() == 2; }));
    // The screen and the variables its callback refers to are locals, so it leaves the hub before
    // they go.
    g_pExchangeComm->Remove(&screen);
}

} // namespace
