#pragma once
// The field for account numbers, passwords, stock codes, prices, volumes and
// amounts. It never shows the desktop keyboard: its keys come from the shared
// numeric keyboard. It keeps the typed text and the number it stands for side
// by side, limits their length, can mask the text, offers a clear button, a
// drop-down button, a sign and units, and blinks an insertion point while it
// has the focus.
#include "platform/core/Decimal.h"
#include "widgets/MCInputField.h"
#include "widgets/MCUnit.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class NumberButton;
class NumberInputField;

// All optional.
class NumberInputFieldDelegate : public MCInputFieldDelegate {
public:
    virtual void pressLeftButton(NumberInputField* field) { (void)field; }
    virtual void inputFieldDidChangeUnit(NumberInputField* field) { (void)field; }
    virtual void inputFieldDidChangeValue(NumberInputField* field) { (void)field; }
};

class NumberInputField : public MCInputField {
public:
    explicit NumberInputField(const ui::Rect& frame = {});
    static std::shared_ptr<NumberInputField> make(const ui::Rect& frame) {
        return std::make_shared<NumberInputField>(frame);
    }
    ~NumberInputField() override;

    void setDefaultValues() override;

    // --- the screen's settings ---
    NumberInputFieldDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(NumberInputFieldDelegate* d) { m_delegate = d; }
    int numOfLength = 8; // longest text, and longest decimal text of the value
    int keyBoardType = 0;
    MCDecimal minPlausibleRange, maxPlausibleRange;
    bool changesUnitWithoutSaving = false;
    bool noPlausibilityCheck = false;

    // --- values ---
    const MCDecimal& value() const { return m_value; }
    const std::optional<std::string>& valueStr() const { return m_valueStr; }
    const std::optional<std::string>& stringRepresentation() const { return m_stringRepresentation; }
    const std::optional<std::string>& leftStringRepresentation() const { return m_leftStringRepresentation; }
    bool usingNonBase10Unit() const { return m_usingNonBase10Unit; }
    bool isOnRightSide() const { return m_isOnRightSide; }
    bool valueIsNegative() const { return m_valueIsNegative; }
    bool canInsertLastValue() const { return m_canInsertLastValue; }

    // Presets from a screen; the length limit governs typing, not presets.
    // setNewString shows and stores the text and leaves the value alone;
    // setNewValue stores the value, rebuilds the text from it, leaves valueStr
    // alone, and reports every number it is given (also an equal one).
    void setNewString(const std::optional<std::string>& s);
    void setNewStringValue(const std::optional<std::string>& s) { setNewString(s); }
    void setNewValue(const MCDecimal& v);
    // The float's shortest text, as the platform's numbers describe floats.
    void setNewFloatValue(float f);
    void setNewIntValue(long long i);
    // As setNewValue, without telling the delegate.
    void silentlySetNewValue(const MCDecimal& v);
    void reset() override;

    // --- keyboard entry ---
    void keyboardSentKeyValue(NumberButton* key);
    void keyboardSentKeyTag(long tag);
    bool canInsertDot() const;
    bool canDeleteCharacter() const;
    bool setValueByAppendingNumber(unsigned number);
    bool setValueByAppendingDot();
    bool setValueByRemovingLastItem();
    bool setValueByTogglingNegativity();
    // Shows the shared keyboard over the field's window.
    void showForViewController();

    // --- focus and touches ---
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    // The desk's keyboard beside the on-screen one: digits, ".", Backspace,
    // and Enter as the confirm key.
    bool keyPressed(const ui::KeyPress& key) override;

    // --- colours ---
    bool isPlausibleValue() const;
    virtual bool isCustomPlausibleValue() const { return true; }
    gfx::Color suitableFillColor() const override;
    gfx::Color suitableTextColor() const override;
    void didChangeValue() override;

    // --- value memory and restoring ---
    // A password field gives no value: its digits must not be kept anywhere.
    core::PlistValue restorableObject() const override;
    void restoreFromObject(const core::PlistValue& object) override;
    void rememberLastValue() override {}
    void forgetLastValue() override;
    void insertLastValue() override;
    virtual MCDecimal valueInUnit(const MCUnit* unit) const {
        (void)unit;
        return std::nullopt;
    }

    // --- units ---
    const std::vector<std::shared_ptr<MCUnit>>& units() const { return m_units; }
    void setUnits(const std::vector<std::shared_ptr<MCUnit>>& units);
    std::shared_ptr<MCUnit> activeUnit();
    // Refuses a unit that is not one of units() (nullptr is accepted).
    bool setActiveUnit(const std::shared_ptr<MCUnit>& unit);
    void setActiveUnitFromDefaults();
    void setActiveUnitFromName(const std::string& name);
    void changeActiveUnitFromName(const std::string& name);
    void changeActiveUnit(const std::shared_ptr<MCUnit>& unit) { changeActiveUnit(unit, true); }
    void changeActiveUnit(const std::shared_ptr<MCUnit>& unit, bool saveToPrefs);
    void silentlyChangeActiveUnit(const std::shared_ptr<MCUnit>& unit);
    bool canSwitchToUnit(const MCUnit* unit) const;
    const std::optional<std::string>& saveUnitForKey() const { return m_saveUnitForKey; }
    void setSaveUnitForKey(const std::optional<std::string>& key);
    const std::optional<std::string>& saveLastValueForKey() const { return m_saveLastValueForKey; }
    void setSaveLastValueForKey(const std::optional<std::string>& key);
    bool allowNegativeValues() const { return m_allowNegativeValues; }
    void setAllowNegativeValues(bool allow);
    const std::optional<std::string>& leftLabel() const { return m_leftLabel; }
    const std::optional<std::string>& rightLabel() const { return m_rightLabel; }

    // --- drawing ---
    const std::shared_ptr<ui::View>& cursorView() const { return m_cursorView; }
    ui::Rect minusSignRect();
    ui::Rect insertLastValueIndicatorRect();
    // Where the insertion point stands (x in the field) after the last draw.
    float cursorX() const { return m_cursorX; }
    void drawRect(const ui::Rect& rect) override;

    void startCursorAnimation();
    void stopCursorAnimation();
    static constexpr const char* kCursorAnimationKey = "NumberInputFieldCursorBlink";

private:
    // What a key works on; a key's result is taken only as a whole.
    // Wiped when done with: a password field's keys pass through copies of these.
    struct Texts {
        std::optional<std::string> text, left;
        bool negative = false;
        Texts() = default;
        Texts(std::optional<std::string> t, std::optional<std::string> l, bool n)
            : text(std::move(t)), left(std::move(l)), negative(n) {}
        Texts(const Texts&) = default;
        Texts& operator=(const Texts&) = default;
        ~Texts();
    };
    void storeText(std::optional<std::string>& dst, std::optional<std::string> src);
    void storeNumber(const MCDecimal& v);
    Texts currentTexts() const;
    // The value the texts stand for (may tidy the two-part texts).
    MCDecimal deriveValue(Texts& t) const;
    // Takes the edit when both the text and the value pass the length limit;
    // otherwise nothing changes. The delegate hears of the key either way.
    bool applyEdit(Texts t, bool shortening = false);
    bool valueFits(const MCDecimal& v) const;
    bool textFits(const std::optional<std::string>& s) const;
    void storeValue(const MCDecimal& v); // the value setter of presets
    void adjustStringsFromValue();
    void adjustValueFromStrings();
    bool sameValue(const MCDecimal& a, const MCDecimal& b) const;
    void didChangeActiveUnit();
    void updateKeyboardStatus();
    void doPressLeftButton();
    void makeCursor();

    ui::WeakRef<NumberInputFieldDelegate> m_delegate;
    std::vector<std::shared_ptr<MCUnit>> m_units;
    std::shared_ptr<MCUnit> m_activeUnit;
    MCDecimal m_value;
    std::optional<std::string> m_valueStr;
    std::optional<std::string> m_stringRepresentation;
    std::optional<std::string> m_leftStringRepresentation;
    bool m_usingNonBase10Unit = false;
    bool m_isOnRightSide = false;
    bool m_allowNegativeValues = false;
    bool m_valueIsNegative = false;
    bool m_canInsertLastValue = false;
    std::optional<std::string> m_saveUnitForKey;
    std::optional<std::string> m_saveLastValueForKey;
    std::optional<std::string> m_leftLabel;
    std::optional<std::string> m_rightLabel;
    std::shared_ptr<ui::View> m_cursorView;
    ui::Rect m_minusSignRect;
    ui::Rect m_lastValueIndicatorRect;
    float m_cursorX = 0;
};
