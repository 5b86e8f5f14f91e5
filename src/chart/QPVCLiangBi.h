#pragma once
// The sub-pane of the intraday page: the volume ratio ("量比"), the buy/sell
// series of a stock or an index ("买卖"), an index's ADL ("A D L") or its
// long/short series ("多空"), with a title line of the value at the cursor.
// The kind is the price pane's sub-pane kind.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quote/QPVCBase.h"

class QPVCDrawBase;
class QPVCPriceAVG;

class QPVCLiangBi : public QPVCBase {
public:
    QPVCLiangBi(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCPriceAVG* pPrice);
    ~QPVCLiangBi() override;

    void Delete() override;
    using QPVCBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override;
    // Series, second series, start, count.
    void SetUnitValue(const int32_t* pValues, const int32_t* pPriceValues, int32_t nStart, int32_t nSize);
    void Draw(QPVCVraCDC* pDC) override;
    void DrawCurrentPoint(QPVCVraCDC* pDC);
    void SetCurrentPoint(int32_t n) { m_nCurPoint = n; }
    int16_t Kind() const;

    std::shared_ptr<QPVCDrawBase> m_DrawBase;
    int32_t m_lMaxValue = 0;
    int32_t m_nValueNum = 0;
    // Follows the count it is given, so a longer day never overruns it.
    std::vector<int32_t> m_pValues;
    const int32_t* m_pBuyValues = nullptr;
    const int32_t* m_pSellValues = nullptr;
    int32_t m_nCurPoint = 0;
    QPVCVraRect m_rectValue{0, 0, 0, 0};
    int32_t m_lMax = 0;
    int32_t m_lMin = 0;

private:
    QPVCPriceAVG* Price() const;
    // The title index: the cursor held inside the points.
    int32_t TitleIndex() const;
};
