/*
 * Ties a quote view to toolbar commands, paging and menu choices, and attaches the screen to the
 * quotes while it is showing. The toolbar is set up once the view has loaded; paging goes through
 * the view's window object.
 */
#include "screens/quote/QPVDealViewController.h"

#include "base/QPVCMenuData.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIQuoteView.h"

QPVDealViewController::QPVDealViewController(std::string nibName) : QPVMyTimerViewController(std::move(nibName)) {}

void QPVDealViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    LoadToolBar();
    SetRightButtonItem(1);
}

void QPVDealViewController::LoadToolBar() {
    if (!m_bHaveToolbar) {
        qpvquote::HideToolbar(*this);
        return;
    }
    // The list is loaded just when it exists and is still empty, so entries already there are
    // kept.
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptTrend, m_pOptional.get());
    qpvquote::SetToolbar(*this, {{"选项", 1, [this] { OnOptional(); }},
                                 {"分时", 2, [this] { OnShowTread(); }},
                                 {"下单", 3, [this] { OnShowBuy(); }},
                                 {"F10", 4, [this] { OnShowF10(); }},
                                 {"刷新", 5, [this] { OnReflush(); }},
                                 {"返回", 6, [this] { OnReturnBack(); }}});
}

void QPVDealViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    // An id of 0xFFFFFFFF goes no further than the base class.
    if (item.m_nID != 0xFFFFFFFFu)
        qpvquote::SendWithViewStock(*this, item.m_nID);
}

void QPVDealViewController::OnPageUp() {
    // Without a quote view or its window the page request is dropped; 1 asks for page up, 2 for
    // page down.
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->RequestTrace(1);
}

void QPVDealViewController::OnPageDown() {
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->RequestTrace(2);
}

void QPVDealViewController::viewDidAppear(bool animated) {
    qpvquote::AttachToQuotes(*this);
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVDealViewController::viewDidDisappear(bool animated) {
    // Mirrors viewDidAppear, so a hidden screen doesn't stay attached.
    qpvquote::DetachFromQuotes(*this);
    QPVMyTimerViewController::viewDidDisappear(animated);
}
