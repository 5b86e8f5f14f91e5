/*
 * Does the arithmetic on integer rectangles and converts between them and the floating-point ui
 * geometry. The rectangle helpers work on the four edges in place and do not reorder them, apart
 * from QPVNormalizeRect, so an inverted rectangle stays inverted until that is called. Conversions
 * to integers go through Trunc32, which gives a defined result for every input.
 */
#include "base/QPVCVraRect.h"

#include <cmath>
#include <utility>

namespace {

// Truncation toward zero; values beyond 32 bits (and NaN) are clamped, as a
// float-to-int conversion out of range has no defined result.
int32_t Trunc32(double v) {
    // NaN fails both range comparisons below and would reach the cast, so it is caught first.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

void QPVSetRect(QPVCVraRect* pRect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (pRect)
        *pRect = {left, top, right, bottom};
}

void QPVSetRectEmpty(QPVCVraRect* pRect) {
    if (pRect)
        *pRect = {0, 0, 0, 0};
}

// Only equal edges count. {10, 0, 5, 8} is not empty here, yet QPVIsRectUnValid rejects it.
bool QPVIsRectEmpty(const QPVCVraRect* pRect) {
    return !pRect || pRect->left == pRect->right || pRect->top == pRect->bottom;
}

bool QPVIsRectUnValid(const QPVCVraRect* pRect) {
    return !pRect || pRect->left >= pRect->right || pRect->top >= pRect->bottom;
}

// Negative for an inverted rectangle. The right edge is not counted: {10, 0, 15, 8} has width 5,
// though QPVPtInRect accepts x from 10 to 15.
int32_t QPVWidth(const QPVCVraRect& rect) {
    return rect.right - rect.left;
}

int32_t QPVHeight(const QPVCVraRect& rect) {
    return rect.bottom - rect.top;
}

int32_t QPVGetVraRectWidth(const QPVCVraRect* pRect) {
    return pRect ? QPVWidth(*pRect) : 0;
}

int32_t QPVGetVraRectHeight(const QPVCVraRect* pRect) {
    return pRect ? QPVHeight(*pRect) : 0;
}

// An inverted rectangle contains no point, and rectangles that share an edge both contain the
// points on it.
bool QPVPtInRect(const QPVCVraRect* pRect, QPVCVraPoint pt) {
    return pRect && pRect->left <= pt.x && pt.x <= pRect->right && pRect->top <= pt.y &&
           pt.y <= pRect->bottom;
}

// Each side moves, so the width changes by 2 * dx. Nothing stops the edges crossing: {10, 10, 20,
// 20} with -6, -6 becomes {16, 16, 14, 14}.
void QPVInflateRect(QPVCVraRect* pRect, int32_t dx, int32_t dy) {
    if (!pRect)
        return;
    pRect->left -= dx;
    pRect->right += dx;
    pRect->top -= dy;
    pRect->bottom += dy;
}

// Each edge has its own inset: {0, 0, 100, 50} with 1, 2, 3, 4 becomes {1, 2, 97, 46}.
void QPVDeflateRect(QPVCVraRect* pRect, int32_t l, int32_t t, int32_t r, int32_t b) {
    if (!pRect)
        return;
    pRect->left += l;
    pRect->top += t;
    pRect->right -= r;
    pRect->bottom -= b;
}

void QPVOffsetRect(QPVCVraRect* pRect, int32_t dx, int32_t dy) {
    if (!pRect)
        return;
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
}

// The axes are handled separately: {30, 5, 10, 20} becomes {10, 5, 30, 20}.
void QPVNormalizeRect(QPVCVraRect* pRect) {
    if (!pRect)
        return;
    if (pRect->right < pRect->left)
        std::swap(pRect->left, pRect->right);
    if (pRect->bottom < pRect->top)
        std::swap(pRect->top, pRect->bottom);
}

QPVCVraPoint QPVCVraPointFromCG(ui::Point pt) {
    return {Trunc32(pt.x), Trunc32(pt.y)};
}

QPVCVraSize QPVCVraSizeFromCG(ui::Size size) {
    return {Trunc32(size.width), Trunc32(size.height)};
}

QPVCVraRect QPVCVraRectFromCG(float x, float y, float width, float height) {
    // Summing before truncation makes touching rectangles share an edge. With x 0.6 and width 1.6
    // the right edge is 2, where truncating each first would give 1.
    const float right = x + width;
    const float bottom = y + height;
    return {Trunc32(x), Trunc32(y), Trunc32(right), Trunc32(bottom)};
}

QPVCVraRect QPVCVraRectFromCG(const ui::Rect& rect) {
    return QPVCVraRectFromCG(rect.x(), rect.y(), rect.width(), rect.height());
}

ui::Point QPVCVraPointMakeCG(const QPVCVraPoint* pPoint) {
    if (!pPoint)
        return {};
    return {static_cast<float>(pPoint->x), static_cast<float>(pPoint->y)};
}

ui::Rect QPVCVraRectMakeCG(const QPVCVraRect* pRect) {
    if (!pRect)
        return {};
    // The subtraction is done in 64 bits because the distance between two 32-bit edges can exceed
    // 32 bits.
    return {static_cast<float>(pRect->left), static_cast<float>(pRect->top),
            static_cast<float>(int64_t{pRect->right} - pRect->left),
            static_cast<float>(int64_t{pRect->bottom} - pRect->top)};
}
