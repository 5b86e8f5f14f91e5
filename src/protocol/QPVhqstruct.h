#pragma once
// Quote protocol records: packed little-endian wire layouts shared by the
// communication layer, the quote engine and the charts.
//
// These structs describe bytes; never cast a pointer into a receive buffer to
// read them. Copy them out with QPVReadRecord (or the readers below) after the
// length check, so a short or hostile answer is never read past its end.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "the quote protocol records are little-endian");

// Request and answer types.
constexpr uint16_t RT_INIT_DATA = 0x0101;
constexpr uint16_t RT_SERVER_LOGIN = 0x0122;
constexpr uint16_t RT_REPORT_DATA = 0x0201;
constexpr uint16_t RT_NO_DATA = 0x0206;
constexpr uint16_t RT_TREND = 0x0301;
constexpr uint16_t RT_BUYSELLPOWER = 0x0303;
constexpr uint16_t RT_HIS_TREND = 0x0304;
constexpr uint16_t RT_HIS_TREND2 = 0x0309;
constexpr uint16_t RT_TRENDSimple_price = 0x030B;
constexpr uint16_t RT_TRENDSimple_volume = 0x030C;
constexpr uint16_t RT_TECHDATA = 0x040A;
constexpr uint16_t RT_SERVER_FILE = 0x0505;
constexpr uint16_t RT_F10_LIST = 0x050A;
constexpr uint16_t RT_F10_CONTENT = 0x050B;
constexpr uint16_t RT_CIRCULATING_CAPITAL = 0x050C;
constexpr uint16_t RT_LIMITTICK = 0x060C;
constexpr uint16_t RT_LIMITTICK_ANSWER = 0x0603;
constexpr uint16_t RT_LEAD = 0x0702;
constexpr uint16_t RT_MAJORINDEXTREND = 0x0703;
constexpr uint16_t RT_MAJORINDEXDBBI = 0x0704;
constexpr uint16_t RT_MAJORINDEXDBBI_LAST = 0x0706;
constexpr uint16_t RT_EXTERN_FILE = 0x0708;
constexpr uint16_t RT_MARKET_INFO = 0x0709;
constexpr uint16_t RT_ONE_INIT_DATA = 0x070A;
constexpr uint16_t RT_KEEPALIVE_TEST = 0x0905;
constexpr uint16_t RT_AUTOPUSH_ASK = 0x0A01;
constexpr uint16_t RT_FIND_CODE = 0x0D02;
constexpr uint16_t RT_FIND_CODE_REDRAW = 0x0D03;
constexpr uint16_t RT_RANKING = 0x0D05;
constexpr uint16_t RT_SEARCH_CODE = 0x0E01;
constexpr uint16_t RT_ZIPPED_ANSWER = 0x8001;
constexpr uint16_t RT_COMPOUND_ASK = 0x8FFE;

// Market code word (CodeInfo::m_cCodeType).
namespace QuoteMarketCode {
constexpr uint16_t KindMask = 0xF000;
constexpr uint16_t ExchangeMask = 0x0F00;
constexpr uint16_t SubTypeMask = 0x000F;
constexpr uint16_t MarketMask = 0xFFF0;

constexpr uint16_t Stock = 0x1000; // Shanghai/Shenzhen stocks and indexes
constexpr uint16_t HongKong = 0x2000;
constexpr uint16_t Futures = 0x4000;
constexpr uint16_t OuterMarket = 0x5000;
constexpr uint16_t ForeignExchange = 0x8000;

constexpr uint16_t Shanghai = 0x0100;
constexpr uint16_t Shenzhen = 0x0200;
constexpr uint16_t BothExchanges = 0x0300;

constexpr uint16_t SubIndex = 0x0;
constexpr uint16_t SubAShare = 0x1;
constexpr uint16_t SubBShare = 0x2;
constexpr uint16_t SubHand1 = 0x3;
constexpr uint16_t SubFund = 0x4;
constexpr uint16_t SubThirdBoard = 0x5;
constexpr uint16_t SubSME = 0x6;
constexpr uint16_t SubWarrant = 0xA;
constexpr uint16_t SubChiNext = 0xB;
constexpr uint16_t SubIndex2 = 0xE;

constexpr uint16_t ShanghaiBond = 0x1111;
constexpr uint16_t ShenzhenBond = 0x1211;
} // namespace QuoteMarketCode

#pragma pack(push, 1)

// A stock's identity. A 6-character code carries no terminating NUL: compare
// and print it by its 6-byte length (QPVCodeInfoText), never with strlen.
struct CodeInfo {
    uint16_t m_cCodeType;
    char m_cCode[6];
};

struct HqPrivateKey {
    CodeInfo m_pCode;
};

// Request head; the body follows at offset 20.
struct AskData {
    uint16_t m_nType;
    uint8_t m_nIndex;
    uint8_t m_cSrv; // bit field m_cNotEmptyPacket:2, m_cOperator:6; 0 in every request
    int32_t m_lKey;
    HqPrivateKey m_nPrivateKey;
    int16_t m_nSize;
    uint16_t m_nOption;
    // CodeInfo m_pCode[] follows.
};

// Answer head; the body follows at offset 16.
struct DataHead {
    uint16_t m_nType;
    uint8_t m_nIndex;
    uint8_t m_cSrv; // 5: produced by the quote data disk cache
    int32_t m_lKey;
    HqPrivateKey m_nPrivateKey;
};
constexpr uint8_t DATAHEAD_FROM_DISK = 5;

struct StockUserInfo {
    CodeInfo m_ciStockCode;
    char m_cStockName[16]; // GBK
    char m_cStockPYJC[16]; // pinyin initials
    int32_t m_lPrevClose;
    uint32_t m_l5DayVol;
};

struct StockInitInfo {
    char m_cStockName[16]; // GBK name in bytes 0-11, pinyin initials in 12-15
    CodeInfo m_ciStockCode;
    int32_t m_lPrevClose;
    uint32_t m_l5DayVol;
};

struct StockOtherDataDetailTime {
    uint16_t m_nTime;
    uint16_t m_nSecond;
};

struct StockOtherData {
    union {
        uint32_t m_nTimeOld;
        uint16_t m_nTime;
        StockOtherDataDetailTime m_sDetailTime;
    };
    uint32_t m_lCurrent;
    uint32_t m_lOutside;
    uint32_t m_lInside;
    union {
        uint32_t m_lKaiCang;
        uint32_t m_lPreClose;
    };
    union {
        uint32_t m_rate_status;
        uint32_t m_lPingCang;
        int32_t m_lSortValue;
    };
};

// The fixed prefix of every real-time record; the per-market record follows.
struct CommRealTimeData {
    CodeInfo m_ciStockCode;
    StockOtherData m_othData;
};

struct HqStockRealTime {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    float m_fAvgPrice;
    int32_t m_lBuyPrice1;
    uint32_t m_lBuyCount1;
    int32_t m_lBuyPrice2;
    uint32_t m_lBuyCount2;
    int32_t m_lBuyPrice3;
    uint32_t m_lBuyCount3;
    int32_t m_lBuyPrice4;
    uint32_t m_lBuyCount4;
    int32_t m_lBuyPrice5;
    uint32_t m_lBuyCount5;
    int32_t m_lSellPrice1;
    uint32_t m_lSellCount1;
    int32_t m_lSellPrice2;
    uint32_t m_lSellCount2;
    int32_t m_lSellPrice3;
    uint32_t m_lSellCount3;
    int32_t m_lSellPrice4;
    uint32_t m_lSellCount4;
    int32_t m_lSellPrice5;
    uint32_t m_lSellCount5;
    int32_t m_nHand;
    int32_t m_lNationalDebtRatio;
};

struct HqIndexRealTime {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    float m_fAvgPrice;
    int16_t m_nRiseCount;
    int16_t m_nFallCount;
    int32_t m_nTotalStock1;
    uint32_t m_lBuyCount;
    uint32_t m_lSellCount;
    int16_t m_nType;
    int16_t m_nLead;
    int16_t m_nRiseTrend;
    int16_t m_nFallTrend;
    union {
        int16_t m_nNo2[5];
        uint32_t m_lPreClose;
    };
    int16_t m_nTotalStock2;
    int32_t m_lADL;
    int32_t m_lNo3[3];
    int32_t m_nHand;
};

struct HqHKStockRealTime {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    float m_fAvgPrice;
    int32_t m_lBuyPrice;
    int32_t m_lSellPrice;
    union {
        int32_t m_lYield;
        int32_t m_lOverFlowPrice;
    };
    int32_t m_lBuyCount1;
    int32_t m_lBuyCount2;
    int32_t m_lBuyCount3;
    int32_t m_lBuyCount4;
    int32_t m_lBuyCount5;
    int32_t m_lSellCount1;
    int32_t m_lSellCount2;
    int32_t m_lSellCount3;
    int32_t m_lSellCount4;
    int32_t m_lSellCount5;
    uint16_t m_lSellOrder1;
    uint16_t m_lSellOrder2;
    uint16_t m_lSellOrder3;
    uint16_t m_lSellOrder4;
    uint16_t m_lSellOrder5;
    uint16_t m_lBuyOrder1;
    uint16_t m_lBuyOrder2;
    uint16_t m_lBuyOrder3;
    uint16_t m_lBuyOrder4;
    uint16_t m_lBuyOrder5;
    int32_t m_lIEP;
    int32_t m_lIEV;
    int32_t m_lMatchType;
};

struct HqQHRealTime {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    int32_t m_lChiCangLiang;
    int32_t m_lBuyPrice1;
    int32_t m_lBuyCount1;
    int32_t m_lSellPrice1;
    int32_t m_lSellCount1;
    int32_t m_lPreJieSuanPrice;
    int32_t m_lJieSuanPrice;
    int32_t m_lCurrentCLOSE;
    int32_t m_lHIS_HIGH;
    int32_t m_lHIS_LOW;
    int32_t m_lUPPER_LIM;
    int32_t m_lLOWER_LIM;
    int32_t m_nHand;
    int32_t m_lPreCloseChiCang;
    int32_t m_lLongPositionOpen;
    int32_t m_lLongPositionFlat;
    int32_t m_lNominalOpen;
    int32_t m_lNominalFlat;
    int32_t m_lPreClose;
};

// The first 11 fields of HqQHRealTime.
struct HqQHRealTime_Min {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    uint32_t m_lTotal;
    int32_t m_lChiCangLiang;
    int32_t m_lBuyPrice1;
    int32_t m_lBuyCount1;
    int32_t m_lSellPrice1;
    int32_t m_lSellCount1;
    int32_t m_lPreJieSuanPrice;
};

struct HqWHRealTime {
    int32_t m_lOpen;
    int32_t m_lMaxPrice;
    int32_t m_lMinPrice;
    int32_t m_lNewPrice;
    int32_t m_lBuyPrice;
    int32_t m_lSellPrice;
};

union ShareRealTimeData {
    HqStockRealTime m_nowData;
    HqStockRealTime m_stStockData;
    HqIndexRealTime m_indData;
    HqHKStockRealTime m_hkData;
    HqQHRealTime m_qhData;
    HqWHRealTime m_whData;
    HqQHRealTime_Min m_qhMin;
};

struct IndexNowData_Disp {
    int32_t m_lANewPrice;
    int32_t m_lBNewPrice;
    HqIndexRealTime m_indData;
};

struct StockTickBuySell {
    uint8_t m_nBuyOrSell;
    uint8_t m_nSecond;
};

struct StockTick {
    int16_t m_nTime; // minute index
    union {
        int16_t m_nBuyOrSellOld;
        uint8_t m_nBuyOrSell;
        StockTickBuySell m_sBuyOrSell;
    };
    int32_t m_lNewPrice;
    uint32_t m_lCurrent;
    int32_t m_lBuyPrice;
    int32_t m_lSellPrice;
    uint32_t m_nChiCangLiang;
};

// Pushed real-time answer (RT_AUTOPUSH_ASK): head, count, records from 20.
struct AnsHqAutoPushData {
    DataHead m_dhHead;
    int32_t m_nSize;
    // CommRealTimeData records follow, each with its per-market tail.
};

// Tick answers (RT_LIMITTICK and its answer type 0x0603).
struct AnsStockTick {
    DataHead m_dhHead;
    int32_t m_nSize;
    // StockTick m_traData[] follows.
};

// Code-search answer (RT_SEARCH_CODE).
struct AnsSearchCode {
    DataHead m_dhHead;
    uint16_t m_nSize;
    uint16_t m_nReserved;
    // StockInitInfo records follow.
};

// The tappable price cell of the quote boxes (in memory only).
struct ClickMaiMaiPriceRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
struct ClickMaiMaiPrice {
    ClickMaiMaiPriceRect m_rect; // same layout as QPVCVraRect
    int32_t m_nReserved;
    double m_dPrice;
    char m_cValid;
    StockUserInfo m_stockInfo;
};
constexpr std::size_t CLICKMAIMAIPRICE_ALLOC = 80;

#pragma pack(pop)

static_assert(sizeof(CodeInfo) == 8);
static_assert(sizeof(HqPrivateKey) == 8);
static_assert(sizeof(AskData) == 20);
static_assert(sizeof(AskData) + sizeof(CodeInfo) == 28, "a request with one code is 28 bytes");
static_assert(sizeof(DataHead) == 16);
static_assert(sizeof(StockUserInfo) == 48);
static_assert(offsetof(StockUserInfo, m_cStockName) == 8);
static_assert(offsetof(StockUserInfo, m_cStockPYJC) == 24);
static_assert(offsetof(StockUserInfo, m_lPrevClose) == 40);
static_assert(offsetof(StockUserInfo, m_l5DayVol) == 44);
static_assert(sizeof(StockInitInfo) == 32);
static_assert(offsetof(StockInitInfo, m_ciStockCode) == 16);
static_assert(offsetof(StockInitInfo, m_lPrevClose) == 24);
static_assert(sizeof(StockOtherData) == 24);
static_assert(sizeof(CommRealTimeData) == 32);
static_assert(sizeof(HqStockRealTime) == 112);
static_assert(offsetof(HqStockRealTime, m_lBuyPrice1) == 24);
static_assert(offsetof(HqStockRealTime, m_lSellPrice1) == 64);
static_assert(offsetof(HqStockRealTime, m_nHand) == 104);
static_assert(sizeof(HqIndexRealTime) == 80);
static_assert(offsetof(HqIndexRealTime, m_nRiseCount) == 24);
static_assert(offsetof(HqIndexRealTime, m_nTotalStock1) == 28);
static_assert(offsetof(HqIndexRealTime, m_nType) == 40);
static_assert(offsetof(HqIndexRealTime, m_lPreClose) == 48);
static_assert(offsetof(HqIndexRealTime, m_nTotalStock2) == 58);
static_assert(offsetof(HqIndexRealTime, m_lADL) == 60);
static_assert(offsetof(HqIndexRealTime, m_nHand) == 76);
static_assert(sizeof(HqHKStockRealTime) == 108);
static_assert(sizeof(HqQHRealTime) == 96);
static_assert(offsetof(HqQHRealTime, m_nHand) == 68);
static_assert(sizeof(HqQHRealTime_Min) == 44);
static_assert(sizeof(HqWHRealTime) == 24);
static_assert(sizeof(ShareRealTimeData) == 112);
static_assert(sizeof(IndexNowData_Disp) == 88);
static_assert(sizeof(StockTick) == 24);
static_assert(sizeof(AnsHqAutoPushData) == 20);
static_assert(sizeof(AnsStockTick) == 20);
static_assert(sizeof(AnsSearchCode) == 20);
static_assert(offsetof(ClickMaiMaiPrice, m_dPrice) == 20);
static_assert(sizeof(ClickMaiMaiPrice) <= CLICKMAIMAIPRICE_ALLOC);

// The process-wide request sequence byte.
extern int8_t g_cPacketIndex;
// With 1 the byte is first advanced (modulo 256); anything else only reads it.
int8_t QPVPacketIndex(int nAdvance);
// Tests: back to 0.
void QPVResetPacketIndex();

inline int MakeSubMarketPos(uint16_t nCodeType) {
    return nCodeType & QuoteMarketCode::SubTypeMask;
}
// 1 for an index code type: kind 0x1000, exchange bits set, sub-type 0 or 0xE.
int MakeIndexMarket(uint16_t nCodeType);

// The code characters of a CodeInfo (up to 6, stopping at a NUL).
std::string QPVCodeInfoText(const CodeInfo& code);
// A CodeInfo of a type and a code text (cut to 6 characters, NUL-padded).
CodeInfo QPVMakeCodeInfo(uint16_t nCodeType, const char* szCode);

// Copies a record out of received bytes: false (and `out` untouched) unless
// offset + sizeof(T) lies inside the len bytes that arrived.
template <class T> bool QPVReadRecord(const void* pData, std::size_t nLen, std::size_t nOffset, T& out) {
    if (!pData || nOffset > nLen || nLen - nOffset < sizeof(T))
        return false;
    std::memcpy(&out, static_cast<const char*>(pData) + nOffset, sizeof(T));
    return true;
}

// The answer head of an answer; false when fewer than 16 bytes arrived.
inline bool QPVReadDataHead(const void* pData, std::size_t nLen, DataHead& out) {
    return QPVReadRecord(pData, nLen, 0, out);
}

// How many records of nRecordSize bytes, counted from nOffset, the answer
// really holds, at most nCount; 0 for a negative count or a short answer.
int32_t QPVBoundedCount(std::size_t nLen, std::size_t nOffset, int64_t nCount, std::size_t nRecordSize);

// Walks lists of real-time records (CommRealTimeData followed by a per-market tail).
class QPVCCommRealUnPack {
public:
    QPVCCommRealUnPack() = delete;

    // The prefix length (CodeInfo + StockOtherData).
    static int32_t GetAddSize() { return static_cast<int32_t>(sizeof(CommRealTimeData)); }
    // The per-market record behind a record's prefix (pointer arithmetic only).
    static const char* GetShareData(const char* pData) {
        return pData ? pData + sizeof(CommRealTimeData) : nullptr;
    }
    // Per-market record size of a code plus nAdd, or 0 for an unknown market / NULL.
    static int32_t GetStructSize(const CodeInfo* pCode, int32_t nAdd);
    // Pointer to the record behind pCur. nNowSize receives the tail size (the
    // fixed size when not 0); pTotal (may be NULL) grows by tail + 32. An
    // unknown market or a NULL code returns pCur unchanged, total untouched.
    // Pointer arithmetic only: readers of received bytes use QPVCommRealReader.
    static const char* GetNext(const char* pCur, const CodeInfo* pCode, int32_t* nNowSize, int32_t* pTotal,
                               int32_t nFixSize);
};

// One real-time record copied out of an answer.
struct QPVCommRealRecord {
    CodeInfo m_ciStockCode;
    StockOtherData m_othData;
    ShareRealTimeData m_share; // the tail; bytes beyond m_nShareSize are zero
    int32_t m_nShareSize;      // tail size on the wire
    std::size_t m_nOffset;     // offset of the record in the answer
};

// Bounded reader over count records from an offset of an answer: each record
// is copied out only when its prefix and its whole tail lie inside the bytes
// that arrived. Stops at the first unknown market, short record or after count.
class QPVCommRealReader {
public:
    // nFixSize: tail size for every record, or 0 for the size by code.
    QPVCommRealReader(const void* pData, std::size_t nLen, std::size_t nOffset, int64_t nCount,
                      int32_t nFixSize = 0);
    bool Next(QPVCommRealRecord& out);
    // True when the reader stopped before count records (unknown market or short answer).
    bool Truncated() const { return m_bTruncated; }
    int64_t Read() const { return m_nRead; }

private:
    const char* m_pData;
    std::size_t m_nLen;
    std::size_t m_nPos;
    int64_t m_nCount;
    int64_t m_nRead = 0;
    int32_t m_nFixSize;
    bool m_bTruncated = false;
};
