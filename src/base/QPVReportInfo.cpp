/*
 * Fills, clears and copies the description of a report page. CopyData passes through SetData, so
 * both follow the same rules for strings and codes.
 */
#include "base/QPVReportInfo.h"

void QPVReportInfo::Empty() {
    if (m_strName)
        m_strName->Empty();
    if (m_strFileName)
        m_strFileName->Empty();
    m_nReportType = m_nPageItem = m_nPageType = m_nCurReportType = -1;
}

void QPVReportInfo::SetData(const QPVCHqDataBuffer* pName, int32_t nMarket, int32_t nPageItem,
                            int32_t nPageType, int32_t nCurType, const QPVCHqDataBuffer* pFileName) {
    if (!m_strName)
        m_strName = std::make_unique<QPVCHqDataBuffer>();
    m_strName->Copy(pName);
    // The cast keeps the low 16 bits, so 65537 is stored as 1.
    m_nReportType = static_cast<int16_t>(nMarket);
    m_nPageItem = static_cast<int16_t>(nPageItem);
    m_nPageType = static_cast<int16_t>(nPageType);
    m_nCurReportType = static_cast<int16_t>(nCurType);
    if (!m_strFileName)
        m_strFileName = std::make_unique<QPVCHqDataBuffer>();
    m_strFileName->Copy(pFileName);
}

void QPVReportInfo::CopyData(const QPVReportInfo* pOther) {
    if (!pOther || pOther == this)
        return;
    // A name the source lacks does not erase the one held here; call Empty first if no old text
    // may remain.
    SetData(pOther->m_strName.get(), pOther->m_nReportType, pOther->m_nPageItem, pOther->m_nPageType,
            pOther->m_nCurReportType, pOther->m_strFileName.get());
}
