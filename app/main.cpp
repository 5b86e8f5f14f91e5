// qpv: the desktop host of the service (or, offscreen, a scripted run).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/QpvOptions.h"
#include "host/QpvScript.h"
#include "host/UIRootViewController.h"
#include "host/bench9AppDelegate.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/net/AsyncSocket.h"
#include "platform/ui/ApplicationHost.h"

namespace {
bool haveDisplay() {
    // A variable that is set but empty doesn't count. QT_QPA_PLATFORM is accepted as well, because
    // it can select a Qt platform that needs neither X11 nor Wayland.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* s = std::getenv(v); s && *s)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv) {
    QpvOptions o;
    std::string error;
    if (ParseQpvOptions(argc, argv, o, error) != 0) {
        std::fprintf(stderr, "qpv: %s\n%s", error.c_str(), QpvUsage());
        return 2;
    }
    if (o.help) {
        std::fputs(QpvUsage(), stdout);
        return 0;
    }
    // The script is read and parsed in full before the host exists, so a bad one ends with 2 and
    // nothing has been started. An empty file gives no steps and is not an error.
    std::vector<QpvScriptStep> steps;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "qpv: cannot read %s\n", o.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        if (ParseQpvScript(text.str(), steps, error) != 0) {
            std::fprintf(stderr, "qpv: %s: %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
    }
    if (!o.offscreen && !haveDisplay()) {
        std::fprintf(stderr, "qpv: no display. Run it offscreen: qpv --offscreen --script FILE\n");
        return 2;
    }

    // Declared before the app, so it is destroyed after it and the app's views never outlive the
    // platform.
    ui::ApplicationHost host(argc, argv, o.offscreen);
    // Has to come before the launch: the launcher looks for its settings file in the documents
    // folder when its view loads.
    if (!o.home.empty()) {
        core::makeDirectories(o.home);
        core::Paths::setDocumentsDir(o.home);
    }
    // Set before the launch too, so the override is in place when the service is first called.
    QPVAppObj::SetServerOverride(o.quoteHost, o.quotePort, o.tradeHost, o.tradePort);

    bench9AppDelegate app;
    // Any number but "3400" puts the launcher on the window before the service is called.
    if (o.launcher)
        app.applicationDidFinishLaunching("0000", o.blackTitle ? "1" : "0");
    else
        app.applicationDidFinishLaunching(o.function, o.blackTitle ? "1" : "0");

    int rc = 0;
    if (!o.script.empty()) {
        rc = RunQpvScript(steps, error);
        if (rc != 0)
            std::fprintf(stderr, "qpv: %s: %s\n", o.script.c_str(), error.c_str());
    } else {
        rc = host.exec();
    }
    // Screens, sockets and timers go while the platform is still up.
    app.QpvObj.reset();
    QPVAppObj::ReleaseAll();
    // The navigation controller shares the launcher, so the screen can go only after both are
    // released. The launcher points back to app, which is still alive here.
    app.launcher.reset();
    app.nav.reset();
    app.window.reset();
    // Closed connections finish once their peer has closed too; give that a
    // moment, then cut the rest.
    core::RunLoop::runUntil([] { return net::AsyncSocket::closingCount() == 0; }, 0.5);
    net::AsyncSocket::abortClosing();
    // One more pass for events queued by the releases and aborts above, while the host still
    // exists.
    core::RunLoop::processEvents();
    return rc;
}
