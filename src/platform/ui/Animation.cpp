/*
 * Animates views by keeping the model at its final value and computing what is shown from the
 * clock whenever it is read. Inside a begin/commit pair, record() must run before a property
 * changes to keep its starting value; commit() then reads the model as the target and stores one
 * running animation per view and property, tied together by a shared group. A timer ends the group
 * and reports the stop, unless replacement of its last animation ends it earlier. Keyed layer
 * animations run beside these with timers of their own. The View functions at the end are the way
 * in and read the results back.
 */
#include "platform/ui/Animation.h"

#include "platform/core/Clock.h"
#include "platform/ui/AnimationEngine_p.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Open blocks and groups hold delegates as raw pointers, so a dying delegate has to be wiped from
// them here or a later callback would go through a dangling pointer.
AnimationDelegate::~AnimationDelegate() { detail::AnimationEngine::shared().delegateDestroyed(this); }

// ---------------------------------------------------------------- key frames

float KeyframeAnimation::valueAt(double t) const {
    // With no values the result is 1, which for opacity means fully shown.
    if (values.empty())
        return 1;
    // This also keeps a zero duration away from the fmod and the division below.
    if (values.size() == 1 || duration <= 0)
        return values.back();
    // A repeat count below 1 still plays once. A duration of 0.25 with a count of 3 gives a total
    // of 0.75 seconds.
    double total = std::isinf(repeatCount) ? INFINITY : duration * std::max(1.0f, repeatCount);
    // Without this test fmod would wrap the exact end time back to 0 and show the first value
    // again.
    if (t >= total)
        return values.back();
    // Position within the current repeat, from 0 up to but not including 1. With a duration of
    // 0.25, t = 0.3 leaves 0.05, which is 0.2 of the way through. A negative t counts as 0.
    double local = std::fmod(std::max(t, 0.0), duration) / duration;
    // Key times count only when there is one for each value; otherwise the keys are spaced evenly,
    // so five values sit at 0, 0.25, 0.5, 0.75 and 1. At least two values exist here, so the
    // divisor is not zero.
    auto keyAt = [&](std::size_t i) {
        if (keyTimes.size() == values.size())
            return keyTimes[i];
        return double(i) / double(values.size() - 1);
    };
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        double k0 = keyAt(i), k1 = keyAt(i + 1);
        if (local >= k0 && local <= k1) {
            // Two keys at the same time would divide by zero; the later value is taken instead.
            double f = k1 > k0 ? (local - k0) / (k1 - k0) : 1.0;
            // For values 0, 1, 0 with even spacing, local = 0.75 falls in the second segment (0.5
            // to 1), so f = 0.5 and the result is 0.5.
            return float(values[i] + (values[i + 1] - values[i]) * f);
        }
    }
    // Reached when the key times don't cover local, for example when the last key is at 0.8 and
    // local is 0.9.
    return values.back();
}

// Uses the same total as valueAt, so the two agree on when the animation ends. An endless one is
// never over.
bool KeyframeAnimation::isOverAt(double t) const {
    if (std::isinf(repeatCount))
        return false;
    return t >= duration * std::max(1.0f, repeatCount);
}

namespace detail {

// ---------------------------------------------------------------- curves

namespace {
// Cubic Bezier timing with control points (x1, y1), (x2, y2), as the usual
// ease curves are defined.
double bezier(double x1, double y1, double x2, double y2, double x) {
    // The end points (0, 0) and (1, 1) are implied: the first adds nothing and the second gives
    // the t * t * t term.
    auto bx = [&](double t) { return 3 * (1 - t) * (1 - t) * t * x1 + 3 * (1 - t) * t * t * x2 + t * t * t; };
    auto by = [&](double t) { return 3 * (1 - t) * (1 - t) * t * y1 + 3 * (1 - t) * t * t * y2 + t * t * t; };
    double lo = 0, hi = 1, t = x;
    // The curve is given by a parameter t, not by x, so t is found by bisection. This relies on bx
    // rising with t, which holds while x1 and x2 lie in 0..1. Forty halvings narrow t to about
    // 1e-12. For the ease-in-out points, x = 0.5 gives t = 0.5 and so a result of 0.5.
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (bx(t) < x)
            lo = t;
        else
            hi = t;
    }
    return by(t);
}

// Mixes just the field that belongs to prop; the other fields are copied from b and mean nothing
// to the caller.
AnimValue lerp(const AnimValue& a, const AnimValue& b, float f, AnimProp prop) {
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    AnimValue v = b;
    switch (prop) {
    case AnimProp::Center:
        v.point = Point(mix(a.point.x, b.point.x), mix(a.point.y, b.point.y));
        break;
    case AnimProp::Bounds:
        v.rect = Rect(mix(a.rect.origin.x, b.rect.origin.x), mix(a.rect.origin.y, b.rect.origin.y),
                      mix(a.rect.size.width, b.rect.size.width), mix(a.rect.size.height, b.rect.size.height));
        break;
    case AnimProp::Alpha:
        v.number = mix(a.number, b.number);
        break;
    case AnimProp::Transform:
        // The six entries are mixed independently, not as an angle and a scale: going from a = 1
        // to a = -1 passes through a = 0 halfway.
        v.transform = Transform{mix(a.transform.a, b.transform.a),   mix(a.transform.b, b.transform.b),
                                mix(a.transform.c, b.transform.c),   mix(a.transform.d, b.transform.d),
                                mix(a.transform.tx, b.transform.tx), mix(a.transform.ty, b.transform.ty)};
        break;
    // A transition has no start or end value; transitionScale() works from its progress directly.
    case AnimProp::Transition:
        break;
    }
    return v;
}

// Stays at 0 until the start time, which is how a delayed animation holds its first value, and at
// 1 after the end. With start 10 and duration 0.2, a time of 10.05 gives 0.25.
double progress(const PropAnim& a, double now) {
    if (a.duration <= 0)
        return now >= a.start ? 1.0 : 0.0;
    return std::clamp((now - a.start) / a.duration, 0.0, 1.0);
}
} // namespace

float curveValue(AnimationCurve c, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (c) {
    case AnimationCurve::Linear:
        return float(t);
    case AnimationCurve::EaseIn:
        return float(bezier(0.42, 0, 1, 1, t));
    case AnimationCurve::EaseOut:
        return float(bezier(0, 0, 0.58, 1, t));
    case AnimationCurve::EaseInOut:
        break;
    }
    return float(bezier(0.42, 0, 0.58, 1, t));
}

// With presentation set, a running animation of prop supplies the value on screen; otherwise the
// model is read. The model path fills the fields for all the properties, so the caller must pick
// the one matching prop.
AnimValue currentValue(const View* v, AnimProp prop, bool presentation) {
    AnimValue out;
    if (presentation && AnimationEngine::shared().presentation(v, prop, out))
        return out;
    out.point = v->center();
    out.rect = v->bounds();
    out.number = v->alpha();
    out.transform = v->transform();
    return out;
}

// ---------------------------------------------------------------- engine

AnimationEngine& AnimationEngine::shared() {
    static AnimationEngine e;
    return e;
}

// A view has an animation state exactly while it is in m_animated. Code that drops one must drop
// the other, as the set holds raw pointers.
ViewAnimState& AnimationEngine::state(View* v) {
    if (!v->m_anim)
        v->m_anim = std::make_unique<ViewAnimState>();
    m_animated.insert(v);
    return *v->m_anim;
}

void AnimationEngine::dropIfEmpty(View* v) {
    if (v->m_anim && v->m_anim->empty()) {
        // Copied before the state is freed, because the area last painted still has to be redrawn.
        Rect last = v->m_anim->lastVisual;
        v->m_anim.reset();
        m_animated.erase(v);
        if (Window* w = v->window())
            w->invalidate(last);
    }
}

// Blocks form a stack, so they can nest. The setters below act on the innermost open block and do
// nothing when none is open.
void AnimationEngine::begin(const std::string& name, void* context) {
    Block b;
    b.name = name;
    b.context = context;
    m_blocks.push_back(std::move(b));
}

void AnimationEngine::setDuration(double d) {
    // Negative times become 0. A block with duration 0 creates no animations but still reports its
    // start and stop.
    if (auto* b = top())
        b->duration = std::max(0.0, d);
}
void AnimationEngine::setDelay(double d) {
    if (auto* b = top())
        b->delay = std::max(0.0, d);
}
void AnimationEngine::setCurve(AnimationCurve c) {
    if (auto* b = top())
        b->curve = c;
}
void AnimationEngine::setBeginsFromCurrentState(bool f) {
    if (auto* b = top())
        b->fromCurrent = f;
}
void AnimationEngine::setDelegate(AnimationDelegate* d) {
    if (auto* b = top())
        b->delegate = d;
}
void AnimationEngine::setDidStop(AnimationDidStop f) {
    if (auto* b = top())
        b->didStop = std::move(f);
}
void AnimationEngine::setWillStart(AnimationWillStart f) {
    if (auto* b = top())
        b->willStart = std::move(f);
}
void AnimationEngine::setTransition(AnimationTransition t, View* view) {
    if (auto* b = top()) {
        b->transition = t;
        // Held weakly, so an open block doesn't keep the view alive. A null view clears an earlier
        // choice.
        b->transitionView = view ? view->weak_from_this() : std::weak_ptr<View>();
    }
}

void AnimationEngine::record(View* view, AnimProp prop) {
    Block* b = top();
    if (!b)
        return;
    // The first record of a view and property wins. If alpha goes from 1 to 0.5 and then to 0 in
    // one block, the animation runs from 1 to 0.
    for (auto& r : b->recs)
        if (r.raw == view && r.prop == prop)
            return;
    Block::Rec r;
    r.view = view->weak_from_this();
    r.raw = view;
    r.prop = prop;
    // Interrupted animations carry on from what is on screen rather than jumping.
    r.from = currentValue(view, prop, true);
    b->recs.push_back(std::move(r));
}

void AnimationEngine::cancel(View* view, AnimProp prop) {
    if (!view->m_anim)
        return;
    auto& props = view->m_anim->props;
    for (std::size_t i = 0; i < props.size(); ++i)
        if (props[i].prop == prop) {
            interrupt(view, i);
            dropIfEmpty(view);
            // Returning at once matters: dropIfEmpty may have freed the state that props refers
            // to. Nothing is missed, since commit keeps at most one animation per property on a
            // view.
            return;
        }
}

// Removes one running animation and, if it was the last of its group, ends the group early. The
// view's state may be left empty; the caller must refill it, drop it or reset it.
void AnimationEngine::interrupt(View* view, std::size_t index) {
    auto& props = view->m_anim->props;
    // A copy of the shared pointer, because the erase below releases the animation's own hold on
    // the group.
    auto g = props[index].group;
    props.erase(props.begin() + static_cast<std::ptrdiff_t>(index));
    if (Window* w = view->window())
        w->invalidate(view->m_anim->lastVisual);
    if (!g || g->done)
        return;
    // One replaced animation makes the whole group count as unfinished, even if the others run to
    // their end. With three live animations and one replaced, the group goes on with two and later
    // reports finished = false.
    g->interrupted = true;
    if (--g->live <= 0) {
        g->done = true;
        // Stops the normal end from also firing, so the group reports its stop once.
        g->endTimer.invalidate();
        m_groups.erase(g.get());
        std::erase_if(m_stopping, [](const std::weak_ptr<AnimGroup>& w) { return w.expired(); });
        // The group has left m_groups, so this list is how delegateDestroyed still finds it before
        // the queued stop is delivered.
        m_stopping.push_back(g);
        // Delivered after the commit that replaced it, never from inside it.
        core::Timer::once(0, [g] { deliverStop(g, false); });
    }
}

// The delegate hears first, then the handler. The delegate is read at delivery time, so one
// destroyed in the meantime is skipped.
void AnimationEngine::deliverStop(const std::shared_ptr<AnimGroup>& g, bool finished) {
    if (g->delegate)
        g->delegate->animationDidStop(g->name, finished, g->context);
    if (g->didStop)
        g->didStop(g->name, finished, g->context);
}

void AnimationEngine::commit() {
    if (m_blocks.empty())
        return;
    Block b = std::move(m_blocks.back());
    m_blocks.pop_back();
    // Read once, so all the animations of the block share the same start and stay in step.
    const double now = core::Clock::now();
    auto g = std::make_shared<AnimGroup>();
    g->name = b.name;
    g->context = b.context;
    g->delegate = b.delegate;
    g->didStop = std::move(b.didStop);
    g->willStart = std::move(b.willStart);
    // A raw pointer without ownership; it has to be erased when the group is done, before the
    // group can be freed.
    m_groups.insert(g.get());

    // Puts an animation on a view, first replacing a running one of the same property. That
    // replacement is what makes an older group report finished = false.
    auto add = [&](View* v, PropAnim a) {
        auto& st = state(v);
        for (std::size_t i = 0; i < st.props.size(); ++i)
            if (st.props[i].prop == a.prop) {
                interrupt(v, i);
                break;
            }
        auto& st2 = state(v);
        st2.props.push_back(std::move(a));
        // Counts the animations still running for this group; interrupt() counts it back down.
        ++g->live;
        if (Window* w = v->window())
            w->invalidate(v->visualRectInWindow());
    };

    // With no duration the model already holds the final values, so only the callbacks below are
    // left to do.
    if (b.duration > 0) {
        for (auto& r : b.recs) {
            auto v = r.view.lock();
            if (!v)
                continue;
            PropAnim a;
            a.prop = r.prop;
            a.from = r.from;
            // The change was made after record(), so the model now holds the target while r.from
            // holds what was on screen before.
            a.to = currentValue(v.get(), r.prop, false);
            a.start = now + b.delay;
            a.duration = b.duration;
            a.curve = b.curve;
            a.group = g;
            add(v.get(), std::move(a));
        }
        // The transition is named by the block and not recorded from a property change, so it is
        // added separately, without from and to values.
        if (auto tv = b.transitionView.lock(); tv && b.transition != AnimationTransition::None) {
            PropAnim a;
            a.prop = AnimProp::Transition;
            a.transition = b.transition;
            a.start = now + b.delay;
            a.duration = b.duration;
            a.curve = b.curve;
            a.group = g;
            add(tv.get(), std::move(a));
        }
    }
    if (g->willStart || g->delegate)
        core::Timer::once(b.delay, [g] {
            // Checked again when the timer fires, since the delegate may have been destroyed
            // during the delay.
            if (g->delegate)
                g->delegate->animationWillStart(g->name, g->context);
            if (g->willStart)
                g->willStart(g->name, g->context);
        });
    // The timer holds the group until it fires or is invalidated.
    g->endTimer = core::Timer::once(b.delay + b.duration, [this, g] { finishGroup(g); });
    ensureTicker();
}

void AnimationEngine::finishGroup(const std::shared_ptr<AnimGroup>& g) {
    // A group already ended by interrupt() or reset() must not report a second time.
    if (g->done)
        return;
    g->done = true;
    m_groups.erase(g.get());
    // Collect first: dropping a state may invalidate iterators of the set.
    std::vector<View*> views(m_animated.begin(), m_animated.end());
    for (View* v : views) {
        if (!v->m_anim)
            continue;
        auto& props = v->m_anim->props;
        bool changed = false;
        // Walks backwards so that an erase doesn't shift the entries still to be visited.
        for (std::size_t i = props.size(); i-- > 0;)
            if (props[i].group == g) {
                props.erase(props.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        if (changed) {
            if (Window* w = v->window()) {
                // Both areas need a repaint: the one covered at the last painted frame and the one
                // the view covers now that the animation is gone.
                w->invalidate(v->m_anim->lastVisual);
                w->invalidate(v->visualRectInWindow());
            }
            dropIfEmpty(v);
        }
    }
    // Delivered last, so a callback that starts new animations finds this group already cleared
    // away.
    deliverStop(g, !g->interrupted);
}

void AnimationEngine::ensureTicker() {
    // Only a visible screen needs frames; in virtual time the presentation is
    // computed from the clock when something reads or paints it.
    if (core::Clock::isVirtual() || m_ticker.isValid() || m_animated.empty())
        return;
    m_ticker = core::Timer::repeating(1.0 / 60.0, [this] {
        // The ticker stops itself on the first tick that finds nothing animated; the next commit
        // or addLayer starts it again.
        if (m_animated.empty()) {
            m_ticker.invalidate();
            return;
        }
        // A set, so a window with several animated views is scheduled once per tick.
        std::set<Window*> windows;
        for (View* v : m_animated)
            if (Window* w = v->window())
                windows.insert(w);
        for (Window* w : windows)
            w->scheduleDisplay();
    });
}

void AnimationEngine::addLayer(View* view, const KeyframeAnimation& a, const std::string& key) {
    auto& st = state(view);
    auto& la = st.layers[key];
    // Adding under a key in use replaces that animation. Its old timer has to be stopped first, or
    // it would remove the new one too early.
    la.endTimer.invalidate();
    la.animation = a;
    la.start = core::Clock::now();
    // An endless animation gets no end timer and stays until it is removed. The others use the
    // same total as valueAt, such as 0.75 seconds for 0.25 played 3 times.
    if (!std::isinf(a.repeatCount)) {
        std::weak_ptr<View> weak = view->weak_from_this();
        la.endTimer = core::Timer::once(a.duration * std::max(1.0f, a.repeatCount), [this, weak, key] {
            if (auto v = weak.lock())
                removeLayer(v.get(), key);
        });
    }
    view->invalidateVisual();
    ensureTicker();
}

void AnimationEngine::removeLayer(View* view, const std::string& key) {
    if (!view->m_anim)
        return;
    auto it = view->m_anim->layers.find(key);
    if (it == view->m_anim->layers.end())
        return;
    it->second.endTimer.invalidate();
    view->m_anim->layers.erase(it);
    view->invalidateVisual();
    dropIfEmpty(view);
}

// Removes just the keyed layer animations; property animations from blocks keep running.
void AnimationEngine::removeAllLayers(View* view) {
    if (!view->m_anim)
        return;
    for (auto& [k, la] : view->m_anim->layers)
        la.endTimer.invalidate();
    view->m_anim->layers.clear();
    view->invalidateVisual();
    dropIfEmpty(view);
}

bool AnimationEngine::hasLayer(const View* view, const std::string& key) const {
    return view->m_anim && view->m_anim->layers.count(key) != 0;
}

// Computes the value from the clock without advancing anything, so it can be read at any moment. A
// linear alpha from 1 to 0 over 0.2 seconds reads 0.75 after 0.05 seconds. Answers false, leaving
// out untouched, when the property isn't animated.
bool AnimationEngine::presentation(const View* view, AnimProp prop, AnimValue& out) const {
    if (!view->m_anim)
        return false;
    for (auto& a : view->m_anim->props)
        if (a.prop == prop) {
            double p = progress(a, core::Clock::now());
            out = lerp(a.from, a.to, curveValue(a.curve, p), prop);
            return true;
        }
    return false;
}

bool AnimationEngine::layerOpacity(const View* view, float& out) const {
    if (!view->m_anim)
        return false;
    for (auto& [k, la] : view->m_anim->layers)
        if (la.animation.keyPath == "opacity") {
            out = la.animation.valueAt(core::Clock::now() - la.start);
            return true;
        }
    return false;
}

float AnimationEngine::transitionScale(const View* view) const {
    if (!view->m_anim)
        return 1;
    for (auto& a : view->m_anim->props)
        if (a.prop == AnimProp::Transition &&
            (a.transition == AnimationTransition::FlipFromLeft || a.transition == AnimationTransition::FlipFromRight)) {
            double p = curveValue(a.curve, progress(a, core::Clock::now()));
            // The width follows the cosine of a half turn: 1 at the start, 0 in the middle and 1
            // again at the end. The floor of 0.02 keeps the view from collapsing to zero width.
            // The direction of the flip makes no difference, and curls leave the scale at 1.
            return float(std::max(0.02, std::fabs(std::cos(p * M_PI))));
        }
    return 1;
}

bool AnimationEngine::isAnimating(const View* view) const { return view->m_anim && !view->m_anim->empty(); }

void AnimationEngine::invalidateAnimated(Window* w) {
    for (View* v : m_animated) {
        if (v->window() != w || !v->m_anim)
            continue;
        Rect now = v->visualRectInWindow();
        // The union covers where the view was and where it is, so a moving view leaves no trail.
        // The new area is then kept for the next frame.
        w->invalidate(v->m_anim->lastVisual.united(now));
        v->m_anim->lastVisual = now;
    }
}

void AnimationEngine::viewDestroyed(View* view) {
    if (!view->m_anim)
        return;
    // Goes through interrupt() so that groups losing their last animation here still report a
    // stop. The view must then leave m_animated, or the engine would keep a dangling pointer.
    while (!view->m_anim->props.empty())
        interrupt(view, view->m_anim->props.size() - 1);
    for (auto& [k, la] : view->m_anim->layers)
        la.endTimer.invalidate();
    view->m_anim.reset();
    m_animated.erase(view);
}

// A delegate can be held in three places: blocks not yet committed, running groups, and
// interrupted groups waiting to report.
void AnimationEngine::delegateDestroyed(AnimationDelegate* d) {
    for (auto& b : m_blocks)
        if (b.delegate == d)
            b.delegate = nullptr;
    for (AnimGroup* g : m_groups)
        if (g->delegate == d)
            g->delegate = nullptr;
    for (auto& w : m_stopping)
        if (auto g = w.lock(); g && g->delegate == d)
            g->delegate = nullptr;
}

void AnimationEngine::reset() {
    m_blocks.clear();
    for (View* v : m_animated)
        v->m_anim.reset();
    m_animated.clear();
    for (AnimGroup* g : m_groups) {
        // Marked done so that a late finishGroup() returns without calling anyone.
        g->done = true;
        g->endTimer.invalidate();
    }
    m_groups.clear();
    m_stopping.clear();
    m_ticker.invalidate();
    m_enabled = true;
}

} // namespace detail

// ---------------------------------------------------------------- View's side

using detail::AnimationEngine;
using detail::AnimProp;

void View::beginAnimations(const std::string& name, void* context) { AnimationEngine::shared().begin(name, context); }
void View::commitAnimations() { AnimationEngine::shared().commit(); }
void View::setAnimationDuration(double s) { AnimationEngine::shared().setDuration(s); }
void View::setAnimationDelay(double s) { AnimationEngine::shared().setDelay(s); }
void View::setAnimationCurve(AnimationCurve c) { AnimationEngine::shared().setCurve(c); }
void View::setAnimationBeginsFromCurrentState(bool f) { AnimationEngine::shared().setBeginsFromCurrentState(f); }
void View::setAnimationDelegate(AnimationDelegate* d) { AnimationEngine::shared().setDelegate(d); }
void View::setAnimationDidStopHandler(AnimationDidStop h) { AnimationEngine::shared().setDidStop(std::move(h)); }
void View::setAnimationWillStartHandler(AnimationWillStart h) {
    AnimationEngine::shared().setWillStart(std::move(h));
}
void View::setAnimationTransition(AnimationTransition t, View* view, bool) {
    AnimationEngine::shared().setTransition(t, view);
}
void View::setAnimationsEnabled(bool e) { AnimationEngine::shared().setEnabled(e); }
bool View::areAnimationsEnabled() { return AnimationEngine::shared().enabled(); }

void View::addAnimation(const KeyframeAnimation& a, const std::string& key) {
    AnimationEngine::shared().addLayer(this, a, key);
}
void View::removeAnimationForKey(const std::string& key) { AnimationEngine::shared().removeLayer(this, key); }
void View::removeAllAnimations() { AnimationEngine::shared().removeAllLayers(this); }
bool View::hasAnimationForKey(const std::string& key) const { return AnimationEngine::shared().hasLayer(this, key); }

Point View::presentationCenter() const {
    detail::AnimValue v;
    return AnimationEngine::shared().presentation(this, AnimProp::Center, v) ? v.point : m_center;
}
Rect View::presentationBounds() const {
    detail::AnimValue v;
    return AnimationEngine::shared().presentation(this, AnimProp::Bounds, v) ? v.rect : m_bounds;
}
// A running opacity layer replaces the alpha outright; it isn't multiplied with an alpha animation
// or the model value.
float View::presentationAlpha() const {
    float k;
    if (AnimationEngine::shared().layerOpacity(this, k))
        return k;
    detail::AnimValue v;
    return AnimationEngine::shared().presentation(this, AnimProp::Alpha, v) ? v.number : m_alpha;
}
Transform View::presentationTransform() const {
    detail::AnimValue v;
    Transform t = AnimationEngine::shared().presentation(this, AnimProp::Transform, v) ? v.transform : m_transform;
    float sx = AnimationEngine::shared().transitionScale(this);
    // A running flip is shown as a horizontal squeeze combined with the animated or model
    // transform; a scale of 1 changes nothing and is skipped.
    if (sx != 1)
        t = Transform::scale(sx, 1).concat(t);
    return t;
}
Rect View::presentationFrame() const { return toSuperview(true).apply(presentationBounds()); }
bool View::hasRunningAnimations() const { return AnimationEngine::shared().isAnimating(this); }

} // namespace ui
