#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui {

// As the screens number them.
enum class BarButtonSystemItem {
    Done = 0,
    Cancel = 1,
    Edit = 2,
    Save = 3,
    Add = 4,
    FlexibleSpace = 5,
    FixedSpace = 6,
    Compose = 7,
    Reply = 8,
    Action = 9,
    Organize = 10,
    Bookmarks = 11,
    Search = 12,
    Refresh = 13,
    Stop = 14,
    Camera = 15,
    Trash = 16,
    Play = 17,
    Pause = 18,
    Rewind = 19,
    FastForward = 20,
};

enum class BarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

// An item of a navigation bar or a toolbar: a title, a system item or a view
// of the screen's own (which the bar shows at the frame the screen gave it).
// Items are shared: the screen keeps one, the bar shows it.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    virtual ~BarButtonItem() = default;
    BarButtonItem(const BarButtonItem&) = delete;
    BarButtonItem& operator=(const BarButtonItem&) = delete;

    static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style,
                                                    Action action = {});
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(const std::shared_ptr<View>& view);

    // Set up a made item (for subclasses that build themselves).
    void initWithTitle(const std::string& title, BarButtonItemStyle style, Action action);
    void initWithSystemItem(BarButtonSystemItem item, Action action);
    void initWithCustomView(const std::shared_ptr<View>& view);

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& t);
    const gfx::Image& image() const { return m_image; }
    void setImage(const gfx::Image& i);
    BarButtonItemStyle style() const { return m_style; }
    void setStyle(BarButtonItemStyle s);
    bool isSystemItem() const { return m_isSystem; }
    BarButtonSystemItem systemItem() const { return m_system; }
    bool isFlexibleSpace() const { return m_isSystem && m_system == BarButtonSystemItem::FlexibleSpace; }
    bool isFixedSpace() const { return m_isSystem && m_system == BarButtonSystemItem::FixedSpace; }
    // The title a system item shows ("" for spaces and for items drawn as icons).
    static std::string systemItemTitle(BarButtonSystemItem item);

    const std::shared_ptr<View>& customView() const { return m_customView; }
    void setCustomView(const std::shared_ptr<View>& v);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e);
    // 0 = as wide as the title needs.
    float width() const { return m_width; }
    void setWidth(float w);
    std::intptr_t tag() const { return m_tag; }
    void setTag(std::intptr_t t) { m_tag = t; }

    const Action& action() const { return m_action; }
    void setAction(Action a) { m_action = std::move(a); }
    // What a tap on the item does (the bars call it).
    void trigger();

    // Bars showing the item redraw when it changes.
    void setChangeHandler(std::function<void()> h) { m_changed = std::move(h); }

private:
    void changed() {
        if (m_changed)
            m_changed();
    }
    std::string m_title;
    gfx::Image m_image;
    BarButtonItemStyle m_style = BarButtonItemStyle::Plain;
    BarButtonSystemItem m_system = BarButtonSystemItem::Done;
    bool m_isSystem = false;
    std::shared_ptr<View> m_customView;
    bool m_enabled = true;
    float m_width = 0;
    std::intptr_t m_tag = 0;
    Action m_action;
    std::function<void()> m_changed;
};

} // namespace ui
