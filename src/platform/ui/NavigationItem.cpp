/*
 * Stores what a bar shows for one screen and reports each change through the change handler, so
 * that the bar can rebuild. The new value is stored before changed() runs, because the handler
 * reads it back.
 */
#include "platform/ui/NavigationItem.h"

namespace ui {

void NavigationItem::setTitle(const std::string& t) {
    m_title = t;
    changed();
}

void NavigationItem::setTitleView(const std::shared_ptr<View>& v) {
    // The replaced view is detached here, while the item still knows it; setting the same view
    // again leaves it in place.
    if (m_titleView && m_titleView != v)
        m_titleView->removeFromSuperview();
    m_titleView = v;
    changed();
}

void NavigationItem::setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
    if (m_left && m_left != item && m_left->customView())
        m_left->customView()->removeFromSuperview();
    m_left = item;
    changed();
}

void NavigationItem::setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool) {
    if (m_right && m_right != item && m_right->customView())
        m_right->customView()->removeFromSuperview();
    m_right = item;
    changed();
}

void NavigationItem::setBackBarButtonItem(const std::shared_ptr<BarButtonItem>& item) {
    m_back = item;
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool) {
    m_hidesBack = hides;
    changed();
}

} // namespace ui
