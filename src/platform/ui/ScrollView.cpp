/*
 * Scrolls by moving the origin of the view's own bounds, which serves as the content offset. Moves
 * go through applyOffset(), which tells the delegate but does not clamp; callers clamp where they
 * need it. A drag runs from touchesBegan() through touchesMoved(), which waits for the slop, to
 * endDragging(), which with paging may settle on a page through decelerateTo(). Animated moves are
 * ordinary bounds changes inside a View animation block.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The raw pointer is given out only while the token that came with it is alive.
ScrollViewDelegate* ScrollView::delegate() const {
    return m_delegate && !m_delegateToken.expired() ? m_delegate : nullptr;
}

void ScrollView::setDelegate(ScrollViewDelegate* d) {
    m_delegate = d;
    m_delegateToken = d ? d->scrollDelegateToken() : std::weak_ptr<const void>();
}

// Also holds a delegate that is a View or ViewController, so it outlives a callback that drops its
// last other owner. For other types `keep` stays empty.
ScrollView::HeldDelegate ScrollView::lockDelegate() const {
    ScrollViewDelegate* d = delegate();
    if (!d)
        return {};
    std::shared_ptr<const void> keep;
    if (auto* v = dynamic_cast<const View*>(d))
        keep = v->weak_from_this().lock();
    else if (auto* c = dynamic_cast<const ViewController*>(d))
        keep = c->weak_from_this().lock();
    return {d, std::move(keep)};
}

namespace {
constexpr float kScrollSlop = 10;        // points a drag moves before it scrolls
constexpr double kIndicatorLinger = 0.5; // seconds the indicators stay after a scroll
constexpr double kScrollAnimation = 0.3;
} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

// The timer's callback captures `this`, so it must not fire after destruction.
ScrollView::~ScrollView() { m_hideTimer.invalidate(); }

void ScrollView::setContentSize(Size s) {
    m_contentSize = s;
    // Keep the offset valid for the new content.
    Point o = clampOffset(contentOffset());
    if (!(o == contentOffset()))
        applyOffset(o);
    setNeedsDisplay();
}

void ScrollView::setContentInset(const EdgeInsets& e) {
    m_inset = e;
    setNeedsDisplay();
}

Point ScrollView::minContentOffset() const { return Point(-m_inset.left, -m_inset.top); }

// Never below the minimum, as std::clamp in clampOffset() requires: content 100 high in a view 300
// high, without insets, gives -200, raised to 0.
Point ScrollView::maxContentOffset() const {
    Size b = bounds().size;
    float mx = std::max(m_contentSize.width + m_inset.right - b.width, -m_inset.left);
    float my = std::max(m_contentSize.height + m_inset.bottom - b.height, -m_inset.top);
    return Point(mx, my);
}

Point ScrollView::clampOffset(Point p) const {
    Point lo = minContentOffset(), hi = maxContentOffset();
    return Point(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

bool ScrollView::canScrollHorizontally() const { return maxContentOffset().x > minContentOffset().x; }

// With m_bounceVertical set, a vertical drag is taken even when the content fits; the clamp then
// holds the offset in place.
bool ScrollView::canScrollVertically() const {
    return m_bounceVertical || maxContentOffset().y > minContentOffset().y;
}

void ScrollView::applyOffset(Point p) {
    Rect b = bounds();
    // An unchanged offset sends no scrollViewDidScroll, so the delegate hears of real moves only.
    if (b.origin == p)
        return;
    b.origin = p;
    setBounds(b);
    if (auto d = lockDelegate())
        d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point p, bool animated) {
    if (!animated) {
        applyOffset(p);
        return;
    }
    View::beginAnimations("scroll");
    View::setAnimationDuration(kScrollAnimation);
    View::setAnimationCurve(AnimationCurve::EaseOut);
    ScrollView* self = this;
    // The animation may outlast the view, so the handler checks this before it uses `self`.
    std::weak_ptr<View> weak = weak_from_this();
    View::setAnimationDidStopHandler([self, weak](const std::string&, bool, void*) {
        if (weak.expired())
            return;
        if (auto d = self->lockDelegate())
            d->scrollViewDidEndScrollingAnimation(*self);
    });
    // Runs once, so the delegate gets a single scrollViewDidScroll, with the final offset already
    // set.
    applyOffset(p);
    View::commitAnimations();
}

void ScrollView::scrollRectToVisible(const Rect& r, bool animated) {
    Rect b = bounds();
    Point o = b.origin;
    // The far edge goes first and the near edge wins: in a view 100 wide at offset 0, a rect from
    // 50 to 250 first gives 150, then 50, so its left edge shows.
    if (r.maxX() > b.maxX())
        o.x = r.maxX() - b.size.width;
    if (r.minX() < o.x)
        o.x = r.minX();
    if (r.maxY() > b.maxY())
        o.y = r.maxY() - b.size.height;
    if (r.minY() < o.y)
        o.y = r.minY();
    setContentOffset(clampOffset(o), animated);
}

// ---------------------------------------------------------------- dragging

bool ScrollView::shouldTakeOverTouch(const Touch& t) const {
    // A touch is not taken over while another is already being followed.
    if (!m_scrollEnabled || !m_canCancel || m_dragTouch || isHidden())
        return false;
    Point d = t.locationInView(nullptr) - t.startLocationInView(nullptr);
    return (canScrollVertically() && std::fabs(d.y) > kScrollSlop) ||
           (canScrollHorizontally() && std::fabs(d.x) > kScrollSlop);
}

void ScrollView::beginDraggingTouch(const Touch& t) {
    m_dragTouch = &t;
    m_tracking = true;
    m_dragging = true;
    // Start offset and location are taken afresh, so the slop does not show up as a jump: if the
    // drag begins with the finger at 12, a move to 15 scrolls by 3.
    m_dragStartOffset = contentOffset();
    m_dragStartLocation = t.locationInView(nullptr);
    if (auto d = lockDelegate())
        d->scrollViewWillBeginDragging(*this);
    showIndicators();
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event*) {
    // One touch is followed at a time; later ones are ignored until endDragging() lets go of it.
    if (m_dragTouch || !m_scrollEnabled)
        return;
    const Touch* t = touches.anyObject();
    m_dragTouch = t;
    m_tracking = true;
    m_dragging = false;
    m_dragStartOffset = contentOffset();
    m_dragStartLocation = t->locationInView(nullptr);
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event*) {
    if (!m_dragTouch || !touches.contains(m_dragTouch))
        return;
    Point loc = m_dragTouch->locationInView(nullptr);
    Point d = loc - m_dragStartLocation;
    if (!m_dragging) {
        bool far = (canScrollVertically() && std::fabs(d.y) > kScrollSlop) ||
                   (canScrollHorizontally() && std::fabs(d.x) > kScrollSlop);
        if (!far)
            return;
        // The move that passes the slop only starts the drag; scrolling begins with the next one.
        beginDraggingTouch(*m_dragTouch);
        return;
    }
    // Counted from the start of the drag, not from the last move, so clamping at an edge adds up
    // no error. The content follows the finger: from offset 100, moving up by 30 gives 130.
    Point o = m_dragStartOffset;
    if (canScrollHorizontally())
        o.x -= d.x;
    if (canScrollVertically())
        o.y -= d.y;
    applyOffset(clampOffset(o));
    showIndicators();
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event*) {
    if (!m_dragTouch || !touches.contains(m_dragTouch))
        return;
    endDragging();
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event*) {
    if (!m_dragTouch || !touches.contains(m_dragTouch))
        return;
    endDragging();
}

void ScrollView::endDragging() {
    bool wasDragging = m_dragging;
    // The state is cleared before any delegate call, so the delegate already sees the drag as
    // over.
    m_dragTouch = nullptr;
    m_tracking = false;
    m_dragging = false;
    // A touch that never passed the slop ends without a word to the delegate.
    if (!wasDragging)
        return;
    bool snaps = false;
    if (m_paging) {
        Size page = bounds().size;
        Point o = contentOffset();
        Point start = m_dragStartOffset;
        // A drag of more than a fifth of a page turns it, whichever way it went.
        auto snap = [](float off, float from, float size) {
            if (size <= 0)
                return off;
            // Counts from the page where the drag began, so one drag turns at most one page. With
            // pages of 320 and a start at 320, ending at 390 moves 0.22 and goes to 640; ending at
            // 380 moves 0.19 and goes back to 320.
            float base = std::round(from / size);
            float moved = (off - from) / size;
            if (moved > 0.2f)
                base += 1;
            else if (moved < -0.2f)
                base -= 1;
            return base * size;
        };
        // Clamped, so a last page that is only partly filled settles at the maximum offset.
        Point target = clampOffset(Point(snap(o.x, start.x, page.width), snap(o.y, start.y, page.height)));
        snaps = !(target == o);
        // The delegate learns whether a settle follows before that settle begins.
        if (auto d = lockDelegate())
            d->scrollViewDidEndDragging(*this, snaps);
        if (snaps)
            decelerateTo(target);
    } else if (auto d = lockDelegate()) {
        d->scrollViewDidEndDragging(*this, false);
    }
    hideIndicatorsLater();
}

void ScrollView::decelerateTo(Point target) {
    m_decelerating = true;
    if (auto d = lockDelegate())
        d->scrollViewWillBeginDecelerating(*this);
    View::beginAnimations("decelerate");
    View::setAnimationDuration(kScrollAnimation);
    View::setAnimationCurve(AnimationCurve::EaseOut);
    ScrollView* self = this;
    std::weak_ptr<View> weak = weak_from_this();
    View::setAnimationDidStopHandler([self, weak](const std::string&, bool finished, void*) {
        if (weak.expired())
            return;
        // Cleared even when the animation was cut short; only the delegate call depends on
        // `finished`.
        self->m_decelerating = false;
        // A settle cut short by a new drag is not an end: that drag ends it.
        if (!finished)
            return;
        if (auto d = self->lockDelegate())
            d->scrollViewDidEndDecelerating(*self);
    });
    applyOffset(target);
    View::commitAnimations();
}

// Positive deltas raise the offset, the opposite of a finger moving the same way.
void ScrollView::scrollByWheel(float dx, float dy) {
    if (!m_scrollEnabled)
        return;
    Point o = contentOffset();
    if (m_paging) {
        Size page = bounds().size;
        // Each call turns one page whatever the size of the delta: offset 330 with pages of 320
        // rounds to page 1 and goes to 640.
        if (dy != 0 && page.height > 0)
            o.y = (std::round(o.y / page.height) + (dy > 0 ? 1 : -1)) * page.height;
        if (dx != 0 && page.width > 0)
            o.x = (std::round(o.x / page.width) + (dx > 0 ? 1 : -1)) * page.width;
    } else {
        o.x += dx;
        o.y += dy;
    }
    Point c = clampOffset(o);
    // At an edge nothing moves, so neither indicators nor delegate calls follow.
    if (c == contentOffset())
        return;
    applyOffset(c);
    showIndicators();
    hideIndicatorsLater();
    // A wheel turn jumps straight to the page without decelerateTo(), yet the delegate gets the
    // same closing call as after a swipe.
    if (auto d = lockDelegate(); d && m_paging)
        d->scrollViewDidEndDecelerating(*this);
}

// ---------------------------------------------------------------- indicators

void ScrollView::flashScrollIndicators() {
    showIndicators();
    hideIndicatorsLater();
}

void ScrollView::showIndicators() {
    // Drops a pending hide, which would otherwise take the indicators away in the middle of a new
    // drag.
    m_hideTimer.invalidate();
    if (!m_indicatorsShown) {
        m_indicatorsShown = true;
        setNeedsDisplay();
    }
}

void ScrollView::hideIndicatorsLater() {
    // Each call restarts the wait, so the time counts from the latest scroll.
    m_hideTimer.invalidate();
    m_hideTimer = core::Timer::once(kIndicatorLinger, [this] {
        m_indicatorsShown = false;
        setNeedsDisplay();
    });
}

void ScrollView::drawOverlay(const Rect&) {
    if (!m_indicatorsShown)
        return;
    // The origin of the bounds moves with the offset, so adding it below keeps the indicators
    // still while the content slides.
    Rect b = bounds();
    gfx::Color colour = m_indicatorStyle == ScrollIndicatorStyle::White ? gfx::Color(1, 1, 1, 0.5f)
                                                                        : gfx::Color(0, 0, 0, 0.5f);
    const float thick = 3, gap = 2, minLen = 9;
    if (m_showsVertical && m_contentSize.height > b.size.height) {
        float track = b.size.height - m_indicatorInsets.top - m_indicatorInsets.bottom - 2 * gap;
        // The length shows the visible share of the content: a view 104 high over content 400
        // high, without insets, has a track of 100 and a length of 26. At offset 148 of 296, f is
        // 0.5 and the indicator starts 39 below the top edge.
        float len = std::max(minLen, track * b.size.height / m_contentSize.height);
        float range = maxContentOffset().y - minContentOffset().y;
        float f = range > 0 ? (b.origin.y - minContentOffset().y) / range : 0;
        // f is clamped because setContentOffset() accepts offsets outside the range.
        float y = b.origin.y + m_indicatorInsets.top + gap + (track - len) * std::clamp(f, 0.0f, 1.0f);
        draw::fillRoundedRect(Rect(b.maxX() - gap - thick - m_indicatorInsets.right, y, thick, len), thick / 2,
                              colour);
    }
    if (m_showsHorizontal && m_contentSize.width > b.size.width) {
        float track = b.size.width - m_indicatorInsets.left - m_indicatorInsets.right - 2 * gap;
        float len = std::max(minLen, track * b.size.width / m_contentSize.width);
        float range = maxContentOffset().x - minContentOffset().x;
        float f = range > 0 ? (b.origin.x - minContentOffset().x) / range : 0;
        float x = b.origin.x + m_indicatorInsets.left + gap + (track - len) * std::clamp(f, 0.0f, 1.0f);
        draw::fillRoundedRect(Rect(x, b.maxY() - gap - thick - m_indicatorInsets.bottom, len, thick), thick / 2,
                              colour);
    }
}

} // namespace ui
