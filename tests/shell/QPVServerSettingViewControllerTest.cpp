// The server settings screens from the home grid: the stored choice, the
// switch, "确定" reconnecting both channels to the simulators, refused
// entries, and the list editor's delete, move and add.
#include "HomeFixture.h"

#include "base/QPVCommGlobals.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVServerListDeal.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "quotesim/Market.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"
#include "shell/QPVAddAndDelectServerIp.h"
#include "shell/QPVServerSettingViewController.h"
#include "shell/QPVSubAddServerIP.h"
#include "tradesim/TradeServer.h"

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

using List = QPVServerListDeal::StringList;

// The screens work on global indexes and on saved lists, so each test starts from a reset state.
// Checks on what was saved go through Stored(), checks on the choice in force read the globals.
class ServerSettings : public HomeTest {
protected:
    void setUpPlatform() override {
        HomeTest::setUpPlatform();
        QPVServerListDeal::InitAllState(0);
    }
    // Connections are closed before the simulators they lead to are destroyed. The clock and the
    // run loop then get their turn, and the base fixture goes last because both are still needed
    // until then.
    void tearDownPlatform() override {
        ui::ActionSheet::resetAll();
        QPVCCommDataManager::ResetAllComm();
        quote.reset();
        trade.reset();
        // Closed sockets linger on the one clock; let them finish.
        advance(30);
        core::RunLoop::processEvents();
        HomeTest::tearDownPlatform();
    }
    QPVServerSettingViewController* Screen() {
        return dynamic_cast<QPVServerSettingViewController*>(TopScreen());
    }
    QPVAddAndDelectServerIp* Editor() { return dynamic_cast<QPVAddAndDelectServerIp*>(TopScreen()); }
    void Open() {
        TapCell("系统设置");
        ASSERT_TRUE(tapText("服务器设置"));
        display();
        ASSERT_TRUE(Screen());
    }
    // Replaces the text as a user would: the field is emptied, tapped for focus and then typed
    // into.
    void Type(ui::TextField& f, const std::string& text) {
        f.setText("");
        tap(f);
        typeText(text);
    }
    // Half a second passes before the layout, so that the tests read the fields after the switch
    // has settled.
    void SwitchOn() {
        tap(*Screen()->Is_used);
        advance(0.5);
        display();
    }
    // Forgets the lists held in memory first, so the answer comes from what was saved. Keys are
    // compared by content, and one that matches none of the three gives the ports.
    List Stored(const char* key) {
        g_pServerInfo->ForgetAddrPList();
        return key == std::string(g_nskIndexSelect)  ? g_pServerInfo->GetSelectListByPlist()
               : key == std::string(g_nskOpenSelect) ? g_pServerInfo->GetOpenTyleListByPlist()
               : key == std::string(g_nskIPstr)      ? g_pServerInfo->InitDefaultAddr(false)
                                                     : g_pServerInfo->InitDefaultPort(false);
    }
    // The fixed seed keeps the market the same from run to run. Both servers must have started
    // before a test can ask for their ports and type them in.
    void StartSimulators() {
        quotesim::MarketOptions mo;
        mo.seed = 1;
        quotesim::ServerOptions so;
        so.pushInterval = 0;
        quote = std::make_unique<quotesim::QuoteServer>(
            so, std::make_shared<quotesim::QuoteService>(std::make_shared<quotesim::Market>(mo)));
        std::string err;
        ASSERT_TRUE(quote->start(&err)) << err;
        tradesim::TradeServer::Options to;
        to.dataText = "[customer]\naccount = 10001234\nbranch = 0101\nname = 林晓\ntradepassword = 123456\n";
        trade = std::make_unique<tradesim::TradeServer>(to);
        ASSERT_TRUE(trade->start(&err)) << err;
    }

    std::unique_ptr<quotesim::QuoteServer> quote;
    std::unique_ptr<tradesim::TradeServer> trade;
};

TEST_F(ServerSettings, FirstUseSelectsTheConfiguredQuotePortAndShowsTheServersInUse) {
    StartHome();
    Open();
    auto* s = Screen();
    EXPECT_EQ(s->title(), "服务器设置");
    // The third entry is the place of the trading port and the fourth that of the quote port. 0
    // and 1 therefore name 7778 and 8001, the two placeholders checked below.
    EXPECT_EQ(Stored(g_nskIndexSelect), (List{"0", "0", "0", "1"}));
    EXPECT_EQ(g_nFixHQPortIndex, 1);
    // With the switch off the fields are empty, and the servers in use appear only as
    // placeholders.
    EXPECT_FALSE(s->Is_used->isOn());
    EXPECT_EQ(s->m_hangqingIP->text(), "");
    EXPECT_EQ(s->m_hangqingIP->placeholder(), "127.0.0.1");
    EXPECT_EQ(s->m_hangqingDuanKou->placeholder(), "8001");
    EXPECT_EQ(s->m_jiaoyiDuanKou->placeholder(), "7778");
    EXPECT_TRUE(s->m_ok->isHidden());
    EXPECT_TRUE(findText("确定"));
    snapshot("server_settings");
    // No picker while the own choice is off.
    tap(*s->m_Button_jiaoyi);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
}

TEST_F(ServerSettings, SwitchingOnAddsTheServerInUseToTheOwnListAndSelectsIt) {
    StartHome();
    // Puts the quote channel on an address that the own list does not hold yet. The -1 leaves the
    // port alone, which still reads 8001 below.
    QPVCCommDataManager::SetHQAddress("10.0.0.9", -1, true);
    Open();
    SwitchOn();
    auto* s = Screen();
    // The switch changes the choice in memory at once, while the saved flag checked further down
    // is still 0.
    EXPECT_EQ(g_nOpenSelect, 1);
    EXPECT_EQ(s->m_hangqingIP->text(), "10.0.0.9");
    EXPECT_EQ(s->m_jiaoyiIP->text(), "127.0.0.1");
    EXPECT_EQ(s->m_hangqingDuanKou->text(), "8001");
    const List addrs = Stored(g_nskIPstr);
    // The new address goes to the end of the list, so the selected index must be the list's size
    // less one.
    ASSERT_EQ(addrs.back(), "10.0.0.9");
    EXPECT_EQ(g_nFixHQAddrIndex, static_cast<int32_t>(addrs.size()) - 1);
    // Nothing of the choice is saved before "确定".
    EXPECT_EQ(Stored(g_nskOpenSelect), List{"0"});
    snapshot("server_settings_on");

    // A picker chooses from the list.
    tap(*s->m_Button_hangqing);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets.back()->title(), "服务器地址选择");
    // The picker sits among the subviews of the screen, so it is found by its type. Its wheel is
    // turned to row 0 in code, and the sheet's OK then makes that the choice.
    for (auto& v : s->view()->subviews())
        if (auto* c = dynamic_cast<QPVCMyComboxView*>(v.get()))
            c->m_PickerView->selectRow(0, 0, false);
    ui::Rect ok = sheets.back()->buttonFrameInWindow(QPVCMyComboxView::kOKIndex);
    tap(ui::Point(ok.midX(), ok.midY()));
    advance(0.11);
    EXPECT_EQ(s->m_hangqingIP->text(), addrs[0]);
    // The index has moved from the last place, where the switch had put it, to the first.
    EXPECT_EQ(g_nFixHQAddrIndex, 0);
}

TEST_F(ServerSettings, OkReconnectsBothChannelsToTheTypedServers) {
    StartSimulators();
    StartHome();
    Open();
    SwitchOn();
    auto* s = Screen();
    Type(*s->m_hangqingIP, "127.0.0.1");
    Type(*s->m_jiaoyiIP, "127.0.0.1");
    // The ports are read from the running simulators, so no port number is fixed in the test.
    Type(*s->m_hangqingDuanKou, std::to_string(quote->port()));
    Type(*s->m_jiaoyiDuanKou, std::to_string(trade->port()));
    ASSERT_TRUE(tapText("确定"));
    // The globals change with the tap, but the connections need the run loop, hence the wait until
    // each simulator counts at least one.
    EXPECT_EQ(g_nHQPort, quote->port());
    EXPECT_EQ(g_nJYPort, trade->port());
    EXPECT_NE(std::find(console.begin(), console.end(), "清空市场"), console.end());
    EXPECT_TRUE(runUntil([&] { return quote->connectionCount() >= 1 && trade->connectionCount() >= 1; }));
    // The typed ports joined the list, and the saved choice names them.
    const List ports = Stored(g_nskDKstr);
    const List sel = Stored(g_nskIndexSelect);
    ASSERT_EQ(sel.size(), 4u);
    // The saved choice is a place in the list, not a port. It is looked up in the saved ports and
    // must lead to the number that was typed.
    EXPECT_EQ(ports[static_cast<std::size_t>(std::stoi(sel[3]))], std::to_string(quote->port()));
    EXPECT_EQ(ports[static_cast<std::size_t>(std::stoi(sel[2]))], std::to_string(trade->port()));
    EXPECT_EQ(Stored(g_nskOpenSelect), List{"1"});
}

TEST_F(ServerSettings, ServersThatRefuseLeaveTheScreenUsableAndTheNextOkConnects) {
    StartSimulators();
    // The simulators are started first and told to refuse afterwards, so their ports are known and
    // can be typed.
    quote->setRefuseConnections(true);
    std::string err;
    ASSERT_TRUE(trade->setRefusing(true, &err)) << err;
    StartHome();
    Open();
    SwitchOn();
    auto* s = Screen();
    Type(*s->m_hangqingIP, "127.0.0.1");
    Type(*s->m_jiaoyiIP, "127.0.0.1");
    Type(*s->m_hangqingDuanKou, std::to_string(quote->port()));
    Type(*s->m_jiaoyiDuanKou, std::to_string(trade->port()));
    ASSERT_TRUE(tapText("确定"));
    // A condition that is never true makes this a plain wait of 0.3 s, in which the attempts can
    // fail.
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(quote->connectionCount(), 0);
    EXPECT_EQ(Screen(), s); // still there, still the user's choice
    EXPECT_EQ(s->m_hangqingDuanKou->text(), std::to_string(quote->port()));

    quote->setRefuseConnections(false);
    ASSERT_TRUE(trade->setRefusing(false, &err)) << err;
    // Nothing is typed again: the second tap works with the entries the failed attempt left in the
    // fields.
    ASSERT_TRUE(tapText("确定"));
    EXPECT_TRUE(runUntil([&] { return quote->connectionCount() >= 1 && trade->connectionCount() >= 1; }));
}

TEST_F(ServerSettings, BadEntriesAreRefusedAndNothingChanges) {
    StartHome();
    Open();
    SwitchOn();
    auto* s = Screen();
    // Kept to show that a refused entry leaves the quote port in use as it was.
    const int32_t port = g_nHQPort;
    // One bad field per case: a port above 65535, one with a letter, port zero, an address with a
    // space, and an empty address.
    struct Case {
        ui::TextField* field;
        const char* text;
        const char* message;
    } cases[] = {
        {s->m_hangqingDuanKou.get(), "70000", QPVServerSettingViewController::kBadPort},
        {s->m_hangqingDuanKou.get(), "80a", QPVServerSettingViewController::kBadPort},
        {s->m_jiaoyiDuanKou.get(), "0", QPVServerSettingViewController::kBadPort},
        {s->m_hangqingIP.get(), "10.0.0.1 x", QPVServerSettingViewController::kBadAddress},
        {s->m_jiaoyiIP.get(), "", QPVServerSettingViewController::kBadAddress},
    };
    for (const Case& c : cases) {
        // The good text is put back after each case, so the next one has a single bad field and
        // its message belongs to that field.
        const std::string before = c.field->text();
        Type(*c.field, c.text);
        ASSERT_TRUE(tapText("确定"));
        EXPECT_EQ(AlertText(), c.message) << c.text;
        // Clears the alert, as the next case would otherwise read this one's message.
        ui::AlertView::resetAll();
        EXPECT_EQ(g_nHQPort, port);
        // The switch is on, yet the saved flag is still 0, because a refused OK saves nothing.
        EXPECT_EQ(Stored(g_nskOpenSelect), List{"0"}) << c.text;
        c.field->setText(before);
    }
    // Called directly, as this tests the rule itself: a line break makes an address invalid, and
    // 65535 is still a valid port.
    EXPECT_FALSE(QPVServerSettingViewController::IsValidAddress("a\r\nb"));
    EXPECT_TRUE(QPVServerSettingViewController::IsValidPort("65535"));
}

TEST_F(ServerSettings, OkWithTheSwitchOffUsesOneConfiguredServerForBoth) {
    StartHome();
    g_pServerInfo->SetAddrPortListByPlist(nullptr, nullptr);
    List sel = {"0", "0", "0", "0"};
    // The saved flag starts at 1, so the 0 read at the end shows that it was written anew.
    List open = {"1"};
    g_pServerInfo->SetSelectListByPlist(&sel, &open);
    QPVCCommDataManager::SetHQAddress("10.9.9.9", 9000, true);
    Open();
    ASSERT_TRUE(tapText("确定"));
    EXPECT_EQ(g_nHQPort, 8001);
    EXPECT_EQ(g_nJYPort, 7778);
    EXPECT_EQ(g_curHQConnect->GetNsString(), "127.0.0.1");
    EXPECT_EQ(g_curJYConnect->GetNsString(), "127.0.0.1");
    EXPECT_EQ(Stored(g_nskOpenSelect), List{"0"});
}

TEST_F(ServerSettings, TheListEditorKeepsTheChoiceOnItsServer) {
    StartHome();
    List addrs = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "127.0.0.1"};
    List ports = {"7778", "8001"};
    g_pServerInfo->SetAddrPortListByPlist(&addrs, &ports);
    Open();
    SwitchOn();
    // Set after the switch, which makes a selection of its own. Two different places in the middle
    // of the list let each later edit show its effect on both indexes.
    g_nFixJYAddrIndex = 2; // 10.0.0.3
    g_nFixHQAddrIndex = 1; // 10.0.0.2
    tap(*Screen()->m_Modify);
    display();
    ASSERT_TRUE(Editor());
    EXPECT_EQ(Editor()->title(), "增减服务器及端口");
    for (const char* t :
         {"服务器地址", "端口地址", "服务器0:  10.0.0.1", "端口1:  8001", "添加服务器地址", "添加端口地址"})
        EXPECT_TRUE(findText(t)) << t;
    snapshot("server_list_editor");
    auto& table = *Editor()->ipTable;
    // The red control, then the confirmation, as a user deletes a row.
    auto tapIn = [&](const ui::IndexPath& ip, ui::Rect (ui::TableViewCell::*part)() const) {
        auto cell = table.cellForRowAtIndexPath(ip);
        ASSERT_TRUE(cell);
        const ui::Rect r = ((*cell).*part)();
        tap(cell->convertPointToView(ui::Point(r.midX(), r.midY()), nullptr));
        display();
    };
    // The first tap only brings up the confirmation; the row goes with the second.
    tapIn(ui::IndexPath(0, 0), &ui::TableViewCell::editingControlRect);
    tapIn(ui::IndexPath(0, 0), &ui::TableViewCell::deleteConfirmationRect);
    EXPECT_EQ(Stored(g_nskIPstr), (List{"10.0.0.2", "10.0.0.3", "127.0.0.1"}));
    EXPECT_EQ(g_nFixJYAddrIndex, 1);
    EXPECT_EQ(g_nFixHQAddrIndex, 0);
    // Dragging the first row's grip below the third.
    {
        auto first = table.cellForRowAtIndexPath(ui::IndexPath(0, 0));
        auto third = table.cellForRowAtIndexPath(ui::IndexPath(0, 2));
        ASSERT_TRUE(first && third);
        // Both points are worked out before the drag moves any row. The end lies 4 points above
        // the bottom of the third row, so the dragged row is dropped after it.
        const ui::Rect grip = first->reorderControlRect();
        const ui::Point from = first->convertPointToView(ui::Point(grip.midX(), grip.midY()), nullptr);
        const ui::Point to =
            third->convertPointToView(ui::Point(grip.midX(), third->bounds().height() - 4), nullptr);
        drag(from, to, 12);
        display();
    }
    EXPECT_EQ(Stored(g_nskIPstr), (List{"10.0.0.3", "127.0.0.1", "10.0.0.2"}));
    EXPECT_EQ(g_nFixJYAddrIndex, 0);
    EXPECT_EQ(g_nFixHQAddrIndex, 2);
    // A row cannot move below the row that adds, nor into the other section.
    EXPECT_EQ(table.delegate()->targetIndexPathForMoveFromRowAtIndexPath(table, {0, 0}, {1, 1}),
              ui::IndexPath(0, 2));
    // A configured port deleted comes back at the end with the next merge.
    table.dataSource()->commitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, ui::IndexPath(1, 0));
    EXPECT_EQ(Stored(g_nskDKstr), (List{"8001", "7778"}));

    // Adding: the extra row opens the add screen; a bad entry stays there.
    ASSERT_TRUE(tapText("添加端口地址"));
    auto* add = dynamic_cast<QPVSubAddServerIP*>(TopScreen());
    ASSERT_TRUE(add);
    EXPECT_EQ(add->title(), "添加端口");
    // The field has the keyboard as soon as the screen opens, so the text is typed without a tap.
    EXPECT_TRUE(add->iptext->isFirstResponder());
    typeText("99999");
    tap(*add->m_add);
    EXPECT_EQ(AlertText(), QPVServerSettingViewController::kBadPort);
    ui::AlertView::resetAll();
    // 99999 is above the highest port, so the same screen must still be on top for a correction.
    EXPECT_EQ(TopScreen(), add);
    // The refused text is still in the field and would run together with the new digits.
    add->iptext->setText("");
    typeText("9100");
    tap(*add->m_add);
    EXPECT_TRUE(Editor());
    // A good entry returns to the editor and joins the list at its end.
    EXPECT_EQ(Stored(g_nskDKstr), (List{"8001", "7778", "9100"}));
    // A blank adds nothing.
    ASSERT_TRUE(tapText("添加服务器地址"));
    typeText(" ");
    // This is a new add screen, so it is fetched again; the earlier pointer belongs to the one
    // already left.
    tap(*dynamic_cast<QPVSubAddServerIP*>(TopScreen())->m_add);
    EXPECT_TRUE(Editor());
    // The blank closes the add screen like a good entry does, but the list keeps its three
    // addresses.
    EXPECT_EQ(Stored(g_nskIPstr).size(), 3u);
}

} // namespace
