#pragma once
// Images: bitmaps with a scale (pixels per point). Bundle images are found by
// name ("QPVReportUp.png" finds images/QPVReportUp@2x.png at scale 2, else
// images/QPVReportUp.png, else the same names at the bundle's top level) and
// cached, so every lookup of a name shares one bitmap.
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

namespace gfx {

namespace detail {
struct ImageData;
struct ImageAccess;
} // namespace detail

class Image {
public:
    Image(); // no image
    // The bundle image of that name through the cache; no image when the name
    // is empty, is not a plain file name, or the file is missing or cannot be decoded.
    static Image named(std::string_view name);
    // A PNG file read directly (not cached); a name ending "@2x.png" gets scale 2.
    static Image fromFile(const std::string& path);
    // A transparent bitmap of that many pixels.
    static Image blank(int pixelWidth, int pixelHeight, float scale = 1.0f);
    // Empties the name cache (tests, or after the bundle changed).
    static void clearCache();

    bool isNull() const { return !m_d; }
    explicit operator bool() const { return !isNull(); }

    // The bundle name it was found by ("" for other images).
    std::string name() const;
    // Size in points: pixels / scale. (0, 0) without an image.
    Size size() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float scale() const;
    // One device pixel (not premultiplied); clear outside the bitmap.
    Color pixel(int px, int py) const;
    // Whether both hold the very same bitmap (the cache's sharing).
    bool sameBitmap(const Image& other) const;
    // Writes a PNG; false on failure or without an image.
    bool writePNG(const std::string& path) const;

private:
    friend struct detail::ImageAccess;
    explicit Image(std::shared_ptr<const detail::ImageData> d) : m_d(std::move(d)) {}
    std::shared_ptr<const detail::ImageData> m_d;
};

} // namespace gfx
