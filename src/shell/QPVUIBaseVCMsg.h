#pragma once
// The function-number dispatcher: every page change, menu choice and many
// commands of the service are a number with two parameters. The dispatcher
// applies its gates (service started, awaited page, trading login, home-grid
// menus), then runs the number's action.
#include <cstdint>
#include <memory>

#include "shell/QPVMsgParam.h"
#include "shell/QPVScreenTable.h"

class QPVUIMessage;
namespace ui {
class ViewController;
}

class QPVUIBaseVCMsg {
public:
    // lParam markers.
    static constexpr std::uintptr_t kFromHost = 0x1000000;
    static constexpr uint32_t kInternalCall = 0xFFFFFFFFu;
    static constexpr std::uintptr_t kCellTap = 5;
    // The 0.4 s flip of a page change.
    static constexpr double kFlipSeconds = 0.4;

    static void OnMsg(int32_t nMsg, const QPVMsgParam& wParam = {}, std::uintptr_t lParam = 0);
    static void OnMsgDelay(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam);
    // wParam's stock, else the top quote view's, else none.
    static const StockUserInfo* GetTopViewStock(const QPVMsgParam& wParam);

    // Navigation.
    static void FlashOfView(const std::shared_ptr<ui::ViewController>& vc, bool bPop, bool bPush, int nMode);
    static void OnMsgReturnBackDisplay(int32_t nMsg, int32_t nDisplayID, std::uintptr_t lParam);
    static void OnMsgScrollRAndL(int32_t nMsg, const StockUserInfo* pStock, std::uintptr_t lParam);
    static void OnDealMessage(std::unique_ptr<QPVUIMessage> pMsg);
    static void StarProcess();
    static void StopProcess();

    // Opens a screen of the table, pushed without animation; the notice when
    // the kind is not built yet. Answers the screen.
    static std::shared_ptr<ui::ViewController> OpenScreen(const char* kind, QPVScreenRequest req,
                                                          bool bAnimated = false);

    // The transition of the last page change (0 none, 1 from the left, 2 from the right; -1 none yet).
    static int s_nLastFlipMode;

private:
    static void GoHome();
    static bool QuotePage(int32_t nMsg, const StockUserInfo* pStock, std::uintptr_t lParam);
    static bool ReportPage(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam);
    static bool SettingsPage(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam);
    static bool TradingPage(int32_t nMsg, const QPVMsgParam& wParam, const StockUserInfo* pStock,
                            std::uintptr_t lParam);
    static void HomeGridMenu(int32_t nMsg, bool bAnimated);
    static void IndexTrend(int32_t nMsg);
    static void ShowInTopKind(const StockUserInfo& stock, bool bPushOnlyNew);
};

// 1 for a Shanghai or Shenzhen index code type, else 0.
int MakeIndexMarket(uint32_t nCode);
