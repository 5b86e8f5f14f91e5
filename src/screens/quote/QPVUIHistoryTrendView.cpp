/*
 * Hosts a message window in mode 5, made once: while one exists, BeginWindow returns null and
 * NewDispObject leaves before creating or requesting.
 */
#include "screens/quote/QPVUIHistoryTrendView.h"

#include "quote/QPVCMsgWnd.h"

void QPVUIHistoryTrendView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(5);
    if (!w)
        return;
    CreateWindow(*w, rc, 0);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIHistoryTrendView::drawRect(const ui::Rect& rect) { drawDetail(rect); }
void QPVUIHistoryTrendView::drawDetail(const ui::Rect&) { DrawWindow(); }
