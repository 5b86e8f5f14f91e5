/*
 * Shows the text of one article in a read-only text view and fetches it through the exchange
 * connection. Appearing, the refresh button and a page turn lead to OnReflush; OnRequestData then
 * sends a request marked with this screen's key, and OnCommNotify takes the reply that carries the
 * same key and puts its text in the view. The position among the neighbouring articles is kept in
 * m_pInfoBase, so a page turn moves it there first and then refreshes. The screen listens to
 * g_pExchangeComm from its appearance until it disappears.
 */
#include "screens/quote/QPVStockInfoContentViewController.h"

#include <cstdlib>

#include "base/QPVCMenuData.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

QPVStockInfoContentViewController::QPVStockInfoContentViewController()
    : QPVMyTimerViewController(std::string()), m_pInfoBase(std::make_unique<QPVCInfoBase>()), m_key(this) {}

// Removes the listener here too, since the object can be destroyed without a viewDidDisappear and
// Add was given its bare pointer.
QPVStockInfoContentViewController::~QPVStockInfoContentViewController() {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
}

void QPVStockInfoContentViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    v->setBackgroundColor(gfx::Color::black());
    tvContent = std::make_shared<ui::TextView>(ui::Rect());
    v->addSubview(tvContent);
    setView(v);
}

void QPVStockInfoContentViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    if (!tvContent)
        return;
    tvContent->setEditable(false);
    // 372 high: the toolbar below would hide the end of a long article.
    tvContent->setFrame(ui::Rect(0, 0, 320, 372));
    tvContent->setTextColor(gfx::Color::white());
    tvContent->setFont(gfx::Font::boldSystemFont(18));
    tvContent->setBackgroundColor(gfx::Color::black());
    tvContent->setText(kWaitText);
    if (m_pOptional)
        m_pOptional->ClearMenu();
    // The toolbar is chosen once, while the view loads, so m_nType has to be set before that.
    if (m_nType == 0)
        CreateToolBarF10Info();
    else
        CreateToolBarNewInfo();
}

void QPVStockInfoContentViewController::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    OnReflush();
    // m_bListening keeps a second appearance without a disappearance between from adding the
    // listener twice.
    if (g_pExchangeComm && !m_bListening) {
        g_pExchangeComm->Add(this);
        m_bListening = true;
    }
}

void QPVStockInfoContentViewController::viewDidDisappear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    m_bListening = false;
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVStockInfoContentViewController::ViewControlSetTitle() { SetFirstTitleView(title()); }

// Both article kinds share this bar; they differ in the option menu and in the title and action of
// the fourth button.
void QPVStockInfoContentViewController::MakeToolbar(int32_t nOptionKind, const char* szFourth,
                                                   void (QPVUIBaseViewController::*fourth)()) {
    if (m_pOptional)
        QPVStocksListInfoViewController::LoadOptional(nOptionKind, m_pOptional.get());
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
    }
    using Self = QPVStockInfoContentViewController;
    toolBar->setItems({
        QPVBarButtonItem::make("选项", 1, QPVWeakAction(this, &QPVUIBaseViewController::OnOptional)),
        QPVBarButtonItem::make("上条", 2, QPVWeakAction(this, &Self::OnTurnPageBack)),
        QPVBarButtonItem::make("下条", 3, QPVWeakAction(this, &Self::OnTurnPageNext)),
        QPVBarButtonItem::make(szFourth, 4, QPVWeakAction(this, fourth)),
        QPVBarButtonItem::make("刷新", 5, QPVWeakAction(this, &QPVUIBaseViewController::OnReflush)),
        QPVBarButtonItem::make("返回", 6, QPVWeakAction(this, &QPVUIBaseViewController::OnReturnBack)),
    });
    view()->addSubview(toolBar);
}

void QPVStockInfoContentViewController::CreateToolBarF10Info() {
    MakeToolbar(QPVStocksListInfoViewController::kOptF10Content, "下单", &QPVUIBaseViewController::OnShowBuy);
}

void QPVStockInfoContentViewController::CreateToolBarNewInfo() {
    MakeToolbar(QPVStocksListInfoViewController::kOptNewsContent, "首页", &QPVUIBaseViewController::OnRootView);
}

void QPVStockInfoContentViewController::OnReflush() { OnSendDataState(); }

int QPVStockInfoContentViewController::OnRequestData(std::uintptr_t, const CNI_General*) {
    if (!m_cBeSending || !m_pInfoBase)
        return 0;
    // Cleared before the request goes out, so one refresh gives at most one request even when
    // GetMenu fails.
    m_cBeSending = 0;
    QPVCHqDataBuffer text;
    // A result of 0 ends the waiting state at once. The article itself is not read from this
    // buffer; it arrives through OnCommNotify.
    if (m_pInfoBase->GetMenu(nullptr, &text, Key()) == 0)
        OnRecvDataState();
    return 0;
}

int QPVStockInfoContentViewController::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    // Without a parser the record may report a lost frame. It counts here when it has this
    // screen's key and a request is still running, so another screen's loss raises no message.
    if (!pParse) {
        if (const auto* lost = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST);
            lost && lost->m_nKey == Key() && IsBusy()) {
            OnRecvDataState();
            VraMsgBox(kTimeOutText);
        }
        return 0;
    }
    if (!pParse->IsIphoneKey(Key()))
        return 0;
    // Holds the screen alive until the reply is handled, even if a call below drops its last other
    // owner.
    auto self = shared_from_this();
    // Comes before the error test, so a failed reply ends the waiting state as well.
    OnRecvDataState();
    if (pParse->GetErrorNo() < 0) {
        const char* msg = pParse->GetErrorMessage();
        if (tvContent)
            tvContent->setText(msg ? msg : "");
        return 0;
    }
    // A reply without MaxCount leaves the earlier maximum as it was.
    if (QPVCHqDataBuffer* max = pParse->GetByName("MaxCount"); max && max->m_lpszBuffer())
        m_pInfoBase->m_nHaveMax = std::atoi(max->m_lpszBuffer());
    ++m_pInfoBase->m_nHaveCur;
    LockInterface(true);
    if (tvContent) {
        const QPVCHqDataBuffer& g = pParse->m_strGridData;
        // A reply without grid text empties the view, so the previous article does not stay under
        // the new position.
        tvContent->setText(g.IsValid() && g.m_lpszBuffer() ? std::string(g.m_lpszBuffer()) : std::string());
        tvContent->setContentOffset(ui::Point(0, 0), false);
    }
    return 0;
}

void QPVStockInfoContentViewController::OnTurnPageBack() {
    // When there is no article to move to, the shown text stays and nothing is requested.
    if (m_pInfoBase && m_pInfoBase->BackContent())
        OnReflush();
}

void QPVStockInfoContentViewController::OnTurnPageNext() {
    if (m_pInfoBase && m_pInfoBase->NextContent())
        OnReflush();
}

void QPVStockInfoContentViewController::OnShowBuy() {
    // The mask ignores the lowest four bits: 0x4603 becomes 0x4600 and opens message 3700, while
    // 0x1101 becomes 0x1100 and takes the usual order path.
    if ((m_pStock.m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600) {
        QPVUIBaseVCMsg::OnMsg(3700, QPVMsgParam::Stock(GetStock()), 0);
        return;
    }
    QPVMyTimerViewController::OnShowBuy();
}

void QPVStockInfoContentViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    auto self = shared_from_this();
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    // The id 0xFFFFFFFF carries no command; the base class still sees it, but no message is sent.
    if (item.m_nID != 0xFFFFFFFFu)
        QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item.m_nID), QPVMsgParam::Stock(GetStock()), 0);
}
