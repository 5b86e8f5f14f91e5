/*
 * Makes the quote pages from the screen table, keeps them in slots and feeds each a stock or a
 * report. The public Init calls are thin: stock pages go through InitStockPage and lists through
 * InitListPage, which either keep the page on top or fill the slot with a new one. Making a page
 * does not show it: its id goes into m_nDisplayObjID, and PushCurrentPage later looks that id up
 * and pushes the page. A list that asked for data becomes m_pCurReport, from which GetNextStock
 * and GetPreviousStock step. The slots own their pages, while m_pCurReport is weak.
 */
#include "shell/QPVCDisplayObject.h"

#include <string>

#include "base/QPVReportInfo.h"
#include "comm/QPVCCommDataManager.h"
#include "shell/QPVConsole.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseView.h"
#include "shell/QPVUIBaseViewController.h"
#include "platform/ui/Application.h"

namespace {
ui::ViewController* topScreen() {
    return g_navigationController ? g_navigationController->topViewController() : nullptr;
}

void attachToQuotes(QPVUIBaseView* v) {
    if (v && v->GetMsgWnd() && g_pComm)
        if (CCommMsg* l = v->GetMsgWnd()->GetCommListener())
            g_pComm->Add(l);
}
} // namespace

QPVCDisplayObject::QPVCDisplayObject() = default;
QPVCDisplayObject::~QPVCDisplayObject() = default;

// The four numbers are left, top, right and bottom edges, not a size. For a 320 by 480 screen at
// the origin and a strip height of 44, the default type gives a bottom of 480 - (44 + 64) = 372,
// the same as type 1.
QPVCVraRect QPVCDisplayObject::GetSysDisplayRect(int nType) {
    switch (nType) {
    case 1:
        return {0, 0, 320, 372};
    case 2:
        return {0, 0, 480, 268};
    case 3:
        return {0, 0, 480, 224};
    default: {
        ui::Rect b = ui::Application::shared().mainScreenBounds();
        auto x = static_cast<int32_t>(b.x());
        auto y = static_cast<int32_t>(b.y());
        return {x, y, static_cast<int32_t>(b.x() + b.width()),
                static_cast<int32_t>(b.y() + b.height() - static_cast<float>(g_nIndexViewHeight + 64))};
    }
    }
}

QPVCDisplayObject::Page QPVCDisplayObject::GetDisplayObjPtr(int32_t nID) const {
    switch (nID) {
    case kTrend: return m_pTrend;
    case kKLine: return m_pKLine;
    case kReport: return m_pReport;
    case kUserStock: return m_pUserStock;
    case kUserBlock: return m_pUserBlock;
    case kRecentBlk: return m_pRecentBlk;
    case kDetail: return m_pDetail;
    case kNewPrice: return m_pNewPrice;
    case kTrendEx: return m_pTrendEx;
    case kHistory: return m_pHistory;
    case kHorKLine: return m_pHorKLine;
    case kRealInfo: return m_pRealInfo;
    case kOutFund: return m_pOutFund;
    default: return nullptr;
    }
}

QPVUIBaseViewController* QPVCDisplayObject::GetDisplayObj(int32_t nID) const { return GetDisplayObjPtr(nID).get(); }

// Screens outside the eight listed slots leave the id at -1, detail and history pages among them.
void QPVCDisplayObject::setTopViewControl(const ui::ViewController* vc) {
    m_nDisplayObjID = -1;
    if (!vc)
        return;
    const std::pair<const Page*, int32_t> order[] = {
        {&m_pTrend, kTrend},         {&m_pKLine, kKLine},         {&m_pReport, kReport},
        {&m_pUserStock, kUserStock}, {&m_pUserBlock, kUserBlock}, {&m_pRecentBlk, kRecentBlk},
        {&m_pNewPrice, kNewPrice},   {&m_pOutFund, kOutFund},
    };
    for (auto& [page, id] : order)
        if (*page && page->get() == vc) {
            m_nDisplayObjID = id;
            return;
        }
}

// A page that is still alive but no longer in its slot matches nothing and leaves -1.
void QPVCDisplayObject::setCurReportID() {
    m_nDisplayObjID = -1;
    auto cur = m_pCurReport.lock();
    if (!cur)
        return;
    const std::pair<const Page*, int32_t> order[] = {{&m_pReport, kReport},       {&m_pUserStock, kUserStock},
                                                     {&m_pUserBlock, kUserBlock}, {&m_pRecentBlk, kRecentBlk},
                                                     {&m_pOutFund, kOutFund}};
    for (auto& [page, id] : order)
        if (*page == cur) {
            m_nDisplayObjID = id;
            return;
        }
}

void QPVCDisplayObject::PushCurrentPage(ui::NavigationController* nav) {
    if (!nav || g_nQPVOpenFirst == 0)
        return;
    // The id may be -1, which gives a null page and no push. The test against the top screen keeps
    // the same page from being pushed onto itself.
    Page page = GetDisplayObjPtr(m_nDisplayObjID);
    if (page && nav->topViewController() != page.get())
        nav->pushViewController(page, false);
}

std::optional<StockUserInfo> QPVCDisplayObject::GetNextStock(const StockUserInfo* pStock) const {
    auto cur = m_pCurReport.lock();
    if (!cur)
        return std::nullopt;
    QPVQuoteWindow* w = cur->GetMsgWnd();
    return w ? w->GetNextStock(pStock) : std::nullopt;
}

std::optional<StockUserInfo> QPVCDisplayObject::GetPreviousStock(const StockUserInfo* pStock) const {
    auto cur = m_pCurReport.lock();
    if (!cur)
        return std::nullopt;
    QPVQuoteWindow* w = cur->GetMsgWnd();
    return w ? w->GetPreviousStock(pStock) : std::nullopt;
}

void QPVCDisplayObject::SetSize() {
    QPVCVraRect rc = GetSysDisplayRect(1);
    for (const Page* p : {&m_pTrend, &m_pKLine, &m_pReport, &m_pUserStock, &m_pUserBlock, &m_pRecentBlk, &m_pDetail,
                          &m_pHistory, &m_pNewPrice, &m_pHorKLine})
        if (*p)
            if (QPVQuoteWindow* w = (*p)->GetMsgWnd()) {
                w->ChangeDCFontSize();
                w->SetRect(rc);
            }
}

// The null test matters: without it an empty slot would count as on top when there is no top
// screen either.
bool QPVCDisplayObject::IsTop(const Page& page) { return page && topScreen() == page.get(); }

QPVUIBaseView* QPVCDisplayObject::ViewOf(const Page& page) {
    return page ? dynamic_cast<QPVUIBaseView*>(page->view().get()) : nullptr;
}

// Fills or reuses the slot, hands the stock to page and view, then sends the optional menu message
// and the data request, in that order. False means either that the page on top was reused or that
// no page could be made.
bool QPVCDisplayObject::InitStockPage(Page& slot, int32_t nID, const char* kind, Reuse reuse, bool bToolbar,
                                      int nRect, bool bRefresh, bool bTracksList, const StockUserInfo* pStock,
                                      int32_t nMsg, bool bReq) {
    bool isTrend = nID == kTrend;
    // A page lower in the stack does not count as reusable: a trend page under a K-line page is
    // replaced in its slot by a new one.
    bool bNew = !(reuse == Reuse::OnTop && IsTop(slot));
    if (!bNew) {
        if (isTrend)
            QPVConsole("InitTrend Exist QPVStockTrendViewController");
        attachToQuotes(ViewOf(slot));
    } else {
        if (isTrend)
            QPVConsole("InitTrend NEW QPVStockTrendViewController");
        QPVScreenRequest req;
        req.nib = kind;
        auto page = std::dynamic_pointer_cast<QPVUIBaseViewController>(QPVScreenTable::Make(kind, req));
        // A null from the table, or a screen of another class, ends the call before the slot or
        // the awaited id is touched.
        if (!page)
            return false;
        slot = page;
        if (bToolbar)
            if (auto* qp = dynamic_cast<QPVQuotePage*>(page.get()))
                qp->setM_bHaveToolbar(true);
        if (QPVUIBaseView* v = ViewOf(page))
            v->NewDispObject(GetSysDisplayRect(nRect), bRefresh ? 1 : 0);
        if (bTracksList) {
            // A list on top becomes the source for next and previous stock, and a search screen
            // clears it. With other screens on top the old list stays, so a trend page opened from
            // a K-line page still steps through the list behind both.
            ui::ViewController* top = topScreen();
            if (QPVScreenTable::IsA(top, kListKind)) {
                if (auto* list = dynamic_cast<QPVUIBaseViewController*>(top))
                    m_pCurReport = std::static_pointer_cast<QPVUIBaseViewController>(list->shared_from_this());
            } else if (QPVScreenTable::IsA(top, kSearchKind)) {
                m_pCurReport.reset();
            }
        }
    }
    // Keep the page alive through its own calls, whatever they do to the slot.
    Page page = slot;
    // Set before the request below, so the page already counts as awaited if data arrives during
    // the call.
    m_nDisplayObjID = nID;
    // The stock may be one of the page's own records: work on a copy.
    std::optional<StockUserInfo> stock;
    if (pStock)
        stock = *pStock;
    const StockUserInfo* s = stock ? &*stock : nullptr;
    if (isTrend)
        QPVConsole("m_pTrend SetStock");
    page->SetStock(s);
    QPVUIBaseView* v = ViewOf(page);
    if (v)
        v->SetStock(s);
    if (nMsg != 0 && (nID == kTrend || nID == kNewPrice || nID == kDetail) && v && v->GetMsgWnd())
        v->GetMsgWnd()->OnPageMenuMsg(nMsg, s);
    if (bReq && v) {
        if (isTrend)
            QPVConsole("m_pTrend RequestData");
        v->RequestData(s);
    }
    return bNew;
}

bool QPVCDisplayObject::InitTrend(const StockUserInfo* pStock, int32_t nMsg, bool bReq) {
    // After the reuse rule come toolbar, rectangle type, refresh and list tracking. This is the
    // one stock page made without refresh, so its NewDispObject gets 0.
    return InitStockPage(m_pTrend, kTrend, kTrendKind, Reuse::OnTop, true, 1, false, true, pStock, nMsg, bReq);
}

bool QPVCDisplayObject::InitKLine(const StockUserInfo* pStock, bool bReq) {
    return InitStockPage(m_pKLine, kKLine, kKLineKind, Reuse::OnTop, false, 1, true, true, pStock, 0, bReq);
}

bool QPVCDisplayObject::InitNewPrice(const StockUserInfo* pStock, int32_t nMsg, bool bReq) {
    return InitStockPage(m_pNewPrice, kNewPrice, kNewPriceKind, Reuse::OnTop, true, 1, true, true, pStock, nMsg,
                         bReq);
}

bool QPVCDisplayObject::InitDetail(const StockUserInfo* pStock, int32_t nMsg, bool bReq) {
    return InitStockPage(m_pDetail, kDetail, kDetailKind, Reuse::Never, true, 1, true, true, pStock, nMsg, bReq);
}

bool QPVCDisplayObject::InitHistoryTrend(const StockUserInfo* pStock, int32_t nDay, bool bReq) {
    // Without this test an unknown kind would fall through to an older page still in the slot and
    // give it the new day.
    if (!QPVScreenTable::Knows(kHistoryKind))
        return false;
    // The day must be in the window before the page asks for its data.
    bool made = InitStockPage(m_pHistory, kHistory, kHistoryKind, Reuse::Never, true, 1, true, false, pStock, 0,
                              false);
    if (QPVUIBaseView* v = ViewOf(m_pHistory)) {
        if (v->GetMsgWnd())
            v->GetMsgWnd()->SetHisActiveDate(nDay);
        if (bReq)
            v->RequestData(v->GetStock());
    }
    return made;
}

bool QPVCDisplayObject::InitHorKLine(const StockUserInfo* pStock, bool bReq) {
    return InitStockPage(m_pHorKLine, kHorKLine, kHorKLineKind, Reuse::Never, false, 2, true, false, pStock, 0,
                         bReq);
}

bool QPVCDisplayObject::InitRealInfo(const StockUserInfo* pStock, bool bReq) {
    // Reused only on top, so a page buried in the stack is never pushed twice.
    return InitStockPage(m_pRealInfo, kRealInfo, kRealInfoKind, Reuse::OnTop, false, 1, true, false, pStock, 0,
                         bReq);
}

bool QPVCDisplayObject::InitWYLC(const StockUserInfo* pStock, bool bReq) {
    // This page has no display id: passing -1 means PushCurrentPage cannot find it, and it is
    // reached through m_pWYLCKLine.
    return InitStockPage(m_pWYLCKLine, -1, kWYLCKind, Reuse::Never, false, 1, true, false, pStock, 0, bReq);
}

// Unlike a stock page, a list reused on top runs NewDispObject again with the new report. False
// means a null report, a reused page or a failed make.
bool QPVCDisplayObject::InitListPage(Page& slot, int32_t nID, const char* kind, Reuse reuse,
                                     const QPVReportInfo* pReport, bool bReq) {
    if (!pReport)
        return false;
    // A copy is used because the caller's report may belong to the page the slot is about to drop.
    QPVReportInfo report(*pReport);
    bool bNew = !(reuse == Reuse::OnTop && IsTop(slot));
    if (bNew) {
        QPVScreenRequest req;
        req.nib = kind;
        auto page = std::dynamic_pointer_cast<QPVUIBaseViewController>(QPVScreenTable::Make(kind, req));
        if (!page)
            return false;
        slot = page;
    }
    Page page = slot;
    m_nDisplayObjID = nID;
    if (auto* qp = dynamic_cast<QPVQuotePage*>(page.get()))
        qp->setReportInfo(report);
    QPVUIBaseView* v = ViewOf(page);
    if (v)
        v->setReportInfo(report);
    if (report.m_strName && report.m_strName->IsValid() && report.m_strName->m_lpszBuffer())
        page->setTitle(report.m_strName->m_lpszBuffer());
    if (v)
        v->NewDispObject(GetSysDisplayRect(1), 1);
    if (bReq) {
        if (v)
            v->RequestData(nullptr);
        // Only a list that asks for data becomes the source for next and previous stock; with bReq
        // false the earlier one stays.
        m_pCurReport = page;
    }
    return bNew;
}

bool QPVCDisplayObject::InitReport(const QPVReportInfo* pReport, bool bReq) {
    return InitListPage(m_pReport, kReport, kListKind, Reuse::Never, pReport, bReq);
}
bool QPVCDisplayObject::InitUserStock(const QPVReportInfo* pReport, bool bReq) {
    return InitListPage(m_pUserStock, kUserStock, kListKind, Reuse::Never, pReport, bReq);
}
bool QPVCDisplayObject::InitUserBlock(const QPVReportInfo* pReport, bool bReq) {
    return InitListPage(m_pUserBlock, kUserBlock, kListKind, Reuse::Never, pReport, bReq);
}
bool QPVCDisplayObject::InitRecentBlk(const QPVReportInfo* pReport, bool bReq) {
    return InitListPage(m_pRecentBlk, kRecentBlk, kListKind, Reuse::Never, pReport, bReq);
}
bool QPVCDisplayObject::InitOutFund(const QPVReportInfo* pReport, bool bReq) {
    // Called again while on top, this list keeps its page and loads the new report into it, where
    // the other four make a new page.
    return InitListPage(m_pOutFund, kOutFund, kOutFundKind, Reuse::OnTop, pReport, bReq);
}
