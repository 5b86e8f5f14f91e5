/*
 * Serves the brokerage's clock interface from the quote market: each reading asks the shared
 * market afresh, while trading dates go straight to the calendar.
 */
#include "QuoteMarketClock.h"

#include "quotesim/Calendar.h"
#include "quotesim/Market.h"

namespace simlink {

QuoteMarketClock::QuoteMarketClock(std::shared_ptr<const quotesim::Market> market) : m_market(std::move(market)) {}

tradesim::ClockReading QuoteMarketClock::now() const {
    tradesim::ClockReading r;
    m_market->clock(r.date, r.seconds);
    return r;
}

bool QuoteMarketClock::isTradingDate(int yyyymmdd) const { return quotesim::calendar::isTradingDate(yyyymmdd); }

} // namespace simlink
