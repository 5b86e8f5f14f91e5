#pragma once
// The minimal drawing context of the colour-settings swatches: float
// geometry over the current drawing pass's target.
#include "base/QPVCMacBrush.h"
#include "base/QPVCMacFont.h"
#include "base/QPVCMacPen.h"
#include "platform/gfx/Context.h"

#include <cstdint>
#include <memory>
#include <string_view>

class QPVCMacDC {
public:
    QPVCMacDC() = default;

    // Binds to the current drawing pass's target (none outside a pass), m_bRef 0.
    QPVCMacDC* InitDC();
    // Uses the other's target, m_bRef 1.
    QPVCMacDC* CopyDC(const QPVCMacDC& other);

    void saveState();
    void restoreState();
    // Width and stroke colour of a non-NULL pen.
    void SelectObjectPen(const QPVCMacPen* pen);
    // Fill colour of a non-NULL brush.
    void SelectObjectBrush(const QPVCMacBrush* brush);
    // Installs the font (the caller keeps it too).
    void SelectObjectFont(std::shared_ptr<QPVCMacFont> font) { m_pFont = std::move(font); }

    void DrawLine(gfx::Point from, gfx::Point to);
    void FillRect(const gfx::Rect& rect);    // fill and stroke
    void FillEllipse(const gfx::Rect& rect); // fill and stroke the inscribed ellipse
    void DrawRect(const gfx::Rect& rect);
    void DrawEllipse(const gfx::Rect& rect);
    // Text with the font, top-left at the point; nothing without a font.
    void DrawText(std::string_view text, gfx::Point point);
    void DrawImage(const gfx::Image& image, gfx::Point point);
    void SetDrawTextMode(int nMode); // 0..7; others fill
    void SetDrawTextSpace(int nSpace);
    // n bytes of text (fewer when a NUL comes first) in the target's own text
    // state, at its text position or at the point (a baseline).
    void ShowText(const char* szText, int nLen);
    void ShowTextAtPoint(gfx::Point point, const char* szText, int nLen);

    gfx::Context* m_hDC = nullptr;
    uint8_t m_bRef = 0;
    std::shared_ptr<QPVCMacFont> m_pFont;
};
