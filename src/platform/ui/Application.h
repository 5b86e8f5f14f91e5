#pragma once
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace ui {

// The process-wide application object: the key window, actions along the
// responder chain, URLs, the status bar and the orientation of the screen.
class Application : public Responder {
public:
    static Application& shared();

    Window* keyWindow() const { return m_keyWindow; }
    const std::vector<Window*>& windows() const { return m_windows; }

    // Sends `action` to `target`, or, with no target, along the responder chain
    // from `sender` (view -> superview ... -> its controller -> window ->
    // application) to the first responder that handles it. Answers whether
    // someone did.
    bool sendAction(const std::string& action, Responder* target, Responder* sender);
    // Typed form: calls `fn` on the first responder along the chain from
    // `sender` that is an `I`.
    template <class I, class F>
    bool sendActionTo(Responder* sender, F&& fn) {
        for (Responder* r = sender; r; r = r->nextResponder())
            if (auto* i = dynamic_cast<I*>(r)) {
                fn(*i);
                return true;
            }
        return false;
    }
    // One walk for a message a responder may take either as an `I` or by name:
    // from `sender` up the chain, each responder is asked first as an `I`
    // (`fn(i)` answers whether it took the message; a `fn` that answers nothing
    // always takes it), then by `action` (performAction). The first responder
    // that takes it either way wins; none after it is asked.
    template <class I, class F>
    bool sendActionTo(const std::string& action, Responder* sender, F&& fn) {
        for (Responder* r = sender; r; r = r->nextResponder()) {
            if (auto* i = dynamic_cast<I*>(r)) {
                if constexpr (std::is_void_v<std::invoke_result_t<F&, I&>>) {
                    fn(*i);
                    return true;
                } else if (fn(*i)) {
                    return true;
                }
            }
            if (r->performAction(action, sender))
                return true;
        }
        return false;
    }

    // No URL is opened by the desktop build ("tel:" has no handler); a host or
    // test may install one. Answers whether the URL was handled.
    bool openURL(const std::string& url);
    void setOpenURLHandler(std::function<bool(const std::string&)> handler) { m_openURL = std::move(handler); }

    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden);
    static constexpr float statusBarHeight() { return 20; }

    // The screen in the current orientation: 320 x 480 portrait, 480 x 320 landscape.
    Rect mainScreenBounds() const;
    // The screen without the status bar.
    Rect applicationFrame() const;
    Orientation statusBarOrientation() const { return m_orientation; }
    // Asks the key window's top controller; when it agrees, resizes the screen
    // and calls willAnimateRotation... on the controller on top at that moment.
    // Answers whether the screen turned.
    bool rotate(Orientation o);
    static constexpr double rotationDuration() { return 0.3; }

    // Esc on the desktop: the back button of the screen on top.
    void setBackHandler(std::function<bool()> handler) { m_back = std::move(handler); }
    bool goBack();

    // Points are shown as scale x scale pixels (2 by default; $QPV_UI_SCALE).
    float displayScale() const { return m_scale; }
    void setDisplayScale(float s);

    // Back to the start state: no key window, portrait, no handlers, no first
    // responder, no animations (test fixtures).
    void reset();

private:
    friend class Window;
    Application();
    void addWindow(Window* w);
    void removeWindow(Window* w);
    void setKeyWindow(Window* w) { m_keyWindow = w; }

    Window* m_keyWindow = nullptr;
    std::vector<Window*> m_windows;
    std::function<bool(const std::string&)> m_openURL;
    std::function<bool()> m_back;
    bool m_statusBarHidden = false;
    Orientation m_orientation = Orientation::Portrait;
    float m_scale = 2;
};

} // namespace ui
