/*
 * Builds the brokerage's fund companies and funds in one pass over the market's securities, adding
 * a company when its first fund turns up.
 */
#include "QuoteMarketFunds.h"

#include "quotesim/Market.h"

#include <algorithm>
#include <string>

namespace simlink {

QuoteMarketFunds QuoteMarketFunds::of(quotesim::Market& market) {
    QuoteMarketFunds out;
    for (const auto& s : market.securities()) {
        if (s.kind != quotesim::Kind::OpenFund)
            continue;
        // The same grouping as the market's "Fund_Com_Class.ini".
        std::string company = s.name.substr(0, 6) + "基金";
        auto it = std::find_if(out.companies.begin(), out.companies.end(),
                               [&](const tradesim::Brokerage::FundCompany& c) { return c.name == company; });
        if (it == out.companies.end()) {
            // The size is read before the push, so codes run 90, 91, 92 in order of first
            // appearance.
            out.companies.push_back({std::to_string(90 + out.companies.size()), company});
            // Growing the vector can invalidate the old iterator.
            it = out.companies.end() - 1;
        }
        tradesim::Brokerage::Fund f;
        f.code = s.code;
        f.name = s.name;
        f.company = it->code;
        f.state = "正常";
        f.nav = market.prevClose(s);
        out.funds.push_back(f);
    }
    return out;
}

} // namespace simlink
