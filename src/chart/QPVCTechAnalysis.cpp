// The K-line page's data: kinds, periods, the day-data request, the answers,
// the merge of the bars and the wealth-product series.
#include "chart/QPVCTechAnalysis.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVVraFunc.h"
#include "chart/QPVCTechMasterObj.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

struct PeriodEntry {
    int16_t period, count;
    const char* name;
};
// Indexed directly by m_nPKLineType, so the order must follow the PERIOD_ values. The count is the
// number of base periods in one bar: the second row joins three 5-minute periods. A new row also
// needs the limits in GetPeriodType and OnF8 changed.
constexpr PeriodEntry kPeriods[] = {
    {0x30, 1, "5分钟"}, {0x30, 3, "15分钟"}, {0x30, 6, "30分钟"}, {0x30, 12, "60分钟"},
    {0x10, 1, "日 线"}, {0x10, 7, "周 线"},  {0x10, 30, "月 线"},
};

// Marks a bar that came from disk. HandleDayData sets it in the bar's message mask and tests it
// when two bars share a date.
constexpr int16_t kDiskFlag = 0x0800;

// Copies bytes, so the offset needs no alignment. There is no length check here; the caller must
// have made it.
template <class T> T ReadAt(const char* p, std::size_t offset) {
    T v;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

bool ChuQuan() {
    return g_pDefStyle && g_pDefStyle->m_pParam && g_pDefStyle->m_pParam->GetKLineChuQuan() != 0;
}

// snprintf returns the length it wanted, not what it wrote, so the result is held to the 63
// characters that fit. A failed format gives an empty string.
template <class... A> std::string Format(const char* fmt, A... a) {
    char tmp[64];
    const int n = std::snprintf(tmp, sizeof tmp, fmt, a...);
    return n > 0 ? std::string(tmp, static_cast<std::size_t>(std::min<int>(n, sizeof tmp - 1)))
                 : std::string();
}

} // namespace

QPVCTechAnalysis::QPVCTechAnalysis(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd)
    : QPVCBase(rect, pMsgWnd, nullptr) {
    m_rcDrawContent = rect;
    m_pKLineObj = std::make_shared<QPVCDrawPKLine>(pMsgWnd);
    m_pKLineObj->SetTechType(TECH_KLINE);
    m_pKLineObj->setM_nForceInner(1);
    const int32_t cmd = pMsgWnd ? pMsgWnd->m_nCmd : 0;
    // The window's command picks the indicator only when it is the volume or lies between MACD and
    // ROC; any other command shows the volume.
    m_nTechIndex = cmd == TECH_VOL || (cmd >= TECH_MACD && cmd <= TECH_ROC) ? cmd : TECH_VOL;
    // A split window gets no indicator pane, so m_pTechAnaObj can be null and its users have to
    // test it.
    if (!(pMsgWnd && pMsgWnd->ShowSplit())) {
        m_pTechAnaObj = std::make_shared<QPVCDrawPKLine>(pMsgWnd);
        m_pTechAnaObj->SetTechType(m_nTechIndex);
        m_pTechAnaObj->setM_nForceInner(1);
    }
    if (pMsgWnd && pMsgWnd->ShowHorizontal())
        m_pPriodBtn = std::make_unique<QPVTechPriodButton>();
    AddObj(m_pKLineObj);
    if (m_pTechAnaObj)
        AddObj(m_pTechAnaObj);
    m_nZoomIndex = 4;
    SetMinWidth(120, 120);
}

QPVCTechAnalysis::~QPVCTechAnalysis() {
    Delete();
}

// ==================================================================== kinds and stocks

void QPVCTechAnalysis::RecreateKLinePane(int32_t nCode, int16_t nDiv, int16_t nDecimal) {
    QPVCDrawPKLine& p = *m_pKLineObj;
    // The rectangle is saved before Delete and set back last, once the new type and its point
    // count are in place.
    const QPVCVraRect rect = p.GetDrawRect();
    p.Delete();
    p.SetTechType(nCode);
    p.SetDivide(nDiv, nDecimal);
    p.setM_nForceInner(1);
    p.TechObj()->SetValueNumber(p.m_nHoriPoints);
    p.SetDrawRect(rect);
}

// Switches the panes to a kind and brings period, zoom and count in line with it. Any value other
// than the three special kinds becomes KLINE_STOCK.
void QPVCTechAnalysis::SetKLineType(int32_t nType) {
    if (nType != KLINE_WYLC && nType != KLINE_OUTFUND && nType != KLINE_OUTFUNDHB) {
        RecreateKLinePane(TECH_KLINE, 1000, 2);
        if (m_pTechAnaObj) {
            const QPVCVraRect rect = m_pTechAnaObj->GetDrawRect();
            m_pTechAnaObj->Delete();
            m_pTechAnaObj->SetTechType(TECH_VOL);
            m_pTechAnaObj->setM_nForceInner(1);
            m_pTechAnaObj->TechObj()->SetValueNumber(m_pTechAnaObj->m_nHoriPoints);
            m_pTechAnaObj->SetDrawRect(rect);
            // The index names what the pane shows.
            m_nTechIndex = TECH_VOL;
        }
        m_nKLineType = KLINE_STOCK;
    } else {
        m_nKLineType = nType;
        const int32_t code = nType == KLINE_WYLC      ? TECH_WYLC
                             : nType == KLINE_OUTFUND ? TECH_OUTFUND
                                                      : TECH_OUTFUNDHB;
        RecreateKLinePane(code, 10000, 4);
        // The special kinds show days only; OnF8 refuses to change the period while one of them is
        // set.
        m_nPKLineType = PERIOD_DAY;
        m_strPKLineName = nType == KLINE_WYLC ? "柯 翎" : "日线";
        m_nZoomIndex = 1;
    }
    // The count always names what the kind shows: the series or the bars.
    m_nValueNum = m_nKLineType == KLINE_WYLC ? m_nWYLCTech : static_cast<int32_t>(m_pData.size());
    if (m_pPriodBtn)
        m_pPriodBtn->SetPriodIndex(QPV_KLINE_PERIOD_FIRST + m_nPKLineType);
}

// Drops everything held for the former stock and prepares for the new one, without sending a
// request; OnF8, for example, calls RequestDayLineData afterwards. The wealth-product kind is not
// changed by the stock's code.
void QPVCTechAnalysis::SetStock(const StockUserInfo* pStock) {
    if (!pStock)
        return;
    if (m_nKLineType != KLINE_WYLC) {
        const uint16_t type = pStock->m_ciStockCode.m_cCodeType;
        // The type's upper digits mark the fund kinds: 0x4604 gives KLINE_OUTFUNDHB, 0x4601 gives
        // KLINE_OUTFUND, and 0x1100 is shown as a stock.
        const int32_t kind =
            (type & 0xFFF0) == 0x4600 ? ((type & 0xF) == 4 ? KLINE_OUTFUNDHB : KLINE_OUTFUND) : KLINE_STOCK;
        if (kind != m_nKLineType) {
            SetKLineType(kind);
            SetSize(QPVCVraRect{0, 0, 0, 0});
        }
    }
    if (QPVCTraceBox* box = TraceBox())
        box->Show(0);
    // Repaints the narrow strip at the last cursor position, which has to happen before the
    // position is cleared.
    if (m_prevx != 0 && m_pMsgWnd) {
        m_pMsgWnd->RefreshCtrl(
            {m_prevx - 1, m_DrawRect.top + 1, m_prevx + 1, m_DrawRect.bottom - m_szFont.cy});
    }
    m_prevx = 0;
    m_prevy = 0;
    // HandleDayData merges into whatever is held, so the old bars must be gone before an answer
    // for the new stock comes.
    ReleaseMem(true);
    if (m_nKLineType == KLINE_WYLC) {
        m_stockInfo = {};
        return;
    }
    // OnF8 passes m_stockInfo itself, hence the address test; the copy is made only when the code
    // differs.
    if (pStock != &m_stockInfo && QPVComCodeInfo(&pStock->m_ciStockCode, &m_stockInfo.m_ciStockCode) != 0)
        m_stockInfo = *pStock;
    // No bars are held any more: the next request starts from the newest bar.
    m_pAsk.m_lBeginPosition = 0;
    m_pAsk.m_nSize = 0;
    // A horizontal window with period buttons keeps its zoom. Elsewhere the fund kinds go to index
    // 1 and bars are raised to at least 3. A zoom that returns 0 ends the call before the refresh.
    if (!(m_pMsgWnd && m_pMsgWnd->ShowHorizontal() && m_pPriodBtn)) {
        if (m_nKLineType == KLINE_OUTFUND || m_nKLineType == KLINE_OUTFUNDHB) {
            if (m_nZoomIndex != 1) {
                m_nZoomIndex = 1;
                if (ZoomInOut(1) == 0)
                    return;
            }
        } else if (m_nZoomIndex <= 2) {
            m_nZoomIndex = 3;
            if (ZoomInOut(1) == 0)
                return;
        }
    }
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl({0, 0, 0, 0});
}

// Changes the stock alone and keeps the bars, unlike SetStock. Answers are matched against this
// code, so those for the former one are refused from here on.
void QPVCTechAnalysis::SetCurrentStock(const StockUserInfo* pStock) {
    if (pStock)
        m_stockInfo = *pStock;
}

// ==================================================================== requests

bool QPVCTechAnalysis::GetPeriodType(int16_t nIndex, int16_t* nPeriodNumber, int16_t* nPeriodType) {
    // A bad index still gives a usable number of 1 but leaves the type untouched; GetRequestData
    // then builds nothing.
    if (nIndex < 0 || nIndex > PERIOD_MONTH) {
        if (nPeriodNumber)
            *nPeriodNumber = 1;
        return false;
    }
    const PeriodEntry& e = kPeriods[nIndex];
    if (nPeriodNumber)
        *nPeriodNumber = e.count;
    if (nPeriodType)
        *nPeriodType = e.period;
    // Looking up a period also changes the name kept for the page.
    m_strPKLineName = e.name;
    return true;
}

int QPVCTechAnalysis::RequestData(const StockUserInfo* pStock) {
    if (m_nKLineType == KLINE_WYLC)
        return 0;
    m_pAsk.m_lBeginPosition = 0;
    RequestDayLineData(pStock);
    return 1;
}

// A null stock means the one already held. The length is not needed, since the packet is sent
// rather than returned.
void QPVCTechAnalysis::RequestDayLineData(const StockUserInfo* pStock) {
    if (pStock && pStock != &m_stockInfo)
        m_stockInfo = *pStock;
    int16_t len = 0;
    GetRequestData(nullptr, QPVPacketIndex(1), &len, true);
}

// Builds one 44-byte packet, the head at 0 and the question at 20. With bSend it goes to the
// window and the result is empty; otherwise the caller gets the bytes. The early returns leave
// lRetLen as it was, so callers set it to 0 first.
std::vector<char> QPVCTechAnalysis::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                                                   int16_t* lRetLen, bool bSend) {
    if (m_nKLineType == KLINE_WYLC)
        return {};
    if (pStock && pStock != &m_stockInfo)
        m_stockInfo = *pStock;
    if (!GetPeriodType(m_nPKLineType, &m_pAsk.m_nPeriodNum, &m_pAsk.m_cPeriod))
        return {};
    if (bSend && m_pMsgWnd && !m_pMsgWnd->ShowSplit())
        m_pMsgWnd->SendEmptyAutoPush();
    // Covers a fresh start and the -1 left by a no-data answer; both begin again at the newest
    // bar. The number of bars wanted is fixed here and kept for the following pages.
    if (m_pAsk.m_lBeginPosition <= 0) {
        m_pAsk.m_lBeginPosition = 0;
        m_nWantBars = m_pKLineObj->GetNeedDataNumber();
    }
    // Base periods = bars x periods per bar, once per request; the 16-bit rule stays.
    const int64_t day = int64_t{m_nWantBars} * m_pAsk.m_nPeriodNum;
    // 200 bars of 12 periods ask for 2400. 3000 such bars would be 36000, beyond the signed 16-bit
    // range, and fall back to 200.
    m_pAsk.m_nDay = static_cast<uint16_t>(day >= 32768 || day < 0 ? 200 : day);
    m_pAsk.m_ciCode = m_stockInfo.m_ciStockCode;

    std::vector<char> b(44, '\0');
    AskData head{};
    head.m_nType = RT_TECHDATA;
    head.m_nIndex = static_cast<uint8_t>(nPacketIndex);
    head.m_lKey = GetKey();
    head.m_nPrivateKey.m_pCode = m_stockInfo.m_ciStockCode;
    head.m_nSize = 3;
    head.m_nOption = ChuQuan() ? 0x0020 : 0;
    std::memcpy(b.data(), &head, sizeof head);
    std::memcpy(b.data() + 20, &m_pAsk, sizeof m_pAsk);
    if (lRetLen)
        *lRetLen = 44;
    if (bSend) {
        if (m_pMsgWnd) {
            m_pMsgWnd->StarProcess();
            // The buffer is local, so the pointer in the message is good only until this call
            // returns.
            m_pMsgWnd->SendMessage(1730, b.size(), reinterpret_cast<std::intptr_t>(b.data()));
        }
        return {};
    }
    return b;
}

// Adds the packet to the caller's lists instead of sending it and returns how many were added, 0
// or 1. The stock pointer refers to this object's member, so it changes with the page and must not
// outlive it.
int QPVCTechAnalysis::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                                     std::vector<std::vector<char>>* ayReqData,
                                     std::vector<int32_t>* ayReqLen,
                                     std::vector<const StockUserInfo*>* ayStock) {
    if (m_nKLineType == KLINE_WYLC)
        return 0;
    int16_t len = 0;
    std::vector<char> b = GetRequestData(pStock, nPacketIndex, &len, false);
    int n = 0;
    if (ayReqData && ayReqLen && len > 0 && !b.empty()) {
        ayReqData->push_back(std::move(b));
        ayReqLen->push_back(len);
        n = 1;
    }
    if (ayStock)
        ayStock->push_back(&m_stockInfo);
    return n;
}

void QPVCTechAnalysis::OnF8(int16_t nIndex) {
    if (m_nKLineType != KLINE_STOCK)
        return;
    // -1 steps to the next period and wraps from 6 to 0; other values outside the table choose the
    // day period.
    if (nIndex == -1)
        nIndex = static_cast<int16_t>((m_nPKLineType + 1) % 7);
    if (nIndex >= 7 || nIndex < 0)
        nIndex = PERIOD_DAY;
    m_nPKLineType = nIndex;
    m_strPKLineName = kPeriods[nIndex].name;
    if (m_pPriodBtn)
        m_pPriodBtn->SetPriodIndex(QPV_KLINE_PERIOD_FIRST + nIndex);
    // The held bars belong to the old period and cannot be merged with the new one, so they are
    // dropped before the request.
    SetStock(&m_stockInfo);
    RequestDayLineData(nullptr);
}

// ==================================================================== answers

int QPVCTechAnalysis::OnUpdateData(const char* pData, int32_t nLen) {
    if (!pData || nLen < static_cast<int32_t>(sizeof(DataHead)))
        return 0;
    const DataHead head = ReadAt<DataHead>(pData, 0);
    // Both the page's key and the stock code must match, so a late answer for a former stock is
    // ignored.
    const bool ours = head.m_lKey == GetKey() &&
                      QPVComCodeInfo(&head.m_nPrivateKey.m_pCode, &m_stockInfo.m_ciStockCode) == 0;
    switch (head.m_nType) {
    case RT_TECHDATA: {
        const bool disk = head.m_cSrv == DATAHEAD_FROM_DISK;
        // The wealth-product page holds a series, never day bars.
        if (!ours || m_nKLineType == KLINE_WYLC || (disk && !ShowDayPeriodType()) || nLen < 20)
            return 0;
        // The count stands at offset 16 and the bars follow at 20, which is why 20 bytes are
        // required above.
        const int32_t count = ReadAt<int32_t>(pData, 16);
        if (count < 0)
            return 0;
        // The count is held to the bars that arrived.
        const int32_t n =
            std::min<int32_t>(count, (nLen - 20) / static_cast<int32_t>(sizeof(StockCompDayDataEx)));
        std::vector<StockCompDayDataEx> bars(static_cast<std::size_t>(n));
        if (n > 0)
            std::memcpy(bars.data(), pData + 20, bars.size() * sizeof(StockCompDayDataEx));
        if (m_pMsgWnd)
            m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 1, 0);
        // Must be read before HandleDayData changes the count.
        const bool first = m_nValueNum == 0;
        HandleDayData(bars.data(), n, disk);
        if (first)
            m_nLastTransDay = m_nValueNum;
        // Counts the bars received, including those the merge drops as invalid or repeated, so the
        // next page starts behind them. Disk bars do not move the server position, and -1 stays.
        if (!disk && m_pAsk.m_lBeginPosition >= 0)
            m_pAsk.m_lBeginPosition += n;
        if (m_pMsgWnd && m_pMsgWnd->ShowHorizontal() && m_nKLineType == KLINE_STOCK) {
            // Zeroed so that the former stock's figure is not used while the
            // RT_CIRCULATING_CAPITAL answer is awaited.
            m_pMsgWnd->m_fCaiWuLiuTong = 0;
            m_pMsgWnd->RequestCaiWuLiuTong(&m_stockInfo, GetKey());
        }
        return 1;
    }
    case RT_NO_DATA:
        if (!ours)
            return 0;
        // Stops the position from advancing; the next GetRequestData turns it back to 0.
        m_pAsk.m_lBeginPosition = -1;
        m_nLastTransDay = 0;
        return 1;
    case RT_CIRCULATING_CAPITAL:
        // The float at offset 24 ends at byte 28, and a zero count at 20 means there is none to
        // read.
        if (!ours || nLen < 28 || ReadAt<int32_t>(pData, 20) == 0)
            return 0;
        if (m_pMsgWnd)
            m_pMsgWnd->m_fCaiWuLiuTong = ReadAt<float>(pData, 24);
        return 1;
    default:
        return 0;
    }
}

bool QPVCTechAnalysis::VraIsNotDayData(const StockCompDayDataEx* p) const {
    if (!p)
        return true;
    // A minute stamp is any value but 0; a day date is positive.
    const bool badDate = IsMinutePeriod() ? p->m_lDate == 0 : p->m_lDate <= 0;
    return badDate || p->m_lOpenPrice <= 0 || p->m_lMaxPrice <= 0 || p->m_lMinPrice <= 0 ||
           p->m_lClosePrice <= 0;
}

// Filters the new bars, merges them into m_pData with one bar per date, then passes the result to
// both panes. An empty answer changes nothing and does not redraw.
void QPVCTechAnalysis::HandleDayData(const StockCompDayDataEx* pData, int32_t nSize, bool bDisk) {
    if (!pData || nSize <= 0)
        return;
    const bool minute = IsMinutePeriod();
    // Minute stamps order as unsigned numbers, day dates as signed ones.
    auto key = [minute](const StockCompDayDataEx& b) -> int64_t {
        // A stamp such as 2403151030 is above the signed 32-bit limit and is held as a negative
        // number; read as unsigned it sorts in its right place.
        return minute ? int64_t{static_cast<uint32_t>(b.m_lDate)} : int64_t{b.m_lDate};
    };
    auto earlier = [&](const StockCompDayDataEx& a, const StockCompDayDataEx& b) { return key(a) < key(b); };

    std::vector<StockCompDayDataEx> incoming;
    incoming.reserve(static_cast<std::size_t>(nSize));
    for (int32_t i = 0; i < nSize; ++i) {
        if (VraIsNotDayData(&pData[i]))
            continue;
        StockCompDayDataEx b = pData[i];
        // The mark stays in the stored bar, so it is still known in later merges.
        if (bDisk)
            b.SetMessageMask(static_cast<int16_t>(b.GetMessageMask() | kDiskFlag));
        incoming.push_back(b);
    }

    // The first batch is taken over in the order it came; sorting starts with the next merge.
    // ReleaseMem leaves the cursor at 0, so it moves to the last bar here.
    if (m_pData.empty()) {
        m_pData = std::move(incoming);
        m_nValueNum = static_cast<int32_t>(m_pData.size());
        if (m_nCursorPos >= 0)
            m_nCursorPos = m_nValueNum - 1;
    } else {
        // Held bars before new ones, both in date order (a stable order), so
        // a network bar replaces a held bar of its date and a disk bar never
        // replaces one.
        std::vector<StockCompDayDataEx>& held = m_pData;
        if (!std::is_sorted(held.begin(), held.end(), earlier))
            std::stable_sort(held.begin(), held.end(), earlier);
        if (!std::is_sorted(incoming.begin(), incoming.end(), earlier))
            std::stable_sort(incoming.begin(), incoming.end(), earlier);
        // Sized for the case without common dates and cut to w after the merge.
        std::vector<StockCompDayDataEx> out(held.size() + incoming.size());
        std::size_t w = 0;
        // Appends a bar or settles a clash with the last one written. Held 5 and 6 merged with 6
        // and 7 give 5, 6, 7, where the new 6 wins only without the disk mark.
        auto take = [&](const StockCompDayDataEx& b) {
            if (w > 0 && key(out[w - 1]) == key(b)) {
                if ((b.GetMessageMask() & kDiskFlag) == 0)
                    out[w - 1] = b;
                return;
            }
            out[w++] = b;
        };
        std::size_t i = 0, j = 0;
        while (i < held.size() && j < incoming.size()) {
            // Strictly earlier, so on equal dates the held bar is written first, as take needs.
            if (earlier(incoming[j], held[i]))
                take(incoming[j++]);
            else
                take(held[i++]);
        }
        while (i < held.size())
            take(held[i++]);
        while (j < incoming.size())
            take(incoming[j++]);
        out.resize(w);
        if (!out.empty()) {
            m_pData = std::move(out);
            m_nValueNum = static_cast<int32_t>(m_pData.size());
        }
    }

    const int32_t div = GetZsIndexDiv();
    for (QPVCDrawPKLine* pane : {m_pKLineObj.get(), m_pTechAnaObj.get()}) {
        if (!pane)
            continue;
        if (pane->TechObj())
            pane->TechObj()->m_iDiv = div;
        // The merge has replaced the vector's buffer, so the panes need the new pointer and count.
        // The divisor is set first so that it is in place for this update.
        pane->OnUpdate(m_pData.data(), 0, m_nValueNum);
    }
    DrawCursorLine({0, 0}, true, true);
    if (m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(m_DrawRect);
}

int32_t QPVCTechAnalysis::GetZsIndexDiv() const {
    // Tests the period of the last request, kept in m_pAsk. Only day-based bars of more than one
    // day, the week and month lines, can get a divisor other than 1.
    if (!(m_pAsk.m_cPeriod == 0x10 && m_pAsk.m_nPeriodNum > 1))
        return 1;
    const CodeInfo& c = m_stockInfo.m_ciStockCode;
    char code[7] = {};
    std::memcpy(code, c.m_cCode, 6);
    // Comparing 7 characters includes the closing zero, so the whole code must match: 2A011 is not
    // taken for 2A01.
    if (QPVAsciiStrnCaseCmp(code, "2A01", 7) == 0 || QPVAsciiStrnCaseCmp(code, "1A0001", 7) == 0)
        return 100;
    const uint16_t t = c.m_cCodeType;
    // Within the 0x1000 group a subtype is needed and the last digit must be 0 or E: 0x1100 and
    // 0x120E pass, 0x1101 does not.
    if ((t & 0xF000) == 0x1000 && (t & 0x0F00) != 0 && ((t & 0xF) == 0 || (t & 0xF) == 0xE))
        return 100;
    return 1;
}

// ==================================================================== the wealth-product series

const QWWYLC* QPVCTechAnalysis::WYLCRecords() const {
    // Points into m_lpWYLCTech just behind the head, so it is good only until the series is set or
    // released again.
    return m_nWYLCTech > 0 ? reinterpret_cast<const QWWYLC*>(m_lpWYLCTech.data() + sizeof(QWWYLCHead))
                           : nullptr;
}

// The old series goes first, so null or short input leaves the page empty. The bytes are copied,
// and the division leaves out an incomplete last record.
void QPVCTechAnalysis::SetWYLCData(const char* pData, int32_t nSize) {
    ReleaseWYLCData();
    if (!pData || nSize <= 35)
        return;
    m_lpWYLCTech.assign(pData, pData + nSize);
    m_nWYLCTech = (nSize - static_cast<int32_t>(sizeof(QWWYLCHead))) / static_cast<int32_t>(sizeof(QWWYLC));
    OnUpdate();
}

void QPVCTechAnalysis::OnUpdate() {
    if (m_nKLineType == KLINE_WYLC) {
        m_nValueNum = m_nWYLCTech;
        m_pKLineObj->UpdateWYLCEx(WYLCRecords(), m_nWYLCTech, 0, m_nWYLCTech);
        // On the last record, or -1 when the series is empty.
        m_nCursorPos = m_nWYLCTech - 1;
        m_nZoomIndex = 1;
        ZoomInOut(-1);
        return;
    }
    const int32_t div = GetZsIndexDiv();
    m_pKLineObj->OnUpdate(m_pData.data(), 0, m_nValueNum);
    if (m_pTechAnaObj) {
        if (m_pTechAnaObj->TechObj())
            m_pTechAnaObj->TechObj()->m_iDiv = div;
        m_pTechAnaObj->OnUpdate(m_pData.data(), 0, m_nValueNum);
    }
}

// The count must go with the bytes, since WYLCRecords tests only the count.
void QPVCTechAnalysis::ReleaseWYLCData() {
    m_lpWYLCTech.clear();
    m_nWYLCTech = 0;
}

void QPVCTechAnalysis::ReleaseMem(bool bAll) {
    // With bAll false the bars and the series stay; just the cursor and the window's shared data
    // are cleared.
    if (bAll && (m_nValueNum > 0 || !m_pData.empty() || m_nWYLCTech > 0)) {
        m_pData.clear();
        m_nValueNum = 0;
        ReleaseWYLCData();
        for (QPVCDrawPKLine* pane : {m_pKLineObj.get(), m_pTechAnaObj.get()})
            if (pane) {
                pane->SetHoriPoints(0);
                // The series buffer was cleared above, so no pane may keep a pointer into it.
                pane->m_lpWYLCData = nullptr;
                pane->m_nWYLCSize = 0;
            }
    }
    m_nCursorPos = 0;
    if (m_pMsgWnd) {
        m_pMsgWnd->SetStockTraceData(nullptr, 0);
        m_pMsgWnd->SetStockOtherData(nullptr);
        m_pMsgWnd->SetShareRealTimeData(nullptr, 0);
        m_pMsgWnd->SetIndexNowData(nullptr);
    }
}

// Also run by the destructor. The panes are emptied but their pointers stay set, while the period
// button is freed.
void QPVCTechAnalysis::Delete() {
    for (QPVCDrawPKLine* pane : {m_pKLineObj.get(), m_pTechAnaObj.get()})
        if (pane)
            pane->Delete();
    m_pObjList.clear();
    m_pData.clear();
    m_nValueNum = 0;
    m_pPriodBtn.reset();
    ReleaseWYLCData();
}

// ==================================================================== dates

QPVCVraTime QPVCTechAnalysis::LongToDate(int32_t lDate) {
    // Keeps the last eight digits and tells the two forms apart by the upper four. 20240315 gives
    // 2024, a real year. 2403151030 becomes 03151030, whose 315 is month 3 and day 15, at 10:30 in
    // the current year.
    const uint32_t v = static_cast<uint32_t>(lDate) % 100000000u;
    int32_t y = static_cast<int32_t>(v / 10000);
    int32_t year, month, day, hour = 0, minute = 0;
    if (y <= 1969) {
        year = QPVCVraTime::GetCurrentTime().GetYear();
        month = y / 100;
        day = y % 100;
        hour = static_cast<int32_t>(v % 10000) / 100;
        minute = static_cast<int32_t>(v % 100);
    } else if (y > 2037) {
        year = 2037;
        month = day = 1;
        hour = static_cast<int32_t>(v % 10000) / 100;
        minute = static_cast<int32_t>(v % 100);
    } else {
        year = y;
        month = static_cast<int32_t>(v / 100 % 100);
        day = static_cast<int32_t>(v % 100);
    }
    // Damaged digits are pulled back into range, so a label can still be made from them.
    if (month < 1 || month > 12)
        month = 1;
    if (day < 1 || day > 31)
        day = 1;
    return QPVCVraTime(year, month, day, std::min(hour, 23), std::min(minute, 59), 0, 0);
}

// Gives the label for one bar or record, and an empty string for an index outside what the kind
// holds.
std::string QPVCTechAnalysis::GetTime(int32_t nIndex) const {
    if (nIndex < 0 || nIndex >= m_nValueNum)
        return {};
    if (m_nKLineType == KLINE_WYLC) {
        const QWWYLC* w = WYLCRecords();
        return w && nIndex < m_nWYLCTech ? Format("%02d", w[nIndex].nDate) : std::string();
    }
    if (static_cast<std::size_t>(nIndex) >= m_pData.size())
        return {};
    const int32_t date = m_pData[static_cast<std::size_t>(nIndex)].m_lDate;
    if (IsMinutePeriod()) {
        QPVCVraTime t = LongToDate(date);
        // Hour and minute come straight from the last four digits, so 2403151030 reads 03/15
        // 10:30.
        const uint32_t hm = static_cast<uint32_t>(date) % 10000u;
        return Format("%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), static_cast<int>(hm / 100),
                      static_cast<int>(hm % 100));
    }
    if (m_nPKLineType >= PERIOD_DAY && m_nPKLineType <= PERIOD_MONTH) {
        QPVCVraTime t = LongToDate(date);
        return Format("%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    }
    return {};
}

QPVCTraceBox* QPVCTechAnalysis::TraceBox() const {
    return m_pMsgWnd ? m_pMsgWnd->GetTraceBox() : nullptr;
}

// The count alone is not enough for bars, since the vector must hold them too; the wealth-product
// kind looks at its own series.
bool QPVCTechAnalysis::HasKindData() const {
    return m_nKLineType == KLINE_WYLC ? m_nWYLCTech > 0 : m_nValueNum > 0 && !m_pData.empty();
}
