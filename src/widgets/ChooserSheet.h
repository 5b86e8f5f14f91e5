#pragma once
// The action sheet the list and date choosers carry, and how they hand the
// choice on once the sheet has gone.
#include "platform/core/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/View.h"

#include <memory>

namespace chooser {

// Four blank slots lie under the wheel; "确定" and "取消" follow.
constexpr int kOKIndex = 4, kCancelIndex = 5;
constexpr double kDeliveryDelay = 0.1;

// The sheet with its buttons, not shown yet: the caller lays its wheel over
// it first.
std::shared_ptr<ui::ActionSheet> MakeSheet(ui::ActionSheetDelegate* delegate);

// Calls (chooser.*handler)() after the delivery delay. The timer holds the
// chooser until it fires; a chooser no longer held by anyone is not called.
template <class T> void DeliverLater(const std::shared_ptr<ui::View>& self, void (T::*handler)()) {
    if (self)
        core::Timer::once(kDeliveryDelay, [self, handler] { (static_cast<T&>(*self).*handler)(); });
}

} // namespace chooser
