#pragma once
// The intraday chart of one stock or index (menu 2675 unless told another).
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIStockTrendView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawFenShi(const ui::Rect& rect);

    uint32_t nMenuID = 0;
};
