#pragma once
// The system's message box: the platform alert view with a self-dismissal.
#include "platform/core/Timer.h"
#include "platform/ui/AlertView.h"

#include <string>
#include <vector>

class QPVUIAlertView : public ui::AlertView {
public:
    using ui::AlertView::AlertView;
    ~QPVUIAlertView() override;

    void show() override;
    // Arms a one-shot timer of that many seconds (0: the next turn of the run
    // loop); when it fires, performDismiss runs. The timer holds the box
    // weakly: a box that is gone by then is left alone.
    void OpenAutoDismiss(int nSeconds);
    // Closes the box as if button 0 had been chosen, without animation; no
    // effect once the box is closed.
    void performDismiss();
    // Kept for the callers; the box has no background of its own to set.
    static void SetBackgrounView() {}

private:
    core::Timer m_dismissTimer;
};
