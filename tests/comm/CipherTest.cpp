// The trading cipher: the reference vectors and what a fresh state per
// packet implies.
#include "comm/RC4.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the packet cipher by comparing hex dumps of its output with fixed strings. Enc takes its
// text by value and enciphers that copy in place, so the caller's plain text survives. Each call
// starts the key stream again from the key, which is why enciphering twice gives the text back.
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

std::string Enc(std::string s, const char* key = "12345678") {
    RC4WithKey(s.data(), static_cast<int32_t>(s.size()), key);
    return s;
}

TEST(Cipher, ReferenceVectors) {
    EXPECT_EQ(Hex(Enc("Action=100\r\n")), "f3062ca12b1afdc4ff6b5837");
    // The key stream itself is what zero bytes encipher to.
    EXPECT_EQ(Hex(Enc(std::string(16, '\0'))), "b26558c84474c0f5cf5b553d5bf1eacd");
    EXPECT_NE(Hex(Enc("Action=100\r\n")), "fa904dbd66dfe396c00307c5") << "textbook RC4 differs";
}

TEST(Cipher, SameStreamForEveryPacket) {
    const std::string a = "Action=110\r\nStockCode=600000\r\n";
    EXPECT_EQ(Enc(Enc(a)), a);
    // Both texts share their first 12 bytes, so those encipher alike; only the thirteenth byte
    // differs.
    EXPECT_EQ(Enc("Action=110\r\nA").substr(0, 12), Enc("Action=110\r\nB").substr(0, 12));
    EXPECT_NE(Enc("Action=110\r\nA"), Enc("Action=110\r\nB"));
    std::string empty;
    EXPECT_NE(RC4WithKey(empty.data(), 0, "12345678"), nullptr);
    EXPECT_TRUE(empty.empty());
}

TEST(Cipher, UnusableKeysRefuse) {
    std::string s = "Action=100";
    // The literal is split after \x80 because a hex escape would swallow the digits that follow
    // it.
    for (const char* key : {"", "12\x80"
                                "45678"}) {
        EXPECT_EQ(RC4WithKey(s.data(), static_cast<int32_t>(s.size()), key), nullptr);
        EXPECT_EQ(s, "Action=100");
    }
    EXPECT_TRUE(QPVCipherKeyIsValid("83451627"));
    // The explicit length 4 keeps the zero byte and the 4 behind it inside the key.
    EXPECT_FALSE(QPVCipherKeyIsValid(std::string_view("12\0"
                                                      "4",
                                                      4)));
}

} // namespace
