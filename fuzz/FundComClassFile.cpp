// The fund company file comes from the quote server: any bytes must parse
// without reading past them, every kept field must fit its record, and the
// list must never show more than its cap whatever is chosen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "screens/fund/QPVFundComClassFile.h"
#include "screens/fund/QPVFundListModel.h"
#include "screens/fund/QPVFundTextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    QPVFundListModel m;
    if (!m.Load(in)) {
        if (m.HasCompanies() || !m.CompanyNames().empty())
            std::abort();
        return 0;
    }
    if (m.CompanyNames().size() != m.companies().size() + 1)
        std::abort();
    for (const QPVFundCompany& c : m.companies()) {
        if (c.m_strName.empty())
            std::abort();
        for (const StockInitInfo& f : c.m_ayFund) {
            std::string_view name(f.m_cStockName, strnlen(f.m_cStockName, sizeof(f.m_cStockName)));
            if (QPVGbkCut(name, sizeof(f.m_cStockName)) != name || f.m_lPrevClose != 0 || f.m_l5DayVol != 0)
                std::abort();
            (void)QPVFundName(f);
            (void)QPVFundCode(f);
        }
    }
    const int nCompanies = static_cast<int>(m.CompanyNames().size());
    for (int c = -1; c <= nCompanies && c < 4; ++c) {
        m.SelectCompany(c);
        for (int k = -1; k <= 5; ++k) {
            m.SelectMarket(k);
            if (m.Rows().size() > QPVFundListModel::kMaxRows)
                std::abort();
            const uint16_t type = QPVFundListModel::MarketTypeOf(k);
            for (const auto& r : m.Rows()) {
                if (type != 0 && m.Fund(r).m_ciStockCode.m_cCodeType != type)
                    std::abort();
            }
        }
    }
    return 0;
}
