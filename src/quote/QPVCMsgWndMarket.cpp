// Market rules and minute-to-clock conversion of the message window.
#include "quote/QPVCMsgWnd.h"

#include "base/QPVCDisStyleObj.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVInitRecords.h"

#include <cstring>
#include <string>

namespace {

// The result still carries its place in the full code, so it is compared directly with the
// QuoteMarketCode kind values.
constexpr uint16_t kind(uint16_t t) {
    return t & QuoteMarketCode::KindMask;
}
constexpr int sub(uint16_t t) {
    return t & QuoteMarketCode::SubTypeMask;
}
// Both ends belong to the range, so a block such as 0x4600 to 0x460F covers all sixteen codes.
constexpr bool inRange(uint16_t t, uint16_t lo, uint16_t hi) {
    return t >= lo && t <= hi;
}

// Disk-cache market record: 40 bytes of head, the entry count at byte 32.
constexpr std::size_t kDiskHead = 40;
// GetStockType reads this count as 32 bits, while GetTimer reads a 16-bit count from the held
// block, so the two layouts must not be mixed.
constexpr std::size_t kDiskCountAt = 32;

} // namespace

uint32_t QPVCMsgWnd::VraRGB(int32_t r, int32_t g, int32_t b) {
    return QPVCDisStyleObj::VraRGB(r, g, b);
}

uint32_t QPVCMsgWnd::VraIntToRGB(const RGBData& rgb, int32_t r, int32_t g, int32_t b) {
    return QPVCDisStyleObj::VraIntToRGB(rgb, r, g, b);
}

uint32_t QPVCMsgWnd::VraIntToRGBInt(const RGBData& rgb, uint32_t cl) {
    return QPVCDisStyleObj::VraIntToRGBInt(rgb, cl);
}

// ---------------------------------------------------------------- market rules

int32_t QPVCMsgWnd::GetStockPriceUnit(uint16_t nCodeType) {
    // The result is the divisor that turns a stored integer price into whole units;
    // GetStockPriceDecimal2 divides by it for foreign exchange.
    switch (kind(nCodeType)) {
    case QuoteMarketCode::Stock:
    case QuoteMarketCode::OuterMarket:
        return 1000;
    case QuoteMarketCode::Futures:
        return inRange(nCodeType, 0x4600, 0x460F) ? 10000 : 1000;
    default:
        return 10000;
    }
}

int16_t QPVCMsgWnd::GetStockPriceDecimal(const CodeInfo* pCode, int32_t lPrevClose) {
    if (!pCode)
        return 2;
    const uint16_t t = pCode->m_cCodeType;
    if (kind(t) == QuoteMarketCode::Stock || t == 0x4201) {
        // The code's own prefix goes before the type rule, and -1 means no prefix matched, so the
        // type then decides.
        const int16_t d = GetStockDecimal(pCode);
        if (d != -1)
            return d;
    }
    return GetStockPriceDecimal2(t, lPrevClose);
}

int16_t QPVCMsgWnd::GetStockDecimal(const CodeInfo* pCode) {
    if (!pCode)
        return -1;
    const std::string code = QPVCodeInfoText(*pCode);
    // Matching is by leading text only: "510050" gets 3 through "51", while "501000" matches
    // nothing here and ends at -1.
    for (const char* prefix : {"13", "18", "20", "500", "51", "58", "03"})
        if (code.starts_with(prefix))
            return 3;
    if (code.starts_with("AU"))
        return 2;
    return -1;
}

int16_t QPVCMsgWnd::GetStockPriceDecimal2(uint16_t nCodeType, int32_t lPrevClose) {
    // The type alone settles the decimals, except for foreign exchange, the one branch that looks
    // at lPrevClose.
    const int s = sub(nCodeType);
    switch (kind(nCodeType)) {
    case QuoteMarketCode::Stock:
        return (s == 2 || s == 4 || s == 8 || s == 9 || s == 0xA) ? 3 : 2;
    case QuoteMarketCode::Futures:
        if (inRange(nCodeType, 0x4500, 0x450F))
            return s == 1 ? 1 : 0;
        if (inRange(nCodeType, 0x4600, 0x460F))
            return 4;
        return 0;
    case QuoteMarketCode::OuterMarket:
        if (nCodeType == 0x5401 || nCodeType == 0x5900 || nCodeType == 0x5902)
            return 3;
        if (nCodeType == 0x5402 || nCodeType == 0x5403)
            return 4;
        return 2;
    case QuoteMarketCode::ForeignExchange: {
        // Integer division drops the fraction, and the steps below keep about five digits in view:
        // 1085000 / 10000 is 108, which gives 2 decimals, and 65000 / 10000 is 6, which gives 4. A
        // zero or negative close also ends at 4.
        const int32_t p = lPrevClose / GetStockPriceUnit(nCodeType);
        if (p > 9999)
            return 0;
        if (p >= 1000)
            return 1;
        if (p >= 100)
            return 2;
        if (p >= 10)
            return 3;
        return 4;
    }
    case QuoteMarketCode::HongKong:
        return 3;
    default:
        return 2;
    }
}

int32_t QPVCMsgWnd::GetStockHand(uint16_t nCodeType, int16_t nHand) {
    // A positive hand size from the caller wins; zero or less means unknown and takes the default
    // of the type.
    if (nHand > 0)
        return nHand;
    switch (kind(nCodeType)) {
    case QuoteMarketCode::Futures:
    case QuoteMarketCode::OuterMarket:
    case QuoteMarketCode::ForeignExchange:
        return 1;
    case QuoteMarketCode::Stock:
        return (sub(nCodeType) == QuoteMarketCode::SubHand1 || MakeIndexMarket(nCodeType)) ? 1 : 100;
    default:
        return 100;
    }
}

int32_t QPVCMsgWnd::GetStockHand2(const CodeInfo* pCode, int16_t nHand) {
    if (!pCode)
        return 1;
    const uint16_t t = pCode->m_cCodeType;
    // These markets answer 1 before nHand is looked at, so even a positive nHand has no effect on
    // them.
    if (t == 0x110A || kind(t) == QuoteMarketCode::HongKong)
        return 1;
    return GetStockHand(t, nHand);
}

int32_t QPVCMsgWnd::GetStockHand3(const CodeInfo* pCode, const char* pData, std::size_t nLen) {
    // Without a record the hand size is passed as 0, which leaves GetStockHand2 to its defaults.
    if (!pCode || !pData)
        return GetStockHand2(pCode, 0);
    const uint16_t t = pCode->m_cCodeType;
    if (kind(t) == QuoteMarketCode::HongKong || kind(t) == QuoteMarketCode::ForeignExchange)
        return 1;
    // The hand field sits at a different offset in each record layout, so the type must pick the
    // layout before anything is read. Kinds with no known layout skip the read and keep a hand
    // size of 0.
    std::size_t at = 0;
    bool hasHand = true;
    if (kind(t) == QuoteMarketCode::Stock)
        at = MakeIndexMarket(t) ? offsetof(HqIndexRealTime, m_nHand) : offsetof(HqStockRealTime, m_nHand);
    else if (kind(t) == QuoteMarketCode::Futures || kind(t) == QuoteMarketCode::OuterMarket)
        at = offsetof(HqQHRealTime, m_nHand);
    else
        hasHand = false;
    int32_t word = 0;
    if (hasHand)
        QPVReadRecord(pData, nLen, at, word);
    // Only the low half of the word is the hand size, taken as signed: 0x00010064 gives 100. A low
    // half of 0x8000 or more turns negative, and GetStockHand then uses its default.
    const int32_t hand = GetStockHand(t, static_cast<int16_t>(word & 0xFFFF));
    // A warrant in this block counts in ones, whatever hand size its record held.
    if (inRange(t, 0x1100, 0x110F) && sub(t) == QuoteMarketCode::SubWarrant)
        return 1;
    return hand;
}

int32_t QPVCMsgWnd::GetOutFundData(int32_t value, int32_t nMode) {
    if (nMode == 0)
        return value;
    // In the other modes the low 28 bits are the size and a set bit among the top four makes it
    // negative: 0x80000064 becomes -100.
    const auto u = static_cast<uint32_t>(value);
    const auto mag = static_cast<int32_t>(u & 0x0FFFFFFF);
    return u > 0x0FFFFFFF ? -mag : mag;
}

// ---------------------------------------------------------------- time

int32_t QPVCMsgWnd::SessionMinute(const StockType& type, int32_t nCurTimePos, bool bLast) {
    // The position counts trading minutes across all sessions, with the breaks left out; the
    // result is a minute of the day, or -1 when no session holds the position.
    int32_t n = nCurTimePos;
    // With bLast, a position in the last ten minutes jumps to the close: for a total of 240, 231
    // becomes 240 but 230 stays.
    if (bLast && n > type.m_nTotalTime - 10)
        n = type.m_nTotalTime;
    int32_t s = 0;
    for (const HqTypeTime& t : type.m_nNewTimes) {
        const int32_t len = t.m_nCloseTime - t.m_nOpenTime;
        // Unused or reversed slots add nothing to the running start s.
        if (len <= 0)
            continue;
        // The end is included, so a shared border belongs to the earlier session. With sessions
        // 570-690 and 780-900, position 120 gives 690 and 121 gives 781.
        if (n >= s && n <= s + len)
            return t.m_nOpenTime + (n - s);
        s += len;
    }
    return -1;
}

uint32_t QPVCMsgWnd::GetTimer(uint16_t nCodeType, int32_t nCurTimePos, bool bLast) {
    if (!g_pDealInitStock)
        return 0;
    const auto* info = g_pDealInitStock->GetBourseInfo(nCodeType & QuoteMarketCode::MarketMask);
    if (!info)
        return 0;
    // Held blocks were checked whole when stored: their type entries are there.
    const char* p = reinterpret_cast<const char*>(info);
    const int16_t count = QPVGetI16(p + offsetof(CommBourseInfo, m_cCount));
    if (count <= 0)
        return 0;
    int entry = sub(nCodeType);
    // A sub-type beyond the stored entries uses the first entry, as GetStockType also does.
    if (entry >= count)
        entry = 0;
    StockType type;
    // Copying the entry out asks no alignment of the block's bytes.
    std::memcpy(&type, p + QPV_BOURSE_HEAD_SIZE + sizeof(StockType) * static_cast<std::size_t>(entry),
                sizeof type);
    const int32_t minute = SessionMinute(type, nCurTimePos, bLast);
    if (minute < 0)
        return 0;
    const int32_t date = QPVGetI32(p + offsetof(CommBourseInfo, m_lDate));
    // The date is packed as year * 10000 + month * 100 + day. Minute 781 becomes 13:01. The
    // earlier returns of 0 mean that no time could be found.
    return GetTime(date / 10000, date / 100 % 100, date % 100, minute / 60, minute % 60, 0, -1).GetTime();
}

QPVCVraTime QPVCMsgWnd::GetTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMin,
                                int32_t nSec, int32_t nDST) {
    return QPVCVraTime(nYear, nMonth, nDay, nHour, nMin, nSec, nDST);
}

bool QPVCMsgWnd::GetStockType(std::span<const char> info, uint16_t cCodeType, StockType& out) {
    int32_t count = 0;
    if (!QPVReadRecord(info.data(), info.size(), kDiskCountAt, count) || count <= 0)
        return false;
    int32_t entry = sub(cCodeType);
    if (entry >= count)
        entry = 0;
    // The count in the head does not prove that the entry is there, so the result of this read
    // decides for a cut-off buffer.
    return QPVReadRecord(info.data(), info.size(), kDiskHead + sizeof(StockType) * static_cast<std::size_t>(entry),
                         out);
}

bool QPVCMsgWnd::GetTypeTime(std::span<const char> info, uint16_t cCodeType, HqTypeTime (&times)[11],
                             int32_t* nSize) {
    StockType type;
    if (!GetStockType(info, cCodeType, type))
        return false;
    // times is a reference to an array, so sizeof covers all 11 slots and not a pointer. On
    // failure neither times nor nSize is touched.
    std::memcpy(times, type.m_nNewTimes, sizeof times);
    // This is the number of slots, not of sessions in use; a caller has to skip empty ones as
    // SessionMinute does.
    if (nSize)
        *nSize = 11;
    return true;
}

int QPVCMsgWnd::CalcDataTime(std::span<const char> info, struct tm* tm, uint16_t cCodeType, int32_t nCurTimePos,
                             bool bLast) {
    StockType type;
    if (!GetStockType(info, cCodeType, type))
        return 0;
    const int32_t minute = SessionMinute(type, nCurTimePos, bLast);
    if (minute < 0)
        return 0;
    // Only hour and minute are written, so the caller must fill the date and seconds. A null tm
    // just tests whether the position has a time.
    if (tm) {
        tm->tm_hour = minute / 60;
        tm->tm_min = minute % 60;
    }
    return 1;
}
