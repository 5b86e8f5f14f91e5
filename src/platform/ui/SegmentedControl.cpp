/*
 * Keeps a list of titled segments and the index of the selected one, and derives all geometry from
 * the bounds on demand, so there are no cached rects to refresh. Drawing and hit testing share
 * rectForSegmentAtIndex, which keeps what is seen and what is tapped in step. Selection changes
 * either in code, which only redraws, or when a touch ends on another enabled segment, which also
 * sends the action. The selected index is either kNoSegment or a valid position, and the methods
 * that change the list preserve that.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/gfx/TextLayout.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

SegmentedControl::SegmentedControl(const std::vector<std::string>& items, const Rect& frame) : Control(frame) {
    setOpaque(false);
    for (auto& t : items)
        m_items.push_back({t, true});
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() ? m_items[std::size_t(index)].title : std::string();
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments())
        return;
    m_items[std::size_t(index)].title = title;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
    // Out-of-range positions are pulled in rather than refused: -5 inserts at the front, and 99
    // appends.
    index = std::clamp(index, 0, numberOfSegments());
    m_items.insert(m_items.begin() + index, {title, true});
    // Keeps the same segment selected after the shift. With 1 selected, inserting at 0 or 1 makes
    // it 2, while inserting at 2 leaves it. No selection is -1, which is below any clamped index
    // and so stays as it is.
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    m_items.clear();
    // Cleared along with the list, since the old index would point past its end.
    m_selected = kNoSegment;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int index) const {
    return index >= 0 && index < numberOfSegments() && m_items[std::size_t(index)].enabled;
}

void SegmentedControl::setEnabled(bool enabled, int index) {
    if (index < 0 || index >= numberOfSegments())
        return;
    m_items[std::size_t(index)].enabled = enabled;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // The enabled flag is not consulted, so code can select a segment that a tap would refuse.
    m_selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setSegmentedControlStyle(SegmentedControlStyle s) {
    m_style = s;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(std::optional<gfx::Color> c) {
    m_tint = c;
    setNeedsDisplay();
}

Rect SegmentedControl::rectForSegmentAtIndex(int index) const {
    int n = numberOfSegments();
    // Also rules out the division by zero below, because no index is valid when there are no
    // segments. With three segments in 300 points, index 1 gives x 100 and width 100.
    if (index < 0 || index >= n)
        return {};
    Rect b = bounds();
    float w = b.size.width / float(n);
    return Rect(float(index) * w, 0, w, b.size.height);
}

int SegmentedControl::segmentAt(Point p) const {
    for (int i = 0; i < numberOfSegments(); ++i)
        if (rectForSegmentAtIndex(i).contains(p))
            return i;
    return kNoSegment;
}

void SegmentedControl::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g || m_items.empty())
        return;
    const bool bar = m_style == SegmentedControlStyle::Bar;
    gfx::Color base = m_tint.value_or(bar ? gfx::Color(0.45f, 0.52f, 0.63f) : gfx::Color(0.95f, 0.95f, 0.95f));
    auto shade = [](const gfx::Color& c, float f) {
        // Factors above 1 lighten and can leave the colour range: 0.95 * 1.15 is 1.09, clamped to
        // 1. Alpha is kept, so a translucent tint stays translucent.
        return gfx::Color(std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f),
                          std::clamp(c.b * f, 0.0f, 1.0f), c.a);
    };
    const float radius = bar ? 4 : 8;
    gfx::Font font = gfx::Font::boldSystemFont(bar ? 13 : 15);
    for (int i = 0; i < numberOfSegments(); ++i) {
        Rect r = rectForSegmentAtIndex(i);
        bool on = i == m_selected;
        // The selected segment uses darker shades of the same base, so a custom tint needs no
        // second colour.
        gfx::Color top = on ? shade(base, 0.75f) : shade(base, 1.15f);
        gfx::Color bottom = on ? shade(base, 0.55f) : shade(base, 0.9f);
        // Only the first and last segments are rounded, to match the outline stroked after the
        // loop; a single segment counts as both.
        draw::fillVerticalGradient(r, i == 0 || i == numberOfSegments() - 1 ? radius : 0, top, bottom);
        if (i > 0)
            draw::line(Point(r.minX(), 0), Point(r.minX(), r.size.height), gfx::Color(0, 0, 0, 0.4f));
        const Segment& s = m_items[std::size_t(i)];
        if (s.title.empty())
            continue;
        // Leaves 4 points free at each side of the title.
        std::string shown = gfx::truncateTail(s.title, font, r.size.width - 8);
        Size sz = g->measureText(shown, font);
        gfx::Color text = bar || on ? gfx::Color::white() : gfx::Color(0.3f, 0.3f, 0.3f);
        // Fades the title to 40% when either the segment or the whole control is disabled; the
        // segment's background is not changed.
        if (!s.enabled || !isEnabled())
            text.a *= 0.4f;
        draw::text(shown, Point(r.midX() - sz.width / 2, r.midY() - sz.height / 2), font, text);
    }
    draw::strokeRoundedRect(bounds().insetBy(0.5f, 0.5f), radius, gfx::Color(0, 0, 0, 0.5f), 1);
}

void SegmentedControl::endTrackingWithTouch(const Touch* touch, const Event* event) {
    Control::endTrackingWithTouch(touch, event);
    // With no touch there is no position to test, so the selection stays.
    if (!touch)
        return;
    // The place of release decides, not where the touch began: pressing segment 0 and letting go
    // over 2 selects 2.
    int at = segmentAt(touch->locationInView(this));
    if (at == kNoSegment || at == m_selected || !isEnabledForSegmentAtIndex(at))
        return;
    // Stored before the action goes out, so a handler that asks for the selected index gets the
    // new one.
    m_selected = at;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

} // namespace ui
