/*
 * Runs a list on the engine's report grid. NewDispObject copies the report descriptor into the
 * window's start page, creates the window, loads that descriptor into the report pane and may
 * request data; LoadData later hands the pane's grid page to the delegate, while drawReport stays
 * empty. The descriptor lives twice, in m_riReportInfo and in the window's start page, and the
 * pane is loaded from the window's one.
 */
#include "screens/quote/QPVUIReportView.h"

#include <cstring>

#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"
#include "screens/quote/QPVUIQuoteViewDelegates.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVUIBaseViewController.h"
#include "platform/ui/Touch.h"

QPVUIReportView::QPVUIReportView(bool bWithDescriptor) {
    if (bWithDescriptor)
        m_riReportInfo = std::make_unique<QPVReportInfo>();
}

QPVCReportBase* QPVUIReportView::ReportPane() const {
    QPVCFenShiObj* p = PageObj();
    return p ? p->GetReport() : nullptr;
}

void QPVUIReportView::NewDispObject(const QPVCVraRect& rc, int nRefresh) {
    QPVCMsgWnd* w = BeginWindow(std::nullopt);
    if (!w)
        return;
    // Copied before CreateWindow and the pane's load below, which reads this same start page; a
    // missing or invalid descriptor leaves the page's own in place.
    if (m_riReportInfo && m_riReportInfo->IsValid())
        w->m_sStartPage.m_riReportInfo.CopyData(m_riReportInfo.get());
    CreateWindow(*w, rc, 2677);
    if (QPVCReportBase* pane = ReportPane())
        pane->LoadReportInfo(&w->m_sStartPage.m_riReportInfo, 0);
    RequestIfAsked(nRefresh);
    AttachView();
}

// The hosting screen's table shows the rows.
void QPVUIReportView::drawRect(const ui::Rect& rect) { drawReport(rect); }
void QPVUIReportView::drawReport(const ui::Rect&) {}

void QPVUIReportView::SetStock(const StockUserInfo* pStock) {
    if (pStock)
        std::memcpy(&m_pStock, pStock, sizeof m_pStock);
}

void QPVUIReportView::setReportInfo(const QPVReportInfo* pInfo) {
    if (!pInfo)
        return;
    // The view's copy takes an invalid descriptor too, the window below only a valid one. Before
    // there is a window, this copy is what NewDispObject passes on.
    if (m_riReportInfo)
        m_riReportInfo->CopyData(pInfo);
    QPVCMsgWnd* w = Wnd();
    if (!w)
        return;
    if (pInfo->IsValid())
        w->m_sStartPage.m_riReportInfo.CopyData(pInfo);
    if (QPVCReportBase* pane = ReportPane())
        pane->LoadReportInfo(&w->m_sStartPage.m_riReportInfo, 0);
}

// Without a descriptor both tests are false, so neither ClearRecentList nor AddDelUserStock
// reloads.
bool QPVUIReportView::IsRectBrowse() const { return m_riReportInfo && m_riReportInfo->IsRecent(); }
bool QPVUIReportView::IsUserStock() const { return m_riReportInfo && m_riReportInfo->IsUserStock(); }

void QPVUIReportView::OnClickCol(int nCol) {
    if (QPVCReportBase* pane = ReportPane())
        pane->OnClickHeadCol(nCol);
}

void QPVUIReportView::LoadData() {
    QPVCReportBase* pane = ReportPane();
    if (!pane)
        return;
    std::optional<QPVReportGridPage> page = pane->GetGridData();
    if (!page)
        return;
    if (auto* d = dynamic_cast<QPVReportViewDelegate*>(delegate))
        d->QPVUIBaseViewSetData(*this, *page);
}

void QPVUIReportView::ReloadList() {
    QPVCMsgWnd* w = Wnd();
    if (!w)
        return;
    if (QPVCReportBase* pane = ReportPane())
        pane->LoadReportInfo(&w->m_sStartPage.m_riReportInfo, 0);
    RequestData(&m_pStock);
    AttachView();
}

void QPVUIReportView::ClearRecentList() {
    QPVGetQuoteLists().ClearRecentList();
    if (Wnd() && IsRectBrowse())
        ReloadList();
}

void QPVUIReportView::AddDelUserStock(int32_t nMode, const StockUserInfo* pStock, int32_t nIdx, int32_t nPrompt) {
    if (!Wnd())
        return;
    // Mode 0 is left to the base class; other modes change the shared list here, and a reload
    // follows only when this view shows the user's own stocks.
    if (nMode == 0) {
        QPVUIBaseView::AddDelUserStock(nMode, pStock, nIdx, nPrompt);
        return;
    }
    QPVGetQuoteLists().AddDelUserStock(nMode, pStock, nIdx, nPrompt);
    if (IsUserStock())
        ReloadList();
}

void QPVUIReportView::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    ui::ViewController* top = GetTopViewController();
    if (!QPVScreenTable::IsA(top, kRankingListKind)) {
        QPVUIBaseView::touchesEnded(touches, event);
        return;
    }
    if (auto* base = dynamic_cast<QPVUIBaseViewController*>(top))
        base->ChangeMouseFlag(false);
    const ui::Touch* t = touches.anyObject();
    // Drops taps with no window or touch, the second tap of a double tap and a finger that moved;
    // the target gets the stored start position, not the lifting point.
    if (!Wnd() || !t || t->tapCount() > 1 || iMouseMove == kMouseMoved)
        return;
    if (auto* target = dynamic_cast<QPVReportTapTarget*>(top))
        target->OnMouseDown(startTouchPosition);
}
