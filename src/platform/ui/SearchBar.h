#pragma once
#include "platform/gfx/Image.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class SearchBar;

// All optional. Calls come from the user's typing and taps, not from setText.
class SearchBarDelegate : public Trackable {
public:
    virtual bool searchBarShouldBeginEditing(SearchBar& bar) {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidBeginEditing(SearchBar& bar) { (void)bar; }
    virtual bool searchBarShouldEndEditing(SearchBar& bar) {
        (void)bar;
        return true;
    }
    virtual void searchBarTextDidEndEditing(SearchBar& bar) { (void)bar; }
    // After every edit, with the new text.
    virtual void textDidChange(SearchBar& bar, const std::string& text) {
        (void)bar;
        (void)text;
    }
    virtual bool shouldChangeTextInRange(SearchBar& bar, TextRange range, const std::string& replacement) {
        (void)bar;
        (void)range;
        (void)replacement;
        return true;
    }
    // Return in the field.
    virtual void searchBarSearchButtonClicked(SearchBar& bar) { (void)bar; }
    virtual void searchBarCancelButtonClicked(SearchBar& bar) { (void)bar; }
};

// A bar with a rounded search field (a magnifier, the placeholder, a clear
// button while editing) and, when asked for, a "取消" button at its right;
// usually (0, 0, 320, 44) as a table's header.
class SearchBar : public View, private TextFieldDelegate {
public:
    explicit SearchBar(const Rect& frame = Rect(0, 0, 320, 44));
    ~SearchBar() override;

    std::string text() const { return m_field->text(); }
    // Programmatic: the delegate is not told.
    void setText(const std::string& t) { m_field->setText(t); }
    const std::string& placeholder() const { return m_field->placeholder(); }
    void setPlaceholder(const std::string& p) { m_field->setPlaceholder(p); }
    // A line above the field; a bar shows it only when it is taller than 44.
    const std::string& prompt() const { return m_prompt; }
    void setPrompt(const std::string& p);

    BarStyle barStyle() const { return m_style; }
    void setBarStyle(BarStyle s);
    const std::optional<gfx::Color>& tintColor() const { return m_tint; }
    void setTintColor(std::optional<gfx::Color> c);
    void setBackgroundImage(const gfx::Image& img);

    bool showsCancelButton() const { return m_showsCancel; }
    void setShowsCancelButton(bool show, bool animated = false);

    // Recorded on the field, as on any text field.
    TextAutocorrectionType autocorrectionType() const { return m_field->autocorrectionType(); }
    void setAutocorrectionType(TextAutocorrectionType t) { m_field->setAutocorrectionType(t); }
    TextAutocapitalizationType autocapitalizationType() const { return m_field->autocapitalizationType(); }
    void setAutocapitalizationType(TextAutocapitalizationType t) { m_field->setAutocapitalizationType(t); }
    KeyboardType keyboardType() const { return m_field->keyboardType(); }
    void setKeyboardType(KeyboardType k) { m_field->setKeyboardType(k); }

    SearchBarDelegate* delegate() const { return m_delegate.get(); }
    // Not owned; a delegate that is gone is no longer called.
    void setDelegate(SearchBarDelegate* d) { m_delegate = d; }

    // The keyboard goes to the field.
    bool becomeFirstResponder() override { return m_field->becomeFirstResponder(); }
    bool resignFirstResponder() override { return m_field->resignFirstResponder(); }
    bool isEditing() const { return m_field->isEditing(); }

    TextField& textField() { return *m_field; }
    // The cancel button (null while it is not shown).
    View* cancelButton() const;

    void layoutSubviews() override;
    void drawRect(const Rect& rect) override;

private:
    bool textFieldShouldBeginEditing(TextField& f) override;
    void textFieldDidBeginEditing(TextField& f) override;
    bool textFieldShouldEndEditing(TextField& f) override;
    void textFieldDidEndEditing(TextField& f) override;
    bool shouldChangeCharactersInRange(TextField& f, TextRange range, const std::string& replacement) override;
    bool textFieldShouldReturn(TextField& f) override;
    void cancelTapped();

    std::shared_ptr<TextField> m_field;
    std::shared_ptr<View> m_cancel;
    std::string m_prompt;
    BarStyle m_style = BarStyle::Default;
    std::optional<gfx::Color> m_tint;
    gfx::Image m_image;
    bool m_showsCancel = false;
    WeakRef<SearchBarDelegate> m_delegate;
};

} // namespace ui
