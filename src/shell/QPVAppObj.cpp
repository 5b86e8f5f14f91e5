/*
 * Takes the host's launch dictionary, checks it, builds the process-wide objects when there are
 * none yet and opens the page the launch number names. callService logs and passes on to
 * InitWithApp, which calls BuildGlobals only while g_navigationController is null, then stores the
 * accounts, styles the bar, lets OpenFirstPage send the number on and arms the timer. Most state
 * sits in globals, so a later launch works on what an earlier one built. SetServerOverride has to
 * come before the launch that builds, since only BuildGlobals reads the override.
 */
#include "shell/QPVAppObj.h"

#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCGColor.h"
#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCHqDataBufferArray_Gvu.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "base/QPVSettingsState.h"
#include "base/QPVUserDefineBlock.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCHqDisk.h"
#include "comm/QPVServerListDeal.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVStockTypeEx.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVConsole.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellPageSink.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"
#include "platform/core/Paths.h"

std::vector<StockInitInfo> g_ayKeyboard;

namespace {
// A port counts only along with its host, because BuildGlobals tests it inside the host's branch.
// Port 0 or below keeps the port already loaded.
struct ServerOverride {
    std::string quoteHost, tradeHost;
    int32_t quotePort = 0, tradePort = 0;
};
ServerOverride& serverOverride() {
    static ServerOverride o;
    return o;
}

const std::vector<QPVLaunchValue>* find(const QPVLaunchDict& d, const char* key) {
    for (auto& [k, v] : d)
        if (k == key)
            return &v;
    return nullptr;
}

const std::string* text(const std::vector<QPVLaunchValue>& a, std::size_t i) {
    return i < a.size() ? std::get_if<std::string>(&a[i]) : nullptr;
}

bool isNil(const QPVLaunchValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return true;
    if (auto* w = std::get_if<std::shared_ptr<ui::Window>>(&v))
        return !*w;
    if (auto* n = std::get_if<std::shared_ptr<ui::NavigationController>>(&v))
        return !*n;
    if (auto* d = std::get_if<QWCallServiceDelegate*>(&v))
        return !*d;
    return false;
}

// Leading digits count and the rest is dropped: "3401x" gives 3401, while "abc" gives 0 just as
// "0" does.
int32_t intValue(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

int32_t refreshSeconds() {
    if (g_pDefStyle && g_pDefStyle->m_pParam)
        return g_pDefStyle->m_pParam->GetRefreshTimer();
    return 15;
}
} // namespace

int SetKeyboardType(int nKind) {
    if (nKind == 0)
        g_keyType = 1;
    else if (nKind == 1)
        g_keyType = 2;
    return nKind;
}

QPVAppObj::QPVAppObj() = default;

// The timer's callback holds this as a plain pointer, so it must be stopped before the object
// goes.
QPVAppObj::~QPVAppObj() { m_refreshTimer.invalidate(); }

void QPVAppObj::SetServerOverride(std::string quoteHost, int32_t quotePort, std::string tradeHost,
                                  int32_t tradePort) {
    serverOverride() = ServerOverride{std::move(quoteHost), std::move(tradeHost), quotePort, tradePort};
}

ui::NavigationController* QPVAppObj::GetShareNGController() { return g_navigationController.get(); }

void QPVAppObj::willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool animated) {
    (void)nav;
    (void)vc;
    (void)animated;
    // GetSysDisplayRect subtracts this height plus 64 for its default type, so after this call it
    // takes 44 + 64 = 108 off the screen's bottom.
    g_nIndexViewHeight = 44;
    g_nToolbarHeight = 0;
}

int QPVAppObj::callService(const QPVLaunchDict* pDict, QWCallServiceDelegate* pDelegate) {
    QPVCMacFilePath::WriteLog("callService: withDelegate:");
    return InitWithApp(pDict, pDelegate);
}

// The order matters: the style must exist before the keyboard kind is read from it, and the
// servers must be settled before the communication starts. g_pComm's pointer is then handed to
// g_pDealInitStock ahead of LoadInitData.
void QPVAppObj::BuildGlobals() {
    QPVRegisterAllScreens();
    g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
    g_pSystermConfig->InitPath(core::Paths::bundleDir() + "/" + "QPVSystermSetting.ini");

    g_pDefStyle = std::make_unique<QPVCDisStyleObj>();
    g_pDefStyle->InitStyle();
    g_pDefStyle->CalcFontSize();
    SetKeyboardType(g_pDefStyle->m_pParam ? g_pDefStyle->m_pParam->GetGifKeyboard() : 1);

    QPVServerListDeal::InitAllState(0);
    {
        QPVCHqDataBuffer scratch;
        QPVServerListDeal::GetConnectServer(0, &scratch);
    }
    if (!QPVCMacFilePath::readApplicationData(g_nsDataPlist))
        QPVServerListDeal::initListServerConnect();
    QPVServerListDeal::initGlobalVarable();
    QPVServerListDeal::SetTradeLogState(false, 1);

    // Servers named for this run replace the stored choice in memory only.
    const ServerOverride& o = serverOverride();
    if (!o.quoteHost.empty()) {
        g_curHQConnect = std::make_unique<QPVCHqDataBuffer>(o.quoteHost.c_str());
        if (o.quotePort > 0)
            g_nHQPort = o.quotePort;
    }
    if (!o.tradeHost.empty()) {
        g_curJYConnect = std::make_unique<QPVCHqDataBuffer>(o.tradeHost.c_str());
        if (o.tradePort > 0)
            g_nJYPort = o.tradePort;
    }

    QPVCCommDataManager::InitAllComm();
    QPVCCommDataManager::InitComm(nullptr, 0);
    QPVCMacFilePath::WriteLog("[QPVCCommDataManager InitComm:NULL nPort_:0]");

    if (!g_pDealInitStock) {
        g_pDealInitStock = std::make_unique<QPVCDealInitStock>();
        g_pDealInitStock->SetCommDataManager(g_pComm.get());
    }
    g_pDealInitStock->LoadInitData();
    if (!g_pStockTypeEx)
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    g_pStockTypeEx->InitMarketInfo();

    g_ayKeyboard.clear();
    QPVCMacFilePath::WriteLog("数据初始化完成");
    QPVUserDefineBlock::WriteDefaultKeyboard(&g_ayKeyboard);

    g_pDisplayObj = std::make_unique<QPVCDisplayObject>();
    g_pDisplayObj->InitAllObj();
    QPVInstallQuoteBridge(true);

    if (indexHuShenView) {
        ui::Rect f = indexHuShenView->frame();
        indexHuShenView->setFrame(ui::Rect(f.x(), f.y(), f.width(), 36));
        indexHuShenView->setTag(888);
    }
    // showRealtimeAnalyzeView and closeRealtimeAnalyzeView look for this tag to find the view in
    // the top screen.
    if (realtimeAnalyzeView)
        realtimeAnalyzeView->setTag(999);
    QPVCMacFilePath::WriteLog("通信初始化完成");
}

// Each launch first replaces the delegate and clears the title flag and the accounts of the one
// before, even if it then fails. A return of 0 before step 5 means this call has built nothing.
int QPVAppObj::InitWithApp(const QPVLaunchDict* pDict, QWCallServiceDelegate* pDelegate) {
    // 1.
    g_qwDelegate = pDelegate;
    g_nQPVBlackTitle = 0;
    g_nsJyAccount.clear();
    g_nsUserCardID.Clear();
    g_nsUserInquiryPW.Clear();
    // 2.
    if (!pDict) {
        QPVConsole("APP not Find");
        return 0;
    }
    // 3. "APP" first, so that a bad one never leaves other keys half applied.
    const std::vector<QPVLaunchValue>* app = find(*pDict, "APP");
    if (app && app->size() != 4) {
        QPVConsole("APP params count != 4");
        return 0;
    }
    const std::vector<QPVLaunchValue>*fund = nullptr, *black = nullptr, *jy = nullptr, *zj = nullptr,
                                    *stockInfo = nullptr;
    for (auto& [key, arr] : *pDict) {
        int count = static_cast<int>(arr.size());
        if (key == "FundCode") {
            fund = &arr;
            QPVConsoleF("FundCode Exist %d", count);
        } else if (key == "BlackTitle") {
            black = &arr;
            QPVConsoleF("BlackTitle Exist %d", count);
        } else if (key == "JYACCOUNT") {
            jy = &arr;
            QPVConsoleF("JYACCOUNT Exist %d", count);
        } else if (key == "ZJACCOUNT") {
            zj = &arr;
            QPVConsoleF("ZJACCOUNT Exist %d", count);
        } else if (key == "StockInfo") {
            stockInfo = &arr;
            QPVConsoleF("StockInfo Exist %d", count);
        }
    }
    if (black) {
        const std::string* first = text(*black, 0);
        // An empty array counts as 1, and a first element that is not text as 0. Step 9 turns the
        // bar black only for exactly 1, so "2" keeps kBarTint.
        g_nQPVBlackTitle = black->empty() ? 1 : (first ? intValue(*first) : 0);
    }
    // 4.
    if (!app) {
        QPVConsole("APP not Find");
        return 0;
    }
    static const char* const missing[] = {"window == NULL", "navigationController == NULL", "app == NULL",
                                          "key == NULL"};
    for (std::size_t i = 0; i < 4; ++i)
        if (isNil((*app)[i])) {
            QPVConsole(missing[i]);
            return 0;
        }
    // A filled element of the wrong type passes isNil, so the types are tested again here. The app
    // element only has to be non-nil; its type is not looked at.
    auto window = std::get_if<std::shared_ptr<ui::Window>>(&(*app)[0]);
    auto nav = std::get_if<std::shared_ptr<ui::NavigationController>>(&(*app)[1]);
    const std::string* key = text(*app, 3);
    if (!window || !nav || !key) {
        QPVConsole(!window ? "window == NULL" : !nav ? "navigationController == NULL" : "key == NULL");
        return 0;
    }
    const int32_t n = intValue(*key);
    // 5.
    if (!g_navigationController)
        BuildGlobals();
    // 6. The accounts never reach a log.
    if (jy)
        if (const std::string* a = text(*jy, 0); a && !a->empty())
            g_nsJyAccount = *a;
    // The elements are card, password and type, in that order. Fewer than three, or a type other
    // than "Card", leaves both values as step 1 cleared them; an empty card or password is skipped
    // without stopping the other.
    if (zj && zj->size() > 2)
        if (const std::string* type = text(*zj, 2); type && *type == "Card") {
            if (const std::string* card = text(*zj, 0); card && !card->empty())
                g_nsUserCardID.Set(*card);
            if (const std::string* pw = text(*zj, 1); pw && !pw->empty())
                g_nsUserInquiryPW.Set(*pw);
        }
    // 7.
    g_navigationController = *nav;
    // 8.
    if (n == 3400) {
        // For 3400 the service puts a navigation controller of its own into the window instead of
        // the host's. If the root screen is unknown, the notice is shown, the host's controller
        // stays and the launch still goes on.
        if (QPVScreenTable::Knows("QPVRootViewController")) {
            auto root = QPVScreenTable::Make("QPVRootViewController");
            auto home = std::make_shared<ui::NavigationController>(root);
            g_navigationController = home;
            // A second start replaces what the first one put into the window.
            if (m_windowContent)
                m_windowContent->removeFromSuperview();
            for (auto& sub : std::vector<std::shared_ptr<ui::View>>((*window)->subviews()))
                if (sub == (*nav)->view())
                    sub->removeFromSuperview();
            m_windowContent = home->view();
            (*window)->addSubview(m_windowContent);
            (*window)->makeKeyAndVisible();
        } else {
            QPVShowNotOpenedYet(3400);
        }
        g_nQPVOpenFirst = 0;
    }
    // 9.
    (*window)->setBackgroundColor(gfx::Color::black());
    // Has to follow step 8, which may have swapped g_navigationController; otherwise the host's
    // bar would be styled instead of the new one.
    g_navigationController->navigationBar().setBarStyle(ui::BarStyle::Black);
    g_navigationController->navigationBar().setTintColor(g_nQPVBlackTitle == 1 ? gfx::Color::black()
                                                                                : colorByCOLORREF(kBarTint));
    // 10.
    std::optional<StockUserInfo> fundRecord;
    if (fund)
        if (const std::string* code = text(*fund, 0); code && code->size() == 6) {
            // Exactly 6 bytes are copied and no terminator is added. A code of another length is
            // ignored, and no fund record is passed on.
            StockUserInfo s{};
            std::memcpy(s.m_ciStockCode.m_cCode, code->data(), 6);
            fundRecord = s;
        }
    // 11.
    if (!OpenFirstPage(n, stockInfo, fundRecord))
        return 0;
    // 12.
    m_refreshTimer.invalidate();
    m_refreshTimer = core::Timer::once(refreshSeconds(), [this] { OnAllReflush(); });
    return 1;
}

// Number 3401 with at least two StockInfo elements is looked up as a stock; with fewer it goes the
// general way below and carries the fund record, if there is one. 3400 sends no message, since
// step 8 has already dealt with it.
int QPVAppObj::OpenFirstPage(int32_t n, const std::vector<QPVLaunchValue>* pStockInfo,
                             const std::optional<StockUserInfo>& fund) {
    if (n == 3401 && g_pDealInitStock && pStockInfo && pStockInfo->size() >= 2) {
        const std::string* code = text(*pStockInfo, 0);
        const std::string* market = text(*pStockInfo, 1);
        std::vector<StockUserInfo> found;
        int16_t count = 0;
        // A market of "SZ" asks for 0x1200, and whatever else, a missing text included, for
        // 0x1100. A code that is not 6 bytes long skips the lookup and ends in the same message
        // box as a stock not found.
        if (code && code->size() == 6)
            found = g_pDealInitStock->GetStockUserInfo(*code, market && *market == "SZ" ? 0x1200 : 0x1100, &count);
        if (count < 1 || found.empty()) {
            VraMsgBox("请传入正确的股票代码!");
            return 0;
        }
        g_nQPVOpenFirst = 0;
        QPVUIBaseVCMsg::OnMsg(3401, QPVMsgParam::Stock(found.front()), QPVUIBaseVCMsg::kFromHost);
        return 1;
    }
    // Cleared before the message goes out; while it is 0, PushCurrentPage pushes nothing.
    g_nQPVOpenFirst = 0;
    if (n != 3400) {
        if (n == 3802)
            QPVConsole("LT CALL LOGOUT");
        QPVUIBaseVCMsg::OnMsg(n, fund ? QPVMsgParam::Stock(*fund) : QPVMsgParam(), QPVUIBaseVCMsg::kFromHost);
    }
    return 1;
}

void QPVAppObj::OnAllReflush() {
    // The quote view of the screen on top.
    QPVUIBaseView::ForceRequestData(nullptr, nullptr);
}

void QPVAppObj::showRealtimeAnalyzeView() {
    ui::ViewController* top = g_navigationController ? g_navigationController->topViewController() : nullptr;
    if (!top || !realtimeAnalyzeView)
        return;
    auto& v = top->view();
    if (v->viewWithTag(999)) {
        v->bringSubviewToFront(realtimeAnalyzeView.get());
        return;
    }
    ui::Rect f = realtimeAnalyzeView->frame();
    // The lower edge lands at 374 - 36 = 338 whatever the height: a view 100 high gets y = 374 -
    // 100 - 36 = 238 and ends at 338.
    realtimeAnalyzeView->setFrame(ui::Rect(f.x(), 374 - f.height() - 36, f.width(), f.height()));
    v->addSubview(realtimeAnalyzeView);
}

// Static, so the view is found by its tag and not through the member; only the top screen is
// searched.
void QPVAppObj::closeRealtimeAnalyzeView() {
    ui::ViewController* top = g_navigationController ? g_navigationController->topViewController() : nullptr;
    if (!top)
        return;
    if (ui::View* v = top->view()->viewWithTag(999))
        v->removeFromSuperview();
}

void QPVAppObj::deleteQpvObj() {
    g_pHqDisk.reset();
    QPVUserDefineBlock::FreeStockUserInfo(&g_ayKeyboard);
    QPVServerListDeal::ReleaseAllData();
    g_pDefStyle.reset();
    g_pDisplayObj.reset();
    g_nsJyAccount.clear();
}

void QPVAppObj::ReleaseAll() {
    QPVInstallQuoteBridge(false);
    QPVResetShellGlobals();
    g_ayKeyboard.clear();
    g_qwDelegate = nullptr;
    // The override is forgotten too, so a host has to set it again before the next build.
    serverOverride() = ServerOverride{};
    QPVCDealInitStock::ResetGlobals();
    QPVCCommDataManager::ResetAllComm();
    QPVResetServerListState();
    QPVResetSettingsState();
}
