// Every widget on the two backgrounds of the system's themes, written as PNG
// snapshots for a person to look at ($QPV_SNAPSHOT_DIR, else the build tree).
#include "WidgetTestSupport.h"

#include "platform/core/DateTime.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Label.h"
#include "widgets/CUCustomSwitch.h"
#include "widgets/QPVCMyComboxView.h"
#include "widgets/QPVCMyDateView.h"
#include "widgets/MCUnit.h"
#include "widgets/SelectInputField.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs six widget tests once per theme, with the bool parameter choosing the dark or the light
// background. Each test builds a themed screen, sets up its widgets, drives some of them with
// taps, and ends in expectSnapshot, which draws and saves the picture. The text and layout checks
// before a snapshot only show that the widgets reached the intended state; how they look is left
// to the person viewing the PNG. Focusing a numeric field calls back into TestScreen, which picks
// and shows the shared keyboard, so fields must be configured before they are tapped.
class WidgetGallery : public WidgetTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        ui::ActionSheet::resetAll();
        WidgetTest::TearDown();
    }
    bool black() const { return GetParam(); }
    std::string theme() const { return black() ? "black" : "white"; }

    // Replaces the background that TestScreen's constructor sets, so the parameter decides the
    // colour in both themes.
    std::shared_ptr<TestScreen> themedScreen() {
        auto s = makeScreen();
        s->setBackgroundColor(black() ? gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D)
                                      : gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
        return s;
    }
    void label(ui::View& parent, const ui::Rect& r, const std::string& text) {
        auto l = std::make_shared<ui::Label>(r);
        l->setText(text);
        l->setFont(gfx::Font::systemFont(14));
        // The text colour is the opposite of the background, so that captions stay readable in
        // either theme.
        l->setTextColor(black() ? gfx::Color::white() : gfx::Color::black());
        parent.addSubview(l);
    }
    // Draws the pending state first, so the saved picture shows the latest changes. The ASSERT
    // leaves only this helper, not the calling test, so code after a call still runs when no path
    // came back.
    void expectSnapshot(const std::string& name) {
        display();
        const std::string path = snapshot(name);
        ASSERT_FALSE(path.empty());
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
};

TEST_P(WidgetGallery, FieldsAndTheNumberKeyboard) {
    auto s = themedScreen();
    label(*s, {10, 6, 70, 29}, "证券代码");
    auto code = s->addField({80, 6, 125, 29}, 6);
    code->placeholder = "输入代码";
    auto formula = s->addField({215, 6, 95, 29}, 8);
    formula->setResultFromFormula(std::string("1+1"));
    label(*s, {10, 42, 70, 29}, "委托价格");
    auto price = s->addField({80, 42, 125, 29}, 8);
    price->setNewFloatValue(12.5f);
    auto right = s->addField({215, 42, 95, 29}, 8);
    right->textAlignment = 2;
    right->setNewIntValue(1000);
    label(*s, {10, 78, 70, 29}, "交易密码");
    auto pass = s->addField({80, 78, 125, 29}, 6);
    pass->isPasswd = true;
    // Four characters in a password field, which the check for "****" below relies on.
    pass->setNewString(std::string("1234"));
    auto off = s->addField({215, 78, 95, 29}, 8);
    off->setNewIntValue(5);
    off->setEnabled(false);
    auto select = SelectInputField::make({10, 114, 140, 29});
    select->addsPossibility({"买入", "卖出"}, "方向");
    s->addSubview(select);
    auto chosen = SelectInputField::make({160, 114, 150, 29});
    chosen->addPossibility("深圳 A股", core::Decimal(2));
    chosen->selectOptionFromName("深圳 A股");
    s->addSubview(chosen);

    // The code field focused, typed on the keyboard.
    tap(*code);
    advance(0.5);
    // The fixture releases the shared keyboard before each test, so one found here comes from the
    // tap above: the focus handler fetched it, gave it the field and showed it.
    auto kb = NumberKeyboard::existingKeyboard();
    ASSERT_TRUE(kb && !kb->isHidden());
    // One press of the 600 key and three of 0 give "600" + "000" = "600000", exactly the six
    // characters this field was given as its length.
    press(kb->button600);
    press(kb->button0);
    press(kb->button0);
    press(kb->button0);
    advance(0.5);
    EXPECT_EQ(code->valueStr(), "600000");
    EXPECT_TRUE(findText("600000"));
    EXPECT_TRUE(findText("****"));
    EXPECT_TRUE(findText("确定"));
    expectSnapshot("widgets_" + theme() + "_fields_keyboard");
}

TEST_P(WidgetGallery, Switches) {
    auto s = themedScreen();
    int y = 20;
    // Two rows, on at y = 20 and off at y = 80, each with a captioned knob on the left and a plain
    // one on the right.
    for (bool state : {true, false}) {
        // y is an int, and a braced initializer rejects the narrowing to float without the cast.
        auto sw = CUCustomSwitch::make({20, static_cast<float>(y), 120, 38});
        sw->setOnText("ON");
        sw->setOffText("OFF");
        sw->setTextColor(gfx::Color::white());
        sw->setOn(state);
        s->addSubview(sw);
        // As the settings screens have them: the knob carries no text.
        auto plain = CUCustomSwitch::make({180, static_cast<float>(y), 120, 38});
        plain->setOnText("ON");
        plain->setOffText("OFF");
        plain->setSliderTextColor(gfx::Color::clear());
        plain->setOn(state);
        s->addSubview(plain);
        y += 60;
    }
    EXPECT_TRUE(findText("OFF"));
    expectSnapshot("widgets_" + theme() + "_switches");
}

TEST_P(WidgetGallery, PhoneKeyboardWithTheSignKey) {
    auto s = themedScreen();
    // Must be set before the tap: the focus handler copies it into g_type just before it shows the
    // keyboard. The default of 1 would not ask for the phone layout checked below.
    s->keyboardKind = 0;
    auto f = s->addField({80, 44, 160, 29}, 11);
    f->placeholder = "手机号码";
    f->setAllowNegativeValues(true);
    tap(*f);
    advance(0.5);
    auto kb = NumberKeyboard::existingKeyboard();
    ASSERT_TRUE(kb);
    EXPECT_EQ(kb->layoutName(), NumberKeyboard::kLayoutPhone);
    expectSnapshot("widgets_" + theme() + "_phone_keyboard");
}

TEST_P(WidgetGallery, UnitKeys) {
    auto s = themedScreen();
    // Builds a unit from a dictionary. The factor is passed as a string, while the multiplier is a
    // number and is nonzero only for the combined unit.
    auto unit = [](const char* name, const char* factor, const char* label, int multiplier) {
        core::PlistValue d = core::PlistValue::makeDict();
        d.set("name", name);
        d.set("toBaseFactor", factor);
        d.set("label", label);
        d.set("nonBase10Multiplier", multiplier);
        return MCUnit::make(d, "gallery");
    };
    auto share = unit("share", "1", "股", 0);
    auto lot = unit("lot", "100", "手", 0);
    auto both = unit("lotshare", "1", "手+股", 100);
    // The braced list copies the shared pointers, not the units, so the base is set on the same
    // three objects the field receives below. The share unit is its own base.
    for (auto& u : {share, lot, both})
        u->setBaseUnit(share);
    auto f = s->addField({80, 44, 160, 29}, 10);
    f->setUnits({share, lot, both});
    tap(*f);
    advance(0.5);
    auto kb = NumberKeyboard::existingKeyboard();
    // One key per unit given to the field. This is an ASSERT because the rest of the test makes no
    // sense with another layout.
    ASSERT_EQ(kb->unitButtons().size(), 3u);
    press(kb->button5);
    advance(0.5);
    EXPECT_TRUE(findText("手+股"));
    expectSnapshot("widgets_" + theme() + "_unit_keys");
}

TEST_P(WidgetGallery, SelectionPopUp) {
    auto s = themedScreen();
    auto select = SelectInputField::make({60, 100, 200, 29});
    select->title = "选择市场";
    // Only the first entry names std::pair; it fixes the element type for the bare braces after
    // it.
    for (auto [name, v] : {std::pair{"上海 A股", 1}, {"深圳 A股", 2}, {"创业板", 3}, {"基金", 4}})
        select->addPossibility(name, core::Decimal(v));
    // Chosen before the list opens, so the snapshot is taken with a current choice already made.
    select->selectOptionFromName("深圳 A股");
    s->addSubview(select);
    tap(*select);
    advance(0.5);
    EXPECT_TRUE(findText("选择市场"));
    expectSnapshot("widgets_" + theme() + "_selection_popup");
}

TEST_P(WidgetGallery, ListAndDateChoosers) {
    auto s = themedScreen();
    auto list = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    list->setTitle("服务器地址选择");
    list->SetCombox(0, {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4"}, 1);
    s->addSubview(list);
    expectSnapshot("widgets_" + theme() + "_list_chooser");
    // Clears the first chooser away, sheet and view, so that it can't show up in the date
    // chooser's snapshot.
    ui::ActionSheet::resetAll();
    list->removeFromSuperview();

    auto date = QPVCMyDateView::make(ui::Application::shared().mainScreenBounds());
    date->setTitle("查询起始日期");
    // A fixed date keeps the picture the same from run to run and gives the year that the text
    // check looks for.
    date->SetDatePicker(1, core::DateTime::fromDate(2024, 3, 9).toTime());
    s->addSubview(date);
    EXPECT_TRUE(findText("2024年"));
    expectSnapshot("widgets_" + theme() + "_date_chooser");
}

// Bool() yields false and then true, so the names end in White and Black, as in
// Themes/WidgetGallery.Switches/Black.
INSTANTIATE_TEST_SUITE_P(Themes, WidgetGallery, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "Black" : "White"); });

} // namespace
