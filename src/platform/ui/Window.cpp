/*
 * Connects the view tree to the host window: painting goes out, touches, keys and text come in.
 * invalidate() gathers a dirty rectangle and asks the host for an update, and displayIfNeeded()
 * lays out and paints it. sendTouches() keeps one Touch per finger in m_touches from press to
 * release, lets scroll views claim drags, then hands the batch to the views through deliver().
 * Keys and text go to the first responder, unless a modal overlay is up and the responder is
 * outside it.
 */
#include "platform/ui/Window.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/ui/AnimationEngine_p.h"
#include "platform/ui/Application.h"
#include "platform/ui/ModalLayer_p.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window_p.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
constexpr double kMultiTapInterval = 0.5; // seconds between taps that count together
constexpr float kMultiTapDistance = 20;   // points
constexpr float kTapSlop = 10;            // a touch that moves further is not a tap

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
} // namespace

Window::Window(const Rect& frame) : View(frame), m_impl(std::make_unique<detail::WindowImpl>()) {
    m_isWindow = true;
    m_impl->scale = Application::shared().displayScale();
    Application::shared().addWindow(this);
    // Only records the dirty area: no host exists yet, so nothing is scheduled until
    // makeKeyAndVisible().
    invalidate(bounds());
}

Window::Window() : Window(Application::shared().mainScreenBounds()) {}

// The touches and the host both hold a plain pointer to this window, so they are dropped here,
// before the window leaves the application's list.
Window::~Window() {
    m_touches.clear();
    m_impl->host.reset();
    Application::shared().removeWindow(this);
}

Responder* Window::nextResponder() const { return &Application::shared(); }

void Window::makeKeyWindow() {
    Application::shared().addWindow(this);
    Application::shared().setKeyWindow(this);
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow() == this; }

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    // The host has to exist before scheduleDisplay(), which does nothing without a visible one.
    createHost();
    invalidate(bounds());
    scheduleDisplay();
}

bool Window::hasHostWindow() const { return m_impl->host && m_impl->host->isVisible(); }

void Window::createHost() {
    if (m_impl->host || !QGuiApplication::instance())
        return;
    m_impl->host = std::make_unique<detail::HostWindow>(this);
    m_impl->host->resizeToScreen();
    // Headless runs (tests, the offscreen platform) keep it hidden and paint on demand.
    if (QGuiApplication::platformName() != "offscreen")
        m_impl->host->show();
}

// The argument is not used: scale and bounds are read from the application, which must already be
// in the new orientation. The backing image has the old pixel size, so it is dropped and the full
// bounds are marked dirty.
void Window::resizeForOrientation(Orientation) {
    m_impl->scale = Application::shared().displayScale();
    setFrame(Application::shared().mainScreenBounds());
    m_impl->backing = QImage();
    invalidate(bounds());
    if (m_impl->host)
        m_impl->host->resizeToScreen();
}

// ---------------------------------------------------------------- painting

void Window::invalidate(const Rect& rect) {
    Rect r = rect.intersection(bounds());
    if (r.isEmpty())
        return;
    // A view that invalidates itself while being painted would otherwise request another paint
    // from within each one. An area reaching outside the part being painted is still recorded.
    if (m_impl->inPaint && m_impl->painting.contains(r))
        return;
    // One rectangle covers all pending areas, including the space between them: (0, 0, 10, 10) and
    // (90, 90, 10, 10) become (0, 0, 100, 100).
    m_impl->dirty = m_impl->hasDirty ? m_impl->dirty.united(r) : r;
    m_impl->hasDirty = true;
    scheduleDisplay();
}

void Window::scheduleDisplay() {
    if (m_impl->host && m_impl->host->isVisible())
        m_impl->host->requestUpdate();
}

bool Window::needsDisplay() const { return m_impl->hasDirty; }

// Layout comes first because it may move views and add to the dirty area; the areas of running
// animations are added next, so that a single paint covers both.
void Window::displayIfNeeded() {
    layoutIfNeeded();
    detail::AnimationEngine::shared().invalidateAnimated(this);
    detail::paintWindow(*this, *m_impl);
}

const PaintStats& Window::paintStats() const { return m_impl->stats; }

bool Window::writeSnapshot(const std::string& path) {
    displayIfNeeded();
    if (m_impl->backing.isNull())
        return false;
    return m_impl->backing.save(QString::fromStdString(path), "PNG");
}

void Window::recordFullPaint(gfx::Recorder& rec) {
    layoutIfNeeded();
    // Painting goes to a throwaway image instead of the window's backing image.
    QImage scratch;
    detail::paintAll(*this, scratch, m_impl->scale, &rec);
}

// ---------------------------------------------------------------- touches

void Window::sendTouches(const std::vector<TouchInput>& points) {
    const double now = core::Clock::now();
    Event ev;
    ev.m_timestamp = now;
    // These lists share ownership, so the touches of this batch outlive a handler that empties
    // m_touches, as cancelAllTouches() does.
    std::vector<std::shared_ptr<Touch>> began, moved, ended, cancelled;
    auto find = [this](int id) -> std::shared_ptr<Touch> {
        for (auto& [k, t] : m_touches)
            if (k == id)
                return t;
        return nullptr;
    };
    const float statusBar = Application::shared().isStatusBarHidden() ? 0 : Application::statusBarHeight();
    for (const auto& p : points) {
        auto t = find(p.id);
        switch (p.phase) {
        case TouchPhase::Began: {
            // A second press with an id that is already down is ignored. A press that is refused
            // here or below gets no Touch, so its later moves and its release find nothing and are
            // skipped too.
            if (t || p.location.y < statusBar)
                break; // the status bar belongs to the system
            View* v = hitTest(p.location, &ev);
            if (!v)
                break;
            // A view without multiple touch keeps its first finger; further presses on it are
            // dropped while that one is down.
            if (!v->isMultipleTouchEnabled()) {
                bool busy = false;
                for (auto& [k, other] : m_touches)
                    busy = busy || other->view() == v;
                if (busy)
                    break;
            }
            t = std::make_shared<Touch>();
            t->m_location = t->m_previous = t->m_startLocation = p.location;
            t->m_timestamp = now;
            t->m_window = this;
            t->m_phase = TouchPhase::Began;
            t->setView(v);
            // The interval runs from the last release to this press. After a release at 10.0 s, a
            // press at 10.4 s within 20 points counts as tap 2, while one at 10.6 s starts again
            // at 1.
            bool again = now - m_lastTapTime <= kMultiTapInterval &&
                         distance(p.location, m_lastTapLocation) <= kMultiTapDistance && m_lastTapCount > 0;
            t->m_tapCount = again ? m_lastTapCount + 1 : 1;
            m_touches.emplace_back(p.id, t);
            began.push_back(t);
            break;
        }
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!t)
                break;
            t->m_previous = t->m_location;
            t->m_location = p.location;
            t->m_timestamp = now;
            t->m_phase = p.phase;
            // Measured from where the touch began, and never reset: a finger that strays 11 points
            // and returns is still no tap.
            if (distance(p.location, t->m_startLocation) > kTapSlop)
                t->m_movedFar = true;
            moved.push_back(t);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (!t)
                break;
            t->m_previous = t->m_location;
            t->m_location = p.location;
            t->m_timestamp = now;
            t->m_phase = p.phase;
            (p.phase == TouchPhase::Ended ? ended : cancelled).push_back(t);
            break;
        }
    }
    // Touches ending in this batch are included, since they leave m_touches only after delivery.
    for (auto& [k, t] : m_touches)
        ev.m_all.add(t.get());

    // A drag inside a scroll view becomes a scroll: the content loses the touch.
    for (auto& t : moved) {
        View* v = t->view();
        if (!v || !t->m_movedFar)
            continue;
        // The search starts above the touched view and stops at the innermost scroll view that
        // wants the drag. It runs before delivery, so the move goes to the scroll view and not to
        // the content.
        for (View* a = v->superview(); a; a = a->superview())
            if (auto* sv = dynamic_cast<ScrollView*>(a); sv && sv->shouldTakeOverTouch(*t)) {
                takeOver(t, sv, ev);
                break;
            }
    }

    deliver(TouchPhase::Began, began, ev);
    deliver(TouchPhase::Moved, moved, ev);
    deliver(TouchPhase::Ended, ended, ev);
    deliver(TouchPhase::Cancelled, cancelled, ev);

    for (auto& t : ended) {
        if (!t->m_movedFar) {
            m_lastTapTime = now;
            m_lastTapLocation = t->m_location;
            m_lastTapCount = t->m_tapCount;
        } else {
            // A count of 0 keeps the next press from continuing a tap series across a drag.
            m_lastTapCount = 0;
        }
    }
    auto gone = [&](const std::shared_ptr<Touch>& t) {
        return std::find(ended.begin(), ended.end(), t) != ended.end() ||
               std::find(cancelled.begin(), cancelled.end(), t) != cancelled.end();
    };
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(), [&](auto& e) { return gone(e.second); }),
                    m_touches.end());
}

// The old view must see the touch as cancelled, so the phase is changed for that one call and then
// restored for the delivery that follows. `scroller` has to be a ScrollView, because the cast is
// unchecked.
void Window::takeOver(const std::shared_ptr<Touch>& t, View* scroller, const Event& ev) {
    std::shared_ptr<View> old = t->viewStrong();
    TouchPhase phase = t->m_phase;
    t->m_phase = TouchPhase::Cancelled;
    if (old)
        old->touchesCancelled(TouchSet({t.get()}), &ev);
    t->m_phase = phase;
    t->setView(scroller);
    static_cast<ScrollView*>(scroller)->beginDraggingTouch(*t);
}

void Window::deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches, const Event& ev) {
    // One call per view with that view's touches, in the order they arrived.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    // Both vectors grow together, so an index means the same view in each. Touches on A, B, A give
    // two calls: A with the first and third, then B with the second.
    std::vector<std::pair<View*, TouchSet>> rawGroups;
    for (auto& t : touches) {
        std::shared_ptr<View> v = t->viewStrong();
        View* raw = v ? v.get() : t->view();
        if (!raw)
            continue;
        auto it = std::find_if(rawGroups.begin(), rawGroups.end(), [raw](auto& g) { return g.first == raw; });
        if (it == rawGroups.end()) {
            rawGroups.emplace_back(raw, TouchSet());
            groups.emplace_back(v, TouchSet());
            // emplace_back may have moved the elements, so the iterator is taken anew.
            it = rawGroups.end() - 1;
        }
        it->second.add(t.get());
    }
    for (std::size_t i = 0; i < rawGroups.size(); ++i) {
        View* v = rawGroups[i].first;
        // groups[i].first keeps the view alive while its handler runs.
        const TouchSet& set = rawGroups[i].second;
        switch (phase) {
        case TouchPhase::Began:
            v->touchesBegan(set, &ev);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            v->touchesMoved(set, &ev);
            break;
        case TouchPhase::Ended:
            v->touchesEnded(set, &ev);
            break;
        case TouchPhase::Cancelled:
            v->touchesCancelled(set, &ev);
            break;
        }
    }
}

void Window::cancelAllTouches() {
    if (m_touches.empty())
        return;
    // The list is built first because sendTouches() erases from m_touches. Going through it lets
    // the views receive touchesCancelled() as for a cancel from the system.
    std::vector<TouchInput> in;
    for (auto& [id, t] : m_touches)
        in.push_back({id, TouchPhase::Cancelled, t->m_location});
    sendTouches(in);
    m_touches.clear();
    m_lastTapCount = 0;
}

// ---------------------------------------------------------------- keys and text

bool Window::sendKey(const KeyPress& key) {
    // Ctrl+R is checked before the modal test, so it rotates even under an open box. Either
    // landscape turns to portrait, and portrait to LandscapeRight.
    if (key.ctrl && (key.text == "r" || key.text == "R")) {
        auto& app = Application::shared();
        return app.rotate(isLandscape(app.statusBarOrientation()) ? Orientation::Portrait
                                                                   : Orientation::LandscapeRight);
    }
    // An open box or sheet is modal: the screen behind neither goes back nor types.
    const bool modal = detail::ModalLayer::shared().isModalUp(this);
    if (key.key == Key::Escape)
        return !modal && Application::shared().goBack();
    Responder* fr = Responder::currentFirstResponder();
    if (!fr || (modal && !detail::ModalLayer::isInsideOverlay(fr)))
        return false;
    // Plain characters become text only if the responder takes text; other keys, and characters
    // with Ctrl or Alt, go to keyPressed(), whose result tells the caller whether the key was
    // used.
    if (key.key == Key::Character && !key.ctrl && !key.alt && fr->acceptsTextInput()) {
        fr->insertText(key.text);
        return true;
    }
    return fr->keyPressed(key);
}

bool Window::takesTextFrom(const Responder* fr) const {
    return fr && fr->acceptsTextInput() &&
           (!detail::ModalLayer::shared().isModalUp(this) || detail::ModalLayer::isInsideOverlay(fr));
}

void Window::sendCommittedText(const std::string& text) {
    Responder* fr = Responder::currentFirstResponder();
    if (takesTextFrom(fr)) {
        // The provisional text is cleared before the final text goes in, or both would stand side
        // by side. An empty commit just ends the composition.
        fr->setMarkedText({});
        if (!text.empty())
            fr->insertText(text);
    }
}

void Window::sendMarkedText(const std::string& text) {
    Responder* fr = Responder::currentFirstResponder();
    if (takesTextFrom(fr))
        fr->setMarkedText(text);
}

void Window::sendWheel(Point location, float dx, float dy) {
    View* v = hitTest(location, nullptr);
    // Unlike a drag takeover, the search includes the hit view itself. Scroll views with scrolling
    // disabled are passed over in favour of an outer one, and only the first enabled one gets the
    // wheel.
    for (; v; v = v->superview())
        if (auto* sv = dynamic_cast<ScrollView*>(v); sv && sv->isScrollEnabled()) {
            sv->scrollByWheel(dx, dy);
            return;
        }
}

} // namespace ui
