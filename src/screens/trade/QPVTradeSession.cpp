/*
 * Keeps the current trading account and password as globals and copies text into the fixed-size
 * fields of requests. Both copy routines zero the field first, so no old bytes remain behind the
 * text. Clearing the session empties the globals together with the account list, and an observer
 * of the login's fall triggers it.
 */
#include "screens/trade/QPVTradeSession.h"

#include <cstring>

#include "comm/QPVServerListDeal.h"
#include "platform/core/NotificationCenter.h"

std::string g_nsJyCurAccount;
QPVSecret g_nsJyCurAccountPW;

namespace {

// Length of the longest prefix of at most `max` bytes that ends on a whole UTF-8 character.
std::size_t wholePrefix(std::string_view t, std::size_t max) {
    if (t.size() <= max)
        return t.size();
    // t[n] is the first byte left out; while it is a continuation byte the cut would split a
    // character, so n steps back. With three-byte characters and max 7, t[7] is a continuation
    // byte and 6 bytes are kept.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

bool clean(std::string_view t) {
    return t.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

} // namespace

bool QPVCopyField(char* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    // The zero size is tested first because size - 1 would wrap around to a huge value.
    if (size == 0 || text.size() > size - 1 || !clean(text))
        return false;
    std::memcpy(field, text.data(), text.size());
    return true;
}

void QPVCopyFieldCut(char* field, std::size_t size, std::string_view text) {
    std::memset(field, 0, size);
    if (size == 0)
        return;
    const std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3));
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    const std::size_t n = wholePrefix(text, size - 1);
    std::memcpy(field, text.data(), n);
}

void QPVWipeBytes(void* p, std::size_t n) {
    // Writing through volatile keeps the compiler from dropping the zeroing as a dead store when
    // the record is not read again.
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = 0;
}

void QPVClearTradeSession() {
    g_nsJyCurAccount.clear();
    g_nsJyCurAccountPW.Clear();
    if (g_ZJAccountArray)
        g_ZJAccountArray->clear();
    g_ZjAccountArrayNum = 0;
    g_AccountIndex = -1;
}

void QPVWatchTradeLogin() {
    // The static token outlives the call; once it is active, further calls return without adding a
    // second observer.
    static core::ObserverToken token;
    if (token.isActive())
        return;
    token = core::NotificationCenter::defaultCenter().addObserver(
        QPVServerListDeal::kTradeLoginFellNotification, [](const core::Notification&) { QPVClearTradeSession(); });
}
