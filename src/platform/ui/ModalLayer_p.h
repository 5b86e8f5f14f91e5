#pragma once
// Kit-internal: the modal layer of the key window. Alerts and action sheets
// are shown in full-screen overlays above the content (alerts above sheets),
// which take every touch that misses the panel they carry.
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui::detail {

class ModalOverlay : public View {
public:
    // `place` puts the panel inside the overlay's bounds (again after a rotation).
    ModalOverlay(const Rect& frame, const gfx::Color& dim, std::function<void(const Rect&)> place);
    void layoutSubviews() override;
    void placePanel();
    // Touches outside the panel stop here: the screen behind is modal-blocked.
    void touchesBegan(const TouchSet&, const Event*) override {}
    void touchesMoved(const TouchSet&, const Event*) override {}
    void touchesEnded(const TouchSet&, const Event*) override {}
    void touchesCancelled(const TouchSet&, const Event*) override {}

private:
    std::function<void(const Rect&)> m_place;
};

enum class ModalKind { Sheet, Alert };

class ModalLayer {
public:
    static ModalLayer& shared();

    // Shows `panel` in a new overlay on the key window; false without one.
    bool present(const std::shared_ptr<View>& panel, ModalKind kind, std::function<void(const Rect&)> place);
    // Takes the panel's overlay off the window (nothing when not presented).
    void dismiss(const View* panel);
    bool isPresented(const View* panel);
    // Whether an overlay is up on `w` now.
    bool isModalUp(const Window* w) const;
    // Whether `r` is a view inside one of the overlays (a field on a sheet).
    static bool isInsideOverlay(const Responder* r);
    // Sheets above the content, alerts above the sheets, each in the order shown.
    void raise();
    // Forgets overlays whose window has gone (a test's window, a closed screen).
    void purge();
    // Drops everything without calling anyone (test fixtures).
    void reset();

    static bool windowAlive(Window* raw, const std::weak_ptr<View>& weak, bool hadWeak);

private:
    struct Entry {
        std::shared_ptr<ModalOverlay> overlay;
        std::shared_ptr<View> panel;
        ModalKind kind;
        Window* window;
        std::weak_ptr<View> windowWeak;
        bool hadWeak;
    };
    std::vector<Entry> m_entries;
};

} // namespace ui::detail
