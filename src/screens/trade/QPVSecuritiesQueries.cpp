/*
 * Provides the holdings, orders and plain query screens on top of the drawn grid, and registers
 * them by kind name so that QPVScreenTable can make them. Each constructor chooses the action to
 * query. The first page of an answer tells in which columns the stock code, account, contract
 * number and cancel flag stand, and the operator steps later use those columns to read the
 * selected row. Column numbers must therefore be in before an operator step runs.
 */
#include "screens/trade/QPVSecuritiesQueries.h"

#include <cstdlib>
#include <cstring>

#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "protocol/QPVhqstruct.h"
#include "screens/trade/QPVDayCommissionDetailViewController.h"
#include "screens/trade/QPVFundsDetailsDateViewController.h"
#include "shell/QPVMsgParam.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// A column number of the answer's head; -1 when absent or empty.
int32_t columnOf(QPVCJyDataParse& parse, const char* name) {
    // A field "3" gives column 3. The -1 for a missing field is later refused by has(), so callers
    // need no separate check.
    QPVCHqDataBuffer* v = parse.GetByName(name);
    return v && !v->IsEmpty() ? static_cast<int32_t>(std::strtol(v->m_lpszBuffer(), nullptr, 10)) : -1;
}

// Tests the sign and the upper bound before callers cast to size_t, where -1 would turn into a
// huge index.
bool has(const std::vector<std::string>& row, int32_t i) { return i >= 0 && i < static_cast<int32_t>(row.size()); }

// The handlers capture the screen as a raw pointer, so the items must not be used after the screen
// is gone. Only the fifth label differs between screens.
std::vector<std::shared_ptr<ui::BarButtonItem>> fiveItems(QPVCSearchGrid* s, const char* op) {
    return {QPVBarButtonItem::make("详细", 0x51, [s] { s->OnDetail(); }),
            QPVBarButtonItem::make("刷新", 0x52, [s] { s->LoadPage(); }),
            QPVBarButtonItem::make("上页", 0x53, [s] { s->BackPage(); }),
            QPVBarButtonItem::make("下页", 0x54, [s] { s->NextPage(); }),
            QPVBarButtonItem::make(op, 0x55, [s] { s->Operator(); })};
}

// Strips spaces only, not tabs. For " 600000 " the first kept position is 1 and the last is 6, so
// 6 characters are returned. The " " that marks an empty cell becomes an empty string.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

// ---- holdings

QPVCSeachStock::QPVCSeachStock(std::string nibName) : QPVNewSearchGird(std::move(nibName)) { SetSearchSimple("117"); }

void QPVCSeachStock::CreateToolbar() {
    // The base call comes first because toolBar is used right after it.
    QPVNewSearchGird::CreateToolbar();
    toolBar->setItems(fiveItems(this, "卖出"));
}

void QPVCSeachStock::DealOtherSearchData(QPVCJyDataParse& parse) {
    // Later pages keep the column number read with the first one.
    if (m_StartPos == 0)
        m_nStockCodeIndex = columnOf(parse, "StockIndex");
}

// Opens the sell screen with the stock code of the selected holding. Without a valid row or a
// known code column it does nothing.
void QPVCSeachStock::Operator() {
    if (m_nSelectRow < 0 || m_nSelectRow >= static_cast<int32_t>(m_myarray.size()))
        return;
    const auto& row = m_myarray[static_cast<std::size_t>(m_nSelectRow)];
    if (!has(row, m_nStockCodeIndex))
        return;
    const std::string code = trimmed(row[static_cast<std::size_t>(m_nStockCodeIndex)]);
    ClickMaiMaiPrice rec{};
    // The copy is capped at the size of the field. A shorter code is followed by zero bytes
    // because rec was zeroed above; a code that fills the field has no terminator.
    std::memcpy(rec.m_stockInfo.m_ciStockCode.m_cCode, code.data(),
                std::min(code.size(), sizeof rec.m_stockInfo.m_ciStockCode.m_cCode));
    rec.m_cValid = 2;
    // This global is set before the screen is made, so the new screen can already read it while it
    // is being constructed.
    isBuyStock = 0;
    QPVScreenRequest req;
    req.nib = "QPVStockSealOfferViewControllerNOPNG";
    req.wParam = QPVMsgParam::MaiMaiPrice(rec);
    req.bFlag = true;
    // Make can return null, and then nothing is pushed.
    if (auto vc = QPVScreenTable::Make("QPVStockSealOfferViewController", req); vc && g_navigationController)
        g_navigationController->pushViewController(vc, false);
}

// ---- orders

QPVSearchDRWT::QPVSearchDRWT(std::string nibName, bool bWithdraw)
    : QPVNewSearchGird(std::move(nibName)), m_bWithdraw(bWithdraw) {
    // The same class serves two lists. The withdraw list uses its own action and, in
    // GetOperatorAndShowMessage, does without the cancel flag column.
    SetSearchSimple(bWithdraw ? "152" : "113");
}

void QPVSearchDRWT::CreateToolbar() {
    QPVNewSearchGird::CreateToolbar();
    toolBar->setItems(fiveItems(this, "撤单"));
}

void QPVSearchDRWT::DealOtherSearchData(QPVCJyDataParse& parse) {
    if (m_StartPos != 0)
        return;
    m_nStockIndex = columnOf(parse, "StockIndex");
    m_nAccountIndex = columnOf(parse, "AccountIndex");
    m_nContactIndex = columnOf(parse, "ContactIndex");
    m_nDrawIndex = columnOf(parse, "DrawIndex");
}

// Replaces the numeric cancel flag by "是" or "否" before the rows are drawn. The texts are written
// into m_myarray itself, because GetOperatorAndShowMessage later compares the cell with "否".
// m_nDrawIndex has to be known by then, so DealOtherSearchData must run earlier.
void QPVSearchDRWT::CreateGridData(QPVCJyDataParse& parse) {
    FillGridRows(parse);
    for (auto& row : m_myarray) {
        if (!has(row, m_nDrawIndex))
            continue;
        std::string& cell = row[static_cast<std::size_t>(m_nDrawIndex)];
        // FillGridRows leaves " " for an empty cell. In the order list that counts as not
        // cancellable; in the withdraw list the cell stays blank.
        if (cell == " ") {
            if (!m_bWithdraw)
                cell = "否";
            continue;
        }
        // "1" becomes "是" and "0" becomes "否"; text that does not start with a number reads as 0
        // and also becomes "否".
        cell = std::strtol(cell.c_str(), nullptr, 10) != 0 ? "是" : "否";
    }
    ShowRows();
}

void QPVSearchDRWT::DealOtherData(QPVCJyDataParse& parse) {
    QPVNewSearchGird::DealOtherData(parse);
    // Queries the page again once the base has handled the reply, so the list is refreshed from
    // the server.
    LoadPage();
}

// Works in two steps on the selected order: step 0 writes the question for the user into pMessage,
// any other step writes the cancel request. False means there is nothing to ask or send.
bool QPVSearchDRWT::GetOperatorAndShowMessage(int32_t nStep, QPVCHqDataBuffer* pMessage, int32_t nKey) {
    if (m_nSelectRow < 0 || m_nSelectRow >= static_cast<int32_t>(m_myarray.size()) || !pMessage)
        return false;
    const auto& row = m_myarray[static_cast<std::size_t>(m_nSelectRow)];
    // Both steps need the account and contract columns; the flag column is required in the order
    // list only.
    if (m_nAccountIndex < 0 || m_nContactIndex < 0 || (!m_bWithdraw && m_nDrawIndex < 0))
        return false;
    if (nStep == 0) {
        if (!m_bWithdraw && has(row, m_nDrawIndex) && row[static_cast<std::size_t>(m_nDrawIndex)] == "否") {
            VraMsgBox(kCannotCancelText);
            return false;
        }
        // The user confirms the order that is sent.
        std::string text = kCancelQuestion;
        if (has(row, m_nContactIndex))
            text += "\n合同号：" + trimmed(row[static_cast<std::size_t>(m_nContactIndex)]);
        if (has(row, m_nStockIndex))
            text += "\n证券：" + trimmed(row[static_cast<std::size_t>(m_nStockIndex)]);
        pMessage->AddStr(text.c_str());
        return true;
    }
    // The question simply leaves out a line whose cell is missing, but the request cannot be built
    // without both values.
    if (!has(row, m_nAccountIndex) || !has(row, m_nContactIndex))
        return false;
    BatchWithdraw entry;
    if (!QPVFillBatchWithdraw(entry, nKey, trimmed(row[static_cast<std::size_t>(m_nAccountIndex)]),
                              trimmed(row[static_cast<std::size_t>(m_nContactIndex)])))
        return false;
    // The buffer may still hold the question from step 0, which must not end up in front of the
    // request.
    pMessage->Empty();
    // Sends a batch of one entry; a result of 0 or less counts as failure.
    return QPVExchangeDealRequest::GetBatchWithdraw(&entry, 1, pMessage) > 0;
}

// ---- plain and dated

QPVSimpleSearch::QPVSimpleSearch(const char* szAction, bool bDated, std::string nibName)
    : QPVNewSearchGird(std::move(nibName)) {
    if (bDated)
        SetSearchExtand(szAction, 0, 0);
    else
        SetSearchSimple(szAction);
}

// ---- the table of screen kinds

namespace {

// Registers a maker for a grid screen. T must have kKind and a constructor that accepts the nib
// name.
template <class T> void registerGrid() {
    if (QPVScreenTable::Knows(T::kKind))
        return;
    QPVScreenTable::Register<T>(T::kKind, [](const QPVScreenRequest& req) {
        auto vc = std::make_shared<T>(req.nib);
        // An empty title or a negative nWhite means not given, so the screen keeps its own value.
        if (!req.title.empty())
            vc->setTitle(req.title);
        vc->m_nQuestType = req.nQuestType;
        if (req.nWhite >= 0)
            vc->m_nDrawFormat = req.nWhite;
        return vc;
    });
}

} // namespace

// Has to run before one of these kinds is requested from the table. Calling it again changes
// nothing, since each kind is checked with Knows first.
void QPVRegisterSearchScreens() {
    registerGrid<QPVCSeachStock>();
    registerGrid<QPVSearchDRWT>();
    registerGrid<QPVSearchWithdraw>();
    registerGrid<QPVSearchDRCJ>();
    registerGrid<QPVSearchDGZL>();
    registerGrid<QPVSearchPH>();
    registerGrid<QPVSearchLSCJ>();
    registerGrid<QPVSearchFundLS>();
    registerGrid<QPVSearchJG>();
    using D = QPVDayCommissionDetailViewController;
    if (!QPVScreenTable::Knows(D::kKind))
        // Opened by a query screen's "详细": its key in lParam, its row selected.
        QPVScreenTable::Register<D>(D::kKind, [](const QPVScreenRequest& req) -> std::shared_ptr<ui::ViewController> {
            // lParam carries a key and not an address, so a screen that can no longer be found
            // gives null here. The shared pointer then keeps the grid alive while its row is read.
            auto* owner = QPVMyTimerViewController::FromIphoneKey(static_cast<int32_t>(req.lParam));
            auto grid = owner ? std::dynamic_pointer_cast<QPVCSearchGrid>(owner->shared_from_this()) : nullptr;
            // Returns no screen when the key does not lead to a query grid or its selected row is
            // outside the current rows.
            if (!grid || grid->m_nSelectRow < 0 || grid->m_nSelectRow >= static_cast<int32_t>(grid->m_myarray.size()))
                return nullptr;
            auto vc = std::make_shared<D>();
            vc->m_Delegate = grid;
            vc->m_nDrawFormat = grid->m_nDrawFormat;
            vc->titileOfStock = grid->m_titlearray;
            vc->DetailOfStock = grid->m_myarray[static_cast<std::size_t>(grid->m_nSelectRow)];
            vc->setTitle(req.title);
            return vc;
        });
    using F = QPVFundsDetailsDateViewController;
    if (!QPVScreenTable::Knows(F::kKind))
        QPVScreenTable::Register<F>(F::kKind, [](const QPVScreenRequest& req) {
            auto vc = std::make_shared<F>();
            vc->vcType = req.nQuestType;
            // Here a negative nWhite gives false, while registerGrid treats it as not given.
            vc->m_bIsWhite = req.nWhite == 1;
            return vc;
        });
    // "Is the top screen a query screen" (the loss of the trading login); never made by kind.
    if (!QPVScreenTable::Knows("QPVCSearchGrid"))
        QPVScreenTable::Register<QPVCSearchGrid>("QPVCSearchGrid", [](const QPVScreenRequest&) { return nullptr; });
}
