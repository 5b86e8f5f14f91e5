#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCommGlobals.h" // g_curHQConnect, g_curJYConnect, g_nHQPort, g_nJYPort
#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCListenerList.h"
#include "comm/QPVCSession.h"
#include "platform/core/Timer.h"

class QPVCExchangeComm;
class QPVCHqDisk;

// One channel: its current session, the sessions recently closed and the
// listeners of its records. The quote manager also keeps the quote server
// alive with a heartbeat, reconnects while the channel is down, and sends a
// request asked for while it was down once the login has been accepted.
//
// Frames queued on a quote session that ends or is replaced go to the next
// session, in order, behind its login ask; a frame that cannot (and every
// frame left on a trading session: an order is never sent late) is
// reported to the listeners as a CNI_TYPE_FRAME_LOST record.
class QPVCCommDataManager : public QPVCCommMsgBase {
public:
    static constexpr double kHeartSeconds = 20.0;
    static constexpr double kAutoConnectDelay = 1.0;
    // A reconnect asked for by a listener waits this long, so that it starts
    // after the record being delivered has reached every listener.
    static constexpr double kReconnectDeferral = 0.01;
    // Ticks a pending reconnect waits before the next attempt (the 7th tick tries again).
    static constexpr int kReconnectSkipTicks = 5;
    // A request made while the channel is down starts a new connect only when
    // the last attempt is at least this old.
    static constexpr double kMinConnectInterval = 10.0;
    static constexpr std::size_t kMaxClosedSessions = 5;
    static constexpr const char* kReconnectText = "正在重连服务器⋯⋯";

    // The reconnect box: text, alignment, auto-dismiss value (259: 4 s). Shown as
    // a self-dismissing message box unless a test or host installs its own.
    using Notifier = std::function<void(const char* szText, int nAlign, int nDismiss)>;

    // nTransType: QPV_TRANS_QUOTE or QPV_TRANS_EXCHANGE.
    explicit QPVCCommDataManager(int nTransType = 0);
    ~QPVCCommDataManager() override;

    // ---- class methods
    static int InitAllComm();
    static int InitComm(const char* szAddress, int nPort, bool bForce);
    static int InitComm(const char* szAddress, int nPort) { return InitComm(szAddress, nPort, false); }
    static int InitExchangeComm(const char* szAddress, int nPort, bool bForce);
    static int SetHQAddress(const char* szAddress, int nPort, bool bForce);
    static int SetJYAddress(const char* szAddress, int nPort, bool bForce);
    // The configured default server address.
    static const char* GetDefaultAddress();

    // Reopens the quote channel after a remote close: soon, unless a connect
    // attempt is younger than kMinConnectInterval; then the heartbeat's next
    // tick reconnects. A server that closes straight after each login so
    // costs one connection per heartbeat, not one per round trip.
    static void ReconnectPaced();

    // Where the reconnect box goes (the message boxes once the UI has them).
    // Without one the text goes to the log.
    static void SetReconnectNotifier(Notifier fn);
    // Destroys every communication global and restores the shared state
    // (the reconnect pacing, the notifier, the session limits): test fixtures.
    static void ResetAllComm();

    // ---- instance
    void InitSession(bool bForce);
    // 1 sent; 0 kept for sending after the next login (the quote channel is
    // then reopened unless a connect attempt is under way, see kMinConnectInterval).
    int SendData(const char* pData, int32_t nLen);
    void Add(CCommMsg* p) { m_pObjList.Add(p); }
    void Remove(CCommMsg* p) { m_pObjList.Remove(p); }
    void Disconnect();
    void AddCloseSession(std::unique_ptr<QPVCSession> pSession);
    void RemoveCloseSession();
    void CloseAllSession();
    void BegHeartPaket(bool bRestart);
    void EndHeartPaket(bool bStop);
    void OnSendHartPack();
    void OnAutoConnect();
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;

    bool IsQuote() const { return m_nTransType == 0; }
    const QPVCListenerList& GetListeners() const { return m_pObjList; }
    std::size_t GetClosedCount() const { return m_aySessionList.size(); }
    bool IsHeartRunning() const { return m_theHeartPackTimer.isValid(); }
    // Frames of ended sessions waiting for the next quote session.
    std::size_t GetCarriedCount() const { return m_ayCarried.size(); }

    std::unique_ptr<QPVCSession> m_pSession;
    bool m_cOpenHeart = true;
    bool m_cAutoOpen = false;
    bool m_bSendPrev = false;
    std::vector<char> m_strSendData; // the kept request

private:
    void FanOut(QPVCJyDataParse* pParse, const CNI_General* pRecord);
    void EnsureHeartbeat();
    // The frames a session left behind: kept for the next quote session,
    // reported lost on the trading channel.
    void CarryFrames(std::vector<QPVCSession::QueuedFrame>&& ay, int32_t nSession);
    void HandOver();
    void ReportLost(std::vector<QPVCSession::QueuedFrame>&& ay, int32_t nSession);

    int m_nTransType;
    QPVCListenerList m_pObjList;
    std::vector<std::unique_ptr<QPVCSession>> m_aySessionList;
    core::Timer m_theHeartPackTimer;
    core::Timer m_tmAutoConnect;
    core::Timer m_tmReconnect;
    std::vector<QPVCSession::QueuedFrame> m_ayCarried;
    int32_t m_nCarriedFrom = 0; // the session the carried frames came from
    // Connecting records of a new session started during a fan-out wait
    // until it has ended, so listeners see the old session end first.
    int m_nFanDepth = 0;
    std::vector<CNI_General> m_ayDeferred;
    double m_tmLastConnect = -1.0; // clock time of the last connect attempt; below 0: none

    static int s_nReconnectSkip;
    static Notifier s_fnNotifier;
};

// The quote manager, the trading manager, the trading hub and the quote disk
// cache: made by InitAllComm and kept for the life of the process.
extern std::unique_ptr<QPVCCommDataManager> g_pComm;
extern std::unique_ptr<QPVCCommDataManager> g_pExchangeCommManager;
extern std::unique_ptr<QPVCExchangeComm> g_pExchangeComm;
extern std::unique_ptr<QPVCHqDisk> g_pHqDisk;

// Heights of the visible screen's toolbar and of the index strip (the screens set them).
extern int32_t g_nToolbarHeight;
extern int32_t g_nIndexViewHeight;
