// The session on a scripted socket: the login ask and its judgement, head
// searching over every read split, the send queue and its chunks, the
// trading frame, closing from inside a delivery, the watchdog and the
// delayed confirmation.
#include "CommTestUtil.h"

#include "comm/RC4.h"
#include "platform/core/Clock.h"
#include "protocol/QPVhqstruct.h"

#include <cstdio>
#include <zlib.h>

using namespace commtest;

namespace {

// The loop variable is unsigned because a signed char of 0x80 or more would be negative and index
// outside the digit table.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Builds the compressed envelope: the type 0x8001, two zero bytes, the compressed length, the
// plain length, then the zlib data, which makes 12 bytes ahead of the data.
std::string Zipped(const std::string& plain) {
    uLongf n = compressBound(plain.size());
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(plain.data()),
             plain.size());
    // compress has put the real size into n. The buffer is cut to it before the header is built,
    // since the header takes its length from z.size().
    z.resize(n);
    return Le16(0x8001) + std::string(2, '\0') + Le32(static_cast<int32_t>(z.size())) +
           Le32(static_cast<int32_t>(plain.size())) + z;
}

class SessionTest : public CommFixture {};

TEST_F(SessionTest, LoginAskIsTheReferenceFrameAndWaitsForNothing) {
    Recorder rec;
    FakeSession s(&rec);
    ASSERT_EQ(s.Connect("127.0.0.1", 8001, "", "", 0, 0), 1);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].type, CNI_TYPE_CONNECTING);
    EXPECT_EQ(rec.seen[0].session, s.GetSessionId());
    EXPECT_NE(s.GetSessionId(), 0);

    // Offered while the connection is still being made: waits behind the login.
    const std::string early = Answer(0x0201, "early");
    ASSERT_EQ(s.Send(early.data(), static_cast<int32_t>(early.size())), 1);
    s.fake->OnConnect(0);
    ASSERT_EQ(s.fake->writes.size(), 1u);
    // The length 0x94 is 148, the sum of the parts behind it: 4 bytes for the type, 4 more, 8 zero
    // bytes from 16 digits, 4 bytes, and 128 zero bytes from 256 digits. The marker and the length
    // field are not counted.
    const std::string expect = std::string("32303033"
                                           "94000000"
                                           "22010000"
                                           "05020000") +
                               std::string(16, '0') + "10004080" + std::string(256, '0');
    EXPECT_EQ(Hex(s.fake->writes[0]), expect);
    // Completing the login write leaves the writer idle, so only the missing acceptance still
    // holds the early packet back.
    s.fake->OnSend(0);
    EXPECT_EQ(s.fake->writes.size(), 1u) << "nothing but the login before it is accepted";

    // The acceptance itself starts the queue: the early packet is written during this read, with
    // no further call to Send.
    Feed(s, QuoteFrame(LoginAnswer(0)));
    EXPECT_TRUE(s.IsConnect());
    ASSERT_EQ(s.fake->writes.size(), 2u);
    EXPECT_EQ(s.fake->writes[1], QuoteFrame(early));
    auto ready = rec.Of(CNI_TYPE_CONNECTED);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].data, LoginAnswer(0));
}

// A refusal carries a message only if its text lies wholly inside the packet. With 9999 announced
// and one byte present, the session is still refused but reports no text. Packets too short to
// hold a result, and an envelope announcing 50 bytes with none behind it, also count as refusals.
TEST_F(SessionTest, LoginJudgement) {
    struct Case {
        const char* name;
        std::string answer;
        bool accepted;
        bool hasMessage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"result 0", LoginAnswer(0), true, false, ""},
        {"refused with text", LoginAnswer(3, "bad user"), false, true, "bad user"},
        {"refused, no text", LoginAnswer(1), false, false, ""},
        {"text length past the packet", LoginAnswer(1, "x").substr(0, 20) + Le32(9999) + "x", false, false,
         ""},
        {"shorter than a result", Le16(0x0122) + std::string(8, '\0'), false, false, ""},
        {"empty packet", "", false, false, ""},
        {"zipped acceptance", Zipped(LoginAnswer(0)), true, false, ""},
        {"zipped refusal", Zipped(LoginAnswer(2, "no")), false, true, "no"},
        {"damaged envelope", Le16(0x8001) + std::string(2, '\0') + Le32(50) + Le32(10), false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder rec;
        FakeSession s(&rec);
        s.Connect("127.0.0.1", 8001, "", "", 0, 0);
        s.fake->OnConnect(0);
        // Both frames arrive in one read, so the judgement of the first decides what becomes of
        // the second: it is delivered after an acceptance and dropped after a refusal.
        Feed(s, QuoteFrame(c.answer) + QuoteFrame(Answer(0x0201, "after")));
        EXPECT_EQ(s.IsConnect(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(rec.Of(CNI_TYPE_CONNECTED).size(), 1u);
            EXPECT_EQ(rec.Packets(), std::vector<std::string>{Answer(0x0201, "after")});
            continue;
        }
        auto failed = rec.Of(CNI_TYPE_CONNECT_FAILED);
        ASSERT_EQ(failed.size(), 2u) << "the refusal, then the end of a session that was not ready";
        EXPECT_EQ(failed[0].refused, 1);
        EXPECT_EQ(failed[0].hasMessage, c.hasMessage);
        EXPECT_EQ(failed[0].message, c.message);
        EXPECT_EQ(failed[1].refused, 0);
        EXPECT_TRUE(rec.Packets().empty()) << "the rest of the read is not processed";
        EXPECT_TRUE(s.fake->closed);
    }
}

// A stream with garbage, stray '2's, a failed match that must re-examine its
// byte, a negative length, a zero-length packet, a keep-alive and payload that
// itself holds "2003": fed whole, split at every byte, and one byte per read.
TEST_F(SessionTest, QuoteHeadsAreFoundWhateverTheReadSplits) {
    const std::string a = Answer(0x0201, "first");
    const std::string b = Answer(0x0D05, "second 2003 inside");
    const std::string keepAlive = QuoteFrame(std::string("\x05\x09\x00\x00", 4));
    // The opening holds the partial markers "2", "20" and "200". Next comes a whole marker with
    // length -5, which is dropped. In "22003" the second '2' breaks the match begun by the first
    // and must itself start a new one, or the packet a would be lost.
    const std::string stream = "x2y20z200w" + std::string("2003") + Le32(-5) + "22003" +
                               Le32(static_cast<int32_t>(a.size())) + a + QuoteFrame("") + keepAlive +
                               "\xff\x02" + QuoteFrame(b);
    // The zero-length packet is delivered as an empty one, while the keep-alive is swallowed and
    // so is missing here.
    const std::vector<std::string> expect = {a, "", b};

    // Cuts are ascending offsets into the stream; the piece after the last one is fed at the end.
    // Each run has its own session, so no half-read head carries over from the run before.
    auto run = [&](const std::vector<std::size_t>& cuts) {
        Recorder rec;
        auto s = ReadySession(rec);
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            Feed(*s, stream.substr(from, cut - from));
            from = cut;
        }
        Feed(*s, stream.substr(from));
        return rec.Packets();
    };
    EXPECT_EQ(run({}), expect);
    for (std::size_t cut = 1; cut < stream.size(); ++cut)
        ASSERT_EQ(run({cut}), expect) << "split at " << cut;
    std::vector<std::size_t> every;
    for (std::size_t cut = 1; cut < stream.size(); ++cut)
        every.push_back(cut);
    EXPECT_EQ(run(every), expect);
}

TEST_F(SessionTest, TradeHeadsAreFoundWhateverTheReadSplits) {
    const std::string a = "Action=200\r\nErrorNo=0\r\n";
    const std::string b = "Action=207\r\n";
    // The marker is 2003 as two little-endian bytes, d3 07. The stream starts with a stray d3, and
    // "07 d3" before the empty frame again leaves a d3 in front of a real marker; both times the
    // second d3 must start the match afresh. The head with length -1 is dropped.
    const std::string stream = std::string("\xd3\xd3\x07", 3) + Le32(static_cast<int32_t>(a.size())) + a +
                               "junk\x07\xd3" + TradeFrame("") + Le16(2003) + Le32(-1) + TradeFrame(b);
    const std::vector<std::string> expect = {a, "", b};
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        Recorder rec;
        auto s = ReadySession(rec, QPV_TRANS_EXCHANGE);
        // The packets are fed and delivered as plain text: unlike what is sent on this channel,
        // incoming data is not deciphered by the session.
        Feed(*s, stream.substr(0, cut));
        Feed(*s, stream.substr(cut));
        ASSERT_EQ(rec.Packets(), expect) << "split at " << cut;
    }
}

TEST_F(SessionTest, DroppedHeadIsSearchedAgainFromItsSecondLengthByte) {
    Recorder rec;
    auto s = ReadySession(rec);
    // The length bytes ff '2' '0' '0' announce 0x303032ff bytes, over the cap;
    // its last three bytes and the '3' after them make the next marker.
    const std::string p = Answer(0x0201, "found");
    // After the drop the search resumes at '2', reads "200" from the old length field and '3' from
    // behind it, and takes the next four bytes as the length of p. Skipping the whole length field
    // would lose p. The literal is split because "\xff200" would be read as one long hex escape.
    Feed(*s, "2003" +
                 std::string("\xff"
                             "200",
                             4) +
                 "3" + Le32(static_cast<int32_t>(p.size())) + p);
    EXPECT_EQ(rec.Packets(), std::vector<std::string>{p});

    // A length within the int range but above the channel's cap is dropped too.
    g_pSystermConfig->m_nQuotePacketCap = 64;
    rec.seen.clear();
    // 65 is one above the cap of 64. Only the head is dropped, so the good frame right behind it
    // is found. The cap was changed on a session already running, so it is looked up as heads
    // arrive.
    Feed(*s, "2003" + Le32(65) + QuoteFrame(p));
    EXPECT_EQ(rec.Packets(), std::vector<std::string>{p});
}

TEST_F(SessionTest, BoundsAreSettingsOfTheSystemConfiguration) {
    // The shipped file states the defaults.
    QPVCSystermConfig::ResetLoadedFlag();
    auto shipped = std::make_unique<QPVCSystermConfig>();
    shipped->InitPath(projectResourcesDir() + "/QPVSystermSetting.ini");
    EXPECT_EQ(shipped->m_nQuotePacketCap, 64 * 1024 * 1024);
    EXPECT_EQ(shipped->m_nTradePacketCap, 8 * 1024 * 1024);
    EXPECT_EQ(shipped->m_nSendQueueFrames, 4096);
    EXPECT_EQ(shipped->m_nSendQueueBytes, 64 * 1024 * 1024);
    EXPECT_EQ(shipped->m_nUnzipCap, 64 * 1024 * 1024);
    EXPECT_EQ(shipped->m_nConnectTimeout, 15);

    // A lowered cap in the file drops a larger frame; a value that is not a
    // positive number keeps its default.
    const std::string path = documentsFile("Caps.ini");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // One usable value and two that are not positive numbers: 64 is taken over, while -3 and x
        // leave 4096 and 15 in place.
        std::fputs("[SystemSetting]\r\nQuotePacketCap=64\r\nSendQueueFrames=-3\r\nConnectTimeout=x\r\n", f);
        std::fclose(f);
    }
    QPVCSystermConfig::ResetLoadedFlag();
    // This object replaces the one in use until now, so the cipher key has to be set on it again.
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    g_pSystermConfig->m_strJYCipherKey.CopyStr(kKey);
    g_pSystermConfig->InitPath(path);
    QPVCSystermConfig::ResetLoadedFlag();
    EXPECT_EQ(g_pSystermConfig->m_nQuotePacketCap, 64);
    EXPECT_EQ(g_pSystermConfig->m_nSendQueueFrames, 4096);
    EXPECT_EQ(g_pSystermConfig->m_nConnectTimeout, 15);
    Recorder rec;
    auto s = ReadySession(rec);
    // Answer puts 16 bytes ahead of its text, so 48 characters make exactly 64 bytes, which still
    // fits, and 49 make 65, which does not.
    const std::string fits = Answer(0x0201, std::string(48, 'a'));
    const std::string over = Answer(0x0201, std::string(49, 'b'));
    Feed(*s, QuoteFrame(over) + QuoteFrame(fits));
    EXPECT_EQ(rec.Packets(), std::vector<std::string>{fits});
}

TEST_F(SessionTest, ProgressRecordsAndKeepAlive) {
    Recorder rec;
    auto s = ReadySession(rec);
    const std::string p = Answer(0x0301, std::string(100, 'z'));
    const std::string f = QuoteFrame(p);
    // The frame has 8 bytes of head and 116 of payload. The first 50 bytes therefore yield status
    // 1 with nothing done, then status 2 with 42 bytes. The second read completes the packet and
    // reports status 4 with 116, without another status 2.
    Feed(*s, f.substr(0, 50));
    Feed(*s, f.substr(50));
    std::vector<std::pair<int, int>> progress;
    for (const auto& x : rec.Of(CNI_TYPE_RECEIVE))
        progress.emplace_back(x.status, x.done);
    const std::vector<std::pair<int, int>> want = {{1, 0}, {2, 42}, {4, 116}};
    EXPECT_EQ(progress, want);

    // A 4-byte 05 09 packet is the keep-alive answer; inside a longer packet it is payload.
    rec.seen.clear();
    Feed(*s, QuoteFrame(std::string("\x05\x09\x00\x00", 4)));
    EXPECT_TRUE(rec.Packets().empty());
    Feed(*s, QuoteFrame(std::string("\x05\x09\x00\x00\x00\x00\x00\x00", 8)));
    EXPECT_EQ(rec.Packets().size(), 1u);
}

TEST_F(SessionTest, FramesQueueInOrderAndGoInChunks) {
    Recorder rec;
    auto s = ReadySession(rec);
    s->fake->writes.clear();
    const std::string big(3000, 'b');
    const std::string small = "small request";
    ASSERT_EQ(s->Send(big.data(), 3000), 1);
    ASSERT_EQ(s->fake->writes.size(), 1u);
    EXPECT_EQ(s->fake->writes[0].size(), 1024u);
    // A second packet while the first is half sent waits; it is not dropped.
    ASSERT_EQ(s->Send(small.data(), static_cast<int32_t>(small.size())), 1);
    EXPECT_EQ(s->fake->writes.size(), 1u);
    DrainWrites(*s);
    std::vector<std::size_t> sizes;
    for (const auto& w : s->fake->writes)
        sizes.push_back(w.size());
    // The framed packet is 3008 bytes, sent as 1024, 1024 and 960. The short last chunk is not
    // filled up with the start of the next frame.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1024, 1024, 960, small.size() + 8}));
    EXPECT_EQ(s->fake->Written(), QuoteFrame(big) + QuoteFrame(small));

    std::vector<int> statuses;
    for (const auto& x : rec.Of(CNI_TYPE_SEND))
        statuses.push_back(x.status);
    // In order: big queued, its first chunk, small queued while big is half sent, the second
    // chunk, big complete, small complete. The chunk that ends a frame reports 4 in place of 2.
    EXPECT_EQ(statuses, (std::vector<int>{1, 2, 1, 2, 4, 4}));

    // A full queue refuses with 0 and keeps what it holds.
    g_pSystermConfig->m_nSendQueueFrames = 2;
    s->fake->writes.clear();
    ASSERT_EQ(s->Send(big.data(), 3000), 1); // in flight
    EXPECT_EQ(s->Send("1", 1), 1);
    EXPECT_EQ(s->Send("2", 1), 1);
    // The limit of 2 counts waiting frames only; the one being written does not use up a place.
    EXPECT_EQ(s->Send("3", 1), 0);
    DrainWrites(*s);
    EXPECT_EQ(s->fake->Written(), QuoteFrame(big) + QuoteFrame("1") + QuoteFrame("2"));
}

TEST_F(SessionTest, TakenFramesAreWholeKnowTheirOwnerAndGoBehindTheNextLogin) {
    Recorder rec;
    // The session reads the key and the type from this head at the start of the packet, which is
    // how a taken frame still knows whose request it is.
    AskData head{};
    head.m_nType = RT_REPORT_DATA;
    head.m_lKey = 9;
    const std::string ask =
        std::string(reinterpret_cast<const char*>(&head), sizeof head) + std::string(2980, 'q');

    // Logging in: the login ask in flight stays behind, the waiting ask goes.
    FakeSession a(&rec);
    ASSERT_EQ(a.Connect("127.0.0.1", 8001, "", "", QPV_TRANS_QUOTE, 0), 1);
    a.fake->OnConnect(0);
    ASSERT_EQ(a.Send(ask.data(), static_cast<int32_t>(ask.size())), 1);
    // No OnSend has followed OnConnect, so the login ask is still being written and is left out of
    // the result.
    std::vector<QPVCSession::QueuedFrame> ay = a.TakeFrames();
    ASSERT_EQ(ay.size(), 1u);
    EXPECT_EQ(ay[0].nKey, 9);
    EXPECT_EQ(ay[0].nAskType, RT_REPORT_DATA);
    EXPECT_EQ(std::string(ay[0].bytes.begin(), ay[0].bytes.end()), QuoteFrame(ask));

    // Ready: a frame cut after its first chunk is taken whole; keep-alives are not taken.
    auto s = ReadySession(rec);
    s->fake->writes.clear();
    ASSERT_EQ(s->Send(ask.data(), static_cast<int32_t>(ask.size())), 1);
    ASSERT_EQ(s->fake->writes.size(), 1u);
    // The first 1024 bytes went out on the old connection and are of no use on a new one, so the
    // frame comes back from its first byte.
    ay = s->TakeFrames();
    ASSERT_EQ(ay.size(), 1u);
    EXPECT_EQ(std::string(ay[0].bytes.begin(), ay[0].bytes.end()), QuoteFrame(ask));

    // The successor writes it after its own login ask, once logged in.
    FakeSession b(&rec);
    ASSERT_EQ(b.Connect("127.0.0.1", 8001, "", "", QPV_TRANS_QUOTE, 0), 1);
    EXPECT_TRUE(b.AdoptFrames(std::move(ay)).empty());
    EXPECT_EQ(b.GetQueuedFrames(), 1u);
    b.fake->OnConnect(0);
    // Draining here shows that an adopted frame waits for the acceptance like any other: only the
    // login ask goes out.
    DrainWrites(b);
    const std::vector<char> login = QPVCSession::BuildLoginAsk();
    EXPECT_EQ(b.fake->Written(), QuoteFrame(std::string(login.begin(), login.end())));
    Feed(b, QuoteFrame(LoginAnswer(0)));
    DrainWrites(b);
    EXPECT_EQ(b.fake->Written(), QuoteFrame(std::string(login.begin(), login.end())) + QuoteFrame(ask));
    // A frame that has been written leaves the queue, so it can't be taken and sent a second time.
    EXPECT_TRUE(b.TakeFrames().empty());
}

TEST_F(SessionTest, TradingFrameIsEncipheredInItsOwnCopy) {
    Recorder rec;
    auto s = ReadySession(rec, QPV_TRANS_EXCHANGE);
    std::string request = "Action=200\r\npassword=secret\r\n";
    const std::string plain = request;
    ASSERT_EQ(s->Send(request.data(), static_cast<int32_t>(request.size())), 1);
    EXPECT_EQ(request, plain) << "the caller's buffer stays as it was";
    ASSERT_EQ(s->fake->writes.size(), 1u);
    std::string wire = s->fake->writes[0];
    // The first 6 bytes, marker and length, stay readable. RC4 is a stream cipher and keeps the
    // size, so the length of the plain text holds for the enciphered body as well.
    ASSERT_EQ(wire.substr(0, 6), TradeFrame(plain).substr(0, 6));
    std::string body = wire.substr(6);
    EXPECT_NE(body, plain);
    // RC4 is its own inverse: running it again with the same key restores the text. That this
    // works from the first byte of the body shows that the head takes no part in the cipher
    // stream.
    RC4WithKey(body.data(), static_cast<int32_t>(body.size()), kKey);
    EXPECT_EQ(body, plain);

    // Without a usable key nothing is sent.
    g_pSystermConfig->m_strJYCipherKey.Free();
    // Ends the write in flight, so that the unchanged write count below comes from the refusal and
    // not from a busy writer.
    s->fake->OnSend(0);
    EXPECT_EQ(s->Send(plain.data(), static_cast<int32_t>(plain.size())), 0);
    EXPECT_EQ(s->fake->writes.size(), 1u);
}

TEST_F(SessionTest, CloseInsideADeliveryEndsAfterItOnce) {
    Recorder rec;
    auto s = ReadySession(rec);
    bool closedDuringCall = false;
    rec.hook = [&](const CNI_General* p) {
        if (p->m_nType == CNI_TYPE_RECEIVE && QPVRecordAs<CNI_ReceiveData>(p, p->m_nType)->m_nStatus == 4) {
            // Inside the record Close is only noted: the session still counts as connected until
            // the delivery returns, because the record and its data are still in use.
            s->Close();
            closedDuringCall = !s->IsConnect();
        }
    };
    Feed(*s, QuoteFrame(Answer(0x0201, "one")) + QuoteFrame(Answer(0x0201, "two")));
    EXPECT_FALSE(closedDuringCall);
    EXPECT_FALSE(s->IsConnect());
    auto closed = rec.Of(CNI_TYPE_CLOSED);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].remote, 0);
    // The socket's own end arrives after the session has already reported one, and must not add a
    // second record.
    s->fake->OnClose(0);
    EXPECT_EQ(rec.Of(CNI_TYPE_CLOSED).size(), 1u);

    // CloseEx and the socket's end afterwards report nothing.
    Recorder rec2;
    auto t = ReadySession(rec2);
    // In contrast to Close, CloseEx ends the session without a record, and data arriving later is
    // ignored.
    t->CloseEx();
    t->fake->OnClose(0);
    Feed(*t, QuoteFrame(Answer(0x0201, "late")));
    EXPECT_TRUE(rec2.seen.empty());
}

TEST_F(SessionTest, PeerCloseReportsByState) {
    Recorder rec;
    auto s = ReadySession(rec);
    s->fake->OnClose(0);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].type, CNI_TYPE_CLOSED);
    // remote is 1 when the peer ended the connection and 0 when the session's own Close did.
    EXPECT_EQ(rec.seen[0].remote, 1);
    EXPECT_EQ(s->Send("x", 1), 0) << "an ended session takes nothing more";

    // Ending before the login was accepted is a failed connection.
    Recorder rec2;
    FakeSession t(&rec2);
    t.Connect("127.0.0.1", 8001, "", "", 0, 0);
    t.fake->OnConnect(0);
    t.fake->OnClose(0);
    auto failed = rec2.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].refused, 0);
}

TEST_F(SessionTest, WatchdogEndsASilentQuoteSessionQuietly) {
    Recorder rec;
    auto s = ReadySession(rec);
    s->fake->writes.clear();
    advance(1700);
    // Send with no data is the periodic tick: it checks how long the peer has been silent and, if
    // that is within the limit, writes a keep-alive.
    ASSERT_EQ(s->Send(nullptr, 0), 1);
    ASSERT_EQ(s->fake->writes.size(), 1u);
    EXPECT_EQ(s->fake->writes[0], QuoteFrame(std::string("\x05\x09\x00\x00", 4)));
    s->fake->OnSend(0);
    // Any payload byte is a sign of life.
    Feed(*s, QuoteFrame(std::string("\x05\x09\x00\x00", 4)));
    // In all 3400 have passed, but only 1700 since the last answer, so the session stays. The
    // further 101 make it 1801 and end it: silence is counted from the last payload received, not
    // from the start.
    advance(1700);
    s->Send(nullptr, 0);
    EXPECT_TRUE(s->IsConnect());
    s->fake->OnSend(0);
    advance(101);
    s->Send(nullptr, 0);
    EXPECT_FALSE(s->IsConnect());
    EXPECT_TRUE(rec.Of(CNI_TYPE_CLOSED).empty());
    EXPECT_TRUE(rec.Of(CNI_TYPE_CONNECT_FAILED).empty());

    // The trading channel is not watched.
    Recorder rec2;
    auto t = ReadySession(rec2, QPV_TRANS_EXCHANGE);
    advance(4000);
    // The tick returns 1 although nothing is written, so on this channel the result does not mean
    // that a keep-alive went out.
    EXPECT_EQ(t->Send(nullptr, 0), 1);
    EXPECT_TRUE(t->IsConnect());
    EXPECT_TRUE(t->fake->writes.empty());
}

TEST_F(SessionTest, ExistingSocketIsConfirmedOnlyWhenReady) {
    Recorder rec;
    auto s = ReadySession(rec);
    EXPECT_EQ(s->Connect("127.0.0.1", 8001, "", "", 0, 0), 2);
    EXPECT_TRUE(rec.seen.empty());
    advance(0.1);
    auto ok = rec.Of(CNI_TYPE_CONNECTED);
    ASSERT_EQ(ok.size(), 1u);
    // This confirmation carries no data, whereas the one that follows a real login holds the
    // answer packet.
    EXPECT_TRUE(ok[0].data.empty());

    // Still connecting when the delay ends: its own login reports it later.
    Recorder rec2;
    FakeSession t(&rec2);
    t.Connect("127.0.0.1", 8001, "", "", 0, 0);
    // Drops the connecting record of the first call, so that the emptiness checked below concerns
    // the delayed confirmation alone.
    rec2.seen.clear();
    EXPECT_EQ(t.Connect("127.0.0.1", 8001, "", "", 0, 0), 2);
    advance(0.1);
    EXPECT_TRUE(rec2.seen.empty());

    // Closed before the delay ends: nothing.
    EXPECT_EQ(s->Connect("127.0.0.1", 8001, "", "", 0, 0), 2);
    // The confirmation is already pending here; when its delay ends it has to find the session
    // closed and stay silent.
    s->CloseEx();
    rec.seen.clear();
    advance(0.1);
    EXPECT_TRUE(rec.seen.empty());
}

TEST_F(SessionTest, WriteFailureEndsTheSession) {
    Recorder rec;
    auto s = ReadySession(rec);
    s->fake->refuseWrites = true;
    // The failure comes to light within Send itself: the frame is first reported as queued, then
    // as failed, and the session closes without the socket signalling anything.
    s->Send("abc", 3);
    auto send = rec.Of(CNI_TYPE_SEND);
    ASSERT_EQ(send.size(), 2u);
    EXPECT_EQ(send[1].status, CNI_STATUS_WRITE_FAILED);
    EXPECT_EQ(rec.Of(CNI_TYPE_CLOSED).size(), 1u);
    EXPECT_FALSE(s->IsConnect());
}

// The "queued" record points at the frame it announces; a listener sending
// from inside it must neither free that frame nor overtake it on the wire.
TEST_F(SessionTest, QueuedRecordStaysValidWhenItsListenerSends) {
    Recorder rec;
    auto s = ReadySession(rec);
    s->fake->writes.clear();
    const std::string a = Answer(0x0201, "first"), b = Answer(0x0201, "second");
    std::string seenInRecord;
    bool sentFromRecord = false;
    rec.hook = [&](const CNI_General* p) {
        const auto* r = QPVRecordAs<CNI_ReceiveData>(p, CNI_TYPE_SEND);
        if (!r || r->m_nStatus != CNI_STATUS_OPENED || sentFromRecord)
            return;
        // Set before the inner Send, since that call raises a queued record of its own and would
        // otherwise enter this branch again.
        sentFromRecord = true;
        EXPECT_EQ(s->Send(b.data(), static_cast<int32_t>(b.size())), 1);
        // The writer waits until the record returns (it would free the frame read below).
        EXPECT_TRUE(s->fake->writes.empty());
        // Read only after the inner Send has returned: had that call started the writer, m_pData
        // could by now point at freed memory.
        seenInRecord.assign(r->m_pData, static_cast<std::size_t>(r->m_nTotal));
    };
    ASSERT_EQ(s->Send(a.data(), static_cast<int32_t>(a.size())), 1);
    EXPECT_EQ(seenInRecord, QuoteFrame(a));
    DrainWrites(*s);
    EXPECT_EQ(s->fake->Written(), QuoteFrame(a) + QuoteFrame(b));
}

// The delayed "connected" confirmation and the "connecting" record come from
// no read or write step; a Close asked for inside them must still happen.
TEST_F(SessionTest, CloseInsideTheConfirmationOrConnectingRecordHappens) {
    Recorder rec;
    auto s = ReadySession(rec);
    rec.hook = [&](const CNI_General* p) {
        if (p->m_nType == CNI_TYPE_CONNECTED)
            s->Close();
    };
    // The 2 means an existing socket was found; the record, and with it the Close, comes only when
    // the delay runs out in advance.
    ASSERT_EQ(s->Connect("127.0.0.1", 8001, "", "", 0, 0), 2);
    advance(0.1);
    EXPECT_FALSE(s->IsConnect());
    EXPECT_TRUE(s->fake->closed);
    auto closed = rec.Of(CNI_TYPE_CLOSED);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].remote, 0);

    Recorder rec2;
    FakeSession t(&rec2);
    rec2.hook = [&](const CNI_General* p) {
        if (p->m_nType == CNI_TYPE_CONNECTING)
            t.Close();
    };
    // The connecting record is delivered from within Connect, so the session has already ended
    // when the call returns, and yet the result is 1. As it was never ready, the end is reported
    // as a failed connection and not as a close.
    ASSERT_EQ(t.Connect("127.0.0.1", 8001, "", "", 0, 0), 1);
    EXPECT_TRUE(t.IsEnded());
    auto failed = rec2.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].refused, 0);
}

} // namespace
