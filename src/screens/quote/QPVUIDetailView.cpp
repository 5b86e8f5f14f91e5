/*
 * Hosts a message window in mode 3; calling NewDispObject again changes and requests nothing,
 * because BeginWindow then returns null.
 */
#include "screens/quote/QPVUIDetailView.h"

#include "quote/QPVCMsgWnd.h"

void QPVUIDetailView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(3);
    if (!w)
        return;
    CreateWindow(*w, rc, 0);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIDetailView::drawRect(const ui::Rect& rect) { drawDetail(rect); }
void QPVUIDetailView::drawDetail(const ui::Rect&) { DrawWindow(); }
