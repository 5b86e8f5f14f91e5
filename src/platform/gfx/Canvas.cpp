/*
 * Pairs a bitmap with a painter that is opened on demand. The constructor sizes and fills the
 * image, the first context() call begins the painter on it, and image(), pixel() and writePNG()
 * read that same bitmap, whose size is counted in device pixels.
 */
#include "platform/gfx/Canvas.h"

#include "platform/gfx/detail/ContextImpl.h"
#include "platform/gfx/detail/Qt.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <optional>

namespace gfx {

struct Canvas::Impl {
    QImage image;
    float scale = 1;
    QPainter painter;
    std::optional<Context> context;
};

Canvas::Canvas(int width, int height, float scale, Color background) : m_impl(std::make_unique<Impl>()) {
    m_impl->scale = scale > 0 ? scale : 1.0f;
    // Points turn into pixels by rounding, with a floor of 1: 10 points at scale 1.25 give 12.5,
    // so 13 pixels.
    const int pw = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(width, 1)) * m_impl->scale)));
    const int ph = std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(height, 1)) * m_impl->scale)));
    m_impl->image = QImage(pw, ph, QImage::Format_ARGB32_Premultiplied);
    m_impl->image.setDevicePixelRatio(m_impl->scale);
    m_impl->image.fill(detail::toQColor(background));
}

Canvas::~Canvas() {
    // The context goes first, because its destructor restores leftover saves on a painter that
    // must still be active.
    m_impl->context.reset();
    if (m_impl->painter.isActive())
        m_impl->painter.end();
}

Context& Canvas::context() {
    if (!m_impl->context) {
        m_impl->painter.begin(&m_impl->image);
        m_impl->context.emplace(detail::makeContext(m_impl->painter));
    }
    return *m_impl->context;
}

Image Canvas::image() {
    // A deep copy, so later drawing does not change the answer.
    QImage copy = m_impl->image.copy();
    copy.setDevicePixelRatio(1);
    return detail::fromQImage(std::move(copy), m_impl->scale);
}

Color Canvas::pixel(int px, int py) {
    if (px < 0 || py < 0 || px >= m_impl->image.width() || py >= m_impl->image.height())
        return {};
    return detail::fromQColor(m_impl->image.pixelColor(px, py));
}

int Canvas::pixelWidth() const { return m_impl->image.width(); }
int Canvas::pixelHeight() const { return m_impl->image.height(); }
float Canvas::scale() const { return m_impl->scale; }

bool Canvas::writePNG(const std::string& path) { return image().writePNG(path); }

} // namespace gfx
