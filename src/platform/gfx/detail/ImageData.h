#pragma once
// Private to platform/gfx.
#include "platform/gfx/Image.h"

#include <QImage>

#include <memory>
#include <string>

namespace gfx::detail {

struct ImageData {
    QImage image; // ARGB32 premultiplied, device pixel ratio 1
    float scale = 1;
    std::string name;
    // For snapshots: the serial number of the target bitmap they copy (its
    // QImage cache key without the detach count), 0 for other images.
    qint64 snapshotOf = 0;
};

struct ImageAccess {
    static const ImageData* data(const Image& i) { return i.m_d.get(); }
    static Image make(std::shared_ptr<const ImageData> d) { return Image(std::move(d)); }
};

} // namespace gfx::detail
