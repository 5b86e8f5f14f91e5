/*
 * Hosts a message window with menu id 2676 and no mode given, so the window keeps the mode it was
 * constructed with.
 */
#include "screens/quote/QPVUIKLineView.h"

#include "quote/QPVCMsgWnd.h"

void QPVUIKLineView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(std::nullopt);
    if (!w)
        return;
    CreateWindow(*w, rc, 2676);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIKLineView::drawRect(const ui::Rect& rect) { drawTech(rect); }
void QPVUIKLineView::drawTech(const ui::Rect&) { DrawWindow(); }
