/*
 * Makes and serves the one message window of a quote view. Subclasses call BeginWindow,
 * CreateWindow, RequestIfAsked and AttachView in that order, stopping if the first returns null.
 * Redraw calls from the window reach m_bridge, which marks the view; its drawRect then draws
 * through DrawWindow.
 */
#include "screens/quote/QPVUIQuoteView.h"

#include <memory>

#include "comm/QPVCCommDataManager.h"
#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "shell/QPVMsgWndAdapter.h"

QPVUIQuoteView::QPVUIQuoteView() = default;

QPVUIQuoteView::~QPVUIQuoteView() {
    // The window may outlive nothing here, but a late redraw must not reach a dead view.
    if (QPVCMsgWnd* w = Wnd())
        w->SetView(nullptr);
}

QPVCMsgWnd* QPVUIQuoteView::Wnd() const {
    auto* a = dynamic_cast<QPVMsgWndAdapter*>(GetMsgWnd());
    return a ? a->Window() : nullptr;
}

QPVCFenShiObj* QPVUIQuoteView::PageObj() const {
    QPVCMsgWnd* w = Wnd();
    return w ? w->GetFenShiObj() : nullptr;
}

// Null when there is no window, no page object, or a pane of another kind, so callers must test
// it.
QPVCTechAnalysis* QPVUIQuoteView::TechPane() const {
    QPVCFenShiObj* p = PageObj();
    return p ? dynamic_cast<QPVCTechAnalysis*>(p->GetTechObj()) : nullptr;
}

QPVCMsgWnd* QPVUIQuoteView::BeginWindow(std::optional<int16_t> mode) {
    if (m_pMsgDraw)
        return nullptr;
    auto a = std::make_unique<QPVMsgWndAdapter>(std::make_unique<QPVCMsgWnd>());
    // The adapter owns the window; moving the adapter's pointer below leaves this reference valid.
    QPVCMsgWnd& w = *a->Window();
    w.SetCommDataManager(g_pComm.get());
    if (mode)
        w.setM_ShowNowAndTrace(*mode);
    SetMsgWnd(std::move(a));
    return &w;
}

void QPVUIQuoteView::CreateWindow(QPVCMsgWnd& w, const QPVCVraRect& rc, uint32_t nMenuID) {
    // The window is created with the view's m_pStock, so the stock should be set before
    // NewDispObject.
    w.Create(rc, nMenuID, &m_pStock, nullptr, 0, 1);
}

void QPVUIQuoteView::RequestIfAsked(int nRefresh) {
    if (nRefresh != 0)
        RequestData(&m_pStock);
}

void QPVUIQuoteView::AttachView() {
    if (QPVCMsgWnd* w = Wnd())
        w->SetView(&m_bridge);
}

void QPVUIQuoteView::DrawWindow() {
    if (QPVCMsgWnd* w = Wnd())
        w->DrawSelf();
}

// The qualified call skips virtual dispatch, so overrides of setNeedsDisplay in view classes do
// not run here.
void QPVUIQuoteView::Bridge::setNeedsDisplay() { m_view.ui::View::setNeedsDisplay(); }

void QPVUIQuoteView::Bridge::setNeedsDisplayInRect(const QPVCVraRect& r) {
    // An empty or inverted rectangle redraws the whole view. Otherwise edges become origin and
    // size: left 10, right 110 gives x 10, width 100.
    if (r.right <= r.left || r.bottom <= r.top) {
        m_view.ui::View::setNeedsDisplay();
        return;
    }
    m_view.ui::View::setNeedsDisplayInRect(ui::Rect(static_cast<float>(r.left), static_cast<float>(r.top),
                                                    static_cast<float>(r.right - r.left),
                                                    static_cast<float>(r.bottom - r.top)));
}
