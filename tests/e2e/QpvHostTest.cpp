// The host's own classes: the command line, the service callbacks and the launcher.
#include <gtest/gtest.h>

#include <fstream>

#include "host/QpvOptions.h"
#include "host/QpvScript.h"
#include "host/UIRootViewController.h"
#include "host/bench9AppDelegate.h"
#include "platform/testing/UiTest.h"
#include "shell/QPVConsole.h"
#include "shell/QPVShellGlobals.h"

// Each row pairs a command line with the code expected back: 0 for accepted, 2 for refused. The
// rows bracket the limits: a port must be a whole number, with 0 and 65536 both refused, a host
// may not be empty or hold a space, and an option that takes a value may not come last without
// one.
TEST(QpvOptions, GoodAndBadCommandLines) {
    struct Case {
        std::vector<const char*> args;
        int rc;
    } cases[] = {
        {{"qpv"}, 0},
        {{"qpv", "--quote-server", "127.0.0.1:8001", "--trade-server", "host"}, 0},
        {{"qpv", "--quote-server", "127.0.0.1:0"}, 2},
        {{"qpv", "--quote-server", "127.0.0.1:65536"}, 2},
        {{"qpv", "--quote-server", "127.0.0.1:80a"}, 2},
        {{"qpv", "--quote-server", ":8001"}, 2},
        {{"qpv", "--trade-server", "a b"}, 2},
        {{"qpv", "--trade-server"}, 2},
        {{"qpv", "--function", "34"}, 2},
        {{"qpv", "--function", "3401"}, 0},
        {{"qpv", "--theme", "red"}, 2},
        {{"qpv", "--theme", "white", "--home", "/tmp/x", "--launcher", "--offscreen"}, 0},
        {{"qpv", "--what"}, 2},
    };
    for (auto& c : cases) {
        // Options and error text are made anew for each row, so nothing set by one command line
        // can help the next to pass.
        QpvOptions o;
        std::string err;
        EXPECT_EQ(ParseQpvOptions(static_cast<int>(c.args.size()), c.args.data(), o, err), c.rc) << c.args.back();
    }
    QpvOptions o;
    std::string err;
    // Unlike the argv of main, this array and the vectors above have no closing null, so the
    // parser must stop at the count it is given.
    const char* argv[] = {"qpv", "--quote-server", "10.0.0.2:9001", "--theme", "white"};
    ASSERT_EQ(ParseQpvOptions(5, argv, o, err), 0);
    EXPECT_EQ(o.quoteHost, "10.0.0.2");
    EXPECT_EQ(o.quotePort, 9001);
    EXPECT_FALSE(o.blackTitle);
}

// Text may hold spaces. In "until 浦发 银行 2.5" the last word is the time limit and the rest is the
// text, while "tap 10 20", with two numbers, becomes a point.
TEST(QpvScriptParse, StepsAndErrors) {
    std::vector<QpvScriptStep> steps;
    std::string err;
    ASSERT_EQ(ParseQpvScript("# a comment\n\ntap 我的 自选\ntap 10 20\nuntil 浦发 银行 2.5\nkey back\n", steps, err), 0);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].text, "我的 自选");
    EXPECT_TRUE(steps[1].atPoint);
    EXPECT_EQ(steps[2].text, "浦发 银行");
    EXPECT_EQ(steps[2].seconds, 2.5);
    EXPECT_EQ(steps[2].line, 5);
    for (const char* bad : {"key jump\n", "wait x\n", "until text\n", "open abc\n", "snapshot\n", "fly\n"}) {
        steps.clear();
        EXPECT_EQ(ParseQpvScript(bad, steps, err), 2) << bad;
        EXPECT_EQ(err.rfind("line 1:", 0), 0u) << err;
    }
}

// Five calls leave just two console lines: the null, the empty account and the other keys print
// nothing. Only the empty account answers 0.
TEST(QWHandleServiceCallback, Table) {
    std::vector<std::string> lines;
    QPVSetConsoleSink([&](const std::string& s) { lines.push_back(s); });
    using P = QWCallServiceDelegate::Params;
    EXPECT_EQ(QWHandleServiceCallback(nullptr), 1);
    P empty{{"JYACCOUNT", {}}};
    EXPECT_EQ(QWHandleServiceCallback(&empty), 0);
    // The account 10001234 is printed as ****1234, its last four digits, and the second value does
    // not appear at all.
    P login{{"JYACCOUNT", {"10001234", "123456"}}};
    EXPECT_EQ(QWHandleServiceCallback(&login), 1);
    P logout{{"JYLOGOUT", {"0"}}};
    EXPECT_EQ(QWHandleServiceCallback(&logout), 1);
    P other{{"SercicePW", {"9"}}, {"WYInquiryPW", {"8"}}};
    EXPECT_EQ(QWHandleServiceCallback(&other), 1);
    // The sink refers to the local vector and must be gone before the vector is. The checks above
    // are EXPECTs, which do not return on failure, so a failed one still gets here.
    QPVSetConsoleSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "JYACCOUNT ****1234");
    EXPECT_EQ(lines[1], "JYLOGOUT.....");
}

namespace {
class Launcher : public qpvtest::UiTest {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        QPVSetConsoleSilent(true);
        std::ofstream(documentsFile("launcher.ini")) << "[Launcher]\nAccount=10005678\nCard=4403\nPassword=444444\n";
        app = std::make_unique<bench9AppDelegate>();
    }
    // Takes things down from the inside out: the delegate's QpvObj, the remaining app objects, the
    // delegate itself, and only then the platform they ran on.
    void tearDownPlatform() override {
        if (app)
            app->QpvObj.reset();
        QPVAppObj::ReleaseAll();
        app.reset();
        QPVSetConsoleSilent(false);
        UiTest::tearDownPlatform();
    }
    std::unique_ptr<bench9AppDelegate> app;
};
} // namespace

TEST_F(Launcher, ValuesComeFromTheFileAndSecretsAreMasked) {
    app->applicationDidFinishLaunching("0000", "1");
    app->window->displayIfNeeded();
    auto* l = app->launcher.get();
    EXPECT_EQ(l->m_AccountText->text(), "10005678");
    EXPECT_EQ(l->m_AccountPW->text(), "444444");
    bool passwordShown = false, cardShown = false;
    // The fields hold the real values, so the search goes through the texts on screen; one hit in
    // any of them sets its flag for good.
    for (auto& t : qpvtest::ui_input::screenTexts(app->window.get())) {
        passwordShown |= t.text.find("444444") != std::string::npos;
        cardShown |= t.text.find("4403") != std::string::npos;
    }
    EXPECT_FALSE(passwordShown);
    EXPECT_FALSE(cardShown);

    // A function text of three characters starts nothing; the sheet's cancel keeps the text.
    l->m_Text->setText("341");
    EXPECT_EQ(l->CallHqView(), -1);
    l->SelectAction();
    l->clickedButtonAtIndex(*l->m_baseSheet, 5);
    EXPECT_EQ(l->m_Text->text(), "341");
    l->m_PickerView->selectRow(10, 0, false);
    // Index 4 confirms: row 10 of the picker replaces the text, where index 5 left it alone.
    l->clickedButtonAtIndex(*l->m_baseSheet, 4);
    EXPECT_EQ(l->m_Text->text(), "3401-查询股票信息");
    // 3401 with the launcher's stock: the tables know 600000 in Shanghai.
    EXPECT_EQ(l->CallHqView(), 1);
    EXPECT_EQ(g_nsJyAccount, "10005678");
    EXPECT_EQ(g_nsUserInquiryPW.Get(), "444444");
}
