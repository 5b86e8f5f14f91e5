/*
 * Runs a chart screen whose data is handed in as raw bytes through SetKLineData. The bytes go
 * straight to the chart view, and once the view accepts them the title is rebuilt from the product
 * name and code it holds. Zoom buttons and menu choices become numbered messages, sent either to
 * the view's window or to the dispatcher.
 */
#include "screens/quote/QPVKLineWYLCViewController.h"

#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVUIKLineWYLCView.h"

namespace {
// Null while the view is not loaded or is of another class, so callers test the result before use.
QPVUIKLineWYLCView* WYLCView(ui::ViewController& vc) {
    return dynamic_cast<QPVUIKLineWYLCView*>(qpvquote::QuoteViewOf(vc));
}
} // namespace

QPVKLineWYLCViewController::QPVKLineWYLCViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    setTitle("柯翎理财");
}

void QPVKLineWYLCViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    setTitle("柯翎理财");
    LoadToolBar();
    SetRightButtonItem(1);
}

void QPVKLineWYLCViewController::LoadToolBar() {
    qpvquote::SetToolbar(*this, {{"放大", 49, [this] { OnZoomIn(); }},
                                 {"缩小", 50, [this] { OnZoomOut(); }},
                                 {"返回", 51, [this] { OnReturnBack(); }}});
}

// As on the K-line screen: 1654 widens the candles, 1655 narrows them.
void QPVKLineWYLCViewController::OnZoomIn() {
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->OnMenuMsg(1654);
}

void QPVKLineWYLCViewController::OnZoomOut() {
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->OnMenuMsg(1655);
}

void QPVKLineWYLCViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    // The base class sees every choice first, including the two ids that go no further here.
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID == 0xFFFFFFFFu || item.m_nID == 3417)
        return;
    qpvquote::SendWithViewStock(*this, item.m_nID);
}

void QPVKLineWYLCViewController::SetKLineData(const std::vector<uint8_t>& data) {
    // Called for its effect of getting the view loaded: WYLCView below gives null for an unloaded
    // view, and data that came before the first showing would be dropped.
    view();
    // An empty vector reaches the view as size 0, possibly with a null pointer. The typed null
    // then picks the stock overload of SetTitleView, which ignores its argument.
    if (QPVUIKLineWYLCView* v = WYLCView(*this); v && v->SetKLineData(data.data(), data.size()))
        SetTitleView(static_cast<const StockUserInfo*>(nullptr));
}

void QPVKLineWYLCViewController::SetTitleView(const StockUserInfo*) {
    QPVUIKLineWYLCView* v = WYLCView(*this);
    // Until the view has data the title set in viewDidLoad stays in place.
    if (v && v->HasData())
        QPVMyTimerViewController::SetTitleView(v->ProductName(), v->ProductCode());
}

// The chart's data come with the series, not from the quote connection.
void QPVKLineWYLCViewController::viewDidDisappear(bool animated) {
    qpvquote::DetachFromQuotes(*this);
    QPVMyTimerViewController::viewDidDisappear(animated);
}
