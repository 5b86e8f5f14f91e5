/*
 * Hands a finished touch to the platform base class first, then puts the keyboards away. The
 * plain, table and scroll views each hide the shared numeric keyboard and then walk the tree from
 * themselves; the last two borrow both static steps from the plain view, as they do not derive
 * from it.
 */
#include "shell/QPVUIBaseKeybordView.h"

#include "widgets/NumberKeyboard.h"

#include <memory>
#include <vector>

void QPVUIBaseKeybordView::HideNumberKeyboard() {
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
}

void QPVUIBaseKeybordView::OnCloseKeybord(ui::View* view) {
    if (!view)
        return;
    view->resignFirstResponder();
    // A copy: giving up the focus may change the tree.
    const std::vector<std::shared_ptr<ui::View>> subs = view->subviews();
    // The copied list also owns the children, so a child dropped from the tree by a resign stays
    // alive until its turn.
    for (const auto& sub : subs)
        OnCloseKeybord(sub.get());
}

void QPVUIBaseKeybordView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    ui::View::touchesEnded(touches, event);
    OnCloseKeybord();
}

void QPVUIBaseKeybordView::OnCloseKeybord() {
    HideNumberKeyboard();
    OnCloseKeybord(this);
}

void QPVUIBaseKeybordTableView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    ui::TableView::touchesEnded(touches, event);
    OnCloseKeybord();
}

void QPVUIBaseKeybordTableView::OnCloseKeybord() {
    QPVUIBaseKeybordView::HideNumberKeyboard();
    QPVUIBaseKeybordView::OnCloseKeybord(this);
}

void QPVUIBaseKeybordScrollView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    ui::ScrollView::touchesEnded(touches, event);
    OnCloseKeybord();
}

void QPVUIBaseKeybordScrollView::OnCloseKeybord() {
    QPVUIBaseKeybordView::HideNumberKeyboard();
    QPVUIBaseKeybordView::OnCloseKeybord(this);
}
