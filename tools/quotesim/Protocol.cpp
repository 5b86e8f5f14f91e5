/*
 * Builds the byte layouts shared by the answers: the outer frame, the 16-byte head and the zlib
 * envelope. They nest from the inside out, so an answer starts with answerHead(), may be
 * compressed by envelope(), and goes through frame() last.
 */
#include "Protocol.h"

#include "Bytes.h"

#include <zlib.h>

namespace quotesim::proto {

std::string frame(std::string_view payload) {
    ByteWriter w;
    w.raw("2003").i32(static_cast<std::int32_t>(payload.size())).raw(payload);
    return w.take();
}

// A request shorter than 16 bytes leaves the rest of the head zero, so the result is 16 bytes long
// whatever comes in. The type is stored low byte first: 0x060C becomes 0C 06.
std::string answerHead(std::string_view request, std::uint16_t type) {
    std::string h(kDataHead, '\0');
    std::size_t n = request.size() < kDataHead ? request.size() : kDataHead;
    h.replace(0, n, request.substr(0, n));
    h[0] = static_cast<char>(type & 0xFF);
    h[1] = static_cast<char>(type >> 8);
    h[3] = 0;
    return h;
}

// The envelope head takes 12 bytes: type, a zero, the packed length at offset 4 and the plain
// length at offset 8. If compression fails, the answer is returned as it was, still led by its own
// type.
std::string envelope(std::string_view answer) {
    uLongf bound = compressBound(static_cast<uLong>(answer.size()));
    std::string z(bound, '\0');
    if (compress(reinterpret_cast<Bytef*>(z.data()), &bound, reinterpret_cast<const Bytef*>(answer.data()),
                 static_cast<uLong>(answer.size())) != Z_OK)
        return std::string(answer);
    // compressBound() gave only an upper limit; compress() has put the real size into bound.
    z.resize(bound);
    ByteWriter w;
    w.u16(ZippedAnswer).u16(0).i32(static_cast<std::int32_t>(z.size())).i32(static_cast<std::int32_t>(answer.size())).raw(z);
    return w.take();
}

const char* typeName(std::uint16_t type) {
    switch (type) {
    case InitData: return "init-data";
    case ServerLogin: return "login";
    case ReportData: return "report";
    case Trend: return "trend";
    case BuySellPower: return "buy-sell-power";
    case HisTrend: return "history-trend";
    case HisTrendIndex: return "history-trend-index";
    case TrendCompact: return "trend-compact";
    case TrendSimplePrice: return "trend-price";
    case TrendSimpleVolume: return "trend-volume";
    case DayData: return "day-data";
    case ServerFile: return "server-file";
    case F10List: return "f10-list";
    case F10Content: return "f10-content";
    case CirculatingCapital: return "capital";
    case LimitTick: return "ticks";
    case Lead: return "lead";
    case MajorIndexTrend: return "index-trend";
    case MajorIndexAdl: return "index-adl";
    case MajorIndexDuoKong: return "index-long-short";
    case MajorIndexBuySell: return "index-buy-sell";
    case ExternFile: return "extern-file";
    case MarketInfo: return "market-info";
    case OneInitData: return "one-init-data";
    case KeepAlive: return "keep-alive";
    case AutoPush: return "auto-push";
    case FindCode: return "find-code";
    case Ranking: return "ranking";
    case SearchCode: return "search";
    case Compound: return "compound";
    default: return "";
    }
}

} // namespace quotesim::proto
