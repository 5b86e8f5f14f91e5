// The raw buffer the session keeps its packets in.
#include "comm/QPVCDataBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes one buffer through allocation, freeing, copying and the setters. The steps build on each
// other: the sizes checked late depend on the copies made before them, so their order matters.
TEST(DataBuffer, Blocks) {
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
    // The explicit length carries the zero byte along, where a plain string copy would stop after
    // "ab".
    b.CopynStr("ab\0cd", 5);
    EXPECT_EQ(std::string(b.m_pszBuffer(), 5), std::string("ab\0cd", 5));
    b.CopynStr("x", 0);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    // The setters never reach past the block.
    b.setM_cbBuffer(100);
    EXPECT_EQ(b.m_cbBuffer(), 5);
    // 9 is cut to the block size, 5.
    b.setM_nIndex(9);
    EXPECT_EQ(b.m_nIndex(), 5);
}

} // namespace
