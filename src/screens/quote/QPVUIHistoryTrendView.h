#pragma once
// The intraday chart of a past day.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIHistoryTrendView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawDetail(const ui::Rect& rect);

    // Kept; the window is made with menu id 0 whatever it holds.
    uint32_t nMenuID = 0;
};
