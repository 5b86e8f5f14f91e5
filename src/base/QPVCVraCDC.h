#pragma once
// The device-context-like canvas every quote pane, grid and chart draws on:
// integer coordinates, y down, text placed by its top-left corner; every
// shape takes its colour word and writes it into the canvas pen or brush.
// A view binds the canvas at the start of each drawing pass (InitDC); an
// unbound canvas draws nothing, though it still measures text.
#include "base/QPVCMacBrush.h"
#include "base/QPVCMacFont.h"
#include "base/QPVCMacPen.h"
#include "base/QPVCVraRect.h"
#include "platform/gfx/Context.h"

#include <cstdint>
#include <memory>

struct StockInitInfo;

// The classic text-metric record; the canvas only ever zero-fills it.
struct Vra_TEXTMETRIC {
    int32_t tmHeight;
    int32_t tmAscent;
    int32_t tmDescent;
    int32_t tmInternalLeading;
    int32_t tmExternalLeading;
    int32_t tmAveCharWidth;
    int32_t tmMaxCharWidth;
    int32_t tmWeight;
    int32_t tmOverhang;
    int32_t tmDigitizedAspectX;
    int32_t tmDigitizedAspectY;
    uint8_t tmFirstChar;
    uint8_t tmLastChar;
    uint8_t tmDefaultChar;
    uint8_t tmBreakChar;
    uint8_t tmItalic;
    uint8_t tmUnderlined;
    uint8_t tmStruckOut;
    uint8_t tmPitchAndFamily;
    uint8_t tmCharSet;
};

class QPVCVraCDC {
public:
    // Bound to the current drawing pass's target (if any); font "Arial" 14
    // (the bold system font), the default pen and a white brush.
    QPVCVraCDC();
    // The same with that font; a NULL or empty name or a size below 2 gives "Arial" 14.
    QPVCVraCDC(const char* szFontName, int nSize);
    ~QPVCVraCDC();
    QPVCVraCDC(const QPVCVraCDC&) = delete;
    QPVCVraCDC& operator=(const QPVCVraCDC&) = delete;

    // --- binding ---
    // With a target: binds to it and selects the current font again; NULL:
    // the current drawing pass's target.
    void InitDC(gfx::Context* pDC);
    // Binds to the current pass's target when unbound; then a non-empty name
    // and a size above 1 replace the font by a new bold system font of the size.
    void SetFontName(const char* szName, int nSize);
    void InitFont(int nUnused, const char* szName, int nSize);

    // --- state ---
    void saveState();
    void restoreState();
    std::shared_ptr<QPVCMacPen> SelectObjectPen(const QPVCMacPen* pen);
    std::shared_ptr<QPVCMacBrush> SelectObjectBrush(const QPVCMacBrush* brush);
    // Installs the font and answers the one it displaced; NULL keeps the
    // current font and answers it. The canvas shares the font with the caller.
    std::shared_ptr<QPVCMacFont> SelectObjectFont(std::shared_ptr<QPVCMacFont> font);
    // -1 solid lines; any other value dashes of 3 on, 3 off.
    void setDashLineMode(int nMode);
    // -1: restoreState. Otherwise saveState, and unless -2 a width-1 pen and
    // brush of the colour and text mode nMode (0..7, else 0).
    void setDrawTextMode(int nMode, COLORREF crTextColor);
    void SetDCAlpha(float fAlpha);
    // (point size, line height) of the canvas font; (0, 0) without a font.
    QPVCVraSize GetFontSize() const;

    // --- lines and shapes ---
    QPVCVraPoint MoveTo(int x, int y, COLORREF crLineColor);
    QPVCVraPoint MoveTo(const QPVCVraPoint* pPoint, COLORREF crLineColor);
    int LineTo(int x, int y, COLORREF crLineColor);
    int LineTo(const QPVCVraPoint* pPoint, COLORREF crLineColor);
    void Line(int x1, int y1, int x2, int y2, COLORREF crLineColor);
    void Line(const QPVCVraPoint* pFrom, const QPVCVraPoint* pTo, COLORREF crLineColor);
    void DrawLine(int x1, int y1, int x2, int y2, bool bUser, COLORREF lColor);
    int Rectangle(int x1, int y1, int x2, int y2, COLORREF crLineColor);
    int Rectangle(const QPVCVraRect& rect, COLORREF crLineColor);
    void FillRect(const QPVCVraRect& rect, COLORREF lColor);
    int FillRectangle(const QPVCVraRect& rect, COLORREF crLineColor, int nFormat);
    void FillRoundRect(const QPVCVraRect& rect, COLORREF lColor);
    int Ellipse(const QPVCVraRect& rect, COLORREF crLineColor);
    int FilledEllipse(const QPVCVraRect& rect, COLORREF crLineColor);
    void DrawPolygon(const QPVCVraPoint* pPoints, int nCount, COLORREF crFillColor);
    void FillPolygon(const QPVCVraPoint* pPoints, int nCount, COLORREF crFillColor);
    void DrawTriangle(int x, int y, int iRadius, COLORREF crFillColor, bool bUp);
    // Tints the rectangle: the target is snapshot, the rectangle filled, and
    // the snapshot drawn back over the whole target at nFormat / 100 (1 when negative).
    void DrawImage(const QPVCVraRect& rect, COLORREF crFillColor, int nFormat);
    void Draw3dRect(const QPVCVraRect* pRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    int DrawString(int x, int ysize, const StockInitInfo* pStockInitInfo);
    int GetTextMetrics(Vra_TEXTMETRIC* pMetric);

    // --- text (8-bit C strings: UTF-8, else one character per byte) ---
    // Answers the drawn width; 0 for NULL or no font.
    int TextOut(int x, int y, const char* str, COLORREF crLineColor, int nFormat);
    // In the canvas font's CreateCopyFont of the name and the truncated size,
    // or the canvas font when that cannot be made.
    QPVCVraSize TextChinese(int x, int y, const char* str, COLORREF crLineColor, float nSize, int nFormat,
                            const char* szFont);
    // Wrapped in the rectangle: flag 1 centres, else 2 right-aligns; flag 4
    // moves the top down by (height - point size) / 2. Answers the widest
    // line's width; 0 for NULL text, a NULL rectangle or no font.
    int DrawText(const char* str, const QPVCVraRect* lpRect, unsigned nFormat, COLORREF crLineColor);
    QPVCVraSize GetTextExtent(const char* str);
    QPVCVraSize GetChineseTextExtent(const char* str, const char* szFont, float nSize);
    // The largest size s <= nMaxSize at which "1" ("新") measures less than
    // nMaxSize high and nWidth wide: a new font of the canvas font's name at
    // that size, and its width in *pSize. NULL (and 0) when none fits.
    std::shared_ptr<QPVCMacFont> GetTextObjeceFont(int nMaxSize, int nWidth, int* pSize);
    std::shared_ptr<QPVCMacFont> GetChineseObjeceFont(int nMaxSize, int nWidth, int* pSize);

    // --- error overlay on the current pass's target (red, system font 18) ---
    static void DrawLog(const char* str, int x, int y);
    static void DrawLog(const char* str, const gfx::Rect& rect);

    QPVCVraPoint m_point{0, 0};
    gfx::Context* m_hDC = nullptr;
    std::shared_ptr<QPVCMacFont> m_pFont;
    std::shared_ptr<QPVCMacPen> m_pPen;
    std::shared_ptr<QPVCMacBrush> m_pBrush;

private:
    void applyPenColor(COLORREF c);
    void applyBrushColor(COLORREF c);
    const gfx::Font& chineseFont(const char* szFont, float nSize, std::shared_ptr<QPVCMacFont>& holder) const;
    std::shared_ptr<QPVCMacFont> fitFont(const char* probe, int nMaxSize, int nWidth, int* pSize);
};
