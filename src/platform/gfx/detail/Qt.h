#pragma once
// Platform code only (src/platform/): the bridge between the graphics types
// and Qt. The rest of the system never includes this header.
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTransform>

#include <string>

namespace gfx::detail {

QColor toQColor(const Color& c);
Color fromQColor(const QColor& c);
QTransform toQTransform(const Transform& t);
Transform fromQTransform(const QTransform& t);

// The Qt font of a font: the family first, the CJK face behind it for glyphs
// it lacks, the pixel size, no hinting (so widths are the same at any scale).
// A default QFont for no font.
QFont toQFont(const Font& f);

// The bitmap (ARGB32 premultiplied) of an image; a null QImage for no image.
const QImage& toQImage(const Image& img);
// An image over a bitmap; `scale` is its pixels per point, `name` its bundle name.
Image fromQImage(QImage img, float scale = 1.0f, std::string name = {});

// A context drawing through `painter`, which must outlive it and stay active.
// The painter's world transform at this call is the context's base space (what
// ctm(), the recorder and shadow offsets measure against); antialiasing is
// turned on. The context restores the painter states it saved when it is
// destroyed.
Context makeContext(QPainter& painter);
// The painter under a context.
QPainter& painterOf(Context& c);

} // namespace gfx::detail
