/*
 * Builds and edits the shared model behind a bar button. The factories make an item and pass it to
 * the matching init method, and the setters here store a value and then call the change handler,
 * so a bar can redraw. A tap comes back through trigger(), which runs the stored action.
 */
#include "platform/ui/BarButtonItem.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(const std::string& title, BarButtonItemStyle style,
                                                        Action action) {
    auto b = std::make_shared<BarButtonItem>();
    b->initWithTitle(title, style, std::move(action));
    return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem item, Action action) {
    auto b = std::make_shared<BarButtonItem>();
    b->initWithSystemItem(item, std::move(action));
    return b;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(const std::shared_ptr<View>& view) {
    auto b = std::make_shared<BarButtonItem>();
    b->initWithCustomView(view);
    return b;
}

void BarButtonItem::initWithTitle(const std::string& title, BarButtonItemStyle style, Action action) {
    m_title = title;
    m_style = style;
    m_isSystem = false;
    m_action = std::move(action);
    changed();
}

void BarButtonItem::initWithSystemItem(BarButtonSystemItem item, Action action) {
    m_isSystem = true;
    m_system = item;
    // Done is the one system item with a style of its own; the others become Bordered.
    m_style = item == BarButtonSystemItem::Done ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered;
    m_title = systemItemTitle(item);
    m_action = std::move(action);
    changed();
}

// Title, style and action stay as they were; only the view is replaced.
void BarButtonItem::initWithCustomView(const std::shared_ptr<View>& view) {
    m_customView = view;
    changed();
}

std::string BarButtonItem::systemItemTitle(BarButtonSystemItem item) {
    switch (item) {
    case BarButtonSystemItem::Done:
        return "完成";
    case BarButtonSystemItem::Cancel:
        return "取消";
    case BarButtonSystemItem::Edit:
        return "编辑";
    case BarButtonSystemItem::Save:
        return "保存";
    case BarButtonSystemItem::Add:
        return "+";
    // Spaces and icon items end here with an empty title.
    default:
        return {};
    }
}

void BarButtonItem::setTitle(const std::string& t) {
    m_title = t;
    changed();
}

void BarButtonItem::setImage(const gfx::Image& i) {
    m_image = i;
    changed();
}

void BarButtonItem::setStyle(BarButtonItemStyle s) {
    m_style = s;
    changed();
}

void BarButtonItem::setCustomView(const std::shared_ptr<View>& v) {
    m_customView = v;
    changed();
}

// The handler is called even when the value is the same as before.
void BarButtonItem::setEnabled(bool e) {
    m_enabled = e;
    changed();
}

void BarButtonItem::setWidth(float w) {
    m_width = w;
    changed();
}

void BarButtonItem::trigger() {
    if (!m_enabled || !m_action)
        return;
    // The action may drop the last other reference to the item.
    std::shared_ptr<BarButtonItem> keep = weak_from_this().lock();
    // Runs a copy, because the action may call setAction() on this item and so destroy the
    // function object while it is still running.
    Action a = m_action;
    a(*this);
}

} // namespace ui
