#pragma once
#include "tradesim/PriceSource.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quotesim {
class Market;
struct Security;
} // namespace quotesim

namespace simlink {

// The brokerage's prices taken from the quote simulator's market, so that a
// trading simulator and a quote simulator started from one seed (and one
// clock) agree: a code's quote is its real-time state at the market's clock.
// Shanghai and Shenzhen securities only, indexes left out (nothing to order).
class QuoteMarketPrices : public tradesim::PriceSource {
public:
    explicit QuoteMarketPrices(std::shared_ptr<quotesim::Market> market);

    // Nothing for an unknown code and for a security without a deal today
    // (suspended): the brokerage then takes no order for it.
    std::optional<tradesim::PriceQuote> quote(const std::string& code) override;
    // An open-end fund's net value of a trading day up to today.
    std::optional<long long> fundNav(const std::string& code, int yyyymmdd) override;

    quotesim::Market& market() { return *m_market; }
    // Price decimals of a security: its price unit over its tick.
    static int decimalsOf(const quotesim::Security& s);

private:
    std::shared_ptr<quotesim::Market> m_market;
    std::map<std::string, int> m_byCode; // code -> security index
    std::map<std::string, int> m_funds;  // open-end fund code -> security index
};

} // namespace simlink
