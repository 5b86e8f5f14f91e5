/*
 * Holds four page objects for one message window and forwards calls to the one m_nPageType
 * selects; what the current page does not handle ends in a plain return value. Menu ids take two
 * steps: the first switch changes the page and may replace the id, the second sets chart options
 * and hands over the stock. Data requests are delayed: RequestData starts a one-shot timer, and
 * incrementBar asks the page that is current when it fires. m_nTimerGen ties a firing to its
 * request, so CancelRequest must run before a new timer is made.
 */
#include "quote/QPVCFenShiObj.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCReportBase.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVChartPageMaker.h"
#include "quote/QPVRealInfoF10.h"

#include <strings.h>

// ==================================================================== container

QPVCFenShiObj::QPVCFenShiObj(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd)
    : QPVCBase(rect, pMsgWnd, nullptr) {
    QPVChartPageMaker& maker = QPVChartPageMaker::Get();
    m_pFenSelObj = maker.MakeFenshiPage(rect, pMsgWnd);
    maker.SetSplPos(*m_pFenSelObj, 0);
    // The container's object list gets the page as well as the member pointer, because Delete
    // walks that list and not the members.
    AddObj(m_pFenSelObj);
    m_pTechSelObj = maker.MakeTechPage(rect, pMsgWnd);
    maker.SetSplPos(*m_pTechSelObj, 0);
    AddObj(m_pTechSelObj);
    m_pReport = std::make_shared<QPVCReportBase>(rect, pMsgWnd);
    AddObj(m_pReport);
    m_pRealInfo = std::make_shared<QPVRealInfoF10>(rect, pMsgWnd);
    AddObj(m_pRealInfo);
}

QPVCFenShiObj::~QPVCFenShiObj() {
    CancelRequest();
}

void QPVCFenShiObj::SetPageType(int32_t nType, bool bRefresh) {
    if (!m_pMsgWnd)
        return;
    // Other values are stored unchecked. With an unknown one, such as 4, GetCurrentPage returns
    // null and the Is... tests all fail, so most calls do nothing.
    m_nPageType = nType == 0 ? QPV_PAGE_FENSHI : nType;
    if (bRefresh)
        SetSize();
}

QPVCBase* QPVCFenShiObj::GetCurrentPage() const {
    switch (m_nPageType) {
    case QPV_PAGE_FENSHI:
        return m_pFenSelObj.get();
    case QPV_PAGE_TECH:
        return m_pTechSelObj.get();
    case QPV_PAGE_REPORT:
        return m_pReport.get();
    case QPV_PAGE_REALINFO:
        return m_pRealInfo.get();
    default:
        return nullptr;
    }
}

StockUserInfo* QPVCFenShiObj::GetCurrentStock() {
    // The page tests double as the null check: each of these types has a case in GetCurrentPage,
    // so its result can be used directly. The same holds wherever a page test precedes
    // GetCurrentPage()->.
    if (IsFenShiPage() || IsTechPage() || IsRealInfo())
        return GetCurrentPage()->GetCurrentStock();
    return nullptr;
}

// The F10 page is left out although GetCurrentStock reads from it; it gets its stock through
// SetStock.
void QPVCFenShiObj::SetCurrentStock(const StockUserInfo* pStock) {
    if (IsFenShiPage() || IsTechPage())
        GetCurrentPage()->SetCurrentStock(pStock);
}

void QPVCFenShiObj::SetData() {
    if (IsFenShiPage() || IsTechPage())
        QPVChartPageMaker::Get().SetData(*GetCurrentPage());
}

// nType reaches the intraday page alone; the technical and F10 pages take just the stock, and the
// report page ignores the call.
void QPVCFenShiObj::SetStock(const StockUserInfo* pStock, int32_t nType) {
    if (!pStock)
        return;
    if (IsTechPage())
        m_pTechSelObj->SetStock(pStock);
    else if (IsFenShiPage())
        m_pFenSelObj->SetStock(pStock, nType);
    else if (IsRealInfo())
        m_pRealInfo->SetStock(pStock);
}

// ==================================================================== requests

int QPVCFenShiObj::RequestData(const StockUserInfo* pStock) {
    QPVCMacFilePath::WriteLog("QPVFenshiObj SetCurrentStock");
    SetCurrentStock(pStock);
    CancelRequest();
    // The timer holds only the container's address: Delete and the destructor cancel it first.
    QPVCFenShiObj* self = this;
    // Read after CancelRequest has raised the counter, so the timer carries the new number. With
    // the counter at 4, the cancel makes it 5 and the timer keeps 5; another RequestData makes it
    // 6, and a late firing with 5 is dropped in incrementBar.
    const uint32_t nGen = m_nTimerGen;
    m_Timer = core::Timer::once(kRequestDelay, [self, nGen] { self->incrementBar(nGen); });
    QPVCMsgWnd::AddRecentBrowse(pStock, 0);
    return 1;
}

void QPVCFenShiObj::CancelRequest() {
    if (m_Timer)
        m_Timer.invalidate();
    m_Timer = core::Timer();
    // Raised even when no timer was running, so a firing that invalidate did not stop in time no
    // longer matches.
    ++m_nTimerGen;
}

void QPVCFenShiObj::incrementBar(uint32_t nGen) {
    // Only the pending request acts.
    if (nGen != m_nTimerGen)
        return;
    // Clears the spent timer before the page asks; otherwise IsRequestPending would stay true. A
    // RequestData made by the page during its request then starts a fresh timer that nothing below
    // cancels.
    CancelRequest();
    // Counted before the stock is looked up, so GetFiredRequests includes firings that found no
    // stock and asked for nothing.
    ++iTimer;
    QPVCMacFilePath::WriteLog("QPVFenshiObj incrementBar RequestData");
    // The report asks without a stock, and GetCurrentStock returns null for it, so it must be
    // handled before the stock check.
    if (IsReportPage()) {
        m_pReport->RequestData(nullptr);
        return;
    }
    StockUserInfo* pStock = GetCurrentStock();
    if (!pStock)
        return;
    // The page may replace its stock while it asks.
    const StockUserInfo stock = *pStock;
    if (QPVCBase* page = GetCurrentPage())
        page->RequestData(&stock);
}

// A null pStock means the current page's stock; the report ignores pStock altogether. Returns 0
// when there is no stock or the page type has no branch here.
int QPVCFenShiObj::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                                  std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                                  std::vector<const StockUserInfo*>* ayStock) {
    if (IsReportPage())
        return m_pReport->GetRequestData(nullptr, nPacketIndex, ayReqData, ayReqLen, ayStock);
    const StockUserInfo* s = pStock ? pStock : GetCurrentStock();
    if (!s)
        return 0;
    if (IsFenShiPage() || IsTechPage())
        return GetCurrentPage()->GetRequestData(s, nPacketIndex, ayReqData, ayReqLen, ayStock);
    if (IsRealInfo()) {
        // The F10 page sends its own request instead of filling the three lists, hence the 0
        // returned below. It gets a copy because s may point at the stock the page itself holds.
        const StockUserInfo stock = *s;
        m_pRealInfo->RequestRealInfoListData(&stock);
    }
    return 0;
}

// ==================================================================== routing

int QPVCFenShiObj::OnUpdateData(const char* pData, int32_t nLen) {
    // An answer goes to the page shown when it arrives, which may differ from the page that asked
    // if the type changed in between.
    QPVCBase* page = GetCurrentPage();
    return page ? page->OnUpdateData(pData, nLen) : 0;
}

int QPVCFenShiObj::OnKey(const VraMSG& msg) {
    return IsTechPage() ? m_pTechSelObj->OnKey(msg) : 0;
}

int QPVCFenShiObj::MouseDown(uint32_t nFlags, QPVCVraPoint point) {
    // The page's own result is dropped: the answer is 0 whether or not a page took the touch.
    if (IsTechPage() || IsFenShiPage() || IsReportPage())
        GetCurrentPage()->MouseDown(nFlags, point);
    return 0;
}

int QPVCFenShiObj::MouseMove(uint32_t nFlags, QPVCVraPoint point) {
    if (IsTechPage() || IsFenShiPage())
        return GetCurrentPage()->MouseMove(nFlags, point);
    return 0;
}

int QPVCFenShiObj::MouseUp(uint32_t nFlags, QPVCVraPoint point) {
    if (IsTechPage() || IsFenShiPage())
        GetCurrentPage()->MouseMove(nFlags, point);
    return 1;
}

int QPVCFenShiObj::OnDblClk(uint32_t nFlags, QPVCVraPoint point) {
    return IsReportPage() ? m_pReport->OnDblClk(nFlags, point) : 0;
}

int QPVCFenShiObj::OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2) {
    return IsTechPage() ? m_pTechSelObj->OnTwoPointMove(point1, point2) : 0;
}

// Always returns 0, so the result does not tell whether an id was handled. An id without its own
// case still passes a non-null pStock to the current page with type 0.
int QPVCFenShiObj::OnMenuMsg(uint32_t nMenuID, const StockUserInfo* pStock) {
    if (!m_pMsgWnd)
        return 0;
    QPVChartPageMaker& maker = QPVChartPageMaker::Get();
    // Without a stock the menu changes just the page and chart settings.
    const auto setP = [&](int32_t k) {
        if (pStock)
            SetStock(pStock, k);
    };
    // A negative sub leaves the SetLiangBi setting as it was; 0 and above set it.
    const auto chart = [&](int32_t kind, int16_t sub) {
        maker.SetStockType(*m_pFenSelObj, kind);
        if (sub >= 0)
            maker.SetLiangBi(*m_pFenSelObj, sub);
    };

    // Ids 2676, 2677 and 2679 stay unchanged and go on to the default case of the last switch,
    // which hands the stock to the page just chosen.
    switch (nMenuID) {
    case 2676:
        SetPageType(QPV_PAGE_TECH, true);
        break;
    case 2677:
        SetPageType(QPV_PAGE_REPORT, true);
        break;
    case 2679:
        SetPageType(QPV_PAGE_REALINFO, true);
        break;
    case 2675: {
        SetPageType(QPV_PAGE_FENSHI, true);
        if (!pStock)
            return 0;
        const std::string code = QPVCodeInfoText(pStock->m_ciStockCode);
        const uint16_t type = pStock->m_ciStockCode.m_cCodeType;
        // The two codes are compared before MakeIndexMarket so that they get chart kind 2 even if
        // it accepts their type too. For other indices the type decides: 0x1100 & 0x0F00 is 0x0100
        // and gives 1710, 0x1200 gives 1719. An ordinary stock keeps 2675 and ends in the default
        // case below.
        if (strcasecmp(code.c_str(), "2A01") == 0)
            nMenuID = 1713;
        else if (strcasecmp(code.c_str(), "1A0001") == 0)
            nMenuID = 1704;
        else if (MakeIndexMarket(type))
            nMenuID = (type & 0x0F00) == 0x0100 ? 1710 : 1719;
        break;
    }
    default:
        break;
    }

    // This range belongs to the report grid and is swallowed on the other pages, so it never
    // reaches the default case and passes no stock on.
    if (nMenuID >= 1738 && nMenuID <= 1748) {
        if (IsReportPage())
            m_pReport->OnMenuMsg(nMenuID);
        return 0;
    }

    switch (nMenuID) {
    case 22:
    case 1677:
    case 1678:
    case 1679:
    case 1680:
    case 1681:
    case 1682:
    case 1683:
    case 1684:
    case 1685:
    case 1686:
    case 1687:
    case 1688:
    case 1689:
    case 1690:
    case 1691:
    case 1692:
    case 1693:
    case 1694:
    case 1695:
    case 1696:
        SetPageType(QPV_PAGE_TECH, true);
        maker.SetTechAnaObj(*m_pTechSelObj, nMenuID);
        // SetPageType laid the page out before SetTechAnaObj changed it, so the layout runs once
        // more.
        SetSize();
        m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
        setP(0);
        break;
    case 1640:
        maker.SetLiangBi(*m_pFenSelObj, 0);
        SetPageType(QPV_PAGE_FENSHI, true);
        // The page switch must come first: GetCurrentStock then reads the intraday page's stock,
        // not that of the page being left. pStock is not used for 1640 to 1642.
        SetStock(GetCurrentStock(), 0);
        break;
    case 1641:
        maker.SetLiangBi(*m_pFenSelObj, 2);
        SetPageType(QPV_PAGE_FENSHI, true);
        SetStock(GetCurrentStock(), 2);
        break;
    case 1642:
        maker.SetLiangBi(*m_pFenSelObj, 1);
        SetPageType(QPV_PAGE_FENSHI, true);
        SetData();
        break;
    case 1658:
    case 1659:
    case 1660:
    case 1661:
    case 1662:
    case 1663:
    case 1664:
        SetPageType(QPV_PAGE_TECH, true);
        // Turns the id into an index from 0: 1658 gives 0, 1664 gives 6.
        maker.OnF8(*m_pTechSelObj, static_cast<int32_t>(nMenuID) - 1658);
        setP(0);
        break;
    case 1700:
    case 1703:
    case 1705:
    case 1711:
    case 1712:
    case 1714:
    case 1715:
    case 1721:
        chart(1, 0);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(0);
        break;
    case 1704:
    case 1713:
        chart(2, nMenuID == 1704 ? 0 : -1);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(0);
        break;
    case 1706:
        chart(1, -1);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(0);
        break;
    case 1707:
    case 1716:
        chart(1, 3);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(3);
        break;
    case 1708:
    case 1717:
        chart(1, 4);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(4);
        break;
    case 1709:
    case 1718:
        chart(1, 5);
        SetPageType(QPV_PAGE_FENSHI, true);
        setP(5);
        break;
    case 1710:
    case 1719:
        // No page switch here: coming from 2675, the intraday page is already current.
        chart(1, 0);
        setP(0);
        break;
    // Has its own empty case to keep it out of the default, which would pass the stock on.
    case 1720:
        break;
    default:
        setP(0);
        break;
    }
    return 0;
}

// ==================================================================== layout and drawing

void QPVCFenShiObj::SetSize(const QPVCVraRect&) {
    SetSize();
}

void QPVCFenShiObj::SetSize() {
    if (!m_pMsgWnd)
        return;
    QPVCVraRect rect = m_pMsgWnd->GetRect();
    // Keeps the full page area, which Draw and IsPanauision use, even when the intraday page below
    // gets less height.
    m_DrawRect = rect;
    if (QPVCBase* box = m_pMsgWnd->GetNowAndTrace())
        box->Show(m_pMsgWnd->ShowNowOrTrace() ? 1 : 0);
    if (IsReportPage()) {
        m_pReport->SetSize(rect);
    } else if (IsTechPage()) {
        // The margin is set before the size so that the layout can take it into account.
        m_pTechSelObj->SetMagin(m_szFont);
        m_pTechSelObj->SetSize(rect);
    } else if (IsFenShiPage()) {
        m_pFenSelObj->SetMagin(m_szFont);
        // The intraday page ends where the bottom box begins: with a window bottom of 400 and a
        // box top of 360, the page gets 360.
        if (QPVCBase* bottom = m_pMsgWnd->GetTraceBottom())
            rect.bottom = bottom->GetRect().top;
        m_pFenSelObj->SetSize(rect);
    }
}

void QPVCFenShiObj::Draw(QPVCVraCDC* pDC) {
    if (QPVIsRectEmpty(&m_DrawRect))
        return;
    // The report is drawn before the ShowNowOrTrace test, so it appears even while that box is
    // shown; the two chart pages are held back. The F10 page is not drawn from here.
    if (IsReportPage()) {
        m_pReport->Draw(pDC);
        return;
    }
    if (m_pMsgWnd && m_pMsgWnd->ShowNowOrTrace())
        return;
    if (IsTechPage() || IsFenShiPage())
        GetCurrentPage()->Draw(pDC);
}

void QPVCFenShiObj::Delete() {
    CancelRequest();
    for (const auto& p : m_pObjList)
        if (p)
            p->Delete();
    // Empties the list but not the four member pointers, so the getters still return the pages
    // after Delete.
    m_pObjList.clear();
}
