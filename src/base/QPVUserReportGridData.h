#pragma once
#include <cstdint>
#include <vector>

#include "base/ReportContent.h"

// The text grid of a quote list: rows x columns of cells, row-major. Every
// cell operation ignores an address out of range (or answers its default).
class QPVUserReportGridData {
public:
    QPVUserReportGridData() = default;

    bool IsValid() const { return !m_pData.empty(); }
    int32_t GetMaxSize() const { return m_nMaxSize; }
    int32_t GetMnRow() const { return m_nRow; }
    int32_t GetMnCol() const { return m_nCol; }

    // A new array of rows x cols cleared cells (colour -1); nothing for sizes
    // that are not positive or whose product does not fit 32 bits.
    void InitSize(int32_t nRow, int32_t nCol);
    // Keeps the array when it is big enough: all cells zeroed, colour -1 in the
    // first rows x cols; else as InitSize (nothing changes when that fails).
    void SetSize(int32_t nRow, int32_t nCol);
    void Empty();
    // One row zeroed (colour 0), or every cell for a row out of range.
    void ClearData(int32_t nRow);
    void SetDataEmptyAt(int32_t nRow, int32_t nCol);

    ReportContent* GetDataAt(int32_t nRow, int32_t nCol);
    const ReportContent* GetDataAt(int32_t nRow, int32_t nCol) const;
    ReportContent* GetContentDataAt(int32_t nRow, int32_t nCol) { return GetDataAt(nRow, nCol); }
    int32_t GetColorDataAt(int32_t nRow, int32_t nCol) const;
    int IsChangeAt(int32_t nRow, int32_t nCol) const;

    void SetChangeAt(int nFlag, int32_t nRow, int32_t nCol);
    void SetColorDataAt(int32_t nColor, int32_t nRow, int32_t nCol);
    void SetDataAt(const ReportContent* pCell, int32_t nRow, int32_t nCol);
    void SetContentDataAt(const char* szText, int32_t nRow, int32_t nCol);
    void SetDataAt(const char* szText, int32_t nColor, int32_t nRow, int32_t nCol);
    void SetAndChangeDataAt(const char* szText, int32_t nColor, int32_t nRow, int32_t nCol);

    // The cells (NULL when the grid is empty).
    ReportContent* m_pDataPtr() { return m_pData.empty() ? nullptr : m_pData.data(); }

private:
    bool InRange(int32_t nRow, int32_t nCol) const {
        return IsValid() && nRow >= 0 && nRow < m_nRow && nCol >= 0 && nCol < m_nCol;
    }
    std::size_t Index(int32_t nRow, int32_t nCol) const {
        return static_cast<std::size_t>(nCol) +
               static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_nCol);
    }
    void ResetCells(int32_t nRow, int32_t nCol);

    std::vector<ReportContent> m_pData;
    int32_t m_nRow = 0;
    int32_t m_nCol = 0;
    int32_t m_nMaxSize = 0;
};
