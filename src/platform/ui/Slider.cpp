/*
 * Maps a value range onto the horizontal travel of a thumb and back. thumbRectForBounds turns a
 * value into a position for drawing and grabbing, and valueAt is its inverse for dragging, so the
 * two must change together. A drag starts on the thumb, remembers how far from its centre it was
 * grabbed, and updates the value on each move. Setting a value in code sends no action; the
 * tracking methods do that. The range setters keep the minimum no greater than the maximum, which
 * the clamping relies on.
 */
#include "platform/ui/Slider.h"

#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kThumb = 23;
}

Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(float v, bool) {
    v = std::clamp(v, m_min, m_max);
    if (v == m_value)
        return;
    m_value = v;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float v) {
    m_min = v;
    // Pushes the maximum up if needed: a minimum of 5 on the range 0 to 1 gives 5 to 5, and the
    // value becomes 5.
    m_max = std::max(m_max, v);
    setValue(m_value);
    // Needed even when the value survives the clamp, since setValue then returns early although
    // the thumb's place in the new range has moved.
    setNeedsDisplay();
}

void Slider::setMaximumValue(float v) {
    m_max = v;
    m_min = std::min(m_min, v);
    setValue(m_value);
    setNeedsDisplay();
}

void Slider::setMinimumTrackImage(const gfx::Image& img, float leftCap) {
    m_minTrack = img;
    m_minCap = leftCap;
    setNeedsDisplay();
}

void Slider::setMaximumTrackImage(const gfx::Image& img, float leftCap) {
    m_maxTrack = img;
    m_maxCap = leftCap;
    setNeedsDisplay();
}

Rect Slider::trackRectForBounds(const Rect& b) const {
    float h = 9;
    return Rect(b.minX() + 2, b.midY() - h / 2, std::max(0.0f, b.size.width - 4), h);
}

Rect Slider::thumbRectForBounds(const Rect& b, float v) const {
    Size s = m_thumb.isNull() ? Size(kThumb, kThumb) : m_thumb.size();
    // The thumb stays wholly inside the bounds, so its travel is the width less its own: 177
    // points in a 200 wide slider with the 23 point thumb. Value 0.5 of 0 to 1 then puts its left
    // edge at 88.5 and its centre at 100.
    float span = std::max(0.0f, b.size.width - s.width);
    // An empty range would divide by zero, so the thumb rests at the left end.
    float f = m_max > m_min ? (v - m_min) / (m_max - m_min) : 0;
    return Rect(b.minX() + span * f, b.midY() - s.height / 2, s.width, s.height);
}

float Slider::valueAt(float x) const {
    Rect b = bounds();
    // Only the size of this rect is used, so any value would serve.
    Rect t = thumbRectForBounds(b, m_min);
    // At least 1, so a slider no wider than its thumb does not divide by zero.
    float span = std::max(1.0f, b.size.width - t.size.width);
    // Takes x as the thumb's centre: in the 200 wide slider, x 100 gives (100 - 11.5) / 177 = 0.5.
    // Positions beyond the travel hold at the ends.
    float f = std::clamp((x - t.size.width / 2 - b.minX()) / span, 0.0f, 1.0f);
    return m_min + (m_max - m_min) * f;
}

bool Slider::beginTrackingWithTouch(const Touch& t, const Event*) {
    Point p = t.locationInView(this);
    // Widens the grab area by 10 points on each side, so the 23 point thumb answers over 43.
    Rect thumb = thumbRectForBounds(bounds(), m_value).insetBy(-10, -10);
    m_changed = false;
    // Only the thumb is grabbed; a tap elsewhere on the track does nothing.
    m_dragging = thumb.contains(p);
    // Keeps the thumb from jumping under the finger. Grabbed at 105 with its centre at 100, the
    // offset is 5, and a move to 115 puts the centre at 110.
    m_grabOffset = p.x - thumbRectForBounds(bounds(), m_value).midX();
    return m_dragging;
}

bool Slider::continueTrackingWithTouch(const Touch& t, const Event* e) {
    if (!m_dragging)
        return false;
    float v = valueAt(t.locationInView(this).x - m_grabOffset);
    if (v != m_value) {
        setValue(v);
        // Stays set for the rest of the drag, so a non-continuous slider reports at the end even
        // if the thumb came back to where it started.
        m_changed = true;
        if (m_continuous)
            sendActionsForControlEvents(ControlEventValueChanged, e);
    }
    return true;
}

void Slider::endTrackingWithTouch(const Touch* t, const Event* e) {
    // Applies the release position first, so the value reported below is the final one. Without a
    // touch the last dragged value stands.
    if (m_dragging && t)
        continueTrackingWithTouch(*t, nullptr);
    if (m_dragging && m_changed && !m_continuous)
        sendActionsForControlEvents(ControlEventValueChanged, e);
    m_dragging = false;
}

void Slider::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    Rect track = trackRectForBounds(b);
    Rect thumb = thumbRectForBounds(b, m_value);
    // The two track parts meet at the thumb's centre, where the thumb, drawn last, covers the
    // join.
    Rect left(track.minX(), track.minY(), std::max(0.0f, thumb.midX() - track.minX()), track.size.height);
    Rect right(thumb.midX(), track.minY(), std::max(0.0f, track.maxX() - thumb.midX()), track.size.height);
    if (!isEnabled())
        g->setAlpha(g->alpha() * 0.5f);
    if (!m_minTrack.isNull())
        g->drawImageThreeSlice(m_minTrack, left, m_minCap, std::max(0.0f, m_minTrack.size().width - m_minCap - 1));
    else
        draw::fillVerticalGradient(left, track.size.height / 2, gfx::Color(0.3f, 0.55f, 0.95f, 1),
                                   gfx::Color(0.1f, 0.35f, 0.85f, 1));
    if (!m_maxTrack.isNull())
        g->drawImageThreeSlice(m_maxTrack, right, m_maxCap, std::max(0.0f, m_maxTrack.size().width - m_maxCap - 1));
    else
        draw::fillVerticalGradient(right, track.size.height / 2, gfx::Color::gray(0.95f), gfx::Color::gray(0.8f));
    draw::strokeRoundedRect(track, track.size.height / 2, gfx::Color::gray(0.4f, 0.8f), 1);
    if (!m_thumb.isNull()) {
        g->drawImage(m_thumb, thumb);
    } else {
        draw::fillVerticalGradient(thumb, thumb.size.width / 2, gfx::Color::white(),
                                   isHighlighted() ? gfx::Color::gray(0.7f) : gfx::Color::gray(0.88f));
        g->setStrokeColor(gfx::Color::gray(0.45f));
        g->setLineWidth(1);
        g->strokeEllipseInRect(thumb.insetBy(0.5f, 0.5f));
    }
}

} // namespace ui
