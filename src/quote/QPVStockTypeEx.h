#pragma once
// Market types and their trading sessions: the records that travel inside the
// start-up market blocks, and the one table every chart asks for a market's
// trading minutes and for the clock time of a minute index.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class QPVCHqDataBuffer;

#pragma pack(push, 1)

// A type or market name: GBK text, NUL-padded.
struct StockTypeName {
    char m_szName[20];
};

// One session in minutes since 00:00 of the trading day; a close of 1440 is
// midnight, a session across midnight is written as two.
struct HqTypeTime {
    int16_t m_nOpenTime;
    int16_t m_nCloseTime;
};

// The second reading of the sessions area; declared so a record can be read
// either way, read by nobody.
struct HqTypeTime_Unoin {
    int16_t m_nAheadOpenTime;
    int16_t m_nAheadCloseTime;
    int16_t m_nAfterOpenTime;
    int16_t m_nAfterCloseTime;
    HqTypeTime m_nTimes[9];
    HqTypeTime m_nPriceDecimal;
};

// A market or board with its sessions (80 bytes, the same bytes on the wire,
// in memory and in the stored start-up file).
struct StockType {
    StockTypeName m_stTypeName;
    int16_t m_nStockType; // market code, the key of the table
    int16_t m_nTotal;     // stocks of this type; 0 or less: absent
    int16_t m_nOffset;
    int16_t m_nPriceUnit;
    int16_t m_nTotalTime; // trading minutes of the day
    int16_t m_nCurTime;
    union {
        HqTypeTime m_nNewTimes[11]; // sessions in order; unused slots are zero
        HqTypeTime_Unoin m_union;
    };
};

#pragma pack(pop)

static_assert(sizeof(StockTypeName) == 20);
static_assert(sizeof(HqTypeTime) == 4);
static_assert(sizeof(HqTypeTime_Unoin) == 48);
static_assert(sizeof(StockType) == 80);
static_assert(offsetof(StockType, m_nStockType) == 20);
static_assert(offsetof(StockType, m_nTotal) == 22);
static_assert(offsetof(StockType, m_nTotalTime) == 28);
static_assert(offsetof(StockType, m_nNewTimes) == 32);

// The market-type table: market code -> sessions. Built-in defaults first;
// the server's records replace them as they arrive.
class QPVStockTypeEx {
public:
    QPVStockTypeEx();
    ~QPVStockTypeEx();
    QPVStockTypeEx(const QPVStockTypeEx&) = delete;
    QPVStockTypeEx& operator=(const QPVStockTypeEx&) = delete;

    // Adds the 17 built-in records (a second run changes nothing).
    void InitMarketInfo();

    // The record for the exact code, else for code & 0xFFF0, else for
    // code & 0xF000; null when none. The record stays valid (and at the same
    // address) for the life of the table: a replacement overwrites it.
    const StockType* Get(uint16_t nStockType) const;

    // Stores the record unless Get already finds one for its code (fallbacks
    // included); a refused record is dropped. True when stored.
    bool Add(std::unique_ptr<StockType> pType);
    // Stores the record under exactly its own code, replacing what was there.
    void AddAndReplace(std::unique_ptr<StockType> pType);

    // The clock time of a minute index as "hh:mm" (only the first two
    // sessions count); the buffer stays empty for a null record or an index
    // outside 0..m_nTotalTime. Nothing for a null buffer.
    static void GetTimeMark(const StockType* pType, int32_t nMinute, QPVCHqDataBuffer* strTimeMark);

    // Kept for callers of the old interface: does nothing.
    void* GetTypeTime(int32_t /*nAny*/) { return nullptr; }

    std::size_t GetCount() const { return m_map.size(); }

    int32_t m_lDate = 0;

private:
    std::map<int16_t, std::unique_ptr<StockType>> m_map;
};

// Made once at start-up, before the start-up quote data is loaded.
extern std::unique_ptr<QPVStockTypeEx> g_pStockTypeEx;
