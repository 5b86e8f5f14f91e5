/*
 * Keeps the market code tables: loads them from disk or the application directory, asks the server
 * for newer ones, checks the answers, stores them and looks stocks up in them. OnCommNotify drives
 * the exchange: a login sends what is due, a lost frame is kept for the next login, and a received
 * answer goes to OnReceive. Code tables live in m_pObjList and market-info blocks in
 * m_pMarketInfoList, each with its own file. Lookups read straight from the held blocks, so a
 * block is checked before it enters a list.
 */
#include "quote/QPVCDealInitStock.h"

#include "base/VraMsgBox.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCVraFile.h"
#include "base/QPVUnZipData.h"
#include "base/QPVVraFunc.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "platform/core/File.h"
#include "quote/QPVExternFile.h"

#include <algorithm>
#include <cstring>
#include <string>

std::unique_ptr<QPVCDealInitStock> g_pDealInitStock;
QPVCDealInitStock::Notifier QPVCDealInitStock::s_fnNotifier;

namespace {

std::string InitInfoPath() { return QPVCMacFilePath::GetFilePath(QPV_FILE_INITINFO, QPV_PATH_DATA); }
std::string MarketInfoPath() { return QPVCMacFilePath::GetFilePath(QPV_FILE_MARKETINFO, QPV_PATH_DATA); }

// The buffer starts zeroed with the ask type in its first two bytes, so whatever a builder does
// not set stays zero.
std::vector<char> NewAsk(std::size_t nLen, uint16_t nType) {
    std::vector<char> ay(nLen, 0);
    QPVPut<uint16_t>(ay.data(), nType);
    return ay;
}

} // namespace

QPVCDealInitStock::QPVCDealInitStock()
    : m_pMarketMenu{&m_pHQMarketMenu, &m_pHKMarketMenu, &m_pQHMarketMenu, &m_pWPMarketMenu, &m_pWHMarketMenu},
      m_idKey(this) {}

// The download timer's callback captures this, so it must be stopped before the object goes.
QPVCDealInitStock::~QPVCDealInitStock() { m_tmDownFile.invalidate(); }

void QPVCDealInitStock::SetNotifier(Notifier fn) { s_fnNotifier = std::move(fn); }

void QPVCDealInitStock::Notice(const char* szText) const {
    if (s_fnNotifier)
        s_fnNotifier(szText);
    else
        VraMsgBox(szText);
}

// ---------------------------------------------------------------- start-up data

void QPVCDealInitStock::LoadInitData() {
    // The stored blocks hand their sessions to the table, so it must exist first.
    if (!g_pStockTypeEx)
        g_pStockTypeEx = std::make_unique<QPVStockTypeEx>();
    SaveAndLoadMarketInfo_New(0, 0);
    SaveAndLoadStockInfo_NET(0);
}

// Tables loaded from the application directory count as missing here, so they serve lookups while
// newer ones are still asked for.
bool QPVCDealInitStock::NeedInitData() const { return !IsHaveShSz() || m_bFromBundle; }

// Three flags follow the ask: m_bRequestInit while it is queued or awaiting its answer,
// m_bInitSent once its frame was written, and m_bInitAgain when the next login must ask again.
void QPVCDealInitStock::ReQuestInitData(int32_t nMode) {
    if (m_bRequestInit)
        return;
    // Set before building: building loads the tables, which may ask again.
    m_bRequestInit = 1;
    m_bInitSent = false;
    m_bInitAgain = false;
    int16_t nLen = 0;
    std::vector<char> ay = VraGetInitData(0, &nLen, nullptr, nMode);
    // Nothing was built, so the flag is taken back; otherwise later calls would return at the top.
    if (ay.empty()) {
        m_bRequestInit = 0;
        return;
    }
    // No session took it (the channel is down, or its queue is full): it is
    // not outstanding, and the next login asks again.
    if (SendData(ay.data(), static_cast<int32_t>(ay.size())) <= 0) {
        m_bRequestInit = 0;
        m_bInitAgain = true;
    }
}

// Holds at most one unsent ask per id: a newer one replaces the older, and a successful send drops
// any copy still waiting.
void QPVCDealInitStock::SendOrKeep(const std::string& strId, std::vector<char> ay) {
    if (ay.empty())
        return;
    if (SendData(ay.data(), static_cast<int32_t>(ay.size())) > 0)
        m_ayResend.erase(strId);
    else
        m_ayResend[strId] = std::move(ay);
}

// Derives the id from the ask's own bytes, so the same ask is recognised when it is sent, lost or
// about to be repeated. An empty id means it is too short, of another type or no longer wanted,
// and it is not kept.
std::string QPVCDealInitStock::RequestId(const char* pAsk, int32_t nLen) const {
    if (!pAsk || nLen < static_cast<int32_t>(sizeof(AskData)))
        return {};
    const int32_t nKey = QPVGetI32(pAsk + 4);
    switch (QPVGetU16(pAsk)) {
    case RT_INIT_DATA:
        return "init";
    case RT_SERVER_FILE:
        // The name field runs from 228 to 228 + 192 = 420, so this length covers it whole; strnlen
        // copes with a name that fills the field without a terminator.
        if (nLen < 420)
            return {};
        return "file:" + std::string(pAsk + 228, strnlen(pAsk + 228, 192));
    case RT_EXTERN_FILE:
        // The name ends at 36 + 256 = 292. The key must also be this object's own, since another
        // sender may use the same ask type.
        if (nLen < 292 || nKey != GetRequestKey())
            return {};
        return "extern:" + std::string(pAsk + 36, strnlen(pAsk + 36, 256));
    case RT_SEARCH_CODE: {
        // The screen is held weakly. Once it is gone, or its key has moved on to a newer search,
        // the old ask gets no id.
        std::shared_ptr<QPVNetSearchAsker> pAsker = m_pUITableView.lock();
        return pAsker && pAsker->GetRequestKey() == nKey ? "search" : std::string();
    }
    default:
        return {};
    }
}

void QPVCDealInitStock::OnOwnFrameLost(const std::string& strId, const char* pAsk, int32_t nLen) {
    if (strId.empty())
        return;
    // The init ask is remembered as a flag, not as bytes: the next login builds it afresh from the
    // tables held by then.
    if (strId == "init") {
        m_bRequestInit = 0;
        m_bInitSent = false;
        m_bInitAgain = true;
        return;
    }
    m_ayResend[strId].assign(pAsk, pAsk + nLen);
}

void QPVCDealInitStock::OnLoggedIn() {
    // The tables are asked for once the channel is up when they are missing
    // or only the bundle's copy is held, or when an earlier ask never left.
    if (m_bInitAgain || NeedInitData())
        ReQuestInitData(0x0102);
    // Swapped out before the loop because SendOrKeep inserts into and erases from m_ayResend,
    // which would disturb an iteration over it.
    std::map<std::string, std::vector<char>> ay;
    ay.swap(m_ayResend);
    for (auto& [strId, ask] : ay) {
        // A search whose screen has asked for another one, or gone, is dropped.
        if (RequestId(ask.data(), static_cast<int32_t>(ask.size())) != strId)
            continue;
        SendOrKeep(strId, std::move(ask));
    }
}

// Builds the init ask: nIndex in byte 2, a count derived from the markets at 16, the number of
// version entries at 20, and 8-byte entries from 24 on. With three markets the ask is 60 bytes,
// the field at 16 holds 5, the one at 20 holds 3, and the entries start at 24, 32 and 40.
std::vector<char> QPVCDealInitStock::VraGetInitData(int nIndex, int16_t* lRetLen, int* /*bPrompt*/, int32_t nSrvType) {
    // The tables must be in memory before GetMarketInfo lists them, or the ask would name no
    // market.
    LoadInitData();
    std::vector<uint16_t> ayMarket;
    const int n = GetMarketInfo(ayMarket);
    // Room for one entry is kept even when no market is held, giving 44 bytes.
    const std::size_t nLen = 36 + 8 * static_cast<std::size_t>(std::max(n, 1));
    std::vector<char> ay = NewAsk(nLen, RT_INIT_DATA);
    ay[2] = static_cast<char>(nIndex);
    QPVPut<int16_t>(ay.data() + 16, static_cast<int16_t>(n == 0 ? 3 : n + 2));
    // A low byte of 2 leaves the versions out: the entry count stays 0 and the entry area zero,
    // though the length still follows n. The ask made at login passes 0x0102, whose low byte is 2.
    if ((nSrvType & 0xFF) != 2 && n > 0) {
        uint16_t nCount = 0;
        for (uint16_t nMarket : ayMarket) {
            ServerCompare sc{};
            GetDataVer(nMarket, &sc);
            std::memcpy(ay.data() + 24 + 8 * nCount, &sc, sizeof sc);
            ++nCount;
        }
        QPVPut<uint16_t>(ay.data() + 20, nCount);
    }
    if (lRetLen)
        *lRetLen = static_cast<int16_t>(nLen);
    return ay;
}

// Appends to the caller's list and returns its whole size, so the list must come in empty for the
// result to be the number of markets found.
int QPVCDealInitStock::GetMarketInfo(std::vector<uint16_t>& ayMarket) const {
    for (const QPVCHqDataBuffer& b : m_pObjList) {
        CommBourseInfo head;
        if (!QPVReadRecord(b.m_lpszBuffer(), static_cast<std::size_t>(b.m_cbBuffer()), 0, head))
            continue;
        const uint16_t nCode = static_cast<uint16_t>(head.m_nMarketType);
        // Blocks without a date and the two codes named here are left out of version asks.
        if (head.m_lDate != 0 && nCode != 0x1400 && nCode != 0xF000)
            ayMarket.push_back(nCode);
    }
    return static_cast<int>(ayMarket.size());
}

void QPVCDealInitStock::GetDataVer(uint16_t nMarket, ServerCompare* pServer) const {
    if (!pServer)
        return;
    pServer->m_cBourse = nMarket;
    pServer->m_nAlignment = 0;
    // The low four bits are masked off before the lookup, so 0x1101 is looked up as 0x1100. A
    // market that is not held reports a CRC of 0.
    const CommBourseInfo* p = GetBourseInfo(nMarket & 0xFFF0);
    pServer->m_dwCRC = p ? p->m_dwCRC : 0;
}

std::vector<char> QPVCDealInitStock::GetQuestMarketInfo(int16_t* lRetLen) {
    if (m_pMarketInfoList.empty())
        SaveAndLoadMarketInfo(0, 0);
    std::vector<char> ay = NewAsk(36, RT_MARKET_INFO);
    QPVPut<int16_t>(ay.data() + 16, 2);
    if (lRetLen)
        *lRetLen = 36;
    return ay;
}

void QPVCDealInitStock::ReQuestAllMarketInfoData() {
    std::vector<char> ay = GetQuestMarketInfo(nullptr);
    SendData(ay.data(), static_cast<int32_t>(ay.size()));
}

void QPVCDealInitStock::ReQuestMarketInfo(int32_t nSel) {
    if (m_pMarketInfoList.empty())
        SaveAndLoadMarketInfo(0, 0);
    uint16_t nKind;
    switch (nSel) {
    case 0x0102: nKind = 0x1000; break;
    case 0x0107: nKind = 0x2000; break;
    case 0x0108: nKind = 0x4000; break;
    case 0x0109: nKind = 0x8000; break;
    case 0x010A: nKind = 0x5000; break;
    // Any other value is used as the kind itself. It is compared with a code masked by 0xF000, so
    // it matches only if its low twelve bits are clear.
    default: nKind = static_cast<uint16_t>(nSel); break;
    }
    std::vector<uint16_t> ayMarket;
    const int b = GetMarketInfo(ayMarket);
    // Sized for all listed markets, since the matching ones are not known yet. They are packed
    // from 24 on, the rest stays zero, and the field at 20 tells how many were filled in.
    std::vector<char> ay = NewAsk(36 + 8 * static_cast<std::size_t>(b), RT_MARKET_INFO);
    QPVPut<int16_t>(ay.data() + 16, static_cast<int16_t>(b + 2));
    uint16_t nCount = 0;
    for (uint16_t nMarket : ayMarket) {
        if ((nMarket & 0xF000) != nKind)
            continue;
        ServerCompare sc{};
        GetDataVer(nMarket, &sc);
        std::memcpy(ay.data() + 24 + 8 * nCount, &sc, sizeof sc);
        ++nCount;
    }
    QPVPut<uint16_t>(ay.data() + 20, nCount);
    SendData(ay.data(), static_cast<int32_t>(ay.size()));
}

std::vector<char> QPVCDealInitStock::GetQuestOneInitData(uint16_t nMarket, int16_t* lRetLen) {
    std::vector<char> ay = NewAsk(28, RT_ONE_INIT_DATA);
    QPVPut<uint16_t>(ay.data() + 20, nMarket);
    if (lRetLen)
        *lRetLen = 28;
    return ay;
}

void QPVCDealInitStock::ReQuestOneInitData(uint16_t nMarket) {
    std::vector<char> ay = GetQuestOneInitData(nMarket, nullptr);
    SendData(ay.data(), static_cast<int32_t>(ay.size()));
}

// ---------------------------------------------------------------- answers

int QPVCDealInitStock::OnCommNotify(QPVCJyDataParse* /*pParse*/, const CNI_General* pRecord) {
    if (!pRecord)
        return 0;
    // Only CNI_TYPE_CONNECTED returns -1; the other types, handled or not, return 0.
    switch (pRecord->m_nType) {
    case CNI_TYPE_CONNECT_FAILED:
    case CNI_TYPE_CLOSED: {
        // A request still queued goes on with the queue to the next session;
        // only the answer of one that went out is lost here.
        if (m_bInitSent) {
            m_bRequestInit = 0;
            m_bInitSent = false;
        }
        const auto* p = QPVRecordAs<CNI_Closed>(pRecord, CNI_TYPE_CLOSED);
        // Only a close made by the remote side starts the paced reconnect here; a local close or a
        // failed connect does not.
        if (p && p->m_bRemoteClose)
            QPVCCommDataManager::ReconnectPaced();
        break;
    }
    case CNI_TYPE_CONNECTED:
        OnLoggedIn();
        return -1;
    case CNI_TYPE_SEND: {
        // Frames carry the 8-byte quote head before the ask.
        const auto* p = QPVRecordAs<CNI_ReceiveData>(pRecord, CNI_TYPE_SEND);
        // A frame of 8 bytes or fewer holds no ask behind its head.
        if (!p || !p->m_pData || p->m_nTotal <= 8)
            break;
        const std::string strId = RequestId(p->m_pData + 8, p->m_nTotal - 8);
        // From here on a closed session means the answer is lost, which is what the close case
        // above checks. A failed write is treated like a lost frame instead.
        if (p->m_nStatus == CNI_STATUS_COMPLETE && strId == "init")
            m_bInitSent = true;
        else if (p->m_nStatus == CNI_STATUS_WRITE_FAILED)
            OnOwnFrameLost(strId, p->m_pData + 8, p->m_nTotal - 8);
        break;
    }
    case CNI_TYPE_FRAME_LOST:
        // Unlike the send record, this one is read from its first byte, with no quote head to
        // skip.
        if (const auto* p = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST))
            OnOwnFrameLost(RequestId(p->m_pData, p->m_nLen), p->m_pData, p->m_nLen);
        break;
    case CNI_TYPE_RECEIVE:
        OnReceive(QPVRecordAs<CNI_ReceiveData>(pRecord, CNI_TYPE_RECEIVE));
        break;
    default:
        break;
    }
    return 0;
}

void QPVCDealInitStock::OnReceive(const CNI_ReceiveData* pInfo) {
    if (!pInfo || pInfo->m_nStatus != CNI_STATUS_COMPLETE)
        return;
    // Unpacking works on a copy of the record, so the caller's stays as it was. pUnpacked owns any
    // unpacked bytes and must outlive the use of pData below.
    CNI_ReceiveData rec = *pInfo;
    std::unique_ptr<char[]> pUnpacked;
    const char* pData = QPVUnZipData(rec.m_pData, &rec, pUnpacked);
    if (!pData)
        return;
    // Takes the smaller of the announced and the received length, never below 0: a total of 500
    // with 480 done gives 480. The handlers below check their offsets against it.
    const int32_t nLen = std::max<int32_t>(0, std::min(rec.m_nTotal, rec.m_nDone));
    DataHead head;
    if (!QPVReadDataHead(pData, static_cast<std::size_t>(nLen), head))
        return;
    switch (head.m_nType) {
    case RT_SEARCH_CODE:
        NetSearchResult(pData, nLen);
        break;
    case RT_INIT_DATA:
    case RT_ONE_INIT_DATA: {
        // A refused answer gives -1 and no success notice, but the flags below are cleared either
        // way so that a new ask can go out. Tables arriving while no init ask is outstanding are
        // stored without a notice.
        const int nTaken = DealAllInitData(pData, nLen);
        if (m_bRequestInit && nTaken >= 0)
            Notice(kInitOkText);
        m_bRequestInit = 0;
        m_bInitSent = false;
        break;
    }
    case RT_MARKET_INFO:
        DealMarketInfo(pData, nLen);
        break;
    case RT_SERVER_FILE: {
        ServerFileHeader h;
        if (!QPVReadRecord(pData, static_cast<std::size_t>(nLen), 16, h))
            break;
        const std::string strName(h.m_szFileName, strnlen(h.m_szFileName, sizeof h.m_szFileName));
        // Only a file this client asked for, under the name it asked for.
        if (!m_aySrvFileAsked.count(strName) || !WriteServerFile(pData, nLen))
            break;
        // Forgotten only after a successful write, so a failed one leaves the name open for
        // another answer.
        m_aySrvFileAsked.erase(strName);
        Notice(kFileDoneText);
        if (!m_delegate.expired() && m_action) {
            // Each finished file restarts the delay, so several files in quick succession lead to
            // one call, after the last of them.
            m_tmDownFile.invalidate();
            m_tmDownFile = core::Timer::once(kDownFileDelay, [this] { OnDownFileTimer(); });
        }
        break;
    }
    case RT_EXTERN_FILE: {
        std::string strName;
        // The tests run in this order because QPVExternFileName fills strName, which the lookup
        // needs, and the write must come last, after key and name have matched.
        if (head.m_lKey != GetRequestKey() || !QPVExternFileName(pData, nLen, strName) ||
            !m_ayExternAsked.count(strName) || !WriteExternDllData(pData, nLen))
            break;
        m_ayExternAsked.erase(strName);
        // The block names are read again now that the stored file has changed.
        LaodSysBlockName(nullptr, true);
        Notice(kFileDoneText);
        break;
    }
    case RT_COMPOUND_ASK:
        DealCompAsk(0, pData, &rec);
        break;
    default:
        break;
    }
}

// Returns the number of blocks taken, 0 when the answer holds none, or -1 when it is refused as a
// whole.
int QPVCDealInitStock::DealAllInitData(const char* pAnswer, int32_t nLen) {
    // Too short to hold a block. The tables already held are written out, and a successful write
    // also clears m_bFromBundle, so the application directory's copy then counts as current.
    if (!pAnswer || nLen <= 20) {
        SaveAndLoadMarketInfo_New(1, 0);
        return 0;
    }
    const int16_t nCount = QPVGetI16(pAnswer + 16);
    if (nCount <= 0)
        return 0;
    // Every block must lie whole inside the answer before any is taken, so
    // the held tables are never replaced by a part of an answer.
    std::vector<std::pair<int32_t, int32_t>> ayBlock; // offset, length
    // The first block follows the count field at 16. Blocks of 400 and 250 bytes would lie at 20
    // and 420, and end at 670.
    std::size_t nAt = 20;
    for (int i = 0; i < nCount; ++i) {
        const int32_t nSize = QPVMarketBlockSize(pAnswer + nAt, static_cast<std::size_t>(nLen) - nAt);
        if (nSize < 0) {
            QPVCMacFilePath::WriteLog("Init data answer refused: a block does not fit the answer");
            return -1;
        }
        ayBlock.emplace_back(static_cast<int32_t>(nAt), nSize);
        nAt += static_cast<std::size_t>(nSize);
    }
    for (const auto& [nOffset, nSize] : ayBlock) {
        const char* p = pAnswer + nOffset;
        // The stock count stands behind the market head and its 80-byte boards, whose number is at
        // byte 22 of the block.
        AddMarketData(p, QPVGetI16(p + QPV_BOURSE_HEAD_SIZE + 80 * QPVGetI16(p + 22)), nSize);
        InitStockType(p, nSize);
    }
    // Saved once, after the last block, so the file receives the complete set.
    SaveAndLoadMarketInfo_New(1, 0);
    return static_cast<int>(ayBlock.size());
}

int QPVCDealInitStock::DealMarketInfo(const char* pAnswer, int32_t nLen) {
    AddMarketInfoData(pAnswer, nLen, 1);
    SaveAndLoadMarketInfo(1, 0);
    return 0;
}

// Returns 1 whether or not the block was taken, so the result tells a caller nothing; the callers
// here check the block size beforehand.
int QPVCDealInitStock::AddMarketData(const char* pBlock, int16_t /*nStockCount*/, int32_t nLen) {
    if (!pBlock || nLen <= 0 || QPVMarketBlockSize(pBlock, static_cast<std::size_t>(nLen)) != nLen)
        return 1;
    QPVCHqDataBuffer copy;
    copy.CopyData(pBlock, nLen);
    // A copy of the wrong length is dropped before the list is touched, so the block held for that
    // market survives.
    if (copy.m_cbBuffer() != nLen)
        return 1;
    const int nAt = FindMarketInfo(QPVMarketBlockCode(pBlock, static_cast<std::size_t>(nLen)));
    // Replacing in place keeps the market's position, which matters because the masked lookup
    // returns the first match.
    if (nAt >= 0)
        m_pObjList[static_cast<std::size_t>(nAt)] = std::move(copy);
    else
        m_pObjList.push_back(std::move(copy));
    return 1;
}

// nMode 0 is for loading: a market already held keeps its block and 0 is returned. Any other value
// is for an answer: it replaces the block and passes the sessions on.
int QPVCDealInitStock::AddMarketInfoData(const char* pBlock, int32_t nSize, int nMode) {
    // A market-info block is an answer head and a market head with all of
    // its boards: a cut one must not replace the block held for its market.
    constexpr int32_t nHead = static_cast<int32_t>(sizeof(DataHead)) + QPV_BOURSE_HEAD_SIZE;
    if (!pBlock || nSize < nHead)
        return 0;
    const int16_t nTypes = QPVGetI16(pBlock + sizeof(DataHead) + 22);
    // A negative count is refused first, as it would make the needed size look smaller than the
    // head itself.
    if (nTypes < 0 || nHead + 80 * static_cast<int64_t>(nTypes) > nSize)
        return 0;
    QPVCHqDataBuffer copy;
    copy.CopyData(pBlock, nSize);
    if (copy.m_cbBuffer() != nSize)
        return 0;
    // The length field inside the stored copy is set to the size actually held.
    QPVPut<int32_t>(copy.m_lpszBuffer() + 4, nSize);
    // The market code is at byte 20 of the market head, which itself starts 16 bytes into the
    // block, hence 36.
    const uint16_t nMarket = QPVGetU16(pBlock + 36);
    // One block per market, looked up among the market-info blocks themselves.
    auto it = std::find_if(m_pMarketInfoList.begin(), m_pMarketInfoList.end(),
                           [&](const QPVCHqDataBuffer& b) { return QPVGetU16(b.m_lpszBuffer() + 36) == nMarket; });
    if (it == m_pMarketInfoList.end())
        m_pMarketInfoList.push_back(std::move(copy));
    else if (nMode != 0)
        *it = std::move(copy);
    else
        return 0;
    if (nMode != 0)
        InitStockType(pBlock + 16, nSize - 16);
    return 1;
}

// With bSave set, writes each block behind a 4-byte length; otherwise reads the same layout back.
// Loading also rebuilds the menus and the type map.
void QPVCDealInitStock::SaveAndLoadMarketInfo_New(int bSave, int /*nMode*/) {
    if (bSave) {
        // With nothing held the stored file is left alone rather than overwritten by an empty one.
        if (m_pObjList.empty())
            return;
        std::string bytes;
        for (const QPVCHqDataBuffer& b : m_pObjList) {
            const int32_t nLen = b.m_cbBuffer();
            bytes.append(reinterpret_cast<const char*>(&nLen), 4);
            bytes.append(b.m_lpszBuffer(), static_cast<std::size_t>(nLen));
        }
        const std::string path = InitInfoPath();
        // Once the client's own file is written the tables no longer count as the bundle's. After
        // a failed write the flag stays as it was, so a bundle copy is asked for again at the next
        // login.
        if (QPVCMacFilePath::OpenWriteFileData(bytes.data(), static_cast<int32_t>(bytes.size()), path.c_str()))
            m_bFromBundle = false;
        else
            QPVCMacFilePath::WriteLog("Save InitFile Error");
        return;
    }
    // A single held block does not stop the load; AddMarketData replaces a market it already has,
    // so none is entered twice.
    if (m_pObjList.size() > 1)
        return;
    std::string path = InitInfoPath();
    bool bBundle = false;
    if (path.empty() || !core::fileExists(path)) {
        QPVCMacFilePath::WriteLog("Documents INITInfo.dat not Exist");
        const std::string dir = QPVCVraFileBase::GetAppDirectory();
        path = dir.empty() ? std::string() : dir + "INITInfo.dat";
        QPVCMacFilePath::WriteLog(path);
        bBundle = true;
    }
    std::string bytes;
    if (!QPVReadStoredFile(path, bytes)) {
        QPVCMacFilePath::WriteLog("Open InitFile Error");
        return;
    }
    if (bytes.empty()) {
        QPVCMacFilePath::WriteLog("Open InitFile FileSize <= 0");
        return;
    }
    bool bLoaded = false;
    std::size_t nAt = 0;
    // nAt never passes the end, because both steps below are checked first; the unsigned
    // difference would otherwise wrap to a huge number.
    while (bytes.size() - nAt >= 4) {
        const int32_t nLen = QPVGetI32(bytes.data() + nAt);
        nAt += 4;
        // A record that is not one whole block ends the load; what was read stays.
        if (nLen <= 0 || static_cast<std::size_t>(nLen) > bytes.size() - nAt ||
            QPVMarketBlockSize(bytes.data() + nAt, static_cast<std::size_t>(nLen)) != nLen)
            break;
        const char* p = bytes.data() + nAt;
        QPVCMacFilePath::WriteLog("Open InitFile FindMarketInfo" + std::to_string(QPVGetI16(p + 20)));
        AddMarketData(p, 0, nLen);
        bLoaded = true;
        // With a length of 500 at offset 0 the block starts at 4 and the next length is read at
        // 504.
        nAt += static_cast<std::size_t>(nLen);
    }
    // The flag changes only if at least one block was read, so a useless file does not alter where
    // the tables are said to come from.
    if (bLoaded)
        m_bFromBundle = bBundle;
    InitMarketMenu(true);
    InitStockTypeMap();
}

// Uses the same length-and-block layout for the market-info file. Loading stops as soon as any
// block is held, and there is no fallback to the application directory.
void QPVCDealInitStock::SaveAndLoadMarketInfo(int bSave, int /*nMode*/) {
    if (bSave) {
        if (m_pMarketInfoList.empty())
            return;
        std::string bytes;
        for (const QPVCHqDataBuffer& b : m_pMarketInfoList) {
            const uint32_t nLen = static_cast<uint32_t>(b.m_cbBuffer());
            bytes.append(reinterpret_cast<const char*>(&nLen), 4);
            bytes.append(b.m_lpszBuffer(), nLen);
        }
        const std::string path = MarketInfoPath();
        QPVCMacFilePath::OpenWriteFileData(bytes.data(), static_cast<int32_t>(bytes.size()), path.c_str());
        return;
    }
    if (!m_pMarketInfoList.empty())
        return;
    std::string bytes;
    if (!QPVReadStoredFile(MarketInfoPath(), bytes) || bytes.empty())
        return;
    std::size_t nAt = 0;
    while (bytes.size() - nAt >= 4) {
        const uint32_t nLen = QPVGetU32(bytes.data() + nAt);
        nAt += 4;
        if (nLen == 0 || nLen > bytes.size() - nAt)
            break;
        // Mode 0 keeps the first block if a market occurs twice. A refused block does not end the
        // load, since its length still leads to the next record.
        AddMarketInfoData(bytes.data() + nAt, static_cast<int32_t>(nLen), 0);
        nAt += nLen;
    }
    InitMarketMenu(true);
    InitStockTypeMap();
}

void QPVCDealInitStock::InitStockTypeMap() {
    for (const QPVCHqDataBuffer& b : m_pObjList)
        InitStockTypeMapByBourse(b.m_lpszBuffer(), b.m_cbBuffer());
}

void QPVCDealInitStock::InitStockTypeMapByBourse(const char* pBourse, int32_t nLen) {
    if (!g_pStockTypeEx || !pBourse || nLen < QPV_BOURSE_HEAD_SIZE)
        return;
    const int16_t t = QPVGetI16(pBourse + 22);
    for (int i = 0; i < t; ++i) {
        // A new object for each board, because the type table takes ownership of the ones it is
        // given.
        auto p = std::make_unique<StockType>();
        // The read is checked against nLen, so a board count larger than the block ends the loop
        // instead of reading beyond it.
        if (!QPVReadRecord(pBourse, static_cast<std::size_t>(nLen), QPV_BOURSE_HEAD_SIZE + 80 * static_cast<std::size_t>(i), *p))
            break;
        // Boards without a name or without stocks are not entered.
        if (p->m_stTypeName.m_szName[0] != 0 && p->m_nTotal > 0)
            g_pStockTypeEx->AddAndReplace(std::move(p));
    }
}

// ---------------------------------------------------------------- code tables

const char* QPVCDealInitStock::GetOneMarketData(const QPVCHqDataBuffer* pBuffer) {
    return pBuffer && pBuffer->IsValid() ? pBuffer->m_lpszBuffer() : nullptr;
}

// Compares the full code, low four bits included, unlike GetBourseInfo; storing a block needs the
// exact market.
int QPVCDealInitStock::FindMarketInfo(uint16_t nMarket) const {
    for (std::size_t i = 0; i < m_pObjList.size(); ++i)
        if (QPVMarketBlockCode(m_pObjList[i].m_lpszBuffer(), static_cast<std::size_t>(m_pObjList[i].m_cbBuffer())) == nMarket)
            return static_cast<int>(i);
    return -1;
}

// nMasked must have its low four bits clear, or nothing can match: a block coded 0x1101 is found
// with 0x1100. The result points into the held block and must not be kept once that block may be
// replaced.
const CommBourseInfo* QPVCDealInitStock::GetBourseInfo(uint16_t nMasked) const {
    for (const QPVCHqDataBuffer& b : m_pObjList)
        if ((QPVMarketBlockCode(b.m_lpszBuffer(), static_cast<std::size_t>(b.m_cbBuffer())) & 0xFFF0) == nMasked)
            return reinterpret_cast<const CommBourseInfo*>(b.m_lpszBuffer());
    return nullptr;
}

const StockInitInfo* QPVCDealInitStock::GetStockArray(uint16_t nMasked, int16_t* pnSize) const {
    // Held blocks are checked whole when stored, so their counts can be trusted here.
    const char* p = reinterpret_cast<const char*>(GetBourseInfo(nMasked));
    if (!p)
        return nullptr;
    // With two boards the stock count lies 160 bytes behind the market head and the first stock
    // 164 bytes behind it.
    const std::size_t nStockAt = QPV_BOURSE_HEAD_SIZE + 80 * static_cast<std::size_t>(QPVGetI16(p + 22));
    if (pnSize)
        *pnSize = QPVGetI16(p + nStockAt);
    return reinterpret_cast<const StockInitInfo*>(p + nStockAt + 4);
}

// Returns the start of the market's stock array even when the code is not in it. pnIndex is
// written only on a match, so callers set it to -1 first and test it afterwards; pnSize becomes 0
// when the market is not held.
const StockInitInfo* QPVCDealInitStock::FindStockUserInfo(const CodeInfo* pCode, int* pnIndex, int16_t* pnSize) const {
    if (!pCode)
        return nullptr;
    int16_t n = 0;
    const StockInitInfo* p = GetStockArray(pCode->m_cCodeType & 0xFFF0, &n);
    if (pnSize)
        *pnSize = n;
    if (!p)
        return nullptr;
    for (int i = 0; i < n; ++i) {
        if (QPVComCodeInfo(&p[i].m_ciStockCode, pCode) == 0) {
            if (pnIndex)
                *pnIndex = i;
            break;
        }
    }
    return p;
}

void QPVCDealInitStock::MakeStockUserInfo(const StockInitInfo& info, StockUserInfo& out) {
    // Fields not copied below stay zero, and the bytes behind the 12 copied ones end the name.
    std::memset(&out, 0, sizeof out);
    out.m_ciStockCode = info.m_ciStockCode;
    // Bytes 12-15 of the name field are the pinyin initials: a six-character
    // name fills bytes 0-11 and would otherwise show them behind the name.
    std::memcpy(out.m_cStockName, info.m_cStockName, 12);
    out.m_lPrevClose = info.m_lPrevClose;
    out.m_l5DayVol = info.m_l5DayVol;
}

// Hands out a copy owned by the caller, which stays valid when the tables are replaced.
std::unique_ptr<StockUserInfo> QPVCDealInitStock::GetStockUserInfo(const CodeInfo* pCode) const {
    int nIndex = -1;
    const StockInitInfo* p = FindStockUserInfo(pCode, &nIndex, nullptr);
    if (!p || nIndex < 0)
        return nullptr;
    auto out = std::make_unique<StockUserInfo>();
    MakeStockUserInfo(p[nIndex], *out);
    return out;
}

std::unique_ptr<StockUserInfo> QPVCDealInitStock::GetNeighbourStock(const CodeInfo* pCode, int nStep) const {
    int nIndex = -1;
    int16_t n = 0;
    const StockInitInfo* p = FindStockUserInfo(pCode, &nIndex, &n);
    // A market with a single stock has no neighbour, so the result is null, as for an unknown
    // code.
    if (!p || nIndex < 0 || n <= 1)
        return nullptr;
    auto out = std::make_unique<StockUserInfo>();
    // Wraps at both ends. With n = 5, index 4 and step 1 give 10 % 5 = 0, and index 0 with step -1
    // gives 4; adding n keeps the remainder from going negative.
    MakeStockUserInfo(p[(nIndex + nStep + n) % n], *out);
    return out;
}

std::unique_ptr<StockUserInfo> QPVCDealInitStock::GetNextStock(const CodeInfo* pCode) const {
    return GetNeighbourStock(pCode, 1);
}

std::unique_ptr<StockUserInfo> QPVCDealInitStock::GetPrevStock(const CodeInfo* pCode) const {
    return GetNeighbourStock(pCode, -1);
}

// Dropping the object also stops its timer, and the next LoadInitData creates the type table
// again.
void QPVCDealInitStock::ResetGlobals() {
    g_pDealInitStock.reset();
    g_pStockTypeEx.reset();
    s_fnNotifier = nullptr;
}
