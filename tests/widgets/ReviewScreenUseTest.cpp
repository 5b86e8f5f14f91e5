// The widgets as a trading screen uses them: a view controller that adopts the
// numeric-field and list-chooser protocols at once hears the focus and confirm
// messages through the responder chain, drives the shared keyboard, and gets
// the chooser's answer, on which it presets its code field.
#include "WidgetTestSupport.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/ViewController.h"
#include "widgets/QPVCMyComboxView.h"

#include <gtest/gtest.h>

namespace {

// A controller that takes both roles, field delegate and chooser delegate, and logs each message
// so the test can check their order. Focus shows the keyboard, confirm or loss hides it, and a
// pick from the chooser ends up in the code field.
class OrderScreen : public ui::ViewController, public NumberInputFieldDelegate, public QPVMyComboxSelect {
public:
    // Null until the view is loaded, since viewDidLoad() creates it.
    std::shared_ptr<NumberInputField> codeField;
    std::vector<std::string> heard;
    int changes = 0;

    void viewDidLoad() override {
        codeField = NumberInputField::make(ui::Rect(25, 45, 125, 29));
        codeField->numOfLength = 6;
        codeField->setTag(990);
        codeField->setDelegate(this);
        view()->addSubview(codeField);
    }
    void inputFieldGainedFocus(MCInputField*) override {
        heard.push_back("gained");
        // Must come before sharedKeyboard(), which picks the layout from it when it has to create
        // the keyboard. The active field is likewise set before the keyboard is shown.
        g_type = 1;
        auto kb = NumberKeyboard::sharedKeyboard();
        kb->setActiveField(codeField);
        kb->showForView(view().get());
    }
    void inputFieldLostFocus(MCInputField*) override {
        heard.push_back("lost");
        NumberKeyboard::sharedKeyboard()->hide();
    }
    void pressMakeSureButton(MCInputField*) override {
        heard.push_back("confirm");
        // Hiding is enough here: the field loses focus once the keyboard has slid out, which is
        // why "lost" follows "confirm" in the log.
        NumberKeyboard::sharedKeyboard()->hide();
    }
    void inputFieldDidChangeValue(NumberInputField*) override { ++changes; }
    void OnComboxSel(std::uint32_t id, std::int32_t row, const std::string& text) override {
        heard.push_back("picked " + std::to_string(id) + "/" + std::to_string(row));
        // A preset counts as a change of value, so this also raises the change count.
        codeField->setNewString(text);
    }
};

class ReviewScreenUseTest : public WidgetTest {
protected:
    void TearDown() override {
        // Sheets are reached through static calls and not through the test's window, so one left
        // open could carry over into the next test.
        ui::ActionSheet::resetAll();
        WidgetTest::TearDown();
    }
};

TEST_F(ReviewScreenUseTest, ControllerHearsFocusConfirmAndTheChooser) {
    auto screen = std::make_shared<OrderScreen>();
    // Asking for the view loads it, and that makes codeField valid for the tap below.
    screen->view()->setFrame(ui::Rect(0, 64, 320, 416));
    window().addSubview(screen->view());

    tap(*screen->codeField);
    advance(0.5);
    auto kb = NumberKeyboard::existingKeyboard();
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->view->superview(), screen->view().get());
    // 600 and three zeros make "600000", which fills the limit of 6 exactly.
    for (auto& k : {kb->button600, kb->button0, kb->button0, kb->button0})
        press(k);
    EXPECT_EQ(screen->codeField->valueStr(), "600000");
    press(kb->doOK);
    advance(0.5);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"gained", "confirm", "lost"}));
    EXPECT_TRUE(kb->isHidden());

    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->setDelegate(screen.get());
    // The first argument comes back as the id and the last is the row selected at the start.
    // Confirming without touching the list therefore reports "picked 1/1", the second entry.
    c->SetCombox(1, {"600036", "000001"}, 1);
    screen->view()->addSubview(c);
    // Drops the test's own reference, so the chooser has to stay alive without it until its answer
    // arrives.
    c.reset();
    const int before = screen->changes;
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    const ui::Rect ok = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
    tap(ui::Point(ok.midX(), ok.midY()));
    advance(0.2);
    EXPECT_EQ(screen->heard.back(), "picked 1/1");
    // The code is kept as text, so its leading zeros survive.
    EXPECT_EQ(screen->codeField->valueStr(), "000001");
    EXPECT_EQ(screen->codeField->stringRepresentation(), "000001");
    EXPECT_EQ(screen->changes, before + 1); // the preset is reported, which starts the inquiry
}

} // namespace
