// The quote and trading managers: against the quote simulator in virtual
// time (login, refusal, watchdog, reconnect pacing, the kept request, a long
// queue, the connect time-out, queued frames handed to the next session, the
// order of records around a reconnect), and on records made by hand
// (fan-out, stale sessions, envelopes, the closed list).
#include "CommTestUtil.h"

#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCHqDisk.h"
#include "platform/core/Clock.h"
#include "platform/core/Codec.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "quotesim/Protocol.h"
#include "quotesim/QuoteServer.h"

#include <zlib.h>

using namespace commtest;

namespace {

// Echoes each request's head (its key included) with a 4-byte body.
class EchoResponder : public quotesim::Responder {
public:
    // The simulator's answer is made from the request alone, so a test can tell from the key in an
    // answer which request it belongs to. The request must have at least the two bytes of its
    // type.
    void answer(std::string_view req, quotesim::Session&, std::vector<std::string>& out) override {
        uint16_t type;
        std::memcpy(&type, req.data(), 2);
        // The explicit length 4 keeps the three NULs, which would otherwise end the string after
        // its first byte.
        out.push_back(quotesim::proto::answerHead(req, type) + std::string("\x01\x00\x00\x00", 4));
    }
    // An empty push adds no packets of the server's own, so the tests can count packets as
    // answers.
    std::string push(const quotesim::Session&) override { return ""; }
};

// A 28-byte report request whose key tells it apart.
std::string Request(int32_t key) {
    // Zeroed first, so the fields not set here go out as zeros and not as leftover memory.
    AskData head{};
    head.m_nType = RT_REPORT_DATA;
    head.m_lKey = key;
    // One code follows the head; the count must agree with what is appended below.
    head.m_nSize = 1;
    std::string s(reinterpret_cast<const char*>(&head), sizeof(head));
    const CodeInfo code = QPVMakeCodeInfo(0x1101, "600000");
    return s + std::string(reinterpret_cast<const char*>(&code), sizeof(code));
}

// Reads the key from bytes 4 to 7 of an answer. A shorter answer gives 0, which cannot be mistaken
// for a request here, as the tests number theirs from 1 upwards.
int32_t KeyOf(const std::string& answer) {
    int32_t key = 0;
    if (answer.size() >= 8)
        std::memcpy(&key, answer.data() + 4, 4);
    return key;
}

class QuoteLoop : public CommFixture {
protected:
    std::unique_ptr<quotesim::QuoteServer> server;
    Recorder listener;
    // Filled by the notifier that Start installs, one entry for each reconnect announced, so the
    // tests can check the pacing to the second.
    std::vector<double> boxes; // clock times of the reconnect box

    // The order matters: the listener leaves while its manager still exists, the managers and
    // their sessions go before the server they talk to, and the platform that all of them run on
    // goes last.
    void tearDownPlatform() override {
        listener.RemoveCommDataManager();
        QPVCCommDataManager::ResetAllComm();
        server.reset();
        CommFixture::tearDownPlatform();
    }
    // Brings up the server and the managers but opens no channel, so a test can still change
    // things before it connects. The fault script has to be applied before the server is made from
    // these options.
    void Start(const std::string& script = "") {
        quotesim::ServerOptions o;
        o.pushInterval = 0;
        std::string err;
        ASSERT_TRUE(o.faults.apply(script, &err)) << err;
        server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<EchoResponder>());
        ASSERT_TRUE(server->start(&err)) << err;
        QPVCCommDataManager::InitAllComm();
        // Set after InitAllComm and forced, because an address that is not forced does not replace
        // one already in place.
        QPVCCommDataManager::SetHQAddress("127.0.0.1", server->port(), true);
        // Takes the place of the on-screen box: it checks the text and arguments and notes the
        // virtual time.
        QPVCCommDataManager::SetReconnectNotifier([this](const char* text, int align, int n) {
            EXPECT_STREQ(text, "正在重连服务器⋯⋯");
            EXPECT_EQ(align, 1);
            EXPECT_EQ(n, 259);
            boxes.push_back(core::Clock::now());
        });
        // The manager is created by InitAllComm, so the listener can join only now; it is in place
        // before any connect.
        listener.SetCommDataManager(g_pComm.get());
    }
    std::size_t Count(int32_t type) const { return listener.Of(type).size(); }
    bool WaitFor(const std::function<bool()>& pred) { return runUntil(pred); }
    // A connect attempt is under way (its outcome needs real socket time).
    static bool Attempting() {
        // Status 1, where the TCP link is up and the login is still open, does not count as
        // attempting. Otherwise a server that leaves the login unanswered would keep the waits in
        // Run and Connect going.
        return g_pComm && g_pComm->m_pSession && !g_pComm->m_pSession->IsEnded() &&
               !g_pComm->m_pSession->IsConnect() && g_pComm->m_pSession->GetStatus() != 1;
    }
    // Moves virtual time on second by second, letting every connect attempt finish.
    void Run(double seconds) {
        // Steps of one second let each timer fire at its own time. One big jump would leave no
        // room for the real socket work a reconnect needs between two ticks. A fraction of a
        // second is rounded up to a full step.
        for (double t = 0; t < seconds; t += 1.0) {
            advance(1.0);
            if (Attempting())
                WaitFor([] { return !Attempting(); });
            core::RunLoop::processEvents();
        }
    }
    // Opens the channel and waits for the login (a slow server answers it late too).
    void Connect() {
        // Null and 0 give no new address, so the one set in Start is used.
        QPVCCommDataManager::InitComm(nullptr, 0);
        // The TCP connect is a real socket event: wait for it before moving time on.
        WaitFor([] { return !Attempting(); });
        // Virtual time moves only when the login has not come within the short wait, so with a
        // prompt server the clock is still at its start, and the tests can expect ticks at exactly
        // 20, 40 and so on. Twenty rounds of 0.5 s are at most 10 s, which stays below the 15 s
        // connect time-out.
        for (int i = 0; i < 20 && !runUntil([&] { return Count(CNI_TYPE_CONNECTED) == 1; }, 0.25); ++i)
            advance(0.5);
        // Exactly one, so this helper serves the first connection of a test; later ones are waited
        // for by count.
        ASSERT_EQ(Count(CNI_TYPE_CONNECTED), 1u);
    }
};

TEST_F(QuoteLoop, ConnectsAndLogsIn) {
    Start();
    Connect();
    const Seen ok = listener.Of(CNI_TYPE_CONNECTED)[0];
    // The checks below read bytes 0 to 1 and 16 to 17, so at least 18 are needed.
    ASSERT_GE(ok.data.size(), 18u);
    EXPECT_EQ(ok.data.substr(0, 2), Le16(0x0122));
    EXPECT_EQ(ok.data.substr(16, 2), Le16(0));
    EXPECT_TRUE(g_pComm->IsHeartRunning());
    const std::string r = Request(41);
    EXPECT_EQ(g_pComm->SendData(r.data(), static_cast<int32_t>(r.size())), 1);
    ASSERT_TRUE(WaitFor([&] { return !listener.Packets().empty(); }));
    EXPECT_EQ(KeyOf(listener.Packets()[0]), 41);
}

TEST_F(QuoteLoop, RefusedLoginReportsTheServersTextOnce) {
    Start("refuse-login 用户不存在");
    // Opened directly rather than through Connect, which would insist on a successful login.
    QPVCCommDataManager::InitComm(nullptr, 0);
    ASSERT_TRUE(WaitFor([&] { return Count(CNI_TYPE_CONNECT_FAILED) > 0; }));
    // A predicate that is never true simply lets events run for a moment, so that a second failure
    // record would have time to show up.
    runUntil([] { return false; }, 0.2);
    auto failed = listener.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].refused, 1);
    std::string text;
    // The record carries the server's text in GB18030; it is converted before it is compared with
    // the UTF-8 literal.
    ASSERT_TRUE(core::gb18030ToUtf8(failed[0].message, text));
    EXPECT_EQ(text, "用户不存在");
    // A failed attempt leaves the manager without a session, so the pointer must be checked before
    // use.
    EXPECT_EQ(g_pComm->m_pSession, nullptr);
}

TEST_F(QuoteLoop, SilentServerIsLeftAfterTheWatchdogAndReconnected) {
    Start("silent");
    Connect();
    // One second short of the limit: the tick at 1800 has passed and found too little silence.
    Run(1819);
    EXPECT_TRUE(g_pComm->m_pSession->IsConnect());
    Run(2); // the tick at 1820 finds 1820 s of silence
    // The session object is still there after the watchdog has ended it; it is just no longer
    // connected.
    EXPECT_FALSE(g_pComm->m_pSession->IsConnect());
    EXPECT_EQ(Count(CNI_TYPE_CLOSED), 0u) << "the watchdog ends the session silently";
    EXPECT_TRUE(boxes.empty());
    // The tick that ends the session does not reconnect. That is left to the next one, 20 s later,
    // hence the box at 1840.
    Run(20);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(boxes[0], 1840.0);
    ASSERT_TRUE(WaitFor([&] { return Count(CNI_TYPE_CONNECTED) == 2; }));
}

TEST_F(QuoteLoop, ServerCloseThenReconnectEverySeventhTick) {
    Start();
    Connect();
    server->dropConnections();
    ASSERT_TRUE(WaitFor([&] { return Count(CNI_TYPE_CLOSED) == 1; }));
    EXPECT_EQ(listener.Of(CNI_TYPE_CLOSED)[0].remote, 1);
    // Refusing starts before time moves on, so the reconnects fail and their spacing can be seen.
    server->setRefuseConnections(true);
    // Ticks come every 20 s. The first one reconnects and then every seventh after it: 20, 160,
    // 300 and next 440. Stopping at 430 leaves that one still to come.
    Run(430);
    EXPECT_EQ(boxes, (std::vector<double>{20, 160, 300})) << "first tick, then 140 s apart";
    EXPECT_EQ(Count(CNI_TYPE_CONNECTED), 1u);
    server->setRefuseConnections(false);
    // From 430 to 450, which takes in the reconnect at 440, now against a server that accepts.
    Run(20);
    EXPECT_EQ(boxes.back(), 440);
    ASSERT_TRUE(WaitFor([&] { return Count(CNI_TYPE_CONNECTED) == 2; }));
    // Up again: the next tick is a keep-alive, not a reconnect.
    Run(40);
    EXPECT_EQ(boxes.size(), 4u);
    EXPECT_EQ(Count(CNI_TYPE_CONNECTED), 2u);
}

TEST_F(QuoteLoop, WithoutANotifierTheReconnectBoxIsAMessageBoxGoneAfterFourSeconds) {
    auto window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    Start();
    // Has to come after Start, which installs the recording notifier.
    QPVCCommDataManager::SetReconnectNotifier(nullptr);
    Connect();
    server->dropConnections();
    ASSERT_TRUE(WaitFor([&] { return Count(CNI_TYPE_CLOSED) == 1; }));
    server->setRefuseConnections(true);
    // The first tick after the loss is at 20 s and shows the box; the four seconds further down
    // are counted from there.
    Run(20);
    auto box = ui::AlertView::visibleAlert();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), "系统提示");
    EXPECT_EQ(box->message(), "正在重连服务器⋯⋯");
    Run(4);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    // Alerts are shared state outside this fixture, so they are cleared for the tests that follow.
    ui::AlertView::resetAll();
}

TEST_F(QuoteLoop, RequestMadeWhileDownIsSentOnceAfterTheLogin) {
    Start("refuse-connections");
    QPVCCommDataManager::InitComm(nullptr, 0);
    WaitFor([] { return !Attempting(); });
    const std::string first = Request(1), second = Request(2);
    // 0 means that nothing was sent or queued in a session. The manager keeps the request itself,
    // in a single place, so the second call replaces the first.
    EXPECT_EQ(g_pComm->SendData(first.data(), static_cast<int32_t>(first.size())), 0);
    EXPECT_EQ(g_pComm->SendData(second.data(), static_cast<int32_t>(second.size())), 0);
    EXPECT_TRUE(g_pComm->m_bSendPrev);
    server->setRefuseConnections(false);
    // Just past the tick at 20 s, whose reconnect now succeeds and sends the kept request after
    // the login.
    Run(21);
    ASSERT_TRUE(WaitFor([&] { return listener.Packets().size() == 1; }));
    // Three more ticks, so a request that was not forgotten after sending would show up a second
    // time.
    Run(60);
    runUntil([] { return false; }, 0.2);
    ASSERT_EQ(listener.Packets().size(), 1u) << "sent exactly once";
    EXPECT_EQ(KeyOf(listener.Packets()[0]), 2) << "only the newest request is kept";
}

TEST_F(QuoteLoop, ThousandRequestsToASlowPeerAreAllAnsweredInOrder) {
    Start("slow 0.5");
    Connect();
    // Virtual time stands still during this loop, so the requests pile up faster than the slow
    // server answers, and each must still be accepted.
    for (int32_t key = 1; key <= 1000; ++key) {
        const std::string r = Request(key);
        ASSERT_EQ(g_pComm->SendData(r.data(), static_cast<int32_t>(r.size())), 1) << key;
    }
    // Each round gives the sockets 2 ms and the server's delay 0.5 s of virtual time. The limit of
    // 4000 rounds keeps the test from hanging if an answer is lost; normally the count of 1000
    // ends the loop.
    for (int round = 0; round < 4000 && listener.Packets().size() < 1000; ++round) {
        runUntil([] { return false; }, 0.002);
        advance(0.5);
    }
    const auto packets = listener.Packets();
    // Stops the test on a wrong count, because the loop below indexes up to 999.
    ASSERT_EQ(packets.size(), 1000u);
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_EQ(KeyOf(packets[static_cast<std::size_t>(i)]), i + 1);
}

TEST_F(QuoteLoop, UnansweredLoginTimesOutAndItsQueueGoesToTheNextSession) {
    Start("no-login");
    QPVCCommDataManager::InitComm(nullptr, 0);
    // Waits for the state where the link is up but the login is still open. Here a request is
    // queued in the session and gives 1, unlike a request made with no link at all, which gives 0.
    WaitFor([] { return g_pComm->m_pSession->GetStatus() == 1; });
    const std::string r = Request(7);
    ASSERT_EQ(listener.SendData(r.data(), static_cast<int32_t>(r.size())), 1) << "queued until ready";
    // 14 s is still inside the time-out and 2 s more pass it, which places the failure between the
    // two.
    Run(14);
    EXPECT_EQ(Count(CNI_TYPE_CONNECT_FAILED), 0u);
    Run(2);
    auto failed = listener.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u) << "the attempt ends after 15 s";
    // Running out of time is not a refusal by the server, so the flag stays 0 here; the refused
    // login test expects 1.
    EXPECT_EQ(failed[0].refused, 0);
    // The frame has left the ended session and waits in the manager. It is not reported as lost,
    // because it can still be sent.
    EXPECT_EQ(g_pComm->GetCarriedCount(), 1u);
    EXPECT_TRUE(listener.Of(CNI_TYPE_FRAME_LOST).empty());
    // The running server reads its options at each login, so the next session is answered.
    server->options().faults.noLogin = false;
    // From 16 to 22 s, which covers the tick at 20 that reconnects.
    Run(6);
    ASSERT_TRUE(WaitFor([&] { return listener.Packets().size() == 1; }));
    EXPECT_EQ(KeyOf(listener.Packets()[0]), 7);
    Run(60);
    EXPECT_EQ(listener.Packets().size(), 1u) << "sent once";
}

TEST_F(QuoteLoop, ReplacedSessionHandsItsQueueOnInOrder) {
    Start("no-login");
    int unanswered = 0;
    // The server's log is the sign that the login has arrived and been left unanswered; each
    // matching line adds 1.
    server->onLog = [&](const std::string& line) {
        unanswered += line.find("(no-login)") != std::string::npos;
    };
    // Longer than the 20 s tick, so the tick replaces the session before the attempt can time out.
    // With 15 s this would repeat the test above.
    g_pSystermConfig->m_nConnectTimeout = 60;
    QPVCCommDataManager::InitComm(nullptr, 0);
    // Must come before noLogin is switched off below. Otherwise the first login might still be on
    // its way and get an answer, and no session would be replaced.
    ASSERT_TRUE(WaitFor([&] { return unanswered == 1; }));
    for (int32_t key = 1; key <= 3; ++key) {
        const std::string r = Request(key);
        ASSERT_EQ(listener.SendData(r.data(), static_cast<int32_t>(r.size())), 1);
    }
    // Kept to prove that the answers come through a different session and not through a late login
    // of the first.
    const int32_t nFirst = g_pComm->m_pSession->GetSessionId();
    server->options().faults.noLogin = false;
    // The tick at 20 s finds the login still unanswered and replaces the session.
    Run(21);
    ASSERT_NE(g_pComm->m_pSession->GetSessionId(), nFirst);
    ASSERT_TRUE(WaitFor([&] { return listener.Packets().size() == 3; }));
    // The three requests were queued as 1, 2, 3 and have to keep that order through the handover.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(KeyOf(listener.Packets()[static_cast<std::size_t>(i)]), i + 1);
    Run(60);
    EXPECT_EQ(listener.Packets().size(), 3u);
    EXPECT_TRUE(listener.Of(CNI_TYPE_FRAME_LOST).empty());
}

TEST_F(QuoteLoop, ReconnectStartedInsideTheClosedRecordIsSeenAfterIt) {
    Start();
    Recorder later;
    // Joins after the fixture's listener, so it gets each record second. That is the position from
    // which a wrong order would be visible.
    later.SetCommDataManager(g_pComm.get());
    // Starts a new connection while the closed record is still being handed round. Were the
    // connecting record passed on at once, the second listener would see it before the closed one.
    listener.hook = [](const CNI_General* p) {
        if (p->m_nType == CNI_TYPE_CLOSED)
            QPVCCommDataManager::InitComm(nullptr, 0);
    };
    Connect();
    // Drops the records of the first connection, so the list below starts with the loss.
    later.seen.clear();
    server->dropConnections();
    ASSERT_TRUE(WaitFor([&] { return later.Of(CNI_TYPE_CONNECTED).size() == 1; }));
    std::vector<int32_t> types;
    // Other record types may come in between; only the order of these three matters.
    for (const Seen& x : later.seen)
        if (x.type == CNI_TYPE_CLOSED || x.type == CNI_TYPE_CONNECTING || x.type == CNI_TYPE_CONNECTED)
            types.push_back(x.type);
    EXPECT_EQ(types, (std::vector<int32_t>{CNI_TYPE_CLOSED, CNI_TYPE_CONNECTING, CNI_TYPE_CONNECTED}));
    // This recorder is local to the test; the fixture's teardown removes only its own listener.
    later.RemoveCommDataManager();
}

// ---------------------------------------------------------------- records made by hand

class ManagerRecords : public CommFixture {
protected:
    // The record points into the caller's string, which must outlive it, so a temporary cannot be
    // passed. InitAllComm must have run, because the id comes from the current session.
    CNI_ReceiveData Receive(int32_t status, const std::string& data) {
        CNI_ReceiveData r;
        r.m_nType = CNI_TYPE_RECEIVE;
        r.m_nSession = g_pComm->m_pSession->GetSessionId();
        r.m_nStatus = status;
        r.m_nTotal = r.m_nDone = static_cast<int32_t>(data.size());
        r.m_pData = data.data();
        return r;
    }
    // Also carries the id of the current quote session; a test that needs a stale record changes
    // it afterwards.
    CNI_General Plain(int32_t type) {
        CNI_General g;
        g.m_nType = type;
        g.m_nSession = g_pComm->m_pSession->GetSessionId();
        return g;
    }
};

TEST_F(ManagerRecords, FanOutSurvivesChangesDuringTheWalk) {
    QPVCCommDataManager::InitAllComm();
    Recorder a, b, c, d;
    // The order of joining is the order of the walk: a comes first and changes the list that b and
    // c are still waiting in.
    for (Recorder* r : {&a, &b, &c})
        r->SetCommDataManager(g_pComm.get());
    // In one step it removes the listener being called and the one after it, and adds a new one.
    // It runs once, as a is no longer there for the second record.
    a.hook = [&](const CNI_General*) {
        a.RemoveCommDataManager();
        b.RemoveCommDataManager();
        d.SetCommDataManager(g_pComm.get());
    };
    const CNI_General rec = Plain(CNI_TYPE_CONNECTING);
    g_pComm->OnCommNotify(nullptr, &rec);
    EXPECT_EQ(a.seen.size(), 1u);
    EXPECT_EQ(b.seen.size(), 0u) << "removed before its turn";
    EXPECT_EQ(c.seen.size(), 1u) << "nobody misses the record";
    EXPECT_EQ(d.seen.size(), 0u) << "added during the walk: from the next record on";
    // The second record goes by the changed list: c and d get it, a and b do not.
    g_pComm->OnCommNotify(nullptr, &rec);
    EXPECT_EQ(c.seen.size(), 2u);
    EXPECT_EQ(d.seen.size(), 1u);
    EXPECT_EQ(a.seen.size(), 1u);
}

TEST_F(ManagerRecords, OnlyCompleteAnswersOfTheCurrentSessionGoOn) {
    QPVCCommDataManager::InitAllComm();
    Recorder r;
    r.SetCommDataManager(g_pComm.get());
    const std::string answer = Answer(0x0201, "plain answer");
    // None of these states is a finished answer, so the manager keeps the records to itself even
    // though the bytes are all there.
    for (int32_t status : {CNI_STATUS_OPENED, CNI_STATUS_PARTIAL, CNI_STATUS_DISCARDED}) {
        const auto rec = Receive(status, answer);
        g_pComm->OnCommNotify(nullptr, &rec);
    }
    EXPECT_TRUE(r.seen.empty());

    auto stale = Receive(CNI_STATUS_COMPLETE, answer);
    // Any id other than the current one will do. Records from a replaced session can still arrive
    // late and must not be taken for answers of the new one.
    stale.m_nSession += 1000;
    g_pComm->OnCommNotify(nullptr, &stale);
    CNI_General staleClose = Plain(CNI_TYPE_CLOSED);
    staleClose.m_nSession += 1000;
    g_pComm->OnCommNotify(nullptr, &staleClose);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_NE(g_pComm->m_pSession, nullptr) << "a stale record closes nothing";

    // An envelope reaches the listeners unpacked; a damaged one reaches nobody.
    uLongf n = compressBound(answer.size());
    std::string z(n, '\0');
    // The variable n goes in as the room available and comes back as the bytes used, which is why
    // the buffer is cut to it afterwards.
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(answer.data()),
             answer.size());
    z.resize(n);
    // A 12-byte head followed by the zlib data: the type, 2 zero bytes, the packed length and the
    // unpacked length, all little-endian.
    const std::string env = Le16(0x8001) + std::string(2, '\0') + Le32(static_cast<int32_t>(z.size())) +
                            Le32(static_cast<int32_t>(answer.size())) + z;
    auto zipped = Receive(CNI_STATUS_COMPLETE, env);
    g_pComm->OnCommNotify(nullptr, &zipped);
    ASSERT_EQ(r.Packets(), std::vector<std::string>{answer});
    // The listeners see the size of the unpacked answer, not that of the envelope.
    EXPECT_EQ(r.seen[0].done, static_cast<int32_t>(answer.size()));
    // The head still announces the full packed length, but the last 3 bytes of the zlib data, part
    // of its checksum, are gone.
    const std::string broken = env.substr(0, env.size() - 3);
    auto damaged = Receive(CNI_STATUS_COMPLETE, broken);
    g_pComm->OnCommNotify(nullptr, &damaged);
    EXPECT_EQ(r.seen.size(), 1u);
}

// A session that notes its destruction.
class Tracked : public QPVCSession {
public:
    // The flag belongs to the test and must live at least as long as the session, whose destructor
    // writes to it.
    Tracked(QPVCCommMsgBase* p, bool* pGone) : QPVCSession(p), m_pGone(pGone) {}
    ~Tracked() override { *m_pGone = true; }

private:
    bool* m_pGone;
};

TEST_F(ManagerRecords, ClosedSessionsKeepTheFiveNewest) {
    QPVCCommDataManager::InitAllComm();
    bool gone[6] = {};
    // Six sessions for a list that holds five. The list takes ownership, so dropping one destroys
    // it and sets its flag.
    for (bool& g : gone)
        g_pComm->AddCloseSession(std::make_unique<Tracked>(g_pComm.get(), &g));
    EXPECT_EQ(g_pComm->GetClosedCount(), 5u);
    EXPECT_TRUE(gone[0]) << "the oldest is destroyed";
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(gone[i]) << i;
    // Replacing the current session over and over must not let the list grow beyond five either.
    for (int i = 0; i < 6; ++i)
        g_pComm->InitSession(true);
    EXPECT_EQ(g_pComm->GetClosedCount(), 5u);
    // Built before the session goes, since Plain reads its id. The closed record then takes the
    // session away from the manager, and the count still stays at five.
    const CNI_General closed = Plain(CNI_TYPE_CLOSED);
    g_pComm->OnCommNotify(nullptr, &closed);
    EXPECT_EQ(g_pComm->m_pSession, nullptr);
    EXPECT_EQ(g_pComm->GetClosedCount(), 5u);
}

TEST_F(ManagerRecords, OnlyTheQuoteChannelBeats) {
    QPVCCommDataManager::InitAllComm();
    // Filled in by hand because Plain uses the id of the quote session, which the trading manager
    // would not recognise as its own.
    CNI_General ok;
    ok.m_nType = CNI_TYPE_CONNECTED;
    ok.m_nSession = g_pExchangeCommManager->m_pSession->GetSessionId();
    g_pExchangeCommManager->OnCommNotify(nullptr, &ok);
    EXPECT_FALSE(g_pExchangeCommManager->IsHeartRunning());
    const CNI_General quoteOk = Plain(CNI_TYPE_CONNECTED);
    g_pComm->OnCommNotify(nullptr, &quoteOk);
    // The same kind of record starts the heartbeat here, so the difference lies in the manager and
    // not in the record.
    EXPECT_TRUE(g_pComm->IsHeartRunning());
}

TEST_F(ManagerRecords, AddressesAndGlobals) {
    QPVCCommDataManager::InitAllComm();
    ASSERT_TRUE(g_pComm && g_pExchangeCommManager && g_pExchangeComm && g_pHqDisk);
    // InitAllComm also attaches the hub to the trading manager, which is how replies and connects
    // reach the screens.
    EXPECT_EQ(g_pExchangeComm->GetCommDataManager(), g_pExchangeCommManager.get());
    EXPECT_FALSE(g_pHqDisk->ISDisk());
    EXPECT_STREQ(g_curHQConnect->m_lpszBuffer(), "127.0.0.1");
    // Without force, an address that is already set wins.
    QPVCCommDataManager::SetHQAddress("10.0.0.1", -1, false);
    EXPECT_STREQ(g_curHQConnect->m_lpszBuffer(), "127.0.0.1") << "not forced: kept";
    QPVCCommDataManager::SetHQAddress("10.0.0.1", 9001, true);
    EXPECT_STREQ(g_curHQConnect->m_lpszBuffer(), "10.0.0.1");
    EXPECT_EQ(g_nHQPort, 9001);
    QPVCCommDataManager::SetJYAddress("", 0, true);
    EXPECT_STREQ(g_curJYConnect->m_lpszBuffer(), "127.0.0.1");
    EXPECT_EQ(g_nJYPort, 7778);
}

} // namespace
