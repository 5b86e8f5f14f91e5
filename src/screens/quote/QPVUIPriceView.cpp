/*
 * Hosts a window whose mode and menu id come from the public fields, which must be set before
 * NewDispObject because it reads them once.
 */
#include "screens/quote/QPVUIPriceView.h"

#include "quote/QPVCMsgWnd.h"

void QPVUIPriceView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(static_cast<int16_t>(m_ShowNowAndTrace));
    if (!w)
        return;
    // Zero stands for no choice and becomes 2675; mode 7 then overrides even an explicit id.
    if (nMenuID == 0)
        nMenuID = 2675;
    // The split screen's K-line box always shows the K-line page.
    if (m_ShowNowAndTrace == 7)
        nMenuID = 2676;
    CreateWindow(*w, rc, nMenuID);
    RequestIfAsked(nRefresh);
    AttachView();
}

void QPVUIPriceView::drawRect(const ui::Rect& rect) { drawPrice(rect); }
void QPVUIPriceView::drawPrice(const ui::Rect&) { DrawWindow(); }
