// The message window's page side: its view and page object, sending through
// the quote manager, the answer dispatch, the window's own asks, the kept
// snapshot of the current stock, page events and the busy indicator.
#include <algorithm>
#include <cstring>

#include "base/QPVCMacFilePath.h"
#include "base/QPVUnZipData.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCHqDisk.h"
#include "quote/QPVCBase.h"
#include "quote/QPVCFenShiObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCReportBase.h"

namespace {

// The holder is created on first use and shared by every window. It is returned by reference so
// that SetPageEventSink can replace what it holds.
std::shared_ptr<QPVPageEventSink>& sink() {
    static std::shared_ptr<QPVPageEventSink> s;
    return s;
}

// Callers name T explicitly, because it fixes how many bytes are written. Nothing checks the
// offset here, so the buffer must already be large enough.
template <class T> void Put(std::vector<char>& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof(T));
}

// The 28-byte ask: head and one code.
std::vector<char> Ask28(uint16_t nType, int32_t nIndex, int32_t nKey, const CodeInfo* pPrivate,
                        const CodeInfo* pCode, uint16_t nOption, int16_t nSize) {
    // Starting from zeros matters: bytes that are not written below, and codes passed as null, go
    // out as zero.
    std::vector<char> b(sizeof(AskData) + sizeof(CodeInfo), '\0');
    Put<uint16_t>(b, 0, nType);
    // The index has one byte in the packet, so only its low eight bits are sent.
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nIndex));
    Put<int32_t>(b, 4, nKey);
    if (pPrivate)
        std::memcpy(b.data() + 8, pPrivate, sizeof(CodeInfo));
    Put<int16_t>(b, 16, nSize);
    Put<uint16_t>(b, 18, nOption);
    if (pCode)
        std::memcpy(b.data() + 20, pCode, sizeof(CodeInfo));
    return b;
}

} // namespace

StartPageSet QPVCMsgWnd::MakeStartPage() {
    StartPageSet s;
    QPVCHqDataBuffer name("上证A股");
    s.m_riReportInfo.SetData(&name, 0x1101, 0, 1, 0, nullptr);
    return s;
}

QPVCReportBase* QPVCMsgWnd::GetReportPane() const {
    // A window that is a FenShi object answers for its current page, and gives null when that page
    // is not a report. Otherwise the price page itself is tried, and the cast gives null if it is
    // absent or of another type.
    if (const QPVCFenShiObj* p = GetFenShiObj())
        return p->IsReportPage() ? p->GetReport() : nullptr;
    return dynamic_cast<QPVCReportBase*>(m_pPrice.get());
}

// ==================================================================== view, events, busy

void QPVCMsgWnd::RefreshCtrl(const QPVCVraRect& rect) {
    if (!m_pView)
        return;
    // An empty rectangle stands for the whole view, not for nothing to draw.
    if (QPVIsRectEmpty(&rect))
        m_pView->setNeedsDisplay();
    else
        m_pView->setNeedsDisplayInRect(rect);
}

// The new sink replaces the old one for all windows; passing null removes it, and later events are
// then only logged.
void QPVCMsgWnd::SetPageEventSink(std::shared_ptr<QPVPageEventSink> pSink) {
    sink() = std::move(pSink);
}

// The plain pointer does not keep the sink alive, so do not hold it across a call that may replace
// the sink.
QPVPageEventSink* QPVCMsgWnd::GetPageEventSink() {
    return sink().get();
}

void QPVCMsgWnd::OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) {
    // Held for the call: a sink may replace itself while it handles the event.
    std::shared_ptr<QPVPageEventSink> s = sink();
    // With no sink the event is logged and dropped; it is not queued for a later one.
    if (!s) {
        QPVCMacFilePath::WriteLog("g_navigationController || topViewController No");
        return;
    }
    QPVCMacFilePath::WriteLog("QPVMsgWnd OnBackMsg");
    s->OnBackMsg(nCode, wParam, lParam);
}

void QPVCMsgWnd::StarProcess() {
    QPVCMacFilePath::WriteLog("QPVMsgWnd StarProcess");
    // The local copy keeps the sink alive during the call, as in OnBackMsg.
    if (std::shared_ptr<QPVPageEventSink> s = sink())
        s->StarProcess();
}

void QPVCMsgWnd::StopProcess() {
    QPVCMacFilePath::WriteLog("QPVMsgWnd StopProcess");
    if (std::shared_ptr<QPVPageEventSink> s = sink())
        s->StopProcess();
}

// ==================================================================== sending

int QPVCMsgWnd::SendData(const char* pData, int32_t nLen) {
    if (!m_pCommDataManager)
        return 0;
    // The disk side gets the packet before it is sent, and its outcome does not hold back the
    // send. With no data manager, neither step runs.
    if (g_pHqDisk && pData)
        g_pHqDisk->startDriverThread(pData, nLen, true);
    return m_pCommDataManager->SendData(pData, nLen);
}

// The arguments follow the window message form: wParam is the length in bytes, lParam the buffer
// address. The message number is ignored.
int QPVCMsgWnd::SendMessage(uint32_t, std::uintptr_t wParam, std::intptr_t lParam) {
    return SendData(reinterpret_cast<const char*>(lParam), static_cast<int32_t>(wParam));
}

int QPVCMsgWnd::OnSendData(std::uintptr_t wParam, std::intptr_t lParam) {
    return SendData(reinterpret_cast<const char*>(lParam), static_cast<int32_t>(wParam));
}

std::vector<char> QPVCMsgWnd::GetWinceFindStock(const StockUserInfo* pStock, int32_t nKey, int32_t nDirect,
                                                int32_t nPackIndex, int16_t* lRetrun) {
    // A null stock gives an empty packet and leaves lRetrun unwritten, so callers set their length
    // to 0 first.
    if (!pStock)
        return {};
    // The private slot carries this fixed code with market 1, while the stock to search from goes
    // in the code slot.
    const CodeInfo key{1, {0, 0, 0, 0, 0, 0}};
    std::vector<char> b = Ask28(RT_SEARCH_CODE, nPackIndex, nKey, &key, &pStock->m_ciStockCode,
                                static_cast<uint16_t>(nDirect), 1);
    if (lRetrun)
        *lRetrun = static_cast<int16_t>(b.size());
    return b;
}

std::vector<char> QPVCMsgWnd::GetWinceFindNextStock(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                                    int16_t* lRetrun) {
    // Direction 1 goes into the option field and asks for the next stock; GetWinceFindPrevStock
    // passes 2.
    return GetWinceFindStock(pStock, nKey, 1, nPackIndex, lRetrun);
}

std::vector<char> QPVCMsgWnd::GetWinceFindPrevStock(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                                    int16_t* lRetrun) {
    return GetWinceFindStock(pStock, nKey, 2, nPackIndex, lRetrun);
}

std::vector<char> QPVCMsgWnd::GetCaiWuLiuTong(const StockUserInfo* pStock, int32_t nKey, int32_t nPackIndex,
                                              int16_t* lRetrun) {
    if (!pStock)
        return {};
    // The stock fills both the private slot and the code slot, unlike in the search ask.
    std::vector<char> b =
        Ask28(RT_CIRCULATING_CAPITAL, nPackIndex, nKey, &pStock->m_ciStockCode, &pStock->m_ciStockCode, 0, 1);
    if (lRetrun)
        *lRetrun = static_cast<int16_t>(b.size());
    return b;
}

std::vector<char> QPVCMsgWnd::GetEmptyAutoPush(int16_t* lRetrun) {
    // A size of 0 with no code makes this a push request that names no stocks.
    std::vector<char> b = Ask28(RT_AUTOPUSH_ASK, static_cast<uint8_t>(QPVPacketIndex(1)), 0, nullptr, nullptr, 0, 0);
    if (lRetrun)
        *lRetrun = static_cast<int16_t>(b.size());
    return b;
}

std::vector<char> QPVCMsgWnd::BuildFindCode(const CodeInfo* pCode) const {
    if (!pCode)
        return {};
    // The key tells which kind of page asked: trend, technical chart, or 0 for the rest.
    const int32_t nKey = IsFenShiPage() ? RT_TREND : IsTechPage() ? RT_TECHDATA : 0;
    return Ask28(RT_FIND_CODE, 0, nKey, nullptr, pCode, 0, 1);
}

void QPVCMsgWnd::RequestPrevStock(const StockUserInfo* pStock) {
    int16_t n = 0;
    // GetKey goes out with the ask, and OnCommNotify compares it with the key of the answer. For a
    // null stock n stays 0 and nothing is sent.
    std::vector<char> b = GetWinceFindPrevStock(pStock, GetKey(), static_cast<uint8_t>(QPVPacketIndex(1)), &n);
    if (n > 0)
        SendData(b.data(), n);
}

void QPVCMsgWnd::RequestNextStock(const StockUserInfo* pStock) {
    int16_t n = 0;
    std::vector<char> b = GetWinceFindNextStock(pStock, GetKey(), static_cast<uint8_t>(QPVPacketIndex(1)), &n);
    if (n > 0)
        SendData(b.data(), n);
}

void QPVCMsgWnd::RequestCaiWuLiuTong(const StockUserInfo* pStock, int32_t nKey) {
    int16_t n = 0;
    // Here the caller picks the key, so it need not be the window's own.
    std::vector<char> b = GetCaiWuLiuTong(pStock, nKey, static_cast<uint8_t>(QPVPacketIndex(1)), &n);
    if (n > 0)
        SendData(b.data(), n);
}

void QPVCMsgWnd::FindCode(const CodeInfo* pCode, int32_t nCmd) {
    if (!pCode)
        return;
    // The command is stored before the ask goes out, so it is already in place when an answer
    // comes. A null code leaves the earlier command as it was.
    m_nCmd = nCmd;
    std::vector<char> b = BuildFindCode(pCode);
    SendData(b.data(), static_cast<int32_t>(b.size()));
}

void QPVCMsgWnd::SendEmptyAutoPush() {
    QPVCMacFilePath::WriteLog("发送清空主推包");
    int16_t n = 0;
    std::vector<char> b = GetEmptyAutoPush(&n);
    if (n > 0)
        SendData(b.data(), n);
}

// ==================================================================== answers

int QPVCMsgWnd::OnCommNotify(QPVCJyDataParse*, const CNI_General* pRecord) {
    if (!pRecord)
        return 0;
    // A connection record yields 1 for success, -1 for failure and 0 when there is nothing to
    // judge; received data always yields 0.
    if (pRecord->m_nType == CNI_TYPE_CONNECTED) {
        const auto* c = QPVRecordAs<CNI_Connected>(pRecord, CNI_TYPE_CONNECTED);
        if (!c)
            return 0;
        if (c->m_nExtra < 0)
            return -1;
        if (!c->m_pAnswer)
            return 0;
        // Starting at 1 makes an answer too short to hold a result count as a failure.
        uint16_t nResult = 1;
        QPVReadRecord(c->m_pAnswer, static_cast<std::size_t>(std::max(c->m_nAnswerLen, 0)), 16, nResult);
        return nResult == 0 ? 1 : -1;
    }
    const auto* pInfo = QPVRecordAs<CNI_ReceiveData>(pRecord, CNI_TYPE_RECEIVE);
    // Partly received packets stop here; only a complete one is unpacked and handed on.
    if (!pInfo || pInfo->m_nStatus != CNI_STATUS_COMPLETE)
        return 0;
    // The unpacker takes the record by pointer, so it works on a copy and the caller's record
    // stays as it is. The lengths below are read from this copy after unpacking.
    CNI_ReceiveData rec = *pInfo;
    std::unique_ptr<char[]> pUnpacked; // an unpacked copy goes with this call, whatever its type
    const char* pData = QPVUnZipData(rec.m_pData, &rec, pUnpacked);
    if (!pData)
        return 0;
    // The smaller figure bounds later reads: a total of 500 with 300 done gives 300, and a
    // negative figure gives 0.
    const int32_t nLen = std::max<int32_t>(0, std::min(rec.m_nTotal, rec.m_nDone));
    DataHead head;
    if (!QPVReadDataHead(pData, static_cast<std::size_t>(nLen), head))
        return 0;
    switch (head.m_nType) {
    // These types end here on purpose: 0x0105 and 0x020C lie inside the default range and would
    // otherwise reach the page.
    case 0x0105:
    case RT_FIND_CODE:
    case 0x020C:
        break;
    case RT_COMPOUND_ASK:
        DealCompAsk(0, pData, &rec);
        break;
    case RT_SEARCH_CODE: {
        uint16_t nCount = 0;
        StockInitInfo info;
        // The answer must hold exactly one stock and carry the window's present key, so a late
        // answer for another key is dropped. The info is a local variable, so a sink must copy
        // whatever it wants to keep after the call.
        if (QPVReadRecord(pData, static_cast<std::size_t>(nLen), 16, nCount) && nCount == 1 &&
            head.m_lKey == GetKey() && QPVReadRecord(pData, static_cast<std::size_t>(nLen), 20, info))
            OnBackMsg(QPV_BACK_SERVER_NEIGHBOUR, reinterpret_cast<std::uintptr_t>(&info), 0);
        break;
    }
    default:
        // Other types in this range, both ends included, go to the current page; with no page they
        // are dropped.
        if (head.m_nType >= 0x0100 && head.m_nType <= 0x8FFF && m_pPrice) {
            // Held for the call: a page may be replaced while it reads its answer.
            std::shared_ptr<QPVCBase> page = m_pPrice;
            page->OnUpdateData(pData, nLen);
        }
        break;
    }
    return 0;
}

// ==================================================================== kept snapshot

void QPVCMsgWnd::SetShareRealTimeData(const ShareRealTimeData* pData, uint16_t nMarket) {
    // Clearing first means that a null or shorter record leaves no bytes of the previous stock
    // behind.
    std::memset(&m_nowData, 0, sizeof m_nowData);
    if (!pData)
        return;
    const CodeInfo code{nMarket, {0, 0, 0, 0, 0, 0}};
    // The market decides how many bytes are copied, capped at the size of the member. pData must
    // therefore really hold the record of nMarket.
    const int32_t n = QPVCCommRealUnPack::GetStructSize(&code, 0);
    if (n > 0)
        std::memcpy(&m_nowData, pData, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof m_nowData));
}

void QPVCMsgWnd::SetStockOtherData(const StockOtherData* pData) {
    if (pData)
        m_othData = *pData;
    else
        std::memset(&m_othData, 0, sizeof m_othData);
}

void QPVCMsgWnd::SetIndexNowData(const HqIndexRealTime* pData) {
    if (pData)
        m_ABprice.m_indData = *pData;
    else
        std::memset(&m_ABprice.m_indData, 0, sizeof m_ABprice.m_indData);
}

void QPVCMsgWnd::SetStockTraceData(const char* pAnswer, int32_t nLen) {
    // Null is the way to clear the kept ticks. An answer too short for its count changes nothing.
    if (!pAnswer) {
        std::memset(m_ptraData, 0, sizeof m_ptraData);
        return;
    }
    int32_t nCount = 0;
    const std::size_t len = static_cast<std::size_t>(std::max(nLen, 0));
    if (!QPVReadRecord(pAnswer, len, 16, nCount))
        return;
    // The claimed count is bounded by the answer's length and then by kMaxTrace, so a long answer
    // keeps only its first ticks. Slots from n onward are not written.
    const int32_t n = std::min(QPVBoundedCount(len, sizeof(AnsStockTick), nCount, sizeof(StockTick)), kMaxTrace);
    for (int32_t i = 0; i < n; ++i)
        QPVReadRecord(pAnswer, len, sizeof(AnsStockTick) + sizeof(StockTick) * static_cast<std::size_t>(i),
                      m_ptraData[i]);
}
