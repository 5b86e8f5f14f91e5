#pragma once
#include <cstdint>

#include "platform/ui/Geometry.h"

// Integer geometry of all layout and drawing code, in pixels, y growing down.
// The right and bottom edges belong to the rectangle for hit tests.
struct QPVCVraRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    friend constexpr bool operator==(const QPVCVraRect& a, const QPVCVraRect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

struct QPVCVraPoint {
    int32_t x;
    int32_t y;
    friend constexpr bool operator==(const QPVCVraPoint& a, const QPVCVraPoint& b) {
        return a.x == b.x && a.y == b.y;
    }
};

struct QPVCVraSize {
    int32_t cx;
    int32_t cy;
    friend constexpr bool operator==(const QPVCVraSize& a, const QPVCVraSize& b) {
        return a.cx == b.cx && a.cy == b.cy;
    }
};

// Colour word 0x00RRGGBB; bits 24-31 are ignored by every conversion.
using COLORREF = uint32_t;
constexpr int QPVGetRValue(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int QPVGetGValue(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int QPVGetBValue(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr COLORREF QPVMakeColor(int r, int g, int b) {
    return (static_cast<COLORREF>(r & 0xFF) << 16) | (static_cast<COLORREF>(g & 0xFF) << 8) |
           static_cast<COLORREF>(b & 0xFF);
}

constexpr QPVCVraPoint QPVCVraPointMake(int32_t x, int32_t y) {
    return {x, y};
}
constexpr QPVCVraSize QPVCVraSizeMake(int32_t cx, int32_t cy) {
    return {cx, cy};
}
constexpr QPVCVraRect QPVCVraRectMake(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right, bottom};
}

// NULL rectangles are ignored (or answer the stated default).
void QPVSetRect(QPVCVraRect* pRect, int32_t left, int32_t top, int32_t right, int32_t bottom);
void QPVSetRectEmpty(QPVCVraRect* pRect);
bool QPVIsRectEmpty(const QPVCVraRect* pRect);   // NULL, left == right or top == bottom
bool QPVIsRectUnValid(const QPVCVraRect* pRect); // NULL, left >= right or top >= bottom
int32_t QPVWidth(const QPVCVraRect& rect);
int32_t QPVHeight(const QPVCVraRect& rect);
int32_t QPVGetVraRectWidth(const QPVCVraRect* pRect);        // 0 for NULL
int32_t QPVGetVraRectHeight(const QPVCVraRect* pRect);       // 0 for NULL
bool QPVPtInRect(const QPVCVraRect* pRect, QPVCVraPoint pt); // all four edges included
void QPVInflateRect(QPVCVraRect* pRect, int32_t dx, int32_t dy);
void QPVDeflateRect(QPVCVraRect* pRect, int32_t l, int32_t t, int32_t r, int32_t b);
void QPVOffsetRect(QPVCVraRect* pRect, int32_t dx, int32_t dy);
void QPVNormalizeRect(QPVCVraRect* pRect);

// Float geometry to integers by truncation toward zero (clamped to 32 bits).
QPVCVraPoint QPVCVraPointFromCG(ui::Point pt);
QPVCVraSize QPVCVraSizeFromCG(ui::Size size);
// right = trunc(x + width), bottom = trunc(y + height): the sums are formed in floating point.
QPVCVraRect QPVCVraRectFromCG(float x, float y, float width, float height);
QPVCVraRect QPVCVraRectFromCG(const ui::Rect& rect);
ui::Point QPVCVraPointMakeCG(const QPVCVraPoint* pPoint); // zero point for NULL
ui::Rect QPVCVraRectMakeCG(const QPVCVraRect* pRect);     // zero rectangle for NULL
