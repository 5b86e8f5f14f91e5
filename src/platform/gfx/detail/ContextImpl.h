#pragma once
// Private to platform/gfx: the state behind a gfx::Context.
#include "platform/gfx/Context.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

namespace gfx::detail {

struct GState {
    Color stroke = Color::black();
    Color fill = Color::black();
    float lineWidth = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    float miterLimit = 10;
    std::vector<float> dash;
    float dashPhase = 0;
    float alpha = 1;
    BlendMode blend = BlendMode::Normal;
    bool antialias = true;
    Size shadowOffset;
    float shadowBlur = 0;
    Color shadowColor;
    TextMode textMode = TextMode::Fill;
    float charSpacing = 0;
    Font font;
};

struct ContextImpl {
    QPainter* painter = nullptr;
    // Kept alive for contexts that own their painter.
    std::unique_ptr<QPainter> ownedPainter;
    QTransform base;
    GState st;
    std::vector<GState> stack;
    QPainterPath path;
    bool hasCurrentPoint = false;
    Point textPos;

    explicit ContextImpl(QPainter& p);
    ~ContextImpl();

    QPen pen() const;
    QBrush brush() const;
    // Strokes with the platform's miter rule.
    void stroke(QPainter& p, const QPainterPath& outline, const QPen& pen) const;
    // Sets alpha, blend mode and render hints on the painter.
    void prepare();
    // Runs a painting operation, with its shadow first when one is set.
    // Runs `op` on the target, after its shadow when one is set. `bounds` is
    // what `op` may touch, in the current user space (an empty rect: the
    // whole target); the shadow's layer covers only that plus the blur.
    void paint(const std::function<void(QPainter&)>& op, const QRectF& bounds = {});
    void paintShadow(const std::function<void(QPainter&)>& op, const QRectF& bounds);
    // User space -> base space.
    QTransform toBase() const;
    void recordText(std::string_view text, const QRectF& userRect, const Color& c, const Font& f);
    void recordImage(const Image& img, const QRectF& userRect);
    bool shadowActive() const;
};

QPainter::CompositionMode toCompositionMode(BlendMode m);

} // namespace gfx::detail
