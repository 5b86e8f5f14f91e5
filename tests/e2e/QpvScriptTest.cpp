// The qpv program, offscreen and scripted, against both simulators on
// loopback ports: it starts, logs in to the quote server, takes its tables,
// and a person can look at the snapshots it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/RunLoop.h"
#include "platform/testing/HeadlessApp.h"
#include "platform/testing/UiInput.h"
#include "quotesim/Market.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"
#include "tradesim/TradeServer.h"

namespace {

// Both simulators live in the test process and qpv runs as a child that reaches them over
// loopback. The run loop must therefore keep turning while the child works.
class QpvScript : public qpvtest::HeadlessApp {
protected:
    void setUpPlatform() override {
        quotesim::MarketOptions mo;
        mo.seed = 7;
        market = std::make_shared<quotesim::Market>(mo);
        quote = std::make_unique<quotesim::QuoteServer>(quotesim::ServerOptions{},
                                                        std::make_shared<quotesim::QuoteService>(market));
        // Both log hooks are in place before their server starts, so the start itself can be
        // logged too.
        quote->onLog = [this](const std::string& line) { quoteLog.push_back(line); };
        std::string err;
        ASSERT_TRUE(quote->start(&err)) << err;
        tradesim::TradeServer::Options to;
        to.dataDir = projectSourceDir() + "/tools/tradesim/demo";
        to.log = [this](const std::string& line) { tradeLog.push_back(line); };
        trade = std::make_unique<tradesim::TradeServer>(to);
        ASSERT_TRUE(trade->start(&err)) << err;
        home = documentsDir() + "/home";
        std::ofstream(documentsDir() + "/launcher.ini")
            << "[Launcher]\nAccount=10001234\nCard=310101198001010011\nPassword=222222\nType=Card\n";
        // mkdir makes one level at a time, so the parent goes first. The results are ignored
        // because the directories may be there from an earlier run.
        shots = qpvtest::ui_input::snapshotDir() + "/e2e";
        ::mkdir(qpvtest::ui_input::snapshotDir().c_str(), 0755);
        ::mkdir(shots.c_str(), 0755);
    }
    // The servers' hooks write to the log vectors, which are declared after the servers and so
    // would be destroyed before them. Resetting the servers here keeps a late log line from
    // reaching a dead vector.
    void tearDownPlatform() override {
        quote.reset();
        trade.reset();
        // The condition is never true, so this simply turns the loop for 0.05 seconds and lets
        // work left over from the servers finish.
        core::RunLoop::runUntil([] { return false; }, 0.05);
    }

    // Runs qpv with the script while the simulators serve; answers its exit code.
    int Run(const std::string& script, std::vector<std::string> extra = {}) {
        std::string file = documentsDir() + "/steps.txt";
        std::ofstream(file) << script;
        std::string errFile = documentsDir() + "/stderr.txt";
        // The ports are asked of the running servers, so this must come after both have started.
        std::vector<std::string> args = {QPV_BINARY, "--offscreen", "--home", home, "--quote-server",
                                         "127.0.0.1:" + std::to_string(quote->port()), "--trade-server",
                                         "127.0.0.1:" + std::to_string(trade->port()), "--script", file};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child's stderr goes to a file that the parent reads after the exit; a pipe would
            // need draining while the child runs.
            std::freopen(errFile.c_str(), "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            ::setenv("QPV_LAUNCHER_FILE", (documentsDir() + "/launcher.ini").c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // The pointers lead into the strings of args, which must stay unchanged until execv.
            // If execv fails, _exit ends the child at once with 127, without running the exit
            // handlers it inherited from the test process.
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child runs and its pid once it has ended. A
        // blocking wait would stop the loop, and a child waiting for an answer from it might never
        // end.
        bool done = core::RunLoop::runUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 90);
        if (!done) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        stderrText = ss.str();
        // Exit codes lie between 0 and 255, so -1 cannot be mistaken for one. It stands for a
        // child ended by a signal or killed after the 90 seconds.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> quote;
    std::unique_ptr<tradesim::TradeServer> trade;
    std::vector<std::string> tradeLog, quoteLog;
    std::string home, shots, stderrText;
};

} // namespace

TEST_F(QpvScript, LauncherStartsAgainstTheSimulators) {
    // The steps run in order, one to a line. The account may show but the password may not, and
    // the "until" steps wait for what appears late: 5 seconds for the picker, 20 for the start-up
    // data.
    std::string script = "expect 测试入口\n"
                         "expect 10001234\n"
                         "expect-not 222222\n"
                         "snapshot " + shots + "/launcher.png\n"
                         "tap 选择\n"
                         "until 选择测试功能 5\n"
                         "snapshot " + shots + "/launcher-picker.png\n"
                         "tap 确定\n"
                         "expect 3410-大盘走势\n"
                         "open 3461\n"
                         "until 获取初始化数据成功! 20\n"
                         "snapshot " + shots + "/init-data.png\n"
                         "dump-texts " + shots + "/init-data.txt\n";
    ASSERT_EQ(Run(script, {"--launcher"}), 0) << stderrText;
    // The quote server saw the login and the start-up data request.
    EXPECT_GE(quote->requestCount(), 1);
    // The log lines are joined so that one search covers them all and a failure prints the whole
    // log.
    std::string all;
    for (auto& l : quoteLog)
        all += l + "\n";
    EXPECT_NE(all.find("login"), std::string::npos) << all;
    // Nothing goes to the trading server before a trading login.
    EXPECT_EQ(trade->answered(), 0u);
    // No password or card number on the console.
    EXPECT_EQ(stderrText.find("222222"), std::string::npos);
    EXPECT_EQ(stderrText.find("310101198001010011"), std::string::npos);
}

// Two kinds of failure have their own exit codes: 1 when a well-formed step does not hold as it
// runs, 2 when the script cannot be parsed. Each Run rewrites the steps and the stderr file, so
// stderrText belongs to the latest one.
TEST_F(QpvScript, AFailingStepNamesItsLine) {
    EXPECT_EQ(Run("expect 测试入口\nexpect 没有这段文字\n", {"--launcher"}), 1);
    EXPECT_NE(stderrText.find("line 2"), std::string::npos) << stderrText;
    EXPECT_EQ(Run("tap\n"), 2);
    EXPECT_NE(stderrText.find("line 1"), std::string::npos) << stderrText;
    EXPECT_EQ(Run("jump 3\n"), 2);
}

// Function 3442 is opened straight from the command line, without the launcher, and has to put up
// the notice within 5 seconds.
TEST_F(QpvScript, UnbuiltScreensShowTheNotice) {
    ASSERT_EQ(Run("until 该功能暂未开通。 5\nsnapshot " + shots + "/not-yet.png\nwait 1\n", {"--function", "3442"}), 0)
        << stderrText;
}
