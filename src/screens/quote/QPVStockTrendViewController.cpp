/*
 * Runs the intraday screen's toolbar, option menu and link to the quotes. viewDidLoad builds the
 * toolbar from m_bHaveToolbar, so the flag must be set before loading, or LoadToolBar called again
 * after a change. Menu picks come back through OnMenu and go on with the viewed stock. Quotes are
 * attached on appearing and detached on disappearing, so the two calls must stay paired.
 */
#include "screens/quote/QPVStockTrendViewController.h"

#include "base/QPVCMenuData.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVStocksListInfoViewController.h"

QPVStockTrendViewController::QPVStockTrendViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

void QPVStockTrendViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    LoadToolBar();
    SetRightButtonItem(1);
}

void QPVStockTrendViewController::LoadToolBar() {
    if (!m_bHaveToolbar) {
        qpvquote::HideToolbar(*this);
        return;
    }
    // LoadOptional appends without emptying, so the count test keeps a repeated LoadToolBar from
    // doubling the entries.
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptTrend, m_pOptional.get());
    qpvquote::SetToolbar(*this, {{"选项", 1, [this] { OnOptional(); }},
                                 {"K线", 2, [this] { OnShowTech(); }},
                                 {"下单", 3, [this] { OnShowBuy(); }},
                                 {"F10", 4, [this] { OnShowF10(); }},
                                 {"刷新", 5, [this] { OnReflush(); }},
                                 {"返回", 6, [this] { OnReturnBack(); }}});
}

void QPVStockTrendViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    // An item with id 0xFFFFFFFF stops at the base class; no function is sent for it.
    if (item.m_nID != 0xFFFFFFFFu)
        qpvquote::SendWithViewStock(*this, item.m_nID);
}

void QPVStockTrendViewController::SetTitle(const StockUserInfo* pStock) { SetTitleView(pStock ? pStock : &m_pStock); }

void QPVStockTrendViewController::viewDidAppear(bool animated) {
    qpvquote::AttachToQuotes(*this);
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVStockTrendViewController::viewDidDisappear(bool animated) {
    qpvquote::DetachFromQuotes(*this);
    QPVMyTimerViewController::viewDidDisappear(animated);
}
