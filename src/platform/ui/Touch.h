#pragma once
#include "platform/ui/Geometry.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger (or the mouse) from the moment it touches until it lifts. The
// object keeps its identity across the phases, so handlers may compare
// pointers between calls.
class Touch {
public:
    // Location in `view`'s coordinates; null means the window's.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    int tapCount() const { return m_tapCount; }
    double timestamp() const { return m_timestamp; }
    TouchPhase phase() const { return m_phase; }
    // The view the touch is delivered to (where it began, or the scroll view
    // that took it over); null once that view is gone.
    View* view() const;
    Window* window() const { return m_window; }
    // Where it began, in `view`'s coordinates (null = the window's).
    Point startLocationInView(const View* view) const;

private:
    friend class Window;
    void setView(View* v);
    std::shared_ptr<View> viewStrong() const { return m_view.lock(); }
    Point m_location;      // window coordinates
    Point m_previous;      // window coordinates
    Point m_startLocation; // window coordinates, where it began
    int m_tapCount = 1;
    double m_timestamp = 0;
    TouchPhase m_phase = TouchPhase::Began;
    std::weak_ptr<View> m_view;
    // For a view that is not shared-owned (a window on the stack).
    View* m_rawView = nullptr;
    Window* m_window = nullptr;
    bool m_movedFar = false;
};

// An ordered set of touches (the order in which they began).
class TouchSet {
public:
    TouchSet() = default;
    explicit TouchSet(std::vector<Touch*> t) : m_touches(std::move(t)) {}
    Touch* anyObject() const { return m_touches.empty() ? nullptr : m_touches.front(); }
    std::size_t count() const { return m_touches.size(); }
    bool empty() const { return m_touches.empty(); }
    bool contains(const Touch* t) const;
    void add(Touch* t);
    Touch* operator[](std::size_t i) const { return m_touches[i]; }
    auto begin() const { return m_touches.begin(); }
    auto end() const { return m_touches.end(); }

private:
    std::vector<Touch*> m_touches;
};

// The touch event being delivered: every touch currently down.
class Event {
public:
    double timestamp() const { return m_timestamp; }
    const TouchSet& allTouches() const { return m_all; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;

private:
    friend class Window;
    double m_timestamp = 0;
    TouchSet m_all;
};

} // namespace ui
