#pragma once
// The base of the system's own input fields: a plain view that draws its
// border ring and fill itself, becomes first responder on a tap, and tells the
// screen about focus changes through the responder chain. It edits nothing
// itself; subclasses draw their content and take input from elsewhere.
#include "platform/core/PropertyList.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class MCInputField;
class MCInputFieldFeatureButton;

// Adopted by the screens. The three required messages reach the screen along
// the responder chain (the first responder from the field upwards that is an
// MCInputFieldDelegate, or that handles the action by name), not through a
// delegate field. Where a subclass keeps a delegate it does not own it: a field
// (kept by the shared keyboard) may outlive its screen, and a delegate that is
// gone is simply not called.
class MCInputFieldDelegate : public ui::Trackable {
public:
    virtual void pressMakeSureButton(MCInputField* field) = 0;
    virtual void inputFieldLostFocus(MCInputField* field) = 0;
    virtual void inputFieldGainedFocus(MCInputField* field) = 0;
    // Optional. A delegate that implements the two focus moves answers true here.
    virtual bool implementsFocusFieldNavigation() const { return false; }
    virtual void focusPrevField() {}
    virtual void focusNextField() {}
};

// The action names, for responders that handle them by name (performAction).
namespace mcaction {
inline constexpr const char* kGainedFocus = "inputFieldGainedFocus:";
inline constexpr const char* kLostFocus = "inputFieldLostFocus:";
inline constexpr const char* kMakeSure = "pressMakeSureButton:";
inline constexpr const char* kLoadInlineFormula = "loadInlineFormulaForField:";
} // namespace mcaction

class MCInputField : public ui::View {
public:
    explicit MCInputField(const ui::Rect& frame = {});
    ~MCInputField() override;

    // Subclasses override it and call the base first; their constructors call it
    // again so that their own defaults apply.
    virtual void setDefaultValues();

    // --- plain properties ---
    bool initialized = false;
    bool beingTouched = false;
    gfx::Font font;
    int textAlignment = 0; // 0 left, 1 centre, 2 right
    gfx::Color textColor;
    gfx::Color fillColor;
    gfx::Color beingTouchedColor;
    std::optional<gfx::Color> borderColor; // nullopt draws the gradient ring
    float borderWidth = 1.0f;
    float borderRadius = 6.0f;
    double tapTimeStamp = 0;
    int placeholderAlignment = 1;
    gfx::Color placeholderColor;
    std::string placeholder;
    bool isPasswd = false;
    bool DrawTextBackground = true;
    bool needLeftButton = false;
    bool needRightButton = true;
    std::shared_ptr<ui::Button> LeftButton;
    std::shared_ptr<ui::Button> rightButton;
    bool isCombox = false;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isMandatory() const { return m_mandatory; }
    virtual void setMandatory(bool mandatory);
    bool isEditing() const { return m_editing; }

    // --- colours (subclasses replace them) ---
    virtual gfx::Color suitableFillColor() const;
    virtual gfx::Color suitableTextColor() const;
    // Refreshes text and fill colour and redisplays; subclasses call it after
    // every change of their value.
    virtual void didChangeValue();

    // --- focus ---
    bool canBecomeFirstResponder() const override { return m_enabled; }
    bool canResignFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // --- touches ---
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

    // --- value memory and restoring (hooks) ---
    virtual void rememberLastValue() {}
    virtual void forgetLastValue() {}
    virtual void insertLastValue() {}
    virtual void reset();
    // A null value stands for nil.
    virtual core::PlistValue restorableObject() const;
    virtual void restoreFromObject(const core::PlistValue& object);

    // --- geometry, taken once ---
    ui::Rect insideRect();
    ui::Rect valueRect();

    // --- formula ---
    const std::optional<std::string>& resultFromFormula() const { return m_resultFromFormula; }
    void setResultFromFormula(const std::optional<std::string>& result);
    const std::shared_ptr<MCInputFieldFeatureButton>& featureButton() const { return m_featureButton; }
    virtual void featureButtonDidTrigger(MCInputFieldFeatureButton* button);

    void drawRect(const ui::Rect& rect) override;

    // A touch point counts as inside when within `margin` points of the bounds (edges included).
    bool isInsideWithMargin(ui::Point p, float margin) const;

protected:
    // Sends the field's message with target nil: up the responder chain to the
    // first responder that takes it, as a delegate or by name. Answers whether one did.
    bool sendFieldAction(const char* action);

    std::shared_ptr<MCInputField> selfPtr() {
        return std::static_pointer_cast<MCInputField>(shared_from_this());
    }

    ui::Rect m_insideRect;
    ui::Rect m_valueRect;

private:
    bool m_enabled = true;
    bool m_mandatory = true;
    bool m_editing = false;
    std::optional<std::string> m_resultFromFormula;
    std::shared_ptr<MCInputFieldFeatureButton> m_featureButton;
};
