#pragma once
#include "platform/ui/Trackable.h"
#include "platform/ui/ButtonPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;

class ActionSheetDelegate : public Trackable {
public:
    virtual void clickedButtonAtIndex(ActionSheet& sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void willDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
    virtual void didDismissWithButtonIndex(ActionSheet& sheet, int buttonIndex) {
        (void)sheet;
        (void)buttonIndex;
    }
};

// Automatic follows nothing here (the screens set the bar's style themselves).
enum class ActionSheetStyle { Automatic = -1, Default = 0, BlackTranslucent = 1, BlackOpaque = 2 };

// A modal panel of buttons that rises from the bottom of the screen. Buttons
// keep the index they were added with; a tap on any button closes the sheet
// after the delegate has heard it. Views added to the sheet lie over it in the
// sheet's own coordinates (a picker at (0, 33) covers the title's lower edge
// and the first four button slots, which is how the choosers make room).
// Create with std::make_shared; a shown sheet keeps itself alive until dismissed.
class ActionSheet : public ButtonPanel {
public:
    // Buttons: the destructive one first, then the others, the cancel button last.
    ActionSheet(std::string title, ActionSheetDelegate* delegate, const std::string& cancelButtonTitle = {},
                const std::string& destructiveButtonTitle = {}, const std::vector<std::string>& otherButtonTitles = {});
    ActionSheet() : ActionSheet({}, nullptr) {}
    ~ActionSheet() override;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& t);
    ActionSheetDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ActionSheetDelegate* d) { m_delegate = d; }
    ActionSheetStyle actionSheetStyle() const { return m_style; }
    void setActionSheetStyle(ActionSheetStyle s);
    // A bar style number (0 default, 1 black, 2 black translucent) as the sheet style it matches.
    static ActionSheetStyle styleForBarStyle(int barStyle);

    int addButtonWithTitle(const std::string& title);
    int numberOfButtons() const { return static_cast<int>(m_buttons.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index);
    int firstOtherButtonIndex() const;

    // Shows the sheet on the key window, whatever window (if any) `view` is in.
    void showInView(View* view);
    bool isVisible() const;
    // Closes the sheet; the delegate hears the dismissal, not a click.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // A button's frame in window coordinates (empty when not visible).
    Rect buttonFrameInWindow(int index) const;
    // The sheets on screen, lowest first.
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    // Drops every sheet without calling anyone (test fixtures).
    static void resetAll();

    void drawRect(const Rect& rect) override;

    // Metrics the choosers rely on.
    static constexpr float kTitleHeight = 33;    // the title row, when there is a title
    static constexpr float kButtonPitch = 55;    // one button slot (four make 220)
    static constexpr float kButtonHeight = 44;
    static constexpr float kCancelGap = 10;

private:
    float contentHeight() const;
    float titleHeight() const;
    Rect buttonRect(int index) const;
    int buttonAt(Point p) const override;
    void buttonTapped(int index) override { finish(index, true); }
    void placeIn(const Rect& screen);
    void finish(int index, bool clicked);
    void relayout();

    std::string m_title;
    std::vector<std::string> m_buttons;
    WeakRef<ActionSheetDelegate> m_delegate;
    ActionSheetStyle m_style = ActionSheetStyle::Default;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;
    bool m_dismissing = false;
};

} // namespace ui
