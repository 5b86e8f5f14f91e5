#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace ui {

namespace detail {
class BarItemView;
}

// Bar styles as the screens number them.
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };

// A bar of items, usually (0, 372, 320, 44) under a screen's content. An item
// with a view of its own shows that view at the frame the screen gave it (the
// screens compute their toolbar buttons' frames themselves); the other items
// are laid out left to right, flexible spaces sharing what is left.
class Toolbar : public View {
public:
    explicit Toolbar(const Rect& frame = Rect(0, 372, 320, 44));
    ~Toolbar() override;

    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle s);
    const std::optional<gfx::Color>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<gfx::Color> c);
    const gfx::Image& backgroundImage() const { return m_image; }
    void setBackgroundImage(const gfx::Image& img);

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return m_items; }
    void setItems(const std::vector<std::shared_ptr<BarButtonItem>>& items, bool animated = false);
    // Where an item is shown (own coordinates; empty for a space or an unknown item).
    Rect frameForItem(const BarButtonItem* item) const;

    void drawRect(const Rect& rect) override;
    void layoutSubviews() override;

private:
    void rebuild();
    void place();
    std::vector<std::shared_ptr<BarButtonItem>> m_items;
    std::vector<std::shared_ptr<View>> m_shown; // one per item: its own view, a drawn button, or null
    BarStyle m_style = BarStyle::Default;
    std::optional<gfx::Color> m_tint;
    gfx::Image m_image;
};

} // namespace ui
