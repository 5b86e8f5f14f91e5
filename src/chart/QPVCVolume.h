#pragma once
// The volume pane of the intraday page: one bar per minute, coloured by
// whether the price fell, with a grid and volume labels (hands for stocks).
#include <cstdint>
#include <memory>

#include "quote/QPVCBase.h"

class QPVCDrawBase;
class QPVCPriceAVG;

class QPVCVolume : public QPVCBase {
public:
    QPVCVolume(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd, QPVCPriceAVG* pPrice);
    ~QPVCVolume() override;

    void Delete() override;
    using QPVCBase::SetSize;
    void SetSize(const QPVCVraRect& rect) override;
    // Volumes, prices, start, count.
    void SetUnitValue(const int32_t* pValues, const int32_t* pPriceValues, int32_t nStart, int32_t nSize);
    void Draw(QPVCVraCDC* pDC) override;
    void DrawGridVolume(QPVCVraCDC* pDC, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t nXGridCount, int32_t nYGridCount, uint32_t LineCol);
    void SetCurrentPoint(int32_t) {}
    // Rows of a pane height: height / 20 rounded up to even.
    static int32_t Rows(int32_t nHeight);

    std::shared_ptr<QPVCDrawBase> m_pVolume;
    int32_t m_lMaxValue = 0;
    int32_t m_nValueNum = 0;
    const int32_t* m_pValues = nullptr;
    const int32_t* m_pPriceValues = nullptr;
    int32_t m_nPixelsPerPoint = 0;

private:
    QPVCPriceAVG* Price() const;
};
