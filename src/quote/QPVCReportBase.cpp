/*
 * Runs a paged table of quotes for a stock list, a block or a server ranking. ChangeType prepares
 * the rows, and CutPageT divides them into the page table that asks, answers, selection and
 * drawing share. RequestData sends the ask for the active page and notes its sequence byte.
 * OnUpdateData matches the answer against that byte and the key, then stores the figures in
 * numbered slots of each row, which GetGridData formats into cells. Live pushes skip that match
 * but are dropped until an answer has arrived. m_cSendAutoPush carries their state: 0 not asked, 1
 * asked, 2 a push has come in, which makes the cells mark changes.
 */
#include "quote/QPVCReportBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVQuickSort.h"
#include "base/QPVUserDefineBlock.h"
#include "base/QPVVraFunc.h"
#include "comm/QPVCCommMsgBase.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVPaimingItem.h"

namespace {

// As report type this selects the long ranking ask, which also carries the block's file name; see
// BuildPaimingAsk.
constexpr uint16_t kBlockRanking = 0x0400;
// For this report type CutPageT ignores the total sent with a ranking answer and keeps the row
// count it has.
constexpr uint16_t kFixedCount = 0x0800;

uint16_t Kind(uint16_t c) {
    return static_cast<uint16_t>(c & QuoteMarketCode::KindMask);
}
bool IsForex(uint16_t c) {
    return c >= 0x8000 && c <= 0x8FFF;
}
bool IsFuturesKind(uint16_t c) {
    return Kind(c) == QuoteMarketCode::Futures || Kind(c) == QuoteMarketCode::OuterMarket;
}
bool IsOpenFund(uint16_t c) {
    return (c & QuoteMarketCode::MarketMask) == 0x4600;
}

// Copies bytes instead of storing through a cast pointer, so any offset works whatever its
// alignment. T decides how many bytes are written, hence the explicit types at the calls, and the
// buffer must already reach to at + sizeof(T).
template <class T> void Put(std::vector<char>& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof(T));
}
// A negative length is refused before the cast, which would otherwise turn it into a huge size and
// defeat the bounds test.
template <class T> bool Get(const char* p, int32_t nLen, std::size_t at, T& v) {
    return nLen >= 0 && QPVReadRecord(p, static_cast<std::size_t>(nLen), at, v);
}

// The lower bound is one above the smallest 32-bit value, so a result can be negated without
// overflow.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min() + 1,
                                                    std::numeric_limits<int32_t>::max()));
}
// A float amount as a whole number, clamped; NaN counts as 0.
int32_t FloatToInt(float f) {
    // Infinities are caught here along with NaN and give 0 too, not the largest value. The clamp
    // below then sees finite numbers, which keeps the cast to an integer defined.
    if (!std::isfinite(f))
        return 0;
    return Clamp32(static_cast<int64_t>(std::clamp(static_cast<double>(f), -2147483647.0, 2147483647.0)));
}

// The number texts take 32-bit values: a wider value and its unit are scaled
// down together, which keeps the quotient the text shows.
void FitTo32(int64_t& value, int64_t& close, int64_t& unit) {
    // Example: value 5000000000 with unit 100 becomes 500000000 with unit 10 after one round,
    // still 50000000 as a quotient. The loop stops once the unit is below 10, so the unit cannot
    // reach 0, but a value may still be too wide then; callers therefore pass the results through
    // Clamp32.
    const int64_t kMax = std::numeric_limits<int32_t>::max();
    while ((std::llabs(value) > kMax || std::llabs(close) > kMax || unit > kMax) && unit >= 10) {
        value /= 10;
        close /= 10;
        unit /= 10;
    }
}

// Takes a pointer to a colour member so that the check for a missing style sits in one place;
// without a style the colour is 0xFFFFFF.
uint32_t StyleColor(uint32_t QPVCDisStyleObj::*m) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : 0xFFFFFF;
}
int32_t ReportColor(int32_t QPVCDisStyleObj::*m) {
    return g_pDefStyle ? g_pDefStyle.get()->*m : -1;
}

std::string CodeText(const StockUserInfo& s) {
    return " " + QPVCodeInfoText(s.m_ciStockCode);
}

} // namespace

// One instance serves all report panes, so the column page and character width set through one
// pane hold for the others as well. It is built on the first call.
QPVReportShared& QPVReportSharedState() {
    static QPVReportShared s;
    return s;
}

// ==================================================================== lifecycle

QPVCReportBase::QPVCReportBase(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd) : QPVCBase(rect, pMsgWnd, nullptr) {
    m_rectDisp = rect;
    m_strPageName.CopyStr("上证A股");
    // A valid start page overrides the defaults. An empty name leaves the default page name in
    // place, while the file name is copied even when it is empty.
    if (pMsgWnd && pMsgWnd->m_sStartPage.m_riReportInfo.IsValid()) {
        const QPVReportInfo& ri = pMsgWnd->m_sStartPage.m_riReportInfo;
        m_nReportType = static_cast<uint16_t>(ri.m_nReportType);
        m_nPageItem = ri.m_nPageItem;
        m_nCurReportType = ri.m_nCurReportType;
        if (ri.m_strName && !ri.m_strName->IsEmpty())
            m_strPageName.Copy(ri.m_strName.get());
        if (ri.m_strFileName)
            m_strFileName.Copy(ri.m_strFileName.get());
    }
    SetPageType(0);
    if (g_pDefStyle && g_pDefStyle->m_pParam)
        m_bAscending = static_cast<int8_t>(g_pDefStyle->m_pParam->GetReportAscending());
    InitMetrics();
}

QPVCReportBase::~QPVCReportBase() {
    Delete();
}

void QPVCReportBase::Delete() {
    // The timer callbacks hold a bare this pointer, so they are cancelled before anything they
    // could reach is torn down. The destructor relies on this too.
    m_timers.cancelAll();
    m_theDisplayTimer = {};
    m_tmOpen = {};
    m_pData.clear();
    m_PageInfoT.clear();
    m_nPageNumT = 0;
    m_nRowCount = 0;
    m_nColWidth.clear();
    m_pGridData.Empty();
}

// ==================================================================== rows and pages

std::vector<StockUserInfo> QPVCReportBase::LoadListStocks(bool bRefresh) const {
    // The count calls are made for their effect on the caches: they bring the list up to date as
    // bRefresh asks, and the cache is copied afterwards. A block is read by its file name and
    // takes no notice of bRefresh. Other page kinds give an empty list.
    std::vector<StockUserInfo> out;
    if (IsUserStock()) {
        QPVCMsgWnd::GetUserStock(0, bRefresh);
        out = QPVCMsgWnd::UserStockCache();
    } else if (IsRecent()) {
        QPVCMsgWnd::GetRecentBrowseCount(bRefresh);
        out = QPVCMsgWnd::RecentCache();
    } else if (IsUserBlock()) {
        QPVUserDefineBlock::GetBlockStockUserInfo(m_strFileName.IsEmpty() ? "" : m_strFileName.m_lpszBuffer(),
                                                  &out);
    }
    return out;
}

// Picks its source in the same order as LoadListStocks, so that count and list agree. Whatever is
// neither the user's list nor the recent list is counted as a block, so callers check the page
// kind first, as CutPageT does.
int32_t QPVCReportBase::ListCount() const {
    if (IsUserStock())
        return QPVCMsgWnd::GetUserStock(0, false);
    if (IsRecent())
        return QPVCMsgWnd::GetRecentBrowseCount(false);
    return QPVUserDefineBlock::GetBlockStockCount(m_strFileName.IsEmpty() ? "" : m_strFileName.m_lpszBuffer());
}

// Drops all old rows with their values and keeps m_nRowCount equal to m_pData.size(). Each row
// gets its value slots at once, so the fill code finds them present. A negative count makes an
// empty table. Pointers to rows or their stocks do not survive this call.
void QPVCReportBase::MakeRows(int32_t nCount) {
    m_pData.clear();
    nCount = std::max(nCount, 0);
    m_pData.reserve(static_cast<std::size_t>(nCount));
    for (int32_t i = 0; i < nCount; ++i) {
        auto row = std::make_unique<QPVUserReportData>();
        row->Data(kValueCount);
        m_pData.push_back(std::move(row));
    }
    m_nRowCount = nCount;
}

void QPVCReportBase::ChangeType() {
    if (!m_pMsgWnd)
        return;
    // From here on pushes are ignored until the new page has had its first answer; they would
    // otherwise be applied to rows of the page just left.
    m_cReceiveData = 0;
    m_pMsgWnd->SetAutoPushData(1);
    QPVSetRectEmpty(&m_LineRect);
    RedrawAll();
    if (IsSpacial()) {
        SetSpecialReportType();
        RequestData(nullptr);
        return;
    }
    // Emptying the page table matters even if the new page has as many rows as the old one:
    // CutPageT returns early when row count and page count are unchanged, and would then keep the
    // old active page.
    m_nCurSelT = 0;
    m_nPageNumT = 0;
    m_nActivePage = 0;
    m_PageInfoT.clear();
    QPVReportSharedState().g_cCurColPage = 0;
    m_pCurSelObj = this;
    m_pData.clear();
    m_nRowCount = 0;
    m_nColCount = kColCount;
    // List pages know their stocks beforehand and name them in the ask. A ranking does not, so it
    // starts with one page of blank rows, enough to state a row range; the total in its first
    // answer then sizes the table in CutPageT.
    if (IsUserBlock() || IsUserStock()) {
        const std::vector<StockUserInfo> list = LoadListStocks(IsUserStock());
        MakeRows(static_cast<int32_t>(list.size()));
        for (std::size_t i = 0; i < list.size(); ++i)
            m_pData[i]->Stock = list[i];
    } else if (IsPaiming()) {
        MakeRows(kRowsPerPage);
    }
    InitData();
}

void QPVCReportBase::InitData() {
    if (IsSpacial()) {
        RequestData(nullptr);
        return;
    }
    if (!m_bHeadsMade) {
        static const char* const kHeads[kColCount] = {"名称", "涨幅", "成交", "涨跌", "成交量", "现手", "最高",
                                                      "最低", "买入", "卖出", "开盘", "昨收", "代码"};
        for (int i = 0; i < kColCount; ++i)
            m_strHeadName[static_cast<std::size_t>(i)].CopyStr(kHeads[i]);
        m_bHeadsMade = true;
    }
    ChangeSortHeader();
    // With a character width of 8 the first four columns get 60, 102, 72 and 70, and the remaining
    // ones 56 each, before AutoScaleColWidth adjusts them.
    const int32_t w = QPVReportSharedState().OneCharWidth;
    m_nColWidth = {60, 110 - w, 80 - w, 70};
    m_nColWidth.resize(kColCount, 7 * w);
    AutoScaleColWidth();
    QPVReportShared& s = QPVReportSharedState();
    // The column page is shared between panes and may lie past the end for this one. The floor of
    // 0 keeps a page count of 0 from giving index -1.
    if (s.g_cCurColPage >= s.g_cColPageCount)
        s.g_cCurColPage = static_cast<int8_t>(std::max(0, s.g_cColPageCount - 1));
    CutPageT(0);
}

// Settles the row count, rebuilds the rows if it changed and then the page table. List pages count
// their own list and ignore nTotal; a ranking takes nTotal when it is positive. A changed count
// discards all row values, so this has to run before an answer is written into the rows.
void QPVCReportBase::CutPageT(int32_t nTotal) {
    int32_t nRows = m_nRowCount;
    if (IsUserBlock() || IsUserStock())
        nRows = ListCount();
    else if (nTotal > 0 && m_nReportType != kFixedCount)
        nRows = nTotal;
    const bool bCountChanged = nRows != m_nRowCount;
    if (bCountChanged) {
        MakeRows(nRows);
        // A list page keeps its stocks: the asks name them.
        if (IsUserBlock() || IsUserStock()) {
            const std::vector<StockUserInfo> list = LoadListStocks(false);
            for (std::size_t i = 0; i < list.size() && i < m_pData.size(); ++i)
                m_pData[i]->Stock = list[i];
        }
    }
    m_nMaxRowNum = kRowsPerPage;
    // Rounds up so that a partly filled last page counts. If a page held 20 rows, 41 rows would
    // give (41 + 19) / 20 = 3 pages: rows 0 to 19, 20 to 39, and 40 alone. An invalid display
    // rectangle or no rows gives no pages.
    const int32_t nPages =
        (QPVIsRectUnValid(&m_rectDisp) || m_nRowCount <= 0) ? 0 : (m_nRowCount + kRowsPerPage - 1) / kRowsPerPage;
    if (!m_pGridData.IsValid() || m_pGridData.GetMnRow() != kRowsPerPage || m_pGridData.GetMnCol() != kColCount)
        m_pGridData.InitSize(kRowsPerPage, kColCount);
    // Nothing changed, so the active page and the selection stay as they are. Without this return
    // each repeated ranking answer would rebuild the table.
    if (!bCountChanged && nPages == m_nPageNumT && static_cast<int32_t>(m_PageInfoT.size()) == nPages)
        return;
    m_nPageNumT = nPages;
    m_PageInfoT.assign(static_cast<std::size_t>(nPages), PAGEINFO{0, 0});
    for (int32_t i = 0; i < nPages; ++i) {
        m_PageInfoT[static_cast<std::size_t>(i)].first = static_cast<int16_t>(i * kRowsPerPage);
        m_PageInfoT[static_cast<std::size_t>(i)].last =
            static_cast<int16_t>(std::min(i * kRowsPerPage + kRowsPerPage - 1, m_nRowCount - 1));
    }
    // The active page follows the selected row, so a changed total leaves the user on the same
    // page as long as that row still exists. Otherwise the table goes back to page 0 and its first
    // row.
    m_nActivePage = 0;
    bool bFound = false;
    for (int32_t i = 0; i < nPages; ++i) {
        const PAGEINFO& p = m_PageInfoT[static_cast<std::size_t>(i)];
        if (m_nCurSelT >= p.first && m_nCurSelT <= p.last) {
            m_nActivePage = i;
            bFound = true;
            break;
        }
    }
    if (!bFound)
        m_nCurSelT = nPages > 0 ? m_PageInfoT[0].first : 0;
}

bool QPVCReportBase::HasActivePage() const {
    return m_nActivePage >= 0 && m_nActivePage < m_nPageNumT &&
           static_cast<std::size_t>(m_nActivePage) < m_PageInfoT.size();
}

// The result points into m_PageInfoT and is null when there is no active page. CutPageT reassigns
// that table, so fetch the pointer again after calling it. Both first and last belong to the page.
const PAGEINFO* QPVCReportBase::ActivePage() const {
    return HasActivePage() ? &m_PageInfoT[static_cast<std::size_t>(m_nActivePage)] : nullptr;
}

void QPVCReportBase::SelectFirstRowOfPage() {
    if (const PAGEINFO* pg = ActivePage())
        m_nCurSelT = pg->first;
    QPVSetRectEmpty(&m_LineRect);
    DrawCursorLine(m_nCurSelT, nullptr);
}

// Switches the pane to another page. A missing name or a page item of -1 keeps the present value,
// but a missing file name clears it, so that no block file of the previous page is read.
// RelabelMarketHeads comes last because InitData, reached through ChangeType, writes the default
// heads on its first run and would overwrite the labels.
void QPVCReportBase::LoadReportInfo(const QPVReportInfo* pInfo, int32_t /*nMode*/) {
    if (!pInfo)
        return;
    SetPageType(pInfo->m_nPageType);
    m_nReportType = static_cast<uint16_t>(pInfo->m_nReportType);
    if (pInfo->m_strName && !pInfo->m_strName->IsEmpty())
        m_strPageName.Copy(pInfo->m_strName.get());
    if (pInfo->m_nPageItem != -1)
        m_nPageItem = pInfo->m_nPageItem;
    if (pInfo->m_strFileName && !pInfo->m_strFileName->IsEmpty())
        m_strFileName.Copy(pInfo->m_strFileName.get());
    else
        m_strFileName.Empty();
    SetReportType(pInfo->m_nCurReportType);
    ChangeType();
    RelabelMarketHeads();
}

// Shorter way in for a market page: page type 1 is fixed and the report type is the market itself.
// Names, page item and file name follow the same keep-or-clear rules as in LoadReportInfo.
void QPVCReportBase::Load(uint16_t nMarket, const QPVCHqDataBuffer* strName, int16_t nPageItem,
                          const QPVCHqDataBuffer* strFileName) {
    SetPageType(1);
    m_nReportType = nMarket;
    if (strName && !strName->IsEmpty())
        m_strPageName.Copy(strName);
    if (nPageItem != -1)
        m_nPageItem = nPageItem;
    if (strFileName && !strFileName->IsEmpty())
        m_strFileName.Copy(strFileName);
    else
        m_strFileName.Empty();
    ChangeType();
    RelabelMarketHeads();
}

// ==================================================================== asks

std::vector<char> QPVCReportBase::BuildReportAsk(uint16_t nType, int nPacketIndex) const {
    const PAGEINFO* pg = ActivePage();
    if (!pg)
        return {};
    // The packet holds the type at 0, the sequence byte at 2, the key at 4, the count at 16 and
    // then one 8-byte slot per code from 20 on. For 20 rows that is 28 + 160 = 188 bytes, with the
    // last 8 left zero.
    const int32_t n = pg->last - pg->first + 1;
    if (n <= 0)
        return {};
    std::vector<char> b(28 + 8 * static_cast<std::size_t>(n), '\0');
    Put<uint16_t>(b, 0, nType);
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nPacketIndex));
    Put<int32_t>(b, 4, nType == RT_AUTOPUSH_ASK && IsPaiming() ? 0 : GetKey());
    Put<int16_t>(b, 16, static_cast<int16_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const std::size_t r = static_cast<std::size_t>(pg->first + i);
        // A row with no data still takes its slot, with an empty code. Skipping it would shift the
        // codes after it, and OnReportData assigns the answer's records to rows by position.
        const CodeInfo code = r < m_pData.size() ? m_pData[r]->Stock.m_ciStockCode : CodeInfo{};
        std::memcpy(b.data() + 20 + 8 * static_cast<std::size_t>(i), &code, sizeof(code));
    }
    return b;
}

// Asks for a range of places in the ranking, not for named stocks. The usual packet is 20 + 8 * 3
// = 44 bytes; a block ranking needs 20 + 8 * 68 = 564 to hold the file name. Returns an empty
// packet, which callers treat as nothing to send, when there is no active page or no ranking
// column for the page item.
std::vector<char> QPVCReportBase::BuildPaimingAsk(int nPacketIndex) const {
    const PAGEINFO* pg = ActivePage();
    if (!pg)
        return {};
    const int32_t nCol = QPVPaimingItem::GetPaimingCol(m_nPageItem, m_nReportType);
    if (nCol == -1)
        return {};
    const bool bBlock = m_nReportType == kBlockRanking;
    const int16_t nSize = bBlock ? 68 : 3;
    std::vector<char> b(20 + 8 * static_cast<std::size_t>(nSize), '\0');
    Put<uint16_t>(b, 0, RT_RANKING);
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nPacketIndex));
    Put<int32_t>(b, 4, GetKey());
    Put<int16_t>(b, 16, nSize);
    Put<uint16_t>(b, 20, m_nReportType);
    Put<uint16_t>(b, 22, static_cast<uint16_t>(pg->first));
    Put<uint16_t>(b, 24, static_cast<uint16_t>(pg->last - pg->first + 1));
    // The flag is reversed on the wire: 1 asks for descending order, 0 for ascending.
    Put<uint8_t>(b, 26, m_bAscending == 0 ? 1 : 0);
    Put<uint32_t>(b, 28, static_cast<uint32_t>(nCol));
    if (bBlock) {
        Put<uint16_t>(b, 32, 5);
        // The page name is kept as UTF-8 but sent as GBK. At most 32 bytes of name and ending go
        // in, at offsets 40 to 71; a shorter name is followed by the zeros the buffer was made
        // with.
        QPVCHqDataBuffer name;
        if (!m_strPageName.IsEmpty())
            ChangeUTF8ToGBK(m_strPageName.m_lpszBuffer(), m_strPageName.GetLength(), &name);
        std::string file = name.IsEmpty() ? std::string() : std::string(name.m_lpszBuffer());
        file += ".blk";
        std::memcpy(b.data() + 40, file.data(), std::min<std::size_t>(file.size(), 32));
    }
    return b;
}

// BuildReportAsk clears the key of a push ask only on ranking pages. Writing 0 here gives list
// pages the same form, and an empty packet is passed on untouched.
std::vector<char> QPVCReportBase::GetCurStockAutoPush(int nPacketIndex) const {
    std::vector<char> b = BuildReportAsk(RT_AUTOPUSH_ASK, nPacketIndex);
    if (!b.empty())
        Put<int32_t>(b, 4, 0);
    return b;
}

void QPVCReportBase::GetPaimingCommData(int nPacketIndex, std::vector<std::vector<char>>* ayReqData,
                                        std::vector<int32_t>* ayReqLen) const {
    std::vector<char> b = GetCurStockAutoPush(nPacketIndex);
    if (b.empty() || !ayReqData)
        return;
    // The length is taken before the packet is moved away, after which b no longer holds it. The
    // length list is optional.
    if (ayReqLen)
        ayReqLen->push_back(static_cast<int32_t>(b.size()));
    ayReqData->push_back(std::move(b));
}

int QPVCReportBase::RequestData(const StockUserInfo* /*pStock*/) {
    m_cReceiveData = 0;
    if (m_pMsgWnd)
        m_pMsgWnd->SetAutoPushData(1);
    // The packet has one byte for the sequence number, so the counter is cut to that width here;
    // the value later compared with the answer is then the one that was sent.
    const int nIndex = static_cast<uint8_t>(QPVPacketIndex(1));
    return GetRequestData(nullptr, nIndex, nullptr, nullptr, nullptr, true);
}

int QPVCReportBase::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                                   std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                                   std::vector<const StockUserInfo*>* ayStock) {
    return GetRequestData(pStock, nPacketIndex, ayReqData, ayReqLen, ayStock, false);
}

int QPVCReportBase::GetRequestData(const StockUserInfo*, int nPacketIndex,
                                   std::vector<std::vector<char>>* ayReqData, std::vector<int32_t>* ayReqLen,
                                   std::vector<const StockUserInfo*>*, bool bSend) {
    // Works in two modes. With bSend the asks go out through the window; otherwise they are
    // appended to the caller's arrays, which must both be given, and the caller sends them. A
    // result of 1 says that an ask was built, 0 that the page has nothing to ask for.
    if (!m_pMsgWnd || !HasActivePage())
        return 0;
    if (!bSend && (!ayReqData || !ayReqLen))
        return 0;
    // Called in both modes, before the packet leaves, so that OnUpdateData also recognises the
    // answer to an ask that the caller sends.
    auto remember = [&] {
        m_cLastIndex = static_cast<uint8_t>(nPacketIndex);
        m_bHaveAsked = true;
    };
    if (IsUserStock() || IsUserBlock()) {
        SelectFirstRowOfPage();
        std::vector<char> ask = BuildReportAsk(RT_REPORT_DATA, nPacketIndex);
        if (ask.empty())
            return 0;
        remember();
        if (!bSend) {
            ayReqLen->push_back(static_cast<int32_t>(ask.size()));
            ayReqData->push_back(std::move(ask));
            return 1;
        }
        std::vector<std::vector<char>> ay;
        // The ask is copied here and not moved, because the push ask below reuses it: same codes,
        // key and sequence byte, with just the type field rewritten. Both then travel in one
        // packet.
        ay.push_back(ask);
        if (g_pDefStyle && g_pDefStyle->m_nAutoPush) {
            Put<uint16_t>(ask, 0, RT_AUTOPUSH_ASK);
            ay.push_back(std::move(ask));
        }
        int32_t nLen = 28;
        const std::vector<char> pack = QPVCCommMsgBase::GetUnionPack(ay, &nLen);
        if (!pack.empty()) {
            m_pMsgWnd->StarProcess();
            m_pMsgWnd->SendData(pack.data(), static_cast<int32_t>(pack.size()));
            m_cSendAutoPush = 1;
        }
        return 1;
    }
    if (IsPaiming()) {
        std::vector<char> ask = BuildPaimingAsk(nPacketIndex);
        if (ask.empty())
            return 0;
        remember();
        if (!bSend) {
            ayReqLen->push_back(static_cast<int32_t>(ask.size()));
            ayReqData->push_back(std::move(ask));
            return 1;
        }
        // The stocks of a ranking page are unknown until its answer arrives, so no push ask can be
        // sent yet. Setting 0 drops pushes still coming in for the previous page and lets
        // OnUpdateData send one new push ask once the rows have codes.
        m_cSendAutoPush = 0;
        m_pMsgWnd->StarProcess();
        m_pMsgWnd->SendData(ask.data(), static_cast<int32_t>(ask.size()));
        return 1;
    }
    return 0;
}

// ==================================================================== answers

int QPVCReportBase::OnUpdateData(const char* pData, int32_t nLen) {
    if (m_PageInfoT.empty() || !pData || nLen < 0)
        return 0;
    DataHead head;
    if (!QPVReadDataHead(pData, static_cast<std::size_t>(nLen), head))
        return 0;
    // Pushes are not matched by key or sequence byte. They count only if a push ask is out and the
    // page has had its answer, since they update rows already filled and are found by stock code.
    // State 2 is set before the view reloads, so that SetCell marks the changed cells.
    if (head.m_nType == RT_AUTOPUSH_ASK) {
        int32_t nCount = 0;
        if (!Get(pData, nLen, 16, nCount) || !m_cSendAutoPush || !m_cReceiveData || nCount <= 0)
            return 0;
        m_cSendAutoPush = 2;
        UpdateAutoPaiming(pData, nLen);
        LoadDataToView();
        return 1;
    }
    // Only the answer to this pane's own last ask: its key and the sequence
    // byte it wrote, whatever other asks advanced the process-wide counter since.
    if (!m_bHaveAsked || head.m_nIndex != m_cLastIndex || head.m_lKey != GetKey())
        return 0;
    if (head.m_nType == RT_REPORT_DATA && (IsUserStock() || IsUserBlock())) {
        m_cReceiveData = 1;
        OnReportData(pData, nLen);
        if (m_pMsgWnd)
            m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, IsUserStock() ? 3 : IsRecent() ? 5 : 4, 0);
        LoadDataToView();
        RedrawAll();
        return 1;
    }
    if (head.m_nType == RT_RANKING && IsPaiming()) {
        m_cReceiveData = 1;
        OnPaimingData(pData, nLen);
        startTimer(kRankingRedraw, 0, true);
        // The rows now carry the codes of the ranked stocks, so the push ask can name them. It
        // goes out once per page request, as the state moves from 0 to 1. Its new sequence byte is
        // not stored in m_cLastIndex, because pushes are not checked against it.
        if (g_pDefStyle && g_pDefStyle->m_nAutoPush && m_cSendAutoPush == 0 && m_pMsgWnd) {
            std::vector<std::vector<char>> ay;
            GetPaimingCommData(static_cast<uint8_t>(QPVPacketIndex(1)), &ay, nullptr);
            int32_t nPack = 0;
            const std::vector<char> pack = QPVCCommMsgBase::GetUnionPack(ay, &nPack);
            if (!pack.empty()) {
                m_pMsgWnd->SendData(pack.data(), static_cast<int32_t>(pack.size()));
                m_cSendAutoPush = 1;
            }
        }
        if (m_pMsgWnd)
            m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 2, 0);
        LoadDataToView();
        return 1;
    }
    if (head.m_nType == RT_FIND_CODE_REDRAW && IsPaiming()) {
        RedrawAll();
        RedrawAll();
        return 1;
    }
    RedrawAll();
    return 1;
}

void QPVCReportBase::OnReportData(const char* pData, int32_t nLen) {
    int16_t n = 0;
    const PAGEINFO* pg = ActivePage();
    if (!pg || !Get(pData, nLen, 16, n) || n <= 0)
        return;
    QPVCommRealReader reader(pData, static_cast<std::size_t>(nLen), 20, n);
    QPVCommRealRecord rec;
    // The index counts records, not filled rows: a record without a code leaves its row as it was
    // but still uses up its position, so the records after it stay aligned with the codes in the
    // ask.
    for (int32_t i = 0; reader.Next(rec); ++i) {
        const int32_t nRow = pg->first + i;
        if (nRow > pg->last || rec.m_ciStockCode.m_cCodeType == 0)
            continue;
        UpdataRow(rec, nRow);
    }
}

void QPVCReportBase::UpdataRow(const QPVCommRealRecord& rec, int32_t nDataPos) {
    if (nDataPos < 0 || nDataPos >= static_cast<int32_t>(m_pData.size()))
        return;
    QPVUserReportData& row = *m_pData[static_cast<std::size_t>(nDataPos)];
    // The start-up tables give no record by code here, so the row keeps the
    // list's name and takes only the code and the previous close.
    row.Stock.m_ciStockCode = rec.m_ciStockCode;
    row.Stock.m_lPrevClose = static_cast<int32_t>(rec.m_othData.m_lPreClose);
    if (row.GetValueCount() < kValueCount)
        row.Data(kValueCount);
    SetRealTimeValues(row.pValue(), rec, true);
}

// Push update of a row already matched by code. Code and name stay, and passing false keeps the
// server's sort value in slot 22, which a few ranking figures depend on because they cannot be
// worked out from live prices.
void QPVCReportBase::UpdataPaimingRow(const QPVCommRealRecord& rec, int32_t nPos) {
    if (nPos < 0 || nPos >= static_cast<int32_t>(m_pData.size()) || rec.m_ciStockCode.m_cCodeType == 0)
        return;
    QPVUserReportData& row = *m_pData[static_cast<std::size_t>(nPos)];
    row.Stock.m_lPrevClose = static_cast<int32_t>(rec.m_othData.m_lPreClose);
    if (row.GetValueCount() < kValueCount)
        row.Data(kValueCount);
    SetRealTimeValues(row.pValue(), rec, false);
}

bool QPVCReportBase::SetRealTimeValues(int32_t* v, const QPVCommRealRecord& rec, bool bSortValue) {
    if (!v)
        return false;
    // Slot layout, shared with FillRowCells and GetPaimingCalData: 0 to 2 latest price, 3 total
    // volume, 4 current volume, 5 high, 6 low, 7 bid, 8 ask, 9 open, 10 the volume divisor, 11
    // amount or open interest, 12 to 21 book volumes, 22 sort value, 23 previous close. Slot 21
    // holds the previous settlement for futures. Changing a slot here means changing its readers
    // too.
    const uint16_t c = rec.m_ciStockCode.m_cCodeType;
    const StockOtherData& oth = rec.m_othData;
    auto common = [&](int32_t newPrice, int32_t total, int32_t maxP, int32_t minP, int32_t open) {
        v[0] = v[1] = v[2] = newPrice;
        v[3] = total;
        v[4] = static_cast<int32_t>(oth.m_lCurrent);
        v[5] = maxP;
        v[6] = minP;
        v[9] = open;
        for (int i = 12; i <= 21; ++i)
            v[i] = 0;
    };
    // Indexes share the stock kind, so they must be tested before the plain stock branch, which
    // would read the record through the wrong layout. They have no bid or ask, hence the zeros in
    // slots 7 and 8.
    if (Kind(c) == QuoteMarketCode::Stock && MakeIndexMarket(c)) {
        const HqIndexRealTime& d = rec.m_share.m_indData;
        common(d.m_lNewPrice, static_cast<int32_t>(d.m_lTotal), d.m_lMaxPrice, d.m_lMinPrice, d.m_lOpen);
        v[7] = v[8] = 0;
        v[10] = d.m_nHand;
        v[11] = FloatToInt(d.m_fAvgPrice);
        v[12] = static_cast<int32_t>(d.m_lBuyCount);
        v[15] = static_cast<int32_t>(d.m_lSellCount);
    } else if (Kind(c) == QuoteMarketCode::Stock) {
        const HqStockRealTime& d = rec.m_share.m_nowData;
        common(d.m_lNewPrice, static_cast<int32_t>(d.m_lTotal), d.m_lMaxPrice, d.m_lMinPrice, d.m_lOpen);
        v[7] = d.m_lBuyPrice1;
        v[8] = d.m_lSellPrice1;
        v[10] = d.m_nHand;
        v[11] = FloatToInt(d.m_fAvgPrice);
        // The order is fixed by the slots: buys 1 to 3 go to 12 to 14, sells 1 to 3 to 15 to 17,
        // buys 4 and 5 to 18 and 19, sells 4 and 5 to 20 and 21. The order imbalance in
        // GetPaimingCalData adds up the sides by these positions.
        const uint32_t counts[] = {d.m_lBuyCount1,  d.m_lBuyCount2, d.m_lBuyCount3,
                                   d.m_lSellCount1, d.m_lSellCount2, d.m_lSellCount3,
                                   d.m_lBuyCount4,  d.m_lBuyCount5, d.m_lSellCount4, d.m_lSellCount5};
        for (int i = 0; i < 10; ++i)
            v[12 + i] = static_cast<int32_t>(counts[i]);
    } else if (IsFuturesKind(c)) {
        const HqQHRealTime& d = rec.m_share.m_qhData;
        common(d.m_lNewPrice, static_cast<int32_t>(d.m_lTotal), d.m_lMaxPrice, d.m_lMinPrice, d.m_lOpen);
        v[7] = d.m_lBuyPrice1;
        v[8] = d.m_lSellPrice1;
        v[10] = d.m_nHand;
        v[11] = d.m_lChiCangLiang;
        v[12] = d.m_lBuyCount1;
        v[15] = d.m_lSellCount1;
        v[21] = d.m_lPreJieSuanPrice;
    } else if (IsForex(c)) {
        const HqWHRealTime& d = rec.m_share.m_whData;
        common(d.m_lNewPrice, 0, d.m_lMaxPrice, d.m_lMinPrice, d.m_lOpen);
        v[7] = d.m_lBuyPrice;
        v[8] = d.m_lSellPrice;
        v[10] = 0;
        v[11] = 0;
    } else {
        return false; // Hong Kong and others: the row keeps its values
    }
    if (bSortValue)
        v[22] = oth.m_lSortValue;
    v[23] = static_cast<int32_t>(oth.m_lPreClose);
    return true;
}

void QPVCReportBase::SetPaimingValues(QPVUserReportData* pRow, const PaimingRecord& r) {
    if (!pRow)
        return;
    // Starting from a zeroed record clears whatever the row still held for the stock that had this
    // place before; a ranking answer may put a different stock in any row.
    StockUserInfo s{};
    s.m_ciStockCode = r.m_ciStockCode;
    std::memcpy(s.m_cStockName, r.m_cStockName, sizeof(s.m_cStockName));
    s.m_lPrevClose = r.m_lPrevClose;
    pRow->Stock = s;
    if (pRow->GetValueCount() < kValueCount)
        pRow->Data(kValueCount);
    int32_t* v = pRow->pValue();
    const uint16_t c = r.m_ciStockCode.m_cCodeType;
    const bool bForex = IsForex(c);
    const bool bIndex = Kind(c) == QuoteMarketCode::Stock && MakeIndexMarket(c);
    v[0] = v[1] = v[2] = r.m_lNewPrice;
    v[3] = bForex ? 0 : static_cast<int32_t>(r.m_lTotal);
    v[4] = bForex ? 0 : r.m_lCurrent;
    v[5] = r.m_lMaxPrice;
    v[6] = r.m_lMinPrice;
    v[7] = bIndex ? 0 : r.m_lBuyPrice;
    v[8] = bIndex ? 0 : r.m_lSellPrice;
    v[9] = r.m_lOpen;
    v[10] = QPVCMsgWnd::GetStockHand2(&r.m_ciStockCode,
                                      Kind(c) == QuoteMarketCode::Stock ? static_cast<int16_t>(r.m_nHand) : 0);
    v[11] = FloatToInt(r.m_fAvgPrice);
    // A ranking record has no book, so these slots are cleared instead of keeping the volumes of
    // the row's previous stock.
    for (int i = 12; i <= 20; ++i)
        v[i] = 0;
    // A futures row's reference is its previous settlement, which the ranking
    // record carries as its previous close; the current volume is no price.
    v[21] = Kind(c) == QuoteMarketCode::Futures ? r.m_lPrevClose : 0;
    v[22] = r.m_lSortValue;
    v[23] = r.m_lPrevClose;
}

void QPVCReportBase::OnPaimingData(const char* pData, int32_t nLen) {
    int16_t n = 0, nTotal = 0;
    if (!Get(pData, nLen, 16, n) || n <= 0 || !Get(pData, nLen, 18, nTotal))
        return;
    // The total comes with the answer, so the table is resized before the records are written;
    // doing it afterwards would throw them away. The page pointer is fetched after this step
    // because CutPageT rebuilds the table it points into.
    if (nTotal > 0 && nTotal != m_nRowCount)
        CutPageT(nTotal);
    const PAGEINFO* pg = ActivePage();
    if (!pg)
        return;
    SelectFirstRowOfPage();
    const int32_t nRecords = QPVBoundedCount(static_cast<std::size_t>(nLen), 20, n, sizeof(PaimingRecord));
    for (int32_t i = 0; i < nRecords; ++i) {
        const int32_t nRow = pg->first + i;
        // The rows end here or at the first record without a code, whichever comes first. Unlike
        // in OnReportData, an empty code ends the list and is not skipped.
        if (nRow > pg->last || nRow >= static_cast<int32_t>(m_pData.size()))
            break;
        PaimingRecord r;
        if (!Get(pData, nLen, 20 + sizeof(PaimingRecord) * static_cast<std::size_t>(i), r) ||
            r.m_ciStockCode.m_cCodeType == 0)
            break;
        SetPaimingValues(m_pData[static_cast<std::size_t>(nRow)].get(), r);
    }
    RedrawAll();
}

void QPVCReportBase::UpdateAutoPaiming(const char* pData, int32_t nLen) {
    int32_t nCount = 0;
    const PAGEINFO* pg = ActivePage();
    if (!Get(pData, nLen, 16, nCount) || nCount <= 0 || !pg || !m_cSendAutoPush)
        return;
    QPVCommRealReader reader(pData, static_cast<std::size_t>(nLen), 20, nCount);
    QPVCommRealRecord rec;
    bool bChanged = false;
    while (reader.Next(rec)) {
        // A push may hold the stocks in any order, so rows are looked up by code. Stocks not on
        // the active page are passed over. The + 1 turns the page's last row into the exclusive
        // end that the search expects.
        const int32_t nPos = FindRealtimeRow(&rec.m_ciStockCode, pg->first, pg->last + 1);
        if (nPos < 0)
            continue;
        UpdataPaimingRow(rec, nPos);
        bChanged = true;
    }
    if (!bChanged)
        return;
    // Only a ranking is put in order again after new prices; list pages keep the order of their
    // list.
    if (IsPaiming())
        SortPaimingRow(pg->first, pg->last + 1);
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(m_rectDisp);
}

// Searches rows nStar up to but not including nEnd, after cutting the range to the rows that
// exist. The first match wins, and -1 means not found or no code given.
int32_t QPVCReportBase::FindRealtimeRow(const CodeInfo* pCode, int32_t nStar, int32_t nEnd) const {
    if (!pCode)
        return -1;
    nEnd = std::min(nEnd, static_cast<int32_t>(m_pData.size()));
    for (int32_t i = std::max(nStar, 0); i < nEnd; ++i)
        if (QPVComCodeInfo(&m_pData[static_cast<std::size_t>(i)]->Stock.m_ciStockCode, pCode) == 0)
            return i;
    return -1;
}

// ==================================================================== ranking arithmetic

int32_t QPVCReportBase::GetPaimingCalData(const QPVUserReportData* pRow, int64_t* nUnit, int16_t* nDecimal,
                                          int64_t* lClose, int64_t* nValue, bool bSaveSort) const {
    // Works out the figure a ranking is ordered by. The caller must fill all four outputs first:
    // unit and close are also inputs, and on a return of 0 (no price yet, or an unknown item) they
    // keep the caller's values. Other results are the format mask for LongToString. With bSaveSort
    // the server's value in slot 22 is used, otherwise the figure is computed from the live slots.
    if (!pRow || !pRow->pValue() || pRow->GetValueCount() < kValueCount || !nUnit || !nDecimal || !lClose ||
        !nValue)
        return 0;
    const int32_t* v = pRow->pValue();
    if (v[0] == 0)
        return 0;
    const uint16_t c = pRow->Stock.m_ciStockCode.m_cCodeType;
    const int sub = c & QuoteMarketCode::SubTypeMask;
    auto server = [&](int64_t unit) {
        *nValue = v[22];
        *nUnit = unit;
        *lClose = 0;
        *nDecimal = 2;
    };
    const bool bPlainStock = Kind(c) == QuoteMarketCode::Stock && !MakeIndexMarket(c);
    switch (m_nPageItem) {
    // Example: latest 1050 and close 1000 give (1050 - 1000) * 100 = 5000 with unit 1000, so 5
    // percent. The close serves as divisor and is then set to 0, since the difference has already
    // been taken.
    case 0: // change in percent
        if (bSaveSort) {
            server(1000);
        } else if (*lClose == 0 || v[1] == 0) {
            *nValue = 0;
        } else {
            *nValue = (static_cast<int64_t>(v[1]) - *lClose) * 100;
            *nUnit = *lClose;
            *lClose = 0;
            *nDecimal = 2;
        }
        return 69;
    // Example: high 1080, low 1020 and close 1000 give 60 * 100 = 6000 over 1000, so 6 percent.
    case 1: // amplitude
        if (bSaveSort) {
            server(100);
        } else if (*lClose == 0) {
            *nValue = 0;
        } else {
            *nValue = (static_cast<int64_t>(v[5]) - v[6]) * 100;
            *nUnit = *lClose;
            *lClose = 0;
            *nDecimal = 2;
        }
        return 65;
    case 2: // volume
        *nValue = bSaveSort ? v[22] : v[3];
        *nUnit = v[10];
        // Futures may carry no divisor in slot 10. A unit of 1 then shows the volume undivided and
        // avoids a zero unit, for which GetSortColData would return key 0.
        if (!bSaveSort && v[10] == 0 && IsFuturesKind(c))
            *nUnit = 1;
        *lClose = 0;
        *nDecimal = 0;
        return 17;
    case 3: // volume ratio
        if (bSaveSort) {
            server(100);
        } else if (pRow->Stock.m_l5DayVol != 0) {
            // Adding 1 to the time keeps the divisor above zero at time 0, which is also assumed
            // when there is no window. The products are formed as doubles because they outgrow 32
            // bits, and the cap of 9.2e18 keeps the cast within 64 bits.
            const uint64_t t = m_pMsgWnd ? m_pMsgWnd->m_othData.m_nTimeOld : 0;
            const double num = static_cast<double>(v[3]) * static_cast<double>(v[10]) * 240.0;
            const double den = static_cast<double>(pRow->Stock.m_l5DayVol) * static_cast<double>(t + 1);
            const float q = static_cast<float>(num / den) + 0.5f;
            *nValue = static_cast<int64_t>(std::min<double>(q, 9.2e18));
            *nUnit = static_cast<int64_t>(v[10]) * v[10];
            *lClose = 0;
            *nDecimal = 2;
        } else {
            *nValue = 0;
        }
        return 65;
    // Slot 11 means open interest for futures, shown as a whole number, and an amount for the
    // rest, shown in units of 10000: 1234567 is divided to 123.4567 and displayed with two
    // decimals.
    case 4: // amount, or open interest
        if (bSaveSort) {
            server(1);
        } else if (IsFuturesKind(c)) {
            *nValue = v[11];
            *nUnit = 1;
            *lClose = 0;
            *nDecimal = 0;
        } else {
            *nValue = v[11];
            *nUnit = 10000;
            *lClose = 0;
            *nDecimal = 2;
        }
        return IsFuturesKind(c) ? 16 : 65;
    case 5: { // order imbalance
        if (bSaveSort) {
            server(100);
            return 69;
        }
        // The first term is widened so that the sums run in 64 bits. Example: 300 on the buy side
        // and 100 on the sell side give 200 * 100 over 400, so 50; sells alone give -100.
        const int64_t buys = static_cast<int64_t>(v[12]) + v[13] + v[14] + v[18] + v[19];
        const int64_t sells = static_cast<int64_t>(v[15]) + v[16] + v[17] + v[20] + v[21];
        if (buys + sells != 0) {
            *nValue = (buys - sells) * 100;
            *nUnit = buys + sells;
        } else {
            *nValue = 0; // no book: no figure
        }
        *lClose = 0;
        *nDecimal = 2;
        return 69;
    }
    // There is no live formula for this item, so slot 22 is used in both modes, and a push does
    // not move the row. Indexes, other markets and the excluded subtype get 0.
    case 6: // turnover rate
        *nValue = (bPlainStock && sub != QuoteMarketCode::SubHand1) ? v[22] : 0;
        *nUnit = 1000000;
        *lClose = 0;
        *nDecimal = 2;
        return 69;
    case 7:
    case 4104:
        *nValue =
            (bPlainStock && sub != QuoteMarketCode::SubHand1 && sub != QuoteMarketCode::SubWarrant) ? v[22] : 0;
        *nUnit = 1000;
        *lClose = 0;
        *nDecimal = 2;
        return 65;
    default:
        return 0;
    }
}

// Turns the ranking figure into one signed number. Example: latest 950 and close 1000 give value
// -5000, unit 1000 and close 0, so the key is -5. If the item yields no figure, the seeds remain
// and the key is the latest price over its unit, negative when it is below the close. A zero value
// or a unit that is not positive gives 0.
double QPVCReportBase::GetSortColData(const QPVUserReportData* pRow) const {
    if (!pRow || !pRow->pValue() || pRow->GetValueCount() < kValueCount)
        return 0;
    const int32_t* v = pRow->pValue();
    const uint16_t c = pRow->Stock.m_ciStockCode.m_cCodeType;
    int64_t unit = std::max<int32_t>(1, QPVCMsgWnd::GetStockPriceUnit(c));
    // The decimals only shape a text; the key does not need them.
    int16_t dec = 2;
    // Futures are measured against the previous settlement in slot 21. Open fund codes are kept
    // out of that case and use the previous close.
    int64_t close = (Kind(c) == QuoteMarketCode::Futures && !IsOpenFund(c)) ? v[21] : v[23];
    int64_t value = v[2];
    GetPaimingCalData(pRow, &unit, &dec, &close, &value, false);
    if (value == 0 || unit <= 0)
        return 0;
    const double key = static_cast<double>(std::llabs(value)) / static_cast<double>(unit);
    return value < close ? -key : key;
}

void QPVCReportBase::SortPaimingRow(int32_t nFirst, int32_t nEnd) {
    nFirst = std::max(nFirst, 0);
    nEnd = std::min(nEnd, static_cast<int32_t>(m_pData.size()));
    if (nEnd - nFirst <= 1 || !m_cSendAutoPush)
        return;
    // Rows without an opening price get this key, below the real figures, so a descending page
    // lists them last and an ascending one first.
    constexpr double kMissing = -2147483647.0;
    std::vector<QPVReportSortEntry> entries;
    entries.reserve(static_cast<std::size_t>(nEnd - nFirst));
    bool bAllOpen = true, bAllFlat = true;
    for (int32_t i = nFirst; i < nEnd; ++i) {
        QPVUserReportData* row = m_pData[static_cast<std::size_t>(i)].get();
        const bool bOpen = row->pValue() && row->GetValueCount() >= kValueCount && row->pValue()[9] != 0;
        const double key = bOpen ? GetSortColData(row) : kMissing;
        bAllOpen = bAllOpen && bOpen;
        bAllFlat = bAllFlat && std::fabs(key) <= 1e-5;
        entries.push_back({row, key});
    }
    // Nothing to order while no row has a figure yet.
    if (bAllOpen && bAllFlat)
        return;
    // The sort works on raw records, so it is given the record size, the byte offset of the key
    // and the first and last index, the last one included.
    QuickSortInfo info{entries.data(), static_cast<int16_t>(sizeof(QPVReportSortEntry)),
                       static_cast<int16_t>(offsetof(QPVReportSortEntry, dKey)), QPVKeyDouble, 0,
                       static_cast<int32_t>(entries.size()) - 1};
    if (m_bAscending)
        QPVQuickSortAscend(&info);
    else
        QPVQuickSortDescend(&info);
    // All rows give up ownership before any pointer is put back. Resetting the slots one by one
    // while they still owned rows would delete rows that are due in a later slot. The entries hold
    // each row once, so afterwards each has a single owner again.
    for (int32_t i = nFirst; i < nEnd; ++i)
        (void)m_pData[static_cast<std::size_t>(i)].release();
    for (std::size_t k = 0; k < entries.size(); ++k)
        m_pData[static_cast<std::size_t>(nFirst) + k].reset(entries[k].pRow);
}

// ==================================================================== cells

bool QPVCReportBase::ValidColPage() const {
    // The last field of a column page is an exclusive end, as FillRowCells uses it, so it may
    // equal the column count. The callers index the shared table without further checks and need
    // this test first.
    const QPVReportShared& s = QPVReportSharedState();
    if (s.g_cCurColPage < 0 || s.g_cCurColPage >= s.g_cColPageCount ||
        static_cast<std::size_t>(s.g_cCurColPage) >= s.g_nReportColPage.size())
        return false;
    return s.g_nReportColPage[static_cast<std::size_t>(s.g_cCurColPage)].last <= m_nColCount;
}

void QPVCReportBase::ClearCells() {
    const ReportContent* p = m_pGridData.m_pDataPtr();
    const std::size_t n = static_cast<std::size_t>(m_pGridData.GetMnRow()) *
                          static_cast<std::size_t>(std::max(m_pGridData.GetMnCol(), 0));
    // The old cells are saved before clearing so that SetCell can compare against what was on
    // screen. It must therefore run once per fill, ahead of the first SetCell; a second run would
    // save blank cells.
    m_prevCells.assign(p, p ? p + n : p);
    m_pGridData.ClearData(-1);
}

void QPVCReportBase::SetCell(const char* szText, int32_t nColor, int32_t nRow, int32_t nCol) {
    if (m_cSendAutoPush != 2) {
        m_pGridData.SetDataAt(szText, nColor, nRow, nCol);
        return;
    }
    // Compared with what the cell showed before this fill cleared it.
    ReportContent* cell = m_pGridData.GetDataAt(nRow, nCol);
    const std::size_t at = static_cast<std::size_t>(nRow) * static_cast<std::size_t>(m_pGridData.GetMnCol()) +
                           static_cast<std::size_t>(nCol);
    // The old text is put back first because the grid was just cleared. Without it, the new text
    // would be compared with an empty cell and unchanged figures would be marked as well.
    if (cell && at < m_prevCells.size())
        std::memcpy(cell->m_szText, m_prevCells[at].m_szText, sizeof cell->m_szText);
    m_pGridData.SetAndChangeDataAt(szText, nColor, nRow, nCol);
}

void QPVCReportBase::FillRowCells(const QPVUserReportData& row, int32_t gr, int32_t nColFirst, int32_t nColEnd) {
    const int32_t* v = row.pValue();
    if (!v || row.GetValueCount() < kValueCount)
        return;
    const CodeInfo& code = row.Stock.m_ciStockCode;
    const uint16_t c = code.m_cCodeType;
    const uint32_t up = StyleColor(&QPVCDisStyleObj::m_UpColor);
    const uint32_t down = StyleColor(&QPVCDisStyleObj::m_DownColor);
    const uint32_t white = StyleColor(&QPVCDisStyleObj::m_clWhite);
    QPVCHqDataBuffer text;
    // Starts at 1 because column 0 is the name, written by PreDrawContent. Column n reads slot n -
    // 1 unless a branch below replaces the value, so the slot order also sets the column order.
    for (int32_t col = std::max(nColFirst, 1); col < nColEnd && col < kColCount; ++col) {
        int64_t value = v[col - 1];
        int64_t close = 0, unit = 1;
        int16_t dec = 0;
        int32_t mask = 0;
        int64_t color = -1;
        if (col == 4 || col == 5) {
            // Volumes are divided by the row's divisor: 12300 with a divisor of 100 shows 123. The
            // floor of 1 covers rows with none. A mask of 0 is used while there is no latest
            // price.
            unit = std::max<int32_t>(1, v[10]);
            mask = v[0] != 0 ? 16 : 0;
        } else {
            close = Kind(c) == QuoteMarketCode::Futures ? v[21] : row.Stock.m_lPrevClose;
            unit = QPVCMsgWnd::GetStockPriceUnit(c);
            dec = QPVCMsgWnd::GetStockPriceDecimal(&code, row.Stock.m_lPrevClose);
            if (col == 2) {
                if (value != 0) {
                    // The value is now the difference itself, so the close is set to 0 to keep it
                    // from being compared or subtracted again. With no price the value stays 0 and
                    // does not become minus the close.
                    value -= close;
                    close = 0;
                }
                if (v[0] != 0)
                    mask = 497;
            }
        }
        // On a ranking page column 3 shows the ranked figure, so this test comes before the
        // ordinary column 3. Until a push arrives the server's sort value is shown; afterwards the
        // figure is computed from live prices, the same way as the sort key. The unit is raised to
        // 1 first because GetPaimingCalData may return without setting it.
        if (IsPaiming() && col == 3) {
            unit = std::max<int64_t>(unit, 1);
            mask = GetPaimingCalData(&row, &unit, &dec, &close, &value, m_cSendAutoPush != 2);
            color = (m_nPageItem == 4)                      ? StyleColor(&QPVCDisStyleObj::m_clJinE)
                    : (m_nPageItem == 2 || m_nPageItem == 6) ? StyleColor(&QPVCDisStyleObj::m_clTotalHand)
                                                              : -1;
        } else if (col == 1) {
            color = value <= 0 ? -1 : value > close ? up : value == close ? white : down;
            close = 0;
        } else if (col == 3) {
            // The close becomes the divisor below, so a zero close has to be caught here. Example:
            // 1050 against 1000 gives 5000 over 1000, shown as 5.00.
            if (close == 0 || v[1] == 0) {
                value = 0;
            } else {
                value = (static_cast<int64_t>(v[1]) - close) * 100;
                unit = close;
                dec = 2;
            }
            close = 0;
            mask = v[0] != 0 ? 69 : 0;
        } else if (col == 11) {
            // Slot 10, which this column would read by position, holds the volume divisor, so the
            // previous close is taken from slot 23 instead.
            value = v[23];
            close = 0;
        } else if (col == 2) {
            color = value > 0 ? up : -1;
        } else if (col == 4) {
            color = StyleColor(&QPVCDisStyleObj::m_clTotalHand);
        } else if (col == 5) {
            color = StyleColor(&QPVCDisStyleObj::m_clXianShou);
        }
        // Scaling goes before clamping: it reduces value and unit together and keeps the quotient,
        // while a clamp alone would change the number shown.
        FitTo32(value, close, unit);
        QPVCMsgWnd::LongToString(Clamp32(value), Clamp32(close), Clamp32(unit), dec, &text, mask);
        SetCell(text.IsEmpty() ? "" : text.m_lpszBuffer(), static_cast<int32_t>(color), gr, col);
    }
}

// Funds have a fixed layout in columns 1 to 3 and 12, whatever column page is active. Net values
// are in ten-thousandths: 12345 shows as 1.2345. A money fund has no rise or fall colour, leaves
// column 2 blank and takes column 3 from slot 3.
void QPVCReportBase::FillFundRow(const QPVUserReportData& row, int32_t gr, bool bMoneyFund) {
    const int32_t* v = row.pValue();
    if (!v || row.GetValueCount() < kValueCount)
        return;
    const uint32_t white = StyleColor(&QPVCDisStyleObj::m_clWhite);
    QPVCHqDataBuffer text;
    const int32_t N = QPVCMsgWnd::GetOutFundData(v[0], 1);
    int32_t color = static_cast<int32_t>(white);
    if (!bMoneyFund) {
        color = v[23] < N ? static_cast<int32_t>(StyleColor(&QPVCDisStyleObj::m_UpColor))
                : (N < 1 || v[23] == N) ? static_cast<int32_t>(white)
                                        : static_cast<int32_t>(StyleColor(&QPVCDisStyleObj::m_DownColor));
    }
    SetCell(QPVCMsgWnd::LongToString(N, 0, 10000, 4, &text, 0), color, gr, 1);
    if (!bMoneyFund) {
        const int32_t acc = QPVCMsgWnd::GetOutFundData(v[7], 1);
        SetCell(QPVCMsgWnd::LongToString(acc, acc, 10000, 4, &text, 1), static_cast<int32_t>(white), gr, 2);
        // Growth over the previous value: 10200 after 10000 gives 200 * 100 = 20000 over 10000, so
        // 2.00. Without a current value it is 0, not a loss of 100 percent.
        int64_t value = N > 0 ? (static_cast<int64_t>(N) - v[23]) * 100 : 0, close = 0, unit = v[23];
        FitTo32(value, close, unit);
        SetCell(QPVCMsgWnd::LongToString(Clamp32(value), 0, Clamp32(unit), 2, &text, 69), static_cast<int32_t>(white),
                gr, 3);
    } else {
        SetCell(QPVCMsgWnd::LongToString(QPVCMsgWnd::GetOutFundData(v[3], 1), 0, 10000, 2, &text, 69),
                static_cast<int32_t>(white), gr, 3);
    }
    SetCell(CodeText(row.Stock).c_str(), ReportColor(&QPVCDisStyleObj::m_nReportCode), gr, 12);
}

void QPVCReportBase::PreDrawContentOutFund(QPVCVraCDC*) {
    const PAGEINFO* pg = ActivePage();
    if (m_pData.empty() || !pg || m_nColWidth.empty() || !m_pGridData.IsValid() || !ValidColPage() ||
        m_nColCount < 4)
        return;
    ClearCells();
    const bool bMoney = (m_nReportType & QuoteMarketCode::SubTypeMask) == QuoteMarketCode::SubFund;
    for (int32_t r = pg->first; r <= pg->last && r < static_cast<int32_t>(m_pData.size()); ++r) {
        const QPVUserReportData& row = *m_pData[static_cast<std::size_t>(r)];
        const int32_t gr = r - pg->first;
        SetCell(GetStockInfoName(row.Stock).m_lpszBuffer(), ReportColor(&QPVCDisStyleObj::m_nReportName), gr, 0);
        if (row.IsStock())
            FillFundRow(row, gr, bMoney);
    }
}

void QPVCReportBase::PreDrawContentOutFundHB(QPVCVraCDC* pDC) {
    PreDrawContentOutFund(pDC);
}

// Fills the grid for the active page; grid rows count from 0 at the page's first row. A page of
// open funds is recognised by its report type and handled apart. On mixed pages, such as a user
// list, the code of each row decides, so funds and stocks can stand side by side.
void QPVCReportBase::PreDrawContent(QPVCVraCDC* pDC) {
    if (IsOpenFund(m_nReportType)) {
        if ((m_nReportType & QuoteMarketCode::SubTypeMask) == QuoteMarketCode::SubFund)
            PreDrawContentOutFundHB(pDC);
        else
            PreDrawContentOutFund(pDC);
        return;
    }
    const PAGEINFO* pg = ActivePage();
    if (m_pData.empty() || !pg || m_nColWidth.empty() || !m_pGridData.IsValid() || !ValidColPage())
        return;
    ClearCells();
    const PAGEINFO& cols =
        QPVReportSharedState().g_nReportColPage[static_cast<std::size_t>(QPVReportSharedState().g_cCurColPage)];
    for (int32_t r = pg->first; r <= pg->last && r < static_cast<int32_t>(m_pData.size()); ++r) {
        const QPVUserReportData& row = *m_pData[static_cast<std::size_t>(r)];
        const int32_t gr = r - pg->first;
        QPVCHqDataBuffer name = GetStockInfoName(row.Stock);
        SetCell(name.IsEmpty() ? "" : name.m_lpszBuffer(), ReportColor(&QPVCDisStyleObj::m_nReportName), gr, 0);
        // A row without a stock gets no more than its name cell; its other cells stay cleared.
        if (!row.IsStock())
            continue;
        const uint16_t c = row.Stock.m_ciStockCode.m_cCodeType;
        if (IsOpenFund(c)) {
            FillFundRow(row, gr, (c & QuoteMarketCode::SubTypeMask) == QuoteMarketCode::SubFund);
            continue;
        }
        FillRowCells(row, gr, cols.first, cols.last);
        // Written after FillRowCells, which may reach column 12 and put a number there.
        SetCell(CodeText(row.Stock).c_str(), ReportColor(&QPVCDisStyleObj::m_nReportCode), gr, 12);
    }
}

// Refills the cells and lends them out: the result points into this object's rows, grid and heads
// and owns none of them. It must not be kept across anything that rebuilds the rows, such as
// ChangeType, a changed total or Delete. Nothing is returned if the page has no rows.
std::optional<QPVReportGridPage> QPVCReportBase::GetGridData() {
    PreDrawContent(nullptr);
    const PAGEINFO* pg = ActivePage();
    if (!pg)
        return std::nullopt;
    const int32_t nEnd = std::min<int32_t>(pg->last + 1, static_cast<int32_t>(m_pData.size()));
    if (nEnd <= pg->first)
        return std::nullopt;
    // The list view shows the marked cells; the redraw 1.5 s later clears the marks.
    if (m_cSendAutoPush == 2) {
        // One marked cell is enough, so both loops stop at the first. The forced start replaces a
        // pending timer, so the delay counts from the latest fill with marks.
        bool bChanged = false;
        for (int32_t r = 0; r < nEnd - pg->first && !bChanged; ++r)
            for (int32_t c = 0; c < kColCount && !bChanged; ++c)
                bChanged = m_pGridData.IsChangeAt(r, c) != 0;
        if (bChanged)
            startTimer(kHighlightRedraw, 0, true);
    }
    QPVReportGridPage page;
    page.nRowCount = nEnd - pg->first;
    page.ayRows = std::span<const std::unique_ptr<QPVUserReportData>>(m_pData).subspan(
        static_cast<std::size_t>(pg->first), static_cast<std::size_t>(page.nRowCount));
    page.pGridData = &m_pGridData;
    page.pReport = this;
    page.pHeads = &m_strHeadName;
    return page;
}

// ==================================================================== selection and paging

const StockUserInfo* QPVCReportBase::GetCurCode() const {
    // The pointer leads into the row table and is valid until the rows are rebuilt. Null means
    // that the selected row is not on the active page or does not exist.
    const PAGEINFO* pg = ActivePage();
    if (!pg || m_nCurSelT < pg->first || m_nCurSelT > pg->last || m_nCurSelT >= static_cast<int32_t>(m_pData.size()))
        return nullptr;
    return &m_pData[static_cast<std::size_t>(m_nCurSelT)]->Stock;
}

const StockUserInfo* QPVCReportBase::GetNextStock(const CodeInfo* pCode) const {
    const PAGEINFO* pg = ActivePage();
    if (!pg || !pCode)
        return nullptr;
    // Steps within the active page and wraps round: on rows 20 to 39 the stock after row 39 is row
    // 20. The limit is also cut to the rows present. A code not found on the page gives null, and
    // other pages are not searched.
    const int32_t nLast = std::min<int32_t>(pg->last, static_cast<int32_t>(m_pData.size()) - 1);
    const int32_t i = FindRealtimeRow(pCode, pg->first, nLast + 1);
    if (i < 0)
        return nullptr;
    return &m_pData[static_cast<std::size_t>(i >= nLast ? pg->first : i + 1)]->Stock;
}

const StockUserInfo* QPVCReportBase::GetPreviousStock(const CodeInfo* pCode) const {
    const PAGEINFO* pg = ActivePage();
    if (!pg || !pCode)
        return nullptr;
    const int32_t nLast = std::min<int32_t>(pg->last, static_cast<int32_t>(m_pData.size()) - 1);
    const int32_t i = FindRealtimeRow(pCode, pg->first, nLast + 1);
    if (i < 0)
        return nullptr;
    return &m_pData[static_cast<std::size_t>(i <= pg->first ? nLast : i - 1)]->Stock;
}

// Going down wraps from the last page to the first on all page kinds, but going up from the first
// page wraps only in a ranking; elsewhere it does nothing, not even a new request. The selection
// moves to the new page's first row before the request goes out.
void QPVCReportBase::PageUpAndDown(int nUp) {
    if (!HasActivePage())
        return;
    int32_t nPage = m_nActivePage;
    if (nUp) {
        if (nPage > 0)
            --nPage;
        else if (IsPaiming())
            nPage = m_nPageNumT - 1;
        else
            return;
    } else {
        nPage = nPage + 1 < m_nPageNumT ? nPage + 1 : 0;
    }
    m_nActivePage = nPage;
    m_nCurSelT = m_PageInfoT[static_cast<std::size_t>(nPage)].first;
    QPVSetRectEmpty(&m_LineRect);
    RedrawAll();
    RequestData(nullptr);
}

void QPVCReportBase::SetReportPage(int32_t nPage) {
    if (m_nPageNumT <= 0)
        return;
    // Out-of-range pages are pulled to the nearest end: with 3 pages, 7 becomes 2 and -1 becomes
    // 0. Choosing the page already active still sends a new request.
    m_nActivePage = std::clamp(nPage, 0, m_nPageNumT - 1);
    m_nCurSelT = m_PageInfoT[static_cast<std::size_t>(m_nActivePage)].first;
    QPVSetRectEmpty(&m_LineRect);
    RedrawAll();
    RequestData(nullptr);
}

// Replaces just the stock record of a row on the active page; the quote slots keep their values.
void QPVCReportBase::Set(const StockUserInfo* pStock) {
    const PAGEINFO* pg = ActivePage();
    if (!pStock || !pg)
        return;
    const int32_t i = FindRealtimeRow(&pStock->m_ciStockCode, pg->first, pg->last + 1);
    if (i >= 0)
        m_pData[static_cast<std::size_t>(i)]->Stock = *pStock;
}

// ==================================================================== timers and the view

void QPVCReportBase::startTimer(double dInterval, int, bool bForce) {
    // There is a single display timer. Unforced calls leave a pending one to run, while forced
    // ones start the delay afresh. An interval of 0 or less is ignored and does not stop a pending
    // timer.
    if (dInterval <= 0)
        return;
    if (m_theDisplayTimer.isValid() && !bForce)
        return;
    m_theDisplayTimer.invalidate();
    m_theDisplayTimer = m_timers.once(dInterval, [this] { OnTimer(); });
}

void QPVCReportBase::endTimer(int, bool) {
    m_theDisplayTimer.invalidate();
}

void QPVCReportBase::OnTimer() {
    m_theDisplayTimer = {};
    RedrawAll();
}

void QPVCReportBase::OnMessageClick(std::uintptr_t, std::intptr_t) {
    // Each click restarts the delay, so quick repeated clicks open the chart once. The stock is
    // looked up when the timer fires, which means the row selected by then is the one opened.
    m_tmOpen.invalidate();
    m_tmOpen = m_timers.once(kOpenDelay, [this] { OnClickOpenFenshi(); });
}

void QPVCReportBase::OnClickOpenFenshi() {
    m_tmOpen = {};
    // The dispatcher reads the event as a whole stock record.
    if (const StockUserInfo* p = GetCurCode(); p && m_pMsgWnd)
        m_pMsgWnd->OnBackMsg(QPV_BACK_OPEN_STOCK, reinterpret_cast<std::uintptr_t>(p), 0);
}

void QPVCReportBase::RedrawAll() {
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
}

void QPVCReportBase::LoadDataToView() {
    if (!m_pMsgWnd)
        return;
    // The cast yields null when there is no view or it is of another type, and the reload is then
    // skipped.
    if (auto* v = dynamic_cast<QPVListDataView*>(m_pMsgWnd->m_pView))
        v->LoadData();
}
