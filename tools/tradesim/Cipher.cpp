/*
 * Encrypts or decrypts bytes by XOR with an RC4-style keystream; the state is rebuilt on each
 * call, so applying the same key again from the same starting byte restores the input.
 */
#include "Cipher.h"

#include <array>
#include <cstdint>

namespace tradesim {

bool Cipher::isValidKey(std::string_view key) {
    if (key.empty())
        return false;
    for (char c : key) {
        // Plain char may be signed, so the range test needs the unsigned value.
        auto u = static_cast<unsigned char>(c);
        if (u == 0 || u >= 0x80)
            return false;
    }
    return true;
}

void Cipher::apply(std::string_view key, char* data, std::size_t length) {
    // A rejected key leaves the data unchanged, with no error reported.
    if (!isValidKey(key) || data == nullptr || length == 0)
        return;
    // Byte arithmetic mod 256 gives the same stream as the integer form with
    // S[255] = 256 standing for 0.
    std::array<std::uint8_t, 256> s{};
    // The table starts as 1, 2, ... 255, 0, not standard RC4's 0 to 255.
    for (int k = 0; k < 256; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((k + 1) & 0xFF);
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < 256; ++k) {
        j = static_cast<std::uint8_t>(j + s[k] + static_cast<std::uint8_t>(key[k % key.size()]));
        std::swap(s[k], s[j]);
    }
    std::uint8_t i = 0;
    j = 0;
    for (std::size_t p = 0; p < length; ++p) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        // The cast wraps the index into the table: 200 + 100 gives 44.
        auto ks = s[static_cast<std::uint8_t>(s[i] + s[j])];
        data[p] = static_cast<char>(static_cast<std::uint8_t>(data[p]) ^ ks);
    }
}

std::string Cipher::apply(std::string_view key, std::string_view data) {
    std::string out(data);
    apply(key, out.data(), out.size());
    return out;
}

} // namespace tradesim
