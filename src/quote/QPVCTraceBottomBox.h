#pragma once
// The band of three rows under the intraday chart: the latest price large
// (tappable, to open an order at that price), the change and its percent, and
// the day's high, low and open.
#include <cstdint>

#include "base/QPVCVraRect.h"
#include "protocol/QPVhqstruct.h"
#include "quote/QPVCBase.h"

// The drawn rectangle of a tappable price cell.
inline QPVCVraRect QPVPriceCellRect(const ClickMaiMaiPrice& p) {
    return {p.m_rect.left, p.m_rect.top, p.m_rect.right, p.m_rect.bottom};
}

class QPVCTraceBottomBox : public QPVCBase {
public:
    QPVCTraceBottomBox(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd);

    void Show(int32_t bShow) override { m_bShow = bShow & 0xFF; }
    void Empty();
    // Values 0-3 from the window's kept data of the code; the hand size, 0 when nothing can be shown.
    int32_t SetDataHand(const CodeInfo* pCode);
    void Draw(QPVCVraCDC* pDC) override;
    int IsClickPrice(uint32_t nFlags, QPVCVraPoint point) override;
    int OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point) override;
    void Delete() override {}

    int32_t m_nMode = 0;
    int32_t m_pValues[9] = {};
    // The tappable latest price; its byte is the order direction (1 buy) once it is shown.
    ClickMaiMaiPrice m_MaiMaiPrice{};
};
