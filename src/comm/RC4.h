#pragma once
#include <cstdint>
#include <string_view>

// The stream cipher of the trading channel's outgoing payloads. It differs
// from textbook RC4 in its initial permutation (k -> k + 1 mod 256), which the
// trading servers expect. The state is fresh for every call, so every packet
// is combined with the same key stream: applying it twice gives the bytes back.
// That is no protection for the passwords inside requests; the wire format
// stays because the servers speak it.

// A usable key: not empty and plain ASCII (bytes 1..127).
bool QPVCipherKeyIsValid(std::string_view key);

// Enciphers nLen bytes in place with the key; answers pData, or NULL (bytes
// untouched) for an invalid key, a NULL pointer or a negative length.
char* RC4WithKey(char* pData, int32_t nLen, std::string_view key);

// The same with the configured key (setting "JYCipherKey" of "SystemSetting");
// NULL, bytes untouched, when the setting is missing or invalid.
char* RC4(char* pData, int32_t nLen);

// The configured key is there and usable.
bool QPVHasCipherKey();
