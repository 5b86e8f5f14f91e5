/*
 * Converts a touch's stored window points into a view's coordinates, remembers which view the
 * touch belongs to and filters an event's touches by view or window. Conversion happens at each
 * call, so the answer follows a view that has moved since. A null view gives the window point
 * unchanged.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

Point Touch::locationInView(const View* view) const {
    if (!view || !m_window)
        return m_location;
    return view->convertPointFromView(m_location, nullptr);
}

Point Touch::previousLocationInView(const View* view) const {
    if (!view || !m_window)
        return m_previous;
    return view->convertPointFromView(m_previous, nullptr);
}

Point Touch::startLocationInView(const View* view) const {
    if (!view || !m_window)
        return m_startLocation;
    return view->convertPointFromView(m_startLocation, nullptr);
}

View* Touch::view() const {
    if (m_rawView)
        return m_rawView;
    return m_view.lock().get();
}

void Touch::setView(View* v) {
    m_view = v ? v->weak_from_this() : std::weak_ptr<View>();
    // weak_from_this() is empty for a view that no shared_ptr owns, so expired() straight after
    // the assignment picks those out. Only they are kept as a plain pointer.
    m_rawView = (v && m_view.expired()) ? v : nullptr;
}

bool TouchSet::contains(const Touch* t) const {
    return std::find(m_touches.begin(), m_touches.end(), t) != m_touches.end();
}

void TouchSet::add(Touch* t) {
    if (t && !contains(t))
        m_touches.push_back(t);
}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (Touch* t : m_all)
        if (t->view() == view)
            out.add(t);
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (Touch* t : m_all)
        if (t->window() == window)
            out.add(t);
    return out;
}

} // namespace ui
