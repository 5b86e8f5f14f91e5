// The single-line editor: typing, the input method, keys, the clipboard, secure
// entry and the delegate's calls.
#include "platform/testing/UiTest.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <memory>

using namespace ui;

namespace {

// Runs a TextField in a window through simulated taps, typing, composition, keys and shortcuts,
// and checks its text, selection, editing state and the calls it makes. The fixture gives the
// shared field a delegate that writes its calls down as strings in order, so a test can compare a
// whole session with one list. Keys go to the field that holds the first responder, which is why a
// test taps a field before it types. Further delegates rewrite the text from inside the call,
// refuse to end editing, or are destroyed before their field.
class Recording : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowBegin = true;
    std::size_t maxLength = 100;
    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField& f) override { calls.push_back("didEnd " + f.text()); }
    // Works out the length after the edit: current length, less the characters replaced, plus
    // those inserted. Both sides count characters, not bytes, so "浦发" adds 2. With maxLength 3 and
    // "123" in the field, one more digit gives 3 - 0 + 1 = 4 and is refused. The subtraction is
    // unsigned and relies on the range lying inside the text.
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        calls.push_back("change " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + s + "'");
        return f.length() - r.length + toChars(s).size() <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return true;
    }
};

class TextFieldTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        // The base set-up runs before window() is used below.
        UiTest::setUpPlatform();
        field = std::make_shared<TextField>(Rect(10, 40, 200, 31));
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setDelegate(&d);
        window().addSubview(field);
    }
    std::shared_ptr<TextField> field;
    // The field holds a plain pointer to this. As the later member it is destroyed before field,
    // so a field has to survive the loss of its delegate.
    Recording d;
};

} // namespace

TEST_F(TextFieldTest, TypingAndInputMethodGoThroughShouldChange) {
    tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(field->isEditing());
    typeText("ab");
    // A Chinese composition is shown but not yet part of the text.
    composeText("pufa");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->markedText(), "pufa");
    commitText("浦发");
    EXPECT_EQ(field->text(), "ab浦发");
    EXPECT_EQ(field->markedText(), "");
    // The caret counts characters: "ab浦发" is four of them, although it takes eight bytes in UTF-8.
    EXPECT_EQ(field->caretPosition(), 4u);
    // Two steps left take the caret from 4 to 2, between "b" and "浦", so Backspace deletes the
    // character at index 1.
    pressKey(Key::Left);
    pressKey(Key::Left);
    pressKey(Key::Backspace); // removes "b"
    EXPECT_EQ(field->text(), "a浦发");
    pressKey(Key::End);
    pressKey(Key::Left, /*shift=*/true); // selects "发"
    typeText("X");
    EXPECT_EQ(field->text(), "a浦X");
    // Each typed key is one change, the committed phrase is a single change, and the composition
    // before it leaves no entry. A deletion is a range of length 1 with an empty string; typing
    // over a selection replaces that range in one call.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"shouldBegin", "didBegin", "change 0,0 'a'", "change 1,0 'b'",
                                                 "change 2,0 '浦发'", "change 1,1 ''", "change 2,1 'X'"}));
}

TEST_F(TextFieldTest, DelegateCanRefuseAnEdit) {
    d.maxLength = 3;
    tap(*field);
    int changed = 0;
    // Counts accepted edits only: of the five keys typed next, "4" and "5" are refused and must
    // not raise the event.
    field->addTarget(ControlEventEditingChanged, [&](Control&, const Event*) { ++changed; });
    typeText("12345");
    EXPECT_EQ(field->text(), "123");
    EXPECT_EQ(changed, 3);
    // The phrase is refused as a whole: 3 + 2 = 5 is over the limit, and nothing of it is
    // inserted.
    commitText("浦发"); // would make five
    EXPECT_EQ(field->text(), "123");
    // Programmatic text is not an edit: no delegate call, no action.
    d.calls.clear();
    field->setText("ok");
    EXPECT_TRUE(d.calls.empty());
    EXPECT_EQ(changed, 3);
}

TEST_F(TextFieldTest, RefusedBeginStillLetsTheScreenActOnTheTap) {
    d.allowBegin = false;
    int taps = 0;
    // The action has to arrive even though editing is refused, so a screen can open something of
    // its own when the field is tapped.
    field->addTarget(ControlEventTouchUpInside, [&](Control&, const Event*) { ++taps; });
    tap(*field);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFirstResponder());
    // No field holds the first responder here, so the key must not reach this one.
    typeText("x");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, LostFocusOfTheOldFieldRunsBeforeTheNewOneGains) {
    auto other = std::make_shared<TextField>(Rect(10, 100, 200, 31));
    Recording d2;
    other->setDelegate(&d2);
    window().addSubview(other);
    // Both fields write into this one list, because the order between two objects is what is being
    // checked.
    std::vector<std::string> order;
    field->addTarget(ControlEventEditingDidEnd, [&](Control&, const Event*) { order.push_back("end first"); });
    other->addTarget(ControlEventEditingDidBegin, [&](Control&, const Event*) { order.push_back("begin second"); });
    tap(*field);
    typeText("1");
    tap(*other);
    EXPECT_EQ(order, (std::vector<std::string>{"end first", "begin second"}));
    // The text is read at the moment of the call, so the entry also shows that the old field still
    // had its "1" when it ended editing.
    EXPECT_EQ(d.calls.back(), "didEnd 1");
    EXPECT_TRUE(other->isEditing());
    EXPECT_FALSE(field->isEditing());
    // Return asks the delegate; resigning ends editing.
    pressKey(Key::Return);
    EXPECT_EQ(d2.calls.back(), "return");
    EXPECT_TRUE(other->resignFirstResponder());
    EXPECT_FALSE(other->isEditing());
}

TEST_F(TextFieldTest, ClipboardAndSecureEntry) {
    tap(*field);
    typeText("secret");
    pressShortcut('a');
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 6}));
    pressShortcut('c');
    // End drops the selection and puts the caret after the text. Without it the paste would
    // replace the selected "secret" and leave the text unchanged.
    pressKey(Key::End);
    pressShortcut('v');
    EXPECT_EQ(field->text(), "secretsecret");
    pressShortcut('a');
    pressShortcut('x');
    EXPECT_EQ(field->text(), "");
    pressShortcut('v');
    // Twelve characters come back, not six, which shows that the cut replaced the copied "secret"
    // on the clipboard.
    EXPECT_EQ(field->text(), "secretsecret");

    // A secure field shows bullets and never gives its text to the clipboard.
    auto pw = std::make_shared<TextField>(Rect(10, 100, 200, 31));
    pw->setSecureTextEntry(true);
    window().addSubview(pw);
    tap(*pw);
    typeText("pw1");
    pressShortcut('a');
    pressShortcut('c');
    pressShortcut('x');
    // The text is still whole after the cut shortcut, so a secure field refuses the deletion as
    // well as the copy.
    EXPECT_EQ(pw->text(), "pw1");
    EXPECT_FALSE(findText("pw1"));
    // One bullet for each character typed.
    EXPECT_TRUE(findText("\u25CF\u25CF\u25CF"));
    // Paste into it still works; what is pasted is the other field's text.
    pressKey(Key::End);
    pressShortcut('v');
    EXPECT_EQ(pw->text(), "pw1secretsecret");
    // Edits in the middle of the hidden text, and switching the mask off and on.
    pw->setText("abcd");
    // A caret between "b" and "c". Typing gives "ab中cd" with the caret at 3, Left moves it to 2,
    // and Backspace then removes "b". The mask must keep positions in characters for this to hit
    // the right one.
    pw->setSelectedRange({2, 0});
    typeText("中");
    pressKey(Key::Left);
    pressKey(Key::Backspace);
    EXPECT_EQ(pw->text(), "a中cd");
    EXPECT_EQ(pw->length(), 4u);
    pw->setSecureTextEntry(false);
    EXPECT_TRUE(findText("a中cd"));
    // Masking changes only what is drawn; the stored text has to come through both switches
    // unchanged.
    pw->setSecureTextEntry(true);
    EXPECT_EQ(pw->text(), "a中cd");
    EXPECT_FALSE(findText("a中cd"));
    pw->setText({});
    EXPECT_EQ(pw->text(), "");
}

TEST_F(TextFieldTest, PlaceholderClearButtonAndSideViews) {
    field->setPlaceholder("请输入代码");
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    auto left = std::make_shared<View>(Rect(0, 0, 30, 20));
    field->setLeftView(left);
    field->setLeftViewMode(TextFieldViewMode::Always);
    display();
    auto ph = findText("请输入代码");
    ASSERT_TRUE(ph);
    // The field starts at x 10 and its left view is 30 wide, so the placeholder may not begin
    // before 40.
    EXPECT_GE(ph->rect.minX(), 10 + 30);
    EXPECT_EQ(left->superview(), field.get());

    tap(*field);
    typeText("600000");
    EXPECT_FALSE(findText("请输入代码"));
    display();
    // The clear button sits at the right; tapping it empties the field.
    Rect clear = field->clearButtonRectForBounds(field->bounds());
    // The button's rectangle is in the field's own coordinates while tap takes a window point; a
    // null view in the conversion stands for the window.
    tap(field->convertPointToView(Point(clear.midX(), clear.midY()), nullptr));
    EXPECT_EQ(field->text(), "");
    // Clearing must not cost the field its focus, so the user can type on at once.
    EXPECT_TRUE(field->isEditing());
}

namespace {
// The forms' pattern: the delegate applies the edit itself, or trims or
// extends the text, may end editing from inside the call, and answers as given.
class SelfApplying : public TextFieldDelegate {
public:
    // The first mode answers false because it has already made the edit. The other three answer
    // true after changing the text or ending editing, so the field meets a state that differs from
    // the one it asked about.
    enum class Mode { ApplyAndRefuse, ShortenAndAccept, ExtendAndAccept, AcceptAndEnd } mode = Mode::ApplyAndRefuse;
    std::size_t limit = 6;
    bool allowEnd = true;
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        std::u32string t = toChars(f.text());
        switch (mode) {
        case Mode::ApplyAndRefuse:
            t.replace(r.location, r.length, toChars(s));
            f.setText(fromChars(t.substr(0, limit)));
            // Tests the length before the cut, so an insertion that overshoots the limit ends
            // editing as well as one that meets it exactly.
            if (t.size() >= limit)
                f.resignFirstResponder();
            return false;
        case Mode::ShortenAndAccept:
            f.setText(fromChars(t.substr(0, 1)));
            // With "600000" and the caret at 6, the text is now one character long, so the range
            // passed to this call lies beyond its end.
            return true;
        case Mode::ExtendAndAccept:
            // The typed text is already in place when this answers true; inserting it once more
            // would turn "601" into "6011".
            f.setText(fromChars(t) + s);
            return true;
        case Mode::AcceptAndEnd:
            f.resignFirstResponder();
            return true;
        }
        return true;
    }
    // When this answers false, resignFirstResponder fails and the field goes on editing.
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
};
} // namespace

TEST_F(TextFieldTest, ADelegateThatEditsTheTextItselfIsNotUndoneOrDoubled) {
    SelfApplying self;
    field->setDelegate(&self);
    struct Case {
        SelfApplying::Mode mode;
        std::string start, typed, expected;
        bool stillEditing;
    };
    // In the second row "1" makes six characters and ends editing, so "2" reaches no field and the
    // result is "600001". In the last row editing ends inside the call, yet the accepted "1" is
    // still inserted.
    const Case cases[] = {
        {SelfApplying::Mode::ApplyAndRefuse, "600", "01", "60001", true},
        // Reaching the limit ends editing from inside the call.
        {SelfApplying::Mode::ApplyAndRefuse, "60000", "12", "600001", false},
        {SelfApplying::Mode::ShortenAndAccept, "600000", "1", "6", true},
        {SelfApplying::Mode::ExtendAndAccept, "60", "1", "601", true},
        {SelfApplying::Mode::AcceptAndEnd, "60", "1", "601", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + " + " + c.typed);
        self.mode = c.mode;
        field->setText(c.start);
        // Some rows end editing, so the row after them must tap to start again.
        if (!field->isEditing())
            tap(*field);
        ASSERT_TRUE(field->isEditing());
        // In the middle of the text too: the range is taken again after the call.
        typeText(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(field->isEditing(), c.stillEditing);
        // A delegate that shortens the text must not leave the caret behind: after "600000"
        // becomes "6", position 6 would be out of range.
        EXPECT_LE(field->caretPosition(), field->length());
        if (!c.stillEditing) {
            // The caret no longer blinks once editing ended.
            EXPECT_FALSE(field->caretVisible());
            // A blink timer left running would have time to show the caret again.
            advance(2.0);
            EXPECT_FALSE(field->caretVisible());
        }
    }
    field->setText("123456");
    tap(*field);
    field->setSelectedRange({3, 0});
    self.mode = SelfApplying::Mode::ShortenAndAccept;
    typeText("9");
    EXPECT_EQ(field->text(), "1");
    pressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "1");
}

TEST_F(TextFieldTest, AFieldThatRefusesToEndEditingLetsGoOfTheKeysWhenItLeavesTheWindow) {
    SelfApplying self;
    self.allowEnd = false;
    // This mode would add any key that still arrived, so an empty text at the end proves that none
    // did.
    self.mode = SelfApplying::Mode::ExtendAndAccept;
    field->setDelegate(&self);
    tap(*field);
    ASSERT_TRUE(field->isEditing());
    EXPECT_FALSE(field->resignFirstResponder());
    // A table reload drops the cell that holds the field.
    field->removeFromSuperview();
    // Leaving the window ends editing even though the delegate has just refused the same request.
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(field->isFirstResponder());
    typeText("1");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, PlaceholderColourAndRecordedProperties) {
    // The rest of the test also shows that a field without a delegate accepts typing.
    field->setDelegate(nullptr);
    field->setPlaceholder("输入新密码");
    const gfx::Color blue = gfx::Color::fromRGB255(0x3B, 0x79, 0xED);
    field->setPlaceholderColor(blue);
    auto shown = findText("输入新密码");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->color, blue);
    // Recorded for the screens that set them; typing is never corrected.
    field->setKeyboardAppearance(KeyboardAppearance::Alert);
    field->setAutocorrectionType(TextAutocorrectionType::No);
    field->setAutocapitalizationType(TextAutocapitalizationType::None);
    field->setBackground(gfx::Image::named("QPVBaseTextFieldClearBG.png"));
    EXPECT_EQ(field->keyboardAppearance(), KeyboardAppearance::Alert);
    EXPECT_EQ(field->autocorrectionType(), TextAutocorrectionType::No);
    EXPECT_TRUE(field->background());
    tap(*field);
    typeText("abc def");
    EXPECT_EQ(field->text(), "abc def");
}

namespace {
class EndCounter : public TextFieldDelegate {
public:
    void textFieldDidEndEditing(TextField&) override { ++ended; }
    int ended = 0;
};
} // namespace

TEST_F(TextFieldTest, AFieldOutlivingItsDelegateNoLongerCallsIt) {
    auto own = std::make_shared<TextField>(Rect(10, 40, 200, 30));
    window().addSubview(own);
    // Owned here and not by the field, so the test can destroy the delegate while the field stays
    // in the window.
    auto gone = std::make_unique<EndCounter>();
    own->setDelegate(gone.get());
    tap(*own);
    typeText("600000");
    gone.reset(); // the screen went; its field is still on show
    // Destroying the delegate clears the field's pointer to it, with no call to setDelegate.
    EXPECT_EQ(own->delegate(), nullptr);
    // With the delegate gone the edit is accepted and editing may end, as for a field that never
    // had one.
    typeText("1");
    EXPECT_TRUE(own->resignFirstResponder());
    EXPECT_EQ(own->text(), "6000001");
}
