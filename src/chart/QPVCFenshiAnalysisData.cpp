// The intraday page's answers and pushes: acceptance, the readers of every
// answer type over the bytes that arrived, the report of arrival, ticks, and
// the pushed snapshots that extend and update the day.
#include <algorithm>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCFenshiAnalysis.h"
#include "chart/QPVCLiangBi.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCVolume.h"
#include "chart/QPVTechArith.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCHqDisk.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVCTraceBox.h"

using qpvtech::ToInt;

namespace {

// Copies the bytes instead of casting the pointer, because the fields of an answer sit at offsets
// that need not be aligned for T. It makes no bounds check, so the caller must have tested the
// length first.
template <class T> T At(const char* p, std::size_t at) {
    T v;
    std::memcpy(&v, p + at, sizeof(T));
    return v;
}

// Do n records of nSize bytes from nOffset lie inside the answer?
bool Fits(std::size_t len, std::size_t nOffset, int64_t n, std::size_t nSize) {
    // A negative count has to go before the cast below, where it would turn into a huge number.
    // Refusing an offset beyond the end keeps len - nOffset from wrapping.
    if (n < 0 || nOffset > len)
        return false;
    // The product is taken in 64 bits. With 180 bytes, offset 156 and 8-byte records, 3 records
    // need 24 of the 24 bytes left and fit; a fourth does not.
    return static_cast<uint64_t>(n) * nSize <= len - nOffset;
}

// The trading-minute index of an information time HHMMSS (seconds dropped).
int32_t InfoMinute(uint32_t t) {
    // Dropping the seconds turns 93512 into 935, which is minute 575 of the day and, less the 570
    // of 9:30, index 5.
    const int32_t hm = static_cast<int32_t>(t / 100);
    const int32_t m = hm / 100 * 60 + hm % 100;
    if (hm <= 930)
        return 0;
    if (hm <= 1130)
        return m - (9 * 60 + 30);
    // The midday break shares index 120 with 11:30, so the afternoon goes on without a gap: 13:01
    // is 120 + 781 - 780 = 121.
    if (hm <= 1300)
        return 120;
    if (hm <= 1500)
        return 120 + m - 13 * 60;
    // Times after 15:00 land on the index of 15:00 itself.
    return 240;
}

// Sums of several 32-bit counts are built in 64 bits and capped here, so a large total stays at
// the maximum instead of wrapping to a small one.
uint32_t SatAdd(uint64_t a) {
    return a > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(a);
}

// Signed counts pass through here before they go into unsigned fields; a plain cast would make -1
// the largest possible count.
uint32_t NonNeg(int32_t v) {
    return v > 0 ? static_cast<uint32_t>(v) : 0u;
}

// The mask removes the bits below the market kind, so each submarket of the two kinds matches.
bool IsFuturesKind(uint16_t type) {
    const uint16_t k = type & QuoteMarketCode::KindMask;
    return k == QuoteMarketCode::Futures || k == QuoteMarketCode::OuterMarket;
}

} // namespace

GeneralStockRealTimeData* EmptyGeneralRealTimeData(GeneralStockRealTimeData* p) {
    if (p)
        std::memset(p, 0, sizeof *p);
    return p;
}

// Clears the record except for its buy and sell counts, which are saved before the memset and put
// back after it. A null pointer is handed back untouched.
GeneralIndexRealTimeData* EmptyGeneralIndexRealTimeData(GeneralIndexRealTimeData* p) {
    if (p) {
        const uint32_t buy = p->m_lBuyCount, sell = p->m_lSellCount;
        std::memset(p, 0, sizeof *p);
        p->m_lBuyCount = buy;
        p->m_lSellCount = sell;
    }
    return p;
}

// ==================================================================== answers

int QPVCFenshiAnalysis::OnUpdateData(const char* pData, int32_t nLen) {
    // Returns 1 when the answer was taken and 0 when it was refused. The order is acceptance, the
    // disk handler, the types with a path of their own, then the reader of the type and the cursor
    // reset.
    DataHead head;
    if (!pData || nLen < 0 || !QPVReadDataHead(pData, static_cast<std::size_t>(nLen), head))
        return 0;
    const std::size_t len = static_cast<std::size_t>(nLen);
    const uint16_t type = head.m_nType;
    // A push is exempt from the key and code tests because it can hold records of several
    // securities; Push compares the code of each record instead.
    if (type != RT_AUTOPUSH_ASK) {
        // Key 0 is refused even if it equals this page's key, so an answer without a key cannot be
        // taken for ours.
        if (head.m_lKey != GetKey() || head.m_lKey == 0)
            return 0;
        // The key belongs to the page and not to the security, so an answer for the security shown
        // before would pass the key test. The code comparison stops it.
        if (!QPVCCommMsgBase::VraCompareCode(&head.m_nPrivateKey.m_pCode, &m_stockInfo.m_ciStockCode))
            return 0;
    }
    // Comes before the choice by type, so the handler also gets answers that this page then
    // ignores.
    if (g_pHqDisk)
        g_pHqDisk->HandleHqData(pData, &m_stockInfo.m_ciStockCode);
    // Needs 28 bytes: a non-zero value at 20 says that the float at 24 is present. It returns
    // early, since no array changes and the cursor can stay.
    if (type == RT_CIRCULATING_CAPITAL) {
        if (len >= 28 && At<int32_t>(pData, 20) != 0 && m_pMsgWnd)
            m_pMsgWnd->m_fCaiWuLiuTong = At<float>(pData, 24);
        return 1;
    }
    QPVCMacFilePath::WriteLog("QPVFenshiAnalysis OnUpdateData");
    // While a history day is shown, live trends and pushes are refused, because they would write
    // into the same arrays.
    if (m_pMsgWnd && m_pMsgWnd->ShowHistoryTrend()) {
        if (type == RT_HIS_TREND || type == RT_HIS_TREND2)
            return ReadHistory(pData, len, type) ? 1 : 0;
        return 0;
    }
    switch (type) {
    case RT_AUTOPUSH_ASK: {
        if (len < 20 || At<int32_t>(pData, 16) < 1)
            return 0;
        // Returns before the cursor reset at the end, so a push leaves the cursor where the user
        // put it.
        Push(pData, nLen, ChartKind());
        return 1;
    }
    case 0x030A:
    case RT_TRENDSimple_price:
    case RT_TRENDSimple_volume:
    case RT_TREND:
        if (!ReadSecurityTrend(pData, len, type))
            return 0;
        break;
    case RT_BUYSELLPOWER:
        if (!ReadBuySell(pData, len))
            return 0;
        break;
    case RT_LEAD:
    case RT_MAJORINDEXTREND:
    case 0x0704:
    case 0x0705:
    case 0x0706:
        if (!ReadIndex(pData, len, type))
            return 0;
        break;
    case RT_LIMITTICK_ANSWER:
    case RT_LIMITTICK:
        ReadTicks(pData, len);
        break;
    default:
        break;
    }
    // After an answer the cursor goes one past the last point, which replaces the limit that some
    // readers set. A reader that refused its answer has returned 0 before this.
    m_nCursorPos = m_nValueNum;
    DrawCursorLine();
    return 1;
}

// Volume per minute so far against the five-day volume per minute. It reads the running total, so
// the total must already stand at point i. With 240 minutes, a total of 50, a five-day figure of
// 2400 and i = 4 the result is 240 * 50 / (2400 * 5) = 1.
int32_t QPVCFenshiAnalysis::Ratio(int32_t i) const {
    const uint32_t five = m_stockInfo.m_l5DayVol;
    // Without a five-day figure there is nothing to divide by, and the ratio is 0.
    if (five == 0)
        return 0;
    // The market's trading minutes, as the pushes use them.
    const double minutes = GetMarketDataLen(m_stockInfo.m_ciStockCode.m_cCodeType) - 1;
    return ToInt(minutes * m_lTotalVol / (static_cast<double>(five) * (i + 1)));
}

// Points must come in rising order from 0 with the totals reset beforehand, because each point
// uses the running totals and the price of the point before it.
void QPVCFenshiAnalysis::AddPoint(int32_t i, int32_t price, uint32_t cum, bool bAverage, bool bRatio) {
    const std::size_t k = static_cast<std::size_t>(i);
    // A cumulative volume below the running total is no trade, like 0.
    if (cum != 0 && cum >= m_lTotalVol) {
        // The answer carries cumulative volume and the array holds volume per minute: 100, 250, 0,
        // 400 become 100, 150, 0, 150. The zero leaves the total at 250, so the next difference is
        // right.
        m_pChengJiaoValues[k] = ToInt(cum - m_lTotalVol);
        m_lTotalVol = cum;
    } else {
        m_pChengJiaoValues[k] = 0;
    }
    // A minute with neither trade nor price repeats the last price, so the line does not drop to
    // zero. The first minute has no predecessor and takes the previous close. The volume must be
    // stored before this test.
    if (m_pChengJiaoValues[k] == 0 && price == 0)
        m_pPriceValues[k] = i == 0 ? m_stockInfo.m_lPrevClose : m_pPriceValues[k - 1];
    else
        m_pPriceValues[k] = price;
    // The volume-weighted average of the day so far. 100 traded at 1000 and 300 at 1010 give
    // 403000 / 400 + 0.5 = 1008. Before the first trade the line lies on the previous close.
    if (bAverage) {
        m_lTotalPrice += static_cast<double>(m_pPriceValues[k]) * m_pChengJiaoValues[k];
        m_pAvePriceValues[k] =
            m_lTotalVol > 0 ? ToInt(m_lTotalPrice / m_lTotalVol + 0.5) : m_stockInfo.m_lPrevClose;
    }
    // Must follow the volume step, since Ratio reads the total that was just advanced.
    if (bRatio)
        m_pLiangBiValues[k] = Ratio(i);
}

bool QPVCFenshiAnalysis::ReadSecurityTrend(const char* p, std::size_t len, uint16_t type) {
    // All length tests come before the first change of state, so a refused answer leaves the
    // displayed day as it was.
    if (len < 156)
        return false;
    const int32_t n = At<int16_t>(p, 16);
    // The other three types have 8 more bytes before their records, which hold the base price at
    // 156 or the count of information times at 160.
    const std::size_t from = type == RT_TREND ? 156 : 164;
    // RT_TREND has a 32-bit price and a 32-bit cumulative volume, 0x030A a 16-bit price offset and
    // the volume, and the two simple types one 32-bit value each.
    const std::size_t size = type == RT_TREND ? 8 : type == 0x030A ? 6 : 4;
    if (len < from || !Fits(len, from, n, size))
        return false;
    const uint16_t market = m_pMsgWnd && m_pMsgWnd->GetCurrentStock()
                                ? m_pMsgWnd->GetCurrentStock()->m_ciStockCode.m_cCodeType
                                : QuoteMarketCode::Stock;
    uint32_t k = 0;
    // Only the volume answer of the Stock kind is read as having a list of information times
    // behind its records.
    const bool bInfo =
        type == RT_TRENDSimple_volume && (market & QuoteMarketCode::KindMask) == QuoteMarketCode::Stock;
    if (bInfo) {
        k = At<uint32_t>(p, 160);
        // The list starts right after the n volume records. With n = 241 that is byte 164 + 964 =
        // 1128, and k times of 4 bytes must fit from there.
        if (k != 0 && !Fits(len, from + 4 * static_cast<std::size_t>(n), k, 4))
            return false;
    }
    // Must succeed before any array is written, since the loop below stores at each index up to n
    // - 1 without a check of its own.
    if (!CheckValidAndRenew(n))
        return false;
    m_nValueNum = n;
    // A shorter answer could leave the cursor beyond the new last point while SetData and Report
    // run.
    m_nCursorPos = std::min(m_nCursorPos, n - 1);

    StockOtherData oth;
    std::memcpy(&oth, p + 20, sizeof oth);
    ShareRealTimeData now;
    std::memcpy(&now, p + 44, sizeof now);
    if (m_pMsgWnd) {
        m_pMsgWnd->SetStockOtherData(&oth);
        m_pMsgWnd->SetShareRealTimeData(&now, market);
    }
    // The reference price is chosen in steps: the previous close of this answer, else the value
    // already held, else the first value of the real-time block. Points without a price and
    // averages without volume fall back on it, so it must be settled before the loop.
    if (oth.m_lPreClose != 0)
        m_stockInfo.m_lPrevClose = static_cast<int32_t>(oth.m_lPreClose);
    if (m_stockInfo.m_lPrevClose == 0)
        m_stockInfo.m_lPrevClose = At<int32_t>(p, 44);
    // Futures are measured against the previous settlement, as their pushes are.
    if (IsFuturesKind(market) && m_pMsgWnd && m_pMsgWnd->m_nowData.m_qhData.m_lPreJieSuanPrice > 0)
        m_stockInfo.m_lPrevClose = m_pMsgWnd->m_nowData.m_qhData.m_lPreJieSuanPrice;

    // AddPoint and the volume case add to these totals, so each answer starts them from zero.
    m_lTotalPrice = 0;
    m_lTotalVol = 0;
    std::fill(m_ay[kBuy].begin(), m_ay[kBuy].end(), 0);
    std::fill(m_ay[kSell].begin(), m_ay[kSell].end(), 0);
    // The marks are cleared with the prices and counted up by the volume answer, so the price
    // answer belongs first.
    if (type == RT_TRENDSimple_price)
        std::fill(m_ay[kRealInfo].begin(), m_ay[kRealInfo].end(), 0);

    // In the packed form a price is this base plus an unsigned 16-bit offset: base 10000 and
    // offset 25 give 10025. The sum is made in double so that it cannot overflow an int.
    const int32_t base = type == 0x030A ? At<int32_t>(p, 156) : 0;
    for (int32_t i = 0; i < n; ++i) {
        const char* r = p + from + size * static_cast<std::size_t>(i);
        const std::size_t u = static_cast<std::size_t>(i);
        switch (type) {
        case RT_TREND:
            AddPoint(i, At<int32_t>(r, 0), At<uint32_t>(r, 4), true, true);
            break;
        case 0x030A:
            AddPoint(i, ToInt(static_cast<double>(base) + At<uint16_t>(r, 0)), At<uint32_t>(r, 2), true,
                     true);
            break;
        case RT_TRENDSimple_price: {
            const int32_t price = At<int32_t>(r, 0);
            // The price half of a split day. A zero price counts as missing when the volume stored
            // for that minute is zero too. Average and ratio are left to the volume answer.
            if (m_pChengJiaoValues[u] == 0 && price == 0)
                m_pPriceValues[u] = i == 0 ? m_stockInfo.m_lPrevClose : m_pPriceValues[u - 1];
            else
                m_pPriceValues[u] = price;
            break;
        }
        case RT_TRENDSimple_volume: {
            const uint32_t cum = At<uint32_t>(r, 0);
            // The volume half, with the same difference rule as AddPoint. The price array is read
            // but not written.
            if (cum != 0 && cum >= m_lTotalVol) {
                m_pChengJiaoValues[u] = ToInt(cum - m_lTotalVol);
                m_lTotalVol = cum;
            } else {
                m_pChengJiaoValues[u] = 0;
            }
            // Weights the prices already in the array, so the price answer has to be read before
            // this one for the average to belong to the same day.
            m_lTotalPrice += static_cast<double>(m_pPriceValues[u]) * m_pChengJiaoValues[u];
            m_pAvePriceValues[u] =
                m_lTotalVol > 0 ? ToInt(m_lTotalPrice / m_lTotalVol + 0.5) : m_stockInfo.m_lPrevClose;
            m_pLiangBiValues[u] = Ratio(i);
            break;
        }
        default:
            break;
        }
    }
    if (bInfo && k != 0) {
        const std::size_t at = from + 4 * static_cast<std::size_t>(n);
        for (uint32_t j = 0; j < k; ++j) {
            const int32_t idx = InfoMinute(At<uint32_t>(p, at + 4 * static_cast<std::size_t>(j)));
            // Counts items per minute: times 101503 and 101540 both fall on index 45 and leave 2
            // there. The range test is needed because the arrays may be shorter than the 241
            // minutes InfoMinute can return.
            if (idx >= 0 && idx < m_nCurFenShiRang)
                ++m_pRealInfoFlag[idx];
        }
    }
    if (type == RT_TREND)
        QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_TREND SetData");
    else if (type == RT_TRENDSimple_price)
        QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_TRENDSimple_price SetData");
    else if (type == RT_TRENDSimple_volume)
        QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_TRENDSimple_volume SetData");
    // The panes get the arrays only when every point is filled; the arrival is reported after
    // that.
    SetData();
    Report(type);
    return true;
}

bool QPVCFenshiAnalysis::ReadBuySell(const char* p, std::size_t len) {
    if (len < 20)
        return false;
    const int32_t n = At<int16_t>(p, 16);
    // Each record is a 32-bit buy and a 32-bit sell value behind a 20-byte head. Prices, volumes
    // and running totals stay untouched.
    if (!Fits(len, 20, n, 8) || !CheckValidAndRenew(n))
        return false;
    m_nValueNum = n;
    for (int32_t i = 0; i < n; ++i) {
        const std::size_t at = 20 + 8 * static_cast<std::size_t>(i);
        m_pBuyValues[i] = At<int32_t>(p, at);
        m_pSellValues[i] = At<int32_t>(p, at + 4);
    }
    QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_BUYSELLPOWER SetData");
    SetData();
    Report(RT_BUYSELLPOWER);
    return true;
}

bool QPVCFenshiAnalysis::ReadHistory(const char* p, std::size_t len, uint16_t type) {
    if (len < 140)
        return false;
    // The count stands at 136 and the records of 20 bytes start at 140; only their first 12 bytes
    // are used here.
    const int32_t n = At<int16_t>(p, 136);
    if (!Fits(len, 140, n, 20))
        return false;
    if (!CheckValidAndRenew(n))
        return false;
    std::fill(m_ay[kBuy].begin(), m_ay[kBuy].end(), 0);
    std::fill(m_ay[kSell].begin(), m_ay[kSell].end(), 0);
    const int32_t ref20 = At<int32_t>(p, 20);
    const int32_t open = At<int32_t>(p, 24);
    // The reference of the history day replaces the live previous close when it is positive.
    // Otherwise the held value stays, and the open is the last resort.
    if (ref20 > 0)
        m_stockInfo.m_lPrevClose = ref20;
    if (m_stockInfo.m_lPrevClose == 0)
        m_stockInfo.m_lPrevClose = open;
    ShareRealTimeData now;
    std::memcpy(&now, p + 24, sizeof now);
    if (m_pMsgWnd) {
        const uint16_t market = m_pMsgWnd->GetCurrentStock()
                                    ? m_pMsgWnd->GetCurrentStock()->m_ciStockCode.m_cCodeType
                                    : QuoteMarketCode::Stock;
        if (type == RT_HIS_TREND2)
            m_pMsgWnd->SetIndexNowData(&now.m_indData);
        m_pMsgWnd->SetShareRealTimeData(&now, market);
    }
    m_nValueNum = n;
    m_lTotalPrice = 0;
    m_lTotalVol = 0;
    // Stands in for the price of the first minute if that minute has neither trade nor price.
    // Later empty minutes repeat the price before them.
    const int32_t first = open > 0 ? open : ref20;
    for (int32_t i = 0; i < n; ++i) {
        const char* r = p + 140 + 20 * static_cast<std::size_t>(i);
        const std::size_t u = static_cast<std::size_t>(i);
        const int32_t price = At<int32_t>(r, 0);
        const uint32_t cum = At<uint32_t>(r, 4);
        // The same difference rule as AddPoint, written out because the fallback prices differ
        // here.
        if (cum != 0 && cum >= m_lTotalVol) {
            m_pChengJiaoValues[u] = ToInt(cum - m_lTotalVol);
            m_lTotalVol = cum;
        } else {
            m_pChengJiaoValues[u] = 0;
        }
        if (m_pChengJiaoValues[u] == 0 && price == 0)
            m_pPriceValues[u] = i == 0 ? first : m_pPriceValues[u - 1];
        else
            m_pPriceValues[u] = price;
        if (type == RT_HIS_TREND2) {
            // The second line of an index is sent as a deviation in ten-thousandths of the
            // reference: 50 against 2000 gives (0.005 + 1) * 2000 = 2010.
            const float lead = At<float>(r, 8);
            m_pAvePriceValues[u] =
                ToInt(static_cast<double>((lead / 10000.0f + 1.0f) * static_cast<float>(ref20)));
        } else {
            // For the other history type the average is computed from price and volume, and it
            // rests on the reference until something has traded.
            m_lTotalPrice += static_cast<double>(m_pPriceValues[u]) * m_pChengJiaoValues[u];
            m_pAvePriceValues[u] = m_lTotalVol > 0 ? ToInt(m_lTotalPrice / m_lTotalVol + 0.5) : ref20;
        }
    }
    SetData();
    // Sends its own arrival code instead of going through Report, so the display mode does not
    // suppress it.
    if (m_pMsgWnd)
        m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 9, 0);
    m_nCursorPos = m_nValueNum;
    return true;
}

bool QPVCFenshiAnalysis::ReadIndex(const char* p, std::size_t len, uint16_t type) {
    // These three types feed the index sub-panes. An answer that comes after the user has left
    // those sub-panes is refused before it can change anything.
    const bool dbbi = type >= 0x0704 && type <= 0x0706;
    const int16_t sub = SubKind();
    if (dbbi && (sub < IntradaySubADL || sub > IntradaySubIndexBuySell))
        return false;
    if (len < 100)
        return false;
    const int32_t n = At<int16_t>(p, 96);
    // Every record starts with price and cumulative volume, 8 bytes. 0x0704 adds one 32-bit value,
    // the rest add 8 bytes whose layout depends on the type.
    const std::size_t size = type == RT_MAJORINDEXTREND ? 8 : type == 0x0704 ? 12 : 16;
    if (!Fits(len, 100, n, size) || !CheckValidAndRenew(n))
        return false;
    HqIndexRealTime ind;
    std::memcpy(&ind, p + 16, sizeof ind);
    if (m_pMsgWnd)
        m_pMsgWnd->SetIndexNowData(&ind);
    m_nValueNum = n;
    // An answer for the sub-pane leaves the cursor alone at this point; the price answers keep it
    // within the new points.
    if (!dbbi)
        m_nCursorPos = std::min(m_nCursorPos, n - 1);
    // With no previous close in the answer the open becomes the reference, so the held value of an
    // earlier answer is not reused.
    m_stockInfo.m_lPrevClose = ind.m_lPreClose != 0 ? static_cast<int32_t>(ind.m_lPreClose) : ind.m_lOpen;
    const int32_t ref = m_stockInfo.m_lPrevClose;
    // AddPoint takes differences against this total, so it starts at zero and gets the figure of
    // the answer's head after the loop.
    m_lTotalVol = 0;
    if (dbbi) {
        std::fill(m_ay[kBuy].begin(), m_ay[kBuy].end(), 0);
        std::fill(m_ay[kSell].begin(), m_ay[kSell].end(), 0);
    }
    int16_t lead = 0;
    for (int32_t i = 0; i < n; ++i) {
        const char* r = p + 100 + size * static_cast<std::size_t>(i);
        const std::size_t u = static_cast<std::size_t>(i);
        // Average and ratio are switched off, since for RT_LEAD those two arrays carry the lead
        // line and the rise-fall difference set below.
        AddPoint(i, At<int32_t>(r, 0), At<uint32_t>(r, 4), false, false);
        switch (type) {
        case RT_LEAD: {
            const int16_t l = At<int16_t>(r, 8);
            // A zero lead after the first point means no new value, and the last one is carried
            // on. Leads 0, 30, 0, -10 against 3000 give 3000, 3009, 3009, 2997.
            if (l != 0 || i == 0)
                lead = l;
            m_pAvePriceValues[u] = ToInt((lead / 10000.0 + 1.0) * ref);
            m_pLiangBiValues[u] = At<int16_t>(r, 10) - At<int16_t>(r, 12);
            break;
        }
        case 0x0704:
            m_pADLValues[u] = At<int32_t>(r, 8);
            break;
        case 0x0705:
            m_pDuoKongValues[u] = At<int16_t>(r, 10) - At<int16_t>(r, 12);
            break;
        case 0x0706:
            m_pBuyValues[u] = At<int32_t>(r, 8);
            m_pSellValues[u] = At<int32_t>(r, 12);
            break;
        default:
            break;
        }
    }
    // Takes the total from the head of the answer, so that the next push adds only the volume
    // beyond it.
    m_lTotalVol = ind.m_lTotal;
    // The sub-pane types hand over the index arrays and ask for a redraw themselves; the others go
    // through SetData, which does both.
    if (dbbi) {
        HandIndexArrays();
        QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_MAJORINDEXDBBI RefreshCtrl");
        if (m_pMsgWnd)
            m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
    } else {
        QPVCMacFilePath::WriteLog(type == RT_LEAD ? "QPVFenshiAnalysis RT_LEAD SetData"
                                                  : "QPVFenshiAnalysis RT_MAJORINDEXTREND SetData");
        SetData();
    }
    Report(type);
    return true;
}

void QPVCFenshiAnalysis::Report(uint16_t type) {
    if (!m_pMsgWnd)
        return;
    // Mode 3 reports nothing and mode 2 has its own code. In the other modes a split view
    // suppresses the report for 0x030A and for the volume answer.
    const int16_t mode = m_pMsgWnd->m_ShowNowAndTrace;
    if (mode == 3)
        return;
    if (mode == 2) {
        m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 7, 0);
        return;
    }
    if ((type == 0x030A || type == RT_TRENDSimple_volume) && m_pMsgWnd->ShowSplit())
        return;
    m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 0, 0);
}

// ==================================================================== ticks

void QPVCFenshiAnalysis::ReadTicks(const char* p, std::size_t len) {
    // Comes before the length tests, so the waiting state also ends when the answer is empty or
    // too short.
    if (m_pMsgWnd)
        m_pMsgWnd->StopProcess();
    if (len < 20)
        return;
    const int32_t n = At<int32_t>(p, 16);
    if (n <= 0 || !Fits(len, 20, n, sizeof(StockTick)))
        return;
    std::vector<StockTick> ticks(static_cast<std::size_t>(n));
    std::memcpy(ticks.data(), p + 20, ticks.size() * sizeof(StockTick));
    // The list is filled to the number asked for, but not beyond the fixed size of the window's
    // buffer.
    const int32_t dstLen = std::min<int32_t>(static_cast<int32_t>(m_uTraceCount), QPVCMsgWnd::kMaxTrace);
    StockTick* dst = m_pMsgWnd ? m_pMsgWnd->m_ptraData : nullptr;
    int32_t k = 0;
    if (n == static_cast<int32_t>(m_uTraceCount)) {
        const int16_t last = ticks.back().m_nTime;
        // A full answer may begin with unusable ticks. The walk from the newest end stops at the
        // first bad one, so what remains is unbroken: with 16 ticks and a bad one at index 4,
        // ticks 5 to 15 stay and k is 11.
        for (int32_t j = n - 1; j >= 0; --j) {
            const StockTick& t = ticks[static_cast<std::size_t>(j)];
            // The time must not be later than that of the last tick nor beyond 1440, the minutes
            // of a day, and at least one of the three prices must be positive.
            const bool valid = t.m_nTime >= 0 && t.m_nTime <= last && t.m_nTime <= 1440 &&
                               (t.m_lBuyPrice > 0 || t.m_lSellPrice > 0 || t.m_lNewPrice > 0);
            if (!valid)
                break;
            ++k;
        }
        if (k > 0)
            MergerTraceData(dst, dstLen, ticks.data() + (n - k), k);
    } else {
        // An answer of any other length is merged whole, without the test of single ticks.
        MergerTraceData(dst, dstLen, ticks.data(), n);
        k = n;
    }
    // The 0x1000 bit starts the paging over, so it must act before the direction below moves the
    // offset.
    if (m_nDirction & 0x1000)
        m_nOffset = 0;
    switch (m_nDirction & ~0x1000) {
    case 1: {
        // Counts in 32 bits and returns to 0 above 0xFFFE, because the cast to 16 bits would wrap
        // to some arbitrary position. From offset 16, 11 ticks lead to 27.
        const int32_t v = m_nOffset + k;
        m_nOffset = static_cast<uint16_t>(v > 0xFFFE ? 0 : v);
        break;
    }
    case 2: {
        // Going back stops at 0; a negative value would become a large offset after the cast.
        const int32_t v = m_nOffset - k;
        m_nOffset = static_cast<uint16_t>(v < 0 ? 0 : v);
        break;
    }
    default:
        break;
    }
    QPVCMacFilePath::WriteLog("QPVFenshiAnalysis RT_LIMITTICK RefreshCtrl");
    if (m_pMsgWnd) {
        m_pMsgWnd->RefreshCtrl(QPVCVraRect{0, 0, 0, 0});
        if (m_nDirction & 0x1000)
            m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 6, 0);
    }
}

// The newest source ticks go over the start of the list, up to the first
// source tick that is older than the list's first one (or is that one).
void QPVCFenshiAnalysis::MergerTraceData(StockTick* pDst, int32_t nDstLen, const StockTick* pSrc,
                                         int32_t nSrcLen) {
    if (!pDst || !pSrc || nDstLen < 1 || nSrcLen < 1)
        return;
    // A source at least as long as the list replaces all of it. From here on the source is
    // shorter, so no later copy can run past the end of the list.
    if (nSrcLen >= nDstLen) {
        std::memcpy(pDst, pSrc, sizeof(StockTick) * static_cast<std::size_t>(nDstLen));
        return;
    }
    const StockTick& first = pDst[0];
    int32_t j = nSrcLen - 1;
    for (; j >= 0; --j) {
        const StockTick& s = pSrc[j];
        if (s.m_nTime < first.m_nTime)
            break;
        // Ticks of the same minute are told apart by all their bytes, as several trades can share
        // one time.
        if (s.m_nTime == first.m_nTime && std::memcmp(&s, &first, sizeof s) == 0)
            break;
    }
    // The tick at which the search stopped is copied too, hence the + 1. If the search ran
    // through, the whole source is copied.
    const int32_t count = j >= 0 ? j + 1 : nSrcLen;
    std::memmove(pDst, pSrc, sizeof(StockTick) * static_cast<std::size_t>(count));
}

// ==================================================================== pushes

int32_t QPVCFenshiAnalysis::MemcpyNowData(void* pDst, const void* pSrc, uint16_t nMarket) {
    if (!pDst || !pSrc)
        return -1;
    int32_t n = -1;
    switch (nMarket & QuoteMarketCode::KindMask) {
    case 0x1000:
        // Both buffers must hold the length chosen here, as the function cannot check them. Within
        // kind 0x1000 an index record is shorter than a stock record. For an unknown kind nothing
        // is copied and -1 returned.
        n = MakeIndexMarket(nMarket) ? 80 : 112;
        break;
    case 0x4000:
    case 0x5000:
        n = 96;
        break;
    case 0x8000:
        n = 24;
        break;
    case 0x2000:
        n = 108;
        break;
    default:
        return -1;
    }
    std::memcpy(pDst, pSrc, static_cast<std::size_t>(n));
    return n;
}

int32_t QPVCFenshiAnalysis::GetRealTimeData(const QPVCommRealRecord& rec, GeneralRealTimeData* pData) {
    if (!pData)
        return 0;
    // Fields that a market does not supply stay 0, and so does everything for an unknown kind.
    std::memset(pData, 0, sizeof *pData);
    const uint16_t t = rec.m_ciStockCode.m_cCodeType;
    const ShareRealTimeData& s = rec.m_share;
    GeneralStockRealTimeData& g = pData->m_stock;
    switch (t & QuoteMarketCode::KindMask) {
    case 0x1000:
        // Index records fill the other member of the union, so the caller has to pick the member
        // that suits the market.
        if (MakeIndexMarket(t)) {
            GeneralIndexRealTimeData& x = pData->m_index;
            const HqIndexRealTime& d = s.m_indData;
            x.m_lOpen = d.m_lOpen;
            x.m_lMaxPrice = d.m_lMaxPrice;
            x.m_lMinPrice = d.m_lMinPrice;
            x.m_lNewPrice = d.m_lNewPrice;
            x.m_lTotal = d.m_lTotal;
            x.m_lBuyCount = d.m_lBuyCount;
            x.m_lSellCount = d.m_lSellCount;
            x.m_nLead = d.m_nLead;
            x.m_nRiseTrend = d.m_nRiseTrend;
            x.m_nFallTrend = d.m_nFallTrend;
            x.m_lADL = d.m_lADL;
            x.m_nHand = d.m_nHand;
        } else {
            const HqStockRealTime& d = s.m_stStockData;
            g.m_lOpen = d.m_lOpen;
            g.m_lMaxPrice = d.m_lMaxPrice;
            g.m_lMinPrice = d.m_lMinPrice;
            g.m_lNewPrice = d.m_lNewPrice;
            g.m_lTotal = d.m_lTotal;
            g.m_fAvgPrice = d.m_fAvgPrice;
            g.m_lBuyPrice = d.m_lBuyPrice1;
            g.m_lSellPrice = d.m_lSellPrice1;
            // The five levels are added in 64 bits and capped, since five 32-bit counts can exceed
            // the field.
            g.m_lBuyCount = SatAdd(uint64_t{d.m_lBuyCount1} + d.m_lBuyCount2 + d.m_lBuyCount3 +
                                   d.m_lBuyCount4 + d.m_lBuyCount5);
            g.m_lSellCount = SatAdd(uint64_t{d.m_lSellCount1} + d.m_lSellCount2 + d.m_lSellCount3 +
                                    d.m_lSellCount4 + d.m_lSellCount5);
            g.m_nHand = d.m_nHand;
        }
        break;
    case 0x4000:
    case 0x5000: {
        const HqQHRealTime& d = s.m_qhData;
        g.m_lOpen = d.m_lOpen;
        g.m_lMaxPrice = d.m_lMaxPrice;
        g.m_lMinPrice = d.m_lMinPrice;
        g.m_lNewPrice = d.m_lNewPrice;
        g.m_lTotal = d.m_lTotal;
        // For these kinds the average slot carries m_lChiCangLiang and not an average price.
        // PushRecord does not read it and works out its own average.
        g.m_fAvgPrice = static_cast<float>(d.m_lChiCangLiang);
        g.m_lBuyPrice = d.m_lBuyPrice1;
        g.m_lSellPrice = d.m_lSellPrice1;
        g.m_lBuyCount = NonNeg(d.m_lBuyCount1);
        g.m_lSellCount = NonNeg(d.m_lSellCount1);
        g.m_nHand = d.m_nHand;
        // A side effect on the page: the previous settlement becomes the reference price.
        // PushRecord therefore calls this method before it reads the reference.
        if (d.m_lPreJieSuanPrice > 0)
            m_stockInfo.m_lPrevClose = d.m_lPreJieSuanPrice;
        break;
    }
    case 0x8000: {
        // This kind gets no total and no counts, so the total stays 0 and a push moves the price
        // without adding volume.
        const HqWHRealTime& d = s.m_whData;
        g.m_lOpen = d.m_lOpen;
        g.m_lMaxPrice = d.m_lMaxPrice;
        g.m_lMinPrice = d.m_lMinPrice;
        g.m_lNewPrice = d.m_lNewPrice;
        g.m_lBuyPrice = d.m_lBuyPrice;
        g.m_lSellPrice = d.m_lSellPrice;
        break;
    }
    case 0x2000: {
        const HqHKStockRealTime& d = s.m_hkData;
        g.m_lOpen = d.m_lOpen;
        g.m_lMaxPrice = d.m_lMaxPrice;
        g.m_lMinPrice = d.m_lMinPrice;
        g.m_lNewPrice = d.m_lNewPrice;
        g.m_lTotal = d.m_lTotal;
        g.m_fAvgPrice = d.m_fAvgPrice;
        g.m_lBuyPrice = d.m_lBuyPrice;
        g.m_lSellPrice = d.m_lSellPrice;
        // The counts are signed here, so negative levels are set to 0 one by one before the sum.
        g.m_lBuyCount = SatAdd(uint64_t{NonNeg(d.m_lBuyCount1)} + NonNeg(d.m_lBuyCount2) +
                               NonNeg(d.m_lBuyCount3) + NonNeg(d.m_lBuyCount4) + NonNeg(d.m_lBuyCount5));
        g.m_lSellCount = SatAdd(uint64_t{NonNeg(d.m_lSellCount1)} + NonNeg(d.m_lSellCount2) +
                                NonNeg(d.m_lSellCount3) + NonNeg(d.m_lSellCount4) + NonNeg(d.m_lSellCount5));
        break;
    }
    default:
        break;
    }
    // The size comes from the code of the record and does not depend on which fields were filled.
    return QPVCCommRealUnPack::GetStructSize(&rec.m_ciStockCode, 0);
}

void QPVCFenshiAnalysis::RealTimeGeneralStock(const char* pData, int32_t nLen) {
    // The three public entries differ only in the chart kind they pass on, which decides which
    // arrays PushRecord writes.
    Push(pData, nLen, IntradayChartStock);
}

void QPVCFenshiAnalysis::RealTimeIndexStock(const char* pData, int32_t nLen) {
    Push(pData, nLen, IntradayChartMajorIndex);
}

void QPVCFenshiAnalysis::RealTimeShSzStock(const char* pData, int32_t nLen) {
    Push(pData, nLen, IntradayChartLead);
}

void QPVCFenshiAnalysis::Push(const char* pData, int32_t nLen, int kind) {
    if (!pData || nLen < 20)
        return;
    const std::size_t len = static_cast<std::size_t>(nLen);
    const int32_t count = At<int32_t>(pData, 16);
    // The lead chart accepts a push with exactly one record; the other kinds take one or more.
    if (count < 1 || (kind == IntradayChartLead && count != 1))
        return;
    // Point count and scale are kept from before the records are applied, so that AfterPush can
    // compare them with the new state.
    const int32_t oldNum = m_nValueNum;
    const Scale old = GetScale();
    QPVCommRealReader reader(pData, len, 20, count);
    QPVCommRealRecord rec;
    // Records are applied in the order they arrive, and those of other securities are passed over.
    // If one cannot be placed, the push ends there without a redraw.
    while (reader.Next(rec)) {
        if (!QPVCCommMsgBase::VraCompareCode(&rec.m_ciStockCode, &m_stockInfo.m_ciStockCode))
            continue;
        if (!PushRecord(rec, kind))
            return;
    }
    bool handed;
    const int16_t sub = SubKind();
    // With an index sub-pane in view the index arrays are handed over; any other view takes the
    // general way, which can report that nothing could be handed over yet.
    if (kind == IntradayChartMajorIndex && sub >= IntradaySubADL && sub <= IntradaySubIndexBuySell) {
        HandIndexArrays();
        handed = true;
    } else {
        handed = HandOver();
    }
    // The cursor stays; only its read-out and the changed area are redrawn.
    CursorLine(QPVCVraPoint{0, 0}, true, false);
    // Passes the index of the former last point, because the line to a new point starts there and
    // that stretch has to be drawn again.
    if (handed || m_nValueNum != oldNum)
        AfterPush(oldNum - 1, oldNum, old);
}

bool QPVCFenshiAnalysis::PushRecord(const QPVCommRealRecord& rec, int kind) {
    const int32_t m = rec.m_othData.m_sDetailTime.m_nTime;
    const int32_t s = rec.m_othData.m_sDetailTime.m_nSecond;
    const uint16_t type = rec.m_ciStockCode.m_cCodeType;
    if (m_pMsgWnd) {
        if (kind == IntradayChartStock) {
            m_pMsgWnd->SetShareRealTimeData(&rec.m_share, type);
            m_pMsgWnd->SetStockOtherData(&rec.m_othData);
        } else {
            m_pMsgWnd->SetStockOtherData(&rec.m_othData);
            m_pMsgWnd->SetIndexNowData(&rec.m_share.m_indData);
            m_pMsgWnd->SetShareRealTimeData(&rec.m_share, type);
        }
    }
    GeneralRealTimeData g;
    GetRealTimeData(rec, &g);
    // Both forms begin with the same five fields, so price and total can be read through m_stock
    // for an index as well.
    const int32_t P = g.m_stock.m_lNewPrice;
    const uint32_t V = g.m_stock.m_lTotal; // the same slot in both forms

    // A new day: the arrays are full and an earlier minute comes, at its
    // second 0 or with a count below what the day has traded.
    if (m_nValueNum >= m_nUsedRang && m < m_nValueNum - 1 && (s == 0 || V < m_lTotalVol)) {
        // Starts the new day with empty totals. Setting the count to m + 1 also skips the gap
        // filling below: with 241 full points, a push for minute 0 at second 0 leaves a day of one
        // point.
        ChangeFenShiRang(1, 0);
        m_lTotalVol = 0;
        m_lTotalPrice = 0;
        m_nValueNum = m + 1;
    }
    // Makes sure that index m can be written before any array is touched.
    if (!CheckValidAndRenew(m + 1))
        return false;
    // Must be read after GetRealTimeData, which can change the previous close.
    const int32_t ref = m_stockInfo.m_lPrevClose;
    const int16_t sub = SubKind();
    if (m >= m_nValueNum) {
        // Minutes without a push are filled in. With 10 points and a push for minute 13, minutes
        // 10 to 12 repeat the price of minute 9 with volume 0.
        for (int32_t k = m_nValueNum; k < m; ++k) {
            const std::size_t u = static_cast<std::size_t>(k);
            const bool first = k == 0;
            m_pPriceValues[u] = first ? ref : m_pPriceValues[u - 1];
            m_pChengJiaoValues[u] = 0;
            if (kind == IntradayChartStock) {
                m_pAvePriceValues[u] = first ? ref : m_pAvePriceValues[u - 1];
                // The total stands still while the minutes go on, so the ratio falls across the
                // gap.
                m_pLiangBiValues[u] = Ratio(k);
                m_pBuyValues[u] = 0;
                m_pSellValues[u] = 0;
            } else if (kind == IntradayChartMajorIndex) {
                // For a major index only the arrays of the sub-pane in view are carried on, each
                // with its last value.
                if (sub == IntradaySubIndexBuySell) {
                    m_pBuyValues[u] = first ? 0 : m_pBuyValues[u - 1];
                    m_pSellValues[u] = first ? 0 : m_pSellValues[u - 1];
                } else if (sub == IntradaySubADL) {
                    m_pADLValues[u] = first ? 0 : m_pADLValues[u - 1];
                } else if (sub == IntradaySubLongShort) {
                    m_pDuoKongValues[u] = first ? 0 : m_pDuoKongValues[u - 1];
                }
            } else {
                m_pAvePriceValues[u] = first ? ref : m_pAvePriceValues[u - 1];
                m_pLiangBiValues[u] = first ? 0 : m_pLiangBiValues[u - 1];
            }
        }
        // The new minute starts empty, whatever an earlier, longer day left there.
        const std::size_t u = static_cast<std::size_t>(m);
        // The price is not in this list because it is set just below in every case.
        for (int a : {kChengJiao, kLiangBi, kBuy, kSell, kADL, kDuoKong})
            m_ay[a][u] = 0;
        m_nValueNum = m + 1;
    }
    // The last point is updated, not point m, so a push for an earlier minute of the same day also
    // counts towards the newest one.
    const int32_t L = m_nValueNum - 1;
    const std::size_t u = static_cast<std::size_t>(L);
    // Uses the volume from before this push: a zero price is taken as missing only while the
    // minute has not traded.
    if (m_pChengJiaoValues[u] != 0 || P != 0)
        m_pPriceValues[u] = P;
    else
        m_pPriceValues[u] = L == 0 ? ref : m_pPriceValues[u - 1];

    if (kind == IntradayChartStock) {
        // A total lower than the one held is ignored, so volume cannot go backwards. With total
        // 1000 and 40 in this minute, a push of 1060 adds 60: the minute holds 100 and the total
        // is 1060.
        if (m_pPriceValues[u] != 0 && V >= m_lTotalVol) {
            const double d = V - m_lTotalVol;
            m_lTotalPrice += m_pPriceValues[u] * d;
            m_lTotalVol = V;
            m_pChengJiaoValues[u] = ToInt(m_pChengJiaoValues[u] + d);
        }
        m_pAvePriceValues[u] = m_lTotalVol > 0 ? ToInt(m_lTotalPrice / m_lTotalVol + 0.5) : ref;
        // Limited while still unsigned, since a count above the int range would turn negative in
        // the cast.
        m_pBuyValues[u] = static_cast<int32_t>(std::min<uint32_t>(g.m_stock.m_lBuyCount, qpvtech::kLimit));
        m_pSellValues[u] = static_cast<int32_t>(std::min<uint32_t>(g.m_stock.m_lSellCount, qpvtech::kLimit));
        // Without a five-day figure the stored ratio is left as it is.
        if (m_stockInfo.m_l5DayVol != 0)
            m_pLiangBiValues[u] = Ratio(L);
    } else {
        // For the index kinds a zero total brings no new volume: the major index sets this minute
        // to 0, the lead chart keeps what it has.
        if (V != 0) {
            if (V >= m_lTotalVol) {
                m_pChengJiaoValues[u] = ToInt(m_pChengJiaoValues[u] + (V - m_lTotalVol));
                m_lTotalVol = V;
            }
        } else if (kind == IntradayChartMajorIndex) {
            m_pChengJiaoValues[u] = 0;
        }
        const GeneralIndexRealTimeData& x = g.m_index;
        if (kind == IntradayChartMajorIndex) {
            // Only the arrays of the sub-pane in view are written. Switching sub-panes therefore
            // needs an answer that fills the others.
            if (sub == IntradaySubADL)
                m_pADLValues[u] = x.m_lADL;
            else if (sub == IntradaySubLongShort)
                m_pDuoKongValues[u] = x.m_nRiseTrend - x.m_nFallTrend;
            else if (sub == IntradaySubIndexBuySell) {
                m_pBuyValues[u] = static_cast<int32_t>(std::min<uint32_t>(x.m_lBuyCount, qpvtech::kLimit));
                m_pSellValues[u] = static_cast<int32_t>(std::min<uint32_t>(x.m_lSellCount, qpvtech::kLimit));
            }
        } else {
            // A zero lead repeats the value of the minute before, as in ReadIndex. The first point
            // takes even a zero, which gives the reference itself and avoids reading index -1.
            if (x.m_nLead != 0 || L == 0)
                m_pAvePriceValues[u] = ToInt((x.m_nLead / 10000.0 + 1.0) * ref);
            else
                m_pAvePriceValues[u] = m_pAvePriceValues[u - 1];
            // Rising less falling, so 900 against 400 gives 500 and a negative value means that
            // falling ones prevail.
            m_pLiangBiValues[u] = x.m_nRiseTrend - x.m_nFallTrend;
        }
    }
    return true;
}
