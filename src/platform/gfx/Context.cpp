/*
 * Draws shapes, gradients, text and images through a QPainter while keeping its own graphics
 * state. Setters mostly store into that state; a drawing call turns it into a pen or brush and
 * hands a closure to ContextImpl::paint(), which applies alpha, blend mode and antialiasing,
 * paints the shadow if there is one, then runs the closure on the painter. Transform and clip live
 * in the painter instead, so saving and restoring must move both stacks together. Text and images
 * are also reported to the active Recorder, in the coordinates the painter had when the context
 * was made.
 */
#include "platform/gfx/Context.h"

#include "platform/gfx/Recorder.h"
#include "platform/gfx/detail/ContextImpl.h"
#include "platform/gfx/detail/FontData.h"
#include "platform/gfx/detail/ImageData.h"
#include "platform/gfx/detail/Qt.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace {

// One pointer shared by the whole process, not one per thread. It is handed out by reference so
// that ContextScope can set and put it back and ~Context can clear it.
Context*& currentContext() {
    static Context* c = nullptr;
    return c;
}

QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QRectF toQ(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

Rect fromQ(const QRectF& r) {
    return {static_cast<float>(r.x()), static_cast<float>(r.y()), static_cast<float>(r.width()),
            static_cast<float>(r.height())};
}

QGradientStops toStops(const Gradient& g) {
    QGradientStops stops;
    for (const auto& s : g.stops)
        stops.push_back({std::clamp(static_cast<double>(s.location), 0.0, 1.0), detail::toQColor(s.color)});
    // Stable, so stops that share a location after clamping reach Qt in the order given: locations
    // 1.0 and 1.4 both become 1.0 and do not swap.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    return stops;
}

// One box pass over `n` pixels `stride` apart (premultiplied ARGB, each
// channel on its own), through `tmp`.
void boxLine(uint32_t* px, std::ptrdiff_t stride, int n, int radius, uint32_t* tmp) {
    // The window covers the pixel and `radius` neighbours on each side: radius 2 averages 5
    // pixels. Neighbours beyond the ends count as zero while the divisor stays 5, so the ends fade
    // out. All four channels share the divisor and round down, so a colour that is at most its
    // alpha stays so, as premultiplied pixels need.
    const int div = 2 * radius + 1;
    int a = 0, r = 0, g = 0, b = 0;
    auto add = [&](uint32_t p, int sign) {
        b += sign * static_cast<int>(p & 0xFF);
        g += sign * static_cast<int>((p >> 8) & 0xFF);
        r += sign * static_cast<int>((p >> 16) & 0xFF);
        a += sign * static_cast<int>(p >> 24);
    };
    // Fills the window of pixel 0, which reaches from 0 to `radius`; what lies to its left does
    // not exist.
    for (int i = 0; i <= radius && i < n; ++i)
        add(px[i * stride], 1);
    for (int i = 0; i < n; ++i) {
        // Results wait in `tmp` because the original of this pixel is still needed: it is
        // subtracted again when the window leaves it, `radius` steps later.
        tmp[i] = static_cast<uint32_t>(b / div) | static_cast<uint32_t>(g / div) << 8 |
                 static_cast<uint32_t>(r / div) << 16 | static_cast<uint32_t>(a / div) << 24;
        // Slides the window by one pixel. With radius 2 at i = 5 it holds 3..7; dropping 3 and
        // adding 8 makes it 4..8 for the next pixel. The cost per pixel therefore does not grow
        // with the radius.
        const int out = i - radius, in = i + radius + 1;
        if (out >= 0)
            add(px[out * stride], -1);
        if (in < n)
            add(px[in * stride], 1);
    }
    for (int i = 0; i < n; ++i)
        px[i * stride] = tmp[i];
}

// Three box passes each way approximate a Gaussian blur.
void boxBlur(QImage& img, int radius) {
    if (radius <= 0)
        return;
    const int w = img.width(), h = img.height();
    // One scratch line serves rows and columns alike, so it is as long as the longer side.
    std::vector<uint32_t> tmp(static_cast<size_t>(std::max(w, h)));
    auto* base = reinterpret_cast<uint32_t*>(img.bits());
    // Steps between rows are taken from the image's line length, in pixels of 4 bytes; the image
    // must be in a 32-bit format.
    const std::ptrdiff_t row = img.bytesPerLine() / 4;
    // Each round spreads a pixel by `radius` in each direction, so three rounds reach 3 x radius.
    // The margin in paintShadow() relies on that number.
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y)
            boxLine(base + y * row, 1, w, radius, tmp.data());
        for (int x = 0; x < w; ++x)
            boxLine(base + x, row, h, radius, tmp.data());
    }
}

// The target's size in its painter's device coordinates (device-independent
// pixels), and in device pixels. Images report pixels as their size.
QSizeF logicalSize(const QPaintDevice* dev) {
    const bool bitmap = dev->devType() == QInternal::Image || dev->devType() == QInternal::Pixmap;
    const qreal dpr = bitmap ? dev->devicePixelRatioF() : 1.0;
    return {dev->width() / dpr, dev->height() / dpr};
}

// The dashes of a dashed pen along a path of straight segments, one open
// subpath each (a dash running round a corner keeps its join). The pattern
// starts afresh at every subpath, as Qt's own dasher does. False when the
// path has curves, or would cut into so many dashes that Qt's dasher (which
// bounds them) should have it.
bool dashStraightPath(const QPainterPath& path, const QPen& pen, QPainterPath& out) {
    // Counts pattern entries, gaps included, and is tested before any dash is cut.
    constexpr double kMaxDashes = 100000;
    // Qt stores the pattern and its offset in pen widths, so both are multiplied by the width to
    // get lengths along the path.
    const double unit = pen.widthF();
    const QList<qreal> pattern = pen.dashPattern();
    const int entries = static_cast<int>(pattern.size());
    double period = 0;
    for (qreal d : pattern)
        period += d * unit;
    // Written as a negation so that a NaN period is refused too. A period above 0 also means that
    // some entry has length, without which the cutting loop below could not advance.
    if (entries == 0 || !(period > 0))
        return false;
    // The first pass just measures. Both remaining refusals happen here, before anything is added
    // to `out`, so the caller gets an untouched path along with false.
    const int n = path.elementCount();
    double total = 0;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isCurveTo())
            return false;
        if (e.isLineTo() && i > 0)
            total += std::hypot(e.x - path.elementAt(i - 1).x, e.y - path.elementAt(i - 1).y);
    }
    // A length of 1000 with period 10 and two entries makes 1000 / 10 x 2 = 200 pieces. The
    // negation also turns away a NaN or infinite length.
    if (!(total / period * entries <= kMaxDashes))
        return false;
    // Brings the offset into one period. With period 10, an offset of 27 becomes 7, and -3 stays
    // -3 in fmod and then becomes 7. An infinite offset gives NaN and falls back to 0.
    double start = std::fmod(pen.dashOffset() * unit, period);
    if (!(start >= 0))
        start = std::isfinite(start) ? start + period : 0;
    int index = 0;   // the pattern entry in effect
    double left = 0; // of it, still to run
    bool on = true;  // whether it is a dash
    bool inDash = false;
    QPointF at;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        const QPointF to(e.x, e.y);
        if (e.isMoveTo()) {
            index = 0;
            // Finds where in the pattern the subpath begins. For lengths 6 and 4 with start 7, the
            // dash of 6 is passed, 1 remains to skip, and the path opens in the gap with 3 still
            // to run. The count `k` ends the walk after one round even if rounding leaves a
            // remainder, and the max below keeps `left` from going negative.
            double skip = start;
            for (int k = 0; k < entries && skip >= pattern[index] * unit; ++k) {
                skip -= pattern[index] * unit;
                index = (index + 1) % entries;
            }
            left = std::max(0.0, pattern[index] * unit - skip);
            // Even entries are dashes and odd ones gaps. This holds across the wrap because the
            // pattern has an even number of entries.
            on = index % 2 == 0;
            inDash = false;
            at = to;
            continue;
        }
        double len = std::hypot(to.x() - at.x(), to.y() - at.y());
        // A repeated point has no direction, and dividing by its length would give NaN. Pattern
        // position and open dash carry on unchanged.
        if (len <= 0)
            continue;
        const QPointF dir = (to - at) / len;
        QPointF pos = at;
        // Takes the shorter of what is left of the entry and of the segment. A segment of 10 under
        // lengths 6 and 4 gives a dash of 6 and a gap of 4. If the segment ends first, `left` and
        // `inDash` survive into the next one, so the dash bends round the corner as one subpath.
        while (len > 0) {
            const double step = std::min(left, len);
            if (on && step > 0) {
                if (!inDash)
                    out.moveTo(pos);
                out.lineTo(pos + dir * step);
                inDash = true;
            }
            pos += dir * step;
            len -= step;
            left -= step;
            // The entry is used up: the next dash must begin with its own moveTo. An entry of
            // length 0 arrives here with a step of 0 and just passes on to the following one.
            if (left <= 0) {
                index = (index + 1) % entries;
                left = pattern[index] * unit;
                on = index % 2 == 0;
                inDash = false;
            }
        }
        at = to;
    }
    return true;
}

// Identifies a bitmap target for as long as it lives (QImage serial numbers
// are never reused); 0 for other targets.
qint64 bitmapSerial(const QPaintDevice* dev) {
    // The upper half of the cache key is the serial number. The lower half changes when the image
    // is modified, so it is shifted away to keep the answer the same while drawing goes on.
    return dev && dev->devType() == QInternal::Image ? static_cast<const QImage*>(dev)->cacheKey() >> 32 : 0;
}

// Bitmaps already report pixels; other devices are multiplied by their ratio. Rounding up keeps a
// partly covered last pixel: 101 units at ratio 1.5 are 151.5, so 152.
QSize pixelSize(const QPaintDevice* dev) {
    const bool bitmap = dev->devType() == QInternal::Image || dev->devType() == QInternal::Pixmap;
    const qreal dpr = bitmap ? 1.0 : dev->devicePixelRatioF();
    return {static_cast<int>(std::ceil(dev->width() * dpr)), static_cast<int>(std::ceil(dev->height() * dpr))};
}

} // namespace

// Numbers outside 0..27, such as -1 or 28, become Normal instead of being cast to a mode that does
// not exist.
BlendMode blendModeFromInt(int mode) {
    return mode >= 0 && mode <= 27 ? static_cast<BlendMode>(mode) : BlendMode::Normal;
}

namespace detail {

// A mode without a case of its own, Normal among them, is painted as plain source-over.
QPainter::CompositionMode toCompositionMode(BlendMode m) {
    using C = QPainter::CompositionMode;
    switch (m) {
    case BlendMode::Multiply: return C::CompositionMode_Multiply;
    case BlendMode::Screen: return C::CompositionMode_Screen;
    case BlendMode::Overlay: return C::CompositionMode_Overlay;
    case BlendMode::Darken: return C::CompositionMode_Darken;
    case BlendMode::Lighten: return C::CompositionMode_Lighten;
    case BlendMode::ColorDodge: return C::CompositionMode_ColorDodge;
    case BlendMode::ColorBurn: return C::CompositionMode_ColorBurn;
    case BlendMode::SoftLight: return C::CompositionMode_SoftLight;
    case BlendMode::HardLight: return C::CompositionMode_HardLight;
    case BlendMode::Difference: return C::CompositionMode_Difference;
    case BlendMode::Exclusion: return C::CompositionMode_Exclusion;
    case BlendMode::Clear: return C::CompositionMode_Clear;
    case BlendMode::Copy: return C::CompositionMode_Source;
    case BlendMode::SourceIn: return C::CompositionMode_SourceIn;
    case BlendMode::SourceOut: return C::CompositionMode_SourceOut;
    case BlendMode::SourceAtop: return C::CompositionMode_SourceAtop;
    case BlendMode::DestinationOver: return C::CompositionMode_DestinationOver;
    case BlendMode::DestinationIn: return C::CompositionMode_DestinationIn;
    case BlendMode::DestinationOut: return C::CompositionMode_DestinationOut;
    case BlendMode::DestinationAtop: return C::CompositionMode_DestinationAtop;
    case BlendMode::XOR: return C::CompositionMode_Xor;
    case BlendMode::PlusLighter: return C::CompositionMode_Plus;
    default: return C::CompositionMode_SourceOver;
    }
}

// The painter is borrowed and must stay valid while this object uses it. Its transform at this
// moment becomes `base`, the space in which the reported transform, shadow offsets, recorded
// rectangles and the target size are expressed.
ContextImpl::ContextImpl(QPainter& p) : painter(&p), base(p.worldTransform()) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Undoes saves the caller left open, one painter restore for each stack entry, so the painter
// returns to the depth it came with. A painter that has already ended is left alone.
ContextImpl::~ContextImpl() {
    while (!stack.empty()) {
        stack.pop_back();
        if (painter && painter->isActive())
            painter->restore();
    }
}

// Builds Qt's pen from the state at the moment of drawing, so a dash set before the line width
// still comes out right. A negative width counts as 0, which Qt treats as a cosmetic line one
// device pixel wide.
QPen ContextImpl::pen() const {
    QPen p(QBrush(toQColor(st.stroke)), std::max(0.0f, st.lineWidth));
    p.setCapStyle(st.cap == LineCap::Round ? Qt::RoundCap : st.cap == LineCap::Square ? Qt::SquareCap : Qt::FlatCap);
    p.setJoinStyle(st.join == LineJoin::Round  ? Qt::RoundJoin
                   : st.join == LineJoin::Bevel ? Qt::BevelJoin
                                                : Qt::MiterJoin);
    // Qt keeps a miter up to limit x width from the vertex and cuts it there;
    // the platform keeps it while the miter length (tip to inner corner) is
    // at most limit x width and bevels it otherwise. Half the limit gives the
    // same miters; the joins over the limit are bevelled in strokeOutline().
    p.setMiterLimit(st.miterLimit / 2);
    if (!st.dash.empty()) {
        // Qt's dash lengths are in units of the pen width; ours are absolute.
        const double unit = st.lineWidth > 0 ? st.lineWidth : 1.0;
        QList<qreal> pattern;
        bool any = false;
        for (float d : st.dash) {
            pattern.push_back(std::max(0.0, static_cast<double>(d)) / unit);
            any = any || d > 0;
        }
        // Qt needs an even count: {6} becomes {6, 6}, and {1, 2, 3} becomes {1, 2, 3, 1, 2, 3}. A
        // copy is appended because the list itself is growing.
        if (pattern.size() % 2)
            pattern.append(QList<qreal>(pattern)); // an odd list repeats with on and off swapped
        // A list with no positive length would have nothing to advance by, so the line stays
        // solid.
        if (any) {
            p.setDashPattern(pattern);
            p.setDashOffset(st.dashPhase / unit);
        }
    }
    return p;
}

void ContextImpl::stroke(QPainter& p, const QPainterPath& outline, const QPen& given) const {
    // Works on a copy because the cap may be swapped. The device width comes from `p`, which can
    // be the shadow layer's painter instead of the target's. The root of the determinant averages
    // uneven scales: 2 across and 8 down count as 4.
    QPen pen(given);
    // A round cap on a stroke at most two device pixels wide covers what a
    // square cap covers, up to a fraction of a corner pixel, and costs many
    // times less to rasterise (chart grids and curves are thousands of them).
    const double deviceWidth =
        pen.widthF() * std::sqrt(std::abs(p.worldTransform().determinant())) * p.device()->devicePixelRatioF();
    if (pen.capStyle() == Qt::RoundCap && deviceWidth <= 2.0)
        pen.setCapStyle(Qt::SquareCap);
    // Qt draws pens at most one device pixel wide through its thin-line path,
    // which measures the pattern from the start cap and puts no caps on the
    // dashes. There the dashes are cut here and drawn solid (still the thin
    // path, which caps solid lines right), or outlined for curved paths.
    // Butt caps need neither.
    if (pen.style() != Qt::SolidLine && pen.capStyle() != Qt::FlatCap && pen.widthF() > 0 && deviceWidth <= 1.0) {
        QPainterPath dashes;
        // False means curves or too many dashes; `dashes` is then still empty, and Qt's stroker
        // produces the whole dashed outline to be filled.
        if (dashStraightPath(outline, pen, dashes)) {
            QPen solid(pen);
            solid.setStyle(Qt::SolidLine);
            // A path lying wholly inside a gap yields no dashes and draws nothing.
            if (!dashes.isEmpty())
                p.strokePath(dashes, solid);
        } else {
            p.fillPath(QPainterPathStroker(pen).createStroke(outline), pen.brush());
        }
        return;
    }
    // What follows corrects miter joins on solid lines. Other joins, dashed pens and cosmetic
    // widths go to Qt as they are.
    if (pen.joinStyle() != Qt::MiterJoin || pen.style() != Qt::SolidLine || pen.widthF() <= 0) {
        p.strokePath(outline, pen);
        return;
    }
    // Joins between straight segments whose miter exceeds the limit.
    const double limit = st.miterLimit;
    const double half = pen.widthF() / 2;
    // Gathers the miter tips that must survive. The two counters sort the joins into those over
    // the limit and those within it, and decide at the end which of three ways to stroke.
    QPainterPath wedges;
    int over = 0, under = 0;
    const int n = outline.elementCount();
    int start = 0;
    // Goes subpath by subpath: `end` stops at the next moveTo or at the end of the path, and
    // `straight` turns false at the first curve element.
    while (start < n) {
        int end = start + 1;
        bool straight = true;
        while (end < n && !outline.elementAt(end).isMoveTo()) {
            straight = straight && outline.elementAt(end).isLineTo();
            ++end;
        }
        if (!straight) { // curves: Qt's own joins
            start = end;
            continue;
        }
        std::vector<QPointF> pts;
        for (int i = start; i < end; ++i) {
            // Equal neighbours are merged, since a segment without length has no direction to
            // measure a join with.
            QPointF q = outline.elementAt(i);
            if (pts.empty() || q != pts.back())
                pts.push_back(q);
        }
        // A closed outline repeats its first point at the end. Dropping the repeat makes the
        // corner there an ordinary one, whose neighbours are found by wrapping round.
        const bool closed = pts.size() > 2 && pts.front() == pts.back();
        if (closed)
            pts.pop_back();
        const size_t m = pts.size();
        // A closed rectangle has m = 4 after the repeat is dropped and checks corners 0..3. An
        // open line of 4 points checks 1 and 2, because its ends carry caps and not joins. Fewer
        // than 3 points have no join.
        for (size_t i = closed ? 0 : 1; m >= 3 && i < (closed ? m : m - 1); ++i) {
            const QPointF v = pts[i], a = pts[(i + m - 1) % m], b = pts[(i + 1) % m];
            QPointF d1 = v - a, d2 = b - v;
            const double l1 = std::hypot(d1.x(), d1.y()), l2 = std::hypot(d2.x(), d2.y());
            if (l1 <= 0 || l2 <= 0)
                continue;
            d1 /= l1;
            d2 /= l2;
            // Theta is the angle between the two segments at the corner. Going straight on gives
            // cosine -1 and a half-angle sine of 1, a right angle gives 0 and about 0.707, and
            // turning right back gives 1 and 0.
            const double cosTheta = -(d1.x() * d2.x() + d1.y() * d2.y());
            const double sinHalf = std::sqrt(std::max(0.0, (1 - cosTheta) / 2));
            if (sinHalf >= 0.9999)
                continue; // straight on: no join to speak of
            // Miter length over line width is 1 / sin(theta / 2). At 90 degrees that is about
            // 1.41, at 20 degrees about 5.8 and at 11 degrees about 10.4, so a limit of 10 keeps
            // the first two and bevels the third. The zero test comes first and spares a division
            // by zero on a full reversal.
            if (sinHalf <= 0 || 1 / sinHalf > limit) {
                ++over;
                continue;
            }
            ++under;
            // Points from the corner to the miter tip, on the outer side. Arriving along (1, 0)
            // and leaving along (0, 1) gives (1, -1), away from both segments.
            QPointF bis = d1 - d2;
            bis /= std::hypot(bis.x(), bis.y());
            // Each segment has two normals; the ones on the tip's side are kept, because they lead
            // to the outer edges where the miter starts.
            QPointF n1(-d1.y(), d1.x()), n2(-d2.y(), d2.x());
            if (QPointF::dotProduct(n1, bis) < 0)
                n1 = -n1;
            if (QPointF::dotProduct(n2, bis) < 0)
                n2 = -n2;
            // A kite from the corner over one outer edge, the tip and the other outer edge. For
            // width 2 at a right angle, `half` is 1 and the tip lies 1 / 0.707, about 1.41, from
            // the corner.
            wedges.addPolygon(QPolygonF({v, v + n1 * half, v + bis * (half / sinHalf), v + n2 * half, v}));
        }
        start = end;
    }
    // With no join over the limit Qt's own miters are already right, and the cheaper direct stroke
    // will do.
    if (over == 0) {
        p.strokePath(outline, pen);
        return;
    }
    QPen bevel(pen);
    bevel.setJoinStyle(Qt::BevelJoin);
    if (under == 0) {
        p.strokePath(outline, bevel);
        return;
    }
    // Mixed joins: everything is bevelled and the kept tips are added back. They are united into
    // one shape and filled once, because filling them separately would paint a translucent colour
    // twice where they overlap.
    QPainterPathStroker stroker(bevel);
    p.fillPath(stroker.createStroke(outline).united(wedges), pen.brush());
}

// What stroking `path` with `pen` may touch (square caps and miters included).
QRectF strokeBounds(const QPainterPath& path, const QPen& pen) {
    // The pen's miter limit is already half the state's. Width 2 with a state limit of 10 reaches
    // 2 x 5 + 1 = 11, beyond the farthest tip, which lies 10 from its corner. The bounds err on
    // the large side, which costs shadow layer area but cuts nothing off.
    const double w = std::max(1.0, pen.widthF());
    const double reach = w * std::max(1.0, pen.miterLimit()) + 1.0;
    return path.boundingRect().adjusted(-reach, -reach, reach, reach);
}

QBrush ContextImpl::brush() const { return QBrush(toQColor(st.fill)); }

// The setters leave the painter alone, so these three values have to be pushed before each
// drawing.
void ContextImpl::prepare() {
    painter->setOpacity(std::clamp(st.alpha, 0.0f, 1.0f));
    painter->setCompositionMode(toCompositionMode(st.blend));
    painter->setRenderHint(QPainter::Antialiasing, st.antialias);
}

// Without blur or offset the shadow would lie exactly beneath the drawing, so it is skipped like a
// transparent one.
bool ContextImpl::shadowActive() const {
    return st.shadowColor.a > 0 && (st.shadowBlur > 0 || st.shadowOffset.width != 0 || st.shadowOffset.height != 0);
}

// `op` can run twice, first on a shadow layer and then on the target. It must therefore draw
// through the painter it is given and keep no effects of its own. `bounds` is in user coordinates
// and should cover what `op` touches; too small a rectangle cuts the shadow. The shadow is painted
// first so that the drawing lies over it.
void ContextImpl::paint(const std::function<void(QPainter&)>& op, const QRectF& bounds) {
    prepare();
    if (shadowActive())
        paintShadow(op, bounds);
    op(*painter);
}

void ContextImpl::paintShadow(const std::function<void(QPainter&)>& op, const QRectF& bounds) {
    QPaintDevice* dev = painter->device();
    const qreal dpr = dev->devicePixelRatioF();
    // Offset and blur live in base space, whatever the current transform.
    const QPointF o = base.map(QPointF(st.shadowOffset.width, st.shadowOffset.height)) - base.map(QPointF(0, 0));
    // The root of the determinant is the average scale of the base transform; the blur is one
    // number and cannot follow uneven scales.
    const double baseScale = std::sqrt(std::abs(base.determinant()));
    // Three box passes of radius r spread like a Gaussian of variance
    // r(r + 1); the blur radius is taken as two sigmas.
    const double sigma = st.shadowBlur * baseScale * dpr / 2.0;
    // Solves r(r + 1) = sigma squared for r. A blur of 8 at scale 1 has sigma 4, so r = (sqrt(65)
    // - 1) / 2, about 3.53, rounded to 4. A blur of 0 gives radius 0, and boxBlur() then leaves
    // the layer sharp.
    const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    // The layer: what the operation touches (device pixels), grown by the
    // blur's reach, and only as far as its shadow can land on the target.
    const QRect target(QPoint(0, 0), pixelSize(dev));
    // Three passes reach 3 x radius; the 2 extra pixels absorb rounding.
    const int margin = 3 * radius + 2;
    const QPoint shift(static_cast<int>(std::floor(o.x() * dpr)), static_cast<int>(std::floor(o.y() * dpr)));
    // The target is moved back by the shadow's offset to find the source pixels that matter. On a
    // target 100 wide with a shift of 10, these are -10..90 plus the margin, so something drawn
    // just off the left edge can still cast its shadow into view.
    QRect area = target.translated(-shift).adjusted(-margin - 1, -margin - 1, margin + 1, margin + 1);
    // Empty bounds are taken as unknown and leave the area at its full size. Otherwise they are
    // mapped through the current transform to device pixels and narrow it.
    if (!bounds.isEmpty()) {
        const QRectF px = painter->worldTransform().mapRect(bounds);
        const QRectF scaled(px.x() * dpr, px.y() * dpr, px.width() * dpr, px.height() * dpr);
        area &= scaled.toAlignedRect().adjusted(-margin - 2, -margin - 2, margin + 2, margin + 2);
    }
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Qt answers a null image when it cannot allocate one. The shadow is then left out, and
    // paint() still runs the drawing.
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    const QPointF origin(area.x() / dpr, area.y() / dpr);
    {
        // This painter lives in a block of its own so that it has ended before the blur works on
        // the pixels.
        QPainter lp(&layer);
        lp.setRenderHints(painter->renderHints());
        // Same transform as the target, then moved so that the area's corner falls on the layer's
        // 0,0.
        lp.setWorldTransform(painter->worldTransform() * QTransform::fromTranslate(-origin.x(), -origin.y()));
        op(lp);
        lp.resetTransform();
        // SourceIn keeps the coverage just drawn and replaces its colour. Where the drawing is
        // half opaque, a shadow colour with alpha 0.5 leaves 0.25.
        lp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        lp.fillRect(QRectF(0, 0, layer.width() / dpr, layer.height() / dpr), toQColor(st.shadowColor));
    }
    boxBlur(layer, radius);
    // Opacity, blend mode and clip from the target stay in force for the layer. Just the transform
    // is reset, because `origin` and `o` are already in the painter's device coordinates and would
    // otherwise be transformed twice.
    painter->save();
    painter->resetTransform();
    painter->drawImage(origin + o, layer);
    painter->restore();
}

// Takes out what the painter was already set to when the context was made. With a base scale of 2
// and a translation by 10, the painter maps x to 2x + 20 and this answers x + 10.
QTransform ContextImpl::toBase() const { return painter->worldTransform() * base.inverted(); }

void ContextImpl::recordText(std::string_view text, const QRectF& userRect, const Color& c, const Font& f) {
    Recorder* r = Recorder::active();
    if (!r)
        return;
    // The rectangle is the bounding box after mapping, so rotated text records an upright box
    // around itself. The state's alpha is folded into the colour: 0.5 on a colour of alpha 0.5 is
    // recorded as 0.25.
    r->addText({std::string(text), fromQ(toBase().mapRect(userRect)), c.withAlpha(c.a * std::clamp(st.alpha, 0.f, 1.f)),
                f.name(), f.pointSize()});
}

void ContextImpl::recordImage(const Image& img, const QRectF& userRect) {
    Recorder* r = Recorder::active();
    if (!r)
        return;
    // A snapshot drawn back into its own target is the drawing code's own
    // compositing (a tint, say), not an image the screen shows.
    const ImageData* d = ImageAccess::data(img);
    // The test against 0 matters: bitmapSerial() answers 0 for targets that are not images, and
    // two zeros would otherwise match and leave out ordinary pictures.
    if (d && d->snapshotOf != 0 && d->snapshotOf == bitmapSerial(painter->device()))
        return;
    r->addImage({img.name(), fromQ(toBase().mapRect(userRect))});
}

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                            std::clamp(c.a, 0.f, 1.f));
}

Color fromQColor(const QColor& c) {
    return {static_cast<float>(c.redF()), static_cast<float>(c.greenF()), static_cast<float>(c.blueF()),
            static_cast<float>(c.alphaF())};
}

QTransform toQTransform(const Transform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }

// Keeps the six affine entries; a perspective part would be lost.
Transform fromQTransform(const QTransform& t) {
    return {static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
            static_cast<float>(t.m22()), static_cast<float>(t.dx()),  static_cast<float>(t.dy())};
}

Context makeContext(QPainter& painter) { return Context(std::make_unique<ContextImpl>(painter)); }

QPainter& painterOf(Context& c) { return *c.impl().painter; }

} // namespace detail

using detail::toQColor;

Context::Context(std::unique_ptr<detail::ContextImpl> impl) : m_impl(std::move(impl)) {}
// The current-context pointer holds an address and does not follow a move, so a context should be
// moved before a ContextScope is opened on it and not during it.
Context::Context(Context&&) noexcept = default;
Context& Context::operator=(Context&&) noexcept = default;
Context::~Context() {
    // Keeps current() from answering a pointer to a destroyed context.
    if (currentContext() == this)
        currentContext() = nullptr;
}

Context* Context::current() { return currentContext(); }

// ---------------------------------------------------------------- state

void Context::saveGState() {
    // Two stacks grow together: ours holds colours, pen, shadow and font, the painter's holds
    // transform and clip. The path under construction and the text position belong to neither, so
    // they pass through a restore unchanged.
    m_impl->stack.push_back(m_impl->st);
    m_impl->painter->save();
}

void Context::restoreGState() {
    // A restore without a matching save is ignored. This also protects saves that the painter's
    // owner made before the context existed.
    if (m_impl->stack.empty())
        return;
    m_impl->st = std::move(m_impl->stack.back());
    m_impl->stack.pop_back();
    m_impl->painter->restore();
}

int Context::gstateDepth() const { return static_cast<int>(m_impl->stack.size()); }

void Context::setStrokeColor(const Color& c) { m_impl->st.stroke = c; }
void Context::setFillColor(const Color& c) { m_impl->st.fill = c; }
Color Context::strokeColor() const { return m_impl->st.stroke; }
Color Context::fillColor() const { return m_impl->st.fill; }
void Context::setLineWidth(float w) { m_impl->st.lineWidth = w; }
float Context::lineWidth() const { return m_impl->st.lineWidth; }
void Context::setLineCap(LineCap c) { m_impl->st.cap = c; }
void Context::setLineJoin(LineJoin j) { m_impl->st.join = j; }
void Context::setMiterLimit(float limit) { m_impl->st.miterLimit = limit; }
void Context::setLineDash(float phase, const std::vector<float>& lengths) {
    // Stored as given; pen() cleans up and rescales the lengths at drawing time.
    m_impl->st.dash = lengths;
    m_impl->st.dashPhase = phase;
}
void Context::setAlpha(float a) { m_impl->st.alpha = std::clamp(a, 0.0f, 1.0f); }
float Context::alpha() const { return m_impl->st.alpha; }
void Context::setBlendMode(BlendMode m) { m_impl->st.blend = m; }
void Context::setShouldAntialias(bool on) { m_impl->st.antialias = on; }
void Context::setShadow(Size offset, float blur, const Color& color) {
    m_impl->st.shadowOffset = offset;
    m_impl->st.shadowBlur = std::max(0.0f, blur);
    m_impl->st.shadowColor = color;
}
void Context::clearShadow() { setShadow({}, 0, Color::clear()); }

// ---------------------------------------------------------------- transform

void Context::translate(float tx, float ty) { m_impl->painter->translate(tx, ty); }
void Context::scale(float sx, float sy) { m_impl->painter->scale(sx, sy); }
void Context::rotate(float radians) { m_impl->painter->rotate(radians * 180.0 / std::numbers::pi); }
// The flag true combines with the transform in force instead of replacing it, so `t` acts on
// coordinates first.
void Context::concat(const Transform& t) { m_impl->painter->setWorldTransform(detail::toQTransform(t), true); }
Transform Context::ctm() const { return detail::fromQTransform(m_impl->toBase()); }

// ---------------------------------------------------------------- paths

void Context::beginPath() {
    // Qt reports 0,0 as the position of an empty path and would draw a line from there. The
    // separate flag tells "no point yet" from a real point at 0,0.
    m_impl->path = QPainterPath();
    m_impl->hasCurrentPoint = false;
}

void Context::moveTo(float x, float y) {
    m_impl->path.moveTo(x, y);
    m_impl->hasCurrentPoint = true;
}

void Context::addLineTo(float x, float y) {
    if (!m_impl->hasCurrentPoint)
        return moveTo(x, y);
    m_impl->path.lineTo(x, y);
}

namespace {

// Angles built from a float pi (3.14159274...) lie a hair past the quarter
// turns they mean. An arc from such an angle begins a fraction of a
// millionth of a point behind the line leading to it; that reversal is a
// sharp corner, and its miter draws a spike along the line (a stray line at
// rounded rects' top corners). Snapped to the quarter turn, it joins smoothly.
double snapToQuarterTurn(double a) {
    // Float pi lies about 0.00000009 past the true value, well within the tolerance of 0.00001, so
    // it becomes exactly two quarters. An angle such as 1.5 is 0.07 away from a quarter turn and
    // is kept.
    const double quarter = std::numbers::pi / 2;
    const double k = std::round(a / quarter);
    return std::abs(a - k * quarter) < 1e-5 ? k * quarter : a;
}

} // namespace

void Context::addArc(float cx, float cy, float radius, float startAngleF, float endAngleF, bool clockwise) {
    // The negated test refuses NaN as well as negative radii. Radius 0 passes and adds its centre
    // as a point.
    if (!(radius >= 0))
        return;
    const double twoPi = 2 * std::numbers::pi;
    const double startAngle = snapToQuarterTurn(startAngleF), endAngle = snapToQuarterTurn(endAngleF);
    // In quarter turns: going forward from 3 to 1 is -2 and becomes +2, and from 0 to 5 is cut to
    // 1. Going backward from 0 to 1 becomes -3. A sweep of exactly one full turn in the asked
    // direction is kept, so whole circles work.
    double sweep = endAngle - startAngle;
    // Growing angles (clockwise = false) sweep 0..2pi forward, falling ones backward.
    if (!clockwise) {
        if (sweep < 0)
            sweep = std::fmod(sweep, twoPi) + twoPi;
        else if (sweep > twoPi)
            sweep = std::fmod(sweep, twoPi);
    } else {
        if (sweep > 0)
            sweep = std::fmod(sweep, twoPi) - twoPi;
        else if (sweep < -twoPi)
            sweep = std::fmod(sweep, twoPi);
    }
    const QPointF start(cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle));
    // An arc joins the path so far with a straight line to its start. On an empty path it must
    // move there first, or Qt would connect it to 0,0.
    if (m_impl->hasCurrentPoint)
        m_impl->path.lineTo(start);
    else
        m_impl->path.moveTo(start);
    m_impl->hasCurrentPoint = true;
    // Qt angles are in degrees and grow counter-clockwise on a y-down surface.
    const QRectF box(cx - radius, cy - radius, 2.0 * radius, 2.0 * radius);
    m_impl->path.arcTo(box, -startAngle * 180.0 / std::numbers::pi, -sweep * 180.0 / std::numbers::pi);
}

void Context::addCurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    // Without a current point the curve begins at its first control point.
    if (!m_impl->hasCurrentPoint)
        moveTo(c1x, c1y);
    m_impl->path.cubicTo(c1x, c1y, c2x, c2y, x, y);
}

void Context::addQuadCurveTo(float cx, float cy, float x, float y) {
    if (!m_impl->hasCurrentPoint)
        moveTo(cx, cy);
    m_impl->path.quadTo(cx, cy, x, y);
}

void Context::addRect(const Rect& r) {
    m_impl->path.addRect(toQ(r));
    m_impl->hasCurrentPoint = true;
}

void Context::addEllipseInRect(const Rect& r) {
    m_impl->path.addEllipse(toQ(r));
    m_impl->hasCurrentPoint = true;
}

void Context::addLines(const std::vector<Point>& points) {
    if (points.empty())
        return;
    // Starts a subpath of its own, so the points are not joined to what the path held before.
    moveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        addLineTo(points[i].x, points[i].y);
}

void Context::closePath() {
    if (m_impl->hasCurrentPoint)
        m_impl->path.closeSubpath();
}

bool Context::isPathEmpty() const { return m_impl->path.elementCount() == 0; }

Point Context::currentPoint() const {
    if (!m_impl->hasCurrentPoint)
        return {};
    QPointF p = m_impl->path.currentPosition();
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};
}

Rect Context::pathBoundingBox() const { return fromQ(m_impl->path.boundingRect()); }

void Context::fillPath(FillRule rule) { drawPath(rule == FillRule::EvenOdd ? PathMode::EOFill : PathMode::Fill); }

void Context::strokePath() { drawPath(PathMode::Stroke); }

void Context::drawPath(PathMode mode) {
    // Drawing consumes the path, whether or not anything gets painted. beginPath() puts the
    // moved-from member back into a known empty state before the next path is built.
    QPainterPath path = std::move(m_impl->path);
    beginPath();
    if (path.elementCount() == 0)
        return;
    const bool eo = mode == PathMode::EOFill || mode == PathMode::EOFillStroke;
    path.setFillRule(eo ? Qt::OddEvenFill : Qt::WindingFill);
    const bool fill = mode != PathMode::Stroke;
    const bool stroke = mode == PathMode::Stroke || mode == PathMode::FillStroke || mode == PathMode::EOFillStroke;
    QPen pen = m_impl->pen();
    QBrush brush = m_impl->brush();
    // The fill goes first and the stroke over it. Both run in one closure and so share a single
    // shadow layer, instead of the stroke casting a shadow onto the fill.
    m_impl->paint([&](QPainter& p) {
        if (fill)
            p.fillPath(path, brush);
        if (stroke)
            m_impl->stroke(p, path, pen);
    }, stroke ? detail::strokeBounds(path, pen) : path.boundingRect().adjusted(-1, -1, 1, 1));
}

void Context::clip(FillRule rule) {
    // Uses up the path as drawing does. The new clip is intersected with the old one, so it can
    // shrink but not grow; restoreGState() brings back the wider one.
    QPainterPath path = std::move(m_impl->path);
    beginPath();
    path.setFillRule(rule == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    m_impl->painter->setClipPath(path, Qt::IntersectClip);
}

void Context::clipToRect(const Rect& r) { m_impl->painter->setClipRect(toQ(r), Qt::IntersectClip); }

Rect Context::clipBoundingBox() const {
    QPainter& p = *m_impl->painter;
    // With no clip set the whole target counts. targetSize() is in base coordinates, hence the
    // inverse of toBase() to reach user coordinates; under a rotation the answer is the box around
    // the turned target.
    if (!p.hasClipping()) {
        Size s = targetSize();
        return fromQ(m_impl->toBase().inverted().mapRect(QRectF(0, 0, s.width, s.height)));
    }
    return fromQ(p.clipBoundingRect());
}

// ---------------------------------------------------------------- shapes

void Context::fillRect(const Rect& r) {
    QBrush b = m_impl->brush();
    // A negative size is turned round: x 10 with width -4 covers 6..10.
    QRectF q = toQ(r).normalized();
    m_impl->paint([&](QPainter& p) { p.fillRect(q, b); }, q);
}

void Context::strokeRect(const Rect& r) {
    QPainterPath path;
    path.addRect(toQ(r).normalized());
    QPen pen = m_impl->pen();
    m_impl->paint([&](QPainter& p) { m_impl->stroke(p, path, pen); }, detail::strokeBounds(path, pen));
}

void Context::strokeRect(const Rect& r, float width) {
    saveGState();
    setLineWidth(width);
    strokeRect(r);
    restoreGState();
}

void Context::clearRect(const Rect& r) {
    // Bypasses paint(), so clearing casts no shadow. Opacity 1 makes it complete whatever the
    // state's alpha is, while transform and clip still apply. The save and restore confine the
    // changed opacity and mode to this call.
    m_impl->prepare();
    m_impl->painter->save();
    m_impl->painter->setOpacity(1);
    m_impl->painter->setCompositionMode(QPainter::CompositionMode_Clear);
    m_impl->painter->fillRect(toQ(r).normalized(), Qt::transparent);
    m_impl->painter->restore();
}

void Context::fillEllipseInRect(const Rect& r) {
    QPainterPath path;
    path.addEllipse(toQ(r).normalized());
    QBrush b = m_impl->brush();
    m_impl->paint([&](QPainter& p) { p.fillPath(path, b); }, path.boundingRect().adjusted(-1, -1, 1, 1));
}

void Context::strokeEllipseInRect(const Rect& r) {
    QPainterPath path;
    path.addEllipse(toQ(r).normalized());
    QPen pen = m_impl->pen();
    m_impl->paint([&](QPainter& p) { m_impl->stroke(p, path, pen); }, detail::strokeBounds(path, pen));
}

void Context::strokeLine(Point from, Point to) {
    QPainterPath path;
    path.moveTo(from.x, from.y);
    path.lineTo(to.x, to.y);
    QPen pen = m_impl->pen();
    m_impl->paint([&](QPainter& p) { m_impl->stroke(p, path, pen); }, detail::strokeBounds(path, pen));
}

void Context::strokeLineSegments(const std::vector<Point>& pairs) {
    QPainterPath path;
    // Points are taken two by two, and an odd one at the end is dropped: 5 points make 2 lines.
    // They share one path, so paint() builds a single shadow layer for all of them.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        path.moveTo(pairs[i].x, pairs[i].y);
        path.lineTo(pairs[i + 1].x, pairs[i + 1].y);
    }
    if (path.elementCount() == 0)
        return;
    QPen pen = m_impl->pen();
    m_impl->paint([&](QPainter& p) { m_impl->stroke(p, path, pen); }, detail::strokeBounds(path, pen));
}

// ---------------------------------------------------------------- gradients

void Context::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    QLinearGradient lg(QPointF(start.x, start.y), QPointF(end.x, end.y));
    lg.setStops(toStops(g));
    lg.setSpread(QGradient::PadSpread);
    // The target's rectangle in user coordinates, used to judge how far the filled region has to
    // extend.
    const QRectF area = m_impl->painter->worldTransform().inverted().mapRect(
        QRectF(QPointF(0, 0), logicalSize(m_impl->painter->device())));
    QPainterPath region;
    QPointF d(end.x - start.x, end.y - start.y);
    const double len = std::hypot(d.x(), d.y());
    // Equal points give no direction, so nothing is drawn, whatever the options.
    if (len <= 0)
        return;
    // The band between the normals at start and end, widened to the target's
    // size on the sides the options extend.
    const double big = 2 * (std::hypot(area.width(), area.height()) + std::hypot(area.x(), area.y()) +
                            std::hypot(start.x, start.y) + len);
    // `u` runs along the gradient and `n` across it. From (0, 0) to (100, 0) without options the
    // region spans x 0..100 and goes `big` up and down. Each option pushes its own end out by
    // `big`, where the pad spread continues the end colour.
    const QPointF u = d / len, n(-u.y(), u.x());
    const QPointF a = QPointF(start.x, start.y) - ((options & GradientDrawsBeforeStart) ? u * big : QPointF());
    const QPointF b = QPointF(end.x, end.y) + ((options & GradientDrawsAfterEnd) ? u * big : QPointF());
    region.moveTo(a + n * big);
    region.lineTo(b + n * big);
    region.lineTo(b - n * big);
    region.lineTo(a - n * big);
    region.closeSubpath();
    QBrush brush(lg);
    m_impl->paint([&](QPainter& p) { p.fillPath(region, brush); }, region.boundingRect().adjusted(-1, -1, 1, 1));
}

void Context::drawRadialGradient(const Gradient& g, Point startCenter, float startRadius, Point endCenter,
                                 float endRadius, unsigned options) {
    // Qt: stop 0 on the focal circle, 1 on the centre circle.
    QRadialGradient rg(QPointF(endCenter.x, endCenter.y), std::max(0.0f, endRadius), QPointF(startCenter.x, startCenter.y),
                       std::max(0.0f, startRadius));
    rg.setStops(toStops(g));
    rg.setSpread(QGradient::PadSpread);
    QPainterPath region;
    // The region decides which options take effect, since the pad spread would colour everything.
    // Extending past the end fills the whole target; otherwise the end circle is the limit.
    if (options & GradientDrawsAfterEnd) {
        region.addRect(m_impl->painter->worldTransform().inverted().mapRect(
            QRectF(QPointF(0, 0), logicalSize(m_impl->painter->device()))));
    } else {
        region.addEllipse(QPointF(endCenter.x, endCenter.y), endRadius, endRadius);
    }
    // Cuts the start circle out unless the gradient extends inward. Radii 10 and 50 without
    // options leave a ring from 10 to 50.
    if (!(options & GradientDrawsBeforeStart) && startRadius > 0) {
        QPainterPath inner;
        inner.addEllipse(QPointF(startCenter.x, startCenter.y), startRadius, startRadius);
        region = region.subtracted(inner);
    }
    QBrush brush(rg);
    m_impl->paint([&](QPainter& p) { p.fillPath(region, brush); }, region.boundingRect().adjusted(-1, -1, 1, 1));
}

// ---------------------------------------------------------------- text

void Context::setFont(const Font& f) { m_impl->st.font = f; }
Font Context::font() const { return m_impl->st.font; }
void Context::setTextDrawingMode(TextMode m) { m_impl->st.textMode = m; }
TextMode Context::textDrawingMode() const { return m_impl->st.textMode; }
void Context::setCharacterSpacing(float spacing) { m_impl->st.charSpacing = spacing; }
void Context::setTextPosition(float x, float y) { m_impl->textPos = {x, y}; }
Point Context::textPosition() const { return m_impl->textPos; }

namespace {

// Paints one line of text with its baseline at `baseline` in the context's
// text mode. In the clip modes the glyphs are added to `clipGlyphs`, which
// the caller makes the clip once the whole text is drawn.
void paintLine(detail::ContextImpl& c, const QString& text, const QPointF& baseline, const QFont& qf,
               QPainterPath& clipGlyphs) {
    const TextMode mode = c.st.textMode;
    const bool fill = mode == TextMode::Fill || mode == TextMode::FillStroke || mode == TextMode::FillClip ||
                      mode == TextMode::FillStrokeClip;
    const bool stroke = mode == TextMode::Stroke || mode == TextMode::FillStroke || mode == TextMode::StrokeClip ||
                        mode == TextMode::FillStrokeClip;
    // A range test: the clip modes must stay next to each other in the enum, from FillClip to
    // Clip.
    const bool clip = mode >= TextMode::FillClip && mode <= TextMode::Clip;
    QPainterPath glyphs;
    // Outlines are built when a pen or a clip needs them; plain filled text goes through
    // drawText() instead.
    if (stroke || clip)
        glyphs.addText(baseline, qf, text);
    // Invisible and Clip paint nothing, and so cast no shadow either.
    if (fill || stroke) {
        const QColor fc = toQColor(c.st.fill);
        const QPen pen = c.pen();
        // The line's box with room for overhanging glyphs and the pen.
        const QFontMetricsF fm(qf);
        const double grow = fm.height() / 4 + std::max(1.0, pen.widthF()) + 1;
        const QRectF textBounds = fm.boundingRect(text).translated(baseline).adjusted(-grow, -grow, grow, grow);
        c.paint([&](QPainter& p) {
            if (fill && !stroke) {
                // drawText() takes its colour from the pen, so the fill colour is set there. Pen
                // and font stay on the painter, which does no harm to the other drawing calls
                // here, as they pass their own pen or brush.
                p.setPen(QPen(fc));
                p.setFont(qf);
                p.drawText(baseline, text);
            } else {
                if (fill)
                    p.fillPath(glyphs, fc);
                c.stroke(p, glyphs, pen);
            }
        }, textBounds);
    }
    if (clip)
        clipGlyphs.addPath(glyphs);
}

bool clipsText(TextMode m) { return m >= TextMode::FillClip && m <= TextMode::Clip; }

void applyTextClip(detail::ContextImpl& c, const QPainterPath& glyphs) {
    // Runs once per text, with the glyphs of all lines together. Clips intersect, so clipping line
    // by line would keep just what the lines have in common.
    if (clipsText(c.st.textMode))
        c.painter->setClipPath(glyphs, Qt::IntersectClip);
}

} // namespace

float Context::showText(std::string_view utf8) {
    auto& c = *m_impl;
    if (c.st.font.isNull() || utf8.empty())
        return 0;
    // Measured and painted with the same spaced font, so the advance includes the character
    // spacing.
    const QFont qf = detail::spacedFont(c.st.font, c.st.charSpacing);
    const QString text = toQ(utf8);
    const float adv = static_cast<float>(QFontMetricsF(qf).horizontalAdvance(text));
    QPainterPath clipGlyphs;
    paintLine(c, text, QPointF(c.textPos.x, c.textPos.y), qf, clipGlyphs);
    applyTextClip(c, clipGlyphs);
    if (c.st.textMode != TextMode::Invisible && c.st.textMode != TextMode::Clip) {
        const Font& f = c.st.font;
        // `textPos` is on the baseline, so the recorded box starts one ascent above it.
        c.recordText(utf8, QRectF(c.textPos.x, c.textPos.y - f.ascent(), adv, f.lineHeight()),
                     c.st.textMode == TextMode::Stroke ? c.st.stroke : c.st.fill, f);
    }
    // The position moves on in every text mode, Invisible too, so successive calls continue the
    // line: an advance of 30 from x 10 leaves it at 40.
    c.textPos.x += adv;
    return adv;
}

Size Context::drawText(std::string_view utf8, Point p, const Font& font) {
    auto& c = *m_impl;
    if (font.isNull())
        return {};
    const Size sz = measureLine(utf8, font, c.st.charSpacing);
    // Empty text paints and records nothing but still answers the size measured for it.
    if (utf8.empty())
        return sz;
    const QFont qf = detail::spacedFont(font, c.st.charSpacing);
    QPainterPath clipGlyphs;
    // `p` is the top left corner of the line; adding the ascent gives the baseline that
    // paintLine() expects.
    paintLine(c, toQ(utf8), QPointF(p.x, p.y + font.ascent()), qf, clipGlyphs);
    applyTextClip(c, clipGlyphs);
    if (c.st.textMode != TextMode::Invisible && c.st.textMode != TextMode::Clip)
        c.recordText(utf8, QRectF(p.x, p.y, sz.width, sz.height),
                     c.st.textMode == TextMode::Stroke ? c.st.stroke : c.st.fill, font);
    return sz;
}

Size Context::drawText(std::string_view utf8, const Rect& rect, const Font& font, TextAlignment align) {
    auto& c = *m_impl;
    if (font.isNull() || utf8.empty())
        return {};
    const TextBlock block = layoutText(utf8, font, rect.width(), align, c.st.charSpacing);
    const QFont qf = detail::spacedFont(font, c.st.charSpacing);
    // `minX` starts at the full width so that the first line's offset replaces it when smaller.
    // Together with `widest` it describes the lines that were shown.
    float widest = 0, height = 0, minX = rect.width();
    QPainterPath clipGlyphs;
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& l = block.lines[i];
        // The first line always shows; later ones only while they fit whole.
        if (i > 0 && l.y + block.lineHeight > rect.height())
            break;
        // An empty line paints nothing but still counts towards the height.
        if (!l.text.empty())
            paintLine(c, toQ(l.text), QPointF(rect.x() + l.x, rect.y() + l.y + font.ascent()), qf, clipGlyphs);
        widest = std::max(widest, l.width);
        minX = std::min(minX, l.x);
        // With line height 14, lines at 0, 14 and 28 and a rect 30 high, the third would end at 42
        // and is left out, so the answer is 28.
        height = l.y + block.lineHeight;
    }
    applyTextClip(c, clipGlyphs);
    if (c.st.textMode != TextMode::Invisible && c.st.textMode != TextMode::Clip)
        c.recordText(utf8, QRectF(rect.x() + std::max(0.0f, minX), rect.y(), widest, height),
                     c.st.textMode == TextMode::Stroke ? c.st.stroke : c.st.fill, font);
    return {widest, height};
}

Size Context::measureText(std::string_view utf8, const Font& font) const {
    return measureLine(utf8, font, m_impl->st.charSpacing);
}

// ---------------------------------------------------------------- images

void Context::drawImage(const Image& img, const Rect& r) {
    const QImage& q = detail::toQImage(img);
    // A null image is neither painted nor recorded.
    if (q.isNull())
        return;
    const QRectF target = toQ(r);
    m_impl->paint([&](QPainter& p) { p.drawImage(target, q, QRectF(q.rect())); }, target.normalized());
    m_impl->recordImage(img, target);
}

void Context::drawImage(const Image& img, Point p) {
    const Size s = img.size();
    drawImage(img, Rect(p.x, p.y, s.width, s.height));
}

void Context::drawImageThreeSlice(const Image& img, const Rect& r, float leftCap, float rightCap) {
    const QImage& q = detail::toQImage(img);
    if (q.isNull())
        return;
    const float scale = img.scale();
    const float iw = img.size().width;
    // The left cap is served first and the right one gets what remains of the image: caps of 30
    // and 30 on a width of 40 become 30 and 10.
    float l = std::clamp(leftCap, 0.0f, iw), rc = std::clamp(rightCap, 0.0f, iw - l);
    // A rect narrower than both caps shrinks them alike.
    float k = (l + rc) > r.width() && (l + rc) > 0 ? std::max(0.0f, r.width()) / (l + rc) : 1.0f;
    const QRectF dst = toQ(r);
    // Source spans are in pixels and destination spans in user units, so a cap of 10 in an image
    // of scale 2 reads 20 pixels. In a rect 15 wide, caps of 10 and 10 shrink by 0.75 to 7.5 each,
    // and no middle is drawn.
    const double srcL = l * scale, srcR = rc * scale, srcW = q.width(), srcH = q.height();
    const double dl = l * k, dr = rc * k;
    m_impl->paint([&](QPainter& p) {
        if (dl > 0)
            p.drawImage(QRectF(dst.x(), dst.y(), dl, dst.height()), q, QRectF(0, 0, srcL, srcH));
        const double midW = dst.width() - dl - dr;
        if (midW > 0 && srcW - srcL - srcR > 0)
            p.drawImage(QRectF(dst.x() + dl, dst.y(), midW, dst.height()), q,
                        QRectF(srcL, 0, srcW - srcL - srcR, srcH));
        if (dr > 0)
            p.drawImage(QRectF(dst.right() - dr, dst.y(), dr, dst.height()), q, QRectF(srcW - srcR, 0, srcR, srcH));
    }, dst.normalized());
    m_impl->recordImage(img, dst);
}

namespace {

// One axis of a stretchable image: up to three source spans (pixels) and the
// destination spans they fill.
struct Span {
    double src0, src1, dst0, dst1;
};

int stretchSpans(float imagePoints, float scale, double dst0, double dstSize, float cap, Span out[3]) {
    const double srcSize = static_cast<double>(imagePoints) * scale;
    // No cap, or a NaN one, stretches the whole axis as a single span.
    if (!(cap > 0)) {
        out[0] = {0, srcSize, dst0, dst0 + dstSize};
        return 1;
    }
    // The stretched middle is one point wide and the far cap is whatever follows it. An image of
    // 21 points with cap 10 splits into 10, 1 and 10; over a destination of 50 these fill 10, 30
    // and 10.
    const float near = std::min(cap, imagePoints);
    const float far = std::max(0.0f, imagePoints - near - 1);
    // When the caps do not fit, both shrink alike and the middle gets no room: a destination of 15
    // gives 7.5, 0 and 7.5.
    const double k = near + far > dstSize ? std::max(0.0, dstSize) / (near + far) : 1.0;
    const double dn = near * k, df = far * k;
    const double srcNear = static_cast<double>(near) * scale, srcFar = static_cast<double>(far) * scale;
    int n = 0;
    // Neighbouring spans are computed from the same edge values, so they meet without gap or
    // overlap. A cap as large as the image leaves the other two without source pixels.
    out[n++] = {0, srcNear, dst0, dst0 + dn};
    out[n++] = {srcNear, srcSize - srcFar, dst0 + dn, dst0 + dstSize - df};
    out[n++] = {srcSize - srcFar, srcSize, dst0 + dstSize - df, dst0 + dstSize};
    return n;
}

} // namespace

void Context::drawImageNineSlice(const Image& img, const Rect& r, float leftCap, float topCap) {
    const QImage& q = detail::toQImage(img);
    // Sizes must be positive here; unlike fillRect(), a negative size is not turned round.
    if (q.isNull() || !(r.size.width > 0) || !(r.size.height > 0))
        return;
    const QRectF dst = toQ(r);
    Span xs[3], ys[3];
    const int nx = stretchSpans(img.size().width, img.scale(), dst.x(), dst.width(), leftCap, xs);
    const int ny = stretchSpans(img.size().height, img.scale(), dst.y(), dst.height(), topCap, ys);
    m_impl->paint([&](QPainter& p) {
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const Span& x = xs[i];
                const Span& y = ys[j];
                // Spans squeezed to nothing, in the source or the destination, are passed over
                // instead of being handed to Qt as empty rectangles.
                if (x.dst1 <= x.dst0 || y.dst1 <= y.dst0 || x.src1 <= x.src0 || y.src1 <= y.src0)
                    continue;
                p.drawImage(QRectF(x.dst0, y.dst0, x.dst1 - x.dst0, y.dst1 - y.dst0), q,
                            QRectF(x.src0, y.src0, x.src1 - x.src0, y.src1 - y.src0));
            }
    }, dst.normalized());
    m_impl->recordImage(img, dst);
}

Image Context::snapshot() const {
    QPaintDevice* dev = m_impl->painter->device();
    // Pixels can be read back from a QImage alone; a pixmap, window or other target answers an
    // empty image.
    if (!dev || dev->devType() != QInternal::Image)
        return {};
    const QImage& img = *static_cast<QImage*>(dev);
    const double baseScale = std::sqrt(std::abs(m_impl->base.determinant()));
    auto d = std::make_shared<detail::ImageData>();
    // Both branches yield separate pixels, since the painter goes on drawing into the target and
    // the snapshot must not change with it.
    d->image = img.format() == QImage::Format_ARGB32_Premultiplied
                   ? img.copy()
                   : img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d->image.setDevicePixelRatio(1);
    // The scale is pixels per base unit, so ratio and base scale are multiplied: 2 x 1.5 gives 3.
    // A degenerate base transform would give 0 and falls back to 1.
    d->scale = static_cast<float>(img.devicePixelRatioF() * baseScale);
    if (!(d->scale > 0))
        d->scale = 1;
    // Lets recordImage() recognise this picture when it is drawn back into the bitmap it came
    // from.
    d->snapshotOf = bitmapSerial(dev);
    return detail::ImageAccess::make(std::move(d));
}

Size Context::targetSize() const {
    QPaintDevice* dev = m_impl->painter->device();
    if (!dev)
        return {};
    // Expressed in base units, unaffected by later transforms: a bitmap 200 pixels wide at ratio 2
    // is 100, and 50 if the painter arrived already scaled by 2.
    QRectF r = m_impl->base.inverted().mapRect(QRectF(QPointF(0, 0), logicalSize(dev)));
    return {static_cast<float>(r.width()), static_cast<float>(r.height())};
}

// ---------------------------------------------------------------- current context

ContextScope::ContextScope(Context& c) : m_previous(currentContext()) { currentContext() = &c; }
// Puts back the context that was current before, so scopes can nest. They must end in reverse
// order of opening, and the outer context has to outlive the inner scope.
ContextScope::~ContextScope() { currentContext() = m_previous; }

} // namespace gfx
