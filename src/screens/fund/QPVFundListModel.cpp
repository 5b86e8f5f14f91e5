/*
 * Holds the parsed fund companies and the list of funds that match a chosen company and category.
 * Load fills the companies and leaves both selections unset; SelectCompany and SelectMarket then
 * rebuild the rows through Reflush. A row stores only a company index and a fund index, which Fund
 * resolves to the record.
 */
#include "screens/fund/QPVFundListModel.h"

QPVFundListModel::QPVFundListModel()
    : m_ayMarketType{"全部分类", "股票型", "债券型", "混合型", "货币型"} {}

void QPVFundListModel::Clear() {
    m_ayCompanyName.clear();
    m_ayCompanies.clear();
    // With both selections at -1, Reflush gives no rows until a company and a category have been
    // chosen. It also makes the first choice of row 0 count as a change.
    m_nSelectMarket = -1;
    m_nSelectCompany = -1;
    m_ayRows.clear();
}

bool QPVFundListModel::Load(std::string_view data) {
    Clear();
    if (data.empty()) {
        return false;
    }
    m_ayCompanies = QPVParseFundComClass(data);
    if (m_ayCompanies.empty()) {
        return false;
    }
    m_ayCompanyName.reserve(m_ayCompanies.size() + 1);
    // Entry 0 stands for all companies, so company n of this list is m_ayCompanies[n - 1].
    m_ayCompanyName.emplace_back("所有公司");
    for (const QPVFundCompany& c : m_ayCompanies) {
        m_ayCompanyName.push_back(c.m_strName);
    }
    return true;
}

bool QPVFundListModel::SelectCompany(int nRow) {
    // Choosing the same row again leaves the rows alone; false tells the caller that nothing
    // changed.
    if (nRow == m_nSelectCompany) {
        return false;
    }
    m_nSelectCompany = nRow;
    Reflush();
    return true;
}

bool QPVFundListModel::SelectMarket(int nRow) {
    if (nRow == m_nSelectMarket) {
        return false;
    }
    m_nSelectMarket = nRow;
    Reflush();
    return true;
}

uint16_t QPVFundListModel::MarketTypeOf(int nCategory) {
    // Categories 1 to 4 become 0x4601 to 0x4604. Category 0 gives 0, which Reflush takes as no
    // filter.
    return nCategory >= 1 && nCategory <= 4 ? static_cast<uint16_t>(0x4600 + nCategory) : 0;
}

const StockInitInfo& QPVFundListModel::Fund(const Row& row) const {
    // There is no range check, so the row must come from the present m_ayRows. Clear and Load
    // replace the companies, which ends the use of old rows and references.
    return m_ayCompanies[static_cast<std::size_t>(row.m_nCompany)].m_ayFund[static_cast<std::size_t>(row.m_nFund)];
}

void QPVFundListModel::Reflush() {
    m_ayRows.clear();
    if (m_nSelectCompany < 0 || m_nSelectMarket < 0 ||
        static_cast<std::size_t>(m_nSelectCompany) >= m_ayCompanyName.size() ||
        static_cast<std::size_t>(m_nSelectMarket) >= m_ayMarketType.size()) {
        return;
    }
    const uint16_t type = MarketTypeOf(m_nSelectMarket);
    // "所有公司" walks the companies in file order, so the rows are the same on every run.
    const int first = m_nSelectCompany == 0 ? 0 : m_nSelectCompany - 1;
    const int last = m_nSelectCompany == 0 ? static_cast<int>(m_ayCompanies.size()) : m_nSelectCompany;
    // Both loops test kMaxRows, so the list stops at the cap even in the middle of a company.
    for (int c = first; c < last && m_ayRows.size() < kMaxRows; ++c) {
        const auto& funds = m_ayCompanies[static_cast<std::size_t>(c)].m_ayFund;
        for (std::size_t f = 0; f < funds.size() && m_ayRows.size() < kMaxRows; ++f) {
            if (type == 0 || funds[f].m_ciStockCode.m_cCodeType == type) {
                m_ayRows.push_back({c, static_cast<int>(f)});
            }
        }
    }
}
