#pragma once
// The bars the indicators read: the K-line page's period bar and the
// wealth-product value series. Packed little-endian layouts as they arrive.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "protocol/QPVhqstruct.h"

static_assert(std::endian::native == std::endian::little, "the bar records are little-endian");

#pragma pack(push, 1)

// One period bar (32 bytes).
struct StockCompDayDataEx {
    int32_t m_lDate = 0;      // day periods yyyymmdd; minute periods: modulo 100000000 is mmddhhmm
    int32_t m_lOpenPrice = 0; // thousandths
    int32_t m_lMaxPrice = 0;
    int32_t m_lMinPrice = 0;
    int32_t m_lClosePrice = 0; // open-end fund: net value x10000; money fund: income per 10,000 units
    int32_t m_lMoney = 0;      // turnover; open-end fund: monthly change
    uint32_t m_lTotal = 0;     // volume; open-end fund: weekly change; money fund: seven-day yield
    // Either the national-debt ratio or, as two 16-bit halves, the message
    // mask (low half; bit 0x0800: the bar came from the quote disk cache) and
    // m_nNational (high half).
    int32_t m_lNationalDebtRatio = 0;

    int16_t GetMessageMask() const { return static_cast<int16_t>(m_lNationalDebtRatio & 0xFFFF); }
    void SetMessageMask(int16_t nMask) {
        m_lNationalDebtRatio = static_cast<int32_t>(
            (static_cast<uint32_t>(m_lNationalDebtRatio) & 0xFFFF0000u) | static_cast<uint16_t>(nMask));
    }
};

// One wealth-product value (12 bytes).
struct QWWYLC {
    int32_t nDate = 0;
    int32_t lFejz = 0; // unit net value x10000
    int32_t lLjjz = 0; // accumulated net value x10000
};

// The head of a wealth-product series; QWWYLC records follow it.
struct QWWYLCHead {
    char m_szCode[6] = {};
    char m_szName[30] = {};
};

// The K-line request state and body (20 bytes).
struct ReqDayData {
    int16_t m_nPeriodNum = 0;     // base periods per bar
    uint16_t m_nSize = 0;         // always 0
    int32_t m_lBeginPosition = 0; // bars received so far; 0 from the newest bar; -1 no more history
    uint16_t m_nDay = 0;          // base periods wanted
    int16_t m_cPeriod = 0;        // 0x30 five minutes, 0x10 one day
    CodeInfo m_ciCode{};
};

#pragma pack(pop)

static_assert(sizeof(StockCompDayDataEx) == 32);
static_assert(offsetof(StockCompDayDataEx, m_lTotal) == 24);
static_assert(offsetof(StockCompDayDataEx, m_lNationalDebtRatio) == 28);
static_assert(sizeof(QWWYLC) == 12);
static_assert(sizeof(QWWYLCHead) == 36);
static_assert(sizeof(ReqDayData) == 20);
