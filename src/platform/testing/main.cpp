// Test entry: one offscreen GUI application for the whole run, so that
// sockets, timers and drawing all have the run loop they expect.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The sanitizers read these at start-up, before main; they are set here rather
// than in CTest's environment so a test binary run by hand behaves the same.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }
// Leaks inside system libraries that the process keeps until exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:FcPattern\n";
}

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "Asia/Shanghai", 0);
    ::tzset();
    // Tests that read files kept beside the code find the project from here.
    ::setenv("QPV_SOURCE_DIR", QPV_SOURCE_DIR, 0);
    ::setenv("QPV_BUNDLE", (std::string(QPV_SOURCE_DIR) + "/resources").c_str(), 0);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
