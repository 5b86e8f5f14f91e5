#pragma once
// The host application: its window, the service object and the navigation
// controller whose root is the launcher screen. It starts the service with a
// function number and receives the service's callbacks.
#include <memory>
#include <string>

#include "host/QWCallService.h"
#include "shell/QPVAppObj.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

class UIRootViewController;

class bench9AppDelegate : public QWCallServiceDelegate {
public:
    bench9AppDelegate();
    ~bench9AppDelegate() override;

    // Starts with `function` ("3400" lets the service build its own home;
    // any other shows the launcher first and then opens the number).
    // `blackTitle` is the theme flag text. Answers the service's result.
    int applicationDidFinishLaunching(const std::string& function, const std::string& blackTitle);
    int callback(const void* sender, const Params& params) override;

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<QPVAppObj> QpvObj;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<UIRootViewController> launcher;
};
