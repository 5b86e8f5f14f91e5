/*
 * Keeps a tree of views and turns changes to it into layout, redraw and touch targets. Position is
 * held as bounds, centre, anchor and transform; toSuperview() joins them into one matrix, on which
 * frames, redraw regions, hit-testing and coordinate conversion rest. A parent shares ownership of
 * its children through m_subviews, while a child points back with a plain m_superview, so the two
 * must change together. Setters for animated properties tell the animation engine before they
 * change the value.
 */
#include "platform/ui/View.h"

#include "platform/ui/AnimationEngine_p.h"
#include "platform/ui/ModalLayer_p.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

View::View(const Rect& frame) {
    m_bounds = Rect(0, 0, frame.size.width, frame.size.height);
    // The anchor is a fraction of the size: a frame of (10, 20, 100, 50) with the anchor at (0.5,
    // 0.5) gives a centre of (60, 45).
    m_center = Point(frame.origin.x + frame.size.width * m_anchor.x, frame.origin.y + frame.size.height * m_anchor.y);
}

View::~View() {
    // The engine is handed plain pointers to views, so it has to hear when one goes.
    detail::AnimationEngine::shared().viewDestroyed(this);
    // A child held by someone else survives this view, and its back pointer would dangle.
    for (auto& s : m_subviews)
        s->m_superview = nullptr;
}

// ---------------------------------------------------------------- geometry

Rect View::frame() const {
    // The bounds origin plays no part, so scrolling a view leaves its frame alone.
    if (m_transform.isIdentity())
        return {m_center.x - m_bounds.size.width * m_anchor.x, m_center.y - m_bounds.size.height * m_anchor.y,
                m_bounds.size.width, m_bounds.size.height};
    return toSuperview(false).apply(m_bounds);
}

void View::setFrame(const Rect& f) {
    // Only the size is replaced; the origin stays, so a scrolled view keeps its offset.
    Rect b = m_bounds;
    b.size = f.size;
    Point c(f.origin.x + f.size.width * m_anchor.x, f.origin.y + f.size.height * m_anchor.y);
    auto& engine = detail::AnimationEngine::shared();
    // The engine is told while the members still hold the old values. Outside a recording, a
    // direct set cancels the animation of these properties instead.
    if (engine.isRecording()) {
        engine.record(this, detail::AnimProp::Bounds);
        engine.record(this, detail::AnimProp::Center);
    } else {
        engine.cancel(this, detail::AnimProp::Bounds);
        engine.cancel(this, detail::AnimProp::Center);
    }
    // Invalidated before and after the change: first the area the view leaves, then the one it
    // takes. Without the first call the old picture would stay behind.
    invalidateVisual();
    Size old = m_bounds.size;
    m_bounds = b;
    m_center = c;
    invalidateVisual();
    if (!(old == m_bounds.size))
        boundsSizeChanged(old);
}

// A new origin alone scrolls the content: toSuperview() subtracts it, so the subviews shift the
// opposite way while the view stays put. A new size grows or shrinks the view about its anchor,
// because the centre is not touched.
void View::setBounds(const Rect& r) {
    auto& engine = detail::AnimationEngine::shared();
    if (engine.isRecording())
        engine.record(this, detail::AnimProp::Bounds);
    else
        engine.cancel(this, detail::AnimProp::Bounds);
    invalidateVisual();
    Size old = m_bounds.size;
    m_bounds = r;
    invalidateVisual();
    if (!(old == m_bounds.size))
        boundsSizeChanged(old);
}

void View::setCenter(Point c) {
    auto& engine = detail::AnimationEngine::shared();
    if (engine.isRecording())
        engine.record(this, detail::AnimProp::Center);
    else
        engine.cancel(this, detail::AnimProp::Center);
    invalidateVisual();
    m_center = c;
    invalidateVisual();
}

void View::setTransform(const Transform& t) {
    auto& engine = detail::AnimationEngine::shared();
    if (engine.isRecording())
        engine.record(this, detail::AnimProp::Transform);
    else
        engine.cancel(this, detail::AnimProp::Transform);
    invalidateVisual();
    m_transform = t;
    invalidateVisual();
}

// The centre stays, so the view itself shifts: moving the x anchor of an untransformed, 100 wide
// view from 0.5 to 0 puts its frame 50 further right.
void View::setAnchorPoint(Point p) {
    invalidateVisual();
    m_anchor = p;
    invalidateVisual();
}

void View::setAlpha(float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    auto& engine = detail::AnimationEngine::shared();
    if (engine.isRecording())
        engine.record(this, detail::AnimProp::Alpha);
    else
        engine.cancel(this, detail::AnimProp::Alpha);
    m_alpha = a;
    invalidateVisual();
}

void View::setHidden(bool h) {
    if (h == m_hidden)
        return;
    // invalidateVisual() ignores a hidden view, so hiding must call it before the flag changes and
    // showing after.
    if (h)
        invalidateVisual();
    m_hidden = h;
    if (!h)
        invalidateVisual();
}

void View::setClipsToBounds(bool c) {
    if (c == m_clips)
        return;
    // Clipping decides whether subviews outside the bounds count towards the covered area, so both
    // extents are invalidated.
    invalidateVisual();
    m_clips = c;
    invalidateVisual();
}

void View::setBackgroundColor(const gfx::Color& c) {
    m_background = c;
    setNeedsDisplay();
}

void View::setBackgroundPatternImage(const gfx::Image& img) {
    m_pattern = img;
    setNeedsDisplay();
}

void View::setContentMode(ContentMode m) {
    m_contentMode = m;
    setNeedsDisplay();
}

Transform View::toSuperview(bool presentation) const {
    Rect b = presentation ? presentationBounds() : m_bounds;
    Point c = presentation ? presentationCenter() : m_center;
    const Transform t = presentation ? presentationTransform() : m_transform;
    // The anchor point is moved to zero, the transform works about it, and the result is moved to
    // the centre. With bounds (0, 30, 100, 50), anchor (0.5, 0.5), centre (60, 45) and no
    // transform, the point (0, 30) becomes (-50, -25) and then (10, 20).
    Transform m = Transform::translation(-b.origin.x - b.size.width * m_anchor.x,
                                         -b.origin.y - b.size.height * m_anchor.y);
    if (!t.isIdentity())
        m = m.concat(t);
    return m.concat(Transform::translation(c.x, c.y));
}

Transform View::toWindow() const {
    Transform m;
    // The walk stops short of the window, whose own bounds and centre are not applied. Called on
    // the window itself it adds no step.
    for (const View* v = this; v && !v->isWindowView(); v = v->m_superview)
        m = m.concat(v->toSuperview(false));
    return m;
}

Rect View::visualRectInWindow() const {
    Transform m;
    // Starts at the superview because the rectangle applied below already includes this view's own
    // step.
    for (const View* v = m_superview; v && !v->isWindowView(); v = v->m_superview)
        m = m.concat(v->toSuperview(true));
    return m.apply(visualRectInSuperviewPresentation());
}

Rect View::visualRectInSuperviewPresentation() const {
    Rect r = presentationBounds();
    // Without clipping, subviews can draw outside the bounds, so their extents are merged in,
    // level by level.
    if (!m_clips)
        for (auto& s : m_subviews)
            if (!s->m_hidden)
                r = r.united(s->visualRectInSuperviewPresentation());
    return toSuperview(true).apply(r);
}

void View::invalidateVisual() {
    Window* w = window();
    if (!w || m_hidden)
        return;
    if (w == this) {
        w->invalidate(bounds());
        return;
    }
    w->invalidate(visualRectInWindow());
}

// ---------------------------------------------------------------- hierarchy

Window* View::window() const {
    const View* v = this;
    while (v->m_superview)
        v = v->m_superview;
    // A detached tree ends in a root that is no window, which gives null.
    return v->isWindowView() ? static_cast<Window*>(const_cast<View*>(v)) : nullptr;
}

// attach() limits the index to the end of the list, so one too many simply means last.
void View::addSubview(const std::shared_ptr<View>& view) { attach(view, m_subviews.size() + 1); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) { attach(view, index); }

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling) {
            // Index in the list as it will be once `view` has left it.
            std::size_t idx = i + 1;
            // Moving A above C in A, B, C: i is 2 and idx 3, which drops to 2 because A leaves
            // from below, giving B, C, A.
            if (view->m_superview == this) {
                for (std::size_t j = 0; j < m_subviews.size(); ++j)
                    if (m_subviews[j] == view && j < i)
                        --idx;
            }
            attach(view, idx);
            return;
        }
    // An unknown sibling puts the view last, as a plain add would.
    addSubview(view);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == sibling) {
            std::size_t idx = i;
            if (view->m_superview == this) {
                for (std::size_t j = 0; j < m_subviews.size(); ++j)
                    if (m_subviews[j] == view && j < i)
                        --idx;
            }
            attach(view, idx);
            return;
        }
    addSubview(view);
}

namespace {
bool isModalOverlay(const View* v) { return dynamic_cast<const detail::ModalOverlay*>(v) != nullptr; }
} // namespace

std::size_t View::modalFloor(const View* incoming) const {
    // A window keeps its modal overlays above whatever else it is given later.
    if (!m_isWindow || isModalOverlay(incoming))
        return m_subviews.size();
    // The index of the first overlay is the highest place another view may take; inserting there
    // pushes the overlays up by one.
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (isModalOverlay(m_subviews[i].get()))
            return i;
    return m_subviews.size();
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    // Adding a view to itself or to one of its own descendants would close a loop, and the walks
    // up m_superview would never end.
    if (!view || view.get() == this || isDescendantOfView(view.get()))
        return;
    // Taking the view out of its present list can drop the only other share in it; this copy keeps
    // it alive until it is inserted.
    std::shared_ptr<View> keep = view;
    if (view->m_superview == this) {
        // Reordering only.
        invalidateVisual();
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        m_subviews.erase(it);
        index = std::min({index, m_subviews.size(), modalFloor(view.get())});
        m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
        invalidateVisual();
        return;
    }
    // Both windows are read before anything moves, since window() follows the superview links
    // changed below. The window hooks run only when the two differ.
    Window* oldWindow = view->window();
    Window* newWindow = window();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow)
        view->notifyWillMoveToWindow(newWindow);
    if (View* old = view->m_superview)
        old->detachSubview(view.get());
    // Limited only after the hooks and the detach have run, as they may have changed this list.
    index = std::min({index, m_subviews.size(), modalFloor(view.get())});
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), keep);
    view->m_superview = this;
    view->didMoveToSuperview();
    if (oldWindow != newWindow)
        view->notifyDidMoveToWindow();
    didAddSubview(view.get());
    view->setNeedsLayout();
    view->invalidateVisual();
}

void View::detachSubview(View* v) {
    willRemoveSubview(v);
    // Must come before the link is cut: window() climbs through m_superview, and with no window
    // nothing would be invalidated.
    v->invalidateVisual();
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [v](auto& p) { return p.get() == v; });
    if (it != m_subviews.end())
        m_subviews.erase(it);
    v->m_superview = nullptr;
}

void View::notifyWillMoveToWindow(Window* newWindow) {
    willMoveToWindow(newWindow);
    // A view leaving for no window gives up first responder here, while it is still attached.
    if (!newWindow && isFirstResponder())
        resignFirstResponder();
    // A hook may add or remove subviews, which would upset a loop over the live list. The copy
    // also keeps each child alive for its turn.
    auto subs = m_subviews;
    for (auto& s : subs)
        s->notifyWillMoveToWindow(newWindow);
}

void View::notifyDidMoveToWindow() {
    didMoveToWindow();
    auto subs = m_subviews;
    for (auto& s : subs)
        s->notifyDidMoveToWindow();
}

void View::removeFromSuperview() {
    View* sup = m_superview;
    if (!sup)
        return;
    // The parent may hold the last share, and the hooks after the detach still need the object.
    std::shared_ptr<View> keep = shared_from_this();
    Window* oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow)
        notifyWillMoveToWindow(nullptr);
    sup->detachSubview(this);
    didMoveToSuperview();
    if (oldWindow)
        notifyDidMoveToWindow();
}

void View::bringSubviewToFront(const View* view) {
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == view) {
            attach(m_subviews[i], m_subviews.size());
            return;
        }
}

void View::sendSubviewToBack(const View* view) {
    for (std::size_t i = 0; i < m_subviews.size(); ++i)
        if (m_subviews[i].get() == view) {
            attach(m_subviews[i], 0);
            return;
        }
}

void View::exchangeSubviews(std::size_t i, std::size_t j) {
    if (i >= m_subviews.size() || j >= m_subviews.size() || i == j)
        return;
    if (m_isWindow && isModalOverlay(m_subviews[i].get()) != isModalOverlay(m_subviews[j].get()))
        return; // the modal layer stays on top
    std::swap(m_subviews[i], m_subviews[j]);
    m_subviews[i]->invalidateVisual();
    m_subviews[j]->invalidateVisual();
}

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->m_superview)
        if (v == view)
            return true;
    return false;
}

// Searches depth first, this view before its subviews and lower subviews before higher ones, so
// with duplicate tags the first in that order wins.
View* View::viewWithTag(std::intptr_t tag) {
    if (m_tag == tag)
        return this;
    for (auto& s : m_subviews)
        if (View* v = s->viewWithTag(tag))
            return v;
    return nullptr;
}

// ---------------------------------------------------------------- layout

void View::setNeedsLayout() {
    m_needsLayout = true;
    // Without a window only the flag is set; attach() marks the view again when it gets a parent.
    if (Window* w = window())
        w->scheduleDisplay();
}

void View::layoutIfNeeded() {
    if (m_needsLayout) {
        // Cleared first, so a setNeedsLayout() made during layoutSubviews() survives for the next
        // pass.
        m_needsLayout = false;
        layoutSubviews();
    }
    // Subviews are visited even when this view needed nothing, since one of them may have been
    // marked on its own.
    auto subs = m_subviews;
    for (auto& s : subs)
        s->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return m_bounds.size; }

void View::sizeToFit() {
    Size s = sizeThatFits(m_bounds.size);
    // Growth starts from the frame's origin, not its centre, so the top left corner stays in
    // place.
    Rect f = frame();
    f.size = s;
    setFrame(f);
}

void View::boundsSizeChanged(Size oldSize) {
    // Autoresizing runs at once and layoutSubviews() later, so a view that sets frames there has
    // the last word.
    if (m_autoresizesSubviews)
        resizeSubviewsWithOldSize(oldSize);
    setNeedsLayout();
}

namespace {
// Shares `delta` among the flexible parts of one axis in proportion to their sizes.
void distribute(float delta, bool flexA, float& a, bool flexB, float& b, bool flexC, float& c) {
    int n = int(flexA) + int(flexB) + int(flexC);
    if (n == 0)
        return;
    // With delta 100, a flexible width of 200 and a flexible right margin of 50, the total is 250:
    // the width gains 80 and the margin 20.
    float total = (flexA ? std::max(a, 0.0f) : 0) + (flexB ? std::max(b, 0.0f) : 0) +
                  (flexC ? std::max(c, 0.0f) : 0);
    auto share = [&](bool flex, float v) {
        if (!flex)
            return 0.0f;
        // When the flexible parts are all zero or less there is no proportion to follow, so they
        // share equally.
        return total > 0 ? delta * std::max(v, 0.0f) / total : delta / float(n);
    };
    float da = share(flexA, a), db = share(flexB, b), dc = share(flexC, c);
    a += da, b += db, c += dc;
}
} // namespace

void View::resizeSubviewsWithOldSize(Size oldSize) {
    Size now = m_bounds.size;
    float dw = now.width - oldSize.width, dh = now.height - oldSize.height;
    for (auto& s : m_subviews) {
        unsigned m = s->m_autoresizing;
        if (m == AutoresizingNone)
            continue;
        Rect f = s->frame();
        // The subview's frame still fits the old size, so the far margin is measured against that.
        // In a parent going from 320 to 480, a view at 10, 300 wide with only its width flexible,
        // becomes 460 wide and keeps 10 on both sides.
        float left = f.origin.x, w = f.size.width, right = oldSize.width - f.maxX();
        distribute(dw, m & AutoresizingFlexibleLeftMargin, left, m & AutoresizingFlexibleWidth, w,
                   m & AutoresizingFlexibleRightMargin, right);
        float top = f.origin.y, h = f.size.height, bottom = oldSize.height - f.maxY();
        distribute(dh, m & AutoresizingFlexibleTopMargin, top, m & AutoresizingFlexibleHeight, h,
                   m & AutoresizingFlexibleBottomMargin, bottom);
        // A shrinking parent can push a size below zero; it stops at zero.
        s->setFrame(Rect(left, top, std::max(w, 0.0f), std::max(h, 0.0f)));
    }
}

// ---------------------------------------------------------------- coordinates

Point View::convertPointToView(Point p, const View* view) const {
    // Both views are reached through window coordinates, so the result has meaning only when they
    // belong to the same tree.
    Point inWindow = toWindow().apply(p);
    if (!view)
        return inWindow;
    return view->toWindow().inverted().apply(inWindow);
}

Point View::convertPointFromView(Point p, const View* view) const {
    Point inWindow = view ? view->toWindow().apply(p) : p;
    return toWindow().inverted().apply(inWindow);
}

Rect View::convertRectToView(const Rect& r, const View* view) const {
    Transform m = toWindow();
    if (view)
        m = m.concat(view->toWindow().inverted());
    return m.apply(r);
}

Rect View::convertRectFromView(const Rect& r, const View* view) const {
    Transform m = view ? view->toWindow() : Transform();
    m = m.concat(toWindow().inverted());
    return m.apply(r);
}

// ---------------------------------------------------------------- hit-testing

bool View::pointInside(Point p, const Event*) const { return m_bounds.contains(p); }

View* View::hitTest(Point p, const Event* event) {
    // A hidden, refusing or nearly transparent view takes its whole subtree out of the search.
    if (m_hidden || !acceptsTouches() || m_alpha < 0.01f)
        return nullptr;
    // This also shuts out subviews that stick out past the bounds, even when they are drawn there.
    if (!pointInside(p, event))
        return nullptr;
    // Later subviews lie on top, so they are asked first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View* s = it->get();
        // Uses the set geometry, not the presentation one, so during an animation touches land
        // where the view is going.
        Point q = s->toSuperview(false).inverted().apply(p);
        if (View* hit = s->hitTest(q, event))
            return hit;
    }
    return this;
}

// ---------------------------------------------------------------- drawing

void View::setNeedsDisplay() { setNeedsDisplayInRect(m_bounds); }

void View::setNeedsDisplayInRect(const Rect& rect) {
    if (m_hidden)
        return;
    Window* w = window();
    if (!w)
        return;
    // Cut to the bounds, so a view of zero size asks for nothing.
    Rect r = rect.intersection(m_bounds);
    if (r.isEmpty())
        return;
    if (w == this) {
        w->invalidate(r);
        return;
    }
    // toWindow() would not do here: it uses the set geometry, while this needs the presentation
    // one.
    Transform m;
    for (const View* v = this; v && !v->isWindowView(); v = v->m_superview)
        m = m.concat(v->toSuperview(true));
    w->invalidate(m.apply(r));
}

// ---------------------------------------------------------------- responder chain

Responder* View::nextResponder() const {
    // A view with a controller hands on to it; the superview is next only for a view without one.
    if (m_controller)
        return m_controller;
    return m_superview;
}

} // namespace ui
