/*
 * Answers quote requests with bodies built from a shared Market, which supplies the securities,
 * the time and the prices. answer() reads the request type at offset 0, picks the other fields
 * from fixed offsets, and appends finished bodies to a vector, each started by proto::answerHead.
 * Rows go through shared writers: writeRecord for the part that depends on the kind, writeRealTime
 * for a full quote row, initBlock for a market's description. The client state lives in the
 * Session: an AutoPush request stores the subscribed codes there without answering, and push()
 * later reads them and remembers what it last sent for each code.
 */
#include "QuoteService.h"

#include "Bytes.h"
#include "Protocol.h"
#include "Text.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quotesim {

namespace {

// Saturates instead of wrapping, so a volume just above 32 bits is sent as 0xFFFFFFFF and not as a
// tiny number.
std::uint32_t clampU32(std::uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v); }
// Truncates toward zero after clamping. The lower bound is -2147483647, one above INT32_MIN, so a
// computed value can't be mistaken for the INT32_MIN that sortValue returns for an untraded
// security.
std::int32_t clampI32(double v) {
    // Only NaN differs from itself. std::clamp would hand it through, and converting it to an
    // integer is undefined.
    if (!(v == v))
        return 0;
    return static_cast<std::int32_t>(std::clamp(v, -2147483647.0, 2147483647.0));
}
// Sign-magnitude words of the fund figures: the low 28 bits hold the size,
// a top bit marks a negative value.
std::int32_t signMagnitude(double v) {
    // Rounds first, then caps the size at 2^28 - 1 so that it can't spill into the sign bit. For
    // example -12.4 rounds to 12 and becomes 0x1000000C, while 12.4 becomes 0x0000000C.
    std::uint32_t m = static_cast<std::uint32_t>(std::min(std::fabs(std::round(v)), 268435455.0));
    return static_cast<std::int32_t>(v < 0 ? (m | 0x10000000u) : m);
}

// Eight bytes: type, then code. codeAt() in answer() and the subscription entries read by push()
// rely on the same layout.
void codeInfo(ByteWriter& w, const Security& s) { w.u16(s.type).fixed(s.code, 6); }

// The StockInitInfo of a security: GB name (12 bytes) + pinyin (4), code, close, 5-day volume.
void initInfo(ByteWriter& w, const Security& s, std::int32_t prevClose, std::uint32_t fiveDay) {
    // The row is 32 bytes: 16 for the two names, 8 for type and code, 4 for the close and 4 for
    // the volume.
    w.fixed(s.nameGb, 12).fixed(s.pinyin, 4);
    codeInfo(w, s);
    w.i32(prevClose).u32(fiveDay);
}

// A head alone, with no body after it. Most cases of answer() fall back to it when the security is
// unknown or there is nothing to show.
std::string noData(std::string_view req) { return proto::answerHead(req, proto::NoData); }

// Turns elapsed trading seconds into a minute point, rounding up: 0 gives 0, 1 to 60 give 1, 61
// gives 2. Point 0 is therefore the opening instant alone.
int marketPoint(int elapsed) { return (elapsed + 59) / 60; }

} // namespace

// The market is shared with the caller and used without a null test, so it must be set. The
// options are kept as a copy.
QuoteService::QuoteService(std::shared_ptr<Market> market, ServiceOptions options)
    : m_market(std::move(market)), m_opt(options) {}

// Reduces a snapshot to one integer for the requested column. Ranking sorts by it and prints it;
// the real-time rows carry the value of column 10057. A column without a case of its own gets that
// same price change.
std::int32_t QuoteService::sortValue(const Security& s, const Snapshot& sn, std::uint32_t column) {
    // INT32_MIN marks "nothing traded". It must not reach the wire: writeRealTime and Ranking
    // replace it with 0.
    if (!sn.traded)
        return INT32_MIN;
    // A missing previous close counts as 1, which keeps the divisions below defined.
    double ref = sn.prevClose > 0 ? sn.prevClose : 1;
    std::uint32_t bids = 0, asks = 0;
    for (int i = 0; i < 5; ++i) {
        bids += sn.bidVol[i];
        asks += sn.askVol[i];
    }
    // Volume is divided by the lot size, except for an index, whose volume is taken as it is. A
    // lot size of 0 gives 0 lots.
    double lots = s.hand > 0 ? static_cast<double>(sn.volume) / (s.kind == Kind::Index ? 1 : s.hand) : 0;
    int total = m_market->exchangeOf(s).totalMinutes;
    switch (column) {
    case 10057:
        // Change against the previous close in thousandths of a percent: from 1000 to 1025 is 2.5
        // %, sent as 2500.
        return clampI32((sn.last - ref) / ref * 100000.0);
    case 10070:
        // The day's range in hundredths of a percent of the previous close: high 1030, low 1010,
        // close 1000 give 200.
        return clampI32((sn.high - sn.low) / ref * 10000.0);
    case 10051:
    case 10171:
        // For a money fund column 10171 is derived from the price, while column 10051 still falls
        // through to the volume.
        if (s.moneyFund() && column == 10171)
            return clampI32(sn.last * 0.000365 * 10000.0);
        return static_cast<std::int32_t>(std::min<std::uint64_t>(sn.volume, INT32_MAX));
    case 10060: {
        // Compares lots per minute so far with the daily average per minute, times 100. With
        // dailyLots 24000 over 240 minutes the average is 100; 6000 lots by minute 30 are 200 a
        // minute, so the result is 200. Without a daily average the result is 0.
        double perMinute = s.dailyLots / std::max(1, total);
        return perMinute > 0 ? clampI32(lots / std::max(1, sn.minute) / perMinute * 100.0) : 0;
    }
    case 10067:
        return clampI32(sn.amount / 10000.0);
    case 10172:
        return static_cast<std::int32_t>(std::min<std::uint32_t>(sn.openInterest, INT32_MAX));
    case 10071:
        // Bid volume against ask volume over five levels, from -10000 to 10000: bids 300 and asks
        // 100 give 5000. The cast to double comes before the subtraction because the unsigned
        // difference would wrap when asks exceed bids. An empty book gives 0.
        return bids + asks ? clampI32((static_cast<double>(bids) - asks) / (static_cast<double>(bids) + asks) * 10000.0) : 0;
    case 10122:
        // Turnover in percent, scaled by a million: 50000 traded of a capital of 10000000 is 0.5
        // %, sent as 500000.
        return s.capital > 0 ? clampI32(static_cast<double>(sn.volume) / s.capital * 100.0 * 1e6) : 0;
    case 10083:
        return clampI32(s.pe * 1000);
    case 10170:
        return sn.last;
    case 10158:
        // The same sum that writeRecord puts into an open-end fund's record, so the ranking and
        // the quote agree.
        return clampI32(sn.last + s.pe * 10000);
    default:
        return clampI32((sn.last - ref) / ref * 100000.0);
    }
}

// Writes the part of a quote whose layout depends on the kind, with no length or tag. The byte
// count of each branch is part of the protocol: it has to agree with proto::realTimeSize, which
// ReportData uses to fill the row of an unknown code, and must stay within the 112 bytes that
// Trend and HisTrend reserve.
void QuoteService::writeRecord(ByteWriter& w, const Security& s, const Snapshot& sn) {
    switch (s.kind) {
    case Kind::Index: {
        const Exchange& e = m_market->exchangeOf(s);
        MarketTime t = m_market->now(e);
        const Market::Breadth& b = m_market->breadth(e, t.day);
        // The breadth vectors are indexed by minute point; the index is held to the last entry in
        // case the clock gives a later point.
        std::size_t p = std::min<std::size_t>(static_cast<std::size_t>(marketPoint(t.elapsed)), b.rise.size() - 1);
        std::int32_t adl = 0;
        // Sums rise minus fall over the points up to now: rises 5, 7 and falls 3, 9 give 2, then
        // 0.
        for (std::size_t i = 0; i <= p; ++i)
            adl += b.rise[i] - b.fall[i];
        w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last);
        w.u32(clampU32(sn.volume)).f32(static_cast<float>(sn.amount));
        w.i16(b.rise[p]).i16(b.fall[p]);
        w.i32(b.members).u32(clampU32(sn.outside)).u32(clampU32(sn.inside));
        // Rise and fall counts stand twice in this record; both copies come from the same point p.
        w.i16(0).i16(b.lead[p]).i16(b.rise[p]).i16(b.fall[p]);
        w.u32(static_cast<std::uint32_t>(sn.prevClose)).zeros(6);
        w.i16(static_cast<std::int16_t>(b.members));
        w.i32(adl).zeros(12);
        w.i32(s.hand);
        break;
    }
    case Kind::Stock:
    case Kind::Fund:
    case Kind::Bond:
        w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last);
        w.u32(clampU32(sn.volume)).f32(static_cast<float>(sn.amount));
        // Five bid levels, then five ask levels, as price and volume pairs. They bring this record
        // to 112 bytes, the longest of the kinds.
        for (int i = 0; i < 5; ++i)
            w.i32(sn.bid[i]).u32(sn.bidVol[i]);
        for (int i = 0; i < 5; ++i)
            w.i32(sn.ask[i]).u32(sn.askVol[i]);
        w.i32(s.hand).i32(0);
        break;
    case Kind::HK:
        w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last);
        w.u32(clampU32(sn.volume)).f32(static_cast<float>(sn.amount));
        // Only the best bid and ask prices are sent for this kind, though the volumes of all five
        // levels follow.
        w.i32(sn.bid[0]).i32(sn.ask[0]).i32(0);
        for (int i = 0; i < 5; ++i)
            w.u32(sn.bidVol[i]);
        for (int i = 0; i < 5; ++i)
            w.u32(sn.askVol[i]);
        // No such count exists in the snapshot, so one from 1 to 30 is derived from the volume:
        // 5000 / 977 is 5, giving 6. An empty level stays 0. Here asks precede bids, the reverse
        // of the volume loops above.
        for (int i = 0; i < 5; ++i)
            w.u16(static_cast<std::uint16_t>(sn.askVol[i] ? 1 + (sn.askVol[i] / 977) % 30 : 0));
        for (int i = 0; i < 5; ++i)
            w.u16(static_cast<std::uint16_t>(sn.bidVol[i] ? 1 + (sn.bidVol[i] / 977) % 30 : 0));
        w.i32(0).i32(0).i32(0);
        break;
    case Kind::Futures:
    case Kind::Outer:
    case Kind::OpenFund: {
        // Open-end funds share the 96-byte layout of futures but reuse several slots, so each pair
        // of branches below must write the same number of bytes.
        bool fund = s.kind == Kind::OpenFund;
        // Average traded price scaled by the security's price unit; without volume it is 0, which
        // also avoids dividing by zero.
        std::int32_t vwap = sn.volume ? clampI32(sn.amount / static_cast<double>(sn.volume) / 10.0 * s.priceUnit) : 0;
        w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last);
        // For a fund the volume slot carries a sign-magnitude figure derived from the price,
        // filled for money funds only, and the open interest slot is 0.
        if (fund)
            w.i32(s.moneyFund() ? signMagnitude(sn.last * 0.000365 * 10000.0) : 0).u32(0);
        else
            w.u32(clampU32(sn.volume)).u32(sn.openInterest);
        // The slot of the best bid holds the fund's second price figure, the one column 10158
        // sorts by.
        if (fund)
            w.i32(clampI32(sn.last + s.pe * 10000)).u32(0).i32(0).u32(0);
        else
            w.i32(sn.bid[0]).u32(sn.bidVol[0]).i32(sn.ask[0]).u32(sn.askVol[0]);
        w.i32(sn.prevClose).i32(fund ? 0 : vwap).i32(0).i32(0).i32(0);
        w.i32(fund ? 0 : sn.upper).i32(fund ? 0 : sn.lower);
        w.i32(s.hand).u32(fund ? 0 : static_cast<std::uint32_t>(s.dailyLots * 2.5)).i32(0).i32(0).i32(0).i32(0);
        w.i32(sn.prevClose);
        break;
    }
    case Kind::Forex:
        // The shortest record, 24 bytes: no volume, no amount and only the best level.
        w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last).i32(sn.bid[0]).i32(sn.ask[0]);
        break;
    }
}

// A full quote row: 8 bytes of type and code, 24 bytes of common fields, then the record of the
// kind. ReportData counts on these 24 bytes when it fills in an unknown code.
void QuoteService::writeRealTime(ByteWriter& w, const Security& s, const Snapshot& sn, std::int32_t sort) {
    codeInfo(w, s);
    w.u16(static_cast<std::uint16_t>(sn.minute)).u16(static_cast<std::uint16_t>(sn.second));
    w.u32(sn.lastVolume).u32(clampU32(sn.outside)).u32(clampU32(sn.inside)).u32(static_cast<std::uint32_t>(sn.prevClose));
    w.i32(sort == INT32_MIN ? 0 : sort);
    writeRecord(w, s, sn);
}

// Builds the description of one market: a 32-byte head, an 80-byte row for each board and, if
// asked, the list of securities. The CRC covers all of these bytes, so a block with securities and
// one without have separate CRCs and a client has to keep them apart.
std::string QuoteService::initBlock(const Exchange& e, bool withStocks) {
    MarketTime t = m_market->now(e);
    ByteWriter w;
    // The last field, at offset 28, is the place of the CRC. It stays 0 until the rest is written.
    w.fixed(e.groupName, 20).u16(e.code).i16(static_cast<std::int16_t>(e.boards.size())).i32(t.date).u32(0);
    for (const Board& b : e.boards) {
        w.fixed(utf8ToGb(b.name), 20).u16(b.type).i16(static_cast<std::int16_t>(b.count)).i16(static_cast<std::int16_t>(b.first));
        // Two lookups: b.first is a position in e.members, and the entry there is an index into
        // securities(). The first member's price unit stands for the whole board, so a board needs
        // at least one member.
        w.i16(static_cast<std::int16_t>(m_market->securities()[static_cast<std::size_t>(e.members[static_cast<std::size_t>(b.first)])].priceUnit));
        w.i16(static_cast<std::int16_t>(e.totalMinutes)).i16(static_cast<std::int16_t>(marketPoint(t.elapsed)));
        // The row has room for 11 sessions of 4 bytes each. Unused ones are zeroed, which keeps
        // the row length the same for every market.
        for (std::size_t i = 0; i < 11; ++i) {
            if (i < e.sessions.size())
                w.i16(static_cast<std::int16_t>(e.sessions[i].open)).i16(static_cast<std::int16_t>(e.sessions[i].close));
            else
                w.zeros(4);
        }
        w.zeros(4);
    }
    if (withStocks) {
        w.i16(static_cast<std::int16_t>(e.members.size())).i16(0);
        // Written in the order of e.members, because each board's first and count refer to
        // positions in this list.
        for (int idx : e.members) {
            const Security& s = m_market->securities()[static_cast<std::size_t>(idx)];
            initInfo(w, s, m_market->prevClose(s), m_market->fiveDayLots(s));
        }
    }
    std::string b = w.take();
    ByteWriter crc;
    crc.raw(b);
    // The CRC is taken over the block while its own field is still 0 and only then patched in.
    // Taking it after the patch would give another value.
    crc.putU32(28, m_market->fileCrc(b));
    return crc.take();
}

// Appends the answers to one request. Most types yield one body, MarketInfo one for each market,
// and AutoPush or an unchanged file none at all. The vector should be empty on entry, since
// MarketInfo tests it to see whether it has produced anything.
void QuoteService::answer(std::string_view req, Session& session, std::vector<std::string>& out) {
    ByteReader r(req);
    Market& m = *m_market;
    const std::uint16_t type = r.u16(0);
    // Starts an answer of type t. The head takes 16 bytes, so the first body field is at offset
    // 16; counts known only after a loop are patched there.
    auto head = [&](std::uint16_t t) {
        ByteWriter w;
        w.raw(proto::answerHead(req, t));
        return w;
    };
    // Reads type and code at an offset. Null means either that the request is too short or that
    // the market doesn't know the code.
    auto codeAt = [&](std::size_t at) -> const Security* {
        if (!r.has(at, 8))
            return nullptr;
        return m.find(r.u16(at), r.slice(at + 2, 6));
    };
    // Codes of a list ask: as many as m_nSize says and the bytes hold.
    auto codeList = [&]() {
        // A negative count is taken as 0. A request that claims 50 codes but holds bytes for 3
        // yields 3.
        std::size_t n = static_cast<std::size_t>(std::max<int>(0, r.i16(16)));
        n = std::min(n, (req.size() - proto::kAskHead) / 8);
        return n;
    };

    switch (type) {
    case proto::InitData:
    case proto::OneInitData: {
        std::vector<const Exchange*> blocks;
        // An exact market code wins. Failing that, the first market equal in all but the low four
        // bits is taken, so 0x1201 finds a market with code 0x1200.
        if (type == proto::OneInitData) {
            std::uint16_t code = r.u16(20);
            const Exchange* best = nullptr;
            for (const Exchange& e : m.exchanges())
                if (e.code == code)
                    best = &e;
            for (const Exchange& e : m.exchanges())
                if (!best && (e.code & 0xFFF0) == (code & 0xFFF0))
                    best = &e;
            if (!best) {
                out.push_back(noData(req));
                return;
            }
            blocks.push_back(best);
        } else {
            for (const Exchange& e : m.exchanges())
                blocks.push_back(&e);
        }
        // Markets whose stored CRC is still right are left out.
        std::size_t n = std::min<std::size_t>(r.u16(20), (req.size() >= 24 ? req.size() - 24 : 0) / 8);
        ByteWriter w = head(type);
        w.i16(0).i16(0);
        int count = 0;
        for (const Exchange* e : blocks) {
            // The block has to be built even if it is then left out, because its CRC is only known
            // from the finished bytes. It is read back from offset 28.
            std::string b = initBlock(*e, true);
            std::uint32_t crc = ByteReader(b).u32(28);
            bool same = false;
            // Each row of the request is 8 bytes: the market code at its start and the stored CRC
            // at its fifth byte. One matching row is enough.
            for (std::size_t i = 0; i < n; ++i)
                same = same || (r.u16(24 + 8 * i) == e->code && r.u32(28 + 8 * i) == crc);
            if (same)
                continue;
            w.raw(b);
            ++count;
        }
        // If every market was left out, the client still gets an answer, with a count of 0 rather
        // than the no-data head.
        w.putI16(16, static_cast<std::int16_t>(count));
        out.push_back(w.take());
        return;
    }
    case proto::MarketInfo: {
        std::size_t n = std::min<std::size_t>(r.u16(20), (req.size() >= 24 ? req.size() - 24 : 0) / 8);
        for (const Exchange& e : m.exchanges()) {
            std::string b = initBlock(e, false);
            // An empty list asks for all markets. Otherwise a market is sent only if it is listed
            // and its stored CRC differs.
            bool listed = n == 0, same = false;
            for (std::size_t i = 0; i < n; ++i) {
                if (r.u16(24 + 8 * i) == e.code) {
                    listed = true;
                    same = r.u32(28 + 8 * i) == ByteReader(b).u32(28);
                }
            }
            if (!listed || same)
                continue;
            ByteWriter w = head(type);
            w.raw(b);
            out.push_back(w.take());
        }
        // Reached with nothing to send when no listed market is known or all stored CRCs match.
        if (out.empty())
            out.push_back(noData(req));
        return;
    }
    case proto::ReportData: {
        std::size_t n = codeList();
        ByteWriter w = head(type);
        w.i16(0).i16(0);
        int count = 0;
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = 20 + 8 * i;
            const Security* s = codeAt(at);
            if (!s) {
                // Unknown code: an empty record keeps the rows in step, when
                // its market's record size is known.
                int size = proto::realTimeSize(r.u16(at));
                // Without a record size the row can't be filled, and later rows would be misread,
                // so the list ends here. The rows before it are kept, and the count patched in
                // below covers only those.
                if (size == 0)
                    break;
                // Repeats the requested code and zeroes the rest: 24 bytes of common fields plus
                // the record, as long as a row from writeRealTime.
                w.raw(r.slice(at, 8)).zeros(24 + static_cast<std::size_t>(size));
            } else {
                Snapshot sn = m.snapshot(*s);
                writeRealTime(w, *s, sn, sortValue(*s, sn, 10057));
            }
            ++count;
        }
        w.putI16(16, static_cast<std::int16_t>(count));
        out.push_back(w.take());
        return;
    }
    case proto::AutoPush: {
        std::size_t n = codeList();
        // A new request replaces the old subscription. Clearing the push marks as well makes the
        // next push send each open code again, even if its quote hasn't changed.
        session.subscription.clear();
        session.pushed.clear();
        // push() has no request at hand, so the start of this one is kept to build its heads from.
        session.subscriptionHead = std::string(req.substr(0, proto::kDataHead));
        for (std::size_t i = 0; i < n && session.subscription.size() < 500; ++i) {
            std::string c(r.slice(20 + 8 * i, 8));
            // Unknown codes and repeats are dropped, and at most 500 are kept. The raw 8 bytes are
            // stored as they came, which is the form push() decodes.
            if (codeAt(20 + 8 * i) &&
                std::find(session.subscription.begin(), session.subscription.end(), c) == session.subscription.end())
                session.subscription.push_back(c);
        }
        return;
    }
    case proto::Ranking: {
        std::uint16_t rt = r.u16(20);
        // A page starts at row "first" and has at most 200 rows, whatever the client asks for.
        int first = r.u16(22), rows = std::min<int>(r.u16(24), 200);
        bool desc = r.u8(26) != 0;
        std::uint32_t column = r.u32(28);
        std::vector<const Security*> members;
        // This type ranks a named block. The name arrives in GB, possibly with a .blk ending that
        // is cut off before the lookup; an unknown name gives an empty ranking, not the no-data
        // answer.
        if (rt == 0x0400) {
            std::string name = gbToUtf8(r.text(40, 32));
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".blk") == 0)
                name.resize(name.size() - 4);
            if (const std::vector<int>* b = m.blockMembers(name))
                for (int idx : *b)
                    members.push_back(&m.securities()[static_cast<std::size_t>(idx)]);
        } else {
            for (const Security& s : m.securities()) {
                std::uint16_t t = s.type;
                bool match;
                // Has to be tested before the whole-market branch below, which would otherwise
                // take 0x0800 for a market code and match it literally.
                if (rt == 0x0800)
                    match = (t & 0xF000) == 0x1000 && !proto::isIndexType(t) && (t & 0xF) != 2 && s.kind == Kind::Stock;
                else if ((rt & 0x0FFF) == 0 && rt != 0x1000)
                    // A whole kind (Hong Kong, futures without the open-end funds, ...).
                    match = (t & 0xF000) == rt && (rt != 0x4000 || (t & 0xFFF0) != 0x4600);
                else if ((rt & 0xF000) != 0x1000 && (rt & 0xF) == 0)
                    // A whole market of a kind (all open-end funds 0x4600, all Hong Kong 0x2100).
                    match = (t & 0xFFF0) == (rt & 0xFFF0);
                else {
                    // Exchange digit 3 in the request stands for any non-zero digit, so 0x1301
                    // accepts both 0x1101 and 0x1201. Any other digit must be equal.
                    bool exch = (rt & 0x0F00) == 0x0300 ? (t & 0x0F00) != 0 : (t & 0x0F00) == (rt & 0x0F00);
                    // An index request accepts any index type; for the rest the low digit must
                    // match.
                    bool sub = proto::isIndexType(rt) ? proto::isIndexType(t) : (t & 0xF) == (rt & 0xF);
                    // The union A shares take in the small and growth boards.
                    if (rt == 0x1301)
                        sub = sub || t == 0x1206 || t == 0x120B;
                    match = (t & 0xF0F0) == (rt & 0xF0F0) && exch && sub;
                }
                if (match)
                    members.push_back(&s);
            }
        }
        // Key and snapshot are kept together so that the printed prices are those the row was
        // sorted by, even if the clock moves on during the loop.
        struct Row {
            const Security* s;
            Snapshot sn;
            std::int32_t key;
        };
        std::vector<Row> all;
        for (const Security* s : members) {
            Snapshot sn = m.snapshot(*s);
            all.push_back({s, sn, sortValue(*s, sn, column)});
        }
        // Stable, so securities with equal keys keep the order of the member list and don't trade
        // places for that reason between pages.
        std::stable_sort(all.begin(), all.end(), [desc](const Row& a, const Row& b) {
            bool ma = a.key == INT32_MIN, mb = b.key == INT32_MIN;
            // Untraded rows go last in both directions. Two of them compare as equal, which the
            // sort needs for a consistent order.
            if (ma || mb)
                return !ma && mb;  // nothing traded: last either way
            return desc ? a.key > b.key : a.key < b.key;
        });
        ByteWriter w = head(type);
        // With 205 members, first 200 and 50 rows asked for, 5 rows are sent. A start beyond the
        // end gives 0 rows, still with the total.
        int n = first < static_cast<int>(all.size()) ? std::min<int>(rows, static_cast<int>(all.size()) - first) : 0;
        w.i16(static_cast<std::int16_t>(n)).i16(static_cast<std::int16_t>(all.size()));
        for (int i = 0; i < n; ++i) {
            const Row& row = all[static_cast<std::size_t>(first + i)];
            const Security& s = *row.s;
            const Snapshot& sn = row.sn;
            codeInfo(w, s);
            w.fixed(s.nameGb, 16).i32(sn.prevClose).i32(row.key == INT32_MIN ? 0 : row.key);
            w.i32(sn.open).i32(sn.high).i32(sn.low).i32(sn.last);
            w.u32(s.kind == Kind::Forex ? 0 : clampU32(sn.volume));
            // For futures and outer markets this slot carries the open interest instead of the
            // amount.
            w.f32(s.kind == Kind::Futures || s.kind == Kind::Outer ? static_cast<float>(sn.openInterest) : static_cast<float>(sn.amount));
            w.i32(proto::isIndexType(s.type) ? 0 : sn.bid[0]).i32(proto::isIndexType(s.type) ? 0 : sn.ask[0]);
            w.u16(static_cast<std::uint16_t>(s.hand)).u16(0).u32(sn.lastVolume);
        }
        out.push_back(w.take());
        return;
    }
    case proto::SearchCode: {
        std::uint16_t dir = r.u16(18);
        ByteWriter w = head(type);
        // Two requests share this type. This one steps from a code to its neighbour in the same
        // market, 1 forward and 2 back; the other, below, searches by typed text.
        if (r.u16(8) == 1 && (dir == 1 || dir == 2)) {
            const Security* s = codeAt(20);
            if (!s) {
                w.u16(0).u16(0);
                out.push_back(w.take());
                return;
            }
            const Exchange& e = m.exchangeOf(*s);
            auto it = std::find(e.members.begin(), e.members.end(), s->index);
            std::size_t pos = static_cast<std::size_t>(it - e.members.begin());
            std::size_t k = e.members.size();
            // The step wraps around at both ends. Adding k before subtracting keeps the unsigned
            // value from going below zero: at position 0 of 5, stepping back gives (0 + 5 - 1) % 5
            // = 4.
            pos = dir == 1 ? (pos + 1) % k : (pos + k - 1) % k;
            const Security& t = m.securities()[static_cast<std::size_t>(e.members[pos])];
            w.u16(1).u16(0);
            initInfo(w, t, m.prevClose(t), m.fiveDayLots(t));
            out.push_back(w.take());
            return;
        }
        std::string text = r.text(22, 6);
        // Only the letters a to z are raised, for comparison with the pinyin field.
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        // The first character alone decides what is searched: "600" is matched against the codes,
        // "PF" against the pinyin.
        bool byCode = !text.empty() && text[0] >= '0' && text[0] <= '9';
        std::vector<const Security*> hits;
        for (const Security& s : m.securities()) {
            // Empty text finds nothing instead of matching everything, and the search stops at 30
            // hits in the market's own order.
            if (text.empty() || hits.size() >= 30)
                break;
            const std::string& field = byCode ? s.code : s.pinyin;
            if (field.compare(0, text.size(), text) == 0)
                hits.push_back(&s);
        }
        w.u16(static_cast<std::uint16_t>(hits.size())).u16(0);
        for (const Security* s : hits)
            initInfo(w, *s, m.prevClose(*s), m.fiveDayLots(*s));
        out.push_back(w.take());
        return;
    }
    case proto::CirculatingCapital: {
        const Security* s = codeAt(20);
        // The code may stand at offset 20 or at offset 8. If neither is known the answer is still
        // sent, with a count of 0 and a capital of 0.
        if (!s)
            s = codeAt(8);
        ByteWriter w = head(type);
        w.zeros(4).i32(s && s->capital > 0 ? 1 : 0).f32(s ? static_cast<float>(s->capital) : 0.0f);
        out.push_back(w.take());
        return;
    }
    // Four views of today's minutes. They share the count, the common fields and the quote record,
    // and differ only in the points that follow.
    case proto::Trend:
    case proto::TrendCompact:
    case proto::TrendSimplePrice:
    case proto::TrendSimpleVolume: {
        const Security* s = codeAt(20);
        if (!s) {
            out.push_back(noData(req));
            return;
        }
        MarketTime t = m.now(*s);
        std::vector<Point> pts = m.minutes(*s, t.day, t.elapsed);
        // Uses the day and time already read rather than asking the clock again, so that the quote
        // and the last point describe the same moment.
        Snapshot sn = m.snapshotAt(*s, t.day, t.elapsed);
        ByteWriter w = head(type);
        w.i16(static_cast<std::int16_t>(pts.size())).i16(0);
        w.u16(static_cast<std::uint16_t>(sn.minute)).u16(static_cast<std::uint16_t>(sn.second));
        w.u32(sn.lastVolume).u32(clampU32(sn.outside)).u32(clampU32(sn.inside)).u32(static_cast<std::uint32_t>(sn.prevClose)).i32(0);
        std::size_t slot = w.size();
        writeRecord(w, *s, sn);
        // Pads the record to 112 bytes so that the points start at the same offset for every kind:
        // a 24-byte currency record gets 88 zeros. A record longer than 112 would make this
        // unsigned difference wrap.
        w.zeros(112 - (w.size() - slot));
        if (type == proto::Trend) {
            for (const Point& p : pts)
                w.i32(p.price).u32(clampU32(p.cumVol));
        } else if (type == proto::TrendCompact) {
            // Prices are sent as 16-bit distances from the lowest one: 1000, 990, 1010 become base
            // 990 and 10, 0, 20. Distances are capped at 65535. At least one point is needed here,
            // since front() reads the first.
            std::int32_t base = pts.front().price;
            for (const Point& p : pts)
                base = std::min(base, p.price);
            w.i32(base).zeros(4);
            for (const Point& p : pts)
                w.u16(static_cast<std::uint16_t>(std::min(65535, (p.price - base)))).u32(clampU32(p.cumVol));
        } else if (type == proto::TrendSimplePrice) {
            w.zeros(8);
            for (const Point& p : pts)
                w.i32(p.price);
        } else {
            w.zeros(4).u32(0);
            for (const Point& p : pts)
                w.u32(clampU32(p.cumVol));
        }
        out.push_back(w.take());
        return;
    }
    case proto::BuySellPower: {
        const Security* s = codeAt(20);
        if (!s) {
            out.push_back(noData(req));
            return;
        }
        MarketTime t = m.now(*s);
        // One row for each minute point from 0 to now: 90 seconds into the session is point 2, so
        // there are 3 rows.
        int n = std::min(m.exchangeOf(*s).totalMinutes, marketPoint(t.elapsed)) + 1;
        ByteWriter w = head(type);
        w.i16(static_cast<std::int16_t>(n)).i16(0);
        std::uint32_t unit = s->hand > 0 ? static_cast<std::uint32_t>(s->hand) : 1u;
        for (int i = 0; i < n; ++i) {
            // The last row uses the current time instead of the full minute. At 90 seconds the
            // rows are taken at 0, 60 and 90, so no quote from the future is shown.
            Snapshot sn = m.snapshotAt(*s, t.day, std::min(i * 60, t.elapsed));
            std::uint64_t b = 0, a = 0;
            for (int k = 0; k < 5; ++k) {
                b += sn.bidVol[k];
                a += sn.askVol[k];
            }
            // Volumes of the five levels are summed and then converted to lots; without a lot size
            // the unit is 1.
            w.i32(static_cast<std::int32_t>(b / unit)).i32(static_cast<std::int32_t>(a / unit));
        }
        out.push_back(w.take());
        return;
    }
    case proto::HisTrend:
    case proto::HisTrendIndex: {
        const Security* s = codeAt(20);
        int d = Market::dayOfDate(r.i32(28));
        MarketTime t = s ? m.now(*s) : MarketTime{};
        // Refuses an unknown security, an unusable date, a day still to come and a day without
        // trading. The test of s comes first because the later ones depend on it.
        if (!s || d == INT_MIN || d > t.day || !m.tradedOn(*s, d)) {
            out.push_back(noData(req));
            return;
        }
        // A past day is shown in full, 240 minutes being 14400 seconds, but today only up to now.
        int elapsed = d == t.day ? t.elapsed : m.exchangeOf(*s).totalMinutes * 60;
        std::vector<Point> pts = m.minutes(*s, d, elapsed);
        Snapshot sn = m.snapshotAt(*s, d, elapsed);
        ByteWriter w = head(type);
        w.zeros(4).i32(sn.prevClose);
        std::size_t slot = w.size();
        writeRecord(w, *s, sn);
        w.zeros(112 - (w.size() - slot));
        w.i16(static_cast<std::int16_t>(pts.size())).i16(0);
        double sum = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // A plain running mean of the minute prices, not weighted by volume. With a previous
            // close of 1000 and prices 1000 and 1020 the second mean is 1010, about 100 in
            // hundredths of a percent. Only HisTrendIndex sends it.
            sum += pts[i].price;
            double avg = sum / static_cast<double>(i + 1);
            float lead = static_cast<float>((avg / std::max<std::int32_t>(1, sn.prevClose) - 1.0) * 10000.0);
            w.i32(pts[i].price).u32(clampU32(pts[i].cumVol)).f32(type == proto::HisTrendIndex ? lead : 0.0f).zeros(8);
        }
        out.push_back(w.take());
        return;
    }
    case proto::LimitTick: {
        const Security* s = codeAt(20);
        if (!s) {
            out.push_back(noData(req));
            return;
        }
        MarketTime t = m.now(*s);
        const DayData& dd = m.day(*s, t.day);
        // Counts the trades up to the current second; later ones in the day's data stay hidden.
        // The binary search needs the trades ordered by time.
        std::size_t visible = static_cast<std::size_t>(
            std::upper_bound(dd.trades.begin(), dd.trades.end(), t.elapsed, [](int e, const Trade& x) { return e < x.sec; }) -
            dd.trades.begin());
        std::size_t count = std::min<std::size_t>(r.u16(28), 500);
        std::uint16_t pos = r.u16(30);
        std::size_t from = 0, to = 0;
        // 0xFFFF asks for the first trades of the day. Any other value is how many of the newest
        // to skip: with 120 visible, position 20 and count 50, rows 50 to 99 are sent. Skipping
        // all of them gives an empty list.
        if (pos == 0xFFFF) {
            to = std::min(count, visible);
        } else if (pos < visible) {
            to = visible - pos;
            from = to > count ? to - count : 0;
        }
        ByteWriter w = head(type);
        w.i32(static_cast<std::int32_t>(to - from));
        for (std::size_t i = from; i < to; ++i) {
            const Trade& x = dd.trades[i];
            // The quotes around a trade are rebuilt from its side: for side 0 the price is the ask
            // and the bid lies one tick below; otherwise the price is the bid and the ask lies one
            // tick above.
            std::int32_t bid = x.side == 0 ? x.price - s->tick : x.price, ask = x.side == 0 ? x.price : x.price + s->tick;
            w.i16(static_cast<std::int16_t>(marketPoint(x.sec))).u8(x.side).u8(static_cast<std::uint8_t>(x.sec % 60));
            w.i32(x.price).u32(x.volume).i32(bid).i32(ask).u32(0);
        }
        out.push_back(w.take());
        return;
    }
    case proto::Lead:
    case proto::MajorIndexTrend:
    case proto::MajorIndexAdl:
    case proto::MajorIndexDuoKong:
    case proto::MajorIndexBuySell: {
        const Security* s = codeAt(20);
        // These types need an index, because the breadth figures and the unpadded index record
        // don't apply to other kinds.
        if (!s || s->kind != Kind::Index) {
            out.push_back(noData(req));
            return;
        }
        const Exchange& e = m.exchangeOf(*s);
        MarketTime t = m.now(e);
        std::vector<Point> pts = m.minutes(*s, t.day, t.elapsed);
        const Market::Breadth& b = m.breadth(e, t.day);
        Snapshot sn = m.snapshotAt(*s, t.day, t.elapsed);
        ByteWriter w = head(type);
        writeRecord(w, *s, sn);
        w.i16(static_cast<std::int16_t>(pts.size())).i16(0);
        std::int32_t adl = 0;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& p = pts[i];
            w.i32(p.price).u32(clampU32(p.cumVol));
            std::size_t k = std::min(i, b.rise.size() - 1);
            adl += b.rise[k] - b.fall[k];
            // Each point has price and volume first and then an addition of its type: 8 bytes, 4
            // for the running rise-minus-fall total, or nothing for MajorIndexTrend.
            switch (type) {
            case proto::Lead:
                w.i16(b.lead[k]).i16(b.rise[k]).i16(b.fall[k]).i16(0);
                break;
            case proto::MajorIndexAdl:
                w.i32(adl);
                break;
            case proto::MajorIndexDuoKong:
                w.i16(0).i16(b.rise[k]).i16(b.fall[k]).i16(0);
                break;
            case proto::MajorIndexBuySell:
                w.i32(clampI32(static_cast<double>(p.buy))).i32(clampI32(static_cast<double>(p.sell)));
                break;
            default:
                break;
            }
        }
        out.push_back(w.take());
        return;
    }
    case proto::DayData: {
        std::int16_t num = r.i16(20);
        std::int32_t begin = std::max(0, r.i32(24));
        int wanted = r.u16(28);
        std::int16_t period = r.i16(30);
        const Security* s = codeAt(32);
        bool adjusted = (r.u16(18) & 0x0020) != 0;
        // num has to be positive before it is used as a divisor below. Period 0x30 selects minute
        // bars, 0x10 day bars.
        if (!s || num <= 0 || (period != 0x10 && period != 0x30)) {
            out.push_back(noData(req));
            return;
        }
        // The wanted length counts base units, so 240 with num 5 is 48 bars. At least one bar is
        // given, which also requires maxBars to be 1 or more.
        int bars = std::clamp(wanted / num, 1, m_opt.maxBars);
        std::vector<Bar> series;
        int totalBars;
        if (period == 0x30) {
            totalBars = m.minuteBarCount(*s, num);
            // Pages are counted back from the newest bar: with 1000 bars, begin 100 and 200
            // wanted, bars 700 to 899 are sent. If begin reaches past the oldest bar the series
            // stays empty and becomes a no-data answer.
            int to = totalBars - begin;
            int from = std::max(0, to - bars);
            if (to > 0)
                series = m.minuteBars(*s, num, from, to - from, adjusted);
        } else {
            // All days are fetched and grouped before the page is cut. Cutting first would split a
            // week or month at the page edge.
            std::vector<Bar> days = m.dayBars(*s, adjusted);
            if (s->kind == Kind::OpenFund) {
                for (std::size_t i = 0; i < days.size(); ++i) {
                    // Change against the close "back" bars earlier, in millionths: 10000 to 10100
                    // gives 10000. Near the start of the series the first bar stands in for the
                    // missing one.
                    auto change = [&](std::size_t back) {
                        std::int32_t then = days[i >= back ? i - back : 0].close;
                        return signMagnitude((static_cast<double>(days[i].close) / std::max(1, then) - 1.0) * 1e6);
                    };
                    days[i].extra1 = change(21);
                    days[i].extra2 = s->moneyFund() ? signMagnitude(days[i].close * 0.000365 * 10000.0) : change(5);
                }
            }
            if (num == 1) {
                series = std::move(days);
            } else {
                // Weeks (7) and months (30) by the calendar, other counts by runs of days.
                int lastGroup = 0;
                for (std::size_t i = 0; i < days.size(); ++i) {
                    const Bar& d = days[i];
                    // Five day numbers make a week, and dropping the last two digits of the date
                    // leaves year and month. For other counts the runs begin at the oldest day, so
                    // the newest bar may cover fewer days.
                    int group = num == 7    ? Market::dayOfDate(d.date) / 5
                                : num == 30 ? d.date / 100
                                            : static_cast<int>(i) / num;
                    // The empty test is needed for the first day, whose group could happen to
                    // equal the initial 0.
                    if (series.empty() || group != lastGroup) {
                        series.push_back(d);
                    } else {
                        // The bar keeps the open of its first day and takes date, close and the
                        // fund figures from the latest, so those figures are the last day's and
                        // not sums.
                        Bar& b = series.back();
                        b.date = d.date;
                        b.high = std::max(b.high, d.high);
                        b.low = std::min(b.low, d.low);
                        b.close = d.close;
                        b.volume += d.volume;
                        b.amount += d.amount;
                        b.extra1 = d.extra1;
                        b.extra2 = d.extra2;
                    }
                    lastGroup = group;
                }
            }
            totalBars = static_cast<int>(series.size());
            int to = totalBars - begin;
            int from = std::max(0, to - bars);
            if (to <= 0)
                series.clear();
            else
                series = std::vector<Bar>(series.begin() + from, series.begin() + to);
        }
        if (series.empty()) {
            out.push_back(noData(req));
            return;
        }
        ByteWriter w = head(type);
        w.i32(static_cast<std::int32_t>(series.size()));
        for (const Bar& b : series) {
            w.i32(b.date).i32(b.open).i32(b.high).i32(b.low).i32(b.close);
            // For an open-end fund the two slots of amount and volume carry the change figures
            // computed above.
            if (s->kind == Kind::OpenFund)
                w.i32(b.extra1).u32(static_cast<std::uint32_t>(b.extra2));
            else
                // Volume in the unit of the real-time records (shares), the unit
                // the circulating capital is given in: turnover = volume / capital.
                w.i32(clampI32(b.amount / 1000.0)).u32(clampU32(b.volume));
            w.i32(0);
        }
        out.push_back(w.take());
        return;
    }
    case proto::F10List: {
        const Security* s = codeAt(20);
        std::vector<std::string> titles = s ? m.f10Titles(*s) : std::vector<std::string>{};
        if (titles.empty()) {
            out.push_back(noData(req));
            return;
        }
        ByteWriter w = head(type);
        w.u32(static_cast<std::uint32_t>(titles.size()));
        for (std::size_t i = 0; i < titles.size(); ++i) {
            ByteWriter item(256);
            // hhmmss: one item every quarter of an hour from 09:00.
            int minute = 540 + 15 * static_cast<int>(i);
            // The time is packed as decimal digits: item 5 is minute 615, sent as 101500.
            item.putI32(7, (minute / 60) * 10000 + (minute % 60) * 100);
            item.putRaw(11, utf8ToGb(titles[i]).substr(0, 64));
            w.raw(item.bytes());
        }
        out.push_back(w.take());
        return;
    }
    case proto::F10Content: {
        const Security* s = codeAt(20);
        // An unknown security and a text that isn't there both leave the string empty and lead to
        // the same no-data answer.
        std::string text = s ? utf8ToGb(m.f10Text(*s, r.i32(8))) : std::string();
        if (text.empty()) {
            out.push_back(noData(req));
            return;
        }
        ByteWriter w = head(type);
        w.u32(static_cast<std::uint32_t>(text.size())).raw(text);
        out.push_back(w.take());
        return;
    }
    case proto::ServerFile: {
        std::string name = r.text(228, 192);
        // One file name is served; another name leaves the data empty.
        std::string data = name == "Fund_Com_Class.ini" ? m.fundComClassFile() : std::string();
        if (data.empty()) {
            out.push_back(noData(req));
            return;
        }
        std::uint32_t crc = m.fileCrc(data);
        bool forced = r.u32(32) == 0;
        // If the client's CRC is current, nothing is sent at all, not even a no-data head. A zero
        // at offset 32 or the resend option overrides this.
        if (!forced && r.u32(20) == crc && !m_opt.resendUnchangedFiles)
            return;
        ByteWriter w = head(type);
        w.u32(crc).u32(0).u32(static_cast<std::uint32_t>(data.size())).zeros(196).fixed(name, 192);
        w.i32(static_cast<std::int32_t>(data.size())).raw(data);
        out.push_back(w.take());
        return;
    }
    case proto::ExternFile: {
        std::string nameGb = r.text(36, 256);
        std::string data = gbToUtf8(nameGb) == "block.def" ? m.blockDefFile() : std::string();
        if (data.empty()) {
            out.push_back(noData(req));
            return;
        }
        std::uint32_t crc = m.fileCrc(data);
        // The same silence for an unchanged file, but this request has no field to force sending.
        if (r.u32(24) == crc && !m_opt.resendUnchangedFiles)
            return;
        ByteWriter w = head(type);
        // Sends the name back in the bytes the client used; the UTF-8 form serves only for the
        // comparison.
        w.u16(r.u16(20)).u16(0).u32(crc).fixed(nameGb, 256).i32(static_cast<std::int32_t>(data.size())).raw(data);
        out.push_back(w.take());
        return;
    }
    case proto::FindCode: {
        ByteWriter w = head(type);
        // Returns the 8 code bytes as received, without looking them up.
        w.raw(r.slice(20, 8));
        out.push_back(w.take());
        return;
    }
    default:
        out.push_back(noData(req));
        return;
    }
}

// Builds one body with the subscribed codes that have something new, or an empty string if there
// is nothing to send. The session is const, yet its push marks are updated here, so each call
// affects what the next one returns.
std::string QuoteService::push(const Session& session) {
    if (session.subscription.empty())
        return {};
    ByteWriter w;
    w.raw(proto::answerHead(session.subscriptionHead, proto::AutoPush)).i32(0);
    int n = 0;
    for (const std::string& c : session.subscription) {
        ByteReader r(c);
        const Security* s = m_market->find(r.u16(0), r.slice(2, 6));
        if (!s)
            continue;
        MarketTime t = m_market->now(*s);
        Session::Pushed& mark = session.pushed[c];
        // A code seen for the first time isn't a new day; it gets its current quote instead of the
        // opening one.
        bool newDay = mark.seen && mark.day != t.day;
        mark.seen = true;
        mark.day = t.day;
        if (!t.open)
            continue;
        // The first push of a new day is its opening minute, second 0: the
        // intraday page starts the day on it.
        Snapshot sn = newDay ? m_market->snapshotAt(*s, t.day, 0) : m_market->snapshot(*s);
        // Condenses the fields whose change is worth a push: last price, volume, the best level
        // and the minute. Deeper levels and the seconds are left out, so a change in those alone
        // sends nothing, while a new minute normally does.
        std::uint64_t digest = static_cast<std::uint64_t>(sn.last) * 1000003u ^ sn.volume * 7919u ^
                               static_cast<std::uint64_t>(sn.bid[0]) << 20 ^ static_cast<std::uint64_t>(sn.ask[0]) << 40 ^
                               static_cast<std::uint64_t>(sn.bidVol[0]) * 31u ^ static_cast<std::uint64_t>(sn.askVol[0]) * 131u ^
                               static_cast<std::uint64_t>(sn.minute);
        // A new day is sent even if the digest equals the old one, since the client needs the
        // opening row.
        if (mark.sent && mark.digest == digest && !newDay)
            continue;  // nothing changed since the last push
        mark.digest = digest;
        mark.sent = true;
        writeRealTime(w, *s, sn, sortValue(*s, sn, 10057));
        ++n;
    }
    if (n == 0)
        return {};
    // Fills in the number of rows, known only now that closed markets and unchanged quotes have
    // been skipped.
    w.putI32(16, n);
    return w.take();
}

} // namespace quotesim
