#pragma once
// The service object a host creates: its one entry takes the launch
// dictionary and the host's delegate, builds the process-wide objects the
// first time, keeps the accounts the host hands over, styles the shared
// navigation bar, opens the first page and arms the refresh timer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "comm/QWCallServiceDelegate.h"
#include "protocol/QPVhqstruct.h"
#include "platform/core/Timer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

// One element of a launch array: nil, a text, the window, the navigation
// controller or the host object.
using QPVLaunchValue = std::variant<std::monostate, std::string, std::shared_ptr<ui::Window>,
                                    std::shared_ptr<ui::NavigationController>, QWCallServiceDelegate*>;
// Keys with their arrays, in the order the host gave them.
using QPVLaunchDict = std::vector<std::pair<std::string, std::vector<QPVLaunchValue>>>;

// The keyboard-shortcut list.
extern std::vector<StockInitInfo> g_ayKeyboard;

class QPVAppObj : public ui::NavigationControllerDelegate {
public:
    static constexpr uint32_t kBarTint = 0xD52609;

    QPVAppObj();
    ~QPVAppObj() override;
    QPVAppObj(const QPVAppObj&) = delete;
    QPVAppObj& operator=(const QPVAppObj&) = delete;

    // 1 when the first page opened, 0 on any failure. A null dictionary fails.
    int callService(const QPVLaunchDict* pDict, QWCallServiceDelegate* pDelegate);
    int InitWithApp(const QPVLaunchDict* pDict, QWCallServiceDelegate* pDelegate);
    void deleteQpvObj();
    void OnAllReflush();
    static ui::NavigationController* GetShareNGController();
    // As a navigation controller's delegate: a screen about to show starts
    // with the index strip's height and no toolbar.
    void willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) override;
    void showRealtimeAnalyzeView();
    static void closeRealtimeAnalyzeView();

    // Servers for this run only (nothing is stored): applied over the stored
    // choice when the communication starts. "" keeps the stored one.
    static void SetServerOverride(std::string quoteHost, int32_t quotePort, std::string tradeHost,
                                  int32_t tradePort);

    // Set by a host, never by the service.
    std::shared_ptr<ui::View> realtimeAnalyzeView;
    std::shared_ptr<ui::View> indexHuShenView;
    std::shared_ptr<ui::View> btnCloseRealtimeAnalyzeView;

    // Back to the state before the first call: every global the start-up
    // builds is released (test fixtures, and the program's end while the
    // platform is still up).
    static void ReleaseAll();

private:
    void BuildGlobals();
    int OpenFirstPage(int32_t n, const std::vector<QPVLaunchValue>* pStockInfo,
                      const std::optional<StockUserInfo>& fund);
    core::Timer m_refreshTimer;
    std::shared_ptr<ui::View> m_windowContent; // what this object put into the window
};

// Kind 0 sets g_keyType to 1, kind 1 to 2; answers its argument.
int SetKeyboardType(int nKind);
