#pragma once
// What the shell asks of a quote view's message window, and of the message
// window's class operations on the own-stock and recently viewed lists. The
// engine's window satisfies it through a thin adapter; tests use a recording
// double. Every operation defaults to "nothing", as a call on a missing
// window does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/QPVCVraRect.h"
#include "protocol/QPVhqstruct.h"

class CCommMsg;

class QPVQuoteWindow {
public:
    virtual ~QPVQuoteWindow() = default;

    virtual void SetStock(const StockUserInfo* pStock) { (void)pStock; }
    virtual void RequestData(const StockUserInfo* pStock) { (void)pStock; }
    virtual void DrawBack() {}
    virtual void SetRect(const QPVCVraRect& rc) { (void)rc; }
    virtual void ChangeDCFontSize() {}
    virtual void CMsgWndRelease() {}
    // The window's page object: switch to the pane a message names.
    virtual void OnPageMenuMsg(int32_t nMessage, const StockUserInfo* pStock) {
        (void)nMessage;
        (void)pStock;
    }
    virtual void OnMenuMsg(uint32_t nMenu, const StockUserInfo* pStock) {
        (void)nMenu;
        (void)pStock;
    }
    virtual int32_t GetTechCmd(const std::string& name) {
        (void)name;
        return 0;
    }
    virtual int32_t GetHisActiveDate() const { return 0; }
    virtual void SetHisActiveDate(int32_t nDate) { (void)nDate; }
    // Touches, in the engine's integer points.
    virtual bool OnTwoPointMove(QPVCVraPoint p1, QPVCVraPoint p2) {
        (void)p1;
        (void)p2;
        return false;
    }
    virtual bool OnMouseMove(int nFlag, QPVCVraPoint pt) {
        (void)nFlag;
        (void)pt;
        return false;
    }
    virtual void OnLButtonDown(int nFlag, QPVCVraPoint pt) {
        (void)nFlag;
        (void)pt;
    }
    virtual void OnLButtonUp(int nKey, QPVCVraPoint pt) {
        (void)nKey;
        (void)pt;
    }
    virtual bool OnLButtonDblClk(int nFlag, QPVCVraPoint pt) {
        (void)nFlag;
        (void)pt;
        return false;
    }
    // The neighbouring stock of the list the window shows.
    virtual std::optional<StockUserInfo> GetNextStock(const StockUserInfo* pStock) {
        (void)pStock;
        return std::nullopt;
    }
    virtual std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* pStock) {
        (void)pStock;
        return std::nullopt;
    }
    // The listener that takes quote answers (null: none).
    virtual CCommMsg* GetCommListener() { return nullptr; }
};

// The message window's class operations on the stored stock lists.
class QPVQuoteLists {
public:
    virtual ~QPVQuoteLists() = default;
    virtual int32_t GetUserStock(int32_t nIdx, bool bRefresh) {
        (void)nIdx;
        (void)bRefresh;
        return 0;
    }
    virtual int32_t GetRecentBrowseCount(bool bRefresh) {
        (void)bRefresh;
        return 0;
    }
    // Position in own-stock list n; -1 absent; -2 no stock.
    virtual int32_t FindUserStock(bool bReload, const StockUserInfo* pStock, int32_t nIdx) {
        (void)bReload;
        (void)pStock;
        (void)nIdx;
        return -2;
    }
    virtual void AddUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) {
        (void)nMode;
        (void)pStock;
        (void)nIdx;
        (void)nPrompt;
    }
    virtual void AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) {
        (void)nMode;
        (void)pStock;
        (void)nIdx;
        (void)nPrompt;
    }
    virtual void MoveUserStockUpAndDown(const StockUserInfo* pStock, int32_t nIdx, int32_t nUp) {
        (void)pStock;
        (void)nIdx;
        (void)nUp;
    }
    virtual void ClearUserStockList() {}
    virtual void ClearRecentList() {}
    // Fills the record with the index stock of a quote-server code ("1A0001").
    virtual bool GetIndexStockInfo(const std::string& code, StockUserInfo* pStock) {
        (void)code;
        (void)pStock;
        return false;
    }
};

// The installed list operations (a do-nothing set until the engine installs its own).
QPVQuoteLists& QPVGetQuoteLists();
// Null goes back to the do-nothing set.
void QPVSetQuoteLists(std::shared_ptr<QPVQuoteLists> lists);
