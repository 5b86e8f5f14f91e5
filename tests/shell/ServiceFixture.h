#pragma once
// The service as a user starts it, for screen tests: a key window in either
// theme, both simulators in this process on loopback ports, the service
// object started with a function number, and restarts over one documents
// folder (what a second launch finds stored).
#include <memory>
#include <string>

#include "platform/testing/UiTest.h"
#include "quotesim/Market.h"
#include "quotesim/QuoteServer.h"
#include "quotesim/QuoteService.h"
#include "shell/QPVAppObj.h"
#include "shell/QPVConsole.h"
#include "shell/QPVShellGlobals.h"
#include "tradesim/TradeServer.h"

namespace shelltest {

class ServiceTest : public qpvtest::UiTest, public QWCallServiceDelegate {
protected:
    void setUpPlatform() override {
        UiTest::setUpPlatform();
        QPVSetConsoleSilent(true);
        QPVAppObj::ReleaseAll();
        quotesim::MarketOptions mo;
        mo.seed = 1;
        market = std::make_shared<quotesim::Market>(mo);
        quote = std::make_unique<quotesim::QuoteServer>(quotesim::ServerOptions{},
                                                        std::make_shared<quotesim::QuoteService>(market));
        std::string err;
        ASSERT_TRUE(quote->start(&err)) << err;
        tradesim::TradeServer::Options to;
        to.dataDir = projectSourceDir() + "/tools/tradesim/demo";
        trade = std::make_unique<tradesim::TradeServer>(to);
        ASSERT_TRUE(trade->start(&err)) << err;
    }
    void tearDownPlatform() override {
        StopService();
        quote.reset();
        trade.reset();
        runUntil([] { return false; }, 0.05);
        QPVSetConsoleSilent(false);
        UiTest::tearDownPlatform();
    }

    // Starts the service on `function` ("3400": its home grid) in the given theme.
    int StartService(const std::string& function = "3400", bool black = true) {
        QPVAppObj::SetServerOverride("127.0.0.1", quote->port(), "127.0.0.1", trade->port());
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        if (function != "3400")
            window().addSubview(nav->view());
        app = std::make_unique<QPVAppObj>();
        QPVLaunchDict dict = {{"APP", {windowPtr(), nav, static_cast<QWCallServiceDelegate*>(this), function}},
                              {"BlackTitle", {std::string(black ? "1" : "0")}}};
        int rc = app->callService(&dict, this);
        display();
        return rc;
    }
    // Everything the service built goes; the documents folder stays.
    void StopService() {
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window().subviews()))
            v->removeFromSuperview();
        app.reset();
        QPVAppObj::ReleaseAll();
        nav.reset();
    }
    int RestartService(const std::string& function = "3400", bool black = true) {
        StopService();
        return StartService(function, black);
    }
    // Runs the loop (sockets and due timers) until the screen shows `text`.
    bool WaitForText(const std::string& text, double seconds = 10) {
        return runUntil([&] {
            display();
            return findText(text).has_value();
        }, seconds);
    }

    int callback(const void*, const Params& p) override {
        callbacks.push_back(p);
        return 1;
    }

    std::shared_ptr<quotesim::Market> market;
    std::unique_ptr<quotesim::QuoteServer> quote;
    std::unique_ptr<tradesim::TradeServer> trade;
    std::shared_ptr<ui::NavigationController> nav;
    std::unique_ptr<QPVAppObj> app;
    std::vector<Params> callbacks;
};

} // namespace shelltest
