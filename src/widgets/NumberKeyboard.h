#pragma once
// The one on-screen numeric keypad of the system. A screen makes a numeric
// field the keyboard's active field and slides the keyboard into its view;
// each key goes to the active field. The keyboard fades when left untouched,
// can be dragged down to close it, moves the focus on a horizontal swipe,
// shows unit keys for fields with several units, and posts notifications
// when it shows and hides.
#include "platform/core/Timer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MCUnit;
class NumberButton;
class NumberInputField;

// The keyboard kind: 0 builds the keypad for account and telephone numbers,
// anything else the keypad for prices, volumes, amounts and stock codes. Read
// when the shared keyboard is made.
extern std::int8_t g_type;

class NumberKeyboard : public ui::Control, public ui::AnimationDelegate {
    struct Passkey {};

public:
    static constexpr const char* kLayoutNumbers = "QPVNumberKeyboard";
    static constexpr const char* kLayoutPhone = "QPVKeyBoardForPhoneNum";
    static constexpr const char* kWillShowNotification = "CustomKeyboardWillShowNotification";
    static constexpr const char* kDidShowNotification = "CustomKeyboardDidShowNotification";
    static constexpr const char* kWillHideNotification = "CustomKeyboardWillHideNotification";
    static constexpr const char* kDidHideNotification = "CustomKeyboardDidHideNotification";
    static constexpr const char* kShowAnimation = "NumberKeyboardShowAnimation";
    static constexpr const char* kHideAnimation = "NumberKeyboardHideAnimation";
    static constexpr const char* kAutoHideAnimation = "NumberKeyboardAutoHideAnimation";
    static constexpr const char* kAutoHideUndoAnimation = "NumberKeyboardAutoHideUndoAnimation";
    static constexpr const char* kHideUnitAreaAnimation = "NumberKeyboardHideUnitAreaAnim";
    static constexpr const char* kShowUnitAreaAnimation = "NumberKeyboardShowUnitAreaAnim";
    static constexpr double kAutoHideDelay = 5.0;
    static constexpr float kShownCenterX = 160, kShownCenterY = 267, kHiddenCenterY = 400;

    explicit NumberKeyboard(Passkey);
    ~NumberKeyboard() override;

    // Made on first use from the layout `g_type` selects; lives until released.
    static std::shared_ptr<NumberKeyboard> sharedKeyboard();
    // The shared keyboard if one exists (never makes one).
    static std::shared_ptr<NumberKeyboard> existingKeyboard();
    // Lets go of the shared keyboard: its view leaves the screen at once, its
    // timers stop and its field is let go, and the next sharedKeyboard() builds
    // a new one from the layout chosen by `g_type` at that time.
    static void releseKeyboard();
    // Registers the two layouts with the kit's layout registry (idempotent).
    static void registerLayouts();

    // --- outlets, bound by the layout builders ---
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::View> buttonArea;
    std::shared_ptr<ui::View> unitArea;
    std::shared_ptr<NumberButton> button1, button2, button3, button4, button5, button6, button7, button8,
        button9, button0;
    std::shared_ptr<NumberButton> button00;
    std::shared_ptr<NumberButton> button900, button200, button600, button601, button300, button201;
    std::shared_ptr<NumberButton> dotButton;
    std::shared_ptr<NumberButton> doOK;
    std::shared_ptr<ui::View> containerViewForPmDelete;
    std::shared_ptr<NumberButton> deleteButton, pmButton;

    // --- what the screens call ---
    const std::shared_ptr<NumberInputField>& activeField() const { return m_activeField; }
    void setActiveField(const std::shared_ptr<NumberInputField>& field);
    void showForView(ui::View* v);
    void hide();
    bool isHidden() const { return m_hidden; }

    // --- what the fields call ---
    void updateButtonStatus();
    void updateButtonLabels();
    void updateUnitButtons();

    // --- what the keys call ---
    void buttonPressed(NumberButton* key);
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    // --- state ---
    bool isShowing() const { return m_showing; }
    bool isHiding() const { return m_hiding; }
    bool isAutoHidden() const { return m_autoHidden; }
    bool hidesUnitArea() const { return m_hidesUnitArea; }
    bool isBeingDragged() const { return m_beingDragged; }
    int horizontalSwipeDirection() const { return m_horizontalSwipeDirection; }
    ui::Point hiddenCenter() const { return m_hiddenCenter; }
    ui::Point shownCenter() const { return m_shownCenter; }
    double nextAnimationDuration = 0; // 0 = the kit's default
    const core::Timer& timer() const { return m_timer; }
    const std::string& layoutName() const { return m_layoutName; }
    // The unit keys now in the unit area.
    std::vector<std::shared_ptr<NumberButton>> unitButtons() const;

    // --- fading ---
    void resetAutoHideTimer();
    void autohideTimerTriggered();
    void undoAutohideChanges();
    void deleteAutoHideTimer();

    // --- units and the delete/sign slot ---
    void addButtonsForUnits(const std::vector<std::shared_ptr<MCUnit>>& units);
    void hideUnitButtonArea(bool hide);
    void showPlusMinusButton(bool show);

    void animationDidStop(const std::string& name, bool finished, void* context) override;

private:
    void setup();
    void loadLayout(const std::string& name);
    void beginKeyboardAnimation(const char* name, ui::AnimationCurve curve, bool fromCurrent);
    void teardown();

    std::shared_ptr<NumberInputField> m_activeField;
    std::string m_layoutName;
    bool m_hidden = true;
    bool m_hidesUnitArea = true;
    bool m_showing = false;
    bool m_hiding = false;
    bool m_autoHidden = false;
    bool m_released = false;
    ui::Point m_hiddenCenter;
    ui::Point m_shownCenter;
    bool m_beingDragged = false;
    int m_horizontalSwipeDirection = 0;
    ui::Point m_touchStartPosition;
    float m_lastMoveDy = 0; // previous y - current y of the last movement
    core::Timer m_timer;
    std::vector<std::shared_ptr<NumberButton>> m_unitButtons;
};
