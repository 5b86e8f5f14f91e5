#pragma once
// The intraday panes' lines: a whole series stroked as one path, with the
// axis base's rule for missing values (0 and 0x7FFFFFFF continue flat). One
// path per series is drawn the same whatever part of it a partial redraw
// clips to, so a strip redrawn after a push matches a full redraw pixel for
// pixel; it also costs one stroke instead of one per minute.
#include <cstdint>

class QPVCDrawBase;
class QPVCVraCDC;

void QPVDrawIntradayCurve(QPVCVraCDC* pDC, const QPVCDrawBase& axis, uint32_t crLineColor, const int32_t* pValues,
                          int32_t lMaxValue, int32_t lMinValue, int32_t nValueNum);
