/*
 * Keeps one record of trading sessions per market code and turns a minute index into clock time.
 * The constructor fills the map with defaults through Add, which respects the fallbacks of Get;
 * AddAndReplace goes by the exact code instead. Records are overwritten in place and not removed,
 * so pointers from Get last as long as the table.
 */
#include "quote/QPVStockTypeEx.h"

#include "base/QPVCHqDataBuffer.h"

#include <cstdio>
#include <cstring>

std::unique_ptr<QPVStockTypeEx> g_pStockTypeEx;

namespace {

// Two sessions in minutes since midnight and their summed length. 0x5110 runs 929 to 1440 and 0 to
// 91, so 511 + 91 = 602.
struct DefaultType {
    uint16_t code;
    int16_t open1, close1, open2, close2, total;
};

// In this order: the specific codes come before the kinds they fall back to,
// because Add refuses a code that any stored record already answers.
constexpr DefaultType kDefaults[] = {
    {0x1000, 570, 690, 780, 900, 240},  {0x4500, 555, 690, 780, 900, 255}, {0x4000, 540, 690, 810, 900, 240},
    {0x5110, 929, 1440, 0, 91, 602},    {0x5180, 1290, 1440, 0, 333, 483}, {0x5270, 539, 1440, 0, 539, 1440},
    {0x5600, 480, 1440, 0, 480, 1440},  {0x8000, 480, 1440, 0, 480, 1440}, {0x5600, 480, 1440, 0, 480, 1440},
    {0x5500, 480, 1440, 0, 480, 1440},  {0x5400, 360, 1440, 0, 360, 1440}, {0x5B00, 480, 1440, 0, 480, 1440},
    {0x5700, 420, 1440, 0, 420, 1440},  {0x5300, 360, 1440, 0, 360, 1440}, {0x5800, 420, 1440, 0, 420, 1440},
    {0x5900, 300, 1440, 0, 300, 1440},  {0x5000, 300, 1440, 0, 300, 1440},
};

// Codes from 0x8000 up become negative keys (0x8000 is -32768), so lookups need the same
// conversion as the stored codes.
int16_t Key(uint16_t nCode) { return static_cast<int16_t>(nCode); }

} // namespace

QPVStockTypeEx::QPVStockTypeEx() { InitMarketInfo(); }

QPVStockTypeEx::~QPVStockTypeEx() = default;

void QPVStockTypeEx::InitMarketInfo() {
    for (const DefaultType& d : kDefaults) {
        auto p = std::make_unique<StockType>();
        std::memset(p.get(), 0, sizeof(StockType));
        p->m_nStockType = Key(d.code);
        p->m_nNewTimes[0] = {d.open1, d.close1};
        p->m_nNewTimes[1] = {d.open2, d.close2};
        p->m_nTotalTime = d.total;
        Add(std::move(p));
    }
}

const StockType* QPVStockTypeEx::Get(uint16_t nStockType) const {
    // With the defaults alone, 0x5113 finds 0x5110, while 0x5123 misses 0x5120 and ends at 0x5000.
    for (uint16_t nCode : {nStockType, static_cast<uint16_t>(nStockType & 0xFFF0), static_cast<uint16_t>(nStockType & 0xF000)}) {
        auto it = m_map.find(Key(nCode));
        if (it != m_map.end())
            return it->second.get();
    }
    return nullptr;
}

bool QPVStockTypeEx::Add(std::unique_ptr<StockType> pType) {
    if (!pType || Get(static_cast<uint16_t>(pType->m_nStockType)))
        return false;
    const int16_t nKey = pType->m_nStockType;
    m_map[nKey] = std::move(pType);
    return true;
}

void QPVStockTypeEx::AddAndReplace(std::unique_ptr<StockType> pType) {
    if (!pType)
        return;
    // An exact lookup, unlike Add: a record for 0x5120 gets its own entry even though 0x5000
    // already answers that code.
    auto it = m_map.find(pType->m_nStockType);
    if (it != m_map.end()) {
        // Charts keep the record they were given: overwrite it in place.
        std::memcpy(it->second.get(), pType.get(), sizeof(StockType));
        return;
    }
    const int16_t nKey = pType->m_nStockType;
    m_map[nKey] = std::move(pType);
}

void QPVStockTypeEx::GetTimeMark(const StockType* pType, int32_t nMinute, QPVCHqDataBuffer* strTimeMark) {
    if (!strTimeMark)
        return;
    strTimeMark->Empty();
    if (!pType || nMinute < 0 || nMinute > pType->m_nTotalTime)
        return;
    const int32_t nOpen1 = pType->m_nNewTimes[0].m_nOpenTime;
    const int32_t nLen1 = pType->m_nNewTimes[0].m_nCloseTime - nOpen1;
    const int32_t nOpen2 = pType->m_nNewTimes[1].m_nOpenTime;
    // For 0x1000 the first session is 120 minutes long: index 120 is 690, "11:30", and index 121
    // is 780 + 1, "13:01". The close belongs to the first session, so "13:00" is not produced.
    const int32_t t = nMinute <= nLen1 ? nOpen1 + nMinute : nOpen2 + (nMinute - nLen1);
    // Minutes are whole and non-negative for every sane record; a hostile one
    // still prints two-digit fields.
    const int32_t nHour = ((t / 60) % 24 + 24) % 24;
    const int32_t nMin = (t % 60 + 60) % 60;
    char sz[8];
    std::snprintf(sz, sizeof sz, "%02d:%02d", static_cast<int>(nHour), static_cast<int>(nMin));
    strTimeMark->CopyStr(sz);
}
