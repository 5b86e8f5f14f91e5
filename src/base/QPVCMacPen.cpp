/*
 * Stores stroke settings for a canvas to read; each colour setter turns its own form of colour
 * into the one optional gfx::Color.
 */
#include "base/QPVCMacPen.h"

#include "base/QPVCGColor.h"

QPVCMacPen::QPVCMacPen() : m_clLineColor(gfx::Color::white()) {}

QPVCMacPen::QPVCMacPen(int nWidth, int nStyle)
    : m_nLineWidth(static_cast<float>(nWidth)), m_nLineStyle(nStyle), m_clLineColor(gfx::Color::white()),
      m_nLineJoin(0) {}

// Delegates first, so the join is 0 here too, and the white set there is then replaced.
QPVCMacPen::QPVCMacPen(int nWidth, int nStyle, COLORREF color) : QPVCMacPen(nWidth, nStyle) { SetVCColor(color); }

void QPVCMacPen::SetVCColor(COLORREF color) { m_clLineColor = QPVCGColorCreateColorRef(color); }

void QPVCMacPen::SetVCColor(int red, int green, int blue) { m_clLineColor = colorByVCRed(red, green, blue); }

void QPVCMacPen::SetUIColor(const gfx::Color& color) { m_clLineColor = color; }

void QPVCMacPen::SetRandomColor() { m_clLineColor = randomColor(); }
