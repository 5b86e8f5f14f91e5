#pragma once
#include "tradesim/Brokerage.h"

#include <vector>

namespace quotesim {
class Market;
} // namespace quotesim

namespace simlink {

// The open-end funds of the quote market as the brokerage sells them: the
// companies of "Fund_Com_Class.ini" (a fund's company is its name's first
// word), numbered 90, 91, ... in the file's order, and every fund with its
// code, name, company and latest net value.
struct QuoteMarketFunds {
    std::vector<tradesim::Brokerage::FundCompany> companies;
    std::vector<tradesim::Brokerage::Fund> funds;

    static QuoteMarketFunds of(quotesim::Market& market);
};

} // namespace simlink
