// The session's re-entrant paths: a listener that sends or closes from inside
// a record the session delivers outside a read or write step.
#include "CommTestUtil.h"

using namespace commtest;

namespace {

class ReviewSessionTest : public CommFixture {};

// The "queued" record points at the frame it announces; a listener sending
// from inside it must neither free that frame nor overtake it on the wire.
TEST_F(ReviewSessionTest, QueuedRecordStaysValidWhenItsListenerSends) {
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
        sentFromRecord = true;
        EXPECT_EQ(s->Send(b.data(), static_cast<int32_t>(b.size())), 1);
        // The writer waits until the record returns (it would free the frame read below).
        EXPECT_TRUE(s->fake->writes.empty());
        seenInRecord.assign(r->m_pData, static_cast<std::size_t>(r->m_nTotal));
    };
    ASSERT_EQ(s->Send(a.data(), static_cast<int32_t>(a.size())), 1);
    EXPECT_EQ(seenInRecord, QuoteFrame(a));
    DrainWrites(*s);
    EXPECT_EQ(s->fake->Written(), QuoteFrame(a) + QuoteFrame(b));
}

// The delayed "connected" confirmation and the "connecting" record come from
// no read or write step; a Close asked for inside them must still happen.
TEST_F(ReviewSessionTest, CloseInsideTheConfirmationOrConnectingRecordHappens) {
    Recorder rec;
    auto s = ReadySession(rec);
    rec.hook = [&](const CNI_General* p) {
        if (p->m_nType == CNI_TYPE_CONNECTED)
            s->Close();
    };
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
    ASSERT_EQ(t.Connect("127.0.0.1", 8001, "", "", 0, 0), 1);
    EXPECT_TRUE(t.IsEnded());
    auto failed = rec2.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].refused, 0);
}

} // namespace
