// The real data socket under a session (no scripted socket), and the raw
// buffer the session keeps its packets in.
#include "CommTestUtil.h"

#include "comm/QPVCDataBuffer.h"
#include "platform/net/AsyncListener.h"

using namespace commtest;

namespace {

class ReviewDataSocketTest : public CommFixture {};

// A connect to a port nobody listens on starts (1); the refusal arrives later
// as one end of the connection, reported once as a failed connection.
TEST_F(ReviewDataSocketTest, RefusedConnectStartsThenFailsOnce) {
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

TEST_F(ReviewDataSocketTest, DataBufferBlocks) {
    QPVCDataBuffer b;
    ASSERT_EQ(b.Alloc(8), 1);
    EXPECT_EQ(std::string(b.m_pszBuffer(), 8), std::string(8, '\0'));
    b.setM_nIndex(5);
    EXPECT_EQ(b.Alloc(0), 0) << "frees the block";
    EXPECT_EQ(b.m_pszBuffer(), nullptr);
    EXPECT_EQ(b.m_cbBuffer(), 0);
    EXPECT_EQ(b.m_nIndex(), 0);

    b.CopyStr("2003");
    ASSERT_EQ(b.m_cbBuffer(), 4) << "no terminator copied";
    EXPECT_EQ(std::string(b.m_pszBuffer(), 4), "2003");
    for (const char* nothing : {static_cast<const char*>(nullptr), ""}) {
        b.CopyStr(nothing);
        EXPECT_EQ(b.m_cbBuffer(), 4) << "left as it was";
    }
    b.CopynStr("ab\0cd", 5);
    EXPECT_EQ(std::string(b.m_pszBuffer(), 5), std::string("ab\0cd", 5));
    b.CopynStr("x", 0);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    // The setters never reach past the block.
    b.setM_cbBuffer(100);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    b.setM_nIndex(9);
    EXPECT_EQ(b.m_nIndex(), 5);
}

} // namespace
