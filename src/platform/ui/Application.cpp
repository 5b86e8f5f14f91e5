/*
 * Keeps the window list, key window, orientation, status bar flag and display scale in one
 * process-wide object that windows register with through its private calls. A change of
 * orientation or scale is stored first and then pushed to the registered windows. Actions, URLs
 * and back requests end in a bool that tells whether something took them.
 */
#include "platform/ui/Application.h"

#include "platform/ui/AnimationEngine_p.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ui {

Application& Application::shared() {
    static Application app;
    return app;
}

Application::Application() {
    if (const char* s = std::getenv("QPV_UI_SCALE")) {
        // strtof gives 0 for text that isn't a number, so "abc" fails the range test and leaves
        // the default scale, while "1.5" is taken.
        float v = std::strtof(s, nullptr);
        if (v >= 0.5f && v <= 8.0f)
            m_scale = v;
    }
}

void Application::addWindow(Window* w) {
    if (std::find(m_windows.begin(), m_windows.end(), w) == m_windows.end())
        m_windows.push_back(w);
}

void Application::removeWindow(Window* w) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), w), m_windows.end());
    // Runs after the erase, so back() can't be the window being removed; the one added last among
    // the rest becomes key.
    if (m_keyWindow == w)
        m_keyWindow = m_windows.empty() ? nullptr : m_windows.back();
}

bool Application::sendAction(const std::string& action, Responder* target, Responder* sender) {
    // A given target has the only say: if it declines, the chain isn't tried.
    if (target)
        return target->performAction(action, sender);
    for (Responder* r = sender; r; r = r->nextResponder())
        if (r->performAction(action, sender))
            return true;
    return false;
}

bool Application::openURL(const std::string& url) { return m_openURL ? m_openURL(url) : false; }

void Application::setStatusBarHidden(bool hidden) {
    if (hidden == m_statusBarHidden)
        return;
    m_statusBarHidden = hidden;
    for (Window* w : m_windows)
        w->invalidate(Rect(0, 0, w->bounds().size.width, statusBarHeight()));
}

Rect Application::mainScreenBounds() const {
    return isLandscape(m_orientation) ? Rect(0, 0, 480, 320) : Rect(0, 0, 320, 480);
}

Rect Application::applicationFrame() const {
    Rect r = mainScreenBounds();
    if (m_statusBarHidden)
        return r;
    return Rect(0, statusBarHeight(), r.size.width, r.size.height - statusBarHeight());
}

bool Application::rotate(Orientation o) {
    if (o == m_orientation)
        return false;
    Window* w = m_keyWindow;
    // With no key window or no top controller nobody can refuse, and the screen turns.
    RotationClient* top = w ? w->topController() : nullptr;
    if (top && !top->shouldAutorotateToInterfaceOrientation(o))
        return false;
    m_orientation = o;
    for (Window* win : m_windows)
        win->resizeForOrientation(o);
    // The question may itself have pushed a new screen; the one on top now is told.
    if (RotationClient* now = w ? w->topController() : nullptr)
        now->willAnimateRotationToInterfaceOrientation(o, rotationDuration());
    return true;
}

bool Application::goBack() { return m_back ? m_back() : false; }

void Application::setDisplayScale(float s) {
    // The negated form also turns away NaN, for which both comparisons are false.
    if (!(s >= 0.5f && s <= 8.0f))
        return;
    m_scale = s;
    for (Window* w : m_windows)
        w->resizeForOrientation(m_orientation);
}

// Windows stay registered and the display scale is kept.
void Application::reset() {
    Responder::resetFirstResponder();
    detail::AnimationEngine::shared().reset();
    m_openURL = nullptr;
    m_back = nullptr;
    m_statusBarHidden = false;
    m_orientation = Orientation::Portrait;
    for (Window* w : m_windows)
        w->cancelAllTouches();
    m_keyWindow = nullptr;
}

} // namespace ui
