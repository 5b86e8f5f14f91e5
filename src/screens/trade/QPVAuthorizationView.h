#pragma once
// A view that asks for sign-in as soon as it enters a window (once).
#include <memory>

#include "platform/ui/AlertView.h"
#include "platform/ui/View.h"

class QPVAuthorizationView : public ui::View {
public:
    explicit QPVAuthorizationView(const ui::Rect& frame) : ui::View(frame) {}
    void didMoveToWindow() override;
    void willRemoveSubview(ui::View* subview) override;
    void presentSheet();

    bool bWasMoved = false;
    ui::AlertViewDelegate* authDelegate = nullptr;
};
