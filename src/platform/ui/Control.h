/*
 * Base for widgets that react to a finger: it holds the enabled, selected and highlighted flags,
 * the touch being followed and a list of actions with event masks. Touch handlers drive the flags
 * and the tracking hooks, then send events to the actions whose mask shares a bit with them.
 * Subclasses change behaviour through the virtual setters and hooks.
 */
#pragma once
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

class Touch;

// Each single event is its own bit, so one addTarget call can cover several, and one send can
// report several at once.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    // Bit 12 lies just above the touch mask 0x0FFF, so an action added for all touch events does
    // not run for value changes.
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x0FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// Normal is zero, not a bit: test for it with ==, since `state & ControlStateNormal` is 0 in every
// state.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };
enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

// A view that tracks a touch and sends actions for control events.
class Control : public View {
public:
    using Action = std::function<void(Control& sender, const Event* event)>;

    explicit Control(const Rect& frame = {});

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool h);
    unsigned state() const;
    // Holds the last answer of the begin or continue hook, so it can be false while a touch is
    // still being followed.
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }
    ContentVerticalAlignment contentVerticalAlignment() const { return m_vAlign; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return m_hAlign; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);

    // Target/action: `action` runs for any of `events`. Answers a handle for removeTarget.
    int addTarget(unsigned events, Action action);
    void removeTarget(int handle);
    void removeAllTargets();
    // Runs the actions of `events` in the order they were added.
    void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);
    unsigned allControlEvents() const;

    // Tracking hooks: begin answers whether to track the touch; end is called
    // when the touch lifts, wherever it is.
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
    // Called for moves while tracking; answering false ends these calls, but not the drag events.
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
    virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
    virtual void cancelTrackingWithEvent(const Event* event);

    // A disabled control refuses touches here, and touchesBegan checks the flag again.
    bool acceptsTouches() const override { return View::acceptsTouches() && m_enabled; }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

protected:
    // Touches within this distance outside the bounds still count as inside.
    static constexpr float kTouchSlop = 70;
    bool isInsideForTracking(Point p) const;

private:
    struct Target {
        int handle;
        unsigned events;
        Action action;
    };
    std::vector<Target> m_targets;
    // Starts at 1, so 0 can stand for "no target" in a caller's field.
    int m_nextHandle = 1;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    // Not owned; compared with the touches of each set to find the one followed. Null when none
    // is, and cleared before the end and cancel hooks run.
    const Touch* m_trackedTouch = nullptr;
    ContentVerticalAlignment m_vAlign = ContentVerticalAlignment::Center;
    ContentHorizontalAlignment m_hAlign = ContentHorizontalAlignment::Center;
};

} // namespace ui
