#pragma once
// The chart pane of the K-line page: a window of the page's period bars, one
// bar per cell of fixed width with the newest at the right, scaled over the
// range of the visible bars. It owns one indicator object, which computes the
// curves, finds the range and draws; the pane draws the frame, the value axis,
// the indicator's name and the title line, and offers the indicators its
// candles, US-style bars, volume bars and range scans over the bars.
#include <cstdint>
#include <memory>

#include "chart/QPVCDrawBase.h"
#include "chart/QPVCTechObj.h"
#include "chart/QPVTechRecords.h"

// Cell widths of the zoom steps, in pixels.
inline constexpr int32_t KLineWidth[] = {1, 3, 5, 7, 11, 20, 40};
inline constexpr int32_t KLineWidth_len = 7;
// The zoom step every K-line page shares (an index into KLineWidth).
extern int16_t m_nZoomIndex;
// The last two-finger range of the landscape page (first and last bar).
extern int32_t g_nKLineLastRangeFirst;
extern int32_t g_nKLineLastRangeLast;
// The shared zoom step back to 2 and the last range to (-10, -10) (test fixtures).
void QPVResetKLineShared();

class QPVCDrawPKLine : public QPVCDrawBase {
public:
    // The trace lines of updates and scrolling go to standard output while
    // this is set (benchmarks turn it off).
    static bool s_bTrace;

    explicit QPVCDrawPKLine(QPVCMsgWnd* pMsgWnd);
    ~QPVCDrawPKLine() override;

    // Creates the indicator of the code when the pane has none.
    void SetTechType(int32_t nType);
    // Replaces the indicator by obj (which the pane then owns; obj is left
    // empty). Refused (0, obj kept by the caller) for no object, no bars, or
    // the indicator already shown.
    int SetTechAnaObj(std::unique_ptr<QPVCTechObj>& obj, int16_t nPriceUnit, int16_t nDecimal);
    void Delete() override;

    using QPVCDrawBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override { SetDrawRect(rect); }
    // Plot rectangle and title line, then the shared zoom step's cell width.
    void SetDrawRect(const QPVCVraRect& rect);
    // Cells + the indicator's longest parameter - bars held; 0 for a width below 1.
    int32_t SetHoriCellWidth(int32_t nWidth);
    void RecalAxisScalePos() override;
    void ScrollTo(int32_t nFirst);
    void SetHoriPoints(int32_t nPoints);
    // Takes the page's bars (borrowed until the next call or SetHoriPoints(0)).
    void OnUpdate(const StockCompDayDataEx* pData, int32_t nStart, int32_t nSize);
    void UpdateWYLCEx(const QWWYLC* pData, int32_t nSize, int32_t nStart, int32_t nEnd);
    void SetCurrentPoint(int32_t nPoint, QPVCVraCDC* pDC);
    void RefreshValueRect();
    void Draw(QPVCVraCDC* pDC) override;

    // ---------------------------------------------------------------- queries
    int32_t GetNeedDataNumber();
    int32_t GetScreenNeedDataNumber() const { return m_nHoriCellNum - m_nHoriPoints; }
    // The bar under x (y does not count); -1 without cells.
    int32_t GetHoriPos(QPVCVraPoint point) const;
    // The x of a visible bar, else -1.
    int32_t GetDataPos(int32_t nBar) const;
    int32_t GetLastPoint() const;
    const char* GetTechName() const;
    // The y of a value; bottom - axis width for an empty range.
    int32_t LongToVertPos(int64_t lValue) const;

    // ---------------------------------------------------------------- services for the indicators
    void DrawKLine(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum);
    void DrawAmericaKLine(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum);
    void DrawVolume(QPVCVraCDC* pDC, int32_t nStart, int32_t nValueNum);
    void DrawVolume_WYLC(QPVCVraCDC*, int32_t, int32_t) {}
    void DrawDefineLine(QPVCVraCDC* pDC, const int32_t* pValue, int32_t nValueNum, COLORREF cl);
    // The base's polyline (0 and missing values continue flat, nothing before
    // the first value), its segments stroked as one run.
    void DrawCurveStyle1(QPVCVraCDC* pDC, int32_t nLineWidth, COLORREF crLineColor, const int32_t* pValues,
                         int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);
    // Each scan widens [min, max] by the bars [start, end), stores both and
    // answers the maximum.
    int32_t GetMaxMinPrice(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue, int32_t lMinValue);
    int32_t GetMaxMinVolume(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue, int32_t lMinValue);
    int32_t GetMaxMinVolumeOutFund(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue, int32_t lMinValue);
    int32_t GetMaxMinVolumeOutFundHB(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue, int32_t lMinValue);
    int32_t GetMaxMinVolume_WYLC(int32_t nStart, int32_t nEnd, int32_t lOldMaxValue, int32_t lMinValue);

    // ---------------------------------------------------------------- title forms
    void DrawVolume_WYLCTitle(QPVCVraCDC* pDC);
    void DrawVolume_OUTFundTitle(QPVCVraCDC* pDC);
    void DrawVolume_OUTFundHBTitle(QPVCVraCDC* pDC);

    // ---------------------------------------------------------------- accessors
    void SetDrawTitle(uint8_t b) { m_bIsDrawTitle = b; }
    void SetDrawName(uint8_t b) { m_bIsDrawName = b; }
    int32_t GetHoriCellWidth() const { return m_nHoriCellWidth; }
    int32_t GetHoriCellNum() const { return m_nHoriCellNum; }
    int32_t GetKLineWidth() const { return m_nKLineWidth; }
    int32_t GetFirstPoint() const { return m_nFirstPoint; }
    QPVCTechObj* TechObj() const { return m_pTechObj.get(); }
    void setM_nSecondPoint(int32_t n) { m_nSecondPoint = n; }
    void setM_nForceInner(int32_t n) { m_nForceInner = n; }

    const StockCompDayDataEx* m_pData = nullptr; // the page's bars
    std::unique_ptr<QPVCTechObj> m_pTechObj;
    int32_t m_nCurPoint = 0;
    int32_t m_nFirstPoint = 0;
    int32_t m_nHoriCellWidth = 0;
    int32_t m_nKLineWidth = 0;
    QPVCVraRect m_rectValue{0, 0, 0, 0};
    uint8_t m_bIsDrawTitle = 1;
    uint8_t m_bIsDrawName = 1;
    const QWWYLC* m_lpWYLCData = nullptr; // the page's wealth-product records
    int32_t m_nWYLCSize = 0;
    int32_t m_nSecondPoint = -1;

private:
    // The horizontal grid of m_nVertCellNum cells (none for 0).
    void BuildVertGrid();
    bool HasBars() const { return m_pData != nullptr && m_nHoriPoints > 0; }
    // The checks every drawing walk shares.
    bool CanWalk(int32_t nStart, int32_t nValueNum) const;
    uint32_t IndicatorDiv() const { return m_pTechObj ? static_cast<uint32_t>(m_pTechObj->m_iDiv) : 0; }
    int32_t StoreRange(int64_t hi, int64_t lo);
    // One entry of a fund title: answers false when the title must end.
    void DrawFundEntries(QPVCVraCDC* pDC, int32_t nBar, int32_t& x, bool bMoney);
};
