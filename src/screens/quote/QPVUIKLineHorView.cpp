/*
 * Hosts a message window in mode 10 and passes the period text of its K-line pane to the delegate,
 * once the window reports a new visible range through the base view's bridge.
 */
#include "screens/quote/QPVUIKLineHorView.h"

#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVUIQuoteViewDelegates.h"

void QPVUIKLineHorView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(10);
    if (!w)
        return;
    CreateWindow(*w, rc, 2676);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIKLineHorView::drawRect(const ui::Rect&) { drawTech(ui::Rect(0, 0, kWidth, kHeight)); }
void QPVUIKLineHorView::drawTech(const ui::Rect&) { DrawWindow(); }

void QPVUIKLineHorView::SetVCData() {
    QPVCTechAnalysis* pane = TechPane();
    if (!pane)
        return;
    std::unique_ptr<KLinePeriodText> t = pane->GetPriodTime();
    if (!t)
        return;
    // A delegate that does not implement QPVKLineHorViewDelegate, or a null one, is passed over.
    if (auto* d = dynamic_cast<QPVKLineHorViewDelegate*>(delegate))
        d->QPVUIBaseViewSetData(*this, t->text);
}
