#pragma once
// The stroke settings a canvas applies: width, cap (the style field), join and colour.
#include "base/QPVCVraRect.h"
#include "platform/gfx/Color.h"

#include <cstdint>
#include <optional>

class QPVCMacPen {
public:
    // Width 1, round caps (style 1), bevel joins (join 2), white.
    QPVCMacPen();
    // The given width and style, miter joins (join 0), white or the colour word.
    QPVCMacPen(int nWidth, int nStyle);
    QPVCMacPen(int nWidth, int nStyle, COLORREF color);

    void SetVCColor(COLORREF color);
    void SetVCColor(int red, int green, int blue); // 0..255 each
    void SetUIColor(const gfx::Color& color);
    void SetRandomColor();
    void SetStyle(int nStyle) { m_nLineStyle = nStyle; }
    void SetWidth(int nWidth) { m_nLineWidth = static_cast<float>(nWidth); }
    void SetJoin(int nJoin) { m_nLineJoin = nJoin; }
    // Gives up the colour: none afterwards.
    void DeleteObject() { m_clLineColor.reset(); }

    float m_nLineWidth = 1.0f;
    int32_t m_nLineStyle = 1; // 0 butt, 1 round, 2 square caps
    std::optional<gfx::Color> m_clLineColor;
    int32_t m_nLineJoin = 2; // 0 miter, 1 round, 2 bevel
};
