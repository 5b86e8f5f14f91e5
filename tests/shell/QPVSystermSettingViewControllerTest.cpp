// The quote settings screen from the home grid: the copies loaded from and
// written back to the parameter store, switches, list and colour choices,
// and the reset.
#include "HomeFixture.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ActionSheet.h"
#include "shell/QPVColorSetSheet.h"
#include "shell/QPVNetMonitor.h"
#include "shell/QPVSystermSettingViewController.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

// Reaches the settings screen by taps from the home grid and reads the parameter store behind it.
// The screen edits its own copies, and Leave pops it, which is when those copies reach the store.
// Teardown clears the open sheets and the chosen network monitor, because both are global and
// would carry over into the next test.
class QuoteSettings : public HomeTest {
protected:
    void tearDownPlatform() override {
        ui::ActionSheet::resetAll();
        g_NetChoosed.reset();
        HomeTest::tearDownPlatform();
    }
    QPVCHqDataBufferArray_Gvu& Store() { return *g_pDefStyle->m_pParam; }
    QPVSystermSettingViewController* Screen() {
        return dynamic_cast<QPVSystermSettingViewController*>(TopScreen());
    }
    // A failed ASSERT ends this helper and not the test that called it.
    void Open() {
        TapCell("系统设置");
        ASSERT_TRUE(tapText("行情设置"));
        display();
        ASSERT_TRUE(Screen());
    }
    void Leave() {
        g_navigationController->popViewControllerAnimated(false);
        display();
    }
    // GetValue gives null for a key that was never written. The marker keeps that apart from a key
    // stored with empty text.
    std::string Stored(const char* key) {
        const char* v = Store().GetValue(key);
        return v ? v : "(none)";
    }
    // The control of a row, brought on screen.
    template <class T> T* Control(int section, int row) {
        auto* s = Screen();
        // A tap goes to a place on the screen, so the row is scrolled into view first, without
        // animation so that its frame is final after display(). The control is the first subview
        // of the row's view, and asking for the wrong type gives null.
        s->m_tvMenu->scrollToRowAtIndexPath(ui::IndexPath(section, row), ui::TableViewScrollPosition::Middle,
                                            false);
        display();
        const auto& rows = *s->rowsOfSection(section);
        return dynamic_cast<T*>(rows[static_cast<std::size_t>(row)]->m_pView->subviews().front().get());
    }
    // Taps the middle of a button on the last visible sheet through the window, so the sheet's own
    // touch handling runs. The index is the sheet's button index, such as kOKIndex.
    void TapSheetButton(int index) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        ui::Rect r = sheets.back()->buttonFrameInWindow(index);
        tap(ui::Point(r.midX(), r.midY()));
    }
    // Null while no list is open, which the tests use to see whether a tap on a row opened one.
    QPVCMyComboxView* Chooser() {
        for (auto& v : Screen()->view()->subviews())
            if (auto* c = dynamic_cast<QPVCMyComboxView*>(v.get()))
                return c;
        return nullptr;
    }
};

TEST_F(QuoteSettings, StoredValuesLoadCheckedAndTheWriteBackSubsetIsSaved) {
    StartHome();
    auto& p = Store();
    p.SetGifUpColor({300, 0, 0}); // out of range: the fallback
    p.SetGifDownColor({1, 2, 3});
    p.SetReportSelType(7);         // outside 0..3: 1
    p.SetGifRightRate(1);          // no row, written back
    p.SetGifWanthead(1);           // no row, not written back
    p.SetValue("LIANBI", "9,9,9"); // read only
    p.SetGifClock(0);
    Open();
    auto* s = Screen();
    EXPECT_EQ(s->title(), "行情设置");
    EXPECT_EQ(s->m_nUpColor, 0xFF0000u);
    EXPECT_EQ(s->m_nDownColor, 0x010203u);
    EXPECT_EQ(s->m_nReportSelType, 1);
    EXPECT_EQ(s->m_strSelType, "1 选择框");
    EXPECT_EQ(s->m_nLianBi, 0x090909u);
    EXPECT_EQ(s->m_nParamBarBack, s->m_nBackColor);
    EXPECT_EQ(s->m_nClock, 0);
    // The store's own defaults for the sizes and the refresh interval.
    EXPECT_EQ(s->m_nFontSize, 18);
    EXPECT_EQ(s->m_nCommFontSize, 15);
    EXPECT_EQ(s->m_nReflashTime, 15);
    int sizes[4];
    for (int i = 0; i < 4; ++i)
        sizes[i] = s->m_tvMenu->numberOfRowsInSection(i);
    // The third section is the report list, which shrinks from 4 rows to 2 without the split list;
    // the fourth holds the 27 colours.
    EXPECT_EQ(std::vector<int>(sizes, sizes + 4), (std::vector<int>{12, 1, 4, 27}));
    EXPECT_TRUE(findText("分时K线设置"));
    EXPECT_TRUE(findText("键盘模式 数字/字母"));
    snapshot("quote_settings_top");

    // Leaving writes the checked copies and not what was loaded: the colour 300,0,0 comes back as
    // 255,0,0 and the selection type 7 as 1.
    Leave();
    EXPECT_EQ(Stored("UPCOLOR"), "255,0,0");
    EXPECT_EQ(Stored("ReportSelType"), "1");
    EXPECT_EQ(Stored("RATE"), "1");
    EXPECT_EQ(Stored("WANTHEAD"), "1");
    EXPECT_EQ(Stored("LIANBI"), "9,9,9");
    // The test never sets this colour, so the stored text is the default that the screen loaded
    // and wrote out.
    EXPECT_EQ(Stored("COMPANYCOLOR"), "255,192,0");
    // With no stored value the bar took the background colour on the screen, but that borrowed
    // colour is not saved as a value of its own.
    EXPECT_EQ(Stored("PARAMBACK"), "(none)");
    EXPECT_EQ(Stored("FONTSIZE"), "18");
    EXPECT_EQ(Stored("CLOCK"), "0");
    EXPECT_EQ(g_pDefStyle->m_UpColor, 0xFF0000u); // the style was built again
}

TEST_F(QuoteSettings, WithoutTheSplitListTheReportSectionHasTwoRows) {
    StartHome();
    // Set before Open, so that the screen finds it when it builds its rows.
    g_pSystermConfig->m_nOpenReportSplit = 0;
    Open();
    const auto& rows = Screen()->m_ayReportSetting;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->m_strName, "升序");
    // The flag identifies a row beyond this screen: the colour editor receives it as m_nColorID,
    // so a changed value breaks that link.
    EXPECT_EQ(rows[0]->m_nFlag, 0x20200u);
    EXPECT_EQ(rows[1]->m_nFlag, 0x40080201u);
    EXPECT_EQ(Screen()->m_ayColorSetting[26]->m_nFlag, 0x8001031Au);
}

TEST_F(QuoteSettings, SwitchesChangeTheirCopiesAndTheKeyboardAtOnce) {
    StartHome();
    g_keyType = 2;
    Open();
    auto* keyboard = Control<CUCustomSwitch>(0, 0);
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->isOn());
    tap(*keyboard);
    advance(0.5);
    // The copy and the global number the modes differently: switched off, the copy is 0 while
    // g_keyType is 1.
    EXPECT_EQ(Screen()->m_nKeyboard, 0);
    EXPECT_EQ(g_keyType, 1);
    EXPECT_EQ(Stored("Keyboard"), "(none)"); // the store waits for the screen to go

    auto* log = Control<CUCustomSwitch>(0, 10);
    tap(*log);
    advance(0.5);
    EXPECT_EQ(Screen()->m_nDebugInfo, 1);
    Leave();
    EXPECT_EQ(Stored("Keyboard"), "0");
    EXPECT_EQ(Stored("DebugInfo"), "1");
}

TEST_F(QuoteSettings, ListChoicesStoreTheNumberAndTheNetworkRowItsIndex) {
    StartHome();
    Store().SetRefreshTimer(7); // not one of the choices
    Open();
    auto* refresh = Control<ui::TextField>(0, 7);
    EXPECT_EQ(refresh->text(), "7");
    tap(*refresh);
    ASSERT_TRUE(Chooser());
    // 7 is shown as it was stored, but it matches no choice, so the list opens with nothing
    // selected instead of jumping to a neighbour.
    EXPECT_EQ(Chooser()->m_nSelectIndex, -1);
    EXPECT_FALSE(refresh->isFirstResponder());
    Chooser()->m_PickerView->selectRow(3, 0, false);
    TapSheetButton(QPVCMyComboxView::kOKIndex);
    // The choice reaches the row a moment after the sheet button is tapped, so the clock has to
    // move before the text is read.
    advance(0.11);
    EXPECT_EQ(refresh->text(), "30");
    // This row keeps the chosen number itself: picking index 3 gives 30. The network row below
    // keeps the index, so picking index 1 gives 1.
    EXPECT_EQ(Screen()->m_nReflashTime, 30);

    auto* size = Control<ui::TextField>(0, 5);
    tap(*size);
    ASSERT_TRUE(Chooser());
    EXPECT_EQ(Chooser()->m_nSelectIndex, 8); // "18"
    TapSheetButton(QPVCMyComboxView::kCancelIndex);
    advance(0.2);

    std::vector<std::string> kinds;
    auto token = core::NotificationCenter::defaultCenter().addObserver(
        net::Reachability::kChangedNotification,
        [&](const core::Notification& n) { kinds.push_back(n.userInfo.at("kind")); });
    auto* net = Control<ui::TextField>(1, 0);
    EXPECT_EQ(net->text(), "Internet");
    tap(*net);
    ASSERT_TRUE(Chooser());
    Chooser()->m_PickerView->selectRow(1, 0, false);
    TapSheetButton(QPVCMyComboxView::kOKIndex);
    advance(0.11);
    EXPECT_EQ(net->text(), "WIFI");
    EXPECT_EQ(Screen()->m_netChoosed, 1);
    ASSERT_TRUE(g_NetChoosed);
    EXPECT_EQ(g_NetChoosed->kind(), QPVNetMonitor::kWifi);
    // Comparing the whole list also checks the count: a second notification for the same choice
    // would fail here.
    EXPECT_EQ(kinds, std::vector<std::string>{"wifi"});
    Leave();
    EXPECT_EQ(Stored("NETCHOOSED"), "1");
    EXPECT_EQ(Stored("RefreshTimer"), "30");
}

TEST_F(QuoteSettings, ColourRowsOpenTheEditorAndTakeItsColour) {
    StartHome();
    Open();
    auto* up = Control<ui::TextField>(3, 3);
    ASSERT_TRUE(up);
    tap(*up);
    // This pointer is used again after the second tap on the row, so the screen has to keep one
    // editor and show it again, not build a new one each time.
    auto* panel = Screen()->pSubView.get();
    ASSERT_TRUE(panel->window());
    EXPECT_EQ(panel->m_nColorID, Screen()->m_ayColorSetting[3]->m_nFlag);
    EXPECT_EQ(panel->m_TextFieldR->text(), "255");
    snapshot("quote_settings_colour_editor");
    // Emptied first, so that the typed digits replace the old number instead of joining it. Blue
    // 128 is 0x80, which turns 0xFF0000 into 0xFF0080.
    panel->m_TextFieldB->setText("");
    tap(*panel->m_TextFieldB);
    typeText("128");
    TapSheetButton(QPVColorSetSheet::kOKIndex);
    advance(0.11);
    EXPECT_EQ(Screen()->m_nUpColor, 0xFF0080u);
    EXPECT_EQ(up->backgroundColor(), gfx::Color::fromRGB255(255, 0, 128));

    // "取消" leaves the colour as it was.
    tap(*up);
    panel->m_TextFieldG->setText("");
    tap(*panel->m_TextFieldG);
    typeText("9");
    TapSheetButton(QPVColorSetSheet::kCancelIndex);
    advance(0.2);
    EXPECT_EQ(Screen()->m_nUpColor, 0xFF0080u);
    display();
    snapshot("quote_settings_colours");
    Leave();
    EXPECT_EQ(Stored("UPCOLOR"), "255,0,128");
}

TEST_F(QuoteSettings, ResetShowsTheDefaultsAtOnceAndSavesThemOnLeaving) {
    StartHome();
    Store().SetGifFontSize(25);
    Store().SetGifClock(0);
    Store().SetGifUpColor({1, 1, 1});
    Open();
    EXPECT_EQ(Control<ui::TextField>(0, 5)->text(), "25");
    // Control() scrolled the table down to the font row; the reset row has to be back on screen
    // before it can be tapped.
    Screen()->m_tvMenu->setContentOffset(ui::Point(0, 0));
    display();
    ASSERT_TRUE(tapText("还原设置"));
    EXPECT_EQ(AlertText(), "已经还原到默认设置！！");
    auto* s = Screen();
    EXPECT_EQ(s->m_nFontSize, 18);
    EXPECT_EQ(s->m_nClock, 1);
    EXPECT_EQ(s->m_nUpColor, 0xFF0000u);
    EXPECT_EQ(Control<ui::TextField>(0, 5)->text(), "18");
    // 25 was stored above and the key is now gone: the reset removes the stored value, and the
    // default of 18 is written only when the screen is left.
    EXPECT_EQ(Stored("FONTSIZE"), "(none)");
    Leave();
    EXPECT_EQ(Stored("FONTSIZE"), "18");
    EXPECT_EQ(Stored("CLOCK"), "1");
    EXPECT_EQ(Stored("UPCOLOR"), "255,0,0");
}

TEST_F(QuoteSettings, BlackTheme) {
    // Set before the home starts, so that the home and the settings screen are both built in the
    // black theme.
    g_nQPVBlackTitle = 1;
    StartHome();
    Open();
    EXPECT_EQ(Screen()->view()->backgroundColor(), gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    snapshot("quote_settings_black");
}

} // namespace
