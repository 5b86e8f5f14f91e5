#pragma once
// A stand-in screen for the widget tests: the content view of a screen that
// acts on its fields' messages the way the trading screens do (make the
// focused numeric field the keyboard's, show the keyboard in its view, hide it
// on lost focus and on confirm), and records what it heard.
#include "platform/testing/UiTest.h"
#include "platform/ui/View.h"
#include "widgets/NumberButton.h"
#include "widgets/NumberInputField.h"
#include "widgets/NumberKeyboard.h"

#include <memory>
#include <string>
#include <vector>

class TestScreen : public ui::View, public NumberInputFieldDelegate {
public:
    explicit TestScreen(const ui::Rect& frame) : ui::View(frame) {
        setBackgroundColor(gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
    }

    std::vector<std::string> events;
    // Recorded inside the handlers: whether the field already showed its new state.
    std::vector<bool> editingSeen;
    std::vector<bool> solidBorderSeen;
    int valueChanges = 0;
    bool focusNavigation = false;
    std::int8_t keyboardKind = 1; // what the screen sets g_type to on focus
    int nextCalls = 0, prevCalls = 0;
    std::vector<std::shared_ptr<NumberInputField>> fields;

    std::shared_ptr<NumberInputField> addField(const ui::Rect& frame, int length) {
        auto f = NumberInputField::make(frame);
        f->numOfLength = length;
        f->setDelegate(this);
        addSubview(f);
        fields.push_back(f);
        return f;
    }

    std::string name(MCInputField* f) const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].get() == f)
                return "f" + std::to_string(i);
        return "?";
    }
    void note(const std::string& what, MCInputField* f) {
        events.push_back(what + ":" + name(f));
        editingSeen.push_back(f->isEditing());
        solidBorderSeen.push_back(f->borderColor.has_value());
    }

    void inputFieldGainedFocus(MCInputField* f) override {
        note("gained", f);
        g_type = keyboardKind;
        if (auto* n = dynamic_cast<NumberInputField*>(f)) {
            auto kb = NumberKeyboard::sharedKeyboard();
            kb->setActiveField(std::static_pointer_cast<NumberInputField>(n->shared_from_this()));
            kb->showForView(this);
        }
    }
    void inputFieldLostFocus(MCInputField* f) override {
        note("lost", f);
        if (dynamic_cast<NumberInputField*>(f))
            NumberKeyboard::sharedKeyboard()->hide();
    }
    void pressMakeSureButton(MCInputField* f) override {
        note("confirm", f);
        NumberKeyboard::sharedKeyboard()->hide();
    }
    void inputFieldDidChangeValue(NumberInputField*) override { ++valueChanges; }
    bool implementsFocusFieldNavigation() const override { return focusNavigation; }
    void focusNextField() override { ++nextCalls; }
    void focusPrevField() override { ++prevCalls; }
};

// UiTest with the shared keyboard reset before and after each test.
class WidgetTest : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        NumberKeyboard::releseKeyboard();
        g_type = 1;
    }
    void tearDownPlatform() override {
        NumberKeyboard::releseKeyboard();
        g_type = 1;
        UiTest::tearDownPlatform();
    }

    // A screen's content view below the status and navigation bars.
    std::shared_ptr<TestScreen> makeScreen() {
        auto s = std::make_shared<TestScreen>(ui::Rect(0, 64, 320, 416));
        window().addSubview(s);
        return s;
    }

    // Press and release a key of the shared keyboard.
    void press(const std::shared_ptr<NumberButton>& key) {
        ASSERT_TRUE(key);
        tap(*key);
    }
};
