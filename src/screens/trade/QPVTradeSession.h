#pragma once
// What the trading screens keep of the trading login: the current account,
// its trading password (one wiping secret), and the copy rule of request
// fields. Every fall of the trading login clears them.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/QPVSecret.h"

extern std::string g_nsJyCurAccount;
extern QPVSecret g_nsJyCurAccountPW;

// Copies at most size-1 bytes of UTF-8 into a char[size] field, terminated.
// A text that does not fit whole, or holds CR, LF or NUL, is refused (false,
// the field zeroed): passwords, accounts and codes are never cut.
bool QPVCopyField(char* field, std::size_t size, std::string_view text);
template <std::size_t N> bool QPVCopyField(char (&field)[N], std::string_view text) {
    return QPVCopyField(field, N, text);
}
// Like QPVCopyField, but a text too long is cut at a whole character (names).
void QPVCopyFieldCut(char* field, std::size_t size, std::string_view text);
template <std::size_t N> void QPVCopyFieldCut(char (&field)[N], std::string_view text) {
    QPVCopyFieldCut(field, N, text);
}
// The NUL-terminated text of a char[N] field.
template <std::size_t N> std::string QPVFieldText(const char (&field)[N]) {
    std::size_t n = 0;
    while (n < N && field[n])
        ++n;
    return std::string(field, n);
}
// Zeroes a record that held a password.
void QPVWipeBytes(void* p, std::size_t n);

// Clears the current account, its password and the account records. Called
// on every fall of the trading login.
void QPVClearTradeSession();
// Installs the observer of the trading login's fall (once).
void QPVWatchTradeLogin();
