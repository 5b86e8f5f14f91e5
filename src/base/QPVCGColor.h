#pragma once
// Colour words (0x00RRGGBB) to device colours. The top byte of a word is
// ignored; every colour made here is opaque unless an alpha is given.
#include "base/QPVCVraRect.h"
#include "platform/gfx/Color.h"

// red, green, blue 0..1; alpha 1.
gfx::Color QPVCGColorCreateRGBEx(float red, float green, float blue);
gfx::Color QPVCGColorCreateColorRef(COLORREF color);

// The colour operations the screens use on colour words.
gfx::Color colorByCOLORREF(COLORREF color, float alpha);
gfx::Color colorByCOLORREF(COLORREF color);
// Components 0..255.
gfx::Color colorByVCRed(int red, int green, int blue);
// Three random components in [0, 1), alpha 1.
gfx::Color randomColor();
