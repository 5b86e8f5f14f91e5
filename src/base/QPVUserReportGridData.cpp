/*
 * Stores a grid of report cells row by row in one buffer that can be larger than the grid in use.
 * InitSize and SetSize set the dimensions and reset the cells; the accessors then go through a
 * range check, so reads outside the grid get a default and writes there do nothing. Resizing can
 * move or clear the buffer, so cell pointers from GetDataAt must not be kept across it.
 */
#include "base/QPVUserReportGridData.h"

#include <cstring>
#include <new>

namespace {

bool CellCount(int32_t nRow, int32_t nCol, int32_t& out) {
    if (nRow <= 0 || nCol <= 0)
        return false;
    // Multiplied in 64 bits so that the limit can be tested: 50000 x 50000 is 2500000000, above
    // INT32_MAX, and is refused.
    const int64_t n = int64_t{nRow} * nCol;
    if (n > INT32_MAX)
        return false;
    out = static_cast<int32_t>(n);
    return true;
}

} // namespace

void QPVUserReportGridData::ResetCells(int32_t nRow, int32_t nCol) {
    // The whole buffer is zeroed, spare cells included, but only cells in use get the colour -1.
    // The buffer must already hold nRow x nCol cells.
    std::memset(m_pData.data(), 0, m_pData.size() * sizeof(ReportContent));
    const std::size_t used = static_cast<std::size_t>(nRow) * static_cast<std::size_t>(nCol);
    for (std::size_t i = 0; i < used && i < m_pData.size(); ++i)
        m_pData[i].m_lColor = -1;
    m_nRow = nRow;
    m_nCol = nCol;
}

void QPVUserReportGridData::InitSize(int32_t nRow, int32_t nCol) {
    int32_t cells = 0;
    if (!CellCount(nRow, nCol, cells))
        return;
    // The old cells are freed before the new ones are allocated, so a failed allocation leaves an
    // empty grid. A refused size has returned earlier and changes nothing.
    Empty();
    try {
        m_pData.resize(static_cast<std::size_t>(cells));
    } catch (const std::bad_alloc&) {
        Empty();
        return;
    }
    m_nMaxSize = cells;
    ResetCells(nRow, nCol);
}

void QPVUserReportGridData::SetSize(int32_t nRow, int32_t nCol) {
    int32_t cells = 0;
    if (!CellCount(nRow, nCol, cells))
        return;
    // Reuses the buffer when it is large enough: one of 50 cells serves 4 x 12 = 48 without
    // allocating. The old contents are cleared all the same.
    if (IsValid() && m_nMaxSize >= cells) {
        ResetCells(nRow, nCol);
        return;
    }
    std::vector<ReportContent> grown;
    try {
        grown.resize(static_cast<std::size_t>(cells));
    } catch (const std::bad_alloc&) {
        // Unlike InitSize, a failure here keeps the old grid and its contents.
        return;
    }
    m_pData = std::move(grown);
    m_nMaxSize = cells;
    ResetCells(nRow, nCol);
}

void QPVUserReportGridData::Empty() {
    m_pData.clear();
    m_pData.shrink_to_fit();
    m_nRow = m_nCol = m_nMaxSize = 0;
}

void QPVUserReportGridData::ClearData(int32_t nRow) {
    if (!IsValid())
        return;
    // A row outside the grid, such as -1, falls through and clears all cells in use. Colours
    // become 0 here, not -1 as after a resize.
    if (nRow >= 0 && nRow < m_nRow) {
        std::memset(&m_pData[Index(nRow, 0)], 0, static_cast<std::size_t>(m_nCol) * sizeof(ReportContent));
        return;
    }
    const std::size_t used = static_cast<std::size_t>(m_nRow) * static_cast<std::size_t>(m_nCol);
    std::memset(m_pData.data(), 0, used * sizeof(ReportContent));
}

void QPVUserReportGridData::SetDataEmptyAt(int32_t nRow, int32_t nCol) {
    if (InRange(nRow, nCol))
        ReportContentEmpty(&m_pData[Index(nRow, nCol)]);
}

ReportContent* QPVUserReportGridData::GetDataAt(int32_t nRow, int32_t nCol) {
    return InRange(nRow, nCol) ? &m_pData[Index(nRow, nCol)] : nullptr;
}

const ReportContent* QPVUserReportGridData::GetDataAt(int32_t nRow, int32_t nCol) const {
    return InRange(nRow, nCol) ? &m_pData[Index(nRow, nCol)] : nullptr;
}

int32_t QPVUserReportGridData::GetColorDataAt(int32_t nRow, int32_t nCol) const {
    const ReportContent* cell = GetDataAt(nRow, nCol);
    return cell ? cell->m_lColor : -1;
}

int QPVUserReportGridData::IsChangeAt(int32_t nRow, int32_t nCol) const {
    const ReportContent* cell = GetDataAt(nRow, nCol);
    return cell ? cell->m_cChange : 0;
}

void QPVUserReportGridData::SetChangeAt(int nFlag, int32_t nRow, int32_t nCol) {
    // Only the low 8 bits are kept, so a flag of 256 would be stored as 0.
    if (ReportContent* cell = GetDataAt(nRow, nCol))
        cell->m_cChange = static_cast<uint8_t>(nFlag);
}

void QPVUserReportGridData::SetColorDataAt(int32_t nColor, int32_t nRow, int32_t nCol) {
    if (ReportContent* cell = GetDataAt(nRow, nCol))
        cell->m_lColor = nColor;
}

void QPVUserReportGridData::SetDataAt(const ReportContent* pCell, int32_t nRow, int32_t nCol) {
    ReportContent* cell = GetDataAt(nRow, nCol);
    // Copies the entire cell, so its colour and change flag are replaced along with the text.
    if (cell && pCell)
        std::memcpy(cell, pCell, sizeof(ReportContent));
}

void QPVUserReportGridData::SetContentDataAt(const char* szText, int32_t nRow, int32_t nCol) {
    ReportContent* cell = GetDataAt(nRow, nCol);
    if (cell && szText)
        ReportContentSetChar(cell, szText);
}

void QPVUserReportGridData::SetDataAt(const char* szText, int32_t nColor, int32_t nRow, int32_t nCol) {
    ReportContent* cell = GetDataAt(nRow, nCol);
    // A null text leaves the colour unchanged too.
    if (!cell || !szText)
        return;
    ReportContentSetChar(cell, szText);
    cell->m_lColor = nColor;
}

void QPVUserReportGridData::SetAndChangeDataAt(const char* szText, int32_t nColor, int32_t nRow,
                                               int32_t nCol) {
    ReportContent* cell = GetDataAt(nRow, nCol);
    if (!cell || !szText)
        return;
    ReportContentSetAndCmpChar(cell, szText);
    cell->m_lColor = nColor;
}
