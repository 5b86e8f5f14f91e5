/*
 * Shows the sign-in alert, with authDelegate as its delegate, on entering a window, unless removal
 * of a subview has set bWasMoved.
 */
#include "screens/trade/QPVAuthorizationView.h"

void QPVAuthorizationView::didMoveToWindow() {
    if (!bWasMoved && window())
        presentSheet();
}

void QPVAuthorizationView::willRemoveSubview(ui::View*) { bWasMoved = true; }

void QPVAuthorizationView::presentSheet() {
    auto alert = std::make_shared<ui::AlertView>("登录", "填写用户名和密码", authDelegate, "取消",
                                                 std::vector<std::string>{"确认"});
    alert->show();
}
