/*
 * Applies an XOR key stream in place. The public entry point looks up the configured key and hands
 * it to the keyed routine, which checks it before touching the buffer, so a missing configuration
 * ends in NULL.
 */
#include "comm/RC4.h"

#include "base/QPVCSystermConfig.h"

#include <array>
#include <string>

bool QPVCipherKeyIsValid(std::string_view key) {
    if (key.empty())
        return false;
    for (char c : key) {
        auto b = static_cast<unsigned char>(c);
        if (b == 0 || b > 127)
            return false;
    }
    return true;
}

char* RC4WithKey(char* pData, int32_t nLen, std::string_view key) {
    if (!pData || nLen < 0 || !QPVCipherKeyIsValid(key))
        return nullptr;
    // Byte arithmetic mod 256 gives the same result as the integer form with
    // S[255] = 256 standing for 0.
    std::array<uint8_t, 256> s{};
    for (int k = 0; k < 256; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<uint8_t>(k + 1);
    uint8_t j = 0;
    for (std::size_t k = 0; k < 256; ++k) {
        // The validity check has ruled out an empty key, so the modulo never divides by zero. Sums
        // wrap at 256, which keeps j a valid index.
        j = static_cast<uint8_t>(j + s[k] + static_cast<uint8_t>(key[k % key.size()]));
        std::swap(s[k], s[j]);
    }
    uint8_t i = 0;
    j = 0;
    for (int32_t p = 0; p < nLen; ++p) {
        // The index moves before its first use, so the stream starts from s[1], not s[0].
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        pData[p] = static_cast<char>(static_cast<uint8_t>(pData[p]) ^ s[static_cast<uint8_t>(s[i] + s[j])]);
    }
    return pData;
}

namespace {
std::string_view ConfiguredKey() {
    if (!g_pSystermConfig || !g_pSystermConfig->m_strJYCipherKey.IsValid())
        return {};
    const char* sz = g_pSystermConfig->m_strJYCipherKey.m_lpszBuffer();
    return std::string_view(sz, static_cast<std::size_t>(SafeStringLen(sz)));
}
} // namespace

char* RC4(char* pData, int32_t nLen) {
    return RC4WithKey(pData, nLen, ConfiguredKey());
}

bool QPVHasCipherKey() {
    return QPVCipherKeyIsValid(ConfiguredKey());
}
