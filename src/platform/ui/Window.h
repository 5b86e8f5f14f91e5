#pragma once
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Recorder;
}

namespace ui {

namespace detail {
struct WindowImpl;
struct WindowAccess;
class HostWindow;
} // namespace detail

enum class Orientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

inline bool isLandscape(Orientation o) { return o == Orientation::LandscapeLeft || o == Orientation::LandscapeRight; }

// What the kit asks about rotation; the view controllers of the screens
// implement it, and the window asks the one on top.
class RotationClient {
public:
    virtual ~RotationClient() = default;
    virtual bool shouldAutorotateToInterfaceOrientation(Orientation o) { return o == Orientation::Portrait; }
    virtual void willAnimateRotationToInterfaceOrientation(Orientation o, double duration) {
        (void)o;
        (void)duration;
    }
};

// Counters of the last paint pass, for tests and the benchmark.
struct PaintStats {
    int passes = 0;         // paint passes so far
    int viewsDrawn = 0;     // views whose content was drawn in the last pass
    Rect lastDirty;         // bounding box of the area repainted in the last pass (points)
};

// The root of a view tree, shown by one host window on the desktop. The kit
// paints the tree into its own backing image, only where something changed,
// and the host window shows that image scaled by Application::displayScale().
class Window : public View {
public:
    explicit Window(const Rect& frame);
    Window();
    ~Window() override;

    Window* window() const override { return const_cast<Window*>(this); }
    Responder* nextResponder() const override;

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    // The controller that is on top now (asked on rotation); set by the
    // navigation layer.
    void setTopControllerProvider(std::function<RotationClient*()> provider) { m_topController = std::move(provider); }
    RotationClient* topController() const { return m_topController ? m_topController() : nullptr; }

    // --- painting ---
    // Adds `rect` (window coordinates) to the area to repaint.
    void invalidate(const Rect& rect);
    void scheduleDisplay();
    bool needsDisplay() const;
    // Runs pending layout and repaints the dirty area of the backing image.
    void displayIfNeeded();
    const PaintStats& paintStats() const;
    // Writes the current screen (after displayIfNeeded) as a PNG; answers success.
    bool writeSnapshot(const std::string& path);
    // Paints the whole window once with `rec` recording what is drawn: every
    // text with its rect (window points) and colour, every image.
    void recordFullPaint(gfx::Recorder& rec);


    // --- input (window coordinates, kit level; the host window and the test
    // gestures feed these) ---
    struct TouchInput {
        int id = 0;
        TouchPhase phase = TouchPhase::Began;
        Point location;
    };
    void sendTouches(const std::vector<TouchInput>& points);
    void cancelAllTouches();
    // Desktop keys: Ctrl+R rotates, Esc goes back; the rest goes to the first responder.
    bool sendKey(const KeyPress& key);
    void sendCommittedText(const std::string& text);
    void sendMarkedText(const std::string& text);
    // Wheel steps in points (positive = content moves up / left).
    void sendWheel(Point location, float dx, float dy);
    std::size_t activeTouchCount() const { return m_touches.size(); }

    // Whether a desktop window shows this one (false in headless runs, where
    // the host exists for input but is never shown).
    bool hasHostWindow() const;
    void resizeForOrientation(Orientation o);

private:
    friend class Application;
    friend class detail::HostWindow;
    friend struct detail::WindowAccess;
    void deliver(TouchPhase phase, const std::vector<std::shared_ptr<Touch>>& touches, const Event& ev);
    void takeOver(const std::shared_ptr<Touch>& t, View* scroller, const Event& ev);
    void createHost();
    bool takesTextFrom(const Responder* fr) const;

    std::function<RotationClient*()> m_topController;
    std::unique_ptr<detail::WindowImpl> m_impl;
    std::vector<std::pair<int, std::shared_ptr<Touch>>> m_touches;
    // Last completed tap, for tap counts.
    Point m_lastTapLocation;
    double m_lastTapTime = -1e9;
    int m_lastTapCount = 0;
};

} // namespace ui
