#pragma once
// The scaling and drawing base of every chart pane: a plot rectangle, the x
// of every data point, the x of the vertical and the y of the horizontal grid
// lines; the max/min scans the panes scale by; and the shared drawers (time
// axis, value axis, bars around a reference, volume bars, polyline, dots).
// Values are the system's scaled integers; 0x7FFFFFFF marks a missing value.
#include <cstdint>
#include <string>
#include <vector>

#include "base/QPVCVraRect.h"
#include "quote/QPVCBase.h"

class QPVCVraCDC;

class QPVCDrawBase : public QPVCBase {
public:
    static constexpr int32_t kNoValue = 0x7FFFFFFF;

    explicit QPVCDrawBase(QPVCMsgWnd* pMsgWnd);
    ~QPVCDrawBase() override;

    // All fields back to their defaults; the tables are dropped.
    void Default();
    void Delete() override;

    // A scaling base takes its rectangle as the plot rectangle.
    using QPVCBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override;

    // Stores the plot rectangle and rebuilds the tables.
    void SetDrawRect(const QPVCVraRect& rect);
    QPVCVraRect GetDrawRect() const { return m_rectDraw; }
    void SetDivide(int32_t nDivide, int32_t nDecimal) {
        m_nDivide = nDivide;
        m_nDecimal = nDecimal;
    }
    void SetUnit(int32_t nUnit, int32_t nHand) {
        m_nUint = nUnit;
        m_nHand = nHand;
    }
    // Rebuilds the point, vertical-grid and horizontal-grid tables.
    virtual void RecalAxisScalePos();
    // One point per trading minute of the current stock's market, plus the
    // opening point; rebuilds when the count changed.
    void AutoSetRecalAxisScalePos();

    // ---------------------------------------------------------------- positions and scans
    // The x of a point; -1 outside the table.
    int32_t GetMinutePos(int32_t nIndex) const;
    // The first point whose x p has p <= x <= p + 1; -1 when none.
    int32_t GetHoriPos(QPVCVraPoint point) const;
    // "hh:mm" of a point in local time, "" when it has none.
    std::string GetPosTime(int32_t nIndex) const;
    // Scans values[start, end) (missing values skipped) into m_lMaxValue and
    // m_lMinValue and answers the maximum (bMax) or the minimum. 0 for NULL.
    int32_t GetMaxMinValue(const int32_t* pValues, int32_t nStart, int32_t nEnd, int32_t lOldMaxValue,
                           int32_t lMinValue, bool bMax);
    // The largest |value - reference| over values[start, end), 0 and missing
    // values skipped, or the given difference when that is larger.
    int64_t GetMaxDiff(const int32_t* pValues, int32_t nStart, int32_t nEnd, int32_t lReference,
                       int64_t lOldMaxDiff) const;
    // Sets the value per cell from the range; answers the range.
    int64_t RecalUnitMaxValue(int64_t lRange);

    // ---------------------------------------------------------------- drawers
    // The intraday time axis of n columns (nothing while "CLOCK" is off).
    void DrawHAxis(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t nXGridCount,
                   int32_t nYGridCount, COLORREF lineColor);
    // The dashed value grid and its labels. Mode 1: lines only, mode 2: labels
    // only; type -1 also draws the top line.
    void DrawHAxisStyle1(QPVCVraCDC* pDC, int32_t lMinValue, float fUnitValue, int32_t nDiv, int32_t nDecimal,
                         COLORREF lineColor, COLORREF strColor, uint8_t nMode, int16_t nType);
    // A price axis around a reference in the middle line, with rates at the right.
    void DrawAxisStyle2(QPVCVraCDC* pDC, int32_t lReference, double fUnitValue, int32_t nDiv, int32_t nDecimal,
                        COLORREF crRiseColor, COLORREF crRefColor, COLORREF crDownColor, bool bShowSign,
                        bool bDrawRate);
    // Bars up (rise colour) or down (fall colour) from the reference y.
    void DrawBarStyle2(QPVCVraCDC* pDC, int32_t nLineWidth, COLORREF crLineRiseColor, COLORREF crLineDownColor,
                       const int32_t* pValues, int64_t lMaxDiff, int32_t nRefPos, int32_t nValueNum);
    // Volume bars coloured by the price against the point before.
    void DrawVolumeBar(QPVCVraCDC* pDC, int32_t nLineWidth, const int32_t* pValues, const int32_t* pPriceValues,
                       int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);
    // A polyline; 0 and missing values continue it flat.
    void DrawCurveStyle1(QPVCVraCDC* pDC, int32_t nLineWidth, COLORREF crLineColor, const int32_t* pValues,
                         int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);
    // A circle of the dot size at every value.
    void DrawCurveStyle2(QPVCVraCDC* pDC, int32_t nLineWidth, COLORREF crLineColor, const int32_t* pValues,
                         int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);

    // The y of a value in the range [min, max] of the plot, kept one axis
    // line inside the top and bottom edges. The range must not be empty.
    int32_t ValueToY(int64_t lValue, int64_t lMinValue, int64_t lMaxValue) const;

    // ---------------------------------------------------------------- fields
    double m_fUnitValue = 0;
    int32_t m_lMaxValue = 0;
    int32_t m_lMinValue = 0;
    int32_t m_nVertCellHeight = 18;
    int32_t m_nVertCellNum = 0;
    uint8_t m_bVertCellNumFixed = 0;
    int32_t m_nHoriPoints = 241;
    int32_t m_nHoriCellNum = 0;
    std::vector<int32_t> m_pVertScalePos; // [0] bottom .. [m_nVertCellNum] top
    std::vector<int32_t> m_pHoriScalePos; // [0] left, [k] point 30k, [last] right
    std::vector<int32_t> m_pPointPos;     // one x per data point
    int32_t m_nAxisLineWidth = 1;
    int32_t m_nAxisStyle = 1;
    int32_t m_nDivide = 1000;
    int32_t m_nDecimal = 2;
    QPVCVraRect m_rectDraw{0, 0, 0, 0};
    int32_t m_nUint = 1000;
    int32_t m_nHand = 100;

private:
    // The number of points a drawer may walk: the count asked for, never
    // beyond the point table.
    int32_t DrawCount(int32_t nValueNum) const;
    int32_t PointX(int32_t i) const { return m_pPointPos[static_cast<std::size_t>(i)]; }
};
