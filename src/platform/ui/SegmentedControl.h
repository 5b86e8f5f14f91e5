#pragma once
#include "platform/ui/Control.h"
#include "platform/ui/Toolbar.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class SegmentedControlStyle { Plain = 0, Bordered = 1, Bar = 2 };

// Segments of equal width side by side, one of them selected. A tap on
// another segment selects it and sends ValueChanged; selecting in code sends
// nothing (the screens show the choice themselves).
class SegmentedControl : public Control {
public:
    explicit SegmentedControl(const std::vector<std::string>& items = {}, const Rect& frame = {});

    int numberOfSegments() const { return static_cast<int>(m_items.size()); }
    std::string titleForSegmentAtIndex(int index) const;
    void setTitle(const std::string& title, int index);
    void insertSegmentWithTitle(const std::string& title, int index);
    void removeAllSegments();
    bool isEnabledForSegmentAtIndex(int index) const;
    void setEnabled(bool enabled, int index);
    using Control::setEnabled;

    // -1 = none.
    static constexpr int kNoSegment = -1;
    int selectedSegmentIndex() const { return m_selected; }
    // Out-of-range indexes select nothing.
    void setSelectedSegmentIndex(int index);

    SegmentedControlStyle segmentedControlStyle() const { return m_style; }
    void setSegmentedControlStyle(SegmentedControlStyle s);
    const std::optional<gfx::Color>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<gfx::Color> c);

    // A segment's rect in bounds coordinates (empty for a bad index).
    Rect rectForSegmentAtIndex(int index) const;

    void drawRect(const Rect& rect) override;
    void endTrackingWithTouch(const Touch* touch, const Event* event) override;

private:
    struct Segment {
        std::string title;
        bool enabled = true;
    };
    int segmentAt(Point p) const;
    std::vector<Segment> m_items;
    int m_selected = kNoSegment;
    SegmentedControlStyle m_style = SegmentedControlStyle::Plain;
    std::optional<gfx::Color> m_tint;
};

} // namespace ui
