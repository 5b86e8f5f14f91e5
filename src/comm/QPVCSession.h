#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCNIRecord.h"
#include "comm/QPVCDataBuffer.h"
#include "comm/QPVCDataSocket.h"
#include "platform/core/IdRegistry.h"
#include "platform/core/Timer.h"

class QPVCCommMsgBase;

// Channel kinds.
constexpr int QPV_TRANS_QUOTE = 0;
constexpr int QPV_TRANS_EXCHANGE = 0x2000;
// Head of a trading frame (bytes D3 07).
extern const int16_t g_nJyHeader;

// One TCP connection to one server: frames outgoing packets (enciphering
// trading requests), logs in to the quote server and judges its answer,
// reassembles incoming packets with head searching, watches the quote
// server's liveness, and reports every event to its manager as a
// notification record.
//
// Outgoing frames wait in one ordered queue: nothing offered is dropped
// (a full queue refuses with 0), the quote login ask goes out first, and
// frames offered before the session is ready wait until it is. Frames are
// handed to the socket in chunks of at most kChunkSize bytes, the next when
// the previous write has completed.
class QPVCSession {
public:
    static constexpr int32_t kChunkSize = 1024;
    static constexpr double kWatchdogSeconds = 1800.0;
    static constexpr double kConfirmDelay = 0.1;
    static constexpr int32_t kQuoteHeadSize = 8;
    static constexpr int32_t kTradeHeadSize = 6;
    static constexpr int32_t kLoginAskSize = 148;

    // A frame waiting to be written, with what its owner is known by.
    struct QueuedFrame {
        std::vector<char> bytes; // the whole frame, head included
        int32_t nKey = 0;        // quote: the ask's m_lKey; trading: the IphoneKey
        uint16_t nAskType = 0;   // quote: the ask's m_nType; trading: 0
        bool bKeepAlive = false;
    };

    // The bounds in force: section "SystemSetting" of the configuration,
    // its defaults without one.
    static int32_t GetPacketCap(bool bExchange);
    static std::size_t GetMaxQueueFrames();
    static std::size_t GetMaxQueueBytes();
    static double GetConnectTimeout();

    explicit QPVCSession(QPVCCommMsgBase* pComm);
    virtual ~QPVCSession();
    QPVCSession(const QPVCSession&) = delete;
    QPVCSession& operator=(const QPVCSession&) = delete;

    // 1 connect started; 2 a socket already existed (a connected record
    // follows kConfirmDelay later if the session is ready then); 0 failure.
    // A connection that is not ready GetConnectTimeout() seconds after the
    // start ends as a failed one. The user, password and proxy arguments are
    // not used.
    int Connect(const char* szAddress, int nPort, const char* pszUID, const char* pszPwd, int nTransType,
                int cProxyInfo);
    // Frames and queues one packet: 1, or 0 when refused (queue full, no
    // cipher key on the trading channel, a session that has ended). NULL and
    // 0 is the quote keep-alive with its watchdog. The caller's bytes are
    // never changed.
    int Send(const char* pData, int32_t nLen);
    void Close();
    void CloseEx();
    void EndSession(bool bNotify);
    void ReleaseEx();

    bool IsConnect() const { return m_nSessionStatus == 2; }
    bool IsExchange() const { return (m_nTransType & QPV_TRANS_EXCHANGE) != 0; }
    int GetLoginType() const { return m_nLoginSrvType; }
    bool CanClose() const { return m_nInNotify <= 0; }
    // The connection ended (or never started) for good.
    bool IsEnded() const { return m_bEnded; }
    // The 32-bit id that the records carry in their session field.
    int32_t GetSessionId() const { return static_cast<int32_t>(m_Id.id()); }
    int GetStatus() const { return m_nSessionStatus; }
    // Frames waiting behind the one in flight.
    std::size_t GetQueuedFrames() const { return m_aySendQueue.size(); }
    // Takes out every request frame not yet wholly handed to the socket, in
    // order (a partly written one first and whole); keep-alives and the login
    // ask are dropped. For a session that has ended: what it still held.
    std::vector<QueuedFrame> TakeFrames();
    // Queues frames taken from a predecessor behind what waits here (so
    // behind the login ask, which never queues); answers those the bounds
    // refuse.
    std::vector<QueuedFrame> AdoptFrames(std::vector<QueuedFrame>&& ayFrames);

    // From the data socket.
    void OnConnect(bool bSuccess);
    void OnReceiveData(const char* pData, int32_t nLen);
    // bWritten: the socket completed the previous write.
    void OnSendData(bool bWritten = false);
    void OnSessionEnd();

    int SendMessage(int, int, int, const CNI_General* pRecord);

    // The 148-byte login ask.
    static std::vector<char> BuildLoginAsk();

protected:
    // The connection object; tests stand in a scripted one.
    virtual std::unique_ptr<QPVCDataSocket> CreateSocket();

private:
    // Ends the session now, or once the record being delivered returns.
    void EndNowOrAfterDelivery();
    bool IsOpen() const { return m_pSocket && m_pSocket->m_hSocket != 0; }
    void Deliver(CNI_General& rec);
    void SendRecord(int32_t nType, int32_t nStatus, int32_t nTotal, int32_t nDone, const char* pData);
    int QueueFrame(QueuedFrame&& frame);
    void OnConnectTimeout();
    void AfterStep();
    void Log(const char* szWhat) const;

    // Reassembly.
    bool ReceivePackets(const char* p, int32_t n);
    bool ScanHeadByte(uint8_t c);
    bool CompletePacket();
    bool OnServerReply(const char* pData, int32_t nLen);

    QPVCCommMsgBase* m_pComm;
    std::unique_ptr<QPVCDataSocket> m_pSocket;
    QPVCDataBuffer m_ReceivedData;
    QPVCDataBuffer m_SendData;
    QueuedFrame m_SendInfo; // what the frame in m_SendData is (its bytes stay empty)
    bool m_bSendIsLogin = false;
    std::deque<QueuedFrame> m_aySendQueue;
    std::size_t m_nQueuedBytes = 0;
    int m_nPacketFlagReceived = 0;
    uint8_t m_cLenBytes[4] = {};
    int m_nLenReceived = 0;
    int m_nSessionStatus = 0;
    int m_nTransType = QPV_TRANS_QUOTE;
    int m_nInNotify = 0;
    bool m_bToClose = false;
    bool m_bRemoteClose = false;
    bool m_bBusy = false;
    bool m_bWritePending = false;
    bool m_bEnded = false;
    double m_tmCheckCommBegin = -1.0; // below 0: unset
    bool m_cTestSrvData = true;
    int m_nLoginSrvType = 0;
    core::Timer m_tmConfirm;
    core::Timer m_tmConnect;
    core::RegisteredId m_Id;
};
