/*
 * Hosts a price view for one stock and puts the quote toolbar under it when m_bHaveToolbar asks
 * for one. While the page is visible, the listener of its quote window is registered with g_pComm,
 * so data goes to the window and not to this controller. Menu choices pass through the base class
 * first and are then sent on as shell messages with the stock that the view holds.
 */
#include "screens/quote/QPVStockInformationViewController.h"

#include "base/QPVCMenuData.h"
#include "comm/QPVCCommDataManager.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIPriceView.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

QPVStockInformationViewController::QPVStockInformationViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

QPVStockInformationViewController::~QPVStockInformationViewController() = default;

void QPVStockInformationViewController::loadView() {
    // The price ladder (the price view's own mode).
    auto v = std::make_shared<QPVUIPriceView>();
    v->setFrame(ui::Rect(0, 0, 320, 416));
    v->setBackgroundColor(gfx::Color::black());
    setView(v);
}

void QPVStockInformationViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    setTitle("报价");
    LoadToolBar();
    SetRightButtonItem(1);
}

// Can be called again after m_bHaveToolbar changes: without the flag an existing bar is hidden and
// kept, with it the bar is filled and shown again. viewDidLoad reads the flag, so it should be set
// before the view loads.
void QPVStockInformationViewController::LoadToolBar() {
    if (!m_bHaveToolbar) {
        if (toolBar)
            toolBar->setHidden(true);
        return;
    }
    // The option menu is filled only while it is empty, so a repeated call leaves existing entries
    // alone.
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptTrend, m_pOptional.get());
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
    }
    using B = QPVUIBaseViewController;
    toolBar->setItems({
        QPVBarButtonItem::make("选项", 1, QPVWeakAction(this, &B::OnOptional)),
        QPVBarButtonItem::make("分时", 2, QPVWeakAction(this, &B::OnShowTread)),
        QPVBarButtonItem::make("下单", 3, QPVWeakAction(this, &B::OnShowBuy)),
        QPVBarButtonItem::make("F10", 4, QPVWeakAction(this, &B::OnShowF10)),
        QPVBarButtonItem::make("刷新", 5, QPVWeakAction(this, &B::OnReflush)),
        QPVBarButtonItem::make("返回", 6, QPVWeakAction(this, &B::OnReturnBack)),
    });
    toolBar->setHidden(false);
    view()->addSubview(toolBar);
}

void QPVStockInformationViewController::viewDidAppear(bool animated) {
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Add(w->GetCommListener());
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVStockInformationViewController::viewDidDisappear(bool animated) {
    // Pairs with the Add in viewDidAppear; without it a covered page would stay registered.
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVStockInformationViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    auto self = shared_from_this();
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID == 0xFFFFFFFFu)
        return;
    // The loaded test keeps a menu choice from creating the view just to ask for its stock.
    // Without a view the message goes out with an empty parameter.
    auto* v = isViewLoaded() ? dynamic_cast<QPVUIBaseView*>(view().get()) : nullptr;
    QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item.m_nID), v ? QPVMsgParam::Stock(v->GetStock()) : QPVMsgParam{}, 0);
}
