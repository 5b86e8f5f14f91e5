#pragma once
// Small interfaces of screens the dispatcher talks to, and the class
// operations of screen modules it needs before they open a screen. A screen
// implements its interface; a module installs its operations at start-up.
#include <cstdint>
#include <functional>
#include <optional>

#include "base/QPVReportInfo.h"
#include "shell/QPVMsgParam.h"

class QPVCMenuData;
class QPVCHqDataBuffer;

// The home screen: shows a block of its grid.
class QPVNineCellHost {
public:
    virtual ~QPVNineCellHost() = default;
    virtual void GoToNineCellByID(int32_t nID) = 0;
};

// The trading login screen: the request it carries out after a login
// (its own copy of the parameters).
class QPVLoginPending {
public:
    virtual ~QPVLoginPending() = default;
    virtual void setMsgID(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) = 0;
};

struct QPVShellHooks {
    // The own-stock and recently viewed list descriptions.
    std::function<std::optional<QPVReportInfo>()> GetUserStockReportInfo;
    std::function<std::optional<QPVReportInfo>()> GetRecentReportInfo;
    // Fills a menu with the market rankings of a market (0xFFFF: all); the entry count.
    std::function<int(QPVCMenuData&, uint16_t)> GetMarketMenu;
    // The transfer-history request text for a screen; false: nothing to send.
    std::function<bool(QPVCHqDataBuffer&, const void* pScreen)> SetBankTransHistory;
};
QPVShellHooks& QPVGetShellHooks();
