#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCHqDataBuffer.h"

// Which list a report page shows.
class QPVReportInfo {
public:
    std::unique_ptr<QPVCHqDataBuffer> m_strName; // created on first use
    int16_t m_nReportType = -1;                  // market or category code (cut to 16 bits)
    int16_t m_nPageItem = -1;
    int16_t m_nPageType = -1; // 0 report, 1 ranking, 2 special, 3 own stocks, 4 block
    int16_t m_nCurReportType = -1;
    std::unique_ptr<QPVCHqDataBuffer> m_strFileName; // created on first use

    QPVReportInfo() = default;
    QPVReportInfo(const QPVReportInfo& other) { CopyData(&other); }
    QPVReportInfo& operator=(const QPVReportInfo& other) {
        if (this != &other)
            CopyData(&other);
        return *this;
    }

    bool IsValid() const { return m_nPageItem >= 0 && m_nPageType >= 0 && m_nCurReportType >= 0; }
    bool IsReport() const { return m_nPageType == 0; }
    bool IsPaiming() const { return m_nPageType == 1; }
    bool IsSpacial() const { return m_nPageType == 2; }
    bool IsUserStock() const { return m_nPageType == 3; }
    bool IsUserBlock() const { return m_nPageType == 4; }
    bool IsRecent() const { return m_nPageType == 4 && m_nCurReportType == 3; }

    void Empty();
    // Name and file name are copied with QPVCHqDataBuffer::Copy: a missing or
    // empty source leaves the stored one as it is.
    void SetData(const QPVCHqDataBuffer* pName, int32_t nMarket, int32_t nPageItem, int32_t nPageType,
                 int32_t nCurType, const QPVCHqDataBuffer* pFileName);
    void CopyData(const QPVReportInfo* pOther);
};
