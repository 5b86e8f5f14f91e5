// The paint pass: walks a window's tree with the presentation values and draws
// every view that meets the area being repainted.
#include "platform/gfx/Recorder.h"
#include "platform/gfx/detail/Qt.h"
#include "platform/ui/Application.h"
#include "platform/ui/UiDraw_p.h"
#include "platform/ui/Window_p.h"

#include <QPainter>

#include <cmath>

namespace ui::detail {

// Draws a view tree depth first into one context: background, pattern, drawRect, subviews, then
// the overlay. The context's transform follows each view's own coordinates, while the clip passed
// down stays in window coordinates and serves to skip what need not be drawn.
class Renderer {
public:
    explicit Renderer(gfx::Context& ctx) : m_ctx(ctx) {}

    // Tiles `img` over `bounds` from its top-left corner, only where `need` is.
    void drawPattern(const gfx::Image& img, const Rect& bounds, const Rect& need) {
        Size s = img.size();
        if (s.width < 1 || s.height < 1)
            return;
        // Starts at the last tile edge at or before `need`, so the pattern stays anchored to the
        // bounds: with tiles 32 wide, bounds at 0 and need at 70, x0 is 64.
        float x0 = bounds.minX() + std::floor((need.minX() - bounds.minX()) / s.width) * s.width;
        float y0 = bounds.minY() + std::floor((need.minY() - bounds.minY()) / s.height) * s.height;
        for (float y = y0; y < need.maxY(); y += s.height)
            for (float x = x0; x < need.maxX(); x += s.width)
                m_ctx.drawImage(img, Point(x, y));
    }

    // `clip`: the part of the window this view may show (the dirty area cut
    // down by clipping ancestors).
    void drawTree(View& v, const Transform& parentToWindow, const Rect& clip) {
        if (v.m_hidden)
            return;
        float alpha = v.presentationAlpha();
        if (alpha < 0.01f)
            return;
        // The window gets the identity, so it is the origin that every toWindow below it is
        // measured from.
        const Transform local = v.isWindowView() ? Transform() : v.toSuperview(true);
        const Transform toWindow = local.concat(parentToWindow);
        const Rect b = v.presentationBounds();
        const Rect own = toWindow.apply(b);
        const bool ownVisible = own.intersects(clip);
        // Only a clipping view hides its whole subtree when it lies outside the area. Without
        // clipping, subviews may stick out into it, so the walk goes on.
        if (v.m_clips && !ownVisible)
            return;
        const Rect childClip = v.m_clips ? clip.intersection(own) : clip;

        // Views are kept alive while they draw: a drawRect may change the tree.
        std::shared_ptr<View> keep = v.weak_from_this().lock();
        // Restoring down to a remembered depth, instead of once, also pops states that a drawRect
        // saved and left open.
        int depth = m_ctx.gstateDepth();
        m_ctx.saveGState();
        m_ctx.concat(local);
        // Multiplied into the inherited alpha: 0.5 inside 0.5 draws at 0.25.
        if (alpha < 1)
            m_ctx.setAlpha(m_ctx.alpha() * alpha);
        if (ownVisible) {
            int inner = m_ctx.gstateDepth();
            m_ctx.saveGState();
            m_ctx.clipToRect(b);
            if (!v.m_background.isClear())
                draw::fillRect(b, v.m_background);
            // The clip turned back into the view's own coordinates, which is what drawRect
            // expects. If nothing is left of it, the whole bounds are drawn instead.
            Rect need = toWindow.inverted().apply(clip).intersection(b);
            if (v.m_pattern)
                drawPattern(v.m_pattern, b, need.isEmpty() ? b : need);
            v.drawRect(need.isEmpty() ? b : need);
            ++m_drawn;
            while (m_ctx.gstateDepth() > inner)
                m_ctx.restoreGState();
        }
        // Set in the outer state, so it holds for the subviews as well; the clip around drawRect
        // has been popped by now.
        if (v.m_clips)
            m_ctx.clipToRect(b);
        // A copy, because drawing may add or remove subviews during the loop.
        auto subs = v.m_subviews;
        for (auto& s : subs)
            drawTree(*s, toWindow, childClip);
        // After the subviews, so that an overlay such as ScrollView's indicators lies on top of
        // the content.
        if (ownVisible) {
            int inner = m_ctx.gstateDepth();
            m_ctx.saveGState();
            m_ctx.clipToRect(b);
            v.drawOverlay(b);
            while (m_ctx.gstateDepth() > inner)
                m_ctx.restoreGState();
        }
        while (m_ctx.gstateDepth() > depth)
            m_ctx.restoreGState();
    }

    int drawn() const { return m_drawn; }

private:
    gfx::Context& m_ctx;
    int m_drawn = 0;
};

namespace {

void drawStatusBar(gfx::Context& ctx, float width) {
    const float h = Application::statusBarHeight();
    ctx.setFillColor(gfx::Color(0, 0, 0, 1));
    ctx.fillRect(Rect(0, 0, width, h));
    // A battery, drawn rather than written, so that screen texts stay the screen's own.
    Rect body(width - 30, 6, 20, 9);
    ctx.setStrokeColor(gfx::Color(1, 1, 1, 0.9f));
    ctx.strokeRect(body, 1);
    ctx.setFillColor(gfx::Color(1, 1, 1, 0.9f));
    ctx.fillRect(Rect(body.maxX(), 8.5f, 2, 4));
    ctx.fillRect(body.insetBy(2, 2));
}

// Paints `dirty` (points) of `w` through `painter`, already scaled to points.
int paintArea(Window& w, QPainter& painter, const Rect& dirty) {
    painter.save();
    painter.setClipRect(QRectF(dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height));
    // The area is reset to opaque black first, so translucent views blend with black and not with
    // the pixels of the last pass.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRectF(dirty.origin.x, dirty.origin.y, dirty.size.width, dirty.size.height), Qt::black);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    int drawn = 0;
    {
        gfx::Context ctx = gfx::detail::makeContext(painter);
        gfx::ContextScope scope(ctx);
        Renderer r(ctx);
        r.drawTree(w, Transform(), dirty);
        drawn = r.drawn();
        // Drawn last, over the views, and only when the area reaches into the bar's strip.
        if (!Application::shared().isStatusBarHidden() && dirty.minY() < Application::statusBarHeight()) {
            ctx.saveGState();
            drawStatusBar(ctx, w.bounds().size.width);
            ctx.restoreGState();
        }
    }
    painter.restore();
    return drawn;
}

} // namespace

// Brings the backing image up to date, painting just the dirty area, or nothing when none is
// marked.
void paintWindow(Window& w, WindowImpl& impl) {
    Rect b = w.bounds();
    float s = impl.scale;
    QSize px(int(std::lround(b.size.width * s)), int(std::lround(b.size.height * s)));
    // A new size or scale means a new image with no earlier pixels to keep, so the whole window
    // becomes dirty.
    if (impl.backing.size() != px) {
        impl.backing = QImage(px, QImage::Format_ARGB32_Premultiplied);
        impl.backing.fill(Qt::black);
        impl.dirty = b;
        impl.hasDirty = true;
    }
    if (!impl.hasDirty)
        return;
    // Whole device pixels, so that repainted areas join without seams.
    Rect d = impl.dirty;
    // At scale 2, an area from 10.3 to 20.3 grows to 10 to 20.5, which is device pixels 20 to 41.
    float x0 = std::floor(d.minX() * s) / s, y0 = std::floor(d.minY() * s) / s;
    float x1 = std::ceil(d.maxX() * s) / s, y1 = std::ceil(d.maxY() * s) / s;
    Rect dirty = Rect(x0, y0, x1 - x0, y1 - y0).intersection(b);
    // Cleared before painting, so an area marked while views draw is not wiped out afterwards.
    impl.hasDirty = false;
    impl.dirty = Rect();
    if (dirty.isEmpty())
        return;
    QPainter painter(&impl.backing);
    painter.scale(s, s);
    impl.painting = dirty;
    impl.inPaint = true;
    impl.stats.viewsDrawn = paintArea(w, painter, dirty);
    impl.inPaint = false;
    impl.stats.lastDirty = dirty;
    ++impl.stats.passes;
}

// Paints the whole window into `target` without touching the backing image or the dirty area, so a
// pending repaint stays pending. A target of the right size is reused, and `rec`, which may be
// null, runs only around the painting.
void paintAll(Window& w, QImage& target, float scale, gfx::Recorder* rec) {
    Rect b = w.bounds();
    QSize px(int(std::lround(b.size.width * scale)), int(std::lround(b.size.height * scale)));
    if (target.size() != px)
        target = QImage(px, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    if (rec)
        rec->start();
    QPainter painter(&target);
    painter.scale(scale, scale);
    paintArea(w, painter, b);
    painter.end();
    if (rec)
        rec->stop();
}

} // namespace ui::detail
