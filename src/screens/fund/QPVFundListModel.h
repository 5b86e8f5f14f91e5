#pragma once
// What the open-end fund list shows: the companies of the stored company file,
// the categories, the two choices and the rows they select. No screen state,
// so the filter can be checked and measured on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screens/fund/QPVFundComClassFile.h"

class QPVFundListModel {
public:
    static constexpr std::size_t kMaxRows = 101;

    struct Row {
        int m_nCompany; // index into companies()
        int m_nFund;    // index into that company's funds
    };

    QPVFundListModel();

    // Rebuilds from the file's bytes: choices reset to -1, rows emptied. False
    // (and no companies) when the data is empty or holds no company.
    bool Load(std::string_view data);
    void Clear();
    bool HasCompanies() const { return !m_ayCompanies.empty(); }

    // "所有公司" then the companies in file order.
    const std::vector<std::string>& CompanyNames() const { return m_ayCompanyName; }
    const std::vector<std::string>& MarketTypeNames() const { return m_ayMarketType; }
    const std::vector<QPVFundCompany>& companies() const { return m_ayCompanies; }

    int SelectedCompany() const { return m_nSelectCompany; }
    int SelectedMarket() const { return m_nSelectMarket; }
    // Picker results: false when the row is already chosen (nothing refreshed).
    bool SelectCompany(int nRow);
    bool SelectMarket(int nRow);

    const std::vector<Row>& Rows() const { return m_ayRows; }
    const StockInitInfo& Fund(const Row& row) const;

    // Market type of a category index; 0 = every fund.
    static uint16_t MarketTypeOf(int nCategory);

private:
    void Reflush();

    std::vector<std::string> m_ayMarketType;
    std::vector<std::string> m_ayCompanyName;
    std::vector<QPVFundCompany> m_ayCompanies;
    int m_nSelectMarket = -1;
    int m_nSelectCompany = -1;
    std::vector<Row> m_ayRows;
};
