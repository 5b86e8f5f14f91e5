#pragma once
// The landscape K-line chart; tells its screen the period and range of the visible bars.
#include <cstdint>

#include "screens/quote/QPVUIQuoteView.h"

class QPVUIKLineHorView : public QPVUIQuoteView {
public:
    void NewDispObject(const QPVCVraRect& rc, int nRefresh) override;
    void drawRect(const ui::Rect& rect) override;
    void drawTech(const ui::Rect& rect);

    // Hands the screen the K-line pane's period and range text.
    void SetVCData() override;
    static constexpr float kWidth = 480, kHeight = 268;
};
