// Number texts take whatever a server or a stored record hands them: any
// value, reference, unit, decimals and mask, INT_MIN and negative widths
// included, must give a bounded text without undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quote/QPVCMsgWnd.h"

namespace {

template <class T> T take(const uint8_t*& p, std::size_t& n) {
    T v{};
    const std::size_t k = n < sizeof(T) ? n : sizeof(T);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
}

// A text with decimals is cut to 8 characters or to what stands before its
// point (a double's whole digits: at most 309); an integer text has at most
// 20 digits or the padded width.
void checkBounded(const char* sz, int16_t d) {
    if (!sz)
        std::abort();
    const std::size_t len = std::strlen(sz);
    if (d >= 0 && len > 320)
        std::abort();
    if (d < 0 && len > static_cast<std::size_t>(-static_cast<int32_t>(d)) + 24)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint8_t* p = data;
    std::size_t n = size;
    const auto value = take<int32_t>(p, n);
    const auto close = take<int32_t>(p, n);
    const auto unit = take<int32_t>(p, n);
    const auto decimals = take<int16_t>(p, n);
    const auto mask = take<int32_t>(p, n);
    const auto width = take<int32_t>(p, n);
    const auto dvalue = take<double>(p, n);

    QPVCHqDataBuffer b;
    checkBounded(QPVCMsgWnd::LongToString(value, close, unit, decimals, &b, mask), decimals);
    checkBounded(QPVCMsgWnd::LongToString2(static_cast<uint32_t>(value), close, unit, decimals, &b), decimals);
    checkBounded(QPVCMsgWnd::LongToString3(dvalue, close, unit, decimals, &b, mask), decimals);
    checkBounded(QPVCMsgWnd::LongToString3(static_cast<double>(value), close, unit, decimals, &b, mask), decimals);

    // The cut on any text and width: never longer than before.
    const std::string text(reinterpret_cast<const char*>(p), n);
    QPVCHqDataBuffer t(text.c_str());
    const std::size_t before = t.IsValid() ? std::strlen(t.m_lpszBuffer()) : 0;
    QPVCMsgWnd::CheckDataLen(&t, width);
    if (t.IsValid() && std::strlen(t.m_lpszBuffer()) > before)
        std::abort();

    // The market rules on any code type and price.
    const auto type = static_cast<uint16_t>(value);
    QPVCMsgWnd::GetStockPriceDecimal2(type, close);
    QPVCMsgWnd::GetStockPriceUnit(type);
    QPVCMsgWnd::GetStockHand(type, decimals);
    QPVCMsgWnd::GetOutFundData(value, mask);
    return 0;
}
