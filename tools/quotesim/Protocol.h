#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The quote protocol as the simulator speaks it: request and answer types,
// the frame, the answer head and the zlib envelope. Written from the byte
// tables, independent of the client's code.
namespace quotesim::proto {

enum : std::uint16_t {
    InitData = 0x0101,
    Ignored0105 = 0x0105,
    ServerLogin = 0x0122,
    ReportData = 0x0201,
    NoData = 0x0206,
    Ignored020C = 0x020C,
    Trend = 0x0301,
    BuySellPower = 0x0303,
    HisTrend = 0x0304,
    HisTrendIndex = 0x0309,
    TrendCompact = 0x030A,
    TrendSimplePrice = 0x030B,
    TrendSimpleVolume = 0x030C,
    DayData = 0x040A,
    ServerFile = 0x0505,
    F10List = 0x050A,
    F10Content = 0x050B,
    CirculatingCapital = 0x050C,
    TickAnswer = 0x0603,
    LimitTick = 0x060C,
    Lead = 0x0702,
    MajorIndexTrend = 0x0703,
    MajorIndexAdl = 0x0704,
    MajorIndexDuoKong = 0x0705,
    MajorIndexBuySell = 0x0706,
    ExternFile = 0x0708,
    MarketInfo = 0x0709,
    OneInitData = 0x070A,
    KeepAlive = 0x0905,
    AutoPush = 0x0A01,
    FindCode = 0x0D02,
    ListRedraw = 0x0D03,
    Ranking = 0x0D05,
    SearchCode = 0x0E01,
    ZippedAnswer = 0x8001,
    Compound = 0x8FFE,
};

constexpr std::size_t kAskHead = 20;     // AskData head
constexpr std::size_t kDataHead = 16;    // DataHead
constexpr std::size_t kFrameHead = 8;    // "2003" + i32 length
constexpr std::size_t kMaxRequest = 1 << 20;  // larger requests are not read

// Code type tests.
inline bool isIndexType(std::uint16_t t) {
    return (t & 0xF000) == 0x1000 && (t & 0x0F00) != 0 && ((t & 0xF) == 0 || (t & 0xF) == 0xE);
}
// Size of the per-market real-time record behind the 32-byte prefix; 0 for
// an unknown market.
inline int realTimeSize(std::uint16_t t) {
    if ((t & 0xF000) == 0x4000)
        return 96;
    int hi = t >> 8;
    if (hi >= 0x50) {
        if ((t & 0xF000) == 0x5000)
            return 96;
        if (hi >= 0x80 && hi <= 0x8F)
            return 24;
        return 0;
    }
    if ((t & 0xF000) == 0x1000)
        return isIndexType(t) ? 80 : 112;
    if ((t & 0xF000) == 0x2000)
        return 108;
    return 0;
}

// "2003" + length + payload.
std::string frame(std::string_view payload);
// The answer head: the request's first 16 bytes with the type replaced and
// the flags byte cleared (a 5 there would mark a disk-cache answer).
std::string answerHead(std::string_view request, std::uint16_t type);
// A complete zlib envelope around an answer.
std::string envelope(std::string_view answer);
// The name of a request type for the log ("" when unknown).
const char* typeName(std::uint16_t type);

} // namespace quotesim::proto
