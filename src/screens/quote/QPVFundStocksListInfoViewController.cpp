/*
 * Shows pages of fund rows in a table under four heading labels and keeps the current stock in
 * step with the selected row. The root view requests the data and hands each page to
 * QPVUIBaseViewSetData, which turns it into text rows and a matching stock list before the table
 * reloads. Paging, sorting and most menu choices go the other way, as ids or column numbers passed
 * to the root view. Quote traffic depends on a listener that is added when the screen appears or
 * is reloaded and removed when it disappears. Opening a fund sets a flag that makes the screen
 * drop further pages until it is cleared.
 */
#include "screens/quote/QPVFundStocksListInfoViewController.h"

#include <algorithm>

#include "base/QPVCMenuData.h"
#include "base/QPVUserReportGridData.h"
#include "comm/QPVCCommDataManager.h"
#include "platform/core/Codec.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVStockListTableCell.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIReportView.h"
#include "shell/QPVQuoteWindow.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

using Self = QPVFundStocksListInfoViewController;

// Reads up to the first NUL but at most max bytes, so a fixed-size field that is completely filled
// needs no terminator. Text that is already valid UTF-8 is returned untouched; anything else is
// taken as GB18030 and converted.
std::string utf8Of(const char* p, std::size_t max) {
    std::string raw(p, strnlen(p, max));
    if (core::isValidUtf8(raw))
        return raw;
    std::string out;
    // A failed conversion gives back the original bytes rather than an empty string.
    return core::gb18030ToUtf8(raw, out) ? out : raw;
}

} // namespace

QPVFundStocksListInfoViewController::QPVFundStocksListInfoViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    m_riReportInfo.Empty();
}

// Removes the listener without looking at m_bRegistered, so this may follow a removal already made
// in viewDidDisappear.
QPVFundStocksListInfoViewController::~QPVFundStocksListInfoViewController() {
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
}

// The root view has to be a QPVUIReportView: ReportView() finds it by a cast, and with another
// class paging, sorting and reloading would silently do nothing.
void QPVFundStocksListInfoViewController::loadView() {
    auto v = std::make_shared<QPVUIReportView>();
    v->setFrame(ui::Rect(0, 0, 320, 416));
    v->setBackgroundColor(gfx::Color::black());
    setView(v);
}

// Tests isViewLoaded before it asks for the view, and returns null when nothing is loaded or the
// root is of another class. Callers therefore check the result each time. The const_cast is there
// because view() is called from a const method.
QPVUIReportView* QPVFundStocksListInfoViewController::ReportView() const {
    return isViewLoaded() ? dynamic_cast<QPVUIReportView*>(const_cast<Self*>(this)->view().get()) : nullptr;
}

void QPVFundStocksListInfoViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    // Without a toolbar the height falls back to 44, the height viewDidAppear gives the one it
    // creates.
    g_nToolbarHeight = toolBar ? static_cast<int32_t>(toolBar->bounds().height()) : 44;
    // The table fills the space between headings and toolbar: it starts at 43, below the heading
    // row, and 43 + 329 = 372 is where the toolbar begins.
    m_tableview = std::make_shared<QPVTouchTableView>(ui::Rect(0, 43, 320, 329));
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_tableview->touchDelegate = this;
    m_tableview->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyleReport(m_tableview.get(), 0);
    CreateTitleLableView();
    view()->addSubview(m_tableview);
    if (auto* v = ReportView())
        v->delegate = this;
    m_bDoubleClick = false;
    SetRightButtonItem(1);
}

// Builds the heading row once, with empty labels; SetTitleString fills them when a page brings
// headings. Four labels of 80 points cover the width of 320.
void QPVFundStocksListInfoViewController::CreateTitleLableView() {
    m_titleRow = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 43));
    m_titleRow->setTag(994);
    m_titleRow->setBackgroundColor(gfx::Color::fromRGB255(0x30, 0x30, 0x30));
    auto bg = std::make_shared<ui::ImageView>(gfx::Image::named("QPVReportTitleBG.png"));
    bg->setFrame(ui::Rect(0, 0, 320, 43));
    bg->setUserInteractionEnabled(false);
    m_titleRow->addSubview(bg);
    for (int i = 0; i < 4; ++i) {
        auto l = std::make_shared<ui::Label>(ui::Rect(80.0f * static_cast<float>(i), 0, 80, 43));
        // The tag carries the column number: 990 to 993 stand for columns 0 to 3. SetTitleString
        // and OnMouseDown both rely on this range, and the row itself uses 994 to stay outside it.
        l->setTag(990 + i);
        l->setFont(gfx::Font::boldSystemFont(18));
        l->setTextColor(gfx::Color(1, 1, 0, 1));
        l->setLineBreakMode(ui::LineBreakMode::WordWrap);
        l->setTextAlignment(ui::TextAlignment::Center);
        l->setNumberOfLines(2);
        l->setBackgroundColor(gfx::Color::clear());
        // Taps fall through to the list view, which sorts.
        l->setUserInteractionEnabled(false);
        m_titleRow->addSubview(l);
    }
    m_titleRow->setUserInteractionEnabled(false);
    view()->addSubview(m_titleRow);
}

// Needs all four texts; with fewer the labels keep what they show.
void QPVFundStocksListInfoViewController::SetTitleString() {
    if (!m_titleRow || m_titleData.size() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        if (auto* l = dynamic_cast<ui::Label*>(m_titleRow->viewWithTag(990 + i)))
            l->setText(m_titleData[static_cast<std::size_t>(i)]);
}

void QPVFundStocksListInfoViewController::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // m_bRegistered prevents a second Add when ForceReloadData has already registered the
    // listener.
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener() && !m_bRegistered) {
        g_pComm->Add(w->GetCommListener());
        m_bRegistered = true;
    }
    if (m_pOptional) {
        // The menu is emptied before it is filled, because this runs again on each appearance.
        m_pOptional->ClearMenu();
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptFundList, m_pOptional.get());
    }
    // The toolbar is created only if there is none yet, while its items are set anew on each
    // appearance.
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
        view()->addSubview(toolBar);
    }
    using B = QPVUIBaseViewController;
    toolBar->setItems({
        QPVBarButtonItem::make("选项", 1, QPVWeakAction(this, &B::OnOptional)),
        QPVBarButtonItem::make("申赎", 2, QPVWeakAction(this, &B::OnShowBuySell)),
        QPVBarButtonItem::make("上页", 3, QPVWeakAction(this, &Self::OnTurnPageBack)),
        QPVBarButtonItem::make("下页", 4, QPVWeakAction(this, &Self::OnTurnPageNext)),
        QPVBarButtonItem::make("刷新", 5, QPVWeakAction(this, &B::OnReflush)),
        QPVBarButtonItem::make("返回", 6, QPVWeakAction(this, &B::OnReturnBack)),
    });
    SetLeftButtonItem(static_cast<uint16_t>(m_riReportInfo.m_nReportType));
    // Arms the automatic selection for the next page and lifts the freeze left by an opened fund.
    // If rows from an earlier visit are still held and the selected index lies inside them, the
    // stock is set at once and the next page no longer needs to select anything.
    m_bFirst = true;
    m_bDoubleClick = false;
    if (!m_pStockList.empty() && m_TableIndex < m_pStockList.size()) {
        ShowListInfoView(static_cast<int>(m_TableIndex));
        m_bFirst = false;
    }
}

void QPVFundStocksListInfoViewController::viewDidDisappear(bool animated) {
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener())
        g_pComm->Remove(w->GetCommListener());
    // Cleared so that the next viewDidAppear adds the listener again.
    m_bRegistered = false;
    QPVMyTimerViewController::viewDidDisappear(animated);
}

// Loads the window's start-page report settings into the pane, makes sure the listener is
// registered and then asks for data. The request comes last so that the settings and the listener
// are in place before it goes out.
void QPVFundStocksListInfoViewController::ForceReloadData() {
    QPVUIReportView* v = ReportView();
    if (!v)
        return;
    if (QPVCMsgWnd* w = v->Wnd())
        if (QPVCReportBase* pane = v->ReportPane())
            pane->LoadReportInfo(&w->m_sStartPage.m_riReportInfo, 0);
    if (QPVQuoteWindow* w = GetMsgWnd(); w && g_pComm && w->GetCommListener() && !m_bRegistered) {
        g_pComm->Add(w->GetCommListener());
        m_bRegistered = true;
    }
    v->RequestData(nullptr);
}

// Clearing the flag lets pages in again and allows a fund to be opened once more.
void QPVFundStocksListInfoViewController::OnDealCancel() {
    QPVMyTimerViewController::OnDealCancel();
    m_bDoubleClick = false;
}

// Routes a choice by its sheet: sheet 1 goes to the application's dispatcher, other sheets to the
// report view. The id 0xFFFFFFFF is handled by the base class alone.
void QPVFundStocksListInfoViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    // Holds the screen alive until the method ends, since handling a choice can replace it.
    auto self = shared_from_this();
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID == 0xFFFFFFFFu)
        return;
    if (nSheetID == 1) {
        // These three ids are dropped here; the dispatcher never gets them from this sheet.
        if (item.m_nID != 3415 && item.m_nID != 3416 && item.m_nID != 3452)
            QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item.m_nID), {}, 0);
        return;
    }
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(item.m_nID);
}

// Paging is a menu command to the report view: 1739 goes back and 1738 goes forward. The new rows
// come in later through QPVUIBaseViewSetData.
void QPVFundStocksListInfoViewController::OnTurnPageBack() {
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(1739);
}

void QPVFundStocksListInfoViewController::OnTurnPageNext() {
    if (QPVUIReportView* v = ReportView())
        v->OnMenuMsgID(1738);
}

// Takes one page from the report view. The rows are built in local vectors and then replace the
// old ones together, so a page without rows empties the list. Headings change only when the page
// carries them.
void QPVFundStocksListInfoViewController::QPVUIBaseViewSetData(QPVUIReportView&, const QPVReportGridPage& page) {
    // While a fund is being opened the whole page is dropped, so the rows and the current stock
    // stay as they were at the tap.
    if (m_bDoubleClick)
        return;
    if (page.pHeads) {
        m_titleData.clear();
        for (int i = 0; i < 4; ++i) {
            const QPVCHqDataBuffer& b = (*page.pHeads)[static_cast<std::size_t>(i)];
            // An invalid buffer still adds an empty text, which keeps the count at the four
            // SetTitleString asks for.
            m_titleData.push_back(b.IsValid() && b.m_lpszBuffer() ? utf8Of(b.m_lpszBuffer(), 256) : std::string());
        }
        SetTitleString();
    }
    std::vector<StockUserInfo> stocks;
    std::vector<std::vector<std::string>> rows;
    const int gridRows = page.pGridData ? page.pGridData->GetMnRow() : 0;
    const int cols = page.pGridData ? page.pGridData->GetMnCol() : 0;
    // The three sources may disagree on the number of rows, so the smallest wins: a stated count
    // of 20 with 18 grid rows and 20 records gives 18.
    const int n = std::min({page.nRowCount, gridRows, static_cast<int>(page.ayRows.size())});
    for (int i = 0; i < n; ++i) {
        const QPVUserReportData* rec = page.ayRows[static_cast<std::size_t>(i)].get();
        // A missing record is left out of both lists, which keeps index k in m_pStockList and
        // m_allData on the same fund. With records 0, 1 and 3 present, table row 2 shows record 3,
        // and its texts still come from grid row 3.
        if (!rec)
            continue;
        stocks.push_back(rec->Stock);
        std::vector<std::string> texts;
        for (int c = 0; c < cols; ++c) {
            const ReportContent* cell = page.pGridData->GetDataAt(i, c);
            texts.push_back(cell ? utf8Of(cell->m_szText, sizeof(cell->m_szText)) : std::string());
        }
        rows.push_back(std::move(texts));
    }
    // Both lists must be in place before reloadData, because the table's callbacks read m_allData.
    m_pStockList = std::move(stocks);
    m_allData = std::move(rows);
    if (m_tableview)
        m_tableview->reloadData();
    // Runs once per arming and waits for a page that has rows. The remembered index is clamped to
    // the new length: index 7 with five rows becomes 4.
    if (m_bFirst && !m_pStockList.empty()) {
        m_TableIndex = std::min<uint32_t>(m_TableIndex, static_cast<uint32_t>(m_pStockList.size() - 1));
        // m_bFirst is still true here, so if the selection calls back into didSelectRowAtIndexPath
        // it cannot pass for a second tap and open the fund.
        if (m_tableview)
            m_tableview->immediatelySelectRowAtIndexPath(ui::IndexPath(0, static_cast<int>(m_TableIndex)));
        ShowListInfoView(static_cast<int>(m_TableIndex));
        m_bFirst = false;
    }
}

// Finds the heading under the point and passes its column to the report view. The heading row sits
// at the origin, so the labels' frames can be compared with the point directly: x = 170 falls in
// the label from 160 to 240, tag 992, column 2.
void QPVFundStocksListInfoViewController::OnMouseDown(ui::Point point) {
    if (!m_titleRow)
        return;
    for (const auto& sub : m_titleRow->subviews()) {
        const auto tag = sub->tag();
        if (tag >= 990 && tag <= 993 && dynamic_cast<ui::Label*>(sub.get()) && sub->frame().contains(point)) {
            if (QPVUIReportView* v = ReportView())
                v->OnClickCol(static_cast<int>(tag - 990));
            return;
        }
    }
}

// Makes the fund in this row the current stock. Rows outside the stock list, such as the blank
// filler rows, leave the current stock unchanged.
void QPVFundStocksListInfoViewController::ShowListInfoView(int nRow) {
    if (nRow < 0 || nRow >= static_cast<int>(m_pStockList.size()))
        return;
    // A copy is passed, so the pointer stays valid even if m_pStockList is replaced during the
    // call.
    StockUserInfo s = m_pStockList[static_cast<std::size_t>(nRow)];
    SetStock(&s);
}

int QPVFundStocksListInfoViewController::numberOfRowsInSection(ui::TableView&, int) {
    // At least 20 rows are reported, so a short or empty list is filled up with blank ones. Row
    // callbacks must therefore expect indexes beyond the data.
    return std::max(static_cast<int>(m_allData.size()), 20);
}

std::shared_ptr<ui::TableViewCell> QPVFundStocksListInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                            const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<QPVStockListTableCell>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<QPVStockListTableCell>("Cell");
    const int rows = static_cast<int>(m_allData.size());
    // A reused cell still holds another row's texts; clearing it first is what keeps filler rows
    // blank.
    cell->SetCellTextEmpt();
    if (ip.row < rows)
        cell->SetCellText(&m_allData[static_cast<std::size_t>(ip.row)], ip.row, rows);
    QPVUIBaseStyle::SetTableCellStyleReport(cell.get(), 0);
    return cell;
}

float QPVFundStocksListInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 32; }

void QPVFundStocksListInfoViewController::OpenRow(int nRow) {
    // Only data rows open, and only once until the screen shows again.
    if (nRow < 0 || nRow >= static_cast<int>(m_pStockList.size()) || m_bDoubleClick)
        return;
    // Keeps the screen alive while OnShowTread may replace it. The stock is set before that call,
    // and the flag too, so that nothing arriving during it can open a second fund or change the
    // rows.
    auto self = shared_from_this();
    ShowListInfoView(nRow);
    m_bDoubleClick = true;
    OnShowTread();
}

void QPVFundStocksListInfoViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // A tap on the row already selected opens it, and any other tap only moves the selection.
    // While m_bFirst is set no row counts as selected yet, so the tap just selects.
    if (ip.row == static_cast<int>(m_TableIndex) && !m_bFirst) {
        OpenRow(ip.row);
        return;
    }
    // The index is unsigned, so a negative row is raised to 0 instead of wrapping to a huge
    // number.
    m_TableIndex = static_cast<uint32_t>(std::max(ip.row, 0));
    ShowListInfoView(ip.row);
}

// Opens the row whatever was selected before. If the single taps have already opened it, the flag
// checked in OpenRow stops a second opening.
void QPVFundStocksListInfoViewController::didDoubleTapRowAtIndexPath(QPVTouchTableView&, const ui::IndexPath& ip) {
    m_TableIndex = static_cast<uint32_t>(std::max(ip.row, 0));
    OpenRow(ip.row);
}

void QPVFundStocksListInfoViewController::clickButtonForRowWithIndexPath(QPVTouchTableView&, const ui::IndexPath& ip) {
    m_TableIndex = static_cast<uint32_t>(std::max(ip.row, 0));
    OpenRow(ip.row);
}
