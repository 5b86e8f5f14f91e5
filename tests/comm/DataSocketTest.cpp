// The real data socket under a session (no scripted socket).
#include "CommTestUtil.h"

#include "platform/net/AsyncListener.h"

using namespace commtest;

namespace {

class DataSocketTest : public CommFixture {};

// A connect to a port nobody listens on starts (1); the refusal arrives later
// as one end of the connection, reported once as a failed connection.
TEST_F(DataSocketTest, RefusedConnectStartsThenFailsOnce) {
    uint16_t port = 0;
    {
        net::AsyncListener l;
        ASSERT_TRUE(l.listen("127.0.0.1", 0));
        port = l.port();
    }
    Recorder rec;
    QPVCSession s(&rec);
    ASSERT_EQ(s.Connect("127.0.0.1", port, "", "", QPV_TRANS_QUOTE, 0), 1);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].type, CNI_TYPE_CONNECTING);
    ASSERT_TRUE(runUntil([&] { return !rec.Of(CNI_TYPE_CONNECT_FAILED).empty(); }));
    runUntil([] { return false; }, 0.2);
    auto failed = rec.Of(CNI_TYPE_CONNECT_FAILED);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].refused, 0);
    EXPECT_FALSE(failed[0].hasMessage);
    EXPECT_TRUE(rec.Of(CNI_TYPE_CLOSED).empty());
    EXPECT_TRUE(s.IsEnded());
}

} // namespace
