#pragma once
// The colour editor's swatch (mode 0) and its gradient bars (0x101 red,
// 0x102 green, 0x103 blue): each bar shows its component rising from 0 to 255
// over the two other components of the colour.
#include "base/QPVCMacBrush.h"
#include "base/QPVCMacDC.h"
#include "base/QPVCMacPen.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

class QPVColorDrawView : public ui::View {
public:
    static constexpr int32_t kSwatch = 0, kBarRed = 0x101, kBarGreen = 0x102, kBarBlue = 0x103;

    explicit QPVColorDrawView(const ui::Rect& frame = {});

    void setColor(int32_t nColor);
    void setMode(int32_t nMode);
    void setColor(int32_t nColor, int32_t nMode);

    void drawRect(const ui::Rect& rect) override;
    void drawRectR(const ui::Rect& rect) { drawBar(rect, 1); }
    void drawRectG(const ui::Rect& rect) { drawBar(rect, 2); }
    void drawRectB(const ui::Rect& rect) { drawBar(rect, 3); }

    // One line of a bar: its x and the colour word of the pen.
    struct BarLine {
        float x;
        uint32_t color;
    };
    // The lines of the bar of a component (1 red, 2 green, 3 blue) over a
    // rectangle: 5n lines 0.2 apart from x + 2, n = the width less 3 (none when n < 1).
    static std::vector<BarLine> BarLines(const ui::Rect& rect, uint32_t nColor, int component);

    QPVCMacDC m_hDC;
    QPVCMacPen m_pPen;
    QPVCMacBrush m_pBrush;
    QPVCMacPen m_pPenBorder;
    int32_t m_nColorData = 0;
    int32_t m_nDrawMode = 0;

private:
    void drawBar(const ui::Rect& rect, int component);
};
