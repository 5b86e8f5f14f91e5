/*
 * Gives the chart screens their common steps as free functions, so screens with different base
 * classes can share them. The functions that need the chart go through QuoteViewOf and quietly do
 * nothing, or send no stock, when it gives null. The pointers handed out are borrowed from the
 * screen's view and must not outlive it.
 */
#include "screens/quote/QPVQuoteScreenTools.h"

#include "comm/QPVCCommDataManager.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVUIQuoteView.h"
#include "shell/QPVMsgParam.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUIBaseViewController.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/ui/Toolbar.h"

namespace qpvquote {

QPVUIQuoteView* QuoteViewOf(ui::ViewController& vc) {
    // Asked before view() is touched, so a mere question never causes the view to be loaded.
    if (!vc.isViewLoaded())
        return nullptr;
    return dynamic_cast<QPVUIQuoteView*>(vc.view().get());
}

const StockUserInfo* ViewStock(ui::ViewController& vc) {
    QPVUIQuoteView* v = QuoteViewOf(vc);
    return v ? v->GetStock() : nullptr;
}

void AttachToQuotes(ui::ViewController& vc) {
    QPVUIQuoteView* v = QuoteViewOf(vc);
    // g_pComm may be null, and a view may have no window yet; either way there is nothing to
    // register.
    if (v && v->Wnd() && g_pComm)
        g_pComm->Add(v->Wnd());
}

void DetachFromQuotes(ui::ViewController& vc) {
    QPVUIQuoteView* v = QuoteViewOf(vc);
    if (v && v->Wnd() && g_pComm)
        g_pComm->Remove(v->Wnd());
}

// Builds a fresh set of items on each call and replaces the old set, so a screen can switch
// toolbars by calling it again. A width of 0, the default, leaves each item's own width alone.
void SetToolbar(QPVUIBaseViewController& vc, const std::vector<ToolItem>& items, float width) {
    if (!vc.toolBar)
        return;
    std::vector<std::shared_ptr<ui::BarButtonItem>> shown;
    for (const ToolItem& t : items) {
        auto item = QPVBarButtonItem::make(t.title, t.tag, t.action);
        if (width > 0)
            item->setWidth(width);
        shown.push_back(item);
    }
    vc.toolBar->setItems(shown);
    vc.toolBar->setHidden(false);
}

void HideToolbar(QPVUIBaseViewController& vc) {
    if (vc.toolBar)
        vc.toolBar->setHidden(true);
}

void SendWithViewStock(ui::ViewController& vc, uint32_t nID) {
    const StockUserInfo* s = ViewStock(vc);
    // The cast keeps the bits, so ids above 0x7FFFFFFF reach the dispatcher as negative numbers.
    QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(nID), s ? QPVMsgParam::Stock(s) : QPVMsgParam(), 0);
}

} // namespace qpvquote
