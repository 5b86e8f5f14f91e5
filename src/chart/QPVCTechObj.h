#pragma once
// The indicator base: a name, integer parameters, up to seven curves of one
// 32-bit value per bar (0x7FFFFFFF = no value), reference lines and the value
// range of the bars on show. QPVCTechMasterObj fills it for one indicator code.
//
// An object needs no window, style or application: without a display style
// every colour is 0.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/QPVTechRecords.h"

class QPVCMsgWnd;
class QPVCVraCDC;
class QPVCDrawPKLine;
struct QPVCVraRect;

class QPVCTechObj {
public:
    // Axis style 0, no cells, empty name and arrays, divisor 1, range 0 and 0.
    explicit QPVCTechObj(QPVCMsgWnd* pMsgWnd = nullptr);
    virtual ~QPVCTechObj();
    QPVCTechObj(const QPVCTechObj&) = delete;
    QPVCTechObj& operator=(const QPVCTechObj&) = delete;

    // Starts from empty: the name (at most 255 bytes), the parameter array
    // (values set by the caller), per curve an empty label, no values and the
    // style's average colour, the reference-line array. A count <= 0 leaves
    // that part empty.
    void Create(const char* strName, int32_t nParamNum, int32_t nCurves, int32_t nDefLines);
    // n > 0 and different: every curve holds n values, the first min(n, old)
    // kept and the rest 0. n <= 0: every curve's values are freed.
    void SetValueNumber(int32_t n);
    // Frees every array; counts 0, divisor 1, range 0 and 0.
    void DestroyObj();

    const char* GetName() const { return m_strName; }
    int32_t GetMaxValue() const { return m_lMaxValue; }
    int32_t GetMinValue() const { return m_lMinValue; }
    uint8_t GetAxisStyle() const { return m_nAxisStyle; }
    int32_t GetVertCellNum() const { return m_nVertCellNum; }

    // x rounded half away from zero.
    static int32_t trimdouble(double x);
    // False for the K-line, wealth-product and fund charts, whose pane draws
    // no indicator name.
    bool IsDrawName() const;
    int32_t IsDrawBoxEx() const { return 1; }

    // The bars a computation needs before the first bar shown: the largest
    // parameter, 0 without any.
    virtual int32_t GetMaxParam();
    // Fills the curves for the bars [nBegin, nEnd) of the span; reads nothing
    // past the span. With nBegin > 0 the caller promises that the bars before
    // nBegin are those of the last computation. The base does nothing.
    virtual void CalculateValue(std::span<const StockCompDayDataEx> pData, int32_t nBegin, int32_t nEnd);
    virtual void CalculateValue(std::span<const QWWYLC> pData, int32_t nBegin, int32_t nEnd);
    // Draws every curve of nValueNum bars from nStart as a polyline on the
    // pane's range; nothing for a bad bar range or an empty value range.
    virtual void Draw(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum);
    // The range of every curve over [nStart, nEnd), missing values left out;
    // a bad range keeps the old one, no bars give the empty range
    // (0x80000000 above 0x7FFFFFFF).
    virtual void CalcMaxMinValue(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    // The legend line: each labelled curve's label and value at bar nPos, left
    // to right until one would pass the right edge; a missing value keeps its
    // place blank.
    virtual void DrawExplainText(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                                 int16_t nDecimal, QPVCDrawPKLine* pPK);

    QPVCMsgWnd* m_pMsgWnd = nullptr; // not owned: the window owns the page that owns this object
    uint8_t m_nAxisStyle = 0;
    int32_t m_nVertCellNum = 0;
    char m_strName[256] = {};
    std::vector<std::string> m_strCurvesName; // empty label: no legend entry
    int32_t m_nParams = 0;
    std::vector<int32_t> m_pParamValue;
    int32_t m_nValueNum = 0;
    int32_t m_nCurves = 0;
    std::vector<std::vector<int32_t>> m_ppCurveValue; // bar 0 = the oldest bar
    std::vector<uint32_t> m_pColorValue;
    int32_t m_nDefLines = 0;
    std::vector<int32_t> m_plDefValue;
    int32_t m_lMaxValue = 0;
    int32_t m_lMinValue = 0;
    int32_t m_iDiv = 1; // volume divisor

protected:
    // The legend's font: the window's chart font, at the style's common size.
    const char* ChartFontName() const;
    static float LegendFontSize();
    // The colour of curve k; 0 past the colour array.
    uint32_t CurveColor(std::size_t k) const { return k < m_pColorValue.size() ? m_pColorValue[k] : 0; }
    // Range over the curves without resetting first.
    void WidenByCurves(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, std::size_t nCurves);

    // True when [nBegin, nEnd) is a non-empty range of the held bars and of
    // the given bar count, and every curve holds m_nValueNum values.
    bool IsValidRange(int32_t nBegin, int32_t nEnd, std::size_t nBars) const;

    // Bars for which a subclass keeps recursion state; cut when the bar
    // count shrinks.
    int32_t m_nKeptBars = 0;
};
