#pragma once
// An offscreen drawing target: a bitmap of points x scale pixels with a
// context over it. Tests draw into one and read pixels; snapshots write it.
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

#include <memory>
#include <string>

namespace gfx {

class Canvas {
public:
    // width x height points, filled with `background` (transparent by default).
    Canvas(int width, int height, float scale = 1.0f, Color background = Color::clear());
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The context over the bitmap (coordinates in points).
    Context& context();
    // Ends drawing and answers the bitmap; the context can draw again afterwards.
    Image image();
    // One device pixel of the bitmap as it is now (not premultiplied).
    Color pixel(int px, int py);
    int pixelWidth() const;
    int pixelHeight() const;
    float scale() const;
    bool writePNG(const std::string& path);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace gfx
