/*
 * Runs the past-day chart screen, whose title and menu commands depend on the quote view it holds.
 * The toolbar, when wanted, has only a return button, and menu choices are sent on together with
 * the viewed stock.
 */
#include "screens/quote/QPVHistoryTrendViewController.h"

#include <string>

#include "base/QPVCMenuData.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIQuoteView.h"

QPVHistoryTrendViewController::QPVHistoryTrendViewController(std::string nibName)
    : QPVUIBaseViewController(std::move(nibName)) {}

void QPVHistoryTrendViewController::viewDidLoad() {
    QPVUIBaseViewController::viewDidLoad();
    setTitle(kTitle);
    LoadToolBar();
}

void QPVHistoryTrendViewController::LoadToolBar() {
    // The flag has to be set before viewDidLoad calls this, or the toolbar is hidden and the
    // options menu is not loaded.
    if (!m_bHaveToolbar) {
        qpvquote::HideToolbar(*this);
        return;
    }
    // Filled only while empty, so a repeated call keeps the existing entries.
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptTrend, m_pOptional.get());
    qpvquote::SetToolbar(*this, {{"返回", 17, [this] { OnReturnBack(); }}}, 100);
}

void QPVHistoryTrendViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    QPVUIBaseViewController::OnMenu(nSheetID, item);
    // 0xFFFFFFFF carries no command and is not sent on.
    if (item.m_nID != 0xFFFFFFFFu)
        qpvquote::SendWithViewStock(*this, item.m_nID);
}

// Ignores the second text and puts the window's active date there; without a view or window that
// part is empty.
void QPVHistoryTrendViewController::SetTitleView(const std::string& first, const std::string&) {
    QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this);
    const std::string day = v && v->Wnd() ? std::to_string(v->Wnd()->m_nHisActiveDate) : std::string();
    QPVUIBaseViewController::SetTitleView(first, day, kTitle);
}

void QPVHistoryTrendViewController::viewDidAppear(bool animated) {
    QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this);
    // Falls back to the fixed title while there is no window to ask for a date.
    setTitle(v && v->Wnd() ? std::to_string(v->GetActiveDate()) : std::string(kTitle));
    QPVUIBaseViewController::viewDidAppear(animated);
}
