#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class Label;

// The bar over a navigation controller's screens: 320 x 44 (32 in landscape).
// It shows the top item: its title view at the frame the screen gave it (or
// its title, centred), its left item's view at the left end (x 5) or else a
// back button to the item below, its right item's view at the right end
// (320 - 5 - width); items keep the y the screen gave their views.
class NavigationBar : public View {
public:
    explicit NavigationBar(const Rect& frame = Rect(0, 0, 320, 44));
    ~NavigationBar() override;

    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle s);
    const std::optional<gfx::Color>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<gfx::Color> c);
    const gfx::Image& backgroundImage() const { return m_image; }
    void setBackgroundImage(const gfx::Image& img);

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return m_items; }
    void setItems(const std::vector<std::shared_ptr<NavigationItem>>& items);
    void pushNavigationItem(const std::shared_ptr<NavigationItem>& item, bool animated = false);
    std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
    NavigationItem* topItem() const { return m_items.empty() ? nullptr : m_items.back().get(); }
    NavigationItem* backItem() const { return m_items.size() < 2 ? nullptr : m_items[m_items.size() - 2].get(); }

    // What the back button does (the navigation controller pops).
    void setBackAction(std::function<void()> a) { m_backAction = std::move(a); }
    // The back button when one is shown.
    View* backButton() const { return m_backButton.get(); }
    // The views shown now for the left and right items and the title (null when none).
    View* leftView() const { return m_leftView.get(); }
    View* rightView() const { return m_rightView.get(); }
    View* titleView() const { return m_titleShown.get(); }

    static constexpr float kEdge = 5;

    void drawRect(const Rect& rect) override;
    void layoutSubviews() override;
    // Rebuilds what the top item shows (called when an item changes).
    void refresh();

private:
    void clearShown();
    void watch();
    std::vector<std::shared_ptr<NavigationItem>> m_items;
    BarStyle m_style = BarStyle::Default;
    std::optional<gfx::Color> m_tint;
    gfx::Image m_image;
    std::function<void()> m_backAction;
    std::shared_ptr<View> m_leftView, m_rightView, m_titleShown, m_backButton;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::shared_ptr<BarButtonItem>> m_watchedItems;
};

} // namespace ui
