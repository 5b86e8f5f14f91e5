#pragma once
#include "platform/ui/TextTypes.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/ButtonPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class AlertView;

// Told which button of an alert was pressed (0 = the cancel button).
class AlertViewDelegate : public Trackable {
public:
    virtual void clickedButtonAtIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void willDismissWithButtonIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
    virtual void didDismissWithButtonIndex(AlertView& alert, int buttonIndex) {
        (void)alert;
        (void)buttonIndex;
    }
};

// A modal box with a title, a message and buttons whose indexes never change:
// the cancel button (when given) is index 0 and the others follow in the
// order added. show() returns at once; the answer reaches the delegate. Boxes
// shown while another is up wait their turn, first shown first answered.
// Create with std::make_shared; a shown box keeps itself alive until dismissed.
class AlertView : public ButtonPanel {
public:
    AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
              const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles = {});
    AlertView() : AlertView({}, {}, nullptr, {}) {}
    ~AlertView() override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& t);
    const std::string& message() const { return m_message; }
    void setMessage(const std::string& m);
    // Alignment of the message (and of every text but the title).
    TextAlignment messageAlignment() const { return m_alignment; }
    void setMessageAlignment(TextAlignment a);

    AlertViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AlertViewDelegate* d) { m_delegate = d; }

    // Answers the new button's index.
    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is no cancel button.
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    int firstOtherButtonIndex() const;

    // Queues the box; it appears at once when no other box is up.
    virtual void show();
    // On screen now (not merely waiting behind another box).
    bool isVisible() const;
    // Shown or waiting.
    bool isQueued() const;
    // Closes the box as if `index` had been chosen: the delegate hears the
    // dismissal (will/did), not a click. No effect when the box is not queued.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The frame of a button in window coordinates (empty when not visible):
    // what a finger taps.
    Rect buttonFrameInWindow(int index) const;

    // The box on screen now, and every box shown or waiting, in order.
    static std::shared_ptr<AlertView> visibleAlert();
    static std::vector<std::shared_ptr<AlertView>> queuedAlerts();
    // Drops every box without calling anyone (test fixtures).
    static void resetAll();

    void drawRect(const Rect& rect) override;

private:
    void relayout();
    void placeIn(const Rect& screen);
    Rect buttonRect(int index) const; // own coordinates
    int buttonAt(Point p) const override;
    void buttonTapped(int index) override { finish(index, true); }
    void finish(int index, bool clicked);
    static void presentNext();

    std::string m_title;
    std::string m_message;
    std::vector<std::string> m_buttons;
    WeakRef<AlertViewDelegate> m_delegate;
    TextAlignment m_alignment = TextAlignment::Center;
    int m_cancelIndex = -1;
    bool m_dismissing = false;
};

} // namespace ui
