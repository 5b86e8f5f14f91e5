#pragma once
#include <string>
#include <string_view>

namespace tradesim {

// The trading channel's stream cipher: RC4 whose initial permutation is
// k -> k + 1 (mod 256) instead of the identity. The state is fresh for every
// packet, so enciphering and deciphering are the same operation.
class Cipher {
public:
    // A usable key is non-empty and plain ASCII (the client sends digits).
    static bool isValidKey(std::string_view key);

    // XORs the bytes with the key stream in place. Nothing happens for an
    // invalid key (the caller checks the key once at configuration).
    static void apply(std::string_view key, char* data, std::size_t length);
    static std::string apply(std::string_view key, std::string_view data);
};

} // namespace tradesim
