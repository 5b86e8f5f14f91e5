#pragma once
// The upper pane of the intraday page: the minute price line, the average (or
// an index lead chart's lead line with its rise/fall bars), a grid of 8
// columns and an even number of rows, prices or rates on the left and rates on
// the right. The scale is symmetric around the reference price (the middle
// row). It also carries the page's chart kind and sub-pane kind.
#include <cstdint>
#include <memory>

#include "quote/QPVCBase.h"

class QPVCDrawBase;

// What the intraday page shows for a code.
enum IntradayChartKind : int32_t {
    IntradayChartStock = 0, // any ordinary security
    IntradayChartMajorIndex = 1,
    IntradayChartLead = 2, // index lead chart
};

// The sub-pane under the volume pane.
enum IntradaySubPaneKind : int16_t {
    IntradaySubNone = 0,
    IntradaySubVolumeRatio = 1,
    IntradaySubBuySell = 2,
    IntradaySubADL = 3,
    IntradaySubLongShort = 4,
    IntradaySubIndexBuySell = 5,
};

class QPVCPriceAVG : public QPVCBase {
public:
    QPVCPriceAVG(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);
    ~QPVCPriceAVG() override;

    void Delete() override;
    void Clear();
    // Prices, averages, start (unused), count, day high, day low, reference.
    void SetUnitValue(const int32_t* pPriceValues, const int32_t* pPriceAVE, int32_t nStart, int32_t nSize,
                      int32_t lMaxPrice, int32_t lMinPrice, int32_t lReference);
    void SetTrendValue(const int32_t* pTrendValues) { m_pTrendValues = pTrendValues; }
    using QPVCBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override;
    void Draw(QPVCVraCDC* pDC) override;
    void DrawGridPrice(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int32_t nXGridCount, int32_t nYGridCount, uint32_t LineCol);

    QPVCDrawBase* GetObj() const { return m_pPrice.get(); }
    void SetStockType(int32_t n) { m_StockType = n; }
    int32_t GetStockType() const { return m_StockType; }
    bool IsStockType(int32_t n) const { return m_StockType == n; }
    void SetLiangBi(int16_t n) { m_nLiangBi = n; }
    int16_t GetSubType() const { return m_nLiangBi; }
    bool IsSubType(int16_t n) const { return m_nLiangBi == n; }
    bool IsLiangBi() const { return m_nLiangBi >= 1 && m_nLiangBi <= 5; }
    void SetCurrentPoint(int32_t) {}
    void setM_lReference(int32_t l) { m_lReference = l; }
    void setM_bShowRateLeft(uint8_t b) { m_bShowRateLeft = b; }

    // The unit of the axis base from 2 x m_lMaxDiff (when it has rows).
    void ApplyUnit();

    std::shared_ptr<QPVCDrawBase> m_pPrice;
    int32_t m_lMaxDiff = 0;
    int32_t m_lReference = 0;
    int32_t m_nValueNum = 0;
    const int32_t* m_pPriceValues = nullptr;
    const int32_t* m_pAvePriceValues = nullptr;
    const int32_t* m_pTrendValues = nullptr;
    double m_fUnitValue = 0;
    int32_t m_nCurveWidth = 1;
    int32_t m_bShowRate = 0;
    int32_t m_nRefPos = 0;
    int32_t m_StockType = 0;
    int16_t m_nLiangBi = 0;
    uint8_t m_bShowRateLeft = 0;
};
