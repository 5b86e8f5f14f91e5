/*
 * Decodes bitmaps through Qt and shares them as immutable pixel data behind small Image values.
 * Files pass through load() and bitmaps made in memory through detail::fromQImage(); both end as
 * premultiplied ARGB32 with a device pixel ratio of 1, so the scale lives in ImageData alone and
 * size() divides by it. Only named() uses the cache, whose entries stay until clearCache(); Images
 * handed out earlier keep their bitmap after that. Failures come back as null Images, for which
 * the accessors give zero or default values.
 */
#include "platform/gfx/Image.h"

#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/gfx/detail/ImageData.h"
#include "platform/gfx/detail/Qt.h"

#include <QImageReader>
#include <QString>

#include <cstdio>
#include <set>
#include <unordered_map>

namespace gfx {

namespace {

// Keyed by bundle folder and name, so a test that points the bundle elsewhere
// never sees another bundle's bitmap.
std::unordered_map<std::string, std::shared_ptr<const detail::ImageData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const detail::ImageData>> c;
    return c;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::shared_ptr<const detail::ImageData> load(const std::string& path, float scale, std::string name) {
    if (path.empty() || !core::isRegularFile(path))
        return nullptr;
    QImageReader reader(QString::fromStdString(path));
    QImage img = reader.read();
    if (img.isNull())
        return nullptr;
    auto d = std::make_shared<detail::ImageData>();
    d->image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // QImageReader itself can give an image from an "@2x" file a ratio of 2. Without this reset
    // the factor would be held twice, in the QImage and in d->scale.
    d->image.setDevicePixelRatio(1);
    d->scale = scale;
    d->name = std::move(name);
    return d;
}

} // namespace

Image::Image() = default;

Image Image::named(std::string_view name) {
    if (name.empty() || !core::isPlainFileName(name))
        return {};
    std::string bundle = core::Paths::bundleDir();
    if (bundle.empty())
        return {};
    // The line break keeps folder and name apart; plain joining would give "/a" with "bc" and
    // "/ab" with "c" the same key.
    std::string key = bundle + '\n' + std::string(name);
    auto& c = cache();
    if (auto it = c.find(key); it != c.end())
        return detail::ImageAccess::make(it->second);

    std::string n(name);
    std::string hi; // "x@2x.png" for "x.png"
    // A name that already ends in "@2x" is not doubled, and one whose only dot comes first, such
    // as ".png", has no stem to extend; both are looked up just as given.
    if (auto dot = n.rfind('.'); dot != std::string::npos && dot > 0 && !endsWith(n.substr(0, dot), "@2x"))
        hi = n.substr(0, dot) + "@2x" + n.substr(dot);
    std::shared_ptr<const detail::ImageData> d;
    for (const char* folder : {"images/", ""}) {
        if (!hi.empty())
            d = load(core::Paths::bundleFile(folder + hi), 2.0f, n);
        if (!d)
            d = load(core::Paths::bundleFile(folder + n), endsWith(n.substr(0, n.rfind('.')), "@2x") ? 2.0f : 1.0f,
                     n);
        if (d)
            break;
    }
    if (!d) {
        // Drawing a null image draws nothing; the name is told once, so a
        // missing file is found without flooding the console on every repaint.
        static std::set<std::string> told;
        if (told.insert(n).second)
            std::fprintf(stderr, "gfx: no image named \"%s\" in the bundle\n", n.c_str());
        return {};
    }
    // Only finds are cached. A missing name is searched for again on each call, so a file added
    // later is picked up without clearCache().
    c.emplace(std::move(key), d);
    return detail::ImageAccess::make(std::move(d));
}

Image Image::fromFile(const std::string& path) {
    std::string stem = path.substr(0, path.rfind('.'));
    auto d = load(path, endsWith(stem, "@2x") ? 2.0f : 1.0f, {});
    return d ? detail::ImageAccess::make(std::move(d)) : Image();
}

Image Image::blank(int pixelWidth, int pixelHeight, float scale) {
    // Written as !(scale > 0) so that NaN is refused too.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(scale > 0))
        return {};
    QImage img(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    // A new QImage has uninitialised pixels.
    img.fill(Qt::transparent);
    return detail::fromQImage(std::move(img), scale);
}

void Image::clearCache() { cache().clear(); }

std::string Image::name() const { return m_d ? m_d->name : std::string(); }

Size Image::size() const {
    if (!m_d)
        return {};
    return {static_cast<float>(m_d->image.width()) / m_d->scale, static_cast<float>(m_d->image.height()) / m_d->scale};
}

int Image::pixelWidth() const { return m_d ? m_d->image.width() : 0; }
int Image::pixelHeight() const { return m_d ? m_d->image.height() : 0; }
float Image::scale() const { return m_d ? m_d->scale : 1.0f; }

Color Image::pixel(int px, int py) const {
    if (!m_d || px < 0 || py < 0 || px >= m_d->image.width() || py >= m_d->image.height())
        return {};
    return detail::fromQColor(m_d->image.pixelColor(px, py));
}

// Two null images do not count as the same bitmap.
bool Image::sameBitmap(const Image& other) const { return m_d && m_d == other.m_d; }

bool Image::writePNG(const std::string& path) const {
    return m_d && m_d->image.save(QString::fromStdString(path), "PNG");
}

namespace detail {

const QImage& toQImage(const Image& img) {
    // Static because a reference is returned. For a real image the reference is good only while an
    // Image or the cache still holds the data.
    static const QImage none;
    const ImageData* d = ImageAccess::data(img);
    return d ? d->image : none;
}

Image fromQImage(QImage img, float scale, std::string name) {
    if (img.isNull())
        return {};
    auto d = std::make_shared<ImageData>();
    d->image = img.format() == QImage::Format_ARGB32_Premultiplied
                   ? std::move(img)
                   : img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d->image.setDevicePixelRatio(1);
    d->scale = scale > 0 ? scale : 1.0f;
    d->name = std::move(name);
    return ImageAccess::make(std::move(d));
}

} // namespace detail

} // namespace gfx
