#pragma once
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {

// What the navigation bar shows for one screen: its title or title view and
// the items at its left and right ends. Each view controller has one.
class NavigationItem {
public:
    explicit NavigationItem(std::string title = {}) : m_title(std::move(title)) {}

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& t);
    // Shown instead of the title, at the frame the screen gave it.
    const std::shared_ptr<View>& titleView() const { return m_titleView; }
    void setTitleView(const std::shared_ptr<View>& v);
    const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated = false);
    const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated = false);
    // The item the next screen's back button shows for this one.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(const std::shared_ptr<BarButtonItem>& item);
    bool hidesBackButton() const { return m_hidesBack; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The bar showing this item redraws when it changes.
    void setChangeHandler(std::function<void()> h) { m_changed = std::move(h); }

private:
    void changed() {
        if (m_changed)
            m_changed();
    }
    std::string m_title;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<BarButtonItem> m_left, m_right, m_back;
    bool m_hidesBack = false;
    std::function<void()> m_changed;
};

} // namespace ui
