/*
 * Gives quote screens their common behaviour: refreshing data, the own-stock menu, phone calls,
 * logout and rotation. Most button actions end as a function number sent to QPVUIBaseVCMsg::OnMsg,
 * often with the current stock, and the dispatcher does the rest. Logout and rotation can change
 * the navigation stack while their method still runs, so both hold a shared pointer to this
 * screen. Rotation also relies on bit 0 of the global g_cTransToHor to avoid opening the landscape
 * page twice.
 */
#include "shell/QPVUIBaseViewController.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/QPVCMenuData.h"
#include "base/QPVCSystermConfig.h"
#include "comm/QPVCCommDataManager.h"
#include "shell/QPVConsole.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseView.h"
#include "platform/ui/Application.h"

QPVUIBaseViewController::QPVUIBaseViewController(std::string nibName) : QPVUIBaseTitleVC(std::move(nibName)) {}

QPVUIBaseViewController::~QPVUIBaseViewController() = default;

void QPVUIBaseViewController::viewDidLoad() {
    QPVUIBaseTitleVC::viewDidLoad();
    m_cOpenOptional = 0;
    // Stays 1 until viewDidAppear clears it.
    m_cLoading = 1;
    // The menu starts empty, and OnOptional does nothing until entries are added.
    m_pOptional = std::make_shared<QPVCMenuData>();
    m_msgtype = -1;
    m_btransform = 0;
    m_cTransToHor = 0;
    m_cMouseDown = 0;
}

void QPVUIBaseViewController::viewDidAppear(bool animated) {
    (void)animated;
    ViewControlSetTitle();
    // Published again at every appearance because the global is shared between screens; a screen
    // without a toolbar sets 0.
    g_nToolbarHeight = toolBar ? static_cast<int32_t>(toolBar->bounds().height()) : 0;
    if (auto* v = dynamic_cast<QPVUIBaseView*>(view().get()))
        v->ClearTouchPoint();
    m_cLoading = 0;
}

// Null until the view is loaded, and also when it isn't a QPVUIBaseView.
QPVQuoteWindow* QPVUIBaseViewController::GetMsgWnd() {
    if (!isViewLoaded())
        return nullptr;
    auto* v = dynamic_cast<QPVUIBaseView*>(view().get());
    return v ? v->GetMsgWnd() : nullptr;
}

void QPVUIBaseViewController::OnBackMsg(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    QPVUIBaseVCMsg::OnMsg(nMsg, wParam, lParam);
}

// Adds the window's listener before requesting, so it is in place when the answer comes. The
// request goes to the quote view on top of the stack, which need not be this screen's own.
void QPVUIBaseViewController::OnReflush() {
    if (QPVQuoteWindow* w = GetMsgWnd())
        if (g_pComm && w->GetCommListener())
            g_pComm->Add(w->GetCommListener());
    QPVUIBaseView::ForceRequestData(nullptr, GetStock());
}

void QPVUIBaseViewController::OnOptional() {
    if (!m_pOptional || m_pOptional->GetCount() == 0)
        return;
    m_cOpenOptional = 1;
    // The label of entry 3405 follows the list: -1 shows the add wording, 0 or more the remove
    // wording, and lower results leave it as it was.
    int32_t pos = QPVGetQuoteLists().FindUserStock(false, GetStock(), 0);
    if (pos == -1)
        m_pOptional->RenameMenu(3405, "加入自选", 1);
    else if (pos >= 0)
        m_pOptional->RenameMenu(3405, "移出自选", 1);
    auto sheet = QPVMyMenuActionSheet::make(ui::Application::shared().mainScreenBounds());
    sheet->setDelegate(this);
    sheet->SetActionSheet(1, m_pOptional);
    view()->addSubview(sheet);
    view()->bringSubviewToFront(sheet.get());
}

void QPVUIBaseViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    (void)nSheetID;
    (void)item;
    m_cOpenOptional = 0;
}

void QPVUIBaseViewController::OnMenuClosed(uint32_t nSheetID) {
    (void)nSheetID;
    m_cOpenOptional = 0;
}

void QPVUIBaseViewController::OnReturnBack() { QPVUIBaseVCMsg::OnMsg(3413, {}, 0); }
void QPVUIBaseViewController::OnShowTread() { QPVUIBaseVCMsg::OnMsg(3401, QPVMsgParam::Stock(GetStock()), 0); }
void QPVUIBaseViewController::OnShowTech() { QPVUIBaseVCMsg::OnMsg(3402, QPVMsgParam::Stock(GetStock()), 0); }
void QPVUIBaseViewController::OnShowF10() { QPVUIBaseVCMsg::OnMsg(3403, QPVMsgParam::Stock(GetStock()), 0); }
void QPVUIBaseViewController::showSelfSelection() {
    QPVUIBaseVCMsg::OnMsg(3405, QPVMsgParam::Stock(GetStock()), 0);
}
void QPVUIBaseViewController::OnShowPrice() { QPVUIBaseVCMsg::OnMsg(3407, {}, 0); }
void QPVUIBaseViewController::OnShowBuySell() { QPVUIBaseVCMsg::OnMsg(3700, QPVMsgParam::Stock(GetStock()), 0); }

void QPVUIBaseViewController::OnShowBuy() {
    // The mask drops the low four bits, so 0x4600 to 0x460F all select 4002. The view's default
    // type 0x1101 masks to 0x1100 and selects 3803.
    bool fund = (m_pStock.m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600;
    QPVUIBaseVCMsg::OnMsg(fund ? 4002 : 3803, QPVMsgParam::Stock(GetStock()), 0);
}

void QPVUIBaseViewController::OnShowSell() { QPVUIBaseVCMsg::OnMsg(3804, {}, 0); }

// Goes back at most three screens, so n = 7 acts as 3. If the screen then on top is one of the two
// named kinds, it repeats the walk with the clamped n; otherwise 3802 and then 3801 are sent. With
// n = 0 those two go out at once.
void QPVUIBaseViewController::OnNeedLoginout(int32_t n) {
    // The pops may release this screen: stay alive until the end.
    auto self = shared_from_this();
    n = std::clamp(n, 0, 3);
    for (int32_t i = 0; i < n; ++i)
        QPVUIBaseVCMsg::OnMsg(3413, {}, 0);
    if (n > 0) {
        // Looked up only after the pops, since they change which screen is on top.
        ui::ViewController* top = QPVUIBaseView::GetTopViewController();
        if (QPVScreenTable::IsA(top, "QPVDayCommissionDetailViewController") ||
            QPVScreenTable::IsA(top, "QPVCSearchGrid")) {
            if (auto* base = dynamic_cast<QPVUIBaseViewController*>(top))
                base->OnNeedLoginout(n);
            return;
        }
    }
    QPVUIBaseVCMsg::OnMsg(3802, {}, 0);
    QPVUIBaseVCMsg::OnMsg(3801, {}, 0);
}

// The first configured number, or an empty string when there is no configuration or the list is
// empty.
std::string QPVUIBaseViewController::ServicePhoneNumber() {
    if (g_pSystermConfig && !g_pSystermConfig->m_pPhoneArray.empty())
        return g_pSystermConfig->m_pPhoneArray.front();
    return {};
}

void QPVUIBaseViewController::OnShowPhoneList() {
    auto sheet = std::make_shared<ui::ActionSheet>("拨打电话", this, "Cancel", std::string(),
                                                   std::vector<std::string>{ServicePhoneNumber()});
    int barStyle = g_navigationController ? static_cast<int>(g_navigationController->navigationBar().barStyle()) : 0;
    sheet->setActionSheetStyle(ui::ActionSheet::styleForBarStyle(barStyle));
    // Remembered so that clickedButtonAtIndex can ignore answers from other sheets.
    m_phoneSheet = sheet;
    sheet->showInView(view().get());
}

// Percent-escapes every byte except letters, digits and - . _ ~ +, so "+1 23#" becomes
// "tel:+1%2023%23".
void QPVUIBaseViewController::OnMakePhoneCall(const std::string& number) {
    std::string escaped;
    // Unsigned, because isalnum is undefined for negative values, which bytes above 127 would give
    // as a signed char.
    for (unsigned char c : number) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+') {
            escaped += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            escaped += buf;
        }
    }
    ui::Application::shared().openURL("tel:" + escaped);
}

void QPVUIBaseViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    if (m_phoneSheet.lock().get() != &sheet)
        return;
    if (buttonIndex == sheet.firstOtherButtonIndex())
        OnMakePhoneCall(ServicePhoneNumber());
}

// Allows only portrait when rotation is locked or the view isn't a loaded quote view. For a quote
// view, the first landscape query also opens the landscape page through 3447, so this question has
// a side effect.
bool QPVUIBaseViewController::shouldAutorotateToInterfaceOrientation(ui::Orientation o) {
    QPVConsole("Base should");
    if (IsCannotTransform())
        return o == ui::Orientation::Portrait;
    bool quoteView = isViewLoaded() && dynamic_cast<QPVUIBaseView*>(view().get());
    if (!quoteView || !ui::isLandscape(o))
        return o == ui::Orientation::Portrait;
    if (g_cTransToHor & 1)
        return true;
    // Set before the dispatch: if opening the page asks for the orientation again, the check above
    // answers true and 3447 isn't sent twice.
    g_cTransToHor |= 1;
    QPVConsole("Base HQ_ChangeHor");
    // Opening the landscape page changes the stack: stay alive meanwhile.
    auto self = shared_from_this();
    QPVUIBaseVCMsg::OnMsg(3447, {}, 0);
    return true;
}

// Acts only on a turn to portrait: it drops any transform, restores the fixed 320 by 416 frame and
// bounds, and asks for a redraw. Landscape turns leave the view untouched.
void QPVUIBaseViewController::willAnimateRotationToInterfaceOrientation(ui::Orientation o, double duration) {
    (void)duration;
    QPVConsole("Base will");
    if (o == ui::Orientation::Portrait || o == ui::Orientation::PortraitUpsideDown) {
        auto& v = view();
        v->setTransform(ui::Transform());
        v->setFrame(ui::Rect(0, 0, 320, 416));
        v->setBounds(ui::Rect(0, 0, 320, 416));
        v->setNeedsDisplay();
    }
}
