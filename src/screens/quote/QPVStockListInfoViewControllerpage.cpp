/*
 * Shows a stock list in a table and, in split mode, a pager of price views for the selected stock.
 * The report view delivers each grid to QPVUIBaseViewSetData, which copies it into m_pStockList
 * and m_allData for the table. A selected row goes through ShowListInfoView to SetStock, which
 * passes the stock to the pages and lays out the visible one. The pager tells the logical page
 * (currentPageIndex) from its physical position in the scroll view, because a looping pager is
 * three times as wide as its pages. m_bDoubleClick freezes the list while a row is being opened,
 * and m_bFirst asks for the first selection after an appearance.
 */
#include "screens/quote/QPVStockListInfoViewControllerpage.h"

#include <algorithm>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCHqDataBufferArray_Gvu.h"
#include "base/QPVCMenuData.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVUserReportGridData.h"
#include "comm/QPVCCommDataManager.h"
#include "platform/core/Codec.h"
#include "platform/ui/Application.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVPaimingItem.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVStockListTableCell.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIPriceView.h"
#include "screens/quote/QPVUIReportView.h"
#include "shell/QPVMyMenuActionSheet.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

using Self = QPVStockListInfoViewControllerpage;

// A grid cell as UTF-8: as it is when it is UTF-8, else read as GB18030,
// else the bytes up to the first NUL.
std::string cellText(const QPVUserReportGridData* grid, int row, int col) {
    if (!grid)
        return {};
    const ReportContent* c = grid->GetDataAt(row, col);
    if (!c)
        return {};
    // The length is bounded by the array, so a text that fills it without a final NUL is not read
    // past its end.
    std::string raw(c->m_szText, strnlen(c->m_szText, sizeof(c->m_szText)));
    // UTF-8 is tested first because plain ASCII passes unchanged; the GB18030 reading is tried for
    // bytes that are not valid UTF-8.
    if (core::isValidUtf8(raw))
        return raw;
    std::string out;
    if (core::gb18030ToUtf8(raw, out))
        return out;
    return raw;
}

// The lowest four bits do not matter: 0x4601 is accepted, while 0x4611 gives 0x4610 and is not.
bool isOpenFund(uint16_t type) { return (type & 0xFFF0) == 0x4600; }

} // namespace

QPVStockListInfoViewControllerpage::QPVStockListInfoViewControllerpage(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    m_riReportInfo.Empty();
}

QPVStockListInfoViewControllerpage::~QPVStockListInfoViewControllerpage() {
    // Stops a refresh that ForceReloadData may still have pending.
    m_reload.invalidate();
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
}

void QPVStockListInfoViewControllerpage::loadView() {
    auto v = std::make_shared<QPVUIReportView>();
    v->setFrame(ui::Rect(0, 0, 320, 416));
    // Through this delegate the report view hands its grid to QPVUIBaseViewSetData.
    v->delegate = this;
    setView(v);
}

// Returns null before the view is loaded instead of loading it, so callers have to test the
// result.
QPVUIReportView* QPVStockListInfoViewControllerpage::ReportView() const {
    return isViewLoaded() ? dynamic_cast<QPVUIReportView*>(const_cast<Self*>(this)->view().get()) : nullptr;
}

void QPVStockListInfoViewControllerpage::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    const bool configSplit = g_pSystermConfig && g_pSystermConfig->m_nOpenReportSplit != 0;
    QPVCHqDataBufferArray_Gvu* param = g_pDefStyle ? g_pDefStyle->m_pParam.get() : nullptr;
    // Split mode needs both the configuration and the style parameters. m_bSplit therefore also
    // implies that param is not null, which the split branch below relies on.
    m_bSplit = configSplit && param && param->GetReportSplit() != 0;
    g_nToolbarHeight = toolBar ? static_cast<int32_t>(toolBar->bounds().height()) : 44;
    // Drops price views left from an earlier load; the pager starts again at page 0 and makes its
    // pages when they are needed.
    PageViewsremoveFromSuperview(0);
    pageViews.clear();
    currentPageIndex = 0;
    _pageLoopEnabled = true;
    view()->setBackgroundColor(gfx::Color::black());
    const float width = view()->bounds().width();
    if (m_bSplit) {
        // Position 0 puts the table on top, from 0 to 216, and the pager below it. Any other value
        // puts the pager on top and starts the table at kPageHeight.
        m_bUp = param->GetReportPositon() == 0;
        scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, m_bUp ? 216 : 0, width, kPageHeight));
        scrollView->setPagingEnabled(true);
        scrollView->setShowsHorizontalScrollIndicator(false);
        scrollView->setShowsVerticalScrollIndicator(false);
        scrollView->setBackgroundColor(gfx::Color::clear());
        scrollView->setDelegate(this);
        view()->addSubview(scrollView);
        // The dots lie over the lower edge of the pager: with the table on top they end at 352 +
        // 20 = 372, where the toolbar begins.
        pageControl = std::make_shared<ui::PageControl>(ui::Rect(0, m_bUp ? 352 : 136, width, 20));
        pageControl->setNumberOfPages(pageCount);
        pageControl->setCurrentPage(currentPageIndex);
        view()->addSubview(pageControl);
    }
    // Without the split the table takes the whole 372 points above the toolbar.
    m_tableview = std::make_shared<QPVTouchTableView>(
        m_bSplit ? ui::Rect(0, m_bUp ? 0 : kPageHeight, width, 216) : ui::Rect(0, 0, width, 372));
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_tableview->touchDelegate = this;
    m_tableview->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyleReport(m_tableview.get(), 0);
    view()->addSubview(m_tableview);
}

void QPVStockListInfoViewControllerpage::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // m_bRegistered stops a repeated appearance from adding the window's listener twice.
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener() && !m_bRegistered) {
        g_pComm->Add(w->GetCommListener());
        m_bRegistered = true;
    }
    // The menu is emptied on each appearance because the report kind may have changed. The default
    // toolbar loads no option menu, so there it stays empty.
    if (m_pOptional)
        m_pOptional->ClearMenu();
    using L = QPVStocksListInfoViewController;
    using B = QPVUIBaseViewController;
    // The first matching kind decides the second button, the option menu and the left button. An
    // own-stock list also gets the hidden editing bar.
    if (m_riReportInfo.IsValid() && m_riReportInfo.IsPaiming()) {
        LoadToolbar(L::kOptPaiming, false, "下单", &B::OnShowBuy);
        SetLeftButtonItem(static_cast<uint16_t>(m_riReportInfo.m_nReportType));
    } else if (m_riReportInfo.IsValid() && m_riReportInfo.IsUserStock()) {
        LoadToolbar(L::kOptUserStock, false, "下单", &B::OnShowBuy);
        LoadMyStockToolBar();
        SetLeftButtonItem(0x1101);
    } else if (m_riReportInfo.IsValid() && m_riReportInfo.IsRecent()) {
        LoadToolbar(L::kOptRecent, false, "走势", &B::OnShowTread);
        SetLeftButtonItem(0);
    } else if (m_riReportInfo.IsValid() && m_riReportInfo.IsUserBlock()) {
        LoadToolbar(L::kOptBlock, false, "走势", &B::OnShowTread);
        SetLeftButtonItem(0);
    } else {
        // The kind -1 skips the option menu, and the default button set does not use the last two
        // arguments.
        LoadToolbar(-1, true, nullptr, nullptr);
        SetLeftButtonItem(0);
    }
    if (pageControl)
        pageControl->setNumberOfPages(pageCount);
    // Both flags have to be set before ShowListInfoView. SetStock refuses a stock while
    // m_bDoubleClick is set, as it still is after returning from an opened row, and m_bFirst lets
    // it lay out the pages again for an unchanged stock. With an empty list m_bFirst stays set and
    // the next grid makes the selection.
    m_bFirst = true;
    m_bDoubleClick = false;
    if (!m_pStockList.empty() && m_TableIndex < m_pStockList.size()) {
        ShowListInfoView(static_cast<int>(m_TableIndex));
        m_bFirst = false;
    }
}

void QPVStockListInfoViewControllerpage::viewWillDisappear(bool animated) {
    QPVMyTimerViewController::viewWillDisappear(animated);
    StopProcessBar();
    doHideSegtoolBar();
}

void QPVStockListInfoViewControllerpage::viewDidDisappear(bool animated) {
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
    // Lets the next appearance register the listener again.
    m_bRegistered = false;
    QPVMyTimerViewController::viewDidDisappear(animated);
}

// The bar is created once, but its items are replaced on each call. szSecond and second are used
// only when bDefault is false.
void QPVStockListInfoViewControllerpage::LoadToolbar(int32_t nOptionKind, bool bDefault, const char* szSecond,
                                                     void (QPVUIBaseViewController::*second)()) {
    if (m_pOptional && nOptionKind >= 0)
        QPVStocksListInfoViewController::LoadOptional(nOptionKind, m_pOptional.get());
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
        view()->addSubview(toolBar);
    }
    using B = QPVUIBaseViewController;
    if (bDefault) {
        toolBar->setItems({
            QPVBarButtonItem::make("首页", 1, QPVWeakAction(this, &B::OnRootView)),
            QPVBarButtonItem::make("走势", 2, QPVWeakAction(this, &B::OnShowTread)),
            QPVBarButtonItem::make("K线", 3, QPVWeakAction(this, &B::OnShowTech)),
            QPVBarButtonItem::make("F10", 4, QPVWeakAction(this, &B::OnShowF10)),
            QPVBarButtonItem::make("刷新", 5, QPVWeakAction(this, &B::OnReflush)),
            QPVBarButtonItem::make("返回", 6, QPVWeakAction(this, &B::OnReturnBack)),
        });
        return;
    }
    toolBar->setItems({
        QPVBarButtonItem::make("选项", 1, QPVWeakAction(this, &B::OnOptional)),
        QPVBarButtonItem::make(szSecond, 2, QPVWeakAction(this, second)),
        QPVBarButtonItem::make("上页", 3, QPVWeakAction(this, &Self::OnTurnPageBack)),
        QPVBarButtonItem::make("下页", 4, QPVWeakAction(this, &Self::OnTurnPageNext)),
        QPVBarButtonItem::make("刷新", 5, QPVWeakAction(this, &B::OnReflush)),
        QPVBarButtonItem::make("返回", 6, QPVWeakAction(this, &B::OnReturnBack)),
    });
}

// Builds the editing bar for own stocks once and leaves it hidden and transparent until menu item
// 3452 shows it. It spans 330 to 374, so it covers the top two points of the main toolbar.
void QPVStockListInfoViewControllerpage::LoadMyStockToolBar() {
    if (FirstLevelToolbar)
        return;
    FirstLevelToolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 330, 320, 44));
    FirstLevelToolbar->setBarStyle(ui::BarStyle::BlackTranslucent);
    FirstLevelToolbar->setAlpha(0);
    FirstLevelToolbar->setHidden(true);
    FirstLevelToolbar->setItems({
        QPVBarButtonItem::make("添加", 1, QPVWeakAction(this, &Self::doAddUserStock)),
        QPVBarButtonItem::make("删除", 2, QPVWeakAction(this, &Self::doDeleteStock)),
        QPVBarButtonItem::make("上移", 3, QPVWeakAction(this, &Self::doPreStock)),
        QPVBarButtonItem::make("下移", 4, QPVWeakAction(this, &Self::doNextStock)),
        QPVBarButtonItem::make("清空", 5, QPVWeakAction(this, &Self::doClearAllUserStock)),
        QPVBarButtonItem::make("隐藏", 6, QPVWeakAction(this, &Self::doHideSegtoolBar)),
    });
    view()->addSubview(FirstLevelToolbar);
}

void QPVStockListInfoViewControllerpage::reViewSegtoolBar() {
    if (!FirstLevelToolbar)
        return;
    // A fade stands for the page curl.
    FirstLevelToolbar->setHidden(false);
    FirstLevelToolbar->setAlpha(1);
    // Views added after the bar would otherwise cover it.
    view()->bringSubviewToFront(FirstLevelToolbar.get());
}

void QPVStockListInfoViewControllerpage::doHideSegtoolBar() {
    if (!FirstLevelToolbar)
        return;
    FirstLevelToolbar->setAlpha(0);
    FirstLevelToolbar->setHidden(true);
}

namespace {
// The editing commands act on the stock held by the report view; without that view they go out
// with an empty parameter.
QPVMsgParam viewStock(QPVUIBaseView* v) { return v ? QPVMsgParam::Stock(v->GetStock()) : QPVMsgParam{}; }
} // namespace

void QPVStockListInfoViewControllerpage::doAddUserStock() { QPVUIBaseVCMsg::OnMsg(3456, viewStock(ReportView()), 0); }
void QPVStockListInfoViewControllerpage::doDeleteStock() { QPVUIBaseVCMsg::OnMsg(3405, viewStock(ReportView()), 0); }
// Message 3454 serves both directions: the last argument is 1 for up and 0 for down. The reload
// afterwards shows the new order.
void QPVStockListInfoViewControllerpage::doPreStock() {
    QPVUIBaseVCMsg::OnMsg(3454, viewStock(ReportView()), 1);
    ForceReloadData();
}
void QPVStockListInfoViewControllerpage::doNextStock() {
    QPVUIBaseVCMsg::OnMsg(3454, viewStock(ReportView()), 0);
    ForceReloadData();
}
void QPVStockListInfoViewControllerpage::doClearAllUserStock() {
    QPVUIBaseVCMsg::OnMsg(3457, viewStock(ReportView()), 0);
}
void QPVStockListInfoViewControllerpage::DosortDif() {
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(1740);
    QPVUIBaseVCMsg::OnMsg(3416, {}, 0);
}

void QPVStockListInfoViewControllerpage::ForceReloadData() {
    if (QPVUIReportView* v = ReportView())
        if (QPVCMsgWnd* w = v->Wnd())
            if (QPVCReportBase* pane = v->ReportPane())
                pane->LoadReportInfo(&w->m_sStartPage.m_riReportInfo, 0);
    m_reload.invalidate();
    m_reload = core::Timer::once(0.2, QPVWeakAction(this, &QPVUIBaseViewController::OnReflush));
}

// The report view does the paging; the new rows come back through QPVUIBaseViewSetData.
void QPVStockListInfoViewControllerpage::OnTurnPageBack() {
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(1739);
}

void QPVStockListInfoViewControllerpage::OnTurnPageNext() {
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(1738);
}

// Offers the ranking choices for the current report type; for other lists it does nothing.
void QPVStockListInfoViewControllerpage::OpenReportItemMenu() {
    if (!m_riReportInfo.IsValid() || !m_riReportInfo.IsPaiming())
        return;
    m_cOpenOptional = 1;
    auto menu = std::make_shared<QPVCMenuData>();
    QPVPaimingItem::GetPaimingMenu(menu.get(), static_cast<uint16_t>(m_riReportInfo.m_nReportType));
    menu->setM_strName("排名选项");
    auto sheet = QPVMyMenuActionSheet::make(ui::Application::shared().mainScreenBounds());
    sheet->setDelegate(this);
    sheet->SetActionSheet(static_cast<uint32_t>(-1), menu);
    view()->addSubview(sheet);
    view()->bringSubviewToFront(sheet.get());
}

void QPVStockListInfoViewControllerpage::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    // A command may close this page, so the reference holds it until the call is finished.
    auto self = shared_from_this();
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID == 0xFFFFFFFFu)
        return;
    // Sheet 1 carries page commands: three are handled here and the others go to the shell without
    // a stock. Choices from other sheets are commands for the report view.
    if (nSheetID == 1) {
        switch (item.m_nID) {
        case 3415: OpenReportItemMenu(); return;
        case 3416: DosortDif(); return;
        case 3452: reViewSegtoolBar(); return;
        default: QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item.m_nID), {}, 0); return;
        }
    }
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(item.m_nID);
}

void QPVStockListInfoViewControllerpage::OnDealCancel() {
    QPVMyTimerViewController::OnDealCancel();
    // A cancelled open has to release the list, or later grids and selections would still be
    // ignored.
    m_bDoubleClick = false;
}

// Takes over a new grid, then either makes the first selection or repaints the visible price page.
void QPVStockListInfoViewControllerpage::QPVUIBaseViewSetData(QPVUIReportView&, const QPVReportGridPage& page) {
    // While a row is being opened the lists stay as they are, so the row numbers still match the
    // stocks on the screen.
    if (!m_bDoubleClick) {
        std::vector<StockUserInfo> stocks;
        std::vector<std::vector<std::string>> rows;
        const int gridRows = page.pGridData ? page.pGridData->GetMnRow() : 0;
        const int cols = std::min(page.pGridData ? page.pGridData->GetMnCol() : 0, 4);
        // The smallest of the three counts is used, so no index leaves its source: 20 announced
        // rows, 18 grid rows and 20 records give 18. Without a grid the count is 0 and both lists
        // become empty.
        const int n = std::min({page.nRowCount, gridRows, static_cast<int>(page.ayRows.size())});
        for (int i = 0; i < n; ++i) {
            // A missing record is left out of both lists, which keeps a table row and its stock at
            // the same index.
            const QPVUserReportData* rec = page.ayRows[static_cast<std::size_t>(i)].get();
            if (!rec)
                continue;
            stocks.push_back(rec->Stock);
            std::vector<std::string> texts;
            for (int c = 0; c < cols; ++c)
                texts.push_back(cellText(page.pGridData, i, c));
            rows.push_back(std::move(texts));
        }
        m_pStockList = std::move(stocks);
        m_allData = std::move(rows);
        if (m_tableview)
            m_tableview->reloadData();
    }
    if (m_bFirst && !m_pStockList.empty()) {
        // The remembered row may lie beyond a shorter list: index 7 with five stocks becomes 4.
        // The test for an empty list above keeps size() - 1 from wrapping around.
        m_TableIndex = std::min<uint32_t>(m_TableIndex, static_cast<uint32_t>(m_pStockList.size() - 1));
        if (m_tableview)
            m_tableview->immediatelySelectRowAtIndexPath(ui::IndexPath(0, static_cast<int>(m_TableIndex)));
        ShowListInfoView(static_cast<int>(m_TableIndex));
        // Cleared after ShowListInfoView, because SetStock reads the flag during that call.
        m_bFirst = false;
        return;
    }
    // Later grids do not select again; they only ask the current price page to redraw.
    if (m_bSplit) {
        const std::size_t i = static_cast<std::size_t>(currentPageIndex);
        if (i < pageViews.size() && pageViews[i])
            pageViews[i]->setNeedsDisplay();
    }
}

void QPVStockListInfoViewControllerpage::ShowListInfoView(int nRow, bool bDoubleClick) {
    // Also turns away the blank filler rows, which have no stock behind them.
    if (nRow < 0 || nRow >= static_cast<int>(m_pStockList.size()))
        return;
    // A copy: the list may be rebuilt while the stock is handed on.
    StockUserInfo s = m_pStockList[static_cast<std::size_t>(nRow)];
    SetStock(&s, bDoubleClick);
}

// Gives the number of price pages for a code type: 0x4601 is an open fund and gives 1. 0x1101 has
// the high digit 1, a second digit that is not 0 and the low digit 1, so it gives 4. 0x1100 and
// 0x110E fail on the low digit, 0x2101 on the high one, and each gives 3.
int QPVStockListInfoViewControllerpage::PageCountFor(uint16_t type) {
    if (isOpenFund(type))
        return 1;
    const uint16_t kind = type & 0xF;
    if ((type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && kind != 0 && kind != 0xE)
        return 4;
    return 3;
}

// Returns true only when the price pages were laid out. False does not mean that the stock was
// refused: without the split, or when a row is opened, the base class has already been given it.
bool QPVStockListInfoViewControllerpage::SetStock(const StockUserInfo* pStock, bool bDoubleClick) {
    if (!pStock || m_bDoubleClick)
        return false;
    // The base class goes first, since the steps below read the stock from m_pStock.
    const bool changed = QPVMyTimerViewController::SetStock(pStock) != 0;
    // An open freezes the list even when its row is the selected one.
    if (bDoubleClick) {
        m_bDoubleClick = true;
        return false;
    }
    // An unchanged stock needs no new layout, except for the first selection after an appearance.
    if (!changed && !m_bFirst)
        return false;
    if (!m_bSplit)
        return false;
    const uint16_t type = m_pStock.m_ciStockCode.m_cCodeType;
    const int count = PageCountFor(type);
    _pageLoopEnabled = !isOpenFund(type);
    const bool countChanged = count != pageCount;
    pageCount = count;
    // Brings the page back into range when the count shrinks: from four pages to three, page 3
    // becomes 3 % 3 = 0.
    if (currentPageIndex >= pageCount)
        currentPageIndex %= pageCount;
    // Price views beyond the new count are removed and the others are reused. Added slots stay
    // null until their page is shown.
    if (countChanged && !pageViews.empty()) {
        PageViewsremoveFromSuperview(pageCount);
        if (pageViews.size() < static_cast<std::size_t>(pageCount))
            pageViews.resize(static_cast<std::size_t>(pageCount));
    }
    // Hidden pages get the stock too, so a swipe does not show the previous one. The new request
    // is made in viewForPhysicalPage for the current page.
    for (auto& v : pageViews)
        if (v)
            v->SetStock(&m_pStock);
    setPhysicalPageIndex(physicalPageForPage(currentPageIndex));
    layoutPages();
    layoutPhysicalPage(physicalPageIndex());
    return true;
}

// Takes the price views from index from onwards off the screen and empties their slots. The vector
// keeps its length, so callers resize it themselves; a negative index counts as 0.
void QPVStockListInfoViewControllerpage::PageViewsremoveFromSuperview(int from) {
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < pageViews.size(); ++i)
        if (pageViews[i]) {
            pageViews[i]->removeFromSuperview();
            pageViews[i].reset();
        }
}

int QPVStockListInfoViewControllerpage::physicalPageIndex() const {
    if (!scrollView)
        return 0;
    // Adding half a page rounds to the nearest one: an offset of 1.4 pages gives 1 and 1.6 pages
    // gives 2.
    return static_cast<int>((scrollView->contentOffset().x + kPageWidth / 2) / kPageWidth);
}

void QPVStockListInfoViewControllerpage::setPhysicalPageIndex(int index) {
    if (scrollView)
        scrollView->setContentOffset(ui::Point(kPageWidth * static_cast<float>(index), 0), false);
}

void QPVStockListInfoViewControllerpage::layoutPages() {
    if (pageControl) {
        pageControl->setNumberOfPages(pageCount);
        pageControl->setCurrentPage(currentPageIndex);
    }
    // A looping pager holds three runs of its pages, so four pages make a content twelve pages
    // wide. An open fund has one page and does not loop.
    if (scrollView)
        scrollView->setContentSize(
            ui::Size(static_cast<float>(pageCount) * kPageWidth * (_pageLoopEnabled ? 3 : 1), kPageHeight));
}

std::shared_ptr<QPVUIPriceView> QPVStockListInfoViewControllerpage::loadViewForPage(int page) {
    auto v = std::make_shared<QPVUIPriceView>();
    v->setFrame(ui::Rect(0, 0, kPageWidth, kPageHeight));
    // The page number selects the display mode: pages 0 to 3 give 6 to 9.
    v->m_ShowNowAndTrace = static_cast<uint32_t>(page % 4 + 6);
    v->SetStock(&m_pStock);
    v->NewDispObject(QPVCVraRect{0, 0, static_cast<int32_t>(kPageWidth), static_cast<int32_t>(kPageHeight)}, 1);
    return v;
}

// Finds or creates the price view for a physical position. Pages are made on first use, so a slot
// may be null until then.
QPVUIPriceView* QPVStockListInfoViewControllerpage::viewForPhysicalPage(int physical) {
    int page = pageForPhysicalPage(physical);
    // A fund shows its K-line page only.
    if (isOpenFund(m_pStock.m_ciStockCode.m_cCodeType)) {
        // This index is 1 although the page count of a fund is 1, which is why the slots below are
        // sized by page + 1 as well: max(1, 2) gives two.
        page = 1;
        currentPageIndex = 1;
    }
    // When the slots are too few, the existing price views are dropped and the slots start empty
    // again.
    if (pageViews.size() < static_cast<std::size_t>(pageCount) || pageViews.size() <= static_cast<std::size_t>(page)) {
        PageViewsremoveFromSuperview(0);
        pageViews.assign(static_cast<std::size_t>(std::max(pageCount, page + 1)), nullptr);
        layoutPages();
    }
    // The reference is taken after the resize above, since assign would leave an earlier one
    // dangling.
    auto& slot = pageViews[static_cast<std::size_t>(page)];
    if (!slot) {
        slot = loadViewForPage(page);
        if (scrollView)
            scrollView->addSubview(slot);
    } else if (page == currentPageIndex) {
        // Only an existing page that is the current one gets a new request here; laying out a
        // neighbour does not repeat its request.
        slot->SetStock(&m_pStock);
        slot->RequestData(&m_pStock);
    }
    return slot.get();
}

// The view is moved to the asked position, such as x = 5 * kPageWidth for position 5. One view can
// thus serve its page in each of the three runs.
void QPVStockListInfoViewControllerpage::layoutPhysicalPage(int physical) {
    if (!m_bSplit || !scrollView)
        return;
    if (QPVUIPriceView* v = viewForPhysicalPage(physical))
        v->setFrame(ui::Rect(kPageWidth * static_cast<float>(physical), 0, kPageWidth, kPageHeight));
}

// Lays out the visible page first and then its neighbours, so that a swipe to either side finds a
// filled page. The bounds leave out the right neighbour of the last position and the left one of
// position 0.
void QPVStockListInfoViewControllerpage::currentPageIndexDidChange() {
    const int phys = _currentPhysicalPageIndex;
    layoutPhysicalPage(phys);
    const int total = pageCount * (_pageLoopEnabled ? 3 : 1);
    if (phys + 1 < total)
        layoutPhysicalPage(phys + 1);
    if (phys > 0)
        layoutPhysicalPage(phys - 1);
    if (pageControl)
        pageControl->setCurrentPage(currentPageIndex);
}

void QPVStockListInfoViewControllerpage::scrollViewDidScroll(ui::ScrollView&) {
    const int phys = physicalPageIndex();
    // Scrolling calls this for small movements too; the work is done once the nearest page
    // changes, which is halfway between two.
    if (phys == _currentPhysicalPageIndex)
        return;
    // Both indices are updated before the call below, which reads them.
    _currentPhysicalPageIndex = phys;
    currentPageIndex = pageForPhysicalPage(phys);
    currentPageIndexDidChange();
}

// When the glide ends, the pager jumps without animation to the home position of the same page, so
// that repeated swipes do not run to the end of the content.
void QPVStockListInfoViewControllerpage::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const int phys = physicalPageIndex();
    const int home = physicalPageForPage(pageForPhysicalPage(phys));
    if (phys != home)
        setPhysicalPageIndex(home);
}

int QPVStockListInfoViewControllerpage::numberOfRowsInSection(ui::TableView&, int) {
    // Short lists are filled up to kMinRows with blank rows.
    return std::max(static_cast<int>(m_allData.size()), kMinRows);
}

std::shared_ptr<ui::TableViewCell> QPVStockListInfoViewControllerpage::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QPVStockListTableCell>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<QPVStockListTableCell>("Cell");
    const int rows = static_cast<int>(m_allData.size());
    // A reused cell still holds the texts of its former row, so it is cleared first; a filler row
    // then stays blank.
    cell->SetCellTextEmpt();
    if (ip.row < rows)
        cell->SetCellText(&m_allData[static_cast<std::size_t>(ip.row)], ip.row, rows);
    QPVUIBaseStyle::SetTableCellStyleReport(cell.get(), 0);
    return cell;
}

float QPVStockListInfoViewControllerpage::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 32; }

void QPVStockListInfoViewControllerpage::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The row is remembered even when it is a filler row; the next first selection limits it to
    // the list.
    m_TableIndex = static_cast<uint32_t>(std::max(ip.row, 0));
    if (ip.row >= static_cast<int>(m_pStockList.size()))
        return;
    ShowListInfoView(ip.row);
}

// Opens a row for a double tap or a tap on its button. A second tap is ignored while an open is
// under way, until the page appears again or the action is cancelled.
void QPVStockListInfoViewControllerpage::OpenRow(int nRow) {
    m_TableIndex = static_cast<uint32_t>(std::max(nRow, 0));
    if (nRow < 0 || nRow >= static_cast<int>(m_pStockList.size()) || m_bDoubleClick)
        return;
    auto self = shared_from_this();
    // Passing true freezes the list before OnShowTread runs, so a grid that arrives meanwhile
    // cannot replace the rows.
    ShowListInfoView(nRow, true);
    OnShowTread();
}

void QPVStockListInfoViewControllerpage::didDoubleTapRowAtIndexPath(QPVTouchTableView&, const ui::IndexPath& ip) {
    OpenRow(ip.row);
}

void QPVStockListInfoViewControllerpage::clickButtonForRowWithIndexPath(QPVTouchTableView&, const ui::IndexPath& ip) {
    OpenRow(ip.row);
}
