/*
 * Turns a stock into a list or text ask, sends it through the message window and converts the GBK
 * answer to UTF-8 for the screen. RequestData picks the kind of ask from m_bRequestContent;
 * BuildAsk stamps it with the pane's key, and OnUpdateData takes an answer only when that key
 * comes back. The page events carry pointers to the pane's own members, which the next answer or
 * SetStock rewrites.
 */
#include "quote/QPVRealInfoF10.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/QPVVraFunc.h"
#include "quote/QPVCMsgWnd.h"

QPVRealInfoF10::QPVRealInfoF10(const QPVCVraRect& rect, QPVCMsgWnd* pMsgWnd)
    : QPVCBase(rect, pMsgWnd, nullptr) {}

QPVRealInfoF10::~QPVRealInfoF10() = default;

void QPVRealInfoF10::SetStock(const StockUserInfo* pStock) {
    if (!pStock)
        return;
    m_ayRealInfoList.clear();
    m_strRealInfoContent.clear();
    // The code alone decides: for the same code the old record stays, whatever else differs in the
    // new one. SetCurrentStock copies it regardless and leaves the list and text alone.
    if (QPVCodeInfoText(pStock->m_ciStockCode) != QPVCodeInfoText(m_pStock.m_ciStockCode))
        m_pStock = *pStock;
}

void QPVRealInfoF10::SetCurrentStock(const StockUserInfo* pStock) {
    if (pStock)
        m_pStock = *pStock;
}

void QPVRealInfoF10::Delete() {
    m_ayRealInfoList.clear();
    m_strRealInfoContent.clear();
}

// The result is 1 even when nothing went out, as with a null stock or no message window. A
// negative index is not only asked as 0 but also stored as 0.
int QPVRealInfoF10::RequestData(const StockUserInfo* pStock) {
    if (m_bRequestContent) {
        if (m_nContentIndex < 0)
            m_nContentIndex = 0;
        RequestInfoContentData(m_nContentIndex, pStock);
    } else {
        RequestRealInfoListData(pStock);
    }
    return 1;
}

// Offsets: type 0, packet index 2, key 4, item index 8, stock count 16, stock code 20. The buffer
// starts zeroed, so a list ask carries 0 at offset 8.
std::vector<char> QPVRealInfoF10::BuildAsk(uint16_t nType, int32_t nIndex, const StockUserInfo& stock) const {
    std::vector<char> b(sizeof(AskData) + sizeof(CodeInfo), '\0');
    const uint8_t index = static_cast<uint8_t>(QPVPacketIndex(1));
    const int32_t key = GetKey();
    const int16_t size = 1;
    std::memcpy(b.data(), &nType, 2);
    std::memcpy(b.data() + 2, &index, 1);
    std::memcpy(b.data() + 4, &key, 4);
    if (nType == RT_F10_CONTENT)
        std::memcpy(b.data() + 8, &nIndex, 4);
    std::memcpy(b.data() + 16, &size, 2);
    std::memcpy(b.data() + 20, &stock.m_ciStockCode, sizeof(CodeInfo));
    return b;
}

void QPVRealInfoF10::Send(const std::vector<char>& ask) {
    if (!m_pMsgWnd)
        return;
    if (!m_pMsgWnd->ShowSplit())
        m_pMsgWnd->SendEmptyAutoPush();
    m_pMsgWnd->StarProcess();
    // The message carries a raw pointer into the caller's vector, which has to outlive this call.
    m_pMsgWnd->SendMessage(1730, ask.size(), reinterpret_cast<std::intptr_t>(ask.data()));
}

void QPVRealInfoF10::RequestRealInfoListData(const StockUserInfo* pStock) {
    if (!pStock)
        return;
    std::vector<char> ask = BuildAsk(RT_F10_LIST, 0, *pStock);
    Send(ask);
}

void QPVRealInfoF10::RequestInfoContentData(int32_t nIndex, const StockUserInfo* pStock) {
    if (!pStock || nIndex < 0)
        return;
    std::vector<char> ask = BuildAsk(RT_F10_CONTENT, nIndex, *pStock);
    Send(ask);
}

int QPVRealInfoF10::OnUpdateData(const char* pData, int32_t nLen) {
    DataHead head;
    // A negative length becomes 0 here; cast directly it would turn into a huge size.
    const std::size_t len = static_cast<std::size_t>(std::max(nLen, 0));
    if (!m_pMsgWnd || !QPVReadDataHead(pData, len, head) || head.m_lKey != GetKey())
        return 0;
    switch (head.m_nType) {
    case RT_F10_LIST: {
        uint32_t n = 0;
        if (!QPVReadRecord(pData, len, 16, n))
            return 0;
        m_ayRealInfoList.clear();
        // Only the items that arrived are read and counted.
        const int32_t nHave = QPVBoundedCount(len, 20, n, kItemSize);
        for (int32_t i = 0; i < nHave; ++i) {
            const char* item = pData + 20 + static_cast<std::size_t>(i) * kItemSize;
            // Within an item the time is an int32 at 7 and the title starts at 11. An untitled
            // item gets no label, though nHave still counts it.
            if (item[11] == '\0')
                continue;
            int32_t t = 0;
            std::memcpy(&t, item + 7, 4);
            char prefix[16];
            // 93005 gives 9 and 3005 / 100 = 30, shown as "09:30 "; the seconds are dropped.
            const int32_t hh = t / 10000, mm = t % 10000 / 100;
            std::snprintf(prefix, sizeof prefix, "%02d:%02d ", hh, mm);
            QPVCHqDataBuffer title;
            // The title need not end in a NUL, so at most 64 bytes are scanned.
            ChangeGBKToUTF8(item + 11, static_cast<int32_t>(strnlen(item + 11, 64)), &title);
            std::string label = prefix;
            if (title.IsValid())
                label.append(title.m_lpszBuffer(), static_cast<std::size_t>(title.GetLength()));
            m_ayRealInfoList.push_back(std::move(label));
        }
        m_pMsgWnd->OnBackMsg(QPV_BACK_DATA_ARRIVED, 11, 0);
        m_pMsgWnd->OnBackMsg(kBackList, reinterpret_cast<std::uintptr_t>(&m_ayRealInfoList), nHave);
        return 1;
    }
    case RT_F10_CONTENT: {
        uint32_t n = 0;
        if (!QPVReadRecord(pData, len, 16, n))
            return 0;
        // The count at 16 has just been read, so len is at least 20 and the subtraction cannot
        // wrap. An announced length beyond the answer is cut to what arrived.
        const std::size_t nText = std::min<std::size_t>(n, len - 20);
        m_strRealInfoContent.clear();
        QPVCHqDataBuffer text;
        if (nText > 0 && ChangeGBKToUTF8(pData + 20, static_cast<int32_t>(nText), &text))
            m_strRealInfoContent.assign(text.m_lpszBuffer(), static_cast<std::size_t>(text.GetLength()));
        // nText is the length in GBK bytes, not that of the UTF-8 string; the event also goes out
        // for an empty text.
        m_pMsgWnd->OnBackMsg(kBackContent, reinterpret_cast<std::uintptr_t>(&m_strRealInfoContent),
                             static_cast<std::intptr_t>(nText));
        return 1;
    }
    case RT_NO_DATA:
        // The current mode, not the answer, tells which ask failed. Text mode reports a single
        // space with length 1, list mode an empty list.
        if (m_bRequestContent) {
            m_strRealInfoContent = " ";
            m_pMsgWnd->OnBackMsg(kBackContent, reinterpret_cast<std::uintptr_t>(&m_strRealInfoContent), 1);
        } else {
            m_ayRealInfoList.clear();
            m_pMsgWnd->OnBackMsg(kBackList, reinterpret_cast<std::uintptr_t>(&m_ayRealInfoList), 0);
        }
        return 1;
    default:
        return 0;
    }
}
