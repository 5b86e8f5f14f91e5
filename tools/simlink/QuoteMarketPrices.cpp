#include "QuoteMarketPrices.h"

#include "quotesim/Market.h"

#include <algorithm>
#include <climits>

namespace simlink {

namespace {

// The exchanges the brokerage trades on, in the quote market's table.
constexpr int kShanghai = 0;
constexpr int kShenzhen = 1;

} // namespace

QuoteMarketPrices::QuoteMarketPrices(std::shared_ptr<quotesim::Market> market) : m_market(std::move(market)) {
    for (const auto& s : m_market->securities()) {
        if (s.kind == quotesim::Kind::OpenFund)
            m_funds.emplace(s.code, s.index);
        if ((s.exchange != kShanghai && s.exchange != kShenzhen) || s.kind == quotesim::Kind::Index)
            continue;
        m_byCode.emplace(s.code, s.index);
    }
}

int QuoteMarketPrices::decimalsOf(const quotesim::Security& s) {
    int decimals = 0;
    for (std::int32_t unit = s.priceUnit; unit >= 10 && unit % 10 == 0; unit /= 10)
        ++decimals;
    for (std::int32_t tick = s.tick; decimals > 0 && tick >= 10 && tick % 10 == 0; tick /= 10)
        --decimals;
    return decimals;
}

std::optional<long long> QuoteMarketPrices::fundNav(const std::string& code, int yyyymmdd) {
    auto it = m_funds.find(code);
    if (it == m_funds.end())
        return std::nullopt;
    const quotesim::Security& s = m_market->securities()[static_cast<std::size_t>(it->second)];
    int d = quotesim::Market::dayOfDate(yyyymmdd);
    if (d == INT_MIN || d > m_market->now(s).day || d < m_market->firstHistoryDay())
        return std::nullopt;
    // Net values are kept in 1/10000 yuan, as the brokerage counts.
    return static_cast<long long>(m_market->day(s, d).close) * 10000 / std::max(1, s.priceUnit);
}

std::optional<tradesim::PriceQuote> QuoteMarketPrices::quote(const std::string& code) {
    auto it = m_byCode.find(code);
    if (it == m_byCode.end())
        return std::nullopt;
    const quotesim::Security& s = m_market->securities()[static_cast<std::size_t>(it->second)];
    quotesim::Snapshot sn = m_market->snapshot(s);
    if (!sn.traded)
        return std::nullopt;

    const double unit = s.priceUnit > 0 ? static_cast<double>(s.priceUnit) : 1000.0;
    auto yuan = [unit](std::int32_t raw) { return static_cast<double>(raw) / unit; };
    tradesim::PriceQuote q;
    q.name = s.name;
    q.decimals = decimalsOf(s);
    q.prevClose = yuan(sn.prevClose);
    q.open = yuan(sn.open);
    q.high = yuan(sn.high);
    q.low = yuan(sn.low);
    q.last = yuan(sn.last);
    q.upper = yuan(sn.upper);
    q.lower = yuan(sn.lower);
    q.lastVolume = sn.lastVolume;
    // A deal moves the day's volume; a new day moves the reference.
    q.book = (static_cast<std::uint64_t>(sn.prevClose) << 40) ^ (sn.volume + 1) ^
             (static_cast<std::uint64_t>(sn.minute * 60 + sn.second) << 20);
    for (int k = 0; k < 5; ++k) {
        q.bid[k] = yuan(sn.bid[k]);
        q.bidVolume[k] = sn.bidVol[k];
        q.ask[k] = yuan(sn.ask[k]);
        q.askVolume[k] = sn.askVol[k];
    }
    // At the upper limit with nobody selling the book has no first ask; it
    // shows the limit itself with no volume (the only price a buy may name
    // there), which the brokerage reads as "no seller" and rests the order.
    if (sn.ask[0] <= 0) {
        q.ask[0] = yuan(sn.upper > 0 ? sn.upper : sn.last);
        q.askVolume[0] = 0;
    }
    return q;
}

} // namespace simlink
