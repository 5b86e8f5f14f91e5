/*
 * Gives a brush its optional fill colour from a COLORREF, three components, a ready gfx::Color or
 * a random pick; every constructor starts from white, so a new brush fills visibly even before a
 * colour is set.
 */
#include "base/QPVCMacBrush.h"

#include "base/QPVCGColor.h"

QPVCMacBrush::QPVCMacBrush() : m_clBrushColor(gfx::Color::white()) {}

QPVCMacBrush::QPVCMacBrush(int nWidth, int nStyle)
    : m_nBrushWidth(nWidth), m_nBrushStyle(nStyle), m_clBrushColor(gfx::Color::white()) {}

QPVCMacBrush::QPVCMacBrush(int nWidth, int nStyle, COLORREF color) : QPVCMacBrush(nWidth, nStyle) {
    SetVCColor(color);
}

void QPVCMacBrush::SetVCColor(COLORREF color) { m_clBrushColor = QPVCGColorCreateColorRef(color); }

void QPVCMacBrush::SetVCColor(int red, int green, int blue) { m_clBrushColor = colorByVCRed(red, green, blue); }

void QPVCMacBrush::SetUIColor(const gfx::Color& color) { m_clBrushColor = color; }

void QPVCMacBrush::SetRandomColor() { m_clBrushColor = randomColor(); }
