/*
 * Shows the top item of a stack of navigation items as a title, a left or back button and a right
 * button. Changes to the stack, style or tint go through refresh(), which takes down the old
 * views, builds new ones, hooks up change handlers and lays everything out. The handlers lead back
 * to refresh(), so editing a shown item updates the bar. m_watchedItems lists the button items now
 * on show, so that their handlers can be removed again.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarItemView_p.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

NavigationBar::NavigationBar(const Rect& frame) : View(frame) {
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setFont(gfx::Font::boldSystemFont(20));
    m_titleLabel->setTextColor(gfx::Color::white());
    m_titleLabel->setShadowColor(gfx::Color(0, 0, 0, 0.5f));
    m_titleLabel->setShadowOffset(Size(0, -1));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setAdjustsFontSizeToFitWidth(true);
    m_titleLabel->setMinimumFontSize(14);
}

NavigationBar::~NavigationBar() {
    // The items are shared and may outlive the bar, so they must not keep its handlers.
    for (auto& i : m_items)
        i->setChangeHandler(nullptr);
    for (auto& i : m_watchedItems)
        i->setChangeHandler(nullptr);
}

void NavigationBar::setBarStyle(BarStyle s) {
    m_style = s;
    refresh();
}

void NavigationBar::setTintColor(std::optional<gfx::Color> c) {
    m_tint = c;
    refresh();
}

void NavigationBar::setBackgroundImage(const gfx::Image& img) {
    m_image = img;
    // Only the background depends on the image, so a redraw is enough; style and tint also reach
    // the button views and need a full refresh.
    setNeedsDisplay();
}

void NavigationBar::setItems(const std::vector<std::shared_ptr<NavigationItem>>& items) {
    for (auto& i : m_items)
        i->setChangeHandler(nullptr);
    m_items.clear();
    // Null entries are dropped here, because the handler loops use the items without checking
    // them.
    for (auto& i : items)
        if (i)
            m_items.push_back(i);
    refresh();
}

void NavigationBar::pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool) {
    if (!item)
        return;
    // The old top is about to be covered, so its changes need not refresh the bar. The unnamed
    // flag has no effect.
    if (auto* top = topItem())
        top->setChangeHandler(nullptr);
    m_items.push_back(item);
    refresh();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool) {
    if (m_items.empty())
        return nullptr;
    auto item = m_items.back();
    item->setChangeHandler(nullptr);
    m_items.pop_back();
    refresh();
    return item;
}

void NavigationBar::clearShown() {
    for (auto* v : {&m_leftView, &m_rightView, &m_titleShown, &m_backButton}) {
        // A custom view may have been moved to another parent meanwhile and is then left there. A
        // back button is held by both m_leftView and m_backButton; the second turn finds it
        // already removed and only resets the pointer.
        if (*v && (*v)->superview() == this)
            (*v)->removeFromSuperview();
        v->reset();
    }
    if (m_titleLabel->superview() == this)
        m_titleLabel->removeFromSuperview();
    for (auto& i : m_watchedItems)
        i->setChangeHandler(nullptr);
    m_watchedItems.clear();
}

void NavigationBar::watch() {
    // The handler holds the bar weakly, so items do not keep it alive and a late call does
    // nothing. For a bar not owned by a shared_ptr the lock fails, and item changes do not refresh
    // it.
    std::weak_ptr<View> weak = weak_from_this();
    auto again = [weak] {
        if (auto self = weak.lock())
            static_cast<NavigationBar*>(self.get())->refresh();
    };
    for (auto& i : m_items)
        i->setChangeHandler(nullptr);
    // Only the top item is watched; the loop above has cleared the ones beneath it.
    if (!m_items.empty())
        m_items.back()->setChangeHandler(again);
    for (auto& i : m_watchedItems)
        i->setChangeHandler(again);
}

void NavigationBar::refresh() {
    clearShown();
    NavigationItem* top = topItem();
    if (top) {
        const bool dark = m_style != BarStyle::Default;
        auto viewFor = [&](const std::shared_ptr<BarButtonItem>& item) -> std::shared_ptr<View> {
            // Recorded before the custom view is checked, so items with and without one are both
            // watched.
            m_watchedItems.push_back(item);
            if (item->customView())
                return item->customView();
            auto b = std::make_shared<detail::BarItemView>(item, detail::BarItemView::Kind::Item);
            b->setTint(m_tint, dark);
            return b;
        };
        // The title below the items, so that a wide title view never hides them.
        if (top->titleView()) {
            m_titleShown = top->titleView();
            addSubview(m_titleShown);
        } else {
            m_titleLabel->setText(top->title());
            addSubview(m_titleLabel);
        }
        // An explicit left item replaces the back button, which otherwise needs an item beneath
        // and a top item that does not hide it.
        if (top->leftBarButtonItem()) {
            m_leftView = viewFor(top->leftBarButtonItem());
        } else if (NavigationItem* back = backItem(); back && !top->hidesBackButton()) {
            // The text comes from the item beneath: its back item's title if it has one, else its
            // own. With "Home" under "Detail" the button reads "Home"; an empty result gets the
            // fixed word below.
            std::string t = back->backBarButtonItem() ? back->backBarButtonItem()->title() : back->title();
            if (t.empty())
                t = "返回";
            auto b = std::make_shared<detail::BarItemView>(nullptr, detail::BarItemView::Kind::Back, t);
            b->setTint(m_tint, dark);
            // m_backAction is read at the time of the press, so it can be set or replaced after
            // the button was built.
            b->onBack = [this] {
                if (m_backAction)
                    m_backAction();
            };
            m_backButton = b;
            m_leftView = b;
        }
        if (top->rightBarButtonItem())
            m_rightView = viewFor(top->rightBarButtonItem());
        if (m_leftView)
            addSubview(m_leftView);
        if (m_rightView)
            addSubview(m_rightView);
    }
    // Runs after the views are built, because clearShown() emptied m_watchedItems and viewFor has
    // only now refilled it.
    watch();
    layoutSubviews();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    // The side items are placed first, since both kinds of title take their room from the items'
    // frames.
    auto place = [&](View& v, bool left) {
        Rect f = v.frame();
        if (auto* bv = dynamic_cast<detail::BarItemView*>(&v)) {
            // Drawn items: as wide as they need, centred on the bar's height.
            float h = std::min(30.0f, b.size.height - 8);
            // A bar 44 high gives 30-high items at y 7; one 32 high gives 24 at y 4. Custom views
            // skip this and keep their own size and y.
            f = Rect(0, (b.size.height - h) / 2, bv->preferredWidth(), h);
        }
        f.origin.x = left ? kEdge : b.size.width - kEdge - f.size.width;
        v.setFrame(f);
    };
    if (m_leftView)
        place(*m_leftView, true);
    if (m_rightView)
        place(*m_rightView, false);
    if (m_titleShown && m_titleShown->superview() == this) {
        // A custom title view is centred on the bar when it fits between the items, else it
        // starts right after the left item. Its width and its subviews' frames stay as given,
        // so a wide background image inside it still spans the bar under the items.
        float l = m_leftView ? m_leftView->frame().maxX() + kEdge : kEdge;
        float r = m_rightView ? m_rightView->frame().minX() - kEdge : b.size.width - kEdge;
        Rect f = m_titleShown->frame();
        // The width test also guarantees that clamp's lower limit is not above its upper one. With
        // a bar of 320, l 80 and r 310, a 200-wide title would centre at 60 and moves to 80; a
        // 240-wide one does not fit and starts at l.
        f.origin.x = f.size.width <= r - l ? std::clamp((b.size.width - f.size.width) / 2, l, r - f.size.width) : l;
        m_titleShown->setFrame(f);
    }
    if (m_titleLabel->superview() == this) {
        float l = m_leftView ? m_leftView->frame().maxX() + 5 : 10;
        float r = m_rightView ? m_rightView->frame().minX() - 5 : b.size.width - 10;
        // Centred on the bar when the items leave room for it.
        float inset = std::max(l, b.size.width - r);
        // The larger side margin is used on both sides. With a bar of 320, l 80 and r 310 the
        // inset is 80, so the label is 160 wide and its middle is the bar's. Insets beyond half
        // the bar give width 0, not a negative one.
        m_titleLabel->setFrame(Rect(inset, 0, std::max(0.0f, b.size.width - 2 * inset), b.size.height));
    }
}

void NavigationBar::drawRect(const Rect&) { detail::drawBarBackground(bounds(), int(m_style), m_tint, m_image); }

} // namespace ui
