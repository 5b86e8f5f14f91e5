/*
 * Checks the entry point through which a host application starts the service: callService takes a
 * dictionary of named arrays, validates its APP entry, applies theme, accounts and stock, and then
 * runs the function number given as text. The fixture does not start the shell itself, because
 * building the global registry, style and navigation controller is part of what is tested. Results
 * are read from those globals, the console lines, the alert text, the log of the page that was
 * made and the parameters sent back to the host.
 */
#include "ShellFixture.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "comm/QWCallServiceDelegate.h"

using namespace shelltest;

namespace {
// Stands in for the host application and keeps the parameters of each callback, so a test can
// count notices such as JYLOGOUT.
class Host : public QWCallServiceDelegate {
public:
    int callback(const void*, const Params& p) override {
        calls.push_back(p);
        return 1;
    }
    std::vector<Params> calls;
};

class AppObj : public ShellTest {
protected:
    void setUpPlatform() override {
        ShellTest::setUpPlatform();
        hostWindow = windowPtr();
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    }
    // The service object goes before the base fixture is torn down; left to the member
    // destructors, it would outlive the platform it was started on.
    void tearDownPlatform() override {
        app.reset();
        ShellTest::tearDownPlatform();
    }
    // Builds a valid dictionary. APP needs exactly four values in this order: window, navigation
    // controller, host and function number as text. Further entries are appended after it.
    QPVLaunchDict Dict(const std::string& fn, std::vector<std::pair<std::string, std::vector<QPVLaunchValue>>> more = {}) {
        QPVLaunchDict d = {{"APP", {hostWindow, nav, &host, fn}}};
        for (auto& m : more)
            d.push_back(m);
        return d;
    }
    int Call(const QPVLaunchDict& d) { return app->callService(&d, &host); }

    std::unique_ptr<QPVAppObj> app = std::make_unique<QPVAppObj>();
    std::shared_ptr<ui::Window> hostWindow;
    std::shared_ptr<ui::NavigationController> nav;
    Host host;
};
} // namespace

// Each dictionary breaks one rule of the APP entry. The first also puts BlackTitle ahead of APP,
// which shows that validation comes before a theme is applied, whatever the order of the entries.
TEST_F(AppObj, BadAppArraysFailBeforeAnythingIsBuilt) {
    struct Case {
        QPVLaunchDict dict;
        const char* line;
    } cases[] = {
        {{{"BlackTitle", {std::string("1")}}, {"APP", {hostWindow, nav, &host}}}, "APP params count != 4"},
        {{{"APP", {hostWindow, nav, &host, std::string("3400"), std::string("x")}}}, "APP params count != 4"},
        {{{"JYACCOUNT", {std::string("1")}}}, "APP not Find"},
        {{{"APP", {std::monostate{}, nav, &host, std::string("3400")}}}, "window == NULL"},
        {{{"APP", {hostWindow, std::shared_ptr<ui::NavigationController>(), &host, std::string("3400")}}},
         "navigationController == NULL"},
        {{{"APP", {hostWindow, nav, static_cast<QWCallServiceDelegate*>(nullptr), std::string("3400")}}},
         "app == NULL"},
        {{{"APP", {hostWindow, nav, &host, std::monostate{}}}}, "key == NULL"},
    };
    for (auto& c : cases) {
        // Without this, a line left by an earlier case could satisfy the search; two cases expect
        // the same text.
        console.clear();
        EXPECT_EQ(Call(c.dict), 0) << c.line;
        EXPECT_NE(std::find(console.begin(), console.end(), c.line), console.end()) << c.line;
        EXPECT_EQ(g_navigationController, nullptr);
        EXPECT_EQ(g_pDisplayObj, nullptr);
        EXPECT_EQ(g_nQPVBlackTitle, 0) << "nothing applied from a bad dictionary";
    }
    EXPECT_EQ(app->callService(nullptr, &host), 0);
}

// No entry means theme 0, an entry without values means 1, and otherwise the number given is used.
// The bar is black for theme 1 alone; theme 2 keeps the same tint as 0.
TEST_F(AppObj, ThemeFromBlackTitle) {
    struct Case {
        bool present;
        std::vector<QPVLaunchValue> value;
        int32_t theme;
    } cases[] = {{false, {}, 0}, {true, {}, 1}, {true, {std::string("1")}, 1}, {true, {std::string("0")}, 0},
                 {true, {std::string("2")}, 2}};
    // All cases run on one service object, so the fourth also shows that a later call can turn
    // theme 1 back to 0.
    for (auto& c : cases) {
        QPVLaunchDict d = Dict("3404");
        if (c.present)
            d.push_back({"BlackTitle", c.value});
        ASSERT_EQ(Call(d), 1);
        EXPECT_EQ(g_nQPVBlackTitle, c.theme);
        auto tint = g_navigationController->navigationBar().tintColor();
        ASSERT_TRUE(tint.has_value());
        EXPECT_EQ(*tint, c.theme == 1 ? gfx::Color::black() : colorByCOLORREF(0xD52609));
    }
}

TEST_F(AppObj, AccountsAreKeptOnlyAsGiven) {
    // ZJACCOUNT carries an identifier, a password and a type. With the type Bank neither of the
    // first two is kept.
    ASSERT_EQ(Call(Dict("3404", {{"JYACCOUNT", {std::string("80001234")}},
                                 {"ZJACCOUNT", {std::string("110101"), std::string("1357"), std::string("Bank")}}})),
              1);
    EXPECT_EQ(g_nsJyAccount, "80001234");
    EXPECT_TRUE(g_nsUserCardID.IsEmpty());
    EXPECT_TRUE(g_nsUserInquiryPW.IsEmpty());
    ASSERT_EQ(Call(Dict("3404", {{"JYACCOUNT", {std::string("")}},
                                 {"ZJACCOUNT", {std::string("110101"), std::string(""), std::string("Card")}}})),
              1);
    // An empty account that is present replaces the earlier one. An empty password, in contrast,
    // leaves the identifier kept and the password empty.
    EXPECT_EQ(g_nsJyAccount, "");
    EXPECT_EQ(g_nsUserCardID.Get(), "110101");
    EXPECT_TRUE(g_nsUserInquiryPW.IsEmpty());
    ASSERT_EQ(Call(Dict("3404", {{"ZJACCOUNT", {std::string("110101"), std::string("1357"), std::string("Card")}}})), 1);
    EXPECT_EQ(g_nsUserInquiryPW.Get(), "1357");
    // The console is not cleared between the three calls, so this covers what all of them printed.
    for (auto& line : console) {
        EXPECT_EQ(line.find("1357"), std::string::npos);
        EXPECT_EQ(line.find("110101"), std::string::npos);
    }
}

// A second start must reuse the registry, which is checked by its address, and must not send the
// host another logout notice. With 3404 the host's own navigation controller stays in use.
TEST_F(AppObj, OneSetOfGlobalsAndOneLogoutNotice) {
    ASSERT_EQ(Call(Dict("3404")), 1);
    auto* registry = g_pDisplayObj.get();
    ASSERT_NE(registry, nullptr);
    ASSERT_EQ(Call(Dict("3404")), 1);
    EXPECT_EQ(g_pDisplayObj.get(), registry);
    int logouts = 0;
    for (auto& p : host.calls)
        logouts += p.count("JYLOGOUT") ? 1 : 0;
    EXPECT_EQ(logouts, 1);
    EXPECT_EQ(g_navigationController, nav);
    EXPECT_EQ(g_nQPVOpenFirst, 0);
}

TEST_F(AppObj, ASecondHomeStartReplacesTheWindowContent) {
    Register({"QPVRootViewController"});
    ASSERT_EQ(Call(Dict("3400")), 1);
    // Holding the old controller keeps its view alive, so the comparisons below cannot be fooled
    // by a new object at the same address.
    auto first = g_navigationController;
    ASSERT_NE(first, nav);
    ASSERT_EQ(Call(Dict("3400")), 1);
    EXPECT_NE(g_navigationController, first);
    EXPECT_EQ(made.size(), 2u);
    int navViews = 0;
    for (auto& v : window().subviews())
        navViews += (v == first->view() || v == g_navigationController->view()) ? 1 : 0;
    // Just one of the two navigation views may remain in the window, and it must be the new one,
    // in front of the other subviews.
    EXPECT_EQ(navViews, 1);
    EXPECT_EQ(window().subviews().back(), g_navigationController->view());
}

TEST_F(AppObj, StockInfoMustNameAKnownStock) {
    Register({QPVCDisplayObject::kTrendKind});
    // The code has five digits and matches no stock, so the call fails with an alert before a page
    // is made.
    EXPECT_EQ(Call(Dict("3401", {{"StockInfo", {std::string("60000"), std::string("SH")}}})), 0);
    EXPECT_EQ(AlertText(), "请传入正确的股票代码!");
    EXPECT_TRUE(made.empty());
    // Without any stock the dispatcher finds none and opens nothing.
    ui::AlertView::resetAll();
    EXPECT_EQ(Call(Dict("3401")), 1);
    EXPECT_TRUE(made.empty());
}

TEST_F(AppObj, FundCodeIsTheFirstPagesStock) {
    Register({QPVCDisplayObject::kKLineKind});
    ASSERT_EQ(Call(Dict("3402", {{"FundCode", {std::string("000001")}}})), 1);
    ASSERT_EQ(made.size(), 1u);
    auto& log = *Last()->log;
    EXPECT_NE(std::find(log.begin(), log.end(), "RequestData 000001"), log.end());
}

TEST_F(AppObj, RefreshTimerAsksTheTopQuoteView) {
    Register({"QPVStockQueryViewController"});
    ASSERT_EQ(Call(Dict("3408")), 1);
    auto* page = Last().get();
    // Gives the quote view its display object. The log is cleared afterwards, so the entry found
    // later can only come from the timer.
    page->quoteView()->NewDispObject(QPVCDisplayObject::GetSysDisplayRect(1), 0);
    page->log->clear();
    advance(14.9);
    EXPECT_TRUE(page->log->empty());
    // 14.9 and 0.2 seconds make 15.1, so the single request must fall between those two moments.
    // The dash is logged because no stock was set.
    advance(0.2);
    EXPECT_EQ(*page->log, Log{"RequestData -"});
}

TEST_F(AppObj, AfterTeardownCallsDoNothing) {
    ASSERT_EQ(Call(Dict("3404")), 1);
    app->deleteQpvObj();
    EXPECT_EQ(g_pDisplayObj, nullptr);
    EXPECT_EQ(g_pDefStyle, nullptr);
    // Pages can be made again from here on, so an empty list afterwards means the messages were
    // ignored, not that the kinds were absent.
    RegisterQuotePages();
    for (int32_t n : {3401, 3402, 3599, 3597, 3404, 1501, 3413})
        QPVUIBaseVCMsg::OnMsg(n, QPVMsgParam::Stock(MakeStock(0x1101, "600000")), 0);
    EXPECT_TRUE(made.empty());
    // A new start after the teardown has to succeed. The 20 seconds that follow run past the
    // refresh interval with no quote page opened.
    EXPECT_EQ(Call(Dict("3404")), 1);
    advance(20);
}

// 0 is stored as 1 and 1 as 2, while 5 is handed back and leaves the stored type alone. Starting
// from 7 makes an unwanted write visible. The global is put back to 0 at the end for the tests
// that follow.
TEST(SetKeyboardType, Table) {
    g_keyType = 7;
    EXPECT_EQ(SetKeyboardType(5), 5);
    EXPECT_EQ(g_keyType, 7);
    SetKeyboardType(0);
    EXPECT_EQ(g_keyType, 1);
    SetKeyboardType(1);
    EXPECT_EQ(g_keyType, 2);
    g_keyType = 0;
}
