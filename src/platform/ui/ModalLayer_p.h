#pragma once
// Kit-internal: the modal layer of the key window. Alerts and action sheets
// are shown in full-screen overlays above the content (alerts above sheets),
// which take every touch that misses the panel they carry.
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>
#include <vector>

namespace ui::detail {

// A panel shown by the modal layer places itself inside the overlay.
class ModalPanel {
public:
    virtual ~ModalPanel() = default;
    virtual void placeInOverlay(const Rect& overlayBounds) = 0;
};

class ModalOverlay : public View {
public:
    ModalOverlay(const Rect& frame, const gfx::Color& dim);
    void layoutSubviews() override;
    // Touches outside the panel stop here: the screen behind is modal-blocked.
    void touchesBegan(const TouchSet&, const Event*) override {}
    void touchesMoved(const TouchSet&, const Event*) override {}
    void touchesEnded(const TouchSet&, const Event*) override {}
    void touchesCancelled(const TouchSet&, const Event*) override {}
};

enum class ModalKind { Sheet, Alert };

class ModalLayer {
public:
    static ModalLayer& shared();

    // Shows `panel` in a new overlay on the key window; false without one.
    bool present(const std::shared_ptr<View>& panel, ModalKind kind);
    // Takes the panel's overlay off the window (nothing when not presented).
    void dismiss(const View* panel);
    bool isPresented(const View* panel);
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
