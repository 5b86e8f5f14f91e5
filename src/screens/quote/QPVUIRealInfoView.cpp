/*
 * Switches the page object between two kinds of request: content 0 with index -1 for the titles,
 * content 1 with an index for one text. Both values are set before RequestData, so the request
 * goes out with the new state.
 */
#include "screens/quote/QPVUIRealInfoView.h"

#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVRealInfoF10.h"

void QPVUIRealInfoView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(std::nullopt);
    if (!w)
        return;
    CreateWindow(*w, rc, kMenuID);
    RequestIfAsked(nRefresh);
    AttachView();
}

QPVRealInfoF10* QPVUIRealInfoView::RealInfo() const {
    QPVCFenShiObj* obj = PageObj();
    return obj ? obj->GetRealInfo() : nullptr;
}

void QPVUIRealInfoView::SetStock(const StockUserInfo* pStock) {
    // Reset before the base class takes the stock, so an earlier text choice does not carry over.
    if (QPVRealInfoF10* r = RealInfo()) {
        r->SetRequestContent(0);
        r->SetContentIndex(-1);
    }
    QPVUIQuoteView::SetStock(pStock);
}

void QPVUIRealInfoView::RequestList(const StockUserInfo* pStock) {
    if (QPVRealInfoF10* r = RealInfo()) {
        r->SetRequestContent(0);
        r->SetContentIndex(-1);
    }
    RequestData(pStock);
}

void QPVUIRealInfoView::RequestInfoContent(int32_t nIndex) {
    QPVRealInfoF10* r = RealInfo();
    // Without a page object nothing is requested, whereas RequestList still asks.
    if (!r)
        return;
    r->SetRequestContent(1);
    r->SetContentIndex(nIndex);
    RequestData(&m_pStock);
}
