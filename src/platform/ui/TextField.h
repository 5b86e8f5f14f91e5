#pragma once
#include "platform/core/Secret.h"
#include "platform/core/Timer.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextTypes.h"
#include "platform/ui/Trackable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ui {

class TextField;
class Button;

// A range of characters (Unicode code points) of a text.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange& a, const TextRange& b) {
        return a.location == b.location && a.length == b.length;
    }
};

class TextFieldDelegate : public Trackable {
public:
    // False keeps the field from editing; the tap still reaches the field's
    // touch handling and targets, so a screen can act on it.
    virtual bool textFieldShouldBeginEditing(TextField& f) {
        (void)f;
        return true;
    }
    virtual void textFieldDidBeginEditing(TextField& f) { (void)f; }
    virtual bool textFieldShouldEndEditing(TextField& f) {
        (void)f;
        return true;
    }
    virtual void textFieldDidEndEditing(TextField& f) { (void)f; }
    // Every edit by the user: `range` of the current text becomes `replacement`.
    virtual bool shouldChangeCharactersInRange(TextField& f, TextRange range, const std::string& replacement) {
        (void)f;
        (void)range;
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField& f) {
        (void)f;
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& f) {
        (void)f;
        return true;
    }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
// Recorded only: the desktop keyboard is the keyboard.
enum class KeyboardType { Default = 0, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                          EmailAddress, DecimalPad };
enum class KeyboardAppearance { Default = 0, Alert = 1 };
enum class TextAutocorrectionType { Default = 0, No = 1, Yes = 2 };
enum class TextAutocapitalizationType { None = 0, Words = 1, Sentences = 2, AllCharacters = 3 };
enum class ReturnKeyType { Default = 0, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

// Our own single-line editor: typing and input-method text, backspace and
// delete, arrows, home/end, select all, copy/cut/paste, secure entry.
class TextField : public Control {
public:
    explicit TextField(const Rect& frame = {});
    ~TextField() override;

    // --- content ---
    std::string text() const;
    // Programmatic: no delegate calls, no editing-changed action.
    void setText(const std::string& t);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& p);
    // The placeholder's colour (a light grey unless set).
    const gfx::Color& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const gfx::Color& c);
    std::size_t length() const { return m_chars.size(); }

    // --- look ---
    const gfx::Font& font() const { return m_font; }
    void setFont(const gfx::Font& f);
    const gfx::Color& textColor() const { return m_textColor; }
    void setTextColor(const gfx::Color& c);
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a);
    TextBorderStyle borderStyle() const { return m_border; }
    void setBorderStyle(TextBorderStyle s);
    bool isSecureTextEntry() const { return m_secure; }
    // The text of a secure field lives only in storage that is wiped on every
    // change, on clearing and on destruction; it is shown as bullets.
    void setSecureTextEntry(bool s);
    bool clearsOnBeginEditing() const { return m_clearsOnBegin; }
    void setClearsOnBeginEditing(bool c) { m_clearsOnBegin = c; }
    TextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(TextFieldViewMode m);
    const std::shared_ptr<View>& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View> v);
    TextFieldViewMode leftViewMode() const { return m_leftMode; }
    void setLeftViewMode(TextFieldViewMode m);
    const std::shared_ptr<View>& rightView() const { return m_rightView; }
    void setRightView(std::shared_ptr<View> v);
    TextFieldViewMode rightViewMode() const { return m_rightMode; }
    void setRightViewMode(TextFieldViewMode m);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    void setAdjustsFontSizeToFitWidth(bool a) { m_adjusts = a; }
    float minimumFontSize() const { return m_minFontSize; }
    void setMinimumFontSize(float s) { m_minFontSize = s; }

    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType k) { m_keyboardType = k; }
    ReturnKeyType returnKeyType() const { return m_returnKey; }
    void setReturnKeyType(ReturnKeyType r) { m_returnKey = r; }
    // Recorded only, like the keyboard type: the desktop keyboard has no
    // appearance, and typing is never corrected or capitalised.
    KeyboardAppearance keyboardAppearance() const { return m_keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance a) { m_keyboardAppearance = a; }
    TextAutocorrectionType autocorrectionType() const { return m_autocorrection; }
    void setAutocorrectionType(TextAutocorrectionType t) { m_autocorrection = t; }
    TextAutocapitalizationType autocapitalizationType() const { return m_autocapitalization; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { m_autocapitalization = t; }
    // Recorded only: the screens that set one also set a border style, which is
    // what the field draws.
    const gfx::Image& background() const { return m_backgroundImage; }
    void setBackground(const gfx::Image& img) { m_backgroundImage = img; }

    TextFieldDelegate* delegate() const { return m_delegate.get(); }
    // Not owned; a delegate that is gone is no longer called.
    void setDelegate(TextFieldDelegate* d) { m_delegate = d; }

    // --- editing state ---
    bool isEditing() const { return m_editing; }
    // Caret and selection, in characters; the selection is [anchor, caret) in either order.
    TextRange selectedRange() const;
    void setSelectedRange(TextRange r);
    std::size_t caretPosition() const { return m_caret; }
    const std::string& markedText() const { return m_marked; }
    bool caretVisible() const { return m_editing && m_caretOn; }

    // Rects of the parts, in bounds coordinates.
    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect borderRectForBounds(const Rect& bounds) const;

    // --- responder ---
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool acceptsTextInput() const override { return m_editing; }
    void insertText(const std::string& text) override;
    void setMarkedText(const std::string& text) override;
    bool keyPressed(const KeyPress& key) override;

    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void drawRect(const Rect& rect) override;
    void layoutSubviews() override;
    void setEnabled(bool e) override;

    // Replaces `range` as a user edit would (asks the delegate, sends editing
    // changed). Answers whether it was applied.
    bool replaceRange(TextRange range, const std::string& replacement);

private:
    std::u32string displayChars() const;
    gfx::Font drawFont() const;
    float textWidth(const std::u32string& s) const;
    float caretX(std::size_t index) const;
    std::size_t indexAtX(float x) const;
    void updateScroll();
    bool showsView(TextFieldViewMode mode) const;
    void updateSideViews();
    void restartBlink();
    void stopBlink();
    void moveCaret(std::size_t to, bool extend);
    void endEditing();
    void setChars(std::u32string chars);
    void replaceChars(std::size_t location, std::size_t length, std::u32string with);
    void willMoveToWindow(Window* newWindow) override;
    void clearText();

    // The characters the editor works on (bullets in a secure field).
    std::u32string m_chars;
    // A secure field's text, wiped on every change, clearing and destruction.
    core::SecretBuffer<char32_t> m_secret;
    std::string m_placeholder;
    std::string m_marked;
    gfx::Font m_font;
    gfx::Color m_textColor;
    TextAlignment m_alignment = TextAlignment::Left;
    TextBorderStyle m_border = TextBorderStyle::None;
    TextFieldViewMode m_clearMode = TextFieldViewMode::Never;
    TextFieldViewMode m_leftMode = TextFieldViewMode::Never;
    TextFieldViewMode m_rightMode = TextFieldViewMode::Never;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKey = ReturnKeyType::Default;
    KeyboardAppearance m_keyboardAppearance = KeyboardAppearance::Default;
    TextAutocorrectionType m_autocorrection = TextAutocorrectionType::Default;
    TextAutocapitalizationType m_autocapitalization = TextAutocapitalizationType::Sentences;
    gfx::Image m_backgroundImage;
    gfx::Color m_placeholderColor{0.7f, 0.7f, 0.7f, 1};
    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    std::shared_ptr<Button> m_clearButton;
    WeakRef<TextFieldDelegate> m_delegate;
    std::uint64_t m_revision = 0; // counts changes of the text
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    float m_scroll = 0; // horizontal scroll of the text, points
    bool m_editing = false;
    bool m_secure = false;
    bool m_clearsOnBegin = false;
    bool m_adjusts = false;
    bool m_caretOn = true;
    float m_minFontSize = 0;
    core::Timer m_blink;
};

// UTF-8 <-> code points (invalid bytes become U+FFFD).
std::u32string toChars(const std::string& utf8);
std::string fromChars(std::u32string_view chars);

} // namespace ui
