/*
 * Keeps a stock record and an array of 32-bit values, with the array's pointer and count changed
 * together. The record and the values are independent: setting a code never touches the values.
 */
#include "base/QPVUserReportData.h"

#include <cstring>
#include <new>

#include "base/QPVVraFunc.h"

void QPVUserReportData::UserReportData_() {
    std::memset(&Stock, 0, sizeof(Stock));
    m_pValue.reset();
    m_nValues = 0;
}

void QPVUserReportData::Delete() {
    m_pValue.reset();
    m_nValues = 0;
}

void QPVUserReportData::Empty() {
    Delete();
    UserReportData_();
}

void QPVUserReportData::Data(int32_t n) {
    Delete();
    if (n < 1)
        return;
    // The trailing () zeroes the values; a failed allocation gives null and thus count 0.
    m_pValue.reset(new (std::nothrow) int32_t[static_cast<std::size_t>(n)]());
    m_nValues = m_pValue ? n : 0;
}

void QPVUserReportData::SetStockCode(const CodeInfo& code) {
    if (std::memcmp(&Stock.m_ciStockCode, &code, sizeof(CodeInfo)) == 0)
        return;
    std::memset(&Stock, 0, sizeof(Stock));
    Stock.m_ciStockCode = code;
}

QPVCHqDataBuffer QPVUserReportData::GetStockCode() const {
    return GetCodeInfoCode(Stock.m_ciStockCode);
}

QPVCHqDataBuffer QPVUserReportData::GetStockName() const {
    return GetStockInfoName(Stock);
}
