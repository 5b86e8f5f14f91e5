/*
 * Draws a button at the right end of an input field and reports a tap back to that field. The
 * factory sizes the button from the field's bounds and stores a plain pointer to the field, which
 * must stay valid while touches can arrive. Touches set the pressed flag and ask for a redraw, and
 * the drawing picks its face from that flag. Only a release inside the enlarged touch area reaches
 * the field.
 */
#include "widgets/MCInputFieldFeatureButton.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"
#include "widgets/MCInputField.h"
#include "widgets/WidgetDrawing.h"

#include <cmath>

namespace {
// Ten points beyond each edge still count, so at a width of 35 any x from -10 to 45 is inside. The
// point must be in the view's own coordinates.
bool insideGrown(const ui::View& v, ui::Point p) {
    const ui::Rect b = v.bounds();
    return p.x >= b.minX() - 10 && p.x <= b.maxX() + 10 && p.y >= b.minY() - 10 && p.y <= b.maxY() + 10;
}
} // namespace

MCInputFieldFeatureButton::MCInputFieldFeatureButton(const ui::Rect& frame) : ui::View(frame) {}

MCInputFieldFeatureButton::~MCInputFieldFeatureButton() {
    delegate = nullptr;
}

std::shared_ptr<MCInputFieldFeatureButton>
MCInputFieldFeatureButton::featureButtonForField(MCInputField& field) {
    const ui::Rect fb = field.bounds();
    // In a field 200 wide the button starts at x = 165 and ends flush with the field's right edge.
    auto b = std::make_shared<MCInputFieldFeatureButton>(ui::Rect(fb.width() - 35, fb.y(), 35, fb.height()));
    b->setOpaque(false);
    b->setBackgroundColor(gfx::Color::clear());
    b->delegate = &field;
    // Taking the ring's width off the outer radius keeps both corners concentric; the field's
    // defaults give 6 - 1 = 5.
    b->borderRadius = field.borderRadius - field.borderWidth;
    return b;
}

void MCInputFieldFeatureButton::touchesBegan(const ui::TouchSet&, const ui::Event*) {
    beingTouched = true;
    setNeedsDisplay();
}

void MCInputFieldFeatureButton::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    beingTouched = false;
    setNeedsDisplay();
}

// Sliding out of the enlarged area drops the pressed face and sliding back restores it; the field
// hears nothing until the release.
void MCInputFieldFeatureButton::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    const ui::Touch* t = touches.anyObject();
    beingTouched = t && insideGrown(*this, t->locationInView(this));
    setNeedsDisplay();
}

void MCInputFieldFeatureButton::touchesEnded(const ui::TouchSet& touches, const ui::Event*) {
    // The flag is cleared wherever the finger lifts. The call to the field comes last, so nothing
    // here uses the button after the field has reacted.
    beingTouched = false;
    setNeedsDisplay();
    const ui::Touch* t = touches.anyObject();
    if (t && insideGrown(*this, t->locationInView(this)) && delegate)
        delegate->featureButtonDidTrigger(this);
}

void MCInputFieldFeatureButton::drawRect(const ui::Rect&) {
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    const float w = bounds().width(), h = bounds().height(), e = borderRadius, hp = h - 1;
    // The differences between these outlines give the edges: at 35 by 30, C is the whole view, A
    // is 35 by 29 and B is 33 by 27, one point inside A.
    const ui::Rect A(0, 0, w, hp), B = A.insetBy(1, 1), C(0, 0, w, h);

    // 1. The face: pressed blue, else dark.
    g->saveGState();
    g->beginPath();
    widgets::addRightRoundedRect(*g, A, e);
    g->clip();
    if (beingTouched) {
        // The glow sits low, and its end radius is the distance to the top corners, so it covers
        // the whole face. With w = 35 and hp = 29, cy is 23.2 and the radius about 29.
        const float cy = 0.8f * hp;
        g->drawRadialGradient(gfx::Gradient::twoColor(gfx::Color(0.09f, 0.52f, 1.0f, 1.0f),
                                                      gfx::Color(0.14f, 0.28f, 0.7f, 1.0f)),
                              {w / 2, cy}, 2, {w / 2, cy}, std::sqrt(w / 2 * w / 2 + cy * cy));
    } else {
        g->setFillColor(gfx::Color::black().withAlpha(0.3f));
        g->fillRect(bounds());
    }
    // A clip can only be narrowed, so each step must restore the state before the next one sets
    // its own outline.
    g->restoreGState();

    // 2. A dark line under the top edge.
    g->saveGState();
    g->beginPath();
    widgets::addRightRoundedRect(*g, B, e);
    g->clip();
    g->setStrokeColor(gfx::Color::black().withAlpha(0.6f));
    g->setLineWidth(1);
    g->strokeLine({0, 1.5f}, {w, 1.5f});
    g->restoreGState();

    // 3. The ring between A and B (even-odd of both outlines).
    g->saveGState();
    g->beginPath();
    widgets::addRightRoundedRect(*g, A, e);
    widgets::addRightRoundedRect(*g, B, e);
    // Points inside both outlines count twice and drop out, which leaves just the one-point ring.
    g->clip(gfx::FillRule::EvenOdd);
    g->drawLinearGradient(
        gfx::Gradient::twoColor(gfx::Color::black().withAlpha(0.5f), gfx::Color::black().withAlpha(0.2f)),
        {0, 0}, {0, hp});
    g->restoreGState();

    // 4. The bottom point row between C and A, a light edge.
    g->saveGState();
    g->beginPath();
    widgets::addRightRoundedRect(*g, C, e);
    widgets::addRightRoundedRect(*g, A, e);
    g->clip(gfx::FillRule::EvenOdd);
    g->setFillColor(gfx::Color::white().withAlpha(0.5f));
    g->fillRect(bounds());
    g->restoreGState();

    // 5. The calculator icon: a frame, a display bar and twelve keys.
    g->saveGState();
    // Rounding down keeps the icon on whole points: w = 35 and hp = 29 put it at (11, 7).
    const float ix = std::floor((w - 13) / 2), iy = std::floor((hp - 14) / 2);
    g->setShadow({0, 1}, 0.5f, gfx::Color::black().withAlpha(0.5f));
    g->beginPath();
    g->addRect(ui::Rect(ix, iy, 13, 14));
    const ui::Rect inner(ix + 1, iy + 1, 11, 12);
    g->addRect(inner);
    // Even-odd filling works by nesting depth here: the frame is covered once and filled, the
    // inner area twice and left open, the bar and keys three times and filled again. The keys must
    // not overlap the bar or each other, or they would cancel out.
    g->addRect(ui::Rect(inner.x(), inner.y(), inner.width(), 3));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            g->addRect(ui::Rect(inner.x() + static_cast<float>(col) * 3,
                                inner.y() + 4 + static_cast<float>(row) * 3, 2, 2));
    g->setFillColor(gfx::Color::white());
    g->fillPath(gfx::FillRule::EvenOdd);
    g->restoreGState();

    // 6. Gloss over the upper half.
    g->saveGState();
    g->beginPath();
    widgets::addRightRoundedRect(*g, B, e);
    g->clip();
    g->drawLinearGradient(
        gfx::Gradient::twoColor(gfx::Color::white().withAlpha(0.5f), gfx::Color::white().withAlpha(0.15f)),
        {0, 0}, {0, hp / 2 + 1});
    g->restoreGState();
}
