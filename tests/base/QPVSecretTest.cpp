/*
 * Checks that a secret's bytes are overwritten in place, by watching the buffer through a pointer
 * kept from the first Get.
 */
#include <gtest/gtest.h>

#include "base/QPVSecret.h"

TEST(QPVSecret, HoldsReplacesAndClears) {
    QPVSecret s;
    EXPECT_TRUE(s.IsEmpty());
    s.Set("a longer first secret");
    const char* old = s.Get().data();
    s.Set("short");
    EXPECT_EQ(s.Get(), "short");
    // The held bytes are overwritten in place, not left behind.
    EXPECT_EQ(std::string(old, 5), "short");
    // Index 6 lies past "short" and its terminator, so the old tail is zeroed too.
    EXPECT_EQ(old[6], '\0');
    s.Clear();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(old[0], '\0');
}

TEST(QPVSecret, WipeString) {
    std::string pw = "123456";
    QPVWipeString(pw);
    EXPECT_TRUE(pw.empty());
}
