/*
 * Shows one page of an information menu and opens the tapped entry, as a further menu of this same
 * class or as an article. OnReflush starts a request, OnRequestData builds it from m_pInfoBase,
 * and the trading hub returns the answer to OnCommNotify, which replaces m_myarray and reloads the
 * table. The paging buttons move the position in m_pInfoBase and refresh. The screen listens to
 * the hub while it is visible and takes only answers that carry its own key.
 */
#include "screens/quote/QPVBoutiqueInformationViewController.h"

#include <cstdlib>
#include <cstring>

#include "base/QPVCMenuData.h"
#include "base/QPVVraFunc.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "screens/quote/QPVScreenActions.h"
#include "screens/quote/QPVStockInfoContentViewController.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// A missing column, an invalid cell and a null buffer all become an empty string, so callers need
// one test for them.
std::string cellText(const QPVCJyDataParse::Row& row, std::size_t i) {
    if (i >= row.size() || !row[i].IsValid() || !row[i].m_lpszBuffer())
        return {};
    return std::string(row[i].m_lpszBuffer());
}

// The explicit length 3 keeps the zero byte in the search set; without it the literal would end
// after the LF.
bool breaksLine(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Accepts an optional sign and at least one digit, with nothing else around it: "-12" passes, "+"
// and "3a" do not. This matters because atoi would turn bad text into 0 or a partial number
// without notice.
bool isDecimal(const std::string& s) {
    std::size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// Goes through the text once from left to right and does not look back over a joint made by a
// removal: taking "ab" out of "aabb" leaves "ab". An empty pattern would match at every position
// without removing anything, so it returns first.
void removeAll(std::string& s, const std::string& what) {
    if (what.empty())
        return;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

} // namespace

// m_pInfoBase exists from construction on, which lets DealSelectRow fill in a new list's menu id
// and stock before pushing it.
QPVBoutiqueInformationViewController::QPVBoutiqueInformationViewController()
    : QPVMyTimerViewController(std::string()), m_pInfoBase(std::make_unique<QPVCInfoBase>()), m_key(this) {}

// Takes the screen out of the hub's listeners, so the hub is not left with a pointer to a
// destroyed object.
QPVBoutiqueInformationViewController::~QPVBoutiqueInformationViewController() {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
}

void QPVBoutiqueInformationViewController::loadView() { setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416))); }

void QPVBoutiqueInformationViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    // Stands in the table until the first answer clears m_myarray.
    AddMessageRow(kWaitText);
    CreateTableView();
    if (m_pOptional)
        m_pOptional->ClearMenu();
    // m_nType has to be set before the view loads, since the toolbar is chosen once here: nonzero
    // gives the news buttons, 0 the F10 ones.
    if (m_nType != 0)
        CreateToolBarNewInfo();
    else
        CreateToolBarF10Info();
    setTitle("资讯");
}

void QPVBoutiqueInformationViewController::viewWillAppear(bool animated) {
    QPVMyTimerViewController::viewWillAppear(animated);
    setTitle("资讯");
}

void QPVBoutiqueInformationViewController::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // The request frame makes the trading hub when there is none yet.
    OnReflush();
    // Joining comes after OnReflush because the hub may not exist before it. The flag prevents a
    // second registration if this runs again without a disappearance in between.
    if (g_pExchangeComm && !m_bListening) {
        g_pExchangeComm->Add(this);
        m_bListening = true;
    }
    std::string t = StockTitle();
    if (!t.empty()) {
        setTitle(t);
        SetFirstTitleView(t);
    }
}

void QPVBoutiqueInformationViewController::viewDidDisappear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    // Cleared so that the next appearance registers again.
    m_bListening = false;
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVBoutiqueInformationViewController::ViewControlSetTitle() { SetFirstTitleView(title()); }

// Gives the name followed by the code in brackets, or an empty string when either is missing or
// the name cannot be produced; the caller then keeps the title it has.
std::string QPVBoutiqueInformationViewController::StockTitle() const {
    if (!m_pInfoBase || m_pInfoBase->m_sStockName.empty() || m_pInfoBase->m_sStockCode.empty())
        return {};
    // The name is kept as the stock record's GBK bytes.
    StockUserInfo s{};
    // The copy is limited to the record's fixed name field, so a longer name is cut and does not
    // overrun it.
    std::memcpy(s.m_cStockName, m_pInfoBase->m_sStockName.data(),
                std::min(m_pInfoBase->m_sStockName.size(), sizeof(s.m_cStockName)));
    QPVCHqDataBuffer name = GetStockInfoName(s);
    if (!name.IsValid() || !name.m_lpszBuffer() || !*name.m_lpszBuffer())
        return {};
    return std::string(name.m_lpszBuffer()) + "[" + m_pInfoBase->m_sStockCode + "]";
}

// Adds a plain text row, used for the waiting text and for server errors. The kMessage kind makes
// DealSelectRow ignore taps on it.
void QPVBoutiqueInformationViewController::AddMessageRow(const std::string& text) {
    auto item = std::make_shared<QPVImforItem>();
    item->m_newscontent = text;
    item->m_nIsIndex = QPVImforItem::kMessage;
    m_myarray.push_back(std::move(item));
}

void QPVBoutiqueInformationViewController::CreateTableView() {
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    m_tableView->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyle(m_tableView.get(), 0);
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
}

// Builds the toolbar shared by both kinds of list, which differ in the option menu and the fourth
// button. An existing toolbar is kept and just gets new items.
void QPVBoutiqueInformationViewController::MakeToolbar(int32_t nOptionKind, const char* szFourth,
                                                      void (QPVUIBaseViewController::*fourth)()) {
    if (m_pOptional)
        QPVStocksListInfoViewController::LoadOptional(nOptionKind, m_pOptional.get());
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
    }
    using Self = QPVBoutiqueInformationViewController;
    toolBar->setItems({
        QPVBarButtonItem::make("选项", 81, QPVWeakAction(this, &QPVUIBaseViewController::OnOptional)),
        QPVBarButtonItem::make("上页", 82, QPVWeakAction(this, &Self::OnTurnPageBack)),
        QPVBarButtonItem::make("下页", 83, QPVWeakAction(this, &Self::OnTurnPageNext)),
        QPVBarButtonItem::make(szFourth, 84, QPVWeakAction(this, fourth)),
        QPVBarButtonItem::make("刷新", 85, QPVWeakAction(this, &QPVUIBaseViewController::OnReflush)),
    });
    view()->addSubview(toolBar);
}

void QPVBoutiqueInformationViewController::CreateToolBarNewInfo() {
    MakeToolbar(QPVStocksListInfoViewController::kOptNewsList, "首页", &QPVUIBaseViewController::OnRootView);
}

void QPVBoutiqueInformationViewController::CreateToolBarF10Info() {
    MakeToolbar(QPVStocksListInfoViewController::kOptF10List, "委托", &QPVUIBaseViewController::OnShowBuySell);
}

void QPVBoutiqueInformationViewController::OnReflush() { OnSendDataState(); }

// Works once per raised m_cBeSending: the flag is lowered before the request is built, so a
// repeated call sends nothing more.
int QPVBoutiqueInformationViewController::OnRequestData(std::uintptr_t, const CNI_General*) {
    if (!m_cBeSending || !m_pInfoBase)
        return 0;
    m_cBeSending = 0;
    QPVCHqDataBuffer text;
    // A value that would break its line is refused: nothing goes out, the wait ends.
    if (m_pInfoBase->GetMenu(nullptr, &text, Key()) == 0)
        OnRecvDataState();
    return 0;
}

// Handles three cases in turn: a notice without a parser, an answer for another screen, and an
// answer of its own. The key tests matter because the hub can have several listeners.
int QPVBoutiqueInformationViewController::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    if (!pParse) {
        // A request of this screen that never left ends its wait.
        if (const auto* lost = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST);
            lost && lost->m_nKey == Key() && IsBusy()) {
            OnRecvDataState();
            VraMsgBox(kTimeOutText);
        }
        return 0;
    }
    if (!pParse->IsIphoneKey(Key()))
        return 0;
    // The error path leaves the screen: stay alive until the end of the call.
    auto self = shared_from_this();
    OnRecvDataState();
    // The old page is dropped for errors too, so the table shows either the new rows or the error
    // text.
    m_myarray.clear();
    if (pParse->GetErrorNo() < 0) {
        const char* msg = pParse->GetErrorMessage();
        AddMessageRow(msg ? msg : "");
        // Reloaded at once because m_myarray has just been replaced, and the table must not go on
        // using the old row count while the message is up.
        if (m_tableView)
            m_tableView->reloadData();
        VraMsgBox(msg ? msg : "");
        OnReturnBack();
        return 0;
    }
    if (QPVCHqDataBuffer* max = pParse->GetByName("MaxCount"); max && max->m_lpszBuffer())
        m_pInfoBase->m_nHaveMax = std::atoi(max->m_lpszBuffer());
    // What is known is the page start plus what this page brought, however
    // often the page was fetched.
    m_pInfoBase->m_nHaveCur = m_pInfoBase->m_nStartPos + static_cast<int32_t>(pParse->m_ayRetGrid.size());
    // Rows left out below still count in m_nHaveCur: a start of 20 with 10 rows received gives 30,
    // even if two of them are not shown.
    for (const auto& row : pParse->m_ayRetGrid) {
        // Column 4, the kind, is required, so a usable row has at least five columns.
        if (row.size() <= 4)
            continue;
        std::string id = cellText(row, 0), title = cellText(row, 1), kind = cellText(row, 4);
        // The id goes into the next request's line.
        if (id.empty() || title.empty() || kind.empty() || breaksLine(id) || !isDecimal(kind))
            continue;
        auto item = std::make_shared<QPVImforItem>();
        item->m_nIsIndex = std::atoi(kind.c_str());
        item->m_nIndex.CopyStr(id.c_str());
        item->m_newscontent = title;
        // Entries that are not articles may bring a count in column 5. It is kept in its own field
        // and cut out of the title, so that it does not show twice: "News(12)" with the count
        // "(12)" becomes "News".
        if (item->m_nIsIndex != QPVImforItem::kArticle && row.size() > 5) {
            item->m_newsSubCount = cellText(row, 5);
            removeAll(item->m_newscontent, item->m_newsSubCount);
        }
        m_myarray.push_back(std::move(item));
    }
    LockInterface(true);
    if (m_tableView)
        m_tableView->reloadData();
    return 0;
}

// Refreshes only when BackPage reports a move, so no request goes out when there is no earlier
// page; OnTurnPageNext does the same forwards.
void QPVBoutiqueInformationViewController::OnTurnPageBack() {
    if (m_pInfoBase && m_pInfoBase->BackPage())
        OnReflush();
}

void QPVBoutiqueInformationViewController::OnTurnPageNext() {
    if (m_pInfoBase && m_pInfoBase->NextPage())
        OnReflush();
}

// Holds a reference to the screen because a menu command may leave it before both calls have
// returned. An id of 0xFFFFFFFF carries no command and is not passed on.
void QPVBoutiqueInformationViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    auto self = shared_from_this();
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID != 0xFFFFFFFFu)
        QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item.m_nID), QPVMsgParam::Stock(GetStock()), 0);
}

void QPVBoutiqueInformationViewController::OnSearch() { QPVUIBaseVCMsg::OnMsg(3803, {}, 0); }

// Common target of a row tap and of the cell's button. Rows out of range, message rows and a
// missing navigation controller are ignored.
void QPVBoutiqueInformationViewController::DealSelectRow(int nRow) {
    if (m_myarray.empty() || nRow < 0 || nRow >= static_cast<int>(m_myarray.size()))
        return;
    // Copied as a shared pointer, so the entry stays alive even if m_myarray is replaced
    // meanwhile.
    std::shared_ptr<QPVImforItem> item = m_myarray[static_cast<std::size_t>(nRow)];
    if (!item || item->m_nIsIndex == QPVImforItem::kMessage || !g_navigationController)
        return;
    std::shared_ptr<QPVMyTimerViewController> next;
    if (item->m_nIsIndex == QPVImforItem::kMenu) {
        // A submenu is a new instance with the tapped entry's id as its menu id. Type, stock, code
        // and name are handed on before the push, because the new screen uses them as soon as it
        // loads and appears.
        auto list = std::make_shared<QPVBoutiqueInformationViewController>();
        list->m_nType = m_nType;
        list->SetStock(GetStock());
        list->m_pInfoBase->m_sMenuID = item->Id();
        list->m_pInfoBase->m_sStockCode = m_pInfoBase->m_sStockCode;
        list->m_pInfoBase->m_sStockName = m_pInfoBase->m_sStockName;
        next = list;
    } else {
        // Any other kind opens as content, beginning at position 1.
        auto content = std::make_shared<QPVStockInfoContentViewController>();
        content->m_nType = m_nType;
        content->SetStock(GetStock());
        content->m_pInfoBase->m_nStartPos = 1;
        content->m_pInfoBase->m_sMenuID = item->Id();
        content->m_pInfoBase->m_sStockCode = m_pInfoBase->m_sStockCode;
        next = content;
    }
    next->setTitle(item->m_newscontent);
    g_navigationController->pushViewController(next, false);
}

// Asks the table for the cell's present row, since a reused cell may stand for another entry than
// at first; a cell no longer in the table gives no row and nothing opens.
void QPVBoutiqueInformationViewController::OnClickTableCellButton(ui::TableViewCell* cell) {
    if (!m_tableView || !cell)
        return;
    if (auto ip = m_tableView->indexPathForCell(cell))
        DealSelectRow(ip->row);
}

int QPVBoutiqueInformationViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_myarray.size());
}

std::shared_ptr<ui::TableViewCell> QPVBoutiqueInformationViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                              const ui::IndexPath& ip) {
    // The cast gives null both when there is no cell to reuse and when it is of another type; a
    // new one is made in either case.
    auto cell = std::dynamic_pointer_cast<QPVtablecellview>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell)
        cell = std::make_shared<QPVtablecellview>(ui::Rect(), "Cell");
    const int row = ip.row;
    if (row >= 0 && row < static_cast<int>(m_myarray.size()))
        cell->setCommunityItem(m_myarray[static_cast<std::size_t>(row)]);
    return cell;
}

// Measured from the same entry that cellForRowAtIndexPath draws, so height and content agree; a
// row outside the list is measured with a null item.
float QPVBoutiqueInformationViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const int row = ip.row;
    if (row < 0 || row >= static_cast<int>(m_myarray.size()))
        return QPVtablecellview::GetCellHeightForItem(nullptr);
    return QPVtablecellview::GetCellHeightForItem(m_myarray[static_cast<std::size_t>(row)].get());
}

void QPVBoutiqueInformationViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    DealSelectRow(ip.row);
}
