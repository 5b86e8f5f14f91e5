/*
 * Connects the quote windows with the shell in both directions. A page event enters through
 * OnBackMsg, ParamOf turns its raw number or pointer into a typed parameter, and the top screen or
 * else the dispatcher receives it. The other way round, two small adapters serve the shell's
 * stock-list calls and the engine's questions about neighbouring stocks. None of this takes effect
 * until QPVInstallQuoteBridge has set the three objects.
 */
#include "shell/QPVShellPageSink.h"

#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVRealInfoF10.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"
#include "shell/QPVUIBaseViewController.h"

namespace {
// The message window's class operations on the stored stock lists.
class MsgWndLists : public QPVQuoteLists {
public:
    int32_t GetUserStock(int32_t nIdx, bool bRefresh) override { return QPVCMsgWnd::GetUserStock(nIdx, bRefresh); }
    int32_t GetRecentBrowseCount(bool bRefresh) override { return QPVCMsgWnd::GetRecentBrowseCount(bRefresh); }
    int32_t FindUserStock(bool bReload, const StockUserInfo* pStock, int32_t nIdx) override {
        return QPVCMsgWnd::FindUserStock(bReload ? 1 : 0, pStock, nIdx);
    }
    void AddUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) override {
        QPVCMsgWnd::AddUserStock(nMode, pStock, nIdx, nPrompt);
    }
    void AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) override {
        QPVCMsgWnd::AddDelUserStock(nMode, pStock, nIdx, nPrompt);
    }
    void MoveUserStockUpAndDown(const StockUserInfo* pStock, int32_t nIdx, int32_t nUp) override {
        QPVCMsgWnd::MoveUserStockUpAndDown(pStock, nIdx, nUp != 0);
    }
    void ClearUserStockList() override { QPVCMsgWnd::ClearUserStockList(); }
    void ClearRecentList() override { QPVCMsgWnd::ClearRecentList(); }
    bool GetIndexStockInfo(const std::string& code, StockUserInfo* pStock) override {
        // The buffer is local, so it lasts only for this one call.
        QPVCHqDataBuffer b(code.c_str());
        return QPVCMsgWnd::GetIndexStockInfo(&b, pStock) != 0;
    }
};
// The registry's answer to the engine's next/previous-stock asks.
class RegistryNeighbours : public QPVDisplayObject {
public:
    std::optional<StockUserInfo> GetPreviousStock(const StockUserInfo* pStock) override {
        // The registry is looked up on each call, as g_pDisplayObj can be reset while this object
        // stays installed; without it the answer is "no neighbour".
        return g_pDisplayObj ? g_pDisplayObj->GetPreviousStock(pStock) : std::nullopt;
    }
    std::optional<StockUserInfo> GetNextStock(const StockUserInfo* pStock) override {
        return g_pDisplayObj ? g_pDisplayObj->GetNextStock(pStock) : std::nullopt;
    }
};
} // namespace

// The event code alone tells what wParam is: a pointer to a record, list or text, or a plain
// number. A code sent with a pointer needs its own case here, or the default would pass the
// address on as an integer.
QPVMsgParam QPVShellPageSink::ParamOf(uint16_t nCode, std::uintptr_t wParam) {
    switch (nCode) {
    case QPV_BACK_OPEN_STOCK:
    case QPV_BACK_LOCAL_NEIGHBOUR:
    case QPV_BACK_SWIPE_RIGHT:
    case QPV_BACK_SWIPE_LEFT:
        return QPVMsgParam::Stock(reinterpret_cast<const StockUserInfo*>(wParam));
    case QPV_BACK_SERVER_NEIGHBOUR:
        // Null is tested before the dereference and gives an empty parameter, so the event still
        // goes out, only without data.
        return wParam ? QPVMsgParam::StockInit(*reinterpret_cast<const StockInitInfo*>(wParam)) : QPVMsgParam();
    case QPV_BACK_PRICE_TAPPED:
        return wParam ? QPVMsgParam::MaiMaiPrice(*reinterpret_cast<const ClickMaiMaiPrice*>(wParam)) : QPVMsgParam();
    case QPVRealInfoF10::kBackList:
        return wParam ? QPVMsgParam::Texts(*reinterpret_cast<const std::vector<std::string>*>(wParam))
                      : QPVMsgParam();
    case QPVRealInfoF10::kBackContent:
        return wParam ? QPVMsgParam::Text(*reinterpret_cast<const std::string*>(wParam)) : QPVMsgParam();
    default:
        // 3599 and the other events carry a number.
        return QPVMsgParam::Integer(static_cast<std::intptr_t>(wParam));
    }
}

void QPVShellPageSink::OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) {
    QPVMsgParam w = ParamOf(nCode, wParam);
    // A negative lParam keeps its bits in the cast: -1 arrives as the largest unsigned value.
    auto l = static_cast<std::uintptr_t>(lParam);
    // The top screen hears it when it is one of ours; the dispatcher always does.
    if (auto* top = dynamic_cast<QPVUIBaseViewController*>(QPVUIBaseView::GetTopViewController())) {
        // Handling the event may take this screen off the stack; the extra reference keeps it
        // alive until its OnBackMsg has returned.
        auto keep = top->shared_from_this();
        top->OnBackMsg(nCode, w, l);
    } else {
        QPVUIBaseVCMsg::OnMsg(nCode, w, l);
    }
}

void QPVShellPageSink::StarProcess() { QPVUIBaseVCMsg::StarProcess(); }
void QPVShellPageSink::StopProcess() { QPVUIBaseVCMsg::StopProcess(); }

// Sets or clears all three links together; installing again replaces them with fresh objects,
// which hold no state of their own.
void QPVInstallQuoteBridge(bool bInstall) {
    if (bInstall) {
        QPVCMsgWnd::SetPageEventSink(std::make_shared<QPVShellPageSink>());
        QPVCMsgWnd::SetDisplayObject(std::make_shared<RegistryNeighbours>());
        QPVSetQuoteLists(std::make_shared<MsgWndLists>());
    } else {
        QPVCMsgWnd::SetPageEventSink(nullptr);
        QPVCMsgWnd::SetDisplayObject(nullptr);
        QPVSetQuoteLists(nullptr);
    }
}
