/*
 * Runs the quote and the trading channel, each as one manager with a current session, a list of
 * parked ended sessions and a listener list. InitComm and InitExchangeComm make missing globals,
 * prepare a session through InitSession and connect it. Records come back through OnCommNotify,
 * which drops those of a session that is no longer current and passes the others to the listeners
 * through FanOut. When a session ends it is parked, and its unsent frames are carried to the next
 * quote session or reported lost. The heartbeat tick either sends on a live session or starts a
 * delayed reconnect.
 */
#include "comm/QPVCCommDataManager.h"

#include "base/VraMsgBox.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "base/QPVUnZipData.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCHqDisk.h"
#include "comm/QPVCSession.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <string>

// At exit these are destroyed in reverse order of declaration, so the disk cache and the hub go
// before the managers they were given pointers to.
std::unique_ptr<QPVCCommDataManager> g_pComm;
std::unique_ptr<QPVCCommDataManager> g_pExchangeCommManager;
std::unique_ptr<QPVCExchangeComm> g_pExchangeComm;
std::unique_ptr<QPVCHqDisk> g_pHqDisk;
int32_t g_nToolbarHeight = 44;
int32_t g_nIndexViewHeight = 44;

// One count for the class, not one per channel.
int QPVCCommDataManager::s_nReconnectSkip = 0;
QPVCCommDataManager::Notifier QPVCCommDataManager::s_fnNotifier;

QPVCCommDataManager::QPVCCommDataManager(int nTransType)
    : m_pSession(std::make_unique<QPVCSession>(this)), m_nTransType(nTransType) {}

// The timers go first because their callbacks use this object or start a connect.
QPVCCommDataManager::~QPVCCommDataManager() {
    m_theHeartPackTimer.invalidate();
    m_tmAutoConnect.invalidate();
    m_tmReconnect.invalidate();
    // Frames still waiting are wiped and not reported: listeners get no record from a manager
    // being destroyed.
    for (auto& f : m_ayCarried)
        std::fill(f.bytes.begin(), f.bytes.end(), 0);
    // A QPVCCommMsgBase listener calls Remove through its back pointer when it is destroyed.
    // Clearing that pointer here keeps a listener that outlives the manager from calling into a
    // dead object.
    for (CCommMsg* p : m_pObjList.GetAll())
        if (auto* pBase = dynamic_cast<QPVCCommMsgBase*>(p))
            pBase->DetachCommDataManager(this);
    m_pObjList.Clear();
    CloseAllSession();
    m_pSession.reset();
}

// ---------------------------------------------------------------- class methods

const char* QPVCCommDataManager::GetDefaultAddress() {
    if (g_pSystermConfig && !g_pSystermConfig->m_strDefURLSTR.IsEmpty())
        return g_pSystermConfig->m_strDefURLSTR.m_lpszBuffer();
    return QPVCSystermConfig::kDefaultServer;
}

void QPVCCommDataManager::SetReconnectNotifier(Notifier fn) {
    s_fnNotifier = std::move(fn);
}

namespace {
// Whichever of the quote manager and its disk cache is missing.
void MakeQuoteObjects() {
    if (!g_pComm)
        g_pComm = std::make_unique<QPVCCommDataManager>(0);
    // The cache is given the manager's raw pointer, so the manager has to exist first.
    if (!g_pHqDisk)
        g_pHqDisk = std::make_unique<QPVCHqDisk>(g_pComm.get());
}

// Whichever of the trading manager and the hub listening to it is missing.
void MakeTradingObjects() {
    // A non-zero type makes IsQuote() false, and with it frames are reported lost instead of
    // carried.
    if (!g_pExchangeCommManager)
        g_pExchangeCommManager = std::make_unique<QPVCCommDataManager>(0x2000);
    if (!g_pExchangeComm) {
        g_pExchangeComm = std::make_unique<QPVCExchangeComm>();
        g_pExchangeComm->SetCommDataManager(g_pExchangeCommManager.get());
    }
}

// The address asked for, else the channel's current one, else the default.
std::string ResolveAddress(const char* szAddress, const std::unique_ptr<QPVCHqDataBuffer>& pCurrent) {
    // Only null counts as not asked for; an empty string is returned as it stands.
    if (szAddress)
        return szAddress;
    if (pCurrent && !pCurrent->IsEmpty())
        return pCurrent->m_lpszBuffer();
    return QPVCCommDataManager::GetDefaultAddress();
}
} // namespace

// Makes the objects and fills in addresses but connects nothing. Port -1 leaves the ports as they
// are, and bForce false keeps an address that is already set.
int QPVCCommDataManager::InitAllComm() {
    MakeQuoteObjects();
    MakeTradingObjects();
    SetHQAddress(GetDefaultAddress(), -1, false);
    SetJYAddress(GetDefaultAddress(), -1, false);
    return 0;
}

// Port 0 selects the channel's current port. The return value is 0 whatever Connect gives, while
// InitExchangeComm returns Connect's result.
int QPVCCommDataManager::InitComm(const char* szAddress, int nPort, bool bForce) {
    MakeQuoteObjects();
    const std::string strAddress = ResolveAddress(szAddress, g_curHQConnect);
    if (nPort == 0)
        nPort = g_nHQPort;
    QPVCCommDataManager& m = *g_pComm;
    m.InitSession(bForce);
    // The heartbeat runs from the first opening, so a server that is down at
    // start-up is retried.
    m.EnsureHeartbeat();
    // Stamped before Connect, so code run from inside it already sees an attempt under way.
    m.m_tmLastConnect = core::Clock::now();
    m.m_pSession->Connect(strAddress.c_str(), nPort, "", "", 0, 0);
    return 0;
}

int QPVCCommDataManager::InitExchangeComm(const char* szAddress, int nPort, bool bForce) {
    MakeTradingObjects();
    const std::string strAddress = ResolveAddress(szAddress, g_curJYConnect);
    if (nPort == 0)
        nPort = g_nJYPort;
    QPVCCommDataManager& m = *g_pExchangeCommManager;
    m.InitSession(bForce);
    m.m_tmLastConnect = core::Clock::now();
    return m.m_pSession->Connect(strAddress.c_str(), nPort, "", "", 0x2000, 0);
}

namespace {
// bForce guards the address only: without it, a non-empty current address stays. A port above 0 is
// taken either way, and 0 or -1 changes nothing.
int SetAddress(std::unique_ptr<QPVCHqDataBuffer>& pCurrent, int32_t& nCurrentPort, const char* szAddress,
               int nPort, bool bForce) {
    if (!pCurrent)
        pCurrent = std::make_unique<QPVCHqDataBuffer>();
    if (szAddress && *szAddress && (bForce || pCurrent->IsEmpty()))
        pCurrent->CopyStr(szAddress);
    if (nPort > 0)
        nCurrentPort = nPort;
    return 1;
}
} // namespace

int QPVCCommDataManager::SetHQAddress(const char* szAddress, int nPort, bool bForce) {
    return SetAddress(g_curHQConnect, g_nHQPort, szAddress, nPort, bForce);
}

int QPVCCommDataManager::SetJYAddress(const char* szAddress, int nPort, bool bForce) {
    return SetAddress(g_curJYConnect, g_nJYPort, szAddress, nPort, bForce);
}

// The hub and the disk cache are destroyed before the managers they point to.
void QPVCCommDataManager::ResetAllComm() {
    g_pExchangeComm.reset();
    g_pHqDisk.reset();
    g_pExchangeCommManager.reset();
    g_pComm.reset();
    s_nReconnectSkip = 0;
    s_fnNotifier = nullptr;
    g_nToolbarHeight = 44;
    g_nIndexViewHeight = 44;
}

void QPVCCommDataManager::ReconnectPaced() {
    if (!g_pComm)
        return;
    QPVCCommDataManager& m = *g_pComm;
    // A repeated call replaces the pending timer, so several requests in a row end in one
    // reconnect.
    m.m_tmReconnect.invalidate();
    // The callback captures nothing and looks g_pComm up again, as the manager may be gone by
    // then.
    m.m_tmReconnect = core::Timer::once(kReconnectDeferral, [] {
        if (!g_pComm)
            return;
        QPVCCommDataManager& q = *g_pComm;
        // Someone opened the channel meanwhile.
        if (q.m_pSession && !q.m_pSession->IsEnded())
            return;
        // With the last connect 4 seconds ago this returns; with 11 seconds it goes on to
        // InitComm. A negative stamp means no attempt yet and does not hold it back.
        if (q.m_tmLastConnect >= 0 && core::Clock::now() - q.m_tmLastConnect < kMinConnectInterval)
            return; // the heartbeat's next tick reconnects
        InitComm(nullptr, 0);
    });
}

// ---------------------------------------------------------------- sessions

void QPVCCommDataManager::InitSession(bool bForce) {
    // The id and the frames must be taken before the move, which leaves m_pSession null. Without
    // bForce an existing session is kept.
    if (bForce && m_pSession) {
        m_pSession->CloseEx();
        const int32_t nOld = m_pSession->GetSessionId();
        std::vector<QPVCSession::QueuedFrame> ay = m_pSession->TakeFrames();
        AddCloseSession(std::move(m_pSession));
        CarryFrames(std::move(ay), nOld);
    }
    // Still set after the forced branch if a listener, told of a lost trading frame, has already
    // opened a session.
    if (!m_pSession)
        m_pSession = std::make_unique<QPVCSession>(this);
    HandOver();
}

void QPVCCommDataManager::CarryFrames(std::vector<QPVCSession::QueuedFrame>&& ay, int32_t nSession) {
    if (ay.empty())
        return;
    if (!IsQuote()) {
        ReportLost(std::move(ay), nSession);
        return;
    }
    // A single id serves the whole list, so frames carried over several sessions are reported
    // under the latest one.
    m_nCarriedFrom = nSession;
    // Appended behind frames still waiting, which keeps the order of sending.
    for (auto& f : ay)
        m_ayCarried.push_back(std::move(f));
    ay.clear();
}

void QPVCCommDataManager::HandOver() {
    if (m_ayCarried.empty() || !m_pSession || m_pSession->IsEnded())
        return;
    // The list is emptied before anything is reported, so a listener that causes another HandOver
    // cannot hand over the same frames twice. What AdoptFrames returns is reported lost.
    std::vector<QPVCSession::QueuedFrame> ay;
    ay.swap(m_ayCarried);
    ReportLost(m_pSession->AdoptFrames(std::move(ay)), m_nCarriedFrom);
}

void QPVCCommDataManager::ReportLost(std::vector<QPVCSession::QueuedFrame>&& ay, int32_t nSession) {
    const int32_t nHead = IsQuote() ? QPVCSession::kQuoteHeadSize : QPVCSession::kTradeHeadSize;
    for (auto& f : ay) {
        QPVCMacFilePath::WriteLog(IsQuote() ? "行情连接已断开，请求未发送" : "交易连接已断开，请求未发送");
        CNI_FrameLost rec;
        rec.m_nSession = nSession;
        rec.m_nKey = f.nKey;
        rec.m_nAskType = f.nAskType;
        // Only quote records carry the request body, without its head. The size test keeps the
        // length from going negative.
        if (IsQuote() && f.bytes.size() >= static_cast<std::size_t>(nHead)) {
            rec.m_pData = f.bytes.data() + nHead;
            rec.m_nLen = static_cast<int32_t>(f.bytes.size()) - nHead;
        }
        // The record points into the frame's bytes, which are wiped right after, so a listener
        // must copy what it needs during the call.
        FanOut(nullptr, &rec);
        std::fill(f.bytes.begin(), f.bytes.end(), 0);
    }
    ay.clear();
}

// A connected session gets the data directly and nothing is kept. Otherwise a valid request
// replaces the one kept before.
int QPVCCommDataManager::SendData(const char* pData, int32_t nLen) {
    if (m_pSession && m_pSession->IsConnect())
        return m_pSession->Send(pData, nLen) ? 1 : 0;
    if (!pData || nLen <= 0)
        return 0;
    // Only the newest request is kept.
    m_strSendData.assign(pData, pData + nLen);
    m_bSendPrev = true;
    if (IsQuote()) {
        // An attempt 3 seconds old only keeps the request; one 12 seconds old forces a new
        // session.
        const bool bAttemptUnderWay =
            m_tmLastConnect >= 0 && core::Clock::now() - m_tmLastConnect < kMinConnectInterval;
        if (!bAttemptUnderWay)
            InitComm(nullptr, g_nHQPort, true);
    }
    return 0;
}

void QPVCCommDataManager::Disconnect() {
    if (m_pSession)
        m_pSession->Close();
}

// Takes ownership. Parking instead of destroying matters because the session may still be
// delivering the record that ended it.
void QPVCCommDataManager::AddCloseSession(std::unique_ptr<QPVCSession> pSession) {
    // Room is made before the new session is added, so that one cannot be picked for release.
    RemoveCloseSession();
    if (!pSession)
        return;
    for (const auto& p : m_aySessionList)
        if (p.get() == pSession.get())
            return;
    m_aySessionList.push_back(std::move(pSession));
}

void QPVCCommDataManager::RemoveCloseSession() {
    if (m_aySessionList.size() < kMaxClosedSessions)
        return;
    // The oldest one that is not delivering a record right now.
    auto it = std::find_if(m_aySessionList.begin(), m_aySessionList.end(),
                           [](const std::unique_ptr<QPVCSession>& p) { return p->CanClose(); });
    // If all are busy none is released, and the list grows past kMaxClosedSessions.
    if (it == m_aySessionList.end())
        return;
    (*it)->ReleaseEx();
    m_aySessionList.erase(it);
}

void QPVCCommDataManager::CloseAllSession() {
    for (auto& p : m_aySessionList)
        p->ReleaseEx();
    m_aySessionList.clear();
}

// ---------------------------------------------------------------- heartbeat

void QPVCCommDataManager::EnsureHeartbeat() {
    // Unlike BegHeartPaket this leaves m_cAutoOpen alone, so a reconnect through InitComm still
    // counts as pending until the connected record arrives.
    if (!m_theHeartPackTimer.isValid())
        m_theHeartPackTimer = core::Timer::repeating(kHeartSeconds, [this] { OnSendHartPack(); });
}

void QPVCCommDataManager::BegHeartPaket(bool bRestart) {
    m_cAutoOpen = false;
    // Without bRestart a running timer keeps its rhythm; a restart begins a full interval anew.
    if (!bRestart && m_theHeartPackTimer.isValid())
        return;
    m_theHeartPackTimer.invalidate();
    m_theHeartPackTimer = core::Timer::repeating(kHeartSeconds, [this] { OnSendHartPack(); });
}

void QPVCCommDataManager::EndHeartPaket(bool bStop) {
    if (bStop)
        m_theHeartPackTimer.invalidate();
}

void QPVCCommDataManager::OnSendHartPack() {
    if (!m_cOpenHeart)
        return;
    // After an attempt the count runs from 0 to 6 over six skipped ticks, and the seventh passes.
    // At 20 seconds a tick, attempts are about 140 seconds apart.
    if (m_cAutoOpen && s_nReconnectSkip <= kReconnectSkipTicks) {
        ++s_nReconnectSkip;
        return;
    }
    s_nReconnectSkip = 0;
    if (m_pSession && m_pSession->IsConnect()) {
        m_pSession->Send(nullptr, 0);
        return;
    }
    m_cAutoOpen = true;
    if (s_fnNotifier)
        s_fnNotifier(kReconnectText, 1, 259);
    else
        AfxVraMsgBoxEx(kReconnectText, 1, 259);
    m_tmAutoConnect.invalidate();
    m_tmAutoConnect = core::Timer::once(kAutoConnectDelay, [this] { OnAutoConnect(); });
}

// Forced, so the current session is replaced and its frames are carried or reported; the null
// address selects the channel's current one.
void QPVCCommDataManager::OnAutoConnect() {
    if (IsQuote())
        InitComm(nullptr, g_nHQPort, true);
    else
        InitExchangeComm(nullptr, g_nJYPort, true);
}

// ---------------------------------------------------------------- records

void QPVCCommDataManager::FanOut(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    // Listeners may cause further records from inside the call. The depth tells the outermost
    // fan-out, which alone delivers the deferred records.
    ++m_nFanDepth;
    m_pObjList.ForEach([&](CCommMsg& listener) { listener.OnCommNotify(pParse, pRecord); });
    --m_nFanDepth;
    if (m_nFanDepth > 0 || m_ayDeferred.empty())
        return;
    std::vector<CNI_General> ay;
    // Swapped out first, since delivering these may defer new ones. A record whose session has
    // been replaced meanwhile is dropped.
    ay.swap(m_ayDeferred);
    for (const CNI_General& rec : ay)
        if (m_pSession && rec.m_nSession == m_pSession->GetSessionId())
            FanOut(nullptr, &rec);
}

int QPVCCommDataManager::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    // Records of a session that is no longer current (closed, replaced) are stale.
    if (!pRecord || !m_pSession || pRecord->m_nSession != m_pSession->GetSessionId())
        return 0;
    switch (pRecord->m_nType) {
    // Only a record of exactly the base size is deferred: the list stores CNI_General by value and
    // would cut a longer one short.
    case CNI_TYPE_CONNECTING:
        // A session opened by a listener while a record is on its way
        // announces itself once that record has reached everyone.
        if (m_nFanDepth > 0 && pRecord->m_nSize == static_cast<int32_t>(sizeof(CNI_General)))
            m_ayDeferred.push_back(*pRecord);
        else
            FanOut(pParse, pRecord);
        break;
    case CNI_TYPE_CONNECT_FAILED:
    case CNI_TYPE_CLOSED: {
        // The heartbeat keeps running, so that its next tick reconnects.
        EndHeartPaket(false);
        // The session is parked before the listeners hear of its end, so one of them can open the
        // next at once. Lost trading frames are reported ahead of the end record.
        const int32_t nOld = m_pSession->GetSessionId();
        std::vector<QPVCSession::QueuedFrame> ay = m_pSession->TakeFrames();
        AddCloseSession(std::move(m_pSession));
        CarryFrames(std::move(ay), nOld);
        FanOut(pParse, pRecord);
        // A listener may have opened the next session during the record.
        HandOver();
        break;
    }
    case CNI_TYPE_CONNECTED:
        if (IsQuote()) {
            // Also clears m_cAutoOpen, which ends the skipping of ticks.
            BegHeartPaket(false);
            if (m_bSendPrev && !m_strSendData.empty()) {
                std::vector<char> ay;
                // Moved to a local because SendData may assign to m_strSendData while reading its
                // argument. The kept request goes out before listeners learn of the login.
                ay.swap(m_strSendData);
                SendData(ay.data(), static_cast<int32_t>(ay.size()));
            }
            m_bSendPrev = false;
        }
        FanOut(pParse, pRecord);
        break;
    case CNI_TYPE_RECEIVE: {
        const auto* pInfo = QPVRecordAs<CNI_ReceiveData>(pRecord, CNI_TYPE_RECEIVE);
        if (!pInfo || pInfo->m_nStatus != CNI_STATUS_COMPLETE)
            break;
        // Unpacking works on a copy, as the incoming record is const. pUnpacked lives until the
        // fan-out has returned.
        CNI_ReceiveData rec = *pInfo;
        std::unique_ptr<char[]> pUnpacked;
        const int32_t nCap = g_pSystermConfig ? g_pSystermConfig->m_nUnzipCap : QPV_UNZIP_MAX_LENGTH;
        if (!QPVUnZipData(rec.m_pData, &rec, pUnpacked, nCap))
            break; // a damaged envelope
        FanOut(pParse, &rec);
        break;
    }
    default:
        FanOut(pParse, pRecord);
        break;
    }
    return 0;
}
