#pragma once
// The one indicator class: an object made for one indicator code takes its
// name, parameters, curve labels, reference lines and axis settings from the
// built-in table and dispatches its operations on the code.

#include <cstdint>
#include <span>
#include <vector>

#include "chart/QPVCTechObj.h"

// Chart kinds of the K-line page (below 100) and the technical indicators;
// the same numbers are the menu ids that select them.
enum IndicatorCode : int32_t {
    TECH_KLINE = 21,
    TECH_VOL = 22,
    TECH_WYLC = 23,
    TECH_BLANK1 = 24,
    TECH_BLANK2 = 25,
    TECH_SANHU = 26,
    TECH_ZHONGHU = 27,
    TECH_DAHU = 28,
    TECH_ZHULI = 29,
    TECH_VOL_PLAIN = 30,
    TECH_OUTFUND = 31,
    TECH_OUTFUNDHB = 32,
    TECH_MACD = 1677,
    TECH_DMI = 1678,
    TECH_DMA = 1679,
    TECH_TRIX = 1680,
    TECH_BRAR = 1681,
    TECH_VR = 1682,
    TECH_OBV = 1683,
    TECH_ASI = 1684,
    TECH_EMV = 1685,
    TECH_WVAD = 1686,
    TECH_RSI = 1687,
    TECH_WR = 1688,
    TECH_KDJ = 1689,
    TECH_CCI = 1690,
    TECH_ROC = 1691,
    TECH_MIKE = 1692,
    TECH_SAR = 1693,
    TECH_CR = 1694,
    TECH_EXPMA = 1695,
    TECH_BOLL = 1696,
};

class QPVCTechMasterObj : public QPVCTechObj {
public:
    // The table entry of the code; a code outside the table gives an object
    // without name or curves.
    QPVCTechMasterObj(QPVCMsgWnd* pMsgWnd, int32_t nType);

    int32_t m_nType = 0; // setting it does not rebuild the table

    // MACD, DMA and EMV: parameter 1 + parameter 2; else the largest.
    int32_t GetMaxParam() override;
    int32_t GetMaxParamDMA();
    void CalculateValue(std::span<const StockCompDayDataEx> pData, int32_t nBegin, int32_t nEnd) override;
    void CalculateValue(std::span<const QWWYLC> pData, int32_t nBegin, int32_t nEnd) override;

    void Draw(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum) override;
    void CalcMaxMinValue(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh) override;
    void DrawExplainText(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                         int16_t nDecimal, QPVCDrawPKLine* pPK) override;

    // The ratio indicators' range: the curves' range, shown by the pane as
    // the stored value / 100 with two decimals.
    void CalcMaxMinValuePercent(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    // The blank chart kinds take the pane's range.
    void CalcMaxMinValueBlank(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    void CalcMaxMinValueHolders(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    // The chart kinds' ranges over the K-line pane's bars: prices (KLINE,
    // EXPMA), volumes, the wealth-product and fund values; BOLL and SAR widen
    // the price range by their curves.
    void CalcMaxMinValuePrice(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    void CalcMaxMinValueVolume(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    void CalcMaxMinValueFunds(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    void CalcMaxMinValueBOLL(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    void CalcMaxMinValueSAR(QPVCDrawPKLine* pPK, int32_t nStart, int32_t nEnd, bool bRefresh);
    // MACD: its bars around the zero line, then DIF and DEA.
    void DrawMACD(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum);
    // SAR: US-style bars, then the rising and falling dots.
    void DrawSAR(QPVCVraCDC* pDC, QPVCDrawPKLine* pPK, int32_t nStart, int32_t nValueNum);
    // W%R: the legend on its own background, each value divided first.
    void DrawExplainTextWR(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                           int16_t nDecimal);
    // MIKE: its six levels as a table over the pane, below the legend line.
    void DrawExplainTextMIKE(QPVCVraCDC* pDC, const QPVCVraRect& rect, int32_t nPos, int32_t nDiv,
                             int16_t nDecimal, QPVCDrawPKLine* pPK);

    using Bars = std::span<const StockCompDayDataEx>;

    // The per-code computations; each applies the common guard itself.
    void CalculateValueKLine(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueVolume(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueWYLC(std::span<const QWWYLC> pData, int32_t nStart, int32_t nEnd);
    void CalculateValueOutFund(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueOutFundHB(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueMACD(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueDMA(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueEXPMA(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueTRIX(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueBOLL(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueSAR(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueMIKE(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueRSI(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueWR(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueKDJ(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueCCI(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueROC(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueDMI(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueBRAR(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueCR(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueVR(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueOBV(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueASI(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueEMV(Bars pData, int32_t nStart, int32_t nEnd);
    void CalculateValueWVAD(Bars pData, int32_t nStart, int32_t nEnd);

private:
    // The common guard of the indicators: a valid range, at least nCurves
    // curves and nParams parameters, and (unless bAnyParam) every parameter
    // at least 1.
    bool CanCompute(int32_t nBegin, int32_t nEnd, std::size_t nBars, std::size_t nCurves, std::size_t nParams,
                    bool bAnyParam = false) const;
    int32_t* Curve(std::size_t k) { return m_ppCurveValue[k].data(); }

    // Recursions (MACD, TRIX, SAR, RSI) keep their state after every bar, so
    // a computation from a later bar resumes where a run from bar 0 would be.
    // The first bar to compute: nBegin when the state after bar nBegin - 1 is
    // kept for the same parameters, else 0.
    int32_t ResumeBar(int32_t nBegin) const;
    void KeepState(int32_t nEnd);

    struct MacdState {
        double f, s, e;
    };
    struct TrixState {
        float e1, e2;
        int32_t third;
    };
    struct SarState {
        double a;
        int32_t d, x;
    };
    struct RsiState {
        double x[2], y[2]; // up and down sums before the seed bar, the averages after
    };
    std::vector<MacdState> m_macdState;
    std::vector<TrixState> m_trixState;
    std::vector<SarState> m_sarState;
    std::vector<RsiState> m_rsiState;
    std::vector<int32_t> m_keptParams;
};
