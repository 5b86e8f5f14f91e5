/*
 * Runs a paged query on the trading connection and keeps the answer as rows of text.
 * SetSearchSimple or SetSearchExtand must set the key and action first, since viewDidAppear
 * registers the screen and loads the first page. SearchInfo builds the request in m_strSending;
 * WriteRequest sends it at once on a live session, or later from OnRequestData. OnCommNotify picks
 * out this screen's answers by key, and CreateGridData stores the rows and unlocks the toolbar.
 */
#include "screens/trade/QPVCSearchGrid.h"

#include <cstdlib>
#include <cstring>

#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVCSession.h"
#include "comm/QPVExchangeDealRequest.h"
#include "platform/ui/NavigationController.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// Bytes of `s` that fit `cap` bytes without cutting a UTF-8 character.
std::size_t fitUtf8(const char* s, std::size_t len, std::size_t cap) {
    if (len <= cap)
        return len;
    std::size_t n = cap;
    // s[n] is the first byte left out; while it is a continuation byte the cut lies inside a
    // character and moves back. Two 3-byte characters with a cap of 4: s[4] continues the second,
    // s[3] starts it, so 3 bytes are kept.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

bool sessionUp() {
    return g_pExchangeCommManager && g_pExchangeCommManager->m_pSession &&
           g_pExchangeCommManager->m_pSession->IsConnect();
}

} // namespace

bool QPVFillBatchWithdraw(BatchWithdraw& entry, int32_t nKey, const std::string& account, const std::string& contract) {
    // Rejects empty or blank text, commas, semicolons and line breaks, and text that leaves no
    // room for a closing zero. Both strings are measured against m_account, so m_contractNo must
    // be no smaller.
    auto bad = [](const std::string& s) {
        return s.empty() || s == " " || s.size() >= sizeof(BatchWithdraw::m_account) ||
               s.find_first_of(",;\r\n") != std::string::npos ||
               s.find_first_not_of(' ') == std::string::npos;
    };
    // Cleared first: a refused entry stays blank, and the copies below, which bring no terminator,
    // end in zero bytes.
    entry = BatchWithdraw{};
    if (bad(account) || bad(contract)) {
        VraMsgBox(QPVCSearchGrid::kBadCancelText);
        return false;
    }
    entry.m_nKey = nKey;
    std::memcpy(entry.m_account, account.data(), account.size());
    std::memcpy(entry.m_contractNo, contract.data(), contract.size());
    return true;
}

QPVCSearchGrid::QPVCSearchGrid(std::string nibName) : QPVMyTimerViewController(std::move(nibName)) {}

QPVCSearchGrid::~QPVCSearchGrid() {
    // The connection must not keep a pointer to a screen that is gone.
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
}

void QPVCSearchGrid::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    view()->setBackgroundColor(g_nQPVBlackTitle == 1 ? gfx::Color::fromRGB255(0x23, 0x23, 0x23)
                                                     : gfx::Color::fromRGB255(0xF3, 0xF3, 0xF3));
    CreateToolbar();
}

void QPVCSearchGrid::viewDidAppear(bool animated) {
    QPVMyTimerViewController::viewDidAppear(animated);
    // m_bInGrid keeps a second appearance without a disappearance between from registering the
    // screen twice.
    if (g_pExchangeComm && !m_bInGrid) {
        g_pExchangeComm->Add(this);
        m_bInGrid = true;
    }
    LoadPage();
}

void QPVCSearchGrid::viewDidDisappear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    m_bInGrid = false;
    // A request not yet written is never written later.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    QPVMyTimerViewController::viewDidDisappear(animated);
}

void QPVCSearchGrid::SetSearchSimple(const char* szAction) {
    m_QuestInfo.m_nKey = GetIphoneKey();
    SetAction(szAction);
    // m_nSearchT selects the request in SearchInfo: 1 takes GetQuestDateEx, other values
    // GetQuestDate.
    m_nSearchT = 0;
}

void QPVCSearchGrid::SetSearchExtand(const char* szAction, int32_t lBegDate, int32_t lEndDate) {
    m_QuestInfo.m_nKey = GetIphoneKey();
    SetAction(szAction);
    SetSearchDate(lBegDate, lEndDate);
    m_nSearchT = 1;
}

void QPVCSearchGrid::SetAction(const char* szAction) {
    std::memset(m_QuestInfo.m_action, 0, sizeof m_QuestInfo.m_action);
    if (!szAction)
        return;
    // One byte is held back, so the zeroed field stays terminated however long the action is.
    const std::size_t n = fitUtf8(szAction, std::strlen(szAction), sizeof m_QuestInfo.m_action - 1);
    std::memcpy(m_QuestInfo.m_action, szAction, n);
}

void QPVCSearchGrid::SetSearchDate(int32_t lBegDate, int32_t lEndDate) {
    m_QuestInfo.m_nBegDate = lBegDate;
    m_QuestInfo.m_nEndDate = lEndDate;
}

void QPVCSearchGrid::LoadPage() {
    // Position 0 also tells FillRows to take a new title row.
    m_StartPos = 0;
    m_MaxCount = 0;
    SearchInfo(m_nSearchT);
}

void QPVCSearchGrid::SearchInfo(int32_t) {
    // Key 0 is "no key"; registry ids are positive.
    if (m_QuestInfo.m_nKey == 0 || m_QuestInfo.m_action[0] == '\0')
        return;
    m_QuestInfo.m_nStartPos = m_StartPos;
    m_QuestInfo.m_nMaxCount = kPageSize;
    m_QuestInfo.m_nVolume = kPageSize;
    // No row is selected while the query runs, so OnDetail does nothing until FillRows selects
    // one.
    m_nSelectRow = -1;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = m_nSearchT == 1 ? QPVExchangeDealRequest::GetQuestDateEx(&m_QuestInfo, &m_strSending, false)
                                      : QPVExchangeDealRequest::GetQuestDate(&m_QuestInfo, &m_strSending, false);
    if (n <= 0)
        return;
    SendPrepared();
}

void QPVCSearchGrid::SendPrepared() {
    OnSendDataState();
    // A session already up has told its listeners; write now.
    if (sessionUp())
        WriteRequest();
}

void QPVCSearchGrid::WriteRequest() {
    if (!m_cBeSending)
        return;
    // Cleared before the write, so a further OnRequestData call does not send the same request
    // twice.
    m_cBeSending = 0;
    if (!g_pExchangeComm || m_strSending.IsEmpty())
        return;
    m_lastSent.assign(m_strSending.m_lpszBuffer(), static_cast<std::size_t>(m_strSending.GetLength()));
    g_pExchangeComm->SendData(m_strSending.m_lpszBuffer(), m_strSending.GetLength());
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
}

int QPVCSearchGrid::OnRequestData(std::uintptr_t, const CNI_General*) {
    WriteRequest();
    return 0;
}

int QPVCSearchGrid::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    auto self = shared_from_this(); // an answer may close this screen
    // A record without an answer matters only if it reports a lost frame with this screen's key
    // while the screen is waiting; others are ignored.
    if (!pParse) {
        // A request of this screen that a closed session never wrote: the wait is over.
        if (const auto* lost = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST);
            lost && lost->m_nKey == m_QuestInfo.m_nKey && IsBusy()) {
            m_cBeSending = 0;
            OnRecvDataState();
            VraMsgBox(kTimeOutText);
        }
        return 0;
    }
    // Answers meant for another key are left alone, before the waiting state is touched.
    if (m_QuestInfo.m_nKey == 0 || !pParse->IsIphoneKey(m_QuestInfo.m_nKey))
        return 0;
    OnRecvDataState();
    // An exit error asks for a new login; after any other error the screen closes itself.
    if (pParse->GetErrorNo() < 0) {
        if (const char* msg = pParse->GetErrorMessage())
            VraMsgBox(msg);
        if (QPVExchangeDealRequest::IsExitError(pParse->GetErrorNo()))
            OnNeedLoginout(1);
        else
            OnCancel();
        return 0;
    }
    // An answer to the current action refills the grid; other answers only go to DealOtherData,
    // and the rows stay.
    if (pParse->IsAction(m_QuestInfo.m_action)) {
        DealOtherSearchData(*pParse);
        CreateGridData(*pParse);
    } else {
        DealOtherData(*pParse);
    }
    return 0;
}

void QPVCSearchGrid::FillRows(QPVCJyDataParse& parse, const char* empty) {
    m_myarray.clear();
    if (m_StartPos == 0)
        m_titlearray.clear();
    // An answer without MaxCount keeps the previous total, while an empty one sets it to 0.
    if (QPVCHqDataBuffer* max = parse.GetByName("MaxCount"))
        m_MaxCount = max->IsEmpty() ? 0 : static_cast<int32_t>(std::strtol(max->m_lpszBuffer(), nullptr, 10));
    bool first = true;
    for (const auto& gridRow : parse.m_ayRetGrid) {
        Row row;
        row.reserve(gridRow.size());
        for (const auto& cell : gridRow)
            row.emplace_back(cell.IsEmpty() ? std::string(empty)
                                            : std::string(cell.m_lpszBuffer(), static_cast<std::size_t>(cell.GetLength())));
        // On the first page the first grid row is the titles: 21 grid rows give 20 data rows. At
        // later positions the first row is data too, and the titles of the first page stay.
        if (first && m_StartPos == 0)
            m_titlearray = std::move(row);
        else
            m_myarray.push_back(std::move(row));
        first = false;
    }
    // Set even when no rows came; OnDetail checks the index against the row count.
    m_nSelectRow = 0;
}

void QPVCSearchGrid::CreateGridData(QPVCJyDataParse& parse) {
    FillRows(parse, "");
    LockInterface(true);
}

void QPVCSearchGrid::DealOtherData(QPVCJyDataParse& parse) {
    if (const char* msg = parse.GetErrorMessage())
        VraMsgBox(msg);
}

// True means there is no page further in that direction: 0 asks backwards, other values forwards.
// With a page size of 20 and a total of 45, positions 0 and 20 can go on, while 40 is the last
// page because 60 reaches the total.
bool QPVCSearchGrid::HavePageInfo(int32_t nDirection) const {
    if (nDirection == 0)
        return m_StartPos <= 1;
    return m_StartPos + kPageSize >= m_MaxCount;
}

void QPVCSearchGrid::NextPage() {
    if (HavePageInfo(1)) {
        VraMsgBox(kLastPageText);
        return;
    }
    m_StartPos += kPageSize;
    SearchInfo(m_nSearchT);
}

void QPVCSearchGrid::BackPage() {
    if (HavePageInfo(0)) {
        VraMsgBox(kFirstPageText);
        return;
    }
    m_StartPos -= kPageSize;
    // Paging back stops at 1: from 20 with a page size of 20 the result 0 becomes 1. HavePageInfo
    // counts both 0 and 1 as the first page.
    if (m_StartPos <= 0)
        m_StartPos = 1;
    SearchInfo(m_nSearchT);
}

void QPVCSearchGrid::CreateToolbar() {
    // Takes the old bar off first, so repeated calls do not stack toolbars.
    if (toolBar)
        toolBar->removeFromSuperview();
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("详细", 0x41, [this] { OnDetail(); }),
                       QPVBarButtonItem::make("刷新", 0x42, [this] { LoadPage(); }),
                       QPVBarButtonItem::make("上页", 0x43, [this] { BackPage(); }),
                       QPVBarButtonItem::make("下页", 0x44, [this] { NextPage(); })});
    view()->addSubview(toolBar);
}

void QPVCSearchGrid::OnDetail() {
    if (m_nSelectRow < 0 || m_nSelectRow >= static_cast<int32_t>(m_myarray.size()) || !g_navigationController)
        return;
    QPVScreenRequest req;
    req.title = title();
    req.lParam = static_cast<std::uintptr_t>(GetIphoneKey());
    if (auto vc = QPVScreenTable::Make("QPVDayCommissionDetailViewController", req))
        g_navigationController->pushViewController(vc, false);
}

void QPVCSearchGrid::OnCancel() {
    // Pops only while this screen is on top, otherwise another screen would be closed in its
    // place.
    if (g_navigationController && g_navigationController->topViewController() == this)
        g_navigationController->popViewControllerAnimated(false);
}

// Returns 4, the index of the fifth item, when that item has an action, else 0. The bar from
// CreateToolbar has four items and gives 0.
int32_t QPVCSearchGrid::IsHaveOperator() const {
    if (!toolBar || toolBar->items().size() <= 4)
        return 0;
    auto* item = dynamic_cast<QPVBarButtonItem*>(toolBar->items()[4].get());
    return item && item->IsHaveActionAndDelegate() ? 4 : 0;
}

void QPVCSearchGrid::OnDealCancel() {
    QPVMyTimerViewController::OnDealCancel();
    LockInterface(true);
}

void QPVCSearchGrid::LockInterface(bool unlock) {
    if (!toolBar)
        return;
    const auto& items = toolBar->items();
    // Works on bars of at least seven items and leaves shorter ones, such as CreateToolbar's,
    // unchanged.
    if (items.size() <= 6)
        return;
    // A first row with a single column does not count as data, so the detail button and the row
    // commands stay off.
    const bool haveRow = !m_myarray.empty() && m_myarray.front().size() > 1;
    items[0]->setEnabled(unlock && haveRow);
    items[1]->setEnabled(unlock);
    items[2]->setEnabled(unlock && m_StartPos > 1);
    items[3]->setEnabled(unlock && m_StartPos + kPageSize < m_MaxCount);
    // The last item is left as it is, locked or not.
    for (std::size_t i = 4; i + 1 < items.size(); ++i)
        items[i]->setEnabled(unlock && haveRow);
}

// Step 0 is the question to show, step 1 the request to build. The answer false here stops
// AskAndCancel before it asks, and keeps clickedButtonAtIndex from sending.
bool QPVCSearchGrid::GetOperatorAndShowMessage(int32_t nStep, QPVCHqDataBuffer*, int32_t) {
    if (nStep == 0)
        Operator();
    return false;
}

void QPVCSearchGrid::Operator() { VraMsgBox(kNoOperatorText); }

void QPVCSearchGrid::AskAndCancel() {
    QPVCHqDataBuffer text;
    if (!GetOperatorAndShowMessage(0, &text, GetIphoneKey()))
        return;
    const std::vector<std::string> buttons{"确定", "取消"};
    VraMsgBox3(text.IsEmpty() ? "" : text.m_lpszBuffer(), this, &buttons);
}

void QPVCSearchGrid::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    // Button 0 is the confirming one. While a request is under way the tap is dropped, because the
    // wipe below would destroy a request still waiting in the same buffer.
    if (buttonIndex != 0 || IsBusy())
        return;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (GetOperatorAndShowMessage(1, &m_strSending, GetIphoneKey()))
        SendPrepared();
}
