/*
 * Declares the stepper field and the delegate it reports to. Create it with make, then set
 * validBit, moveStep and the delegate before giving the range through setMinValue, so that the
 * first text and notice already follow them.
 */
#pragma once
// A numeric field between a minus and a plus button, held within a range,
// stepping by a set amount; the delegate hears of each change of the value.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class QPVCustomTextFiledView;

class QPVCustomTextFiledDelegate {
public:
    virtual ~QPVCustomTextFiledDelegate() = default;
    virtual void QPVCustomTextFiledDidEndEditing(QPVCustomTextFiledView* view) = 0;
};

class QPVCustomTextFiledView : public ui::View, public ui::TextFieldDelegate {
public:
    explicit QPVCustomTextFiledView(const ui::Rect& frame);
    static std::shared_ptr<QPVCustomTextFiledView> make(const ui::Rect& frame);

    void setMinValue(double minV, double maxV, double current);
    // Takes no number: it shows the current m_value and, with notify true, calls the delegate.
    void setValue(bool notify);
    void decreaseValue();
    void increaseValue();
    void setEnable(bool enabled);
    void resignKeyBoard();

    bool textFieldShouldBeginEditing(ui::TextField&) override { return true; }
    void textFieldDidBeginEditing(ui::TextField& f) override;
    bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& f) override;
    void textFieldDidEndEditing(ui::TextField& f) override;

    const std::shared_ptr<ui::TextField>& textField() const { return m_textField; }
    double value() const { return m_value; }
    // Not owned; clear it before the delegate goes away.
    QPVCustomTextFiledDelegate* delegate = nullptr;
    // Passed to the formatter; a new setting shows at the next setValue.
    int32_t validBit = 2;
    // While this is 0 the buttons leave the value where it is.
    double moveStep = 0;
    std::shared_ptr<ui::Button> decreaseButton, increaseButton;

private:
    void setupTextFiled();
    std::string shown(double v) const;

    double m_maxValue = 0, m_minValue = 0, m_value = 0;
    bool m_hasDecimal = false;
    std::shared_ptr<ui::TextField> m_textField;
};
