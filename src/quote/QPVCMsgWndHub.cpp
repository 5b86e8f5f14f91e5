// The message window as the hub of a quote view: creation of the page
// container and the boxes, layout, the drawing order, touches and swipes,
// menu ids, the previous/next stock chain and the page requests.
#include <cstring>
#include <optional>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraCDC.h"
#include "base/QPVVraFunc.h"
#include "platform/gfx/Context.h"
#include "quote/QPVCDealInitStock.h"
#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCNowAndTrace.h"
#include "quote/QPVCReportBase.h"
#include "quote/QPVCTraceBottomBox.h"
#include "quote/QPVCTraceBox.h"
#include "quote/QPVChartPageMaker.h"

namespace {

// The holder is a local static, built on first use, and comes back by reference so that
// SetDisplayObject can replace what it points to. Null until one is set.
std::shared_ptr<QPVDisplayObject>& displayObject() {
    static std::shared_ptr<QPVDisplayObject> p;
    return p;
}

// Null while no style object exists, so callers either test the result or run behind WantHead().
const QPVCHqDataBufferArray_Gvu* Param() {
    return g_pDefStyle ? g_pDefStyle->m_pParam.get() : nullptr;
}
// True only when Param() is not null; code guarded by it, such as the title parts of Create,
// SetRect and Draw, therefore dereferences Param() without a second test.
bool WantHead() {
    return Param() && Param()->GetGifWanthead() != 0;
}
// The field is a pointer to member, so one helper serves each style colour; the fallback counts
// only while there is no style object at all.
uint32_t StyleColor(uint32_t QPVCDisStyleObj::*field, uint32_t fallback) {
    return g_pDefStyle ? g_pDefStyle.get()->*field : fallback;
}
constexpr int kTitleFontSize = 15;

struct TechName {
    const char* name;
    int32_t id;
};
// Names are matched byte for byte, full-width characters included. Ids up to 1696 lie in the
// ranges PageTypeOfMenu assigns to the K-line page; the index charts from 1700 on fall outside
// them and get the intraday type.
constexpr TechName kTechNames[] = {
    {"VOLUME", 22},
    {"VOL", 22},
    {"MACD", 1677},
    {"DMI", 1678},
    {"DMA", 1679},
    {"EXPMA", 1695},
    {"TRIX", 1680},
    {"BRAR", 1681},
    {"CR", 1694},
    {"VR", 1682},
    {"OBV", 1683},
    {"ASI", 1684},
    {"EMV", 1685},
    {"WVAD", 1686},
    {"RSI", 1687},
    {"WR", 1688},
    {"W%R", 1688},
    {"SAR", 1693},
    {"KDJ", 1689},
    {"CCI", 1690},
    {"ROC", 1691},
    {"MIKE", 1692},
    {"BOLL", 1696},
    {"5分钟线", 1658},
    {"15分钟线", 1659},
    {"30分钟线", 1660},
    {"60分钟线", 1661},
    {"日线", 1662},
    {"周线", 1663},
    {"月线", 1664},
    {"上证１８０指数", 1700},
    {"上证Ａ股走势", 1705},
    {"上证Ｂ股走势", 1706},
    {"上证ＡＤＬ指标", 1707},
    {"上证多空指标", 1708},
    {"上证买卖力道", 1709},
    {"上证走势", 1703},
    {"沪深300", 1721},
    {"深证领先指标", 1713},
    {"深证Ａ股走势", 1714},
    {"深证Ｂ股走势", 1715},
    {"深证综指走势", 1711},
    {"深证成指走势", 1712},
    {"深证ＡＤＬ指标", 1716},
    {"深证多空指标", 1717},
    {"深证买卖力道", 1718},
};

bool InRect(const QPVCVraRect& r, QPVCVraPoint p) {
    return QPVPtInRect(&r, p) != 0;
}

} // namespace

void QPVCMsgWnd::SetDisplayObject(std::shared_ptr<QPVDisplayObject> pObj) {
    displayObject() = std::move(pObj);
}

QPVDisplayObject* QPVCMsgWnd::GetDisplayObject() {
    return displayObject().get();
}

// ==================================================================== page facts

QPVCFenShiObj* QPVCMsgWnd::GetFenShiObj() const {
    // The page object need not be a container: the cast gives null both for no page and for
    // another kind of pane. The page facts below and most menu actions rest on this test, so a
    // non-null answer from it, or a true IsReportPage(), means the container exists.
    return dynamic_cast<QPVCFenShiObj*>(m_pPrice.get());
}

bool QPVCMsgWnd::IsTechPage() const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && p->IsTechPage();
}

bool QPVCMsgWnd::IsFenShiPage() const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && p->IsFenShiPage();
}

bool QPVCMsgWnd::IsReportPage() const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && p->IsReportPage();
}

bool QPVCMsgWnd::IsStockType(int32_t nKind) const {
    const QPVCFenShiObj* p = GetFenShiObj();
    // The intraday pane is asked through the page maker, and only when the container has one;
    // otherwise the answer is false, as with no page.
    return p && p->GetFenshiObj() && QPVChartPageMaker::Get().IsStockType(*p->GetFenshiObj(), nKind);
}

std::string QPVCMsgWnd::GetNewTime() const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && p->GetFenshiObj() ? QPVChartPageMaker::Get().GetNewTime(*p->GetFenshiObj()) : std::string();
}

int32_t QPVCMsgWnd::GetTraceCount() const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && p->GetFenshiObj() ? QPVChartPageMaker::Get().GetTraceCount(*p->GetFenshiObj()) : 0;
}

StockUserInfo* QPVCMsgWnd::GetCurrentStock() {
    return m_pPrice ? m_pPrice->GetCurrentStock() : nullptr;
}

void QPVCMsgWnd::SetCurrentStock(const StockUserInfo* pStock) {
    if (m_pPrice)
        m_pPrice->SetCurrentStock(pStock);
}

const StockUserInfo* QPVCMsgWnd::GetNextStock(const StockUserInfo* pStock) const {
    const QPVCFenShiObj* p = GetFenShiObj();
    // Without a container or without a stock to start from there is no neighbour, and the answer
    // is null.
    return p && pStock ? p->GetReport()->GetNextStock(&pStock->m_ciStockCode) : nullptr;
}

const StockUserInfo* QPVCMsgWnd::GetPreviousStock(const StockUserInfo* pStock) const {
    const QPVCFenShiObj* p = GetFenShiObj();
    return p && pStock ? p->GetReport()->GetPreviousStock(&pStock->m_ciStockCode) : nullptr;
}

StockUserInfo* QPVCMsgWnd::GetPositionStock() {
    // The position is checked against the count and against the array's real size, because the two
    // are separate fields. With 3 stocks, positions 0 to 2 pass.
    if (m_nActivePos < 0 || m_nActivePos >= m_nTotalStock ||
        m_nActivePos >= static_cast<int32_t>(m_psiInfo.size()))
        return nullptr;
    // Points into m_psiInfo, so it becomes invalid when the array is refilled or cleared, as
    // CMsgWndRelease does.
    return &m_psiInfo[static_cast<std::size_t>(m_nActivePos)];
}

// ==================================================================== creation

int32_t QPVCMsgWnd::PageTypeOfMenu(uint32_t nMenuID) {
    // For example 1662 and 22 give the K-line page, 2677 the report, and an id in none of these
    // tests, such as 1703, the intraday page.
    if (nMenuID == 22 || (nMenuID >= 1658 && nMenuID <= 1664) || (nMenuID >= 1677 && nMenuID <= 1696) ||
        nMenuID == 2676)
        return QPV_PAGE_TECH;
    if (nMenuID == 2677)
        return QPV_PAGE_REPORT;
    return QPV_PAGE_FENSHI;
}

int QPVCMsgWnd::Create(const QPVCVraRect& rect, uint32_t nMenuID, const StockUserInfo* pStock,
                       const char* pData, int32_t nLen, int32_t nMask) {
    return Create(rect, nMenuID, pStock, pData, nLen, nMask, PageTypeOfMenu(nMenuID));
}

// The order matters: fonts and name table first, then container and boxes, then the layout that
// sizes them, and only then the menu id and the initial answer. Each object is made only if it is
// missing, so a repeated call reuses what is there.
int QPVCMsgWnd::Create(const QPVCVraRect& rect, uint32_t nMenuID, const StockUserInfo* pStock,
                       const char* pData, int32_t nLen, int32_t nMask, int32_t nType) {
    m_nCmd = static_cast<int32_t>(nMenuID);
    // The canvas outlives CMsgWndRelease, so a window created again keeps the one it has.
    if (!m_vraCDC)
        ChangeDCFontSize();
    InitPenList();
    InitChartFont();
    if (WantHead() && pStock) {
        QPVCHqDataBuffer name = GetStockInfoName(*pStock);
        m_Titlebuffer = name.IsEmpty() ? std::string() : std::string(name.m_lpszBuffer());
        if (Param()->GetGifNotWantCode() == 0)
            m_Titlebuffer += QPVCodeInfoText(pStock->m_ciStockCode);
    }
    // Without a stock the one from an earlier creation stays.
    if (pStock)
        m_pStock = *pStock;
    // Id 2676 stands for the indicator named in the parameters: m_nCmd becomes that indicator's
    // id, 22 when no name is set and 0 for a name not in the table. The page is still given 2676
    // itself further down.
    if (nMenuID == 2676) {
        const char* kind = Param() ? Param()->GetGifZbkind() : nullptr;
        m_nCmd = GetTechCmd(kind ? kind : "VOL");
    }
    // The page type is set before the container becomes m_pPrice, so during that call
    // GetFenShiObj() does not yet find it. A container kept from before is not given nType here.
    if (!GetFenShiObj()) {
        auto container = std::make_shared<QPVCFenShiObj>(rect, this);
        container->SetPageType(nType, false);
        m_pPrice = container;
    }
    const int16_t mode = m_ShowNowAndTrace;
    // That leaves modes such as 0, 5, 10 and 11, and only when no title line is wanted.
    if (!m_pTraceBox && !ShowSplit() && !ShowNowOrTrace() && !WantHead())
        m_pTraceBox = std::make_shared<QPVCTraceBox>(rect, this);
    if (!m_pTraceBottom && nType == QPV_PAGE_FENSHI && (mode == 0 || mode == 5 || mode == 8))
        m_pTraceBottom = std::make_shared<QPVCTraceBottomBox>(rect, this);
    if (!m_pNowAndTrace && nType == QPV_PAGE_FENSHI && (mode == 1 || mode == 2 || mode == 3 || mode == 9))
        m_pNowAndTrace = std::make_shared<QPVCNowAndTrace>(rect, this);
    // Must follow the making of the boxes, since it sizes just those that exist.
    SetRect(rect);
    // Held for the calls: a page event may release the window's pages.
    std::shared_ptr<QPVCBase> page = m_pPrice;
    page->OnMenuMsg(nMenuID, pStock);
    if (pData && nLen > 0)
        page->OnUpdateData(pData, nLen);
    // Outside a drawing pass this only asks the view for a redraw, so Create may be called at any
    // moment in that respect.
    if (nMask == 0 && pStock)
        DrawSelf();
    return 0;
}

void QPVCMsgWnd::ChangeDCFontSize() {
    const char* name = Param() ? Param()->GetCommFontName() : nullptr;
    const int size = Param() ? Param()->GetCommFontSize() : 15;
    // A later call changes the font inside the existing canvas instead of making a new one, so
    // pointers to the canvas stay good.
    if (!m_vraCDC)
        m_vraCDC = std::make_shared<QPVCVraCDC>(name, size);
    else
        m_vraCDC->InitFont(0, name, size);
}

void QPVCMsgWnd::InitPenList() {
    // A filled table is left alone, which makes repeated calls cheap and harmless.
    if (!m_TechMap.empty())
        return;
    for (const TechName& t : kTechNames)
        m_TechMap.emplace(t.name, t.id);
}

void QPVCMsgWnd::DeletPenList() {
    m_TechMap.clear();
}

int32_t QPVCMsgWnd::GetTechCmd(const std::string& name) {
    // Fills the table when needed, so a lookup works before Create and also after CMsgWndRelease
    // has cleared it. The match is exact: "macd" finds nothing and gives 0.
    InitPenList();
    auto it = m_TechMap.find(name);
    return it == m_TechMap.end() ? 0 : it->second;
}

void QPVCMsgWnd::CMsgWndRelease() {
    if (m_pPrice) {
        // The member is emptied before Delete runs, so whatever calls back into the window
        // meanwhile finds no page, and the local pointer keeps the object alive until Delete
        // returns.
        std::shared_ptr<QPVCBase> page = std::move(m_pPrice);
        page->Delete();
    }
    m_psiInfo.clear();
    m_nTotalStock = m_nActivePos = 0;
    DeletPenList();
    m_Titlebuffer.clear();
    m_ChartFont.Free();
    // Building this list moves all three boxes out of their members before the first Delete, so a
    // call back from one box cannot reach another that is about to go. On a second release the
    // entries are null and are skipped.
    for (std::shared_ptr<QPVCBase> box : {std::shared_ptr<QPVCBase>(std::move(m_pTraceBox)),
                                          std::shared_ptr<QPVCBase>(std::move(m_pTraceBottom)),
                                          std::shared_ptr<QPVCBase>(std::move(m_pNowAndTrace))})
        if (box)
            box->Delete();
    m_pTraceBox.reset();
    m_pTraceBottom.reset();
    m_pNowAndTrace.reset();
}

// ==================================================================== layout and drawing

void QPVCMsgWnd::SetRect(const QPVCVraRect& rect) {
    // Works on a copy whose top edge moves down as parts are cut off. An empty rectangle means
    // laying out the last whole one again. Example without a title, in mode 0 with a line height
    // of 20: {0, 0, 320, 480} gives the read-out box 0 to 20, m_rect 20 to 480 and the bottom box
    // 380 to 480.
    QPVCVraRect r = rect;
    if (QPVIsRectEmpty(&r))
        r = m_rcWhole;
    else
        m_rcWhole = r;
    if (!m_Titlebuffer.empty() && WantHead()) {
        // A canvas made just for measuring, with the same font and size Draw uses for the title;
        // if the two differed, the reserved height would not fit the text.
        QPVCVraCDC dc(Param()->GetCommFontName(), kTitleFontSize);
        const int32_t h = dc.GetTextExtent(m_Titlebuffer.c_str()).cy;
        if (h > 0)
            r.top += h;
        // In modes 1, 2, 3 and 9 the next block leaves the box alone, so this is the size it
        // keeps; otherwise it is overwritten there.
        if (m_pTraceBox)
            m_pTraceBox->SetSize(r);
    }
    // Taken after the title but before the read-out strip, so it includes that strip.
    m_PromptRect = r;
    if (m_pTraceBox && !ShowNowOrTrace()) {
        // Mode 10 gets one and a half lines in integer arithmetic: a height of 15 gives 22.
        const int32_t h = ShowHorizontal() ? m_szFont.cy * 3 / 2 : m_szFont.cy;
        m_pTraceBox->SetSize(QPVCVraRect{r.left, r.top, r.right, r.top + h});
        r.top += h;
    }
    // Must be stored before m_pPrice->SetSize() below, which is called without a rectangle.
    m_rect = r;
    if (m_pTraceBottom) {
        if (ShowSplit()) {
            m_pTraceBottom->SetSize(m_rect);
        } else {
            // The bottom five lines. m_rect is not shortened for them, so the box lies over the
            // lower end of the page area; this is why it is drawn after the page and asked first
            // on a double tap.
            r = QPVCVraRect{r.left, r.bottom - 5 * m_szFont.cy, r.right, r.bottom};
            m_pTraceBottom->SetSize(r);
        }
    }
    if (m_pPrice)
        m_pPrice->SetSize();
    if (m_pNowAndTrace)
        m_pNowAndTrace->SetSize(r);
}

void QPVCMsgWnd::UpdateRect(const QPVCVraRect& rect, bool bForce) {
    // Compared with the whole rectangle, not m_rect, which has already lost the title and the
    // read-out strip and would differ from the caller's even when nothing changed.
    if (!bForce && rect.left == m_rcWhole.left && rect.top == m_rcWhole.top &&
        rect.right == m_rcWhole.right && rect.bottom == m_rcWhole.bottom)
        return;
    SetRect(rect);
}

void QPVCMsgWnd::DrawBack(QPVCVraCDC* pDC, const QPVCVraRect& rect) {
    if (!pDC)
        return;
    // Fills the whole area, title and strips included, while the frame goes only around rect. It
    // has to come before any pane is drawn, or it would cover it.
    pDC->FillRect(m_rcWhole, StyleColor(&QPVCDisStyleObj::m_BackColor, 0));
    const uint32_t grid = StyleColor(&QPVCDisStyleObj::m_GridColor, 0x808080);
    pDC->MoveTo(rect.left, rect.top, grid);
    // Right and bottom are exclusive, hence the 1: a rectangle from 0 to 320 has its right line at
    // 319.
    pDC->LineTo(rect.right - 1, rect.top, grid);
    pDC->LineTo(rect.right - 1, rect.bottom - 1, grid);
    pDC->LineTo(rect.left, rect.bottom - 1, grid);
    pDC->LineTo(rect.left, rect.top, grid);
}

void QPVCMsgWnd::DrawBack() {
    // Outside a drawing pass nothing happens, and unlike DrawSelf no redraw is asked for.
    if (!m_vraCDC || !gfx::Context::current())
        return;
    m_vraCDC->InitDC(nullptr);
    DrawBack(m_vraCDC.get(), GetRect());
}

void QPVCMsgWnd::DrawSelf() {
    // Drawing happens only inside the view's drawing pass; elsewhere the view is asked for one.
    if (!gfx::Context::current()) {
        RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
        return;
    }
    if (!m_vraCDC)
        ChangeDCFontSize();
    m_vraCDC->InitDC(nullptr);
    DrawBack(m_vraCDC.get(), GetRect());
    Draw(m_vraCDC.get(), GetRect(), GetCurrentStock());
}

void QPVCMsgWnd::Draw(QPVCVraCDC* pDC, const QPVCVraRect& rect, const StockUserInfo*) {
    if (!pDC)
        return;
    pDC->InitDC(nullptr);
    if (!ShowSplit() && !m_Titlebuffer.empty() && WantHead() && m_pPrice) {
        const int32_t w = m_szFont.cx;
        // Leaves 5 or 7 character widths free before the title: with a left edge of 0 and a width
        // of 10 the text starts at 55 or 75.
        const int32_t x = rect.left + 5 + w * (IsStockType(0) ? 5 : 7);
        QPVCVraCDC title(Param()->GetCommFontName(), kTitleFontSize);
        // The title has its own font, so it uses a second canvas bound to the same drawing context
        // as pDC.
        title.InitDC(pDC->m_hDC);
        title.TextOut(x, -2, m_Titlebuffer.c_str(), StyleColor(&QPVCDisStyleObj::m_TitleColor, 0xFFFF00), 0);
    }
    // Held for the pass: a pane may release the window's pages while it draws.
    std::shared_ptr<QPVCBase> page = m_pPrice;
    if (page)
        page->Draw(pDC);
    // The boxes come after the page, so they appear on top of it. Their members are read only now:
    // if the page released them while drawing, they are null here and skipped.
    if (m_pNowAndTrace)
        m_pNowAndTrace->Draw(pDC);
    if (m_pTraceBox)
        m_pTraceBox->Draw(pDC);
    if (m_pTraceBottom)
        m_pTraceBottom->Draw(pDC);
}

void QPVCMsgWnd::DrawLog(const char* sz) {
    const QPVCVraRect r = GetRect();
    // The window rectangle holds edges, the log's rectangle an origin and a size, so width and
    // height are computed.
    QPVCVraCDC::DrawLog(
        sz, gfx::Rect{{static_cast<float>(r.left), static_cast<float>(r.top)},
                      {static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top)}});
}

// ==================================================================== touches

int QPVCMsgWnd::OnLButtonDown(uint32_t nFlags, QPVCVraPoint point) {
    // The local pointer keeps the page alive should the touch lead to a release. Without a page a
    // press answers 1, but a move answers 0.
    std::shared_ptr<QPVCBase> page = m_pPrice;
    return page ? page->MouseDown(nFlags, point) : 1;
}

int QPVCMsgWnd::OnMouseMove(uint32_t nFlags, QPVCVraPoint point) {
    std::shared_ptr<QPVCBase> page = m_pPrice;
    return page ? page->MouseMove(nFlags, point) : 0;
}

int QPVCMsgWnd::OnTwoPointMove(QPVCVraPoint point1, QPVCVraPoint point2) {
    std::shared_ptr<QPVCBase> page = m_pPrice;
    return page ? page->OnTwoPointMove(point1, point2) : 0;
}

int QPVCMsgWnd::OnLButtonUp(int32_t nCode, QPVCVraPoint) {
    switch (nCode) {
    case 37:
    case 39: {
        const StockUserInfo* s = nullptr;
        // The report page takes the stock from its grid's current row code rather than from the
        // container.
        if (IsReportPage())
            s = GetFenShiObj()->GetReport()->GetCurCode();
        else
            s = GetCurrentStock();
        // A copy: the page may change its stock while the screen handles the event.
        StockUserInfo copy{};
        if (s)
            copy = *s;
        // The sink gets the address of a local copy, valid only until the call returns; one that
        // needs the stock later must copy it. Without a stock the parameter is 0.
        OnBackMsg(nCode == 37 ? QPV_BACK_SWIPE_LEFT : QPV_BACK_SWIPE_RIGHT,
                  s ? reinterpret_cast<std::uintptr_t>(&copy) : 0, 0);
        break;
    }
    case 38:
        // Vertical swipes page through the ticks in mode 3; in other modes they go through the
        // same menu ids as the previous and next commands, which on a report page turn the grid's
        // page.
        if (m_ShowNowAndTrace == 3)
            RequestTrace(1);
        else
            OnMenuMsg(3439);
        break;
    case 40:
        if (m_ShowNowAndTrace == 3)
            RequestTrace(2);
        else
            OnMenuMsg(3440);
        break;
    default:
        break;
    }
    return 1;
}

int QPVCMsgWnd::OnLButtonDblClk(uint32_t nFlags, QPVCVraPoint point) {
    // Asked before the page because the strip overlaps the page area. In mode 5 the box is passed
    // over and the tap can reach the page below it.
    if (m_pTraceBottom && m_ShowNowAndTrace != 5 && InRect(m_pTraceBottom->GetRect(), point)) {
        std::shared_ptr<QPVCBase> box = m_pTraceBottom;
        box->OnLButtonDblClk(nFlags, point);
        return 1;
    }
    if (m_pNowAndTrace && ShowNowOrTrace() && InRect(m_pNowAndTrace->GetRect(), point)) {
        std::shared_ptr<QPVCBase> box = m_pNowAndTrace;
        box->OnLButtonDblClk(nFlags, point);
        return 1;
    }
    if (m_pPrice && InRect(m_pPrice->GetRect(), point)) {
        std::shared_ptr<QPVCBase> page = m_pPrice;
        page->OnDblClk(nFlags, point);
        return 1;
    }
    return 0;
}

// ==================================================================== menus, pages and stocks

void QPVCMsgWnd::OnMenuMsg(uint32_t nMenuID) {
    QPVCFenShiObj* p = GetFenShiObj();
    // Turns a menu id into a key message for the container; without a container the id is dropped.
    const auto key = [&](uint32_t msg, std::uintptr_t w, std::intptr_t l) {
        if (p)
            p->OnKey(VraMSG{msg, w, l});
    };
    switch (nMenuID) {
    case 1604:
        key(257, 33, 0);
        break;
    case 1605:
        key(257, 34, 0);
        break;
    case 1650:
        key(256, 37, 0);
        break;
    case 1651:
        key(256, 39, 0);
        break;
    case 1652:
        key(256, 37, 17);
        break;
    case 1653:
        key(256, 39, 17);
        break;
    case 1654:
        key(256, 38, 0);
        break;
    case 1655:
        key(256, 40, 0);
        break;
    case 1607: {
        if (IsReportPage())
            break;
        const int16_t m = m_ShowNowAndTrace;
        // Steps 0, 1, 2, 3 and back to 0; any other mode, such as 5 or 10, also goes to 0.
        m_ShowNowAndTrace = (m >= 0 && m <= 2) ? static_cast<int16_t>(m + 1) : int16_t{0};
        if (p && p->IsFenShiPage() && ShowNowOrTrace() && !m_pNowAndTrace) {
            // The container draws no chart in these modes: without the detail box the page would be blank.
            m_pNowAndTrace = std::make_shared<QPVCNowAndTrace>(m_rect, this);
            // A new box needs a full layout from the whole rectangle; starting from m_rect would
            // take the title and strip off a second time.
            SetRect(m_rcWhole);
        } else if (p) {
            p->SetSize(m_rect);
        }
        RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
        break;
    }
    case 3439:
    case 3440: {
        const bool bPrev = nMenuID == 3439;
        if (IsReportPage()) {
            p->GetReport()->PageUpAndDown(bPrev ? 1 : 0);
            break;
        }
        const StockUserInfo* cur = GetCurrentStock();
        // The page may change its stock while the screen handles the event.
        StockUserInfo current{};
        if (cur)
            current = *cur;
        // Points to the copy, or is null when there is no current stock. Null is still passed to
        // the display object and to the requests, but the second source below is skipped.
        const StockUserInfo* pCur = cur ? &current : nullptr;
        std::optional<StockUserInfo> found;
        // The neighbour is looked for in three steps: the current list screen, then the initial
        // stock table, and last a request to the server. The local pointer keeps the display
        // object alive even if another is installed during the call.
        if (std::shared_ptr<QPVDisplayObject> d = displayObject())
            found = bPrev ? d->GetPreviousStock(pCur) : d->GetNextStock(pCur);
        if (!found && g_pDealInitStock && pCur) {
            std::unique_ptr<StockUserInfo> s = bPrev ? g_pDealInitStock->GetPrevStock(&pCur->m_ciStockCode)
                                                     : g_pDealInitStock->GetNextStock(&pCur->m_ciStockCode);
            if (s)
                found = *s;
        }
        if (found) {
            // The event carries the address of the local result, so it is valid only during the
            // call.
            OnBackMsg(QPV_BACK_LOCAL_NEIGHBOUR, reinterpret_cast<std::uintptr_t>(&*found), 0);
        } else if (bPrev) {
            RequestPrevStock(pCur);
        } else {
            RequestNextStock(pCur);
        }
        break;
    }
    default:
        break;
    }
}

void QPVCMsgWnd::OnMenuMsg(uint32_t nMenuID, const StockUserInfo* pStock) {
    // Any page object will do here; unlike the form without a stock, no container is needed.
    if (std::shared_ptr<QPVCBase> page = m_pPrice)
        page->OnMenuMsg(nMenuID, pStock);
}

void QPVCMsgWnd::OnTech() {
    QPVCFenShiObj* p = GetFenShiObj();
    if (!p)
        return;
    // The stock shown goes with the page: taken before the switch, since the
    // other page may still hold an older one.
    const StockUserInfo* s = p->GetCurrentStock();
    std::optional<StockUserInfo> shown;
    if (s)
        shown = *s;
    // A toggle, not a fixed target: the K-line page goes to intraday, and any other page, the
    // report included, goes to the K-line.
    p->SetPageType(p->IsTechPage() ? QPV_PAGE_FENSHI : QPV_PAGE_TECH, true);
    if (shown)
        p->SetStock(&*shown, 0);
}

void QPVCMsgWnd::OnFenShi() {
    // The same toggle as OnTech, so it leads to the intraday page only from the K-line page.
    OnTech();
}

void QPVCMsgWnd::SetStock(const StockUserInfo* pStock) {
    QPVCFenShiObj* p = GetFenShiObj();
    if (!p || !pStock)
        return;
    QPVCMacFilePath::WriteLog("m_pPrice SetStock");
    p->SetPageType(p->GetPageType(), true);
    p->SetStock(pStock, 0);
}

// ==================================================================== requests

void QPVCMsgWnd::RequestData(const StockUserInfo* pStock) {
    std::shared_ptr<QPVCBase> page = m_pPrice;
    if (!page)
        return;
    QPVCMacFilePath::WriteLog("m_pPrice RequestData:");
    const StockUserInfo* s = pStock ? pStock : GetCurrentStock();
    // The page works on a copy, so a change of its own current stock during the request cannot
    // alter the argument; with no stock at all it gets null.
    StockUserInfo copy{};
    if (s)
        copy = *s;
    page->RequestData(s ? &copy : nullptr);
}

int QPVCMsgWnd::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                               std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                               std::vector<const StockUserInfo*>* ayStock) {
    std::shared_ptr<QPVCBase> page = m_pPrice;
    if (!page)
        return 0;
    // The stock is passed on as it is, not copied as in RequestData: ayStock collects plain
    // pointers, and one to a local copy would dangle after the return.
    return page->GetRequestData(pStock ? pStock : GetCurrentStock(), nPacketIndex, ayReqData, ayReqLen,
                                ayStock);
}

void QPVCMsgWnd::RequestTrace(int32_t nDirection) {
    QPVCFenShiObj* p = GetFenShiObj();
    // Tick pages exist only in mode 3 with an intraday pane; in other cases the call does nothing.
    if (m_ShowNowAndTrace != 3 || !p || !p->GetFenshiObj())
        return;
    QPVChartPageMaker& maker = QPVChartPageMaker::Get();
    QPVCBase& fenshi = *p->GetFenshiObj();
    // The pane's current tick count goes along with the direction, read at the moment of the
    // request.
    maker.RequestTrace(fenshi, fenshi.GetCurrentStock(), nDirection, maker.GetTraceCount(fenshi));
}
