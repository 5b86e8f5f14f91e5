/*
 * Draws a ring of spokes whose brightness trails behind a leading one. The leading spoke is
 * computed from the clock time since startAnimating(), and the repeating timer merely asks for
 * repaints, so a late or missed tick does not slow the rotation.
 */
#include "platform/ui/ActivityIndicator.h"

#include "platform/core/Clock.h"
#include "platform/ui/UiDraw_p.h"

#include <cmath>

namespace ui {

namespace {
constexpr int kSpokes = 12;
constexpr double kTurn = 1.0; // seconds per revolution
} // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : View(Rect()), m_style(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    Size s = sizeThatFits(Size());
    setFrame(Rect(0, 0, s.width, s.height));
    // Starts hidden, in line with the defaults of not animating and hiding when stopped.
    setHidden(true);
}

// The timer's callback captures this, so it must not outlive the view.
ActivityIndicator::~ActivityIndicator() { m_tick.invalidate(); }

void ActivityIndicator::setStyle(ActivityIndicatorStyle s) {
    m_style = s;
    Rect f = frame();
    Size size = sizeThatFits(Size());
    // Keeps the centre in place when the size changes between 20 and 37.
    setFrame(Rect(f.midX() - size.width / 2, f.midY() - size.height / 2, size.width, size.height));
    setNeedsDisplay();
}

Size ActivityIndicator::sizeThatFits(Size) const {
    return m_style == ActivityIndicatorStyle::WhiteLarge ? Size(37, 37) : Size(20, 20);
}

void ActivityIndicator::startAnimating() {
    // A second call leaves the start time alone, so a running wheel does not jump back to spoke 0.
    if (m_animating)
        return;
    m_animating = true;
    m_start = core::Clock::now();
    setHidden(false);
    // One repaint per spoke step, every twelfth of a second.
    m_tick = core::Timer::repeating(kTurn / kSpokes, [this] { setNeedsDisplay(); });
    setNeedsDisplay();
}

void ActivityIndicator::stopAnimating() {
    if (!m_animating)
        return;
    m_animating = false;
    m_tick.invalidate();
    if (m_hidesWhenStopped)
        setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool h) {
    m_hidesWhenStopped = h;
    if (!m_animating)
        setHidden(h);
}

int ActivityIndicator::phase() const {
    if (!m_animating)
        return 0;
    double t = core::Clock::now() - m_start;
    // After 1.3 s the remainder is 0.3, and 0.3 * 12 = 3.6 gives spoke 3. The final modulo keeps
    // the result below 12 even if rounding reaches it.
    return int(std::fmod(t, kTurn) / kTurn * kSpokes) % kSpokes;
}

void ActivityIndicator::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    float r = std::min(b.size.width, b.size.height) / 2;
    gfx::Color base = m_style == ActivityIndicatorStyle::Gray ? gfx::Color::gray(0.5f) : gfx::Color::white();
    g->saveGState();
    g->setLineCap(gfx::LineCap::Round);
    g->setLineWidth(r * 0.22f);
    int lead = phase();
    for (int i = 0; i < kSpokes; ++i) {
        // The quarter turn subtracted puts spoke 0 at the top.
        float a = float(i) * 2 * 3.14159265f / kSpokes - 3.14159265f / 2;
        // Steps since this spoke led; adding kSpokes avoids a negative remainder. With lead 3,
        // spoke 3 has age 0 and alpha 1, spoke 2 has age 1 and about 0.93, and spoke 4 has age 11
        // and about 0.22. A stopped wheel is an even 0.4.
        int age = (lead - i + kSpokes) % kSpokes;
        float alpha = m_animating ? 1.0f - float(age) / kSpokes * 0.85f : 0.4f;
        g->setStrokeColor(base.withAlpha(alpha));
        Point c(b.midX(), b.midY());
        g->strokeLine(Point(c.x + std::cos(a) * r * 0.45f, c.y + std::sin(a) * r * 0.45f),
                      Point(c.x + std::cos(a) * r * 0.9f, c.y + std::sin(a) * r * 0.9f));
    }
    g->restoreGState();
}

} // namespace ui
