#pragma once
// The buttons of the navigation bar and of the toolbars.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

// A bar button standing for a function number (its tag).
class QPVUINavgationbarView : public ui::Button {
public:
    QPVUINavgationbarView(const std::string& title, int32_t tag, std::function<void()> action, bool bLeft);
    static std::shared_ptr<QPVUINavgationbarView> make(const std::string& title, int32_t tag,
                                                       std::function<void()> action, bool bLeft) {
        return std::make_shared<QPVUINavgationbarView>(title, tag, std::move(action), bLeft);
    }
    int32_t actionid = 0;
    void setActionid(int32_t n) { actionid = n; }
};

// A toolbar button: tag 0 is the bar's caption; any other tag holds the
// button's place (low nibble, from 1) and the number of buttons (second
// nibble, 0 = 6).
class QPVBarButtonItem : public ui::BarButtonItem {
public:
    QPVBarButtonItem(const std::string& title, int32_t tag, std::function<void()> action);
    static std::shared_ptr<QPVBarButtonItem> make(const std::string& title, int32_t tag,
                                                  std::function<void()> action) {
        return std::make_shared<QPVBarButtonItem>(title, tag, std::move(action));
    }
    const std::string& GetTitleString() const { return m_nsTitle; }
    bool IsHaveActionAndDelegate() const;
    // The frame the button of a tag and title gets (x, width).
    static ui::Rect ButtonFrame(int32_t tag, const std::string* title);

    std::string m_nsTitle;
    std::function<void()> m_action;
};
