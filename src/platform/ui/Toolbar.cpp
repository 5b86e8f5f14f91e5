/*
 * Shows a row of bar items as subviews. New items, a new style or a new tint run rebuild(), which
 * recreates the subviews, hooks each item's change handler back to itself and ends in place(),
 * where the frames are computed. A layout pass reruns place() alone. m_items and m_shown run in
 * parallel, index by index, so code that changes one must refresh the other before place() or
 * frameForItem() reads them.
 */
#include "platform/ui/Toolbar.h"

#include "platform/ui/BarItemView_p.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kEdge = 6;
constexpr float kSpacing = 10;
} // namespace

// No autoresizing of its own: a screen that wants the bar to follow a
// resize sets the mask itself.
Toolbar::Toolbar(const Rect& frame) : View(frame) {}

Toolbar::~Toolbar() {
    // The items are shared and can outlive the bar, so they must not keep a callback to it.
    for (auto& i : m_items)
        i->setChangeHandler(nullptr);
}

void Toolbar::setBarStyle(BarStyle s) {
    m_style = s;
    rebuild();
}

void Toolbar::setTintColor(std::optional<gfx::Color> c) {
    m_tint = c;
    rebuild();
}

void Toolbar::setBackgroundImage(const gfx::Image& img) {
    m_image = img;
    setNeedsDisplay();
}

void Toolbar::setItems(const std::vector<std::shared_ptr<BarButtonItem>>& items, bool) {
    for (auto& i : m_items)
        i->setChangeHandler(nullptr);
    m_items.clear();
    // Null entries are dropped here, so the later loops dereference each item without a check.
    for (auto& i : items)
        if (i)
            m_items.push_back(i);
    rebuild();
}

void Toolbar::rebuild() {
    // A custom view may have been given another parent since, so only views still in this bar are
    // taken out.
    for (auto& v : m_shown)
        if (v && v->superview() == this)
            v->removeFromSuperview();
    m_shown.clear();
    // The bar owns its items and they own this handler; a shared hold on the bar would close a
    // cycle that is never freed.
    std::weak_ptr<View> weak = weak_from_this();
    for (auto& item : m_items) {
        std::shared_ptr<View> v;
        if (item->customView()) {
            v = item->customView();
        } else if (!item->isFlexibleSpace() && !item->isFixedSpace()) {
            auto b = std::make_shared<detail::BarItemView>(item, detail::BarItemView::Kind::Item);
            b->setTint(m_tint, m_style != BarStyle::Default);
            v = b;
        }
        m_shown.push_back(v);
        if (v)
            addSubview(v);
        item->setChangeHandler([weak] {
            if (auto self = weak.lock())
                static_cast<Toolbar*>(self.get())->rebuild();
        });
    }
    place();
    setNeedsDisplay();
}

void Toolbar::layoutSubviews() { place(); }

void Toolbar::place() {
    Rect b = bounds();
    // Items with views of their own stay where the screen put them.
    float fixed = 0;
    int flexible = 0, laidOut = 0;
    std::vector<float> widths(m_items.size(), 0);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto& item = m_items[i];
        if (item->customView())
            continue;
        ++laidOut;
        if (item->isFlexibleSpace()) {
            ++flexible;
            continue;
        }
        if (item->isFixedSpace())
            widths[i] = item->width();
        else if (auto* bv = dynamic_cast<detail::BarItemView*>(m_shown[i].get()))
            widths[i] = bv->preferredWidth();
        fixed += widths[i];
    }
    if (laidOut == 0)
        return;
    // With a width of 320 and a flexible space between two 50 wide buttons, gaps is 20 and left is
    // 320 - 12 - 100 - 20 = 188. The buttons land at 6 and 264, and the second ends at 314, kEdge
    // short of the right side.
    float gaps = kSpacing * float(laidOut - 1);
    float left = b.size.width - 2 * kEdge - fixed - gaps;
    float flex = flexible ? std::max(0.0f, left / float(flexible)) : 0;
    // Without a flexible space the items stand together in the middle.
    float x = flexible ? b.origin.x + kEdge : b.origin.x + std::max(0.0f, (b.size.width - fixed - gaps) / 2);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        auto& item = m_items[i];
        if (item->customView())
            continue;
        float w = item->isFlexibleSpace() ? flex : widths[i];
        if (m_shown[i]) {
            // In a bar 44 high, a plain item takes all 44, the others 30 starting at y 7.
            float h = std::min(30.0f, b.size.height - 8);
            if (item->style() == BarButtonItemStyle::Plain)
                h = b.size.height;
            m_shown[i]->setFrame(Rect(x, b.origin.y + (b.size.height - h) / 2, w, h));
        }
        x += w + kSpacing;
    }
}

Rect Toolbar::frameForItem(const BarButtonItem* item) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item && m_shown[i])
            return m_shown[i]->frame();
    return {};
}

void Toolbar::drawRect(const Rect&) { detail::drawBarBackground(bounds(), int(m_style), m_tint, m_image); }

} // namespace ui
