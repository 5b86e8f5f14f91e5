/*
 * Shows one row of a search grid as a table of titles and values, and lets the user step through
 * the grid's rows or run the grid's operation on the current one. The grid is held weakly and
 * shares its m_nSelectRow with this page, so stepping here moves the selection there. An operation
 * goes from the grid's confirmation text to an alert, then to a request in m_strSending, which
 * OnRequestData sends. The reply, matched by key in OnCommNotify, closes the page or leads to the
 * logout path.
 */
#include "screens/trade/QPVDayCommissionDetailViewController.h"

#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVCSession.h"
#include "comm/QPVExchangeDealRequest.h"
#include "platform/ui/NavigationController.h"
#include "screens/quote/QPVSearchGridTableCell.h"
#include "screens/trade/QPVCSearchGrid.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// Splits a 0xRRGGBB number into its three bytes: 0xFFFF00 becomes 255, 255, 0.
gfx::Color rgb(uint32_t c) {
    return gfx::Color::fromRGB255(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                  static_cast<int>(c & 0xFF));
}

} // namespace

QPVDayCommissionDetailViewController::QPVDayCommissionDetailViewController() : QPVMyTimerViewController(std::string()) {}

// The hub was given a plain pointer to this object, so it must be taken out even if the page is
// destroyed without having disappeared.
QPVDayCommissionDetailViewController::~QPVDayCommissionDetailViewController() {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
}

void QPVDayCommissionDetailViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    const bool white = m_nDrawFormat == 1;
    view()->setBackgroundColor(rgb(white ? 0xF3F3F3 : 0x232323));
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    m_tableView->setBackgroundColor(rgb(white ? 0xF3F3F3 : 0x232323));
    m_tableView->setSeparatorColor(rgb(white ? 0xD6D6D6 : 0x3B3B3B));
    m_tableView->setRowHeight(42);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    // The toolbar has to exist before LockInterface, which otherwise returns at once; likewise the
    // table must be there before ReuseOfDetailData can reload it.
    CreateToolbar();
    LockInterface(true);
    ReuseOfDetailData(DetailOfStock);
}

void QPVDayCommissionDetailViewController::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // The flag keeps a repeated appearance from registering the page twice.
    if (g_pExchangeComm && !m_bListening) {
        g_pExchangeComm->Add(this);
        m_bListening = true;
    }
}

void QPVDayCommissionDetailViewController::viewDidDisappear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    m_bListening = false;
    // A request still waiting for the connection is dropped when the page goes out of view.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVDayCommissionDetailViewController::CreateToolbar() {
    if (toolBar)
        toolBar->removeFromSuperview();
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    std::vector<std::shared_ptr<ui::BarButtonItem>> items{
        QPVBarButtonItem::make("上一条", 0x51, [this] { BackPage(); }),
        QPVBarButtonItem::make("下一条", 0x53, [this] { NextPage(); })};
    m_bHasOperator = false;
    if (auto grid = m_Delegate.lock()) {
        // The grid answers with the position of its operation button in its own toolbar. Only the
        // title is borrowed; the tap runs this page's Operator. LockInterface relies on the
        // resulting order: back 0, next 1, operation 2.
        if (const int32_t i = grid->IsHaveOperator(); i > 0 && grid->toolBar) {
            if (auto* op = dynamic_cast<QPVBarButtonItem*>(grid->toolBar->items()[static_cast<std::size_t>(i)].get())) {
                items.push_back(QPVBarButtonItem::make(op->GetTitleString(), 0x55, [this] { Operator(); }));
                m_bHasOperator = true;
            }
        }
    }
    toolBar->setItems(items);
    view()->addSubview(toolBar);
}

void QPVDayCommissionDetailViewController::ReuseOfDetailData(const std::vector<std::string>& row) {
    // Sized by the titles, not the row: with three titles and two cells the third value stays
    // empty, and cells beyond the titles are ignored.
    subArray.assign(titileOfStock.size(), std::string());
    for (std::size_t i = 0; i < titileOfStock.size() && i < row.size(); ++i)
        subArray[i] = row[i];
    if (m_tableView)
        m_tableView->reloadData();
}

// Moves the grid's own selection. With five rows and row 4 selected, +1 gives 5 and is refused, as
// is -1 from row 0. A grid that is gone makes this do nothing.
void QPVDayCommissionDetailViewController::Step(int32_t delta) {
    auto grid = m_Delegate.lock();
    if (!grid)
        return;
    const int32_t next = grid->m_nSelectRow + delta;
    if (next < 0 || next >= static_cast<int32_t>(grid->m_myarray.size()))
        return;
    grid->m_nSelectRow = next;
    DetailOfStock = grid->m_myarray[static_cast<std::size_t>(next)];
    ReuseOfDetailData(DetailOfStock);
    // Works out the buttons again, since the new row may be at an end of the list.
    LockInterface(true);
}

void QPVDayCommissionDetailViewController::BackPage() { Step(-1); }
void QPVDayCommissionDetailViewController::NextPage() { Step(1); }

void QPVDayCommissionDetailViewController::Operator() {
    auto grid = m_Delegate.lock();
    if (!grid || IsBusy())
        return;
    QPVCHqDataBuffer text;
    // The grid can decline here, in which case no question is asked.
    if (!grid->GetOperatorAndShowMessage(0, &text, GetIphoneKey()))
        return;
    const std::vector<std::string> buttons{"确定", "取消"};
    VraMsgBox3(text.IsEmpty() ? "" : text.m_lpszBuffer(), this, &buttons);
}

// Button 0 is "确定". The grid and the busy state are tested again because either may have changed
// while the alert was open.
void QPVDayCommissionDetailViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    auto grid = m_Delegate.lock();
    if (buttonIndex != 0 || !grid || IsBusy())
        return;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (!grid->GetOperatorAndShowMessage(1, &m_strSending, GetIphoneKey()))
        return;
    // Must come before the send, because OnRequestData does nothing while m_cBeSending is zero.
    // Without a connected session the request stays in the buffer for a later OnRequestData call.
    OnSendDataState();
    if (g_pExchangeCommManager && g_pExchangeCommManager->m_pSession && g_pExchangeCommManager->m_pSession->IsConnect())
        OnRequestData(0, nullptr);
}

int QPVDayCommissionDetailViewController::OnRequestData(std::uintptr_t, const CNI_General*) {
    if (!m_cBeSending)
        return 0;
    // Cleared before sending so that a second call cannot send the same request again; the buffer
    // is wiped afterwards for the same reason.
    m_cBeSending = 0;
    if (g_pExchangeComm && !m_strSending.IsEmpty())
        g_pExchangeComm->SendData(m_strSending.m_lpszBuffer(), m_strSending.GetLength());
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    return 0;
}

int QPVDayCommissionDetailViewController::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    // Holds the page alive to the end of the call, since OnCancel below may pop it and release its
    // last owner.
    auto self = shared_from_this();
    if (!pParse) {
        // Without a parsed answer, only a lost frame with this page's key matters, and only while
        // a request is under way. The page then stays open, so the user can see the row and try
        // again.
        if (const auto* lost = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST);
            lost && lost->m_nKey == GetIphoneKey() && IsBusy()) {
            m_cBeSending = 0;
            OnRecvDataState();
            VraMsgBox(kTimeOutText);
        }
        return 0;
    }
    // The hub's listeners share the answers, so those for another key are left alone.
    if (!pParse->IsIphoneKey(GetIphoneKey()))
        return 0;
    OnRecvDataState();
    if (const char* msg = pParse->GetErrorMessage())
        VraMsgBox(msg);
    // Only an exit error leads to the logout path; any other answer, an ordinary error included,
    // closes the page after its message.
    if (pParse->GetErrorNo() < 0 && QPVExchangeDealRequest::IsExitError(pParse->GetErrorNo()))
        OnNeedLoginout(1);
    else
        OnCancel();
    return 0;
}

// Whatever the caller passes, the base class is given 2.
void QPVDayCommissionDetailViewController::OnNeedLoginout(int32_t) { QPVMyTimerViewController::OnNeedLoginout(2); }

void QPVDayCommissionDetailViewController::OnCancel() {
    // Pops only while this page is on top, so an answer that comes late cannot close some other
    // page.
    if (g_navigationController && g_navigationController->topViewController() == this)
        g_navigationController->popViewControllerAnimated(false);
}

void QPVDayCommissionDetailViewController::LockInterface(bool unlock) {
    if (!toolBar)
        return;
    const auto& items = toolBar->items();
    auto grid = m_Delegate.lock();
    if (!grid) {
        for (std::size_t i = 0; i + 2 < items.size(); ++i)
            items[i]->setEnabled(unlock);
        return;
    }
    // Back needs an earlier row, so it is off at row 0 even when the page is unlocked.
    items[0]->setEnabled(unlock && grid->m_nSelectRow > 0);
    if (m_bHasOperator) {
        // With five rows, next is on up to row 3 and off at row 4.
        items[1]->setEnabled(unlock && grid->m_nSelectRow + 1 < static_cast<int32_t>(grid->m_myarray.size()));
        items[2]->setEnabled(unlock);
    } else {
        items[1]->setEnabled(unlock);
    }
}

int QPVDayCommissionDetailViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(titileOfStock.size());
}

std::shared_ptr<ui::TableViewCell> QPVDayCommissionDetailViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QPVSearchGridTableCell>(table.dequeueReusableCellWithIdentifier("Detail"));
    if (!cell)
        cell = std::make_shared<QPVSearchGridTableCell>(ui::Rect(0, 0, 320, 42), "Detail");
    const auto i = static_cast<std::size_t>(indexPath.row);
    // Both lookups are guarded, so a row without a title or value shows empty text.
    cell->SetContentText(i < titileOfStock.size() ? titileOfStock[i] : "", i < subArray.size() ? subArray[i] : "");
    // Colours are set on every pass because a reused cell keeps those of its last use.
    const gfx::Color bg = rgb(m_nDrawFormat == 1 ? 0xF3F3F3 : 0x232323);
    cell->setBackgroundColor(bg);
    cell->contentView().setBackgroundColor(bg);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None); // a tap does nothing
    if (m_nDrawFormat == 1)
        cell->SetContentTextColor(0x3D3D3D, 0x919191);
    else
        cell->SetContentTextColor(0xFFFF00, 0xCCCCCC);
    return cell;
}
