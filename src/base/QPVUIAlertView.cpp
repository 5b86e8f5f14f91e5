/*
 * Adds self-dismissal to the platform alert through one timer, which closes the box by way of
 * performDismiss.
 */
#include "base/QPVUIAlertView.h"

#include <algorithm>

QPVUIAlertView::~QPVUIAlertView() { m_dismissTimer.invalidate(); }

void QPVUIAlertView::show() { ui::AlertView::show(); }

void QPVUIAlertView::OpenAutoDismiss(int nSeconds) {
    // Without a shared_ptr owner the lock yields null and no timer is armed.
    auto self = std::dynamic_pointer_cast<QPVUIAlertView>(weak_from_this().lock());
    if (!self)
        return;
    m_dismissTimer.invalidate();
    m_dismissTimer = core::Timer::once<QPVUIAlertView>(double(std::max(0, nSeconds)), self,
                                                       [](QPVUIAlertView& box) { box.performDismiss(); });
}

void QPVUIAlertView::performDismiss() { dismissWithClickedButtonIndex(0, false); }
