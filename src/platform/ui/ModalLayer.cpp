/*
 * Shows panels above a window's content, each inside an overlay of its own. present() wraps the
 * panel, attaches the overlay to the key window and records both in m_entries; dismiss(), purge()
 * and reset() take records out again. Entries hold windows by raw pointer, so windowAlive has to
 * confirm a window before the overlay is detached from it in reset().
 */
#include "platform/ui/ModalLayer_p.h"

#include "platform/ui/Application.h"

#include <algorithm>

namespace ui::detail {

ModalOverlay::ModalOverlay(const Rect& frame, const gfx::Color& dim, std::function<void(const Rect&)> place)
    : View(frame), m_place(std::move(place)) {
    setBackgroundColor(dim);
    setOpaque(false);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

void ModalOverlay::layoutSubviews() { placePanel(); }

void ModalOverlay::placePanel() {
    if (m_place)
        m_place(bounds());
}

ModalLayer& ModalLayer::shared() {
    // Never destroyed: the views it may hold must not outlive the kit's statics.
    static ModalLayer* layer = new ModalLayer;
    return *layer;
}

bool ModalLayer::windowAlive(Window* raw, const std::weak_ptr<View>& weak, bool hadWeak) {
    if (!raw)
        return false;
    // A window owned by a shared_ptr is judged by its weak pointer. Otherwise the address is
    // looked up among the application's windows, without ever dereferencing it.
    if (hadWeak)
        return !weak.expired();
    const auto& ws = Application::shared().windows();
    return std::find(ws.begin(), ws.end(), raw) != ws.end();
}

void ModalLayer::purge() {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return !windowAlive(e.window, e.windowWeak, e.hadWeak); }),
                    m_entries.end());
}

bool ModalLayer::present(const std::shared_ptr<View>& panel, ModalKind kind, std::function<void(const Rect&)> place) {
    purge();
    Window* w = Application::shared().keyWindow();
    if (!w || !panel)
        return false;
    // Presenting a panel twice succeeds without a second overlay; the new kind and place function
    // are dropped.
    if (isPresented(panel.get()))
        return true;
    gfx::Color dim = kind == ModalKind::Alert ? gfx::Color(0, 0, 0, 0.45f) : gfx::Color(0, 0, 0, 0.3f);
    auto overlay = std::make_shared<ModalOverlay>(w->bounds(), dim, std::move(place));
    overlay->addSubview(panel);
    // Places the panel before the overlay joins the window, so it does not wait for a layout pass.
    overlay->placePanel();
    // Empty when no shared_ptr owns the window. The flag stored with it tells that case apart from
    // a window that has since been destroyed.
    std::weak_ptr<View> weak = w->weak_from_this();
    m_entries.push_back({overlay, panel, kind, w, weak, !weak.expired()});
    w->addSubview(overlay);
    raise();
    return true;
}

void ModalLayer::dismiss(const View* panel) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [panel](const Entry& e) { return e.panel.get() == panel; });
    if (it == m_entries.end())
        return;
    Entry e = *it; // keeps overlay and panel alive until both are off the window
    m_entries.erase(it);
    e.panel->removeFromSuperview();
    e.overlay->removeFromSuperview();
}

bool ModalLayer::isPresented(const View* panel) {
    purge();
    return std::any_of(m_entries.begin(), m_entries.end(), [panel](const Entry& e) { return e.panel.get() == panel; });
}

bool ModalLayer::isModalUp(const Window* w) const {
    // Asks the overlay's actual parent, so an entry whose overlay was taken off the window does
    // not count.
    return w && std::any_of(m_entries.begin(), m_entries.end(),
                            [w](const Entry& e) { return e.overlay->superview() == w; });
}

bool ModalLayer::isInsideOverlay(const Responder* r) {
    for (auto* v = dynamic_cast<const View*>(r); v; v = v->superview())
        if (dynamic_cast<const ModalOverlay*>(v))
            return true;
    return false;
}

void ModalLayer::raise() {
    // The last view brought forward ends on top. Entries alert A, sheet B, sheet C are raised as
    // B, C, A, leaving the alert above both sheets.
    for (ModalKind k : {ModalKind::Sheet, ModalKind::Alert})
        for (auto& e : m_entries)
            if (e.kind == k && e.overlay->superview())
                e.overlay->superview()->bringSubviewToFront(e.overlay.get());
}

void ModalLayer::reset() {
    // Emptied before any view is removed, so code reached from the removal already finds no
    // entries.
    auto all = std::move(m_entries);
    m_entries.clear();
    for (auto& e : all) {
        // An overlay whose window has gone is only released, since its parent may no longer exist.
        if (windowAlive(e.window, e.windowWeak, e.hadWeak))
            e.overlay->removeFromSuperview();
    }
}

} // namespace ui::detail
