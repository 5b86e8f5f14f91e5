/*
 * Builds the window, the launcher inside a navigation controller and the service object, then
 * starts the service once. Whether the window has subviews after that call decides if the launcher
 * is shown as a fallback. The callback handling is a free function, since the launcher controller
 * receives callbacks too and forwards them to it.
 */
#include "host/bench9AppDelegate.h"

#include "host/UIRootViewController.h"
#include "shell/QPVConsole.h"
#include "platform/ui/Application.h"

// Answers 0 only for a "JYACCOUNT" without values; a null pointer or a dictionary with neither key
// gives 1.
int QWHandleServiceCallback(const QWCallServiceDelegate::Params* pParams) {
    if (!pParams)
        return 1;
    for (auto& [key, values] : *pParams) {
        if (key == "JYACCOUNT") {
            if (values.empty())
                return 0;
            // Only the end of the account; the password is never written.
            const std::string& a = values.front();
            // "12345678" is printed as "****5678". The size test keeps a.size() - 4 from wrapping
            // around on shorter text.
            QPVConsole("JYACCOUNT ****" + (a.size() > 4 ? a.substr(a.size() - 4) : a));
            return 1;
        }
        if (key == "JYLOGOUT") {
            QPVConsole("JYLOGOUT.....");
            return 1;
        }
    }
    return 1;
}

bench9AppDelegate::bench9AppDelegate() = default;

bench9AppDelegate::~bench9AppDelegate() {
    // The service object goes first, as it was handed the window and the navigation controller at
    // the start.
    QpvObj.reset();
    nav.reset();
    window.reset();
}

int bench9AppDelegate::applicationDidFinishLaunching(const std::string& function, const std::string& blackTitle) {
    window = std::make_shared<ui::Window>();
    launcher = std::make_shared<UIRootViewController>(this);
    nav = std::make_shared<ui::NavigationController>(launcher);
    QpvObj = std::make_unique<QPVAppObj>();
    ui::Application::shared().setStatusBarHidden(false);
    // For "3400" the window is left empty here, which is what the subview test after the call
    // relies on.
    if (function != "3400") {
        window->addSubview(nav->view());
        window->makeKeyAndVisible();
    }
    QPVLaunchDict dict = {{"APP", {window, nav, static_cast<QWCallServiceDelegate*>(this), function}},
                          {"BlackTitle", {blackTitle}}};
    int result = QpvObj->callService(&dict, this);
    QPVConsoleF("%d", result);
    // Without a home screen of the service the window shows the launcher.
    if (window->subviews().empty()) {
        window->addSubview(nav->view());
        window->makeKeyAndVisible();
    }
    return result;
}

int bench9AppDelegate::callback(const void* sender, const Params& params) {
    (void)sender;
    return QWHandleServiceCallback(&params);
}
