// The real desktop window under a virtual X server: Qt's xcb platform, mouse
// and key events sent through the X server as a user's would be.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/testing/HeadlessApp.h"
#include "platform/testing/UiInput.h"

namespace {

bool onPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        for (auto& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

std::string run(const std::string& cmd) {
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        ::pclose(p);
    }
    return out;
}

class QpvDesktop : public qpvtest::HeadlessApp {
protected:
    void TearDown() override {
        for (pid_t p : {qpv, xvfb})
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
        HeadlessApp::TearDown();
    }
    pid_t xvfb = -1, qpv = -1;
};

} // namespace

TEST_F(QpvDesktop, TheLauncherTakesClicksAndKeysFromTheXServer) {
    if (!onPath("Xvfb") || !onPath("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are not installed";
    // A display number of our own: the server names it once it is ready.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb = ::fork();
    if (xvfb == 0) {
        ::close(fds[0]);
        std::freopen("/dev/null", "w", stderr);
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1100x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    char num[16] = {};
    ASSERT_GT(::read(fds[0], num, sizeof num - 1), 0);
    ::close(fds[0]);
    const std::string display = ":" + std::to_string(std::atoi(num));

    const std::string dir = documentsDir();
    std::ofstream(dir + "/launcher.ini") << "[Launcher]\nAccount=\nCard=1\nPassword=2\n";
    const std::string shot = qpvtest::ui_input::snapshotDir() + "/e2e-desktop-picker.png";
    // The desktop session's message bus library keeps a buffer to the end.
    std::ofstream(dir + "/lsan.supp") << "leak:libdbus-1.so\n";
    std::string lsan = "LSAN_OPTIONS=suppressions=" + dir + "/lsan.supp";
    if (const char* old = std::getenv("LSAN_OPTIONS"); old && *old)
        lsan += std::string(":") + old;
    // The script says when the launcher is up and reading events (it writes
    // the texts on show); input sent before that could be lost on a loaded machine.
    const std::string ready = dir + "/ready.txt";
    std::ofstream(dir + "/steps.txt") << "until 启动 60\ndump-texts " << ready
                                      << "\nuntil 777 60\nuntil 选择测试功能 60\nsnapshot " << shot << "\n";
    qpv = spawn({QPV_BINARY, "--launcher", "--home", dir + "/home", "--quote-server", "127.0.0.1:1", "--script",
                 dir + "/steps.txt"},
                {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "QPV_UI_SCALE=2", "QPV_LAUNCHER_FILE=" + dir + "/launcher.ini",
                 lsan},
                dir + "/qpv.log");
    const std::string x = "DISPLAY=" + display + " xdotool ";
    // A loaded machine may take a while to start it.
    std::string win;
    core::RunLoop::runUntil(
        [&] {
            win = run(x + "search --onlyvisible --class qpv 2>/dev/null | head -1");
            return !win.empty();
        },
        60);
    ASSERT_FALSE(win.empty()) << "the window never showed";
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return std::ifstream(ready).good(); }, 60))
        << "the launcher never came up";
    win.erase(win.find_last_not_of("\n") + 1);
    EXPECT_NE(run(x + "getwindowgeometry " + win).find("640x960"), std::string::npos);
    // Points at scale 2: the account field (205, 175), then the "选择" button (279, 95).
    run(x + "mousemove --window " + win + " 410 350 click 1");
    run(x + "type --delay 30 777");
    run(x + "mousemove --window " + win + " 558 190 click 1");
    int status = -1;
    ASSERT_TRUE(core::RunLoop::runUntil([&] { return ::waitpid(qpv, &status, WNOHANG) == qpv; }, 90));
    qpv = -1;
    std::ifstream log(dir + "/qpv.log");
    std::stringstream text;
    text << log.rdbuf();
    ASSERT_TRUE(WIFEXITED(status)) << text.str();
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_TRUE(std::ifstream(shot).good());
}
