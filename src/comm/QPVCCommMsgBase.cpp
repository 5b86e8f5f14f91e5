/*
 * Ties a listener to one channel manager and gives it the packet helpers the listeners share.
 * SetCommDataManager and RemoveCommDataManager keep the back pointer and the manager's listener
 * list in step, and DetachCommDataManager serves a manager that is going away. GetUnionPack joins
 * several requests into one compound packet. DealCompAsk splits a compound reply and feeds each
 * usable part back through the virtual OnCommNotify.
 */
#include "comm/QPVCCommMsgBase.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCMacFilePath.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCSession.h"

#include <cstring>

// Shared by all listeners, so nesting is counted across objects too.
int QPVCCommMsgBase::s_nCompDepth = 0;

QPVCCommMsgBase::~QPVCCommMsgBase() {
    RemoveCommDataManager();
}

// Null just leaves the present manager.
void QPVCCommMsgBase::SetCommDataManager(QPVCCommDataManager* pManager) {
    if (m_pCommDataManager && m_pCommDataManager != pManager)
        m_pCommDataManager->Remove(this);
    m_pCommDataManager = pManager;
    if (pManager)
        pManager->Add(this);
}

void QPVCCommMsgBase::RemoveCommDataManager() {
    if (m_pCommDataManager)
        m_pCommDataManager->Remove(this);
    m_pCommDataManager = nullptr;
}

// Does not call Remove, as the manager is walking its own list at that moment. A listener that has
// since moved to another manager keeps its link.
void QPVCCommMsgBase::DetachCommDataManager(const QPVCCommDataManager* pManager) {
    if (m_pCommDataManager == pManager)
        m_pCommDataManager = nullptr;
}

// Goes straight to the session, past the manager's SendData: nothing is kept for later and no
// reconnect starts.
int QPVCCommMsgBase::SendData(const char* pData, int32_t nLen) {
    if (!m_pCommDataManager || !m_pCommDataManager->m_pSession)
        return 0;
    return m_pCommDataManager->m_pSession->Send(pData, nLen);
}

void QPVCCommMsgBase::Disconnect() {
    if (m_pCommDataManager)
        m_pCommDataManager->Disconnect();
}

int QPVCCommMsgBase::OnCommNotify(QPVCJyDataParse*, const CNI_General*) {
    return 0;
}

namespace {
// Copied bytewise because the offset need not be aligned; the caller makes sure two bytes fit.
void PutU16(std::vector<char>& ay, std::size_t nAt, uint16_t v) {
    std::memcpy(ay.data() + nAt, &v, 2);
}
uint16_t GetU16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

// The layout is an 18-byte head with the count at 16, a 2-byte length per part, then the parts.
// Parts of 24 and 30 bytes start at 22 and 46, 76 bytes in all. ayReq is emptied only on success;
// a refusal leaves it and *pnLen untouched.
std::vector<char> QPVCCommMsgBase::GetUnionPack(std::vector<std::vector<char>>& ayReq, int32_t* pnLen) {
    const std::size_t n = ayReq.size();
    // DealCompAsk reads the count as a signed 16-bit number, hence this limit.
    if (n < 1 || n > static_cast<std::size_t>(INT16_MAX))
        return {};
    std::size_t nTotal = 18 + 2 * n;
    for (const auto& ask : ayReq) {
        if (ask.empty() || ask.size() > static_cast<std::size_t>(kMaxCompoundPart))
            return {};
        nTotal += ask.size();
    }
    if (nTotal > static_cast<std::size_t>(INT32_MAX))
        return {};
    std::vector<char> ay(nTotal, 0);
    PutU16(ay, 0, RT_COMPOUND_ASK);
    PutU16(ay, 16, static_cast<uint16_t>(n));
    std::size_t nAt = 18 + 2 * n;
    for (std::size_t i = 0; i < n; ++i) {
        PutU16(ay, 18 + 2 * i, static_cast<uint16_t>(ayReq[i].size()));
        std::memcpy(ay.data() + nAt, ayReq[i].data(), ayReq[i].size());
        nAt += ayReq[i].size();
    }
    ayReq.clear();
    if (pnLen)
        *pnLen = static_cast<int32_t>(nTotal);
    return ay;
}

int QPVCCommMsgBase::DealCompAsk(std::uintptr_t, const char* pHead, const CNI_ReceiveData* pInfo2) {
    if (!pHead || !pInfo2 || s_nCompDepth >= kMaxCompoundDepth)
        return 0;
    // The smaller figure bounds the reads to bytes that have arrived.
    const int32_t nTotal = pInfo2->m_nDone < pInfo2->m_nTotal ? pInfo2->m_nDone : pInfo2->m_nTotal;
    if (nTotal < 18)
        return 0;
    int16_t n;
    std::memcpy(&n, pHead + 16, 2);
    // Two parts need at least 22 bytes, head and length table together.
    if (n < 0 || 18 + 2 * static_cast<int64_t>(n) > nTotal)
        return 0;
    // A part may itself be compound and lead back here through OnCommNotify; the depth limit ends
    // such nesting.
    ++s_nCompDepth;
    int64_t nAt = 18 + 2 * static_cast<int64_t>(n);
    for (int i = 0; i < n; ++i) {
        const int64_t nLen = GetU16(pHead + 18 + 2 * i);
        // A part running past the end stops the loop; those before it have already been delivered.
        if (nAt + nLen > nTotal)
            break;
        // A part too short for a DataHead is skipped, but its length still moves nAt on.
        if (nLen >= static_cast<int64_t>(sizeof(DataHead))) {
            CNI_ReceiveData rec;
            rec.m_nSize = pInfo2->m_nSize;
            rec.m_nSession = pInfo2->m_nSession;
            rec.m_nType = pInfo2->m_nType;
            rec.m_nLoginType = 0;
            rec.m_nStatus = CNI_STATUS_COMPLETE;
            rec.m_nTotal = static_cast<int32_t>(nLen);
            rec.m_nDone = static_cast<int32_t>(nLen);
            // Points into the parent's buffer, so it is valid only during the call.
            rec.m_pData = pHead + nAt;
            OnCommNotify(nullptr, &rec);
        }
        nAt += nLen;
    }
    --s_nCompDepth;
    return 0;
}

// Returns 1 for a match, unlike strcmp. Case is ignored for ASCII letters, and bytes behind a
// common terminator do not count.
int QPVCCommMsgBase::VraCompareCode(const CodeInfo* pSrc, const CodeInfo* pDes) {
    if (!pSrc || !pDes || pSrc->m_cCodeType != pDes->m_cCodeType)
        return 0;
    for (std::size_t i = 0; i < sizeof(pSrc->m_cCode); ++i) {
        if (AsciiLower(pSrc->m_cCode[i]) != AsciiLower(pDes->m_cCode[i]))
            return 0;
        if (pSrc->m_cCode[i] == '\0')
            break;
    }
    return 1;
}

int QPVCCommMsgBase::IsInStockArray(const CodeInfo* pCode, const std::vector<const CodeInfo*>& ayStock) {
    if (!pCode)
        return 0;
    for (const CodeInfo* p : ayStock)
        if (VraCompareCode(pCode, p))
            return 1;
    return 0;
}

// Appends to ayDes without clearing it, so codes already there suppress duplicates too. The
// pointers are borrowed, and the result is the full size of ayDes.
int QPVCCommMsgBase::GetEveryCodeAy(const std::vector<const CodeInfo*>& aySrc,
                                    std::vector<const CodeInfo*>& ayDes, int) {
    for (const CodeInfo* p : aySrc)
        if (p && !IsInStockArray(p, ayDes))
            ayDes.push_back(p);
    return static_cast<int>(ayDes.size());
}

std::vector<char> QPVCCommMsgBase::GetEveryReqData(const std::vector<const CodeInfo*>& ayCurStock,
                                                   int nPacketIndex, int16_t* lRetLen, int lLoginSrv) {
    if (lRetLen)
        *lRetLen = 0;
    if (!g_pDefStyle || g_pDefStyle->m_nAutoPush == 0)
        return {};
    std::vector<const CodeInfo*> ayCode;
    GetEveryCodeAy(ayCurStock, ayCode, lLoginSrv);
    const std::size_t n = ayCode.size();
    // Three codes give 52 bytes: they sit at 20, 28 and 36, and the last 8 bytes stay zero.
    const std::size_t nLen = 28 + 8 * n;
    // The length is returned as int16_t, which allows 4092 codes at most.
    if (nLen > static_cast<std::size_t>(INT16_MAX)) {
        QPVCMacFilePath::WriteLog("auto-push ask not built: too many codes");
        return {};
    }
    std::vector<char> ay(nLen, 0);
    PutU16(ay, 0, RT_AUTOPUSH_ASK);
    // Only the low 8 bits are kept: index 258 is stored as 2.
    ay[2] = static_cast<char>(static_cast<uint8_t>(nPacketIndex));
    PutU16(ay, 16, static_cast<uint16_t>(n));
    for (std::size_t i = 0; i < n; ++i)
        std::memcpy(ay.data() + 20 + 8 * i, ayCode[i], sizeof(CodeInfo));
    if (lRetLen)
        *lRetLen = static_cast<int16_t>(nLen);
    return ay;
}
