// The transport of the quote simulator: framing, login, keep-alive, compound
// asks, envelopes and every scripted fault, over real loopback sockets.
#include "WireClient.h"

#include "quotesim/Protocol.h"
#include "quotesim/QuoteServer.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

using namespace qtest;

namespace {

// Answers every request with its echoed head, a count of 1 at 16 and as many
// filler bytes as the request's option asks; remembers subscriptions.
class EchoResponder : public quotesim::Responder {
public:
    // Requests are read by fixed offsets: type at 0, option at 18, code at 20. An answer is the
    // 16-byte head, the 4-byte count and the filler, so it has 20 bytes plus the option; an option
    // of 10 gives 30.
    void answer(std::string_view req, quotesim::Session& s, std::vector<std::string>& out) override {
        std::string r(req);
        // A subscription pushes nothing to out, so the client sees no frame for it. It keeps the
        // code entry, two bytes of type and six of text, and the head that push sends back.
        if (u16(r, 0) == 0x0A01) {
            s.subscription.assign(1, r.substr(20, 8));
            s.subscriptionHead = r.substr(0, 16);
            return;
        }
        std::string a = quotesim::proto::answerHead(req, u16(r, 0));
        // The length of 4 is spelled out because the literal holds zero bytes; without it the
        // string would end after the first byte.
        a += std::string("\x01\x00\x00\x00", 4);
        a += std::string(u16(r, 18), 'z');
        out.push_back(a);
    }
    // Reads subscription[0], so answer must have stored a subscription for this session first.
    std::string push(const quotesim::Session& s) override {
        return s.subscriptionHead + std::string("\x01\x00\x00\x00", 4) + s.subscription[0];
    }
};

struct Transport : ::testing::Test {
    std::unique_ptr<quotesim::QuoteServer> server;
    std::vector<std::string> log;

    void TearDown() override {
        // The server's log callback writes into log, which is declared after server and would be
        // destroyed before it. Resetting here ends the server while log still exists.
        server.reset();
        // Closed sockets linger on the one clock; let them finish before
        // the clock goes back to real time.
        if (core::Clock::isVirtual())
            core::Clock::advance(30.0);
        // Runs what the advance made due while the clock is still virtual, hence before useReal.
        core::RunLoop::processEvents();
        core::Clock::useReal();
    }
    // The script goes into the by-value options before the server is built from them. A failed
    // ASSERT leaves only this helper, not the calling test, which then carries on.
    void start(const std::string& script = "", quotesim::ServerOptions o = {}) {
        std::string err;
        ASSERT_TRUE(o.faults.apply(script, &err)) << err;
        // Replaces whatever the caller put in o, so a test that wants pushes has to build its
        // server by hand, as PushesFollowTheSubscription does.
        o.pushInterval = 0;
        server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<EchoResponder>());
        server->onLog = [this](const std::string& l) { log.push_back(l); };
        ASSERT_TRUE(server->start(&err)) << err;
        ASSERT_NE(server->port(), 0);
    }
    // Needs a started server. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value. The login answer stays in frames()[0], so later frame counts are one
    // higher than the number of answers.
    std::unique_ptr<WireClient> loggedIn() {
        auto c = std::make_unique<WireClient>(server->port());
        EXPECT_TRUE(c->waitConnected());
        c->login();
        EXPECT_TRUE(c->waitFrames(1));
        return c;
    }
    // bodyWanted travels in the option field, which EchoResponder turns into filler: req(0x0201,
    // 12) is a 28-byte request with a 32-byte answer.
    static std::string req(std::uint16_t type, std::uint16_t bodyWanted = 0, std::uint8_t index = 3) {
        return ask(type, 28, index, 0xA1B2C3D4, 0x1101, "600000", 1, bodyWanted);
    }
};

TEST_F(Transport, LoginAnswerComesFirstAndKeepAliveIsEchoed) {
    start();
    WireClient c(server->port());
    ASSERT_TRUE(c.waitConnected());
    c.login();
    ASSERT_TRUE(c.waitFrames(1));
    // The reference login frame is 156 bytes; the answer is the first frame.
    const std::string& a = c.frames()[0];
    // 0x18 is 24, the payload length without the eight head bytes.
    EXPECT_EQ(c.raw().substr(0, 8), std::string("2003\x18\x00\x00\x00", 8));
    ASSERT_EQ(a.size(), 24u);
    EXPECT_EQ(u16(a, 0), 0x0122);
    EXPECT_EQ(u32(a, 4), 0x0205u);
    // These two fields tell success from refusal: the status at 16 is zero and so is the length at
    // 20 of the message that would follow.
    EXPECT_EQ(i16(a, 16), 0);
    EXPECT_EQ(i32(a, 20), 0);

    // The first four bytes are "2003" in hex, then a length of 4 and the payload, which must come
    // back unchanged.
    c.sendRaw(std::string("\x32\x30\x30\x33\x04\x00\x00\x00\x05\x09\x00\x00", 12));
    ASSERT_TRUE(c.waitFrames(2));
    EXPECT_EQ(c.frames()[1], std::string("\x05\x09\x00\x00", 4));
}

TEST_F(Transport, AnswerEchoesTheHeadAndNeverSetsTheCacheFlag) {
    start();
    auto c = loggedIn();
    std::string r = req(0x0201);
    r[3] = 5;  // a request carrying the cache value must not get it back
    ASSERT_TRUE(c->request(r));
    std::string a = c->last();
    EXPECT_EQ(a.substr(0, 3), r.substr(0, 3));
    // Byte 3 is checked apart from its neighbours: bytes 0 to 2 and 4 to 15 must match the
    // request, while the 5 sent here must return as 0.
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a.substr(4, 12), r.substr(4, 12));
    ASSERT_FALSE(log.empty());
    // The log may hold other lines as well, so one line with the type anywhere in it is enough.
    bool logged = false;
    for (auto& l : log)
        logged = logged || l.find("0x0201") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(Transport, CompoundIsAnsweredWholeOrPartByPart) {
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "parts");
        quotesim::ServerOptions o;
        o.compoundWhole = whole;
        start("", o);
        auto c = loggedIn();
        std::string a1 = req(0x0201, 10, 9), a2 = req(0x0301, 3, 9), sub = req(0x0A01, 0, 9);
        // Three asks bring one frame when answered whole and two otherwise, because the
        // subscription in the middle yields none.
        ASSERT_TRUE(c->request(compoundOf({a1, sub, a2}), whole ? 1 : 2));
        std::vector<std::string> got;
        if (whole) {
            ASSERT_EQ(c->frames().size(), 2u);
            EXPECT_EQ(u16(c->last(), 0), 0x8FFE);
            ASSERT_TRUE(parts(c->last(), got));
        } else {
            // Skips the login answer at the front, so both modes leave just the two answers in
            // got.
            got.assign(c->frames().begin() + 1, c->frames().end());
        }
        ASSERT_EQ(got.size(), 2u);  // the subscription has no answer of its own
        EXPECT_EQ(got[0].substr(0, 16), a1.substr(0, 16));
        EXPECT_EQ(got[0].size(), 30u);
        EXPECT_EQ(got[1].substr(0, 16), a2.substr(0, 16));
        // Without this, start would construct the next server while the old one still runs, since
        // the pointer is replaced only afterwards.
        server.reset();
    }
}

TEST_F(Transport, EnvelopeAboveTheThreshold) {
    quotesim::ServerOptions o;
    // The three answers lie on both sides of 200: the login has 24 bytes and the first request 20
    // + 100 = 120, both plain, while the second has 20 + 1000 = 1020 and comes in an envelope.
    o.zipThreshold = 200;
    start("", o);
    auto c = loggedIn();
    EXPECT_EQ(u16(c->frames()[0], 0), 0x0122);  // 24 bytes: below the threshold
    ASSERT_TRUE(c->request(req(0x0201, 100)));
    EXPECT_EQ(u16(c->last(), 0), 0x0201);
    ASSERT_TRUE(c->request(req(0x0201, 1000)));
    std::string plain;
    ASSERT_TRUE(unzip(c->last(), plain));
    EXPECT_EQ(plain.size(), 1020u);
    EXPECT_EQ(u16(plain, 0), 0x0201);
}

TEST_F(Transport, RefusedConnection) {
    start("refuse-connections");
    WireClient c(server->port());
    EXPECT_FALSE(c.waitConnected());
    // waitConnected is also false on a timeout; closed() shows that the connection was really
    // ended.
    EXPECT_TRUE(c.closed());
    // The refusal is lifted on the running server. A second client is needed because the first one
    // connects only in its constructor.
    server->setRefuseConnections(false);
    WireClient d(server->port());
    EXPECT_TRUE(d.waitConnected());
}

TEST_F(Transport, LoginNeverAnswered) {
    start("no-login");
    WireClient c(server->port());
    ASSERT_TRUE(c.waitConnected());
    c.login();
    // The keep-alive is sent after the login, so its echo arriving as the first frame shows that
    // the login was passed over.
    c.sendRaw(std::string("\x32\x30\x30\x33\x04\x00\x00\x00\x05\x09\x00\x00", 12));
    ASSERT_TRUE(c.waitFrames(1));
    EXPECT_EQ(c.frames()[0], std::string("\x05\x09\x00\x00", 4));
}

TEST_F(Transport, LoginRefusedWithAMessage) {
    start("refuse-login 行情服务器维护中");
    // loggedIn works here too, since it waits for any first frame and does not look at the status.
    auto c = loggedIn();
    const std::string& a = c->frames()[0];
    EXPECT_NE(i16(a, 16), 0);
    ASSERT_EQ(i32(a, 20), 16);  // eight characters of GB18030
    EXPECT_EQ(a.size(), 24u + 16u);
    // The script text reaches the wire in GB18030, two bytes for each of these characters,
    // starting right after the 24 fixed bytes.
    EXPECT_EQ(a.substr(24, 4), "\xD0\xD0\xC7\xE9");  // 行情
}

TEST_F(Transport, CloseAfterAnswers) {
    struct Case {
        int n;
        std::size_t frames;  // login answer included
    };
    // The number in the script does not count the login answer: 0 closes after one frame, 2 after
    // three.
    for (Case k : {Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(k.n);
        start("close-after " + std::to_string(k.n));
        auto c = loggedIn();
        // Sends more requests than either case answers. request() is not used because it would
        // wait for answers that may not come.
        for (int i = 0; i < 3; ++i)
            c->sendPayload(req(0x0201));
        EXPECT_TRUE(c->waitClosed());
        EXPECT_EQ(c->frames().size(), k.frames);
        server.reset();
    }
}

TEST_F(Transport, CloseInTheMiddleOfAFrame) {
    start("close-mid-frame 1");
    auto c = loggedIn();
    c->sendPayload(req(0x0201, 200));
    ASSERT_TRUE(c->waitClosed());
    // The cut frame announces 220 bytes, but only 106 follow its head, so the client's parser
    // keeps waiting and the login answer remains the only frame.
    EXPECT_EQ(c->frames().size(), 1u);
    // Half of the 228-byte frame arrived after the 32-byte login frame.
    EXPECT_EQ(c->raw().size(), 32u + 114u);
}

TEST_F(Transport, JunkBetweenFramesLosesNothing) {
    struct Case {
        const char* script;
        bool skipped, badHeads, emptyFrames;
    };
    // The flags say which client counters must move. A negative length also counts as skipped,
    // because the parser drops the "2003" and then passes over the length bytes as junk.
    for (Case k : {Case{"garbage", true, false, false}, Case{"negative-length", true, true, false},
                   Case{"zero-frame", false, false, true}}) {
        SCOPED_TRACE(k.script);
        start(k.script);
        auto c = loggedIn();
        // With zero-frame an empty frame accompanies the answer, so two frames are awaited.
        ASSERT_TRUE(c->request(req(0x0201, 5), k.emptyFrames ? 2 : 1));
        ASSERT_TRUE(c->request(req(0x0301, 7), k.emptyFrames ? 2 : 1));
        std::vector<std::string> answers;
        for (auto& f : c->frames())
            if (!f.empty())
                answers.push_back(f);
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(u16(answers[1], 0), 0x0201);
        EXPECT_EQ(u16(answers[2], 0), 0x0301);
        EXPECT_EQ(c->skippedBytes() > 0, k.skipped);
        EXPECT_EQ(c->badHeads() > 0, k.badHeads);
        EXPECT_EQ(c->frames().size() > answers.size(), k.emptyFrames);
        server.reset();
    }
}

TEST_F(Transport, SplitWritesEveryByteAndCoalesceWritesOnce) {
    start("split");
    auto c = loggedIn();
    // Taken after the login, so that the writes of its answer are not counted.
    int before = server->writeCount();
    ASSERT_TRUE(c->request(req(0x0201, 12)));
    // One write per byte: 8 for the frame head and 32 for the payload of 20 + 12.
    EXPECT_EQ(server->writeCount() - before, 8 + 32);
    EXPECT_EQ(c->last().size(), 32u);
    server.reset();

    quotesim::ServerOptions o;
    // Answering part by part makes two frames out of one ask, which gives coalesce something to
    // join into a single write.
    o.compoundWhole = false;
    start("coalesce", o);
    auto d = loggedIn();
    before = server->writeCount();
    ASSERT_TRUE(d->request(compoundOf({req(0x0201), req(0x0301)}), 2));
    EXPECT_EQ(server->writeCount() - before, 1);
}

TEST_F(Transport, SlowAnswersFollowTheClock) {
    core::Clock::useVirtual(100.0);
    start("slow 5");
    WireClient c(server->port());
    ASSERT_TRUE(c.waitConnected());
    c.login();
    // Time may move only once the server has the login; advancing earlier could use up the 4.9
    // seconds before the delay begins.
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server->requestCount() == 1; }, 5));
    core::Clock::advance(4.9);
    core::RunLoop::processEvents();
    EXPECT_TRUE(c.frames().empty());
    // 4.9 + 0.2 = 5.1, just past the delay of 5.
    core::Clock::advance(0.2);
    EXPECT_TRUE(c.waitFrames(1));
}

TEST_F(Transport, SilentAfterLogin) {
    start("silent");
    auto c = loggedIn();
    c->sendRaw(std::string("\x32\x30\x30\x33\x04\x00\x00\x00\x05\x09\x00\x00", 12));
    c->sendPayload(req(0x0201));
    // Login, keep-alive and request make three. Waiting for the server's count shows that all
    // arrived, so the missing frames are due to silence and not to slow delivery.
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server->requestCount() == 3; }, 5));
    core::RunLoop::processEvents();
    EXPECT_EQ(c->frames().size(), 1u);
    EXPECT_FALSE(c->closed());
}

TEST_F(Transport, DamagedEnvelopesDoNotInflate) {
    for (const char* kind : {"zero-length", "wrong-length", "corrupt"}) {
        SCOPED_TRACE(kind);
        start(std::string("bad-envelope ") + kind);
        auto c = loggedIn();
        EXPECT_EQ(u16(c->frames()[0], 0), 0x0122);  // the login answer stays plain
        ASSERT_TRUE(c->request(req(0x0201, 300)));
        std::string plain;
        EXPECT_EQ(u16(c->last(), 0), 0x8001);
        EXPECT_FALSE(unzip(c->last(), plain));
        server.reset();
    }
}

TEST_F(Transport, BadCountsOverstateWhatArrives) {
    start("bad-counts");
    auto c = loggedIn();
    ASSERT_TRUE(c->request(req(0x0201, 8)));
    // 0x7FFF is 32767, the largest signed 16-bit count, while the body still has its true size of
    // 20 + 8 bytes.
    EXPECT_EQ(i16(c->last(), 16), 0x7FFF);
    EXPECT_EQ(c->last().size(), 28u);
    ASSERT_TRUE(c->request(compoundOf({req(0x0201), req(0x0301)})));
    std::vector<std::string> got;
    // parts fails as soon as the length table or a part would run past the end.
    EXPECT_FALSE(parts(c->last(), got));
}

TEST_F(Transport, ScriptErrorsNameTheDirective) {
    quotesim::Faults f;
    std::string err;
    EXPECT_FALSE(f.apply("garbage; close-after x", &err));
    EXPECT_EQ(err, "close-after x");
    // Directives take effect from left to right, and an error does not undo the ones before it.
    EXPECT_TRUE(f.garbage);
    EXPECT_FALSE(f.apply("bad-envelope sometimes", &err));
    EXPECT_FALSE(f.apply("fly", &err));
    // Comments, blank lines and line breaks between directives are all accepted.
    EXPECT_TRUE(f.apply("# comment only\n\nslow 0.5 # trailing", &err));
    EXPECT_DOUBLE_EQ(f.slow, 0.5);
}

TEST_F(Transport, AimedFaultsHitOnlyTheirTypeAndCount) {
    start("no-data type=0301 times=2; ticks-as-0603");
    auto c = loggedIn();
    // Type 0301 turns into 0x0206 twice, then comes back as itself because times=2 is used up. The
    // 0201 asks in between do not use up a hit.
    struct Step {
        std::uint16_t ask, answer;
    } steps[] = {{0x0201, 0x0201}, {0x0301, 0x0206}, {0x0201, 0x0201}, {0x0301, 0x0206},
                 {0x0301, 0x0301}, // spent
                 {0x060C, 0x0603}, {0x0201, 0x0201}};
    for (const Step& st : steps) {
        ASSERT_TRUE(c->request(req(st.ask, 4)));
        EXPECT_EQ(u16(c->last(), 0), st.answer) << std::hex << st.ask;
        EXPECT_EQ(c->last().substr(4, 4), req(st.ask).substr(4, 4)); // the key echoed
    }
    // In a compound ask the aim is any part's type.
    server->options().faults.apply("no-data type=0301 times=1");
    std::vector<std::string> got;
    // The earlier two hits are spent, so the 0x0206 below comes from the directive just added to
    // the running server. The other part keeps its type.
    ASSERT_TRUE(c->request(compoundOf({req(0x0201, 2), req(0x0301, 2)})));
    ASSERT_TRUE(parts(c->last(), got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(u16(got[0], 0), 0x0201);
    EXPECT_EQ(u16(got[1], 0), 0x0206);

    std::string err;
    quotesim::Faults f;
    EXPECT_FALSE(f.apply("slow 5 type=zz", &err));
    EXPECT_FALSE(f.apply("no-data times=0", &err));
    EXPECT_FALSE(f.apply("stale later", &err));
    EXPECT_TRUE(f.apply("slow 55 type=0301 times=1", &err));
    EXPECT_DOUBLE_EQ(f.slow, 55.0);
    // Aims are kept under the directive's name, and the type is read as hex: 0301 becomes 0x0301.
    EXPECT_EQ(f.aims["slow"].type, 0x0301);
    EXPECT_EQ(f.aims["slow"].times, 1);
}

TEST_F(Transport, StaleAnswersCarryThePreviousKeyOrSequence) {
    for (const char* kind : {"key", "sequence"}) {
        SCOPED_TRACE(kind);
        start(std::string("stale ") + kind + " type=0201");
        auto c = loggedIn();
        std::string first = ask(0x0201, 28, 5, 0x11111111, 0x1101, "600000");
        std::string second = ask(0x0201, 28, 6, 0x22222222, 0x1101, "600000");
        ASSERT_TRUE(c->request(first));
        bool key = std::string(kind) == "key";
        if (key)
            EXPECT_EQ(u32(c->last(), 4), 0x91111111u); // none before: a high bit flipped
        else
            EXPECT_EQ(static_cast<std::uint8_t>(c->last()[2]), 0x85);
        ASSERT_TRUE(c->request(second));
        // The second answer takes one field from the first request, as it was sent and not as it
        // was flipped: either the key 0x11111111 with its own index 6, or its own key with index
        // 5.
        EXPECT_EQ(u32(c->last(), 4), key ? 0x11111111u : 0x22222222u);
        EXPECT_EQ(c->last()[2], key ? 6 : 5);
        ASSERT_TRUE(c->request(req(0x0301)));
        EXPECT_EQ(u32(c->last(), 4), 0xA1B2C3D4u); // another type: fresh
        server.reset();
    }
}

TEST_F(Transport, AServerThatStopsReading) {
    start("stop-reading type=0301");
    auto c = loggedIn();
    ASSERT_TRUE(c->request(req(0x0201)));
    c->sendPayload(req(0x0301));
    c->sendPayload(req(0x0201));
    c->sendRaw(std::string("\x32\x30\x30\x33\x04\x00\x00\x00\x05\x09\x00\x00", 12));
    // This wait is meant to run out, so it is kept short. The two frames present are the login
    // answer and the one to the request sent before 0301.
    EXPECT_FALSE(c->waitFrames(3, 0.3));
    EXPECT_EQ(c->frames().size(), 2u);
    EXPECT_FALSE(c->closed());
}

TEST_F(Transport, PushesFollowTheSubscription) {
    core::Clock::useVirtual(0.0);
    quotesim::ServerOptions o;
    std::string err;
    o.pushInterval = 3.0;
    server = std::make_unique<quotesim::QuoteServer>(o, std::make_shared<EchoResponder>());
    ASSERT_TRUE(server->start(&err)) << err;
    auto c = loggedIn();
    c->sendPayload(req(0x0A01, 0, 4));
    // A subscription has no answer, so the request count is the only sign that it arrived. It must
    // be in place before the clock reaches the push at 3 seconds.
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return server->requestCount() == 2; }, 5));
    core::Clock::advance(3.0);
    ASSERT_TRUE(c->waitFrames(2));
    EXPECT_EQ(u16(c->last(), 0), 0x0A01);
    // The push reuses the head saved from the subscription, hence the index 4 given to req.
    EXPECT_EQ(c->last()[2], 4);
}

} // namespace
