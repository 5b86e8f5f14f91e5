#pragma once
// The service over both simulators for the chart and search screens: started where a
// user starts, with the quote server's answered asks kept by type.
#include <functional>
#include <string>
#include <vector>

#include "quote/QPVCDealInitStock.h"
#include "platform/ui/AlertView.h"
#include "shell/ServiceFixture.h"
#include "shell/QPVMsgParam.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVScreenTable.h"

namespace charttest {

class ChartScreenTest : public shelltest::ServiceTest {
protected:
    void setUpPlatform() override {
        ServiceTest::setUpPlatform();
        quote->onLog = [this](const std::string& line) { log.push_back(line); };
    }
    // Answered asks whose log line holds `text` (a hex type such as "040A").
    int Asked(const std::string& text) const {
        int n = 0;
        for (const auto& l : log)
            n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    // Starts on the home grid and waits for the start-up tables.
    void StartHome(bool black = true) {
        ASSERT_EQ(StartService("3400", black), 1);
        ASSERT_TRUE(runUntil([&] { return Tables(); }, 10));
        // The start-up notice "获取初始化数据成功!" is answered as a user would.
        if (Pump([&] { return findText("获取初始化数据成功!").has_value(); }, 1))
            tapText("确定");
    }
    static bool Tables() {
        int16_t n = 0;
        return g_pDealInitStock && g_pDealInitStock->GetStockArray(0x1100, &n) && n > 0;
    }
    ui::ViewController* Top() const {
        return g_navigationController ? g_navigationController->topViewController() : nullptr;
    }
    bool TopIs(const std::string& kind) const { return QPVScreenTable::KindOf(Top()) == kind; }
    // Runs sockets and virtual time (in 0.05 s steps) until pred() holds or
    // `seconds` of virtual time have passed.
    bool Pump(const std::function<bool()>& pred, double seconds = 10) {
        for (double t = 0; t <= seconds; t += 0.05) {
            if (runUntil([&] {
                    display();
                    return pred();
                }, 0.02))
                return true;
            advance(0.05);
        }
        return false;
    }
    bool WaitForTop(const std::string& kind, double seconds = 10) {
        return Pump([&] { return TopIs(kind); }, seconds);
    }
    bool WaitForShown(const std::string& text, double seconds = 10) {
        return Pump([&] { return findText(text).has_value(); }, seconds);
    }
    // A snapshot without an alert over the screen.
    void Shot(const std::string& name) {
        if (auto a = ui::AlertView::visibleAlert())
            a->dismissWithClickedButtonIndex(0, false);
        display();
        snapshot(name);
    }
    std::vector<std::string> log;
};

} // namespace charttest
