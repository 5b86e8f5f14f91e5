#pragma once
// Kit-internal: what the navigation bar and the toolbar draw for an item
// without a view of its own, and the bars' background.
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"

#include <memory>
#include <optional>

namespace ui::detail {

class BarItemView : public Control {
public:
    enum class Kind { Item, Back };
    BarItemView(const std::shared_ptr<BarButtonItem>& item, Kind kind, std::string backTitle = {});

    // The width the item takes on a bar (its own width when set).
    float preferredWidth() const;
    const std::shared_ptr<BarButtonItem>& item() const { return m_item; }
    void setTint(std::optional<gfx::Color> tint, bool dark);
    void drawRect(const Rect& rect) override;
    void setHighlighted(bool h) override;

    // What a tap does for the back button (the item's action otherwise).
    std::function<void()> onBack;

private:
    std::string text() const;
    std::shared_ptr<BarButtonItem> m_item;
    Kind m_kind;
    std::string m_backTitle;
    std::optional<gfx::Color> m_tint;
    bool m_dark = false;
};

// The look of a bar: style 0 default (blue-grey), 1 black, 2 black translucent;
// a tint colour replaces the default colour; an image replaces both.
void drawBarBackground(const Rect& r, int barStyle, const std::optional<gfx::Color>& tint, const gfx::Image& image);

} // namespace ui::detail
