#pragma once
// The intraday page in tick mode: the tick-by-tick deals of one stock.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIDetailView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawDetail(const ui::Rect& rect);

    // Kept; the window is made with menu id 0 whatever it holds.
    uint32_t nMenuID = 0;
};
