/*
 * Follows one touch at a time and turns it into control events for the registered actions.
 * touchesBegan stores the touch, and the other handlers ignore any set that does not hold it. Each
 * handler runs its tracking hook, updates the highlight and sends one event mask through
 * sendActionsForControlEvents. The flags changed on the way are what state() combines.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Touch.h"

#include <algorithm>

namespace ui {

Control::Control(const Rect& frame) : View(frame) {}

void Control::setEnabled(bool e) {
    if (e == m_enabled)
        return;
    m_enabled = e;
    // With the touch dropped, its later move, lift or cancel stops at the null check, so actions
    // hear no up or cancel event for it.
    if (!e && m_tracking) {
        m_tracking = false;
        m_trackedTouch = nullptr;
        setHighlighted(false);
    }
    setNeedsDisplay();
}

void Control::setSelected(bool s) {
    if (s == m_selected)
        return;
    m_selected = s;
    setNeedsDisplay();
}

void Control::setHighlighted(bool h) {
    if (h == m_highlighted)
        return;
    m_highlighted = h;
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    m_vAlign = a;
    setNeedsDisplay();
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    m_hAlign = a;
    setNeedsDisplay();
}

// Bits combine: a highlighted and selected control that is enabled answers 1 | 4 = 5.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

int Control::addTarget(unsigned events, Action action) {
    // Handles count up and are not reused after a removal, so an old handle cannot remove a newer
    // target.
    int h = m_nextHandle++;
    m_targets.push_back({h, events, std::move(action)});
    return h;
}

void Control::removeTarget(int handle) {
    m_targets.erase(std::remove_if(m_targets.begin(), m_targets.end(), [handle](auto& t) { return t.handle == handle; }),
                    m_targets.end());
}

void Control::removeAllTargets() { m_targets.clear(); }

unsigned Control::allControlEvents() const {
    unsigned e = 0;
    for (auto& t : m_targets)
        e |= t.events;
    return e;
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
    // A copy: an action may add or remove targets, or release this control.
    auto targets = m_targets;
    // Null when no shared_ptr owns the control; the caller must then keep it alive through the
    // loop.
    std::shared_ptr<View> keep = weak_from_this().lock();
    for (auto& t : targets)
        if ((t.events & events) && t.action)
            t.action(*this, event);
}

bool Control::isInsideForTracking(Point p) const {
    // Negative insets grow the rect: bounds (0, 0, 100, 40) become (-70, -70, 240, 180), so x is
    // inside from -70 up to, but not including, 170.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p);
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
    const Touch* t = touches.anyObject();
    if (!t || m_tracking || !m_enabled)
        return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    m_touchInside = true;
    m_trackedTouch = t;
    // False only keeps continueTrackingWithTouch from being called; m_trackedTouch stays set, so
    // drag and up events still follow.
    m_tracking = beginTrackingWithTouch(*t, event);
    setHighlighted(true);
    unsigned ev = ControlEventTouchDown;
    if (t->tapCount() > 1)
        ev |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(ev, event);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
    const Touch* t = m_trackedTouch;
    if (!t || !touches.contains(t))
        return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    bool was = m_touchInside;
    m_touchInside = isInsideForTracking(t->locationInView(this));
    setHighlighted(m_touchInside);
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(*t, event);
    unsigned ev = m_touchInside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    // Crossing the edge adds a bit to the same mask: leaving sends 8 | 32 = 40, so an action added
    // for both runs once.
    if (was != m_touchInside)
        ev |= m_touchInside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(ev, event);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
    const Touch* t = m_trackedTouch;
    if (!t || !touches.contains(t))
        return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    m_touchInside = isInsideForTracking(t->locationInView(this));
    m_trackedTouch = nullptr;
    // Ended is reported wherever the finger is, even when tracking stopped.
    endTrackingWithTouch(t, event);
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(m_touchInside ? ControlEventTouchUpInside : ControlEventTouchUpOutside, event);
    // Reset last so that actions can still read isTouchInside(); `keep` holds the object for this
    // write if an action released it.
    m_touchInside = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event) {
    const Touch* t = m_trackedTouch;
    if (!t || !touches.contains(t))
        return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    m_trackedTouch = nullptr;
    m_tracking = false;
    cancelTrackingWithEvent(event);
    setHighlighted(false);
    m_touchInside = false;
    sendActionsForControlEvents(ControlEventTouchCancel, event);
}

} // namespace ui
