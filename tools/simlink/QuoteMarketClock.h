#pragma once
#include "tradesim/SessionClock.h"

#include <memory>

namespace quotesim {
class Market;
} // namespace quotesim

namespace simlink {

// The brokerage's clock and calendar taken from the quote simulator's
// market: one simulated clock (--date, --time, --speed) and one holiday list
// for both simulators.
class QuoteMarketClock : public tradesim::SessionClock {
public:
    explicit QuoteMarketClock(std::shared_ptr<const quotesim::Market> market);
    tradesim::ClockReading now() const override;
    bool isTradingDate(int yyyymmdd) const override;

private:
    std::shared_ptr<const quotesim::Market> m_market;
};

} // namespace simlink
