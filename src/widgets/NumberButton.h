#pragma once
// A key of the shared numeric keyboard: an image view that draws its title
// and its images, forwards its touches to the keyboard (which drags and
// swipes with them), and repeats the delete key while it is held.
#include "platform/core/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

class MCUnit;
class NumberKeyboard;

// What a key does, by its tag; any other tag of 0 or more appends its digits.
enum NumberKeyTag : long {
    kNumberKeyDot = -1,
    kNumberKeyDelete = -2,
    kNumberKeySign = -3,
    kNumberKeyDoubleZero = -4,
    kNumberKeyConfirm = -5,
    kNumberKeyTripleZero = -8,
    kNumberKeyZeroZeroTwo = -9,
    kNumberKeyUnit = 100,
};

class NumberButton : public ui::ImageView {
public:
    explicit NumberButton(const ui::Rect& frame = {});
    ~NumberButton() override;
    static std::shared_ptr<NumberButton> buttonWithFrame(const ui::Rect& frame);

    // How the key images stretch (points of the 2x artwork).
    static constexpr float kKeyLeftCap = 9, kKeyTopCap = 19;
    static constexpr float kUnitLeftCap = 9, kUnitTopCap = 14;

    std::shared_ptr<NumberKeyboard> keyboard() const { return m_keyboard.lock(); }
    // Not owned: the keyboard owns its view and so its keys.
    void setKeyboard(const std::shared_ptr<NumberKeyboard>& kb) { m_keyboard = kb; }
    void setupWithKeyboard(const std::shared_ptr<NumberKeyboard>& kb);
    // Images, title and state by the key's tag (set the tag first).
    void setup();

    std::shared_ptr<MCUnit> associatedUnit;
    float minimumFontSize = 12;
    bool togglesState = false;

    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title);
    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    gfx::Font font() const;
    void setFont(const gfx::Font& f);

    gfx::Image normalImage, highlightImage, selectedImage;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e);
    bool isSelected() const { return m_selected; }
    void setSelected(bool s);
    bool isBeingTouched() const { return m_beingTouched; }
    void setBeingTouched(bool t);

    static gfx::Color shadowColor();
    static gfx::Color disabledShadowColor();

    void adjustImage();
    ui::Size sizeThatFits(ui::Size size) const override;
    // A unit key's font shrinks to fit; sizeThatFits answers, this applies.
    ui::Size fitTitleToSize(ui::Size size);

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    void startRepeatedKeyPress();
    void stopRepeatedKeyPress();
    bool isRepeating() const { return m_keyRepeatTimer.isValid(); }


private:
    void setupTitleLabel();
    void cancelDelayedRepeat();

    std::weak_ptr<NumberKeyboard> m_keyboard;
    std::string m_title;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::ImageView> m_topBevel;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_beingTouched = false;
    core::Timer m_keyRepeatTimer;
    core::Timer m_repeatStart; // the delayed start of the repeat
};
