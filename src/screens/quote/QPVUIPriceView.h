#pragma once
// A price box of a list screen's paged strip, or (mode 7) its K-line page.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIPriceView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawPrice(const ui::Rect& rect);

    uint32_t nMenuID = 0;
    uint32_t m_ShowNowAndTrace = 2;
};
