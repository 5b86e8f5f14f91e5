#pragma once
// The intraday panes' lines and volume bars. A series is stroked as one
// path, with the axis base's rule for missing values (0 and 0x7FFFFFFF
// continue flat); only the points whose pieces can reach into the canvas's
// clip are drawn. Both keep a strip redrawn after a push identical, pixel for
// pixel, to a full redraw (one path is rasterised the same whatever part of
// it is clipped, and pieces far outside the clip leave no pixel in it), and
// make that strip cost what is in it.
#include <cstdint>

class QPVCDrawBase;
class QPVCVraCDC;

void QPVDrawIntradayCurve(QPVCVraCDC* pDC, const QPVCDrawBase& axis, uint32_t crLineColor,
                          const int32_t* pValues, int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);
// One vertical bar per point from the bottom, coloured up, or down when the
// price fell against the point before (the axis base's volume bars).
void QPVDrawIntradayBars(QPVCVraCDC* pDC, const QPVCDrawBase& axis, const int32_t* pValues,
                         const int32_t* pPriceValues, int32_t lMaxValue, int32_t lMinValue,
                         int32_t nValueNum);
