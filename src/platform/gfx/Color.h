/*
 * Holds a colour as four plain floats and compares and converts it at compile time. Nothing clamps
 * the components here, so a value outside 0..1 is carried along as given.
 */
#pragma once
// Device colours: red, green, blue and alpha as floats 0..1 (not premultiplied).

namespace gfx {

struct Color {
    float r = 0, g = 0, b = 0, a = 0; // default: fully transparent

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Components 0..255 each, alpha 0..1.
    static constexpr Color fromRGB255(int red, int green, int blue, float alpha = 1.0f) {
        // Divides in double and narrows once: 255 gives exactly 1, 51 gives 0.2.
        return {static_cast<float>(red / 255.0), static_cast<float>(green / 255.0),
                static_cast<float>(blue / 255.0), alpha};
    }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color gray(float white, float alpha = 1.0f) { return {white, white, white, alpha}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr bool isClear() const { return a <= 0; }

    // Compares the floats exactly, colour parts included, so two fully transparent colours with
    // different red are unequal.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

} // namespace gfx
