/*
 * Creates the engine window and has drawRect paint it through DrawWindow; a menu other than the
 * default must be in nMenuID before NewDispObject runs.
 */
#include "screens/quote/QPVUIStockTrendView.h"

#include "quote/QPVCMsgWnd.h"

void QPVUIStockTrendView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(std::nullopt);
    if (!w)
        return;
    if (nMenuID == 0)
        nMenuID = 2675;
    CreateWindow(*w, rc, nMenuID);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIStockTrendView::drawRect(const ui::Rect& rect) { drawFenShi(rect); }
void QPVUIStockTrendView::drawFenShi(const ui::Rect&) { DrawWindow(); }
