#pragma once
// The fill settings a canvas applies; only the colour takes part in drawing.
#include "base/QPVCVraRect.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <optional>

class QPVCMacBrush {
public:
    QPVCMacBrush(); // width 1, style 0, white
    QPVCMacBrush(int nWidth, int nStyle);
    QPVCMacBrush(int nWidth, int nStyle, COLORREF color);

    void SetVCColor(COLORREF color);
    void SetVCColor(int red, int green, int blue); // 0..255 each
    void SetUIColor(const gfx::Color& color);
    void SetRandomColor();
    void DeleteObject() { m_clBrushColor.reset(); }

    int32_t m_nBrushWidth = 1;
    int32_t m_nBrushStyle = 0;
    std::optional<gfx::Color> m_clBrushColor;
};
