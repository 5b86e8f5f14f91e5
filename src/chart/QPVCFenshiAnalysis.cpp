// The intraday page's data side: the nine minute arrays, the chart kind of a
// code, the compound request, changing the security and handing the arrays
// to the panes.
#include "chart/QPVCFenshiAnalysis.h"

#include <algorithm>
#include <cstring>

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "chart/QPVCDrawBase.h"
#include "chart/QPVCLiangBi.h"
#include "chart/QPVCPriceAVG.h"
#include "chart/QPVCVolume.h"
#include "chart/QPVTechArith.h"
#include "quote/QPVCMsgWnd.h"
#include "quote/QPVStockTypeEx.h"

namespace {

// Copies the bytes of v to offset at, in host byte order. There is no bounds check, so the buffer
// must already hold at + sizeof(T) bytes; memcpy makes unaligned offsets legal.
template <class T> void Put(std::vector<char>& b, std::size_t at, T v) {
    std::memcpy(b.data() + at, &v, sizeof(T));
}

// Only the code's text is folded to upper case, so sz must be given in upper case: "2a01" matches
// "2A01", but a lower-case sz would never match. Lengths must be equal, so a prefix does not
// count.
bool SameText(const CodeInfo& code, const char* sz) {
    const std::string t = QPVCodeInfoText(code);
    const std::size_t n = std::strlen(sz);
    if (t.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        char a = t[i], b = sz[i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (a != b)
            return false;
    }
    return true;
}

// Goes by the text alone; the market in m_cCodeType plays no part.
bool IsSpecialIndex(const CodeInfo& code) {
    return SameText(code, "2A01") || SameText(code, "1A0001");
}

// Rounds a growth step up to a multiple of 60: 1 and 60 give 60, 61 gives 120, 0 stays 0.
int32_t RoundUp60(int32_t n) {
    return (n + 59) / 60 * 60;
}

} // namespace

QPVCFenshiAnalysis::QPVCFenshiAnalysis(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd)
    : QPVCBase(rect, pMsgWnd, nullptr) {
    // The price pane comes first because the two other panes are given its raw pointer when they
    // are built.
    m_pPrice = std::make_shared<QPVCPriceAVG>(rect, pMsgWnd);
    m_pVolume = std::make_shared<QPVCVolume>(rect, pMsgWnd, m_pPrice.get());
    m_pLiangBi = std::make_shared<QPVCLiangBi>(rect, pMsgWnd, m_pPrice.get());
    AddObj(m_pPrice);
    AddObj(m_pVolume);
    AddObj(m_pLiangBi);
    if (pMsgWnd)
        pMsgWnd->m_nCurTraceDataCount = 16;
    // Allocates the nine arrays at their smallest size, so the array pointers are set before the
    // first data arrives.
    ChangeFenShiRang(0, kMinRange);
    SetMinWidth(120, 40);
    m_pReakInfoBmp.Load(108);
}

QPVCFenshiAnalysis::~QPVCFenshiAnalysis() {
    Delete();
}

// Both the list and the three members share ownership of the panes, so both have to let go. The
// members are empty by the time the arrays are freed, so BindArrays skips the panes. A second
// call, as from the destructor, finds an empty list and does no harm.
void QPVCFenshiAnalysis::Delete() {
    for (auto& p : m_pObjList)
        if (p)
            p->Delete();
    m_pObjList.clear();
    m_pPrice.reset();
    m_pVolume.reset();
    m_pLiangBi.reset();
    ChangeFenShiRang(2, 0);
    m_pReakInfoBmp.m_pBitmap.reset();
}

// Answers 0 without a price pane, which is the state after Delete. The kind is kept in the pane,
// not here.
int32_t QPVCFenshiAnalysis::ChartKind() const {
    return m_pPrice ? m_pPrice->m_StockType : 0;
}

int16_t QPVCFenshiAnalysis::SubKind() const {
    return m_pPrice ? m_pPrice->m_nLiangBi : 0;
}

// ==================================================================== arrays

void QPVCFenshiAnalysis::BindArrays() {
    // The old addresses are taken before the fields change, as they are the key by which a pane's
    // pointer is recognised. The vectors may have moved by now, so these are compared but never
    // read through. Both tables must list the arrays in the order of m_ay.
    const int32_t* old[kArrays] = {m_pPriceValues,   m_pChengJiaoValues, m_pAvePriceValues,
                                   m_pLiangBiValues, m_pBuyValues,       m_pSellValues,
                                   m_pADLValues,     m_pDuoKongValues,   m_pRealInfoFlag};
    int32_t** fields[kArrays] = {&m_pPriceValues,   &m_pChengJiaoValues, &m_pAvePriceValues,
                                 &m_pLiangBiValues, &m_pBuyValues,       &m_pSellValues,
                                 &m_pADLValues,     &m_pDuoKongValues,   &m_pRealInfoFlag};
    for (int i = 0; i < kArrays; ++i)
        *fields[i] = m_ay[i].empty() ? nullptr : m_ay[i].data();
    // The panes borrow the arrays: point them at the new ones.
    auto rebind = [&](const int32_t*& p) {
        // A pane that was never given an array stays without one; otherwise null could match an
        // old null entry and pick up an array nobody handed over.
        if (!p)
            return;
        for (int i = 0; i < kArrays; ++i)
            if (p == old[i]) {
                // The pane gets the same array at its new address, or null when the array has been
                // freed.
                p = *fields[i];
                return;
            }
        // A pointer that matches none of the old arrays is dropped rather than left pointing at
        // unknown memory.
        p = nullptr;
    };
    if (m_pPrice) {
        rebind(m_pPrice->m_pPriceValues);
        rebind(m_pPrice->m_pAvePriceValues);
        rebind(m_pPrice->m_pTrendValues);
        // The pane must not walk past the end of a shorter array; once the arrays are freed the
        // range is 0 and so is this count.
        m_pPrice->m_nValueNum = std::min(m_pPrice->m_nValueNum, m_nCurFenShiRang);
    }
    if (m_pVolume) {
        rebind(m_pVolume->m_pValues);
        rebind(m_pVolume->m_pPriceValues);
        m_pVolume->m_nValueNum = std::min(m_pVolume->m_nValueNum, m_nCurFenShiRang);
    }
    if (m_pLiangBi) {
        rebind(m_pLiangBi->m_pBuyValues);
        rebind(m_pLiangBi->m_pSellValues);
    }
}

// The operations are: 0 allocates afresh, 1 fills, 2 frees, 3 makes room for n and keeps the
// values, 4 makes room for n and clears them. Allocating and growing answer the new range, filling
// and freeing 0, a refused fill or an unknown operation -1. Whatever changes the size must end in
// BindArrays, since fields and panes hold raw addresses.
int32_t QPVCFenshiAnalysis::ChangeFenShiRang(int32_t nOperation, int32_t n) {
    switch (nOperation) {
    case 0: {
        // Freeing first also sets the panes' pointers to null and the counts of price and volume
        // to 0. The BindArrays below leaves them so; the panes see the new arrays only at the next
        // handing over.
        ChangeFenShiRang(2, 0);
        // Sizes above 240 are taken exactly, without rounding: 331 gives 331, while 100 gives
        // kMinRange.
        const int32_t size = n > 240 ? n : kMinRange;
        for (auto& a : m_ay)
            a.assign(static_cast<std::size_t>(size), 0);
        m_nCurFenShiRang = size;
        BindArrays();
        // The arrays are already zero from assign, so it does not matter here if the fill is
        // refused because m_nValueNum exceeds the new range.
        ChangeFenShiRang(1, 0);
        return m_nCurFenShiRang;
    }
    case 1:
        // Refused without arrays, or when they are shorter than the number of values in use.
        if (m_nCurFenShiRang <= 0 || m_nCurFenShiRang < m_nValueNum)
            return -1;
        // The low byte of n goes into every byte, not every element: 1 would give 0x01010101 per
        // value, and only 0 and 255 (-1) give the number one expects. The callers here pass 0.
        for (auto& a : m_ay)
            std::memset(a.data(), n & 0xFF, a.size() * sizeof(int32_t));
        return 0;
    case 2:
        for (auto& a : m_ay)
            std::vector<int32_t>().swap(a);
        m_nCurFenShiRang = 0;
        BindArrays();
        return 0;
    case 3:
        // With a negative n or no proper arrays yet there is nothing to keep, so this becomes a
        // fresh allocation of the larger size.
        if (n < 0 || m_nCurFenShiRang < kMinRange)
            return ChangeFenShiRang(0, std::max(m_nCurFenShiRang, n));
        if (m_nCurFenShiRang >= n) {
            // The arrays never shrink here: the first n values stay, the rest up to the old end
            // become 0.
            for (auto& a : m_ay)
                std::fill(a.begin() + n, a.end(), 0);
            return 0;
        }
        {
            // Grows in steps of 60 to avoid moving the arrays for each new minute: from 300, a
            // request for 331 lacks 31, adds 60 and ends at 360. The new tail is zero, and the
            // panes follow to the moved arrays through BindArrays.
            const int32_t size = m_nCurFenShiRang + RoundUp60(n - m_nCurFenShiRang);
            for (auto& a : m_ay)
                a.resize(static_cast<std::size_t>(size), 0);
            m_nCurFenShiRang = size;
            BindArrays();
            return m_nCurFenShiRang;
        }
    case 4:
        if (n < 0 || m_nCurFenShiRang < kMinRange)
            return ChangeFenShiRang(0, std::max(m_nCurFenShiRang, n));
        // Large enough already: the arrays stay where they are and are cleared over their whole
        // length, not just up to n.
        if (m_nCurFenShiRang >= n)
            return ChangeFenShiRang(1, 0);
        // Same rounding as operation 3, but through a fresh allocation, so the old values are lost
        // and the panes are unbound.
        return ChangeFenShiRang(0, m_nCurFenShiRang + RoundUp60(n - m_nCurFenShiRang));
    default:
        return -1;
    }
}

// -1 asks whether the arrays have at least the minimum size.
bool QPVCFenshiAnalysis::IsValidFenshiRang(int32_t n) const {
    return m_nCurFenShiRang >= (n == -1 ? kMinRange : n);
}

// The number of array slots a trading day of this market needs: its total time plus one, so 330
// gives 331, but never less than kMinRange. Other kinds, a missing type table or an unknown type
// fall back to kMinRange.
int32_t QPVCFenshiAnalysis::GetMarketDataLen(uint16_t nCodeType) {
    switch (nCodeType & QuoteMarketCode::KindMask) {
    case 0x1000:
    case 0x2000:
    case 0x4000:
    case 0x5000:
    case 0x8000: {
        const StockType* pType = g_pStockTypeEx ? g_pStockTypeEx->Get(nCodeType) : nullptr;
        if (!pType)
            return kMinRange;
        return std::max<int32_t>(pType->m_nTotalTime + 1, kMinRange);
    }
    default:
        return kMinRange;
    }
}

// Makes sure the arrays hold n values, growing them if the market's day allows it. The growth goes
// to the full day and not just to n, and uses operation 3 so that the minutes already received
// survive.
bool QPVCFenshiAnalysis::CheckValidAndRenew(int32_t n) {
    if (n < 0)
        return false;
    if (IsValidFenshiRang(n))
        return true;
    const int32_t m = GetMarketDataLen(m_stockInfo.m_ciStockCode.m_cCodeType);
    // More values than the market's day has slots are refused, and the arrays stay untouched.
    if (m < n)
        return false;
    m_nUsedRang = m;
    ChangeFenShiRang(3, m);
    return true;
}

// ==================================================================== chart kind

int QPVCFenshiAnalysis::IsZhiShu(const CodeInfo* pCode) {
    if (!pCode)
        return 0;
    const int16_t sub = SubKind();
    // The two special codes answer 0 like a stock, so ReqSetStockType has to test for them itself.
    // This check must precede the market test, which could otherwise answer 1 for them.
    if (IsSpecialIndex(*pCode)) {
        if (sub == IntradaySubVolumeRatio)
            SetSize();
        return 0;
    }
    if (MakeIndexMarket(pCode->m_cCodeType)) {
        if (sub != IntradaySubNone)
            SetSize();
        return 1;
    }
    // Not only a query: in each of the three cases SetSize runs when the present sub-chart is one
    // the code does not go with. For a stock these are the sub-kinds beyond IntradaySubBuySell.
    if (sub > IntradaySubBuySell)
        SetSize();
    return 0;
}

void QPVCFenshiAnalysis::ReqSetStockType(const CodeInfo* pCode) {
    if (!pCode || !m_pPrice)
        return;
    const bool special = IsSpecialIndex(*pCode);
    // IsZhiShu stands on the left so that its SetSize call happens for special codes too. An index
    // keeps the lead chart if that is showing and otherwise gets the major index chart; a stock
    // always resets the kind.
    if (IsZhiShu(pCode) == 1 || special)
        m_pPrice->m_StockType =
            m_pPrice->m_StockType == IntradayChartLead ? IntradayChartLead : IntradayChartMajorIndex;
    else
        m_pPrice->m_StockType = IntradayChartStock;
}

uint16_t QPVCFenshiAnalysis::SetIndexHisTrend(const CodeInfo* pCode) {
    return pCode && MakeIndexMarket(pCode->m_cCodeType) ? RT_HIS_TREND2 : RT_HIS_TREND;
}

// ==================================================================== security

void QPVCFenshiAnalysis::SetCurrentStock(const StockUserInfo* pStock) {
    if (pStock)
        m_stockInfo = *pStock;
}

// Order matters: the sub-kind is stored before SetSize, and the codes are compared before
// m_stockInfo is overwritten.
void QPVCFenshiAnalysis::SetStock(const StockUserInfo* pStock, int32_t nType) {
    if (!pStock || !m_pPrice)
        return;
    const int16_t old = m_pPrice->m_nLiangBi;
    m_pPrice->m_nLiangBi = static_cast<int16_t>(nType);
    if (old != m_pPrice->m_nLiangBi)
        SetSize();
    const bool differs = !QPVCCommMsgBase::VraCompareCode(&pStock->m_ciStockCode, &m_stockInfo.m_ciStockCode);
    // A change to the buy/sell sub-chart keeps the old values and the window's data in place even
    // for a new code.
    if (differs && nType != IntradaySubBuySell)
        Clear();
    // For the same code the stored record stays, including its previous close; other fields of
    // pStock are not taken over.
    if (differs)
        m_stockInfo = *pStock;
    m_nUsedRang = GetMarketDataLen(m_stockInfo.m_ciStockCode.m_cCodeType);
    // Operation 4 may drop the contents, which belong to a shorter day; longer arrays are simply
    // kept.
    if (m_nCurFenShiRang < m_nUsedRang)
        ChangeFenShiRang(4, m_nUsedRang);
    m_pPrice->setM_bShowRateLeft(0);
}

// Zeroes the arrays in place, so the panes' pointers remain valid, then empties the window's
// shared data before asking for a redraw.
void QPVCFenshiAnalysis::Clear() {
    ChangeFenShiRang(1, 0);
    if (m_pPrice)
        m_pPrice->Clear();
    if (!m_pMsgWnd)
        return;
    m_pMsgWnd->SetStockOtherData(nullptr);
    m_pMsgWnd->SetShareRealTimeData(nullptr, 0);
    m_pMsgWnd->SetStockTraceData(nullptr, 0);
    m_pMsgWnd->SetIndexNowData(nullptr);
    m_pMsgWnd->RefreshCtrl(m_DrawRect);
}

// The answer is at least 1, also without a window, for other market kinds or before a quote has
// filled the field. Kind 0x1000 holds stocks and indices alike, hence the second test for the
// record to read.
int32_t QPVCFenshiAnalysis::GetHand() const {
    if (!m_pMsgWnd)
        return 1;
    const uint16_t type = m_stockInfo.m_ciStockCode.m_cCodeType;
    int32_t hand = 0;
    switch (type & QuoteMarketCode::KindMask) {
    case 0x1000:
        hand = MakeIndexMarket(type) ? m_pMsgWnd->m_nowData.m_indData.m_nHand
                                     : m_pMsgWnd->m_nowData.m_nowData.m_nHand;
        break;
    case 0x4000:
    case 0x5000:
        hand = m_pMsgWnd->m_nowData.m_qhData.m_nHand;
        break;
    default:
        break;
    }
    return hand > 0 ? hand : 1;
}

std::string QPVCFenshiAnalysis::GetNewTime() const {
    if (!m_pMsgWnd || !m_pMsgWnd->HasPage() || !m_pPrice || !m_pPrice->m_pPrice)
        return {};
    // Positions count from 0, so 241 values ask for the time of position 240.
    return m_pPrice->m_pPrice->GetPosTime(m_nValueNum - 1);
}

// ==================================================================== handing over

void QPVCFenshiAnalysis::IndexDeviation() {
    if (!m_pPrice || !m_pPrice->m_pPrice)
        return;
    // The count is limited to the allocated range, as m_nValueNum may be larger. The result is
    // 64-bit and goes through StoreInt to fit the pane's field.
    const int64_t d = m_pPrice->m_pPrice->GetMaxDiff(
        m_pPriceValues, 0, std::min(m_nValueNum, m_nCurFenShiRang), m_stockInfo.m_lPrevClose, 0);
    m_pPrice->m_lMaxDiff = qpvtech::StoreInt(d);
    m_pPrice->ApplyUnit();
}

void QPVCFenshiAnalysis::SetData() {
    if (HandOver() && m_pMsgWnd)
        m_pMsgWnd->RefreshCtrl(m_DrawRect);
}

// Gives each pane the arrays its chart kind needs, as borrowed pointers with a count. Answers
// false, and so causes no redraw, without a previous close or a pane. A major index with the ADL
// sub-chart matches no branch: HandIndexArrays serves it, yet the answer is still true.
bool QPVCFenshiAnalysis::HandOver() {
    const int32_t ref = m_stockInfo.m_lPrevClose;
    if (ref == 0 || !m_pPrice || !m_pVolume || !m_pLiangBi)
        return false;
    const int32_t n = std::min(m_nValueNum, m_nCurFenShiRang);
    const int32_t kind = ChartKind();
    const int16_t sub = SubKind();
    if (kind == IntradayChartStock) {
        // Without a window an empty record supplies 0 for high and low; the reference keeps the
        // temporary alive to the end of the block.
        const HqStockRealTime& now = m_pMsgWnd ? m_pMsgWnd->m_nowData.m_nowData : HqStockRealTime{};
        m_pPrice->SetUnitValue(m_pPriceValues, m_pAvePriceValues, 0, n, now.m_lMaxPrice, now.m_lMinPrice,
                               ref);
        m_pVolume->SetUnitValue(m_pChengJiaoValues, m_pPriceValues, 0, n);
        if (sub == IntradaySubVolumeRatio)
            m_pLiangBi->SetUnitValue(m_pLiangBiValues, m_pPriceValues, 0, n);
        else if (sub == IntradaySubBuySell)
            m_pLiangBi->SetUnitValue(m_pBuyValues, m_pSellValues, 0, n);
    } else if ((kind == IntradayChartMajorIndex && sub != IntradaySubADL) || sub == IntradaySubLongShort ||
               sub == IntradaySubIndexBuySell) {
        // No high and low are passed for an index; the reference and the deviation found by
        // IndexDeviation follow instead.
        m_pPrice->SetUnitValue(m_pPriceValues, m_pAvePriceValues, 0, n, 0, 0, ref);
        m_pPrice->setM_lReference(ref);
        IndexDeviation();
        m_pVolume->SetUnitValue(m_pChengJiaoValues, m_pPriceValues, 0, n);
    } else if (kind == IntradayChartLead) {
        const HqIndexRealTime& ind = m_pMsgWnd ? m_pMsgWnd->m_ABprice.m_indData : HqIndexRealTime{};
        m_pPrice->SetUnitValue(m_pPriceValues, m_pAvePriceValues, 0, n, ind.m_lMaxPrice, ind.m_lMinPrice,
                               ref);
        // The lead chart has no use for volume ratios in the lower pane, so that array carries its
        // second line in the price pane.
        m_pPrice->SetTrendValue(m_pLiangBiValues);
        m_pVolume->SetUnitValue(m_pChengJiaoValues, m_pPriceValues, 0, n);
    }
    return true;
}

// The index sub-charts hand their arrays over themselves.
void QPVCFenshiAnalysis::HandIndexArrays() {
    if (!m_pPrice || !m_pVolume || !m_pLiangBi)
        return;
    const int32_t ref = m_stockInfo.m_lPrevClose;
    const int32_t n = std::min(m_nValueNum, m_nCurFenShiRang);
    // The same steps as the index branch of HandOver, followed by the array of the sub-chart. The
    // redraw is left to the caller.
    m_pPrice->SetUnitValue(m_pPriceValues, m_pAvePriceValues, 0, n, 0, 0, ref);
    m_pPrice->setM_lReference(ref);
    IndexDeviation();
    m_pVolume->SetUnitValue(m_pChengJiaoValues, m_pPriceValues, 0, n);
    switch (SubKind()) {
    case IntradaySubADL:
        m_pLiangBi->SetUnitValue(m_pADLValues, m_pPriceValues, 0, n);
        break;
    case IntradaySubLongShort:
        m_pLiangBi->SetUnitValue(m_pDuoKongValues, m_pPriceValues, 0, n);
        break;
    case IntradaySubIndexBuySell:
        m_pLiangBi->SetUnitValue(m_pBuyValues, m_pSellValues, 0, n);
        break;
    default:
        break;
    }
}

// ==================================================================== requests

uint16_t QPVCFenshiAnalysis::TrendType() const {
    // Maps chart kind and sub-kind to the request type; 0 means no request, on which
    // GetRequestData gives up.
    switch (ChartKind()) {
    case IntradayChartStock:
        return SubKind() == IntradaySubBuySell ? RT_BUYSELLPOWER : RT_TREND;
    case IntradayChartMajorIndex:
        switch (SubKind()) {
        case IntradaySubADL:
            return 0x0704;
        case IntradaySubLongShort:
            return 0x0705;
        case IntradaySubIndexBuySell:
            return 0x0706;
        default:
            return RT_MAJORINDEXTREND;
        }
    case IntradayChartLead:
        return RT_LEAD;
    default:
        return 0;
    }
}

// The page's code goes in twice, at 8 in the header and at 20 in the body. Bytes not written stay
// zero, and type 0 gives an empty buffer.
std::vector<char> QPVCFenshiAnalysis::GetTrendAsk(int nPacketIndex, uint16_t nType) const {
    if (nType == 0)
        return {};
    std::vector<char> b(sizeof(AskData) + sizeof(CodeInfo), '\0');
    Put<uint16_t>(b, 0, nType);
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nPacketIndex));
    Put<int32_t>(b, 4, GetKey());
    std::memcpy(b.data() + 8, &m_stockInfo.m_ciStockCode, sizeof(CodeInfo));
    Put<int16_t>(b, 16, 1);
    std::memcpy(b.data() + 20, &m_stockInfo.m_ciStockCode, sizeof(CodeInfo));
    return b;
}

std::vector<char> QPVCFenshiAnalysis::GetHistoryAsk(const StockUserInfo* pStock, int nPacketIndex) const {
    if (!pStock)
        return {};
    std::vector<char> b(36, '\0');
    // The type follows the page's own security, while the body at 20 names pStock, which may be
    // another one. The date at 28 is 0 without a window.
    Put<uint16_t>(b, 0, SetIndexHisTrend(&m_stockInfo.m_ciStockCode));
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nPacketIndex));
    Put<int32_t>(b, 4, GetKey());
    std::memcpy(b.data() + 8, &m_stockInfo.m_ciStockCode, sizeof(CodeInfo));
    Put<int16_t>(b, 16, 2);
    std::memcpy(b.data() + 20, &pStock->m_ciStockCode, sizeof(CodeInfo));
    Put<int32_t>(b, 28, m_pMsgWnd ? m_pMsgWnd->m_nHisActiveDate : 0);
    return b;
}

std::vector<char> QPVCFenshiAnalysis::RequestTrace(const StockUserInfo* pStock, int32_t nDirection,
                                                   int32_t nCount, bool bSend, int nPacketIndex,
                                                   int16_t* lRetLen) {
    if (pStock && (pStock->m_ciStockCode.m_cCodeType & QuoteMarketCode::KindMask) != QuoteMarketCode::Stock)
        return {};
    m_nDirction = nDirection;
    int32_t pos = 0;
    // The 0x1000 bit is kept in m_nDirction but ignored for the position. Directions 1 and 2 page
    // by nCount from m_nOffset: offset 100 and count 11 give 111 or 89, and 5 - 11 stops at 0.
    // Direction 4 falls to the default, position 0.
    switch (nDirection & ~0x1000) {
    case 1:
        pos = m_nOffset + nCount;
        // The position travels in 16 bits and 0xFFFF is the value direction 8 sends, so a sum
        // beyond 0xFFFE starts again at 0.
        if (pos > 0xFFFE)
            pos = 0;
        break;
    case 2:
        pos = m_nOffset - nCount;
        if (pos < 0)
            pos = 0;
        break;
    case 8:
        pos = 0xFFFF;
        break;
    case 16:
        pos = m_nOffset;
        break;
    default:
        pos = 0;
        break;
    }
    std::vector<char> b(36, '\0');
    Put<uint16_t>(b, 0, RT_LIMITTICK);
    Put<uint8_t>(b, 2, static_cast<uint8_t>(nPacketIndex));
    Put<int32_t>(b, 4, GetKey());
    std::memcpy(b.data() + 8, &m_stockInfo.m_ciStockCode, sizeof(CodeInfo));
    Put<int16_t>(b, 16, 2);
    if (pStock)
        std::memcpy(b.data() + 20, &pStock->m_ciStockCode, sizeof(CodeInfo));
    Put<uint16_t>(b, 28, static_cast<uint16_t>(nCount));
    Put<uint16_t>(b, 30, static_cast<uint16_t>(pos));
    // Set whether or not the request is sent, but left untouched when a code that is no stock ends
    // the call early.
    if (lRetLen)
        *lRetLen = static_cast<int16_t>(b.size());
    if (bSend && m_pMsgWnd) {
        m_pMsgWnd->StarProcess();
        m_pMsgWnd->SendData(b.data(), static_cast<int32_t>(b.size()));
    }
    return b;
}

void QPVCFenshiAnalysis::RequestTrace(const StockUserInfo* pStock, int32_t nDirection, int32_t nCount) {
    int16_t n = 0;
    RequestTrace(pStock, nDirection, nCount, true, static_cast<uint8_t>(QPVPacketIndex(1)), &n);
}

void QPVCFenshiAnalysis::RequestTrace(const StockUserInfo* pStock) {
    RequestTrace(pStock, 4, 11);
}

int QPVCFenshiAnalysis::GetRequestData(const StockUserInfo* pStock, int nPacketIndex,
                                       std::vector<std::vector<char>>* ayReqData,
                                       std::vector<int32_t>* ayReqLen,
                                       std::vector<const StockUserInfo*>* ayStock) {
    if (!m_pPrice)
        return 0;
    int n = 0;
    auto add = [&](std::vector<char> b) {
        // Empty requests are skipped and not counted, and buffer and length are pushed together so
        // that both lists keep the same index.
        if (ayReqData && ayReqLen && !b.empty()) {
            ayReqLen->push_back(static_cast<int32_t>(b.size()));
            ayReqData->push_back(std::move(b));
            ++n;
        }
    };
    if (m_pMsgWnd && m_pMsgWnd->ShowHistoryTrend()) {
        add(GetHistoryAsk(pStock ? pStock : &m_stockInfo, nPacketIndex));
    } else {
        const uint16_t type = TrendType();
        if (type == 0)
            return 0;
        add(GetTrendAsk(nPacketIndex, type));
        // The buy/sell request does not replace the trend: the price and volume panes still need
        // theirs, so two requests go out.
        if (ChartKind() == IntradayChartStock && SubKind() == IntradaySubBuySell)
            add(GetTrendAsk(nPacketIndex, RT_TREND));
        if (m_pMsgWnd && m_pMsgWnd->ShowTrace()) {
            int16_t len = 0;
            add(RequestTrace(pStock ? pStock : &m_stockInfo, 0x1004, static_cast<int32_t>(m_uTraceCount),
                             false, nPacketIndex, &len));
        }
    }
    if (ayStock)
        ayStock->push_back(&m_stockInfo);
    return n;
}

int QPVCFenshiAnalysis::RequestData(const StockUserInfo* pStock) {
    if (pStock)
        m_stockInfo = *pStock;
    // Must precede GetRequestData, which picks the request type by the chart kind set here.
    ReqSetStockType(&m_stockInfo.m_ciStockCode);
    if (!m_pMsgWnd)
        return 0;
    std::vector<std::vector<char>> asks;
    std::vector<int32_t> lens;
    std::vector<const StockUserInfo*> stocks;
    const int index = static_cast<uint8_t>(QPVPacketIndex(1));
    const bool split = m_pMsgWnd->ShowSplit();
    if (!split) {
        int16_t len = 0;
        std::vector<char> b = QPVCMsgWnd::GetCaiWuLiuTong(&m_stockInfo, GetKey(), index, &len);
        if (len > 0 && !b.empty()) {
            lens.push_back(len);
            asks.push_back(std::move(b));
        }
        // The old figure belongs to the previous security and must not be used until the new
        // answer arrives.
        m_pMsgWnd->m_fCaiWuLiuTong = 0;
    }
    // Without a chart ask there is nothing the page would wait for.
    if (GetRequestData(&m_stockInfo, index, &asks, &lens, &stocks) == 0)
        return 0;
    if (g_pDefStyle && g_pDefStyle->m_nAutoPush && !split) {
        std::vector<const CodeInfo*> codes;
        for (const StockUserInfo* s : stocks)
            codes.push_back(&s->m_ciStockCode);
        int16_t len = 0;
        std::vector<char> b = QPVCCommMsgBase::GetEveryReqData(codes, index, &len, 1);
        // No length is added here, as the packing below works from the requests alone.
        if (len > 0 && !b.empty())
            asks.push_back(std::move(b));
    }
    if (asks.empty())
        return 0;
    int32_t nLen = 0;
    std::vector<char> pack = QPVCCommMsgBase::GetUnionPack(asks, &nLen);
    if (pack.empty() || nLen <= 0)
        return 0;
    // Reached only with a finished packet, so a failed packing never starts the process state
    // without a request behind it.
    m_pMsgWnd->StarProcess();
    return m_pMsgWnd->SendData(pack.data(), nLen);
}
