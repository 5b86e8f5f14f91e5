/*
 * Forwards drawing calls to a gfx::Context that this class borrows and does not own. InitDC or
 * CopyDC must bind it first; while m_hDC is null the calls do nothing. Pen and brush settings are
 * copied into the context when selected, so later changes to those objects need a new selection,
 * whereas the font is kept here and passed along with each DrawText.
 */
#include "base/QPVCMacDC.h"

#include "base/QPVVraFunc.h"

#include <cstring>
#include <string>

QPVCMacDC* QPVCMacDC::InitDC() {
    m_hDC = gfx::Context::current();
    m_bRef = 0;
    return this;
}

QPVCMacDC* QPVCMacDC::CopyDC(const QPVCMacDC& other) {
    m_hDC = other.m_hDC;
    m_bRef = 1;
    return this;
}

void QPVCMacDC::saveState() {
    if (m_hDC)
        m_hDC->saveGState();
}

void QPVCMacDC::restoreState() {
    if (m_hDC)
        m_hDC->restoreGState();
}

void QPVCMacDC::SelectObjectPen(const QPVCMacPen* pen) {
    if (!m_hDC || !pen)
        return;
    m_hDC->setLineWidth(pen->m_nLineWidth);
    // A pen without a colour still sets the width; the context keeps its earlier stroke colour.
    if (pen->m_clLineColor)
        m_hDC->setStrokeColor(*pen->m_clLineColor);
}

void QPVCMacDC::SelectObjectBrush(const QPVCMacBrush* brush) {
    if (m_hDC && brush && brush->m_clBrushColor)
        m_hDC->setFillColor(*brush->m_clBrushColor);
}

void QPVCMacDC::DrawLine(gfx::Point from, gfx::Point to) {
    if (m_hDC)
        m_hDC->strokeLine(from, to);
}

void QPVCMacDC::FillRect(const gfx::Rect& rect) {
    if (!m_hDC)
        return;
    m_hDC->addRect(rect);
    m_hDC->drawPath(gfx::PathMode::FillStroke);
}

void QPVCMacDC::FillEllipse(const gfx::Rect& rect) {
    if (!m_hDC)
        return;
    m_hDC->addEllipseInRect(rect);
    m_hDC->drawPath(gfx::PathMode::FillStroke);
}

void QPVCMacDC::DrawRect(const gfx::Rect& rect) {
    if (m_hDC)
        m_hDC->strokeRect(rect);
}

void QPVCMacDC::DrawEllipse(const gfx::Rect& rect) {
    if (m_hDC)
        m_hDC->strokeEllipseInRect(rect);
}

void QPVCMacDC::DrawText(std::string_view text, gfx::Point point) {
    if (m_hDC && m_pFont && !m_pFont->m_hFont.isNull())
        m_hDC->drawText(text, point, m_pFont->m_hFont);
}

void QPVCMacDC::DrawImage(const gfx::Image& image, gfx::Point point) {
    if (m_hDC)
        m_hDC->drawImage(image, point);
}

void QPVCMacDC::SetDrawTextMode(int nMode) {
    // The range is checked before the cast: 7 is passed on, while 8 or -1 becomes Fill.
    if (m_hDC)
        m_hDC->setTextDrawingMode(nMode >= 0 && nMode <= 7 ? static_cast<gfx::TextMode>(nMode) : gfx::TextMode::Fill);
}

void QPVCMacDC::SetDrawTextSpace(int nSpace) {
    if (m_hDC)
        m_hDC->setCharacterSpacing(static_cast<float>(nSpace));
}

namespace {

// Stops at the first NUL within nLen: the bytes "AB", NUL, "CD" with nLen 5 give "AB". Null text
// or a length below 1 gives an empty string.
std::string bytes(const char* szText, int nLen) {
    if (!szText || nLen <= 0)
        return {};
    return AllocMultChar(std::string(szText, strnlen(szText, static_cast<size_t>(nLen))).c_str());
}

} // namespace

void QPVCMacDC::ShowText(const char* szText, int nLen) {
    if (m_hDC)
        m_hDC->showText(bytes(szText, nLen));
}

void QPVCMacDC::ShowTextAtPoint(gfx::Point point, const char* szText, int nLen) {
    if (!m_hDC)
        return;
    // The position must be set first, because showText takes no point of its own.
    m_hDC->setTextPosition(point.x, point.y);
    m_hDC->showText(bytes(szText, nLen));
}
