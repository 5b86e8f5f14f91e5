/*
 * Declares a chart view that makes its window in NewDispObject and draws through it in drawRect.
 */
#pragma once
// The portrait K-line chart.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIKLineView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawTech(const ui::Rect& rect);

};
