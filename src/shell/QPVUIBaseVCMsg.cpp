/*
 * Turns numbered messages into screens. A message enters through OnMsg, or as a queued object
 * through OnDealMessage, and reaches OnMsgDelay, which settles its stock, the login and the home
 * grid before offering it to four page handlers; the first to return true ends the search, and a
 * last switch takes the rest. Plain screens are made by the screen table and pushed on the shared
 * navigation controller, while quote pages are set up in the shared display object and then
 * pushed. A handler often sends another number through OnMsg, so that number passes the same
 * checks again. The handlers use the navigation controller without testing it, so they rely on
 * OnMsgDelay having done so.
 */
#include "shell/QPVUIBaseVCMsg.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCMenuData.h"
#include "base/QPVReportInfo.h"
#include "base/QPVSecret.h"
#include "base/QPVUIMessage.h"
#include "base/VraMsgBox.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVJYRequestData.h"
#include "comm/QPVServerListDeal.h"
#include "quote/QPVCDealInitStock.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVConsole.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVShellScreens.h"
#include "shell/QPVUIBaseView.h"
#include "shell/QPVUIBaseViewController.h"

namespace {

// Kinds are compared and looked up by these strings, and a kind also serves as the nib name when a
// request leaves its nib empty. Changing one here therefore changes both the lookup and the nib
// that is loaded.
constexpr const char* kRootKind = "QPVRootViewController";
constexpr const char* kLoginKind = "QPVLoginViewController";
constexpr const char* kBoutiqueKind = "QPVBoutiqueInformationViewController";
constexpr const char* kInfoContentKind = "QPVStockInfoContentViewController";
constexpr const char* kCategoryKind = "QPVCategoryPriceViewController";
constexpr const char* kServiceDetailKind = "QPVServiceDetailViewController";
using DO = QPVCDisplayObject;

// Null before there is a navigation controller, so callers that dereference the result test it or
// go through a dynamic_cast.
ui::ViewController* top() { return g_navigationController ? g_navigationController->topViewController() : nullptr; }

bool topIs(const char* kind) { return QPVScreenTable::IsA(top(), kind); }

// Not animated: callers read top() straight after this and go on with the screen that was below.
void pop() {
    if (g_navigationController)
        g_navigationController->popViewControllerAnimated(false);
}

// The lowest four bits of the market code are ignored, so 0x4600 to 0x460F count as an open fund
// and 0x4610 does not. A null stock is no fund.
bool isOpenFund(const StockUserInfo* s) { return s && (s->m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600; }

// Compares the low 32 bits only, since lParam is as wide as a pointer and the mark is a 32-bit
// value.
bool isInternal(std::uintptr_t lParam) {
    return static_cast<uint32_t>(lParam) == QPVUIBaseVCMsg::kInternalCall;
}

// Reads at most six characters and stops earlier at a zero, so the code field need not be
// terminated.
std::string code6(const StockUserInfo& s) { return std::string(s.m_ciStockCode.m_cCode, strnlen(s.m_ciStockCode.m_cCode, 6)); }

// The registry's page of a kind that is not built yet: the notice.
bool pageKnown(const char* kind, int32_t nMsg) {
    // True also promises that g_pDisplayObj is set, which is why callers use it right after this
    // test without one of their own.
    if (g_pDisplayObj && QPVScreenTable::Knows(kind))
        return true;
    if (g_pDisplayObj)
        QPVShowNotOpenedYet(nMsg);
    // Without a display object the answer is false and no notice appears; the notice is kept for a
    // kind the screen table does not know.
    return false;
}

// Does nothing unless a list page is on top, so callers may use it after any change to the user's
// stocks or after a pop.
void reloadListOnTop() {
    if (topIs(DO::kListKind))
        if (auto* p = dynamic_cast<QPVQuotePage*>(top()))
            p->ForceReloadData();
}

// A null file is handed on as a null buffer pointer and not as an empty buffer, so a report
// without a file stays distinct from one with an empty name.
QPVReportInfo makeReport(const std::string& name, int32_t market, int32_t item, int32_t pageType, int32_t cur,
                         const std::string* file) {
    QPVReportInfo r;
    QPVCHqDataBuffer n(name.c_str());
    QPVCHqDataBuffer f(file ? file->c_str() : "");
    r.SetData(&n, market, item, pageType, cur, file ? &f : nullptr);
    return r;
}

// Bits 0 and 2 of lParam must both be set: 5 and 7 pass, 1 and 4 do not. The cell must also carry
// a parameter, because the numbers 1502 to 1506 read their file name, block name or market code
// from it.
bool validCell(const QPVMsgParam& w, std::uintptr_t lParam) {
    const QPVMsgCell* c = w.GetCell();
    return (lParam & 5) == 5 && c && !c->m_nsParam.empty();
}

// Reads up to the first character that is no hex digit and gives 0 when there is none; a leading
// 0x is accepted. "1204" becomes 0x1204. Callers cut the result to the 16 bits of a market code.
uint32_t parseHex(const std::string& s) { return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16)); }

} // namespace

// Stays -1 until the first FlashOfView, then holds the mode of the latest one, 0 included.
int QPVUIBaseVCMsg::s_nLastFlipMode = -1;

// One object for the whole program, built on the first call. A hook may be unset, so the code here
// tests each before calling it and shows the notice or falls back otherwise.
QPVShellHooks& QPVGetShellHooks() {
    static QPVShellHooks hooks;
    return hooks;
}

// Three tests on the code: the top four bits are 1, the next four are not 0, and the lowest four
// are 0 or 0xE. So 0x1100 and 0x110E are indexes, 0x1101 is not because of its last digit, and
// 0x1000 is not because its second digit is 0.
int MakeIndexMarket(uint32_t nCode) {
    uint32_t kind = nCode & 0xF;
    return (nCode & 0xF000) == 0x1000 && (nCode & 0x0F00) != 0 && (kind == 0 || kind == 0xE) ? 1 : 0;
}

// The stock in the message wins over that of the view on top. The pointer belongs to one of those
// two, so it must be copied before anything closes a page; null when neither has a stock.
const StockUserInfo* QPVUIBaseVCMsg::GetTopViewStock(const QPVMsgParam& wParam) {
    if (const StockUserInfo* s = wParam.GetStock())
        return s;
    if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView())
        return v->GetStock();
    return nullptr;
}

// Runs at once and returns when the action is done, so a handler that sends a second number finds
// the screens already changed on return.
void QPVUIBaseVCMsg::OnMsg(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    OnMsgDelay(nMsg, wParam, lParam);
}

// Gives null when there is no navigation controller, when the kind is unknown (after the notice)
// or when the table makes nothing. Otherwise the screen is already pushed when it is returned, and
// the caller may still hand it data, as the login step does. The request is taken by value, so the
// nib changes below do not reach the caller.
std::shared_ptr<ui::ViewController> QPVUIBaseVCMsg::OpenScreen(const char* kind, QPVScreenRequest req,
                                                               bool bAnimated) {
    if (!g_navigationController)
        return nullptr;
    if (!QPVScreenTable::Knows(kind)) {
        QPVShowNotOpenedYet(req.nFunction);
        return nullptr;
    }
    // A nib of "-" asks for a screen without a nib, and an empty one for the nib named like the
    // kind. The table itself never sees the "-", only an empty name.
    if (req.nib == "-")
        req.nib.clear();
    else if (req.nib.empty())
        req.nib = kind;
    auto vc = QPVScreenTable::Make(kind, req);
    if (vc)
        g_navigationController->pushViewController(vc, bAnimated);
    return vc;
}

// Passes through OnMsgDelay like any number, so besides popping the stack it also resets the
// awaited page ID to -1. Callers must fetch whatever depends on that ID first.
void QPVUIBaseVCMsg::GoHome() { OnMsg(3400, {}, 0); }

// Goes home first, since the grid can only be switched in place when the root screen is what home
// leads to. If something else is there, a new root screen is made, switched to the menu and then
// pushed; bAnimated matters only for that push.
void QPVUIBaseVCMsg::HomeGridMenu(int32_t nMsg, bool bAnimated) {
    GoHome();
    if (auto* host = dynamic_cast<QPVNineCellHost*>(top()); host && topIs(kRootKind)) {
        host->GoToNineCellByID(nMsg);
        return;
    }
    if (!QPVScreenTable::Knows(kRootKind)) {
        QPVShowNotOpenedYet(nMsg);
        return;
    }
    QPVScreenRequest req;
    req.nFunction = nMsg;
    req.nib = kRootKind;
    auto root = QPVScreenTable::Make(kRootKind, req);
    if (!root)
        return;
    // Chosen before the push, so the new screen comes up with the menu already selected.
    if (auto* host = dynamic_cast<QPVNineCellHost*>(root.get()))
        host->GoToNineCellByID(nMsg);
    g_navigationController->pushViewController(root, bAnimated);
}

void QPVUIBaseVCMsg::OnMsgDelay(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    // 1. Nothing before the service has started.
    if (!g_navigationController)
        return;
    // 2. The stock of the call, copied: pages change while the action runs.
    std::optional<StockUserInfo> stock;
    if (const StockUserInfo* s = GetTopViewStock(wParam))
        stock = *s;
    // Points into the local copy, so it stays valid until this method returns even when a handler
    // closes the page the stock came from. Null means that neither the message nor the top view
    // had one.
    const StockUserInfo* pStock = stock ? &*stock : nullptr;
    // 3. Any other number forgets the page whose data is on the way.
    if (nMsg != 3597 && nMsg != 3598 && nMsg != 3599 && nMsg != 3448 && g_pDisplayObj)
        g_pDisplayObj->setM_nDisplayObjID(-1);
    // 4. Trading numbers need the trading login first.
    if (nMsg > 3800 && nMsg != 3801 && nMsg != 3802 && nMsg != 4018 && nMsg != 4019 && nMsg != 4201 &&
        !QPVServerListDeal::IsTradeLogin(1)) {
        // The message stops here: 3805 without a login opens the login screen, which receives the
        // number and both parameters as pending. 3801 and 3802, the login and logout themselves,
        // are among the exempt numbers.
        QPVScreenRequest req;
        req.nFunction = nMsg;
        req.title = "登录";
        auto login = OpenScreen(kLoginKind, req);
        if (auto* pending = dynamic_cast<QPVLoginPending*>(login.get()))
            pending->setMsgID(nMsg, wParam, lParam);
        return;
    }
    // 5. Trading menus of the home grid.
    if (nMsg >= 3701 && nMsg <= 3799) {
        // The range starts at 3701, so 3700 passes by and is turned into one of these numbers by
        // the switch below. The page handlers never see 3701 to 3799.
        HomeGridMenu(nMsg, false);
        return;
    }
    // 6. The number's action.
    if (QuotePage(nMsg, pStock, lParam) || ReportPage(nMsg, wParam, lParam) || SettingsPage(nMsg, wParam, lParam) ||
        TradingPage(nMsg, wParam, pStock, lParam))
        return;
    // Reached only by numbers that all four handlers refused, so a number added here must not be
    // one they already claim.
    switch (nMsg) {
    case 3441:
        if (pStock && top())
            ShowInTopKind(*pStock, false);
        return;
    // Builds the stock from the record in the message instead of using pStock, and pushes the page
    // only when it had to be made; 3441 above pushes in either case.
    case 3460:
        if (const StockInitInfo* init = wParam.GetStockInit(); init && top()) {
            StockUserInfo s{};
            QPVCDealInitStock::MakeStockUserInfo(*init, s);
            ShowInTopKind(s, true);
        }
        return;
    case 3443: {
        // A net-value series: the 36-byte head and whole 12-byte records.
        const std::vector<uint8_t>* data = wParam.GetBytes();
        // lParam must repeat the byte count. 60 bytes pass, as 60 - 36 = 24 is two records; 36
        // bytes pass with none; 50 fail, as 14 leaves a rest of 2. The size is tested against 36
        // before the subtraction, which is unsigned and would wrap for shorter data.
        if (!data || lParam == 0 || data->size() != lParam || data->size() < 36 || (data->size() - 36) % 12 != 0)
            return;
        if (!pageKnown(QPVCDisplayObject::kWYLCKind, nMsg))
            return;
        g_pDisplayObj->InitWYLC(pStock, true);
        if (auto page = g_pDisplayObj->m_pWYLCKLine) {
            if (auto* qp = dynamic_cast<QPVQuotePage*>(page.get()))
                qp->SetKLineData(*data);
            g_navigationController->pushViewController(page, false);
        }
        return;
    }
    case 3450:
        if (g_pDisplayObj && g_pDisplayObj->m_pRealInfo) {
            const std::vector<std::string>* list = wParam.GetTexts();
            // An empty list ends the wait as an empty text does.
            if (!list || list->empty() || lParam == 0) {
                StopProcess();
                return;
            }
            if (auto* qp = dynamic_cast<QPVQuotePage*>(g_pDisplayObj->m_pRealInfo.get()))
                qp->SetRealInfoList(*list, true);
        }
        return;
    // The wait ends first and whatever came back, so an empty or missing text still stops the
    // progress display and leaves the page's content as it is.
    case 3451:
        if (g_pDisplayObj && g_pDisplayObj->m_pRealInfo) {
            StopProcess();
            const std::string* text = wParam.GetText();
            if (lParam > 0 && text)
                if (auto* qp = dynamic_cast<QPVQuotePage*>(g_pDisplayObj->m_pRealInfo.get()))
                    qp->SetRealInfoContent(*text);
        }
        return;
    case 3597:
    case 3598:
        // Takes the stock from the message alone, without falling back to the top view. The
        // awaited page ID was kept for these numbers in step 3 because OnMsgScrollRAndL decides by
        // it.
        OnMsgScrollRAndL(nMsg, wParam.GetStock(), lParam);
        return;
    case 3599:
        QPVCMacFilePath::WriteLog("ST_ReturnBackDisplay:OnMsgReturnBackDisplay");
        // A message without an integer becomes -1, and no page is shown for that: either nothing
        // is awaited, or the awaited ID differs from -1, and both end the method.
        OnMsgReturnBackDisplay(nMsg, static_cast<int32_t>(wParam.GetInteger(-1)), lParam);
        return;
    case 3700:
        HomeGridMenu(isOpenFund(pStock) ? 3704 : 3701, true);
        return;
    default:
        return;
    }
}

// Keeps the kind of page the user is looking at and changes its stock: K-line, trend or price. Any
// other screen on top leaves everything as it is. With bPushOnlyNew the page is pushed only if the
// Init call reports that it made one.
void QPVUIBaseVCMsg::ShowInTopKind(const StockUserInfo& stock, bool bPushOnlyNew) {
    if (!g_pDisplayObj)
        return;
    ui::ViewController* t = top();
    bool made = false;
    if (QPVScreenTable::IsA(t, DO::kKLineKind))
        made = g_pDisplayObj->InitKLine(&stock, true);
    else if (QPVScreenTable::IsA(t, DO::kTrendKind))
        made = g_pDisplayObj->InitTrend(&stock, 0, true);
    else if (QPVScreenTable::IsA(t, DO::kNewPriceKind))
        made = g_pDisplayObj->InitNewPrice(&stock, 0, true);
    else
        return;
    if (auto* title = dynamic_cast<QPVUIBaseTitleVC*>(top()))
        title->SetTitleView(&stock);
    if (!bPushOnlyNew || made)
        g_pDisplayObj->PushCurrentPage(g_navigationController.get());
}

// The caller sends the whole range 1700 to 1721, but the table has gaps: 1710, for example, finds
// no code and nothing opens. Several numbers share a code, so nMsg goes to InitTrend along with
// the stock.
void QPVUIBaseVCMsg::IndexTrend(int32_t nMsg) {
    static const std::pair<int32_t, const char*> codes[] = {
        {1700, "1B0007"}, {1703, "1A0001"}, {1704, "1A0001"}, {1705, "1A0002"}, {1706, "1A0003"},
        {1707, "1A0001"}, {1708, "1A0001"}, {1709, "1A0001"}, {1711, "2C01"},   {1712, "2A01"},
        {1713, "2A01"},   {1714, "2A02"},   {1715, "2A03"},   {1716, "2A01"},   {1717, "2A01"},
        {1718, "2A01"},   {1721, "1A0300"},
    };
    const char* code = nullptr;
    for (auto& [n, c] : codes)
        if (n == nMsg)
            code = c;
    // An index without a code has no trend to show.
    if (!code || !pageKnown(DO::kTrendKind, nMsg))
        return;
    g_pDisplayObj->m_pCurReport.reset();
    StockUserInfo s{};
    QPVGetQuoteLists().GetIndexStockInfo(code, &s);
    g_pDisplayObj->InitTrend(&s, nMsg, true);
    g_pDisplayObj->PushCurrentPage(g_navigationController.get());
}

// True means the number belongs to this handler, even if nothing was shown for lack of a stock or
// page. Only the default case returns false; returning false elsewhere would pass the number on to
// the next handler.
bool QPVUIBaseVCMsg::QuotePage(int32_t nMsg, const StockUserInfo* pStock, std::uintptr_t lParam) {
    QPVScreenRequest req;
    req.nFunction = nMsg;
    // The stock and lParam are put in the request for every number; cases whose screen should not
    // get a stock clear wParam again.
    req.wParam = QPVMsgParam::Stock(pStock);
    req.lParam = lParam;
    auto* nav = g_navigationController.get();
    switch (nMsg) {
    case 3400:
        // The lock keeps the remembered screen alive during the pop. When it is gone, or when the
        // pop returns no removed screens, the stack goes back to its root instead.
        if (auto back = QPVg_pTopVC.lock(); back && !nav->popToViewController(back.get(), false).empty())
            return true;
        nav->popToRootViewControllerAnimated(false);
        return true;
    case 3401:
        if (!pStock) {
            QPVConsole("OnMsgDelay HQ_TREAD pStock==NULL");
            return true;
        }
        // Open funds are sent on to the K-line number, so a caller may use 3401 for any stock
        // without checking its market.
        if (isOpenFund(pStock)) {
            OnMsg(3402, QPVMsgParam::Stock(pStock), 1);
            return true;
        }
        QPVConsole("OnMsgDelay InitTrend");
        if (pageKnown(DO::kTrendKind, nMsg)) {
            g_pDisplayObj->InitTrend(pStock, 0, true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3402:
        if (pStock && pageKnown(DO::kKLineKind, nMsg)) {
            g_pDisplayObj->InitKLine(pStock, true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3403: {
        if (!pStock)
            return true;
        auto* t = top();
        if (QPVScreenTable::IsA(t, kBoutiqueKind) || QPVScreenTable::IsA(t, kInfoContentKind)) {
            // The F10 page of a stock is already up; another information page goes first.
            auto* info = dynamic_cast<QPVQuotePage*>(t);
            if (info && info->GetPageType() == 0)
                return true;
            GoHome();
        }
        if (!QPVScreenTable::Knows(kBoutiqueKind)) {
            QPVShowNotOpenedYet(nMsg);
            return true;
        }
        req.nib = "-";
        req.nQuestType = 0;
        // Made here and not through OpenScreen, which would push it without the flip. That is also
        // why the kind is looked up by hand just above.
        auto vc = QPVScreenTable::Make(kBoutiqueKind, req);
        if (vc)
            FlashOfView(vc, false, true, 1);
        return true;
    }
    case 3404: {
        if (g_pDisplayObj && g_pDisplayObj->m_pUserStock && top() == g_pDisplayObj->m_pUserStock.get())
            return true;
        auto& hooks = QPVGetShellHooks();
        if (!pageKnown(DO::kListKind, nMsg))
            return true;
        // Asked for before GoHome, so that an unset hook or a missing report ends with the notice
        // and the user stays on the present screen.
        std::optional<QPVReportInfo> info = hooks.GetUserStockReportInfo ? hooks.GetUserStockReportInfo() : std::nullopt;
        if (!info) {
            QPVShowNotOpenedYet(nMsg);
            return true;
        }
        GoHome();
        QPVGetQuoteLists().GetUserStock(0, false);
        g_pDisplayObj->InitUserStock(&*info, false);
        if (auto page = g_pDisplayObj->m_pUserStock)
            nav->pushViewController(page, false);
        return true;
    }
    case 3405:
        if (!pStock)
            return true;
        // A top view with a message window makes the change itself; otherwise the quote lists are
        // changed directly. 3424 and 3459 choose in the same way.
        if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView(); v && v->GetMsgWnd())
            v->AddDelUserStock(static_cast<int32_t>(lParam), pStock, 0, 0);
        else
            QPVGetQuoteLists().AddDelUserStock(0, pStock, 0, 0);
        return true;
    case 3406: {
        auto& hooks = QPVGetShellHooks();
        if (!pageKnown(DO::kListKind, nMsg))
            return true;
        // With at least one recently viewed stock the recent report is used, with none the user's
        // own stocks take its place. The flag goes on to InitRecentBlk so that the page knows
        // which of the two it shows.
        bool recent = QPVGetQuoteLists().GetRecentBrowseCount(false) > 0;
        auto source = recent ? hooks.GetRecentReportInfo : hooks.GetUserStockReportInfo;
        std::optional<QPVReportInfo> info = source ? source() : std::nullopt;
        if (!info) {
            QPVShowNotOpenedYet(nMsg);
            return true;
        }
        g_pDisplayObj->InitRecentBlk(&*info, recent);
        if (auto page = g_pDisplayObj->m_pRecentBlk)
            nav->pushViewController(page, false);
        return true;
    }
    case 3407:
        pop();
        if (QPVUIBaseView::GetTopUIView())
            QPVUIBaseView::ForceRequestData(nullptr, nullptr);
        return true;
    case 3408:
    case 3456:
        req.wParam = {};
        req.bFlag = nMsg == 3456; // searching to add
        OpenScreen(DO::kSearchKind, req);
        return true;
    case 3409: {
        if (g_pDisplayObj)
            g_pDisplayObj->m_pCurReport.reset();
        // The K-line page when the search came from one.
        bool fromKLine = topIs(DO::kKLineKind);
        // With the search screen on top, the screen it was opened from is one below: in a stack of
        // home, K-line, search the size is 3 and index 1 is the K-line, so the found stock opens
        // as a K-line. From anywhere else it opens as a trend.
        const auto& stack = nav->viewControllers();
        if (!fromKLine && stack.size() >= 2 && QPVScreenTable::IsA(stack.back().get(), DO::kSearchKind))
            fromKLine = QPVScreenTable::IsA(stack[stack.size() - 2].get(), DO::kKLineKind);
        if (fromKLine) {
            OnMsg(3402, QPVMsgParam::Stock(pStock), 0);
        } else {
            QPVConsole(pStock ? "查询股票返回,调用走势:" + code6(*pStock) : std::string("查询股票返回,调用走势:"));
            OnMsg(3401, QPVMsgParam::Stock(pStock), 0);
        }
        return true;
    }
    case 3410:
        GoHome();
        req.nib = "-";
        OpenScreen("QPVIndexTrendViewController", req);
        return true;
    case 3412:
        GoHome();
        req.nib = "-";
        req.wParam = {};
        req.title = "精品资讯";
        req.nQuestType = 1;
        OpenScreen(kBoutiqueKind, req);
        return true;
    case 3413:
        pop();
        reloadListOnTop();
        return true;
    case 3418:
        if (pageKnown(DO::kNewPriceKind, nMsg)) {
            g_pDisplayObj->InitNewPrice(pStock, 0, true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3419:
        // The detail page is for stocks of the 0x1000 class that are no index: 0x1101 opens it,
        // 0x1100 is refused as an index and 0x2101 by its class.
        if (pStock && (pStock->m_ciStockCode.m_cCodeType & 0xF000) == 0x1000 &&
            !MakeIndexMarket(pStock->m_ciStockCode.m_cCodeType) && pageKnown(DO::kDetailKind, nMsg)) {
            g_pDisplayObj->InitDetail(pStock, 0, true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3424:
        if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView(); v && v->GetMsgWnd())
            v->ClearRecentList();
        else
            QPVGetQuoteLists().ClearRecentList();
        return true;
    case 3437:
        if (auto* base = dynamic_cast<QPVUIBaseViewController*>(top()))
            base->OnShowPhoneList();
        return true;
    case 3438:
        if (pageKnown(DO::kHistoryKind, nMsg)) {
            g_pDisplayObj->InitHistoryTrend(pStock, static_cast<int32_t>(lParam), true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3445:
        if (pageKnown(DO::kRealInfoKind, nMsg)) {
            g_pDisplayObj->InitRealInfo(pStock, true);
            g_pDisplayObj->PushCurrentPage(nav);
        }
        return true;
    case 3447: {
        QPVConsole("HQ_ChangeHor InitHorKLine");
        if (!pageKnown(DO::kHorKLineKind, nMsg))
            return true;
        g_pDisplayObj->InitHorKLine(pStock, true);
        QPVConsole("HQ_ChangeHor begin");
        if (auto page = g_pDisplayObj->m_pHorKLine)
            nav->pushViewController(page, false);
        // Sets bit 0 and clears bit 4, leaving the others: 0x10 becomes 0x01. 3448 puts the whole
        // value back to 0, but only if the horizontal page was really on top.
        g_cTransToHor = (g_cTransToHor | 1u) & ~0x10u;
        QPVConsole("HQ_ChangeHor end");
        return true;
    }
    case 3448:
        QPVConsole("HQ_ChangeReturnVer Get");
        if (topIs(DO::kHorKLineKind)) {
            QPVConsole("HQ_ChangeReturnVer begin");
            pop();
            g_cTransToHor = 0;
            QPVConsole("HQ_ChangeReturnVer end");
        }
        return true;
    case 3454:
        // Only the low byte of lParam is passed on, so 0x101 arrives as 1.
        if (pStock)
            QPVGetQuoteLists().MoveUserStockUpAndDown(pStock, 0, static_cast<int32_t>(lParam & 0xFF));
        return true;
    case 3455:
        if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView()) {
            QPVGetQuoteLists().AddUserStock(0, v->GetFindStock(), 0, 0);
            reloadListOnTop();
        }
        return true;
    case 3457:
        if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView())
            v->ClearUserStockList();
        return true;
    case 3458:
        QPVGetQuoteLists().ClearUserStockList();
        reloadListOnTop();
        return true;
    case 3459:
        if (!pStock)
            return true;
        if (QPVUIBaseView* v = QPVUIBaseView::GetTopUIView(); v && v->GetMsgWnd())
            v->FindAddUserStock(0, pStock, 0, 0);
        else
            QPVGetQuoteLists().AddUserStock(0, pStock, 0, 0);
        return true;
    case 3461:
        if (g_pDealInitStock)
            g_pDealInitStock->ReQuestInitData(0x102);
        return true;
    case 3462:
        req.wParam = {};
        OpenScreen("QPVFundQueryViewController", req);
        return true;
    case 3442:
        req.nib = "-";
        req.wParam = {};
        req.title = "柯翎理财";
        req.nQuestType = 0;
        OpenScreen("QPVCGetWYLC", req);
        return true;
    default:
        return false;
    }
}

// Follows the same rule as QuotePage: true for each number it owns, even when the input is
// refused. The list numbers build a report and send it on as 1501, so the choice between fund page
// and plain list is made in one place.
bool QPVUIBaseVCMsg::ReportPage(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    auto* nav = g_navigationController.get();
    switch (nMsg) {
    case 1501: {
        const QPVReportInfo* info = wParam.GetReport();
        // Only calls marked as internal and carrying a report go further; others are claimed and
        // dropped without a notice.
        if (!isInternal(lParam) || !info)
            return true;
        bool fund = (static_cast<uint16_t>(info->m_nReportType) & 0xFFF0) == 0x4600;
        const char* kind = fund ? DO::kOutFundKind : DO::kListKind;
        // A page of the wanted kind that is already on top stays as it is, and no second one is
        // stacked over it.
        if (QPVScreenTable::IsA(top(), kind) || !pageKnown(kind, nMsg))
            return true;
        if (fund) {
            g_pDisplayObj->InitOutFund(info, true);
            if (auto page = g_pDisplayObj->m_pOutFund)
                nav->pushViewController(page, false);
        } else {
            g_pDisplayObj->InitReport(info, true);
            if (auto page = g_pDisplayObj->m_pReport)
                nav->pushViewController(page, false);
        }
        return true;
    }
    case 1502:
        if (validCell(wParam, lParam)) {
            const QPVMsgCell* c = wParam.GetCell();
            OnMsg(1501, QPVMsgParam::Report(makeReport(c->m_nsText, 0, 0, 4, 1, &c->m_nsParam)), kInternalCall);
        }
        return true;
    case 1503:
        if (validCell(wParam, lParam)) {
            const QPVMsgCell* c = wParam.GetCell();
            GoHome();
            QPVScreenRequest req;
            req.nFunction = nMsg;
            req.nib = "-";
            req.title = c->m_nsText.empty() ? "精品资讯" : c->m_nsText;
            req.nQuestType = 1;
            req.strExtend = c->m_nsParam;
            OpenScreen(kBoutiqueKind, req);
        }
        return true;
    case 1504:
        if (validCell(wParam, lParam)) {
            const QPVMsgCell* c = wParam.GetCell();
            // The cell gives the market in hex, so "1204" yields 0x1204, the same market that 3421
            // names directly. The item below is read as decimal, and is 0 when missing or without
            // digits.
            auto market = static_cast<int32_t>(parseHex(c->m_nsParam) & 0xFFFF);
            int32_t item = c->m_nsSubBlock.empty() ? 0 : std::atoi(c->m_nsSubBlock.c_str());
            OnMsg(1501, QPVMsgParam::Report(makeReport(c->m_nsText, market, item, 1, 0, nullptr)), kInternalCall);
        }
        return true;
    case 1505:
    case 1506:
        if (validCell(wParam, lParam)) {
            const QPVMsgCell* c = wParam.GetCell();
            std::shared_ptr<QPVCMenuData> menu;
            // 1505 reads the menu of a named block from the start-up data, 1506 has the hook fill
            // one for a market. Missing start-up data ends quietly at the null test below, while a
            // missing hook shows the notice.
            if (nMsg == 1505) {
                if (g_pDealInitStock)
                    menu = g_pDealInitStock->LaodSysBlockName(c->m_nsParam.c_str(), false);
            } else if (auto& fill = QPVGetShellHooks().GetMarketMenu) {
                menu = std::make_shared<QPVCMenuData>();
                fill(*menu, static_cast<uint16_t>(parseHex(c->m_nsParam)));
            } else {
                QPVShowNotOpenedYet(nMsg);
                return true;
            }
            if (!menu)
                return true;
            QPVScreenRequest req;
            req.nFunction = nMsg;
            req.nib = "-";
            req.title = c->m_nsText;
            req.wParam = QPVMsgParam::Menu(menu);
            req.bFlag = true; // the caption is the menu's name
            OpenScreen(kCategoryKind, req);
        }
        return true;
    case 3411: {
        // An internal call brings its own menu, which opens over the present screen. Any other
        // call gets the full menu, opened from home; the hook is tested before GoHome so that a
        // missing one leaves the screens alone.
        std::shared_ptr<QPVCMenuData> menu = isInternal(lParam) ? wParam.GetMenu() : nullptr;
        if (!menu) {
            auto& fill = QPVGetShellHooks().GetMarketMenu;
            if (!fill) {
                QPVShowNotOpenedYet(nMsg);
                return true;
            }
            menu = std::make_shared<QPVCMenuData>();
            fill(*menu, 0xFFFF);
            GoHome();
            menu->setM_strName("综合排名");
        }
        QPVScreenRequest req;
        req.nFunction = nMsg;
        req.nib = "-";
        req.wParam = QPVMsgParam::Menu(menu);
        OpenScreen(kCategoryKind, req);
        return true;
    }
    case 3421:
        OnMsg(1501, QPVMsgParam::Report(makeReport("基金净值", 0x1204, 0, 1, 0, nullptr)), kInternalCall);
        return true;
    default:
        // Catches the whole range, so the index numbers without a code also end here and are not
        // offered to the later handlers.
        if (nMsg >= 1700 && nMsg <= 1721) {
            IndexTrend(nMsg);
            return true;
        }
        return false;
    }
}

bool QPVUIBaseVCMsg::SettingsPage(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    QPVScreenRequest req;
    req.nFunction = nMsg;
    switch (nMsg) {
    case 3429:
        req.nib = "-";
        OpenScreen("QPVCustomerServiceCenter", req);
        return true;
    case 3430:
        req.title = "行情设置";
        OpenScreen("QPVSystermSettingViewController", req);
        return true;
    case 3431:
        req.title = "服务器设置";
        OpenScreen("QPVServerSettingViewController", req);
        return true;
    case 3432:
    case 3433:
    case 3434:
    case 3435:
    case 3436: {
        static const char* titles[] = {"冲值方式", "客服电话", "软件版本", "软件特色", "关于我们"};
        const std::string* text = wParam.GetText();
        if (!isInternal(lParam) || !text)
            return true;
        req.nib = "-";
        // The five case labels are consecutive and match the five titles: 3434 - 3432 = 2 picks
        // the third. A further number needs its title at the matching place.
        req.title = titles[nMsg - 3432];
        req.strExtend = *text;
        OpenScreen(kServiceDetailKind, req);
        return true;
    }
    case 3595: {
        auto log = QPVCMacFilePath::ShowLog();
        if (log && log->IsValid()) {
            req.title = "日志信息";
            req.strExtend = log->GetNsString();
            OpenScreen(kServiceDetailKind, req);
        }
        return true;
    }
    case 3596:
        if (QPVCMacFilePath::ClearLog())
            VraMsgBox("清空日志成功!");
        return true;
    default:
        return false;
    }
}

// The login was checked in OnMsgDelay, so the cases do not check it again; numbers up to 3800 do
// not meet that check and must be forwarded to one that does, as 3446 is.
bool QPVUIBaseVCMsg::TradingPage(int32_t nMsg, const QPVMsgParam& wParam, const StockUserInfo* pStock,
                                 std::uintptr_t lParam) {
    QPVScreenRequest req;
    req.nFunction = nMsg;
    req.wParam = QPVMsgParam::Stock(pStock);
    req.lParam = lParam;
    const int32_t white = QPVWhiteFlag();
    // Works on the shared request by reference, so whatever a case put in wParam, bFlag or
    // strExtend beforehand goes along. A null nib means no nib at all, not the nib named like the
    // kind.
    auto open = [&](const char* kind, const char* nib, const char* title, int32_t quest, int32_t whiteFlag) {
        req.nib = nib ? nib : "-";
        req.title = title ? title : "";
        req.nQuestType = quest;
        req.nWhite = whiteFlag;
        OpenScreen(kind, req);
    };
    switch (nMsg) {
    case 3801:
        open(kLoginKind, kLoginKind, "交易登录", 0, -1);
        return true;
    case 3802:
        // Both ways log out; only the one not coming from the host tells the user with a box.
        if (lParam & kFromHost) {
            QPVServerListDeal::SetTradeLogState(false, 1);
        } else {
            QPVConsole("LT CALL LOGOUT");
            QPVServerListDeal::SetTradeLogState(false, 1);
            VraMsgBox("账号已经登出。");
        }
        return true;
    case 3803:
    case 3804: {
        // Buying and selling share one order screen, told apart by m_cValid: 3803 sets 1, 3804
        // sets 2. Without a stock the record stays zero, and since market 0 is no index the order
        // screen still opens with its flag set.
        ClickMaiMaiPrice rec{};
        if (pStock)
            rec.m_stockInfo = *pStock;
        rec.m_cValid = nMsg == 3803 ? 1 : 2;
        OnMsg(3813, QPVMsgParam::MaiMaiPrice(rec), 0);
        return true;
    }
    case 3813: {
        const ClickMaiMaiPrice* rec = wParam.GetMaiMaiPrice();
        // Any other value names neither a purchase nor a sale and is dropped before the shared buy
        // flag is touched.
        if (!rec || (rec->m_cValid != 1 && rec->m_cValid != 2))
            return true;
        isBuyStock = rec->m_cValid == 1 ? 1 : 0;
        req.wParam = wParam;
        // Price and code go in unless the stock is an index.
        req.bFlag = !MakeIndexMarket(rec->m_stockInfo.m_ciStockCode.m_cCodeType);
        open("QPVStockSealOfferViewController", "QPVStockSealOfferViewControllerNOPNG", nullptr, 0, -1);
        return true;
    }
    case 3805:
        open("QPVSearchWithdraw", nullptr, "委托撤单", 3805, -1);
        return true;
    case 3807:
        req.nQuestType = static_cast<int32_t>(wParam.GetInteger(0));
        open("QPVChangePWViewController", "QPVChangePWViewController", "密码修改",
             static_cast<int32_t>(wParam.GetInteger(0)), white);
        return true;
    case 3446:
    case 3831:
    case 3832:
    case 3833:
        // Sent through OnMsg and not opened directly: 3446 lies below the trading range, and only
        // as 3807 does it meet the login check.
        OnMsg(3807, QPVMsgParam::Integer(2), lParam);
        return true;
    case 3808:
        open("QPVSliverTransferSubViewController", "QPVSliverTransferSubViewController", "银行转证券", 3808, -1);
        return true;
    case 3809:
        open("QPVSliverTransferSubViewController", "QPVSliverTransferSubViewController", "证券转银行", 3809, -1);
        return true;
    case 3811:
        open("QPVSliverTransferSubViewController", "QPVSliverTransferSubViewController", "查询余额", 3811, -1);
        return true;
    case 3810: {
        auto& hook = QPVGetShellHooks().SetBankTransHistory;
        if (!hook || !QPVScreenTable::Knows("QPVSearchBankTransHistory")) {
            QPVShowNotOpenedYet(nMsg);
            return true;
        }
        req.nib.clear();
        req.title = "转帐流水";
        req.nQuestType = 3810;
        // Built by hand because the hook's text has to be in the screen before it is pushed. The
        // screen is pushed only if the hook returns true; otherwise it is dropped without being
        // shown.
        auto vc = QPVScreenTable::Make("QPVSearchBankTransHistory", req);
        QPVCHqDataBuffer text;
        if (vc && hook(text, vc.get())) {
            if (text.IsValid() && text.m_lpszBuffer())
                req.strExtend.assign(text.m_lpszBuffer(), static_cast<std::size_t>(text.m_cbBuffer()));
            if (auto* p = dynamic_cast<QPVQuotePage*>(vc.get()))
                p->SetRealInfoContent(req.strExtend);
            g_navigationController->pushViewController(vc, false);
        }
        return true;
    }
    case 3821:
        open("QPVSearchFund", nullptr, "查询资金", 0, white);
        return true;
    case 3822:
        open("QPVCSeachStock", nullptr, "查询股票", 3822, -1);
        return true;
    case 3823:
        open("QPVSearchDRWT", nullptr, "当日委托", 3823, -1);
        return true;
    case 3824:
        open("QPVSearchDRCJ", nullptr, "当日成交", 3824, -1);
        return true;
    case 3825:
        open("QPVSearchDGZL", nullptr, "股东资料", 3825, -1);
        return true;
    case 3826:
    case 3828:
    case 3829:
        open("QPVFundsDetailsDateViewController", nullptr, nullptr, nMsg, white);
        return true;
    case 3827:
        open("QPVSearchPH", nullptr, "查询配号", 3827, -1);
        return true;
    case 3834:
        open("QPVFundChangeUserInfotViewController", "QPVFundChangeUserInfotViewController", nullptr, 0, white);
        return true;
    case 4001:
    case 4002:
    case 4003:
    case 4021:
    case 4051:
    case 4052:
    case 4053:
        open("QPVFundTradeOUTViewcontroller", "QPVFundTradeOUTViewcontroller", nullptr, nMsg, white);
        return true;
    case 4004:
    case 4005:
    case 4006:
        open("QPVFundTradeINViewcontroller", "QPVFundTradeINViewcontroller", nullptr, nMsg, white);
        return true;
    case 4007:
    case 4057:
        open("QPVFundSearchDRWT", nullptr, "当日委托", nMsg, -1);
        return true;
    case 4008:
    case 4058:
        open("QPVFundSearchWithdraw", nullptr, "撤消委托", nMsg, -1);
        return true;
    case 4009:
        open("QPVFundInquireCodeViewcontroller", "QPVFundInquireCodeViewcontroller", nullptr, 4009, -1);
        return true;
    case 4010:
    case 4020:
    case 4060:
    case 4070:
        open("QPVFundsDetailsDateViewController", nullptr, nullptr, nMsg, -1);
        return true;
    case 4011:
        open("QPVFundSearchGuFen", nullptr, "持仓基金", 4011, white);
        return true;
    case 4061:
        open("QPVFundSearchGuFen", nullptr, "持仓产品", 4061, white);
        return true;
    case 4015:
    case 4016:
    case 4065:
        open("QPVFundSearchGuFen", nullptr, "分红方式设置", nMsg, white);
        return true;
    case 4012:
        open("QPVFundSearchAccount", nullptr, "已开户基金", 4012, -1);
        return true;
    case 4013:
        open("QPVFundSearchGSDM", nullptr, "基金开户", 4013, white);
        return true;
    case 4063:
        open("QPVFundSearchGSDM", nullptr, "柯翎开户", 4063, white);
        return true;
    case 4014:
        VraMsgBox("客户登记");
        return true;
    case 4017:
        VraMsgBox("暂不支持柯翎理财净值短信订阅。");
        return true;
    case 4018: {
        // This number is exempt from the trading login and works with the stored card number and
        // inquiry password instead; without both nothing is opened.
        if (g_nsUserCardID.IsEmpty() || g_nsUserInquiryPW.IsEmpty())
            return true;
        ::JJAccountQuery_WY rec{};
        rec.m_nKey = -1;
        std::string_view card = g_nsUserCardID.Get(), pw = g_nsUserInquiryPW.Get();
        // A value that does not fit its field is refused, not cut.
        if (card.size() >= sizeof rec.m_account || pw.size() >= sizeof rec.m_password)
            return true;
        // The record starts zeroed and the check above leaves at least one byte free in each
        // field, so both copies end with a zero although none is copied.
        std::memcpy(rec.m_account, card.data(), card.size());
        std::memcpy(rec.m_password, pw.data(), pw.size());
        QPVCHqDataBuffer text;
        int32_t len = QPVExchangeDealRequest::JJAccountQuery_WY(&rec, &text);
        // An ordinary memset could be removed by the compiler, since the record is not read again;
        // this call is kept.
        explicit_bzero(&rec, sizeof rec);
        if (len > 0 && text.m_lpszBuffer())
            req.strExtend.assign(text.m_lpszBuffer(), static_cast<std::size_t>(len));
        // Done only after the text was copied to the request, since the buffer's content is gone
        // afterwards.
        QPVExchangeDealRequest::WipeRequest(&text);
        if (!req.strExtend.empty())
            open("QPVFundAccountQueryWY", nullptr, "柯翎客户账号查询", 4018, 1);
        // OpenScreen took the request by value, so clearing this copy does not take the text away
        // from the screen just opened.
        QPVWipeString(req.strExtend);
        return true;
    }
    case 4019:
        open("QPVFundCustomerChangePwd", "QPVMessageOrderViewController", "查询密码修改", 0, -1);
        return true;
    default:
        return false;
    }
}

// Removes the top screen, pushes another, or both, as one step. Mode 0 shows no flip, 1 flips from
// the left and any other from the right.
void QPVUIBaseVCMsg::FlashOfView(const std::shared_ptr<ui::ViewController>& vc, bool bPop, bool bPush, int nMode) {
    auto* nav = g_navigationController.get();
    if (!nav)
        return;
    // The navigation controller may let go of its screens meanwhile.
    auto keep = g_navigationController;
    s_nLastFlipMode = nMode;
    // The flip is set up on the navigation controller's whole view, so both stack changes have to
    // fall between this block and the commit below, and are not animated themselves. The two tests
    // of nMode must stay alike, or a begin would be left without its commit.
    if (nMode != 0) {
        ui::View::beginAnimations("FlashOfView");
        ui::View::setAnimationDuration(kFlipSeconds);
        ui::View::setAnimationCurve(ui::AnimationCurve::Linear);
        ui::View::setAnimationTransition(nMode == 1 ? ui::AnimationTransition::FlipFromLeft
                                                    : ui::AnimationTransition::FlipFromRight,
                                         nav->view().get(), true);
    }
    if (bPop)
        nav->popViewControllerAnimated(false);
    if (bPush && vc)
        nav->pushViewController(vc, false);
    if (nMode != 0)
        ui::View::commitAnimations();
}

// Brings up page d once its data has arrived. It first takes away what lies over the quote pages
// (search, detail, information), then decides whether the page replaces the top one or is stacked
// on it.
void QPVUIBaseVCMsg::OnMsgReturnBackDisplay(int32_t nMsg, int32_t d, std::uintptr_t lParam) {
    (void)nMsg;
    (void)lParam;
    QPVCMacFilePath::WriteLog("OnMsgReturnBackDisplay begin:StopProcess");
    // Comes before all the tests, so the wait ends even if the page is no longer wanted, and
    // before the stack changes, since StopProcess looks for the screen now on top.
    StopProcess();
    auto* nav = g_navigationController.get();
    // An ID of -1 means the user has since sent another number, and a different ID means another
    // page is awaited. In both cases the late answer must not pull the user away from the present
    // screen.
    if (!nav || g_nQPVOpenFirst != 0 || !g_pDisplayObj || g_pDisplayObj->IsDisplayObj(-1) ||
        !g_pDisplayObj->IsDisplayObj(d))
        return;
    auto page = std::static_pointer_cast<ui::ViewController>(g_pDisplayObj->GetDisplayObjPtr(d));
    if (!page)
        return;
    ui::ViewController* t = top();
    // The two list pages start again from home. The page was fetched above because GoHome resets
    // the awaited ID.
    if (d == DO::kUserStock || d == DO::kRecentBlk) {
        if (page.get() == t)
            return;
        GoHome();
        FlashOfView(page, false, true, 0);
        return;
    }
    if (!t) {
        FlashOfView(page, false, true, 2);
        return;
    }
    bool removedSearch = false;
    // The search screen is dropped so that going back does not lead to it, and t is read again
    // because it pointed to the removed screen.
    if (QPVScreenTable::IsA(t, DO::kSearchKind)) {
        if (page.get() == t)
            return;
        pop();
        t = top();
        removedSearch = true;
    }
    if (QPVScreenTable::IsA(t, DO::kDetailKind)) {
        if (page.get() == t)
            return;
        FlashOfView(nullptr, true, false, 2);
        t = top();
    }
    // Several information pages may lie on each other, so they are popped until another kind is on
    // top. The size is tested in each round because the last screen cannot be popped.
    while (QPVScreenTable::IsA(t, kBoutiqueKind) || QPVScreenTable::IsA(t, kInfoContentKind)) {
        if (nav->viewControllers().size() <= 1) {
            // Nothing would be left under it: the page takes the whole stack.
            nav->setViewControllers({page});
            return;
        }
        pop();
        t = top();
    }
    if (page.get() == t)
        return;
    bool isTrend = QPVScreenTable::IsA(t, DO::kTrendKind);
    bool isKLine = QPVScreenTable::IsA(t, DO::kKLineKind);
    bool isPrice = QPVScreenTable::IsA(t, DO::kNewPriceKind);
    int mode = 0;
    bool popTop = false;
    // Trend, price and K-line replace each other, so switching among them does not deepen the
    // stack. The flip follows a ring: trend to price, price to K-line and K-line to trend use mode
    // 2, the opposite steps mode 1. With a K-line on top and a trend arriving, the K-line is
    // popped and the mode is 2.
    if (d == DO::kTrend && (isKLine || isPrice)) {
        popTop = true;
        mode = isKLine ? 2 : 1;
    } else if (d == DO::kKLine && (isTrend || isPrice)) {
        popTop = true;
        mode = isPrice ? 2 : 1;
    } else if (d == DO::kNewPrice && (isTrend || isKLine)) {
        popTop = true;
        mode = isTrend ? 2 : 1;
    }
    // With the search gone, the screen below may be an older page of the same kind. It is removed
    // so that two do not lie on each other; if the wanted page itself then appears, there is
    // nothing to push.
    if (!popTop && removedSearch && t && QPVScreenTable::IsA(t, QPVScreenTable::KindOf(page.get()))) {
        pop();
        if (top() == page.get())
            return;
    }
    // Popped here, ahead of the flip, so FlashOfView is only asked to push.
    if (popTop)
        pop();
    FlashOfView(page, false, true, mode);
}

// Moves between the page kinds for the same stock. Open funds are left out, and so is a message
// without a stock.
void QPVUIBaseVCMsg::OnMsgScrollRAndL(int32_t nMsg, const StockUserInfo* pStock, std::uintptr_t lParam) {
    if (!pStock || isOpenFund(pStock) || !g_pDisplayObj)
        return;
    // Copied because the message sent below may close the page that owns the original.
    StockUserInfo stock = *pStock;
    g_pDisplayObj->setTopViewControl(top());
    bool next = nMsg == 3598;
    int32_t chosen = 0;
    // 3598 goes trend, price, K-line and back to trend; 3597 goes the other way round. From a
    // list, 3598 leads to the price page and 3597 to the trend. The ID is read before OnMsg, which
    // resets it to -1; with that value nothing is sent.
    switch (g_pDisplayObj->m_nDisplayObjID) {
    case DO::kTrend: chosen = next ? 3418 : 3402; break;
    case DO::kKLine: chosen = next ? 3401 : 3418; break;
    case DO::kReport:
    case DO::kUserStock:
    case DO::kUserBlock:
    case DO::kRecentBlk: chosen = next ? 3418 : 3401; break;
    case DO::kNewPrice: chosen = next ? 3402 : 3401; break;
    default: return;
    }
    OnMsg(chosen, QPVMsgParam::Stock(stock), lParam);
}

// Owns the message and frees it on return. A zero m_wParam becomes an empty parameter instead of
// the integer 0, so the action sees no value at all. Other values arrive as integers, which means
// a queued message carries no stock of its own.
void QPVUIBaseVCMsg::OnDealMessage(std::unique_ptr<QPVUIMessage> pMsg) {
    if (!pMsg)
        return;
    QPVMsgParam w = pMsg->m_wParam ? QPVMsgParam::Integer(static_cast<std::intptr_t>(pMsg->m_wParam)) : QPVMsgParam();
    OnMsgDelay(static_cast<int32_t>(pMsg->m_nMsgType), w, pMsg->m_lParam);
}

// Only a top screen with a progress bar reacts; on others nothing but the log line happens.
void QPVUIBaseVCMsg::StarProcess() {
    QPVCMacFilePath::WriteLog("QPVUIBaseVCMsg StarProcess");
    if (auto* t = dynamic_cast<QPVMyTimerViewController*>(QPVUIBaseView::GetTopViewController()))
        t->StarProcessBar(false);
}

// Looks up the top screen afresh, so it reaches the bar started earlier only while that same
// screen is still on top.
void QPVUIBaseVCMsg::StopProcess() {
    QPVCMacFilePath::WriteLog("QPVUIBaseVCMsg StopProcess");
    if (auto* t = dynamic_cast<QPVMyTimerViewController*>(QPVUIBaseView::GetTopViewController()))
        t->StopProcessBar();
}
