/*
 * Builds device colours from colour words, from components of 0..255 or at random; the word
 * versions all end in the two-argument colorByCOLORREF, which scales each byte by 1/255.
 */
#include "base/QPVCGColor.h"

#include "platform/core/Random.h"

gfx::Color QPVCGColorCreateRGBEx(float red, float green, float blue) { return {red, green, blue, 1.0f}; }

gfx::Color QPVCGColorCreateColorRef(COLORREF color) { return colorByCOLORREF(color, 1.0f); }

gfx::Color colorByCOLORREF(COLORREF color, float alpha) {
    return {static_cast<float>(QPVGetRValue(color) / 255.0), static_cast<float>(QPVGetGValue(color) / 255.0),
            static_cast<float>(QPVGetBValue(color) / 255.0), alpha};
}

gfx::Color colorByCOLORREF(COLORREF color) { return colorByCOLORREF(color, 1.0f); }

gfx::Color colorByVCRed(int red, int green, int blue) {
    return {static_cast<float>(red / 255.0), static_cast<float>(green / 255.0), static_cast<float>(blue / 255.0),
            1.0f};
}

gfx::Color randomColor() {
    // The platform's one random source (seeded once per process, fixed in tests).
    constexpr double kScale = 1.0 / 2147483648.0; // 2^-31
    auto component = [] { return static_cast<float>(core::Random::next31() * kScale); };
    // Drawn in separate statements, red first, so each colour takes three values from the source
    // in a set order and a fixed seed repeats the same colours.
    float r = component();
    float g = component();
    float b = component();
    return {r, g, b, 1.0f};
}
