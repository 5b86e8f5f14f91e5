#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCHqDataBuffer.h"
#include "protocol/QPVhqstruct.h"

// One row of a quote list: its stock record and the 32-bit values behind its columns.
class QPVUserReportData {
public:
    StockUserInfo Stock{};

    QPVUserReportData() = default;
    QPVUserReportData(const QPVUserReportData&) = delete;
    QPVUserReportData& operator=(const QPVUserReportData&) = delete;

    // The values (NULL when none) and how many there are.
    int32_t* pValue() const { return m_pValue.get(); }
    int32_t GetValueCount() const { return m_nValues; }

    // Zero record, no values.
    void UserReportData_();
    void Delete();
    void Empty();
    // n zeroed values in place of the old ones (none for n < 1).
    void Data(int32_t n);
    void SetStockInfo(const StockUserInfo& info) { Stock = info; }
    // A different code (type and six bytes) clears the whole record first.
    void SetStockCode(const CodeInfo& code);
    void SetPreClose(int32_t n) { Stock.m_lPrevClose = n; }
    bool IsStock() const { return Stock.m_lPrevClose != 0; }
    QPVCHqDataBuffer GetStockCode() const;
    QPVCHqDataBuffer GetStockName() const;

private:
    std::unique_ptr<int32_t[]> m_pValue;
    int32_t m_nValues = 0;
};
