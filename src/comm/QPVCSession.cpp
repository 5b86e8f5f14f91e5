#include "comm/QPVCSession.h"

#include "base/QPVCMacFilePath.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVUnZipData.h"
#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCCommRecords.h"
#include "comm/RC4.h"
#include "platform/core/Clock.h"
#include "protocol/QPVhqstruct.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

const int16_t g_nJyHeader = 2003;

namespace {
constexpr uint8_t kMarker[4] = {'2', '0', '0', '3'};
constexpr char kKeepAlive[4] = {0x05, 0x09, 0x00, 0x00};
constexpr uint8_t kTradeHead0 = 0xD3;
constexpr uint8_t kTradeHead1 = 0x07;
constexpr int kWouldBlock = 10035;

uint16_t ReadU16(const char* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The IphoneKey line of a trading request text, 0 when it has none.
int32_t IphoneKeyOf(const char* p, int32_t n) {
    const std::string_view text(p, static_cast<std::size_t>(n));
    constexpr std::string_view kName = "IphoneKey=";
    std::size_t at = text.find(kName);
    while (at != std::string_view::npos && at != 0 && text[at - 1] != '\n')
        at = text.find(kName, at + 1);
    if (at == std::string_view::npos)
        return 0;
    const char* b = text.data() + at + kName.size();
    int32_t nKey = 0;
    std::from_chars(b, text.data() + text.size(), nKey);
    return nKey;
}
} // namespace

int32_t QPVCSession::GetPacketCap(bool bExchange) {
    if (!g_pSystermConfig)
        return bExchange ? QPVCSystermConfig::kDefaultTradePacketCap
                         : QPVCSystermConfig::kDefaultQuotePacketCap;
    return bExchange ? g_pSystermConfig->m_nTradePacketCap : g_pSystermConfig->m_nQuotePacketCap;
}

std::size_t QPVCSession::GetMaxQueueFrames() {
    return static_cast<std::size_t>(g_pSystermConfig ? g_pSystermConfig->m_nSendQueueFrames
                                                     : QPVCSystermConfig::kDefaultSendQueueFrames);
}

std::size_t QPVCSession::GetMaxQueueBytes() {
    return static_cast<std::size_t>(g_pSystermConfig ? g_pSystermConfig->m_nSendQueueBytes
                                                     : QPVCSystermConfig::kDefaultSendQueueBytes);
}

double QPVCSession::GetConnectTimeout() {
    return g_pSystermConfig ? g_pSystermConfig->m_nConnectTimeout : QPVCSystermConfig::kDefaultConnectTimeout;
}

QPVCSession::QPVCSession(QPVCCommMsgBase* pComm) : m_pComm(pComm), m_Id(this) {}

QPVCSession::~QPVCSession() {
    m_tmConfirm.invalidate();
    m_tmConnect.invalidate();
    m_pComm = nullptr; // a destructor reports nothing
    if (m_pSocket)
        EndSession(false);
    m_SendData.Wipe();
    for (auto& f : m_aySendQueue)
        std::fill(f.bytes.begin(), f.bytes.end(), 0);
    ReleaseEx();
}

std::unique_ptr<QPVCDataSocket> QPVCSession::CreateSocket() {
    return std::make_unique<QPVCDataSocket>(this);
}

void QPVCSession::ReleaseEx() {
    if (!m_pSocket)
        return;
    m_pSocket->m_pSession = nullptr;
    m_pSocket->Close();
    m_pSocket.reset();
}

std::vector<char> QPVCSession::BuildLoginAsk() {
    std::vector<char> ask(kLoginAskSize, 0);
    AskData head{};
    head.m_nType = RT_SERVER_LOGIN;
    head.m_lKey = 0x0205;
    head.m_nSize = 16; // the 128-byte body, in 8-byte units
    head.m_nOption = 0x8040;
    std::memcpy(ask.data(), &head, sizeof(head));
    return ask;
}

void QPVCSession::Log(const char* szWhat) const {
    QPVCMacFilePath::WriteLog(szWhat);
}

// ---------------------------------------------------------------- records

int QPVCSession::SendMessage(int, int, int, const CNI_General* pRecord) {
    if (!m_pComm || !pRecord)
        return 0;
    ++m_nInNotify;
    m_pComm->OnCommNotify(nullptr, pRecord);
    --m_nInNotify;
    return 0;
}

void QPVCSession::Deliver(CNI_General& rec) {
    rec.m_nSession = GetSessionId();
    rec.m_nLoginType = 0;
    SendMessage(0, 0, 0, &rec);
}

void QPVCSession::SendRecord(int32_t nType, int32_t nStatus, int32_t nTotal, int32_t nDone,
                             const char* pData) {
    CNI_ReceiveData rec;
    rec.m_nType = nType;
    rec.m_nStatus = nStatus;
    rec.m_nTotal = nTotal;
    rec.m_nDone = nDone;
    rec.m_pData = pData;
    Deliver(rec);
}

// ---------------------------------------------------------------- lifecycle

int QPVCSession::Connect(const char* szAddress, int nPort, const char*, const char*, int nTransType, int) {
    m_nTransType = nTransType;
    if (m_pSocket) {
        // Confirm only a session that is ready by then; one still connecting
        // reports itself when its login or connection completes.
        m_tmConfirm.invalidate();
        m_tmConfirm = core::Timer::once(kConfirmDelay, [this] {
            if (!IsConnect())
                return;
            CNI_Connected rec;
            Deliver(rec);
            AfterStep(); // a Close asked for during the record
        });
        return 2;
    }
    m_pSocket = CreateSocket();
    m_bEnded = false;
    m_bToClose = false; // a close asked for on an earlier connection is done
    if (!m_pSocket || !m_pSocket->Connect(szAddress, nPort)) {
        ReleaseEx();
        m_bEnded = true;
        return 0;
    }
    // A blackholed address or a login that is never answered must not hold
    // the channel: the attempt ends as a failed connection.
    m_tmConnect.invalidate();
    m_tmConnect = core::Timer::once(GetConnectTimeout(), [this] { OnConnectTimeout(); });
    CNI_General rec;
    rec.m_nType = CNI_TYPE_CONNECTING;
    Deliver(rec);
    AfterStep();
    return 1;
}

void QPVCSession::OnConnectTimeout() {
    if (!IsOpen() || IsConnect())
        return;
    Log(IsExchange() ? "交易连接超时" : "行情连接超时");
    m_bRemoteClose = true;
    EndNowOrAfterDelivery();
}

void QPVCSession::OnConnect(bool bSuccess) {
    if (!bSuccess || m_nSessionStatus != 0 || !IsOpen())
        return;
    m_nSessionStatus = 1;
    if (IsExchange()) {
        m_nSessionStatus = 2;
        m_tmConnect.invalidate();
        CNI_Connected rec;
        Deliver(rec);
        if (IsOpen() && !m_bBusy)
            OnSendData();
        AfterStep();
        return;
    }
    // The login ask goes out before anything that waited for the connection.
    std::vector<char> ask = BuildLoginAsk();
    std::vector<char> frame(kQuoteHeadSize + ask.size());
    std::memcpy(frame.data(), kMarker, 4);
    const int32_t nLen = static_cast<int32_t>(ask.size());
    std::memcpy(frame.data() + 4, &nLen, 4);
    std::memcpy(frame.data() + kQuoteHeadSize, ask.data(), ask.size());
    // Nothing is written before the connection is up, so no frame is in flight.
    m_SendData.CopynStr(frame.data(), static_cast<int32_t>(frame.size()));
    m_SendInfo = QueuedFrame{};
    m_bSendIsLogin = true;
    if (!m_bBusy)
        OnSendData();
}

void QPVCSession::OnSessionEnd() {
    if (!IsOpen())
        return;
    Log(IsExchange() ? "交易自动断开连接" : "行情自动断开连接");
    m_bRemoteClose = true;
    EndNowOrAfterDelivery();
}

void QPVCSession::EndNowOrAfterDelivery() {
    if (CanClose())
        EndSession(true);
    else
        m_bToClose = true;
}

void QPVCSession::Close() {
    Log(IsExchange() ? "交易手动断开连接" : "行情手动断开连接");
    m_bRemoteClose = false;
    EndNowOrAfterDelivery();
}

void QPVCSession::EndSession(bool bNotify) {
    if (!IsOpen())
        return;
    const int nPrev = m_nSessionStatus;
    m_pSocket->m_hSocket = 0;
    m_pSocket->Close();
    m_nSessionStatus = 0;
    m_bEnded = true;
    m_tmConfirm.invalidate();
    m_tmConnect.invalidate();
    if (!bNotify)
        return;
    if (nPrev == 2) {
        CNI_Closed rec;
        rec.m_bRemoteClose = m_bRemoteClose ? 1 : 0;
        Deliver(rec);
    } else {
        CNI_ConnectFailed rec;
        Deliver(rec);
    }
}

void QPVCSession::CloseEx() {
    m_bRemoteClose = true;
    m_bToClose = true;
    m_tmConfirm.invalidate();
    m_tmConnect.invalidate();
    if (IsOpen()) {
        m_pSocket->m_hSocket = 0;
        m_pSocket->Close();
        m_nSessionStatus = 0;
    }
    m_bEnded = true;
}

void QPVCSession::AfterStep() {
    if (m_bToClose && CanClose())
        EndSession(true);
}

// ---------------------------------------------------------------- sending

int QPVCSession::QueueFrame(QueuedFrame&& frame) {
    if (m_aySendQueue.size() >= GetMaxQueueFrames() ||
        m_nQueuedBytes + frame.bytes.size() > GetMaxQueueBytes()) {
        Log("发送队列已满，请求未发送");
        return 0;
    }
    m_nQueuedBytes += frame.bytes.size();
    m_aySendQueue.push_back(std::move(frame));
    return 1;
}

std::vector<QPVCSession::QueuedFrame> QPVCSession::TakeFrames() {
    std::vector<QueuedFrame> ay;
    if (m_SendData.m_pszBuffer() && !m_bSendIsLogin && !m_SendInfo.bKeepAlive &&
        m_SendData.m_nIndex() < m_SendData.m_cbBuffer()) {
        // A frame cut by the end of its connection goes again whole on the next.
        QueuedFrame f = m_SendInfo;
        f.bytes.assign(m_SendData.m_pszBuffer(), m_SendData.m_pszBuffer() + m_SendData.m_cbBuffer());
        ay.push_back(std::move(f));
    }
    // A record about the frame in flight may be on its way to listeners (one
    // of which replaced this session): its bytes stay until the destructor.
    if (!m_bBusy && CanClose()) {
        m_SendData.Wipe();
        m_bSendIsLogin = false;
    }
    for (auto& f : m_aySendQueue) {
        if (f.bKeepAlive)
            std::fill(f.bytes.begin(), f.bytes.end(), 0);
        else
            ay.push_back(std::move(f));
    }
    m_aySendQueue.clear();
    m_nQueuedBytes = 0;
    return ay;
}

std::vector<QPVCSession::QueuedFrame> QPVCSession::AdoptFrames(std::vector<QueuedFrame>&& ayFrames) {
    std::vector<QueuedFrame> ayRefused;
    for (auto& f : ayFrames) {
        if (m_bEnded || !QueueFrame(std::move(f)))
            ayRefused.push_back(std::move(f));
    }
    ayFrames.clear();
    if (IsConnect() && !m_bBusy)
        OnSendData();
    return ayRefused;
}

int QPVCSession::Send(const char* pData, int32_t nLen) {
    if (m_bEnded)
        return 0;
    if (!pData || nLen <= 0) {
        if (pData || nLen != 0)
            return 0;
        // Keep-alive and watchdog; the trading channel is not watched.
        if (IsExchange())
            return 1;
        if (m_cTestSrvData) {
            const double now = core::Clock::now();
            if (m_tmCheckCommBegin < 0)
                m_tmCheckCommBegin = now;
            if (now - m_tmCheckCommBegin > kWatchdogSeconds) {
                // Silent end: the manager's next heartbeat finds the channel down.
                m_tmCheckCommBegin = now;
                EndSession(false);
                return 1;
            }
        }
        // Traffic already waiting keeps the connection busy enough.
        if (m_SendData.m_pszBuffer() || !m_aySendQueue.empty())
            return 1;
        pData = kKeepAlive;
        nLen = 4;
    }
    const int32_t nHead = IsExchange() ? kTradeHeadSize : kQuoteHeadSize;
    if (nLen > INT32_MAX - nHead)
        return 0;
    if (IsExchange() && !QPVHasCipherKey()) {
        Log("交易加密密钥无效，请求未发送");
        return 0;
    }
    std::vector<char> frame(static_cast<std::size_t>(nHead + nLen));
    if (IsExchange()) {
        std::memcpy(frame.data(), &g_nJyHeader, 2);
        std::memcpy(frame.data() + 2, &nLen, 4);
    } else {
        std::memcpy(frame.data(), kMarker, 4);
        std::memcpy(frame.data() + 4, &nLen, 4);
    }
    std::memcpy(frame.data() + nHead, pData, static_cast<std::size_t>(nLen));
    // Enciphered in the frame's copy, never in the caller's buffer.
    if (IsExchange() && !RC4(frame.data() + nHead, nLen)) {
        std::fill(frame.begin(), frame.end(), 0);
        return 0;
    }
    QueuedFrame queued;
    queued.bKeepAlive = pData == kKeepAlive;
    if (IsExchange()) {
        queued.nKey = IphoneKeyOf(pData, nLen);
    } else if (nLen >= 8) {
        queued.nAskType = ReadU16(pData);
        std::memcpy(&queued.nKey, pData + 4, 4);
    }
    queued.bytes = std::move(frame);
    const int32_t nFrameLen = static_cast<int32_t>(queued.bytes.size());
    const char* pFrame = queued.bytes.data(); // stays valid: the vector's block moves with it
    if (!QueueFrame(std::move(queued))) {
        std::fill(queued.bytes.begin(), queued.bytes.end(), 0);
        return 0;
    }
    if (IsConnect()) {
        // A listener that sends from inside this record must not start the
        // writer: it would take this very frame off the queue while the
        // record still points at it.
        const bool bWasBusy = m_bBusy;
        m_bBusy = true;
        SendRecord(CNI_TYPE_SEND, CNI_STATUS_OPENED, nFrameLen, nFrameLen, pFrame);
        m_bBusy = bWasBusy;
    }
    if (!m_bBusy)
        OnSendData();
    AfterStep();
    return 1;
}

void QPVCSession::OnSendData(bool bWritten) {
    if (bWritten)
        m_bWritePending = false;
    if (m_bBusy || m_bWritePending)
        return;
    if (!m_SendData.m_pszBuffer() && IsConnect() && !m_aySendQueue.empty()) {
        QueuedFrame& f = m_aySendQueue.front();
        m_SendData.CopynStr(f.bytes.data(), static_cast<int32_t>(f.bytes.size()));
        m_nQueuedBytes -= f.bytes.size();
        std::fill(f.bytes.begin(), f.bytes.end(), 0);
        m_SendInfo = QueuedFrame{{}, f.nKey, f.nAskType, f.bKeepAlive};
        m_bSendIsLogin = false;
        m_aySendQueue.pop_front();
    }
    if (!m_SendData.m_pszBuffer() || !IsOpen() || m_nSessionStatus == 0) {
        AfterStep();
        return;
    }
    m_bBusy = true;
    const int32_t nLen = m_SendData.m_cbBuffer();
    const int32_t nIndex = m_SendData.m_nIndex();
    const int32_t n = std::min(nLen - nIndex, kChunkSize);
    const int nCount = m_pSocket->Send(m_SendData.m_pszBuffer() + nIndex, n, 0);
    if (nCount > 0) {
        m_SendData.setM_nIndex(nIndex + std::min(nCount, n));
        m_bWritePending = true;
        if (m_SendData.m_nIndex() >= nLen) {
            if (IsConnect())
                SendRecord(CNI_TYPE_SEND, CNI_STATUS_COMPLETE, nLen, nLen, m_SendData.m_pszBuffer());
            m_SendData.Wipe();
            m_bSendIsLogin = false;
        } else if (IsConnect()) {
            SendRecord(CNI_TYPE_SEND, CNI_STATUS_PARTIAL, nLen, nLen, m_SendData.m_pszBuffer());
        }
        m_bBusy = false;
        AfterStep();
        return;
    }
    if (m_pSocket->GetLastError() != kWouldBlock) {
        if (IsConnect())
            SendRecord(CNI_TYPE_SEND, CNI_STATUS_WRITE_FAILED, nLen, nLen, m_SendData.m_pszBuffer());
        m_SendData.Wipe();
    }
    m_bBusy = false;
    OnSessionEnd();
    AfterStep();
}

// ---------------------------------------------------------------- receiving

void QPVCSession::OnReceiveData(const char* pData, int32_t nLen) {
    if (!IsOpen() || m_nSessionStatus == 0 || nLen < 0 || !pData)
        return;
    ++m_nInNotify; // a Close asked for during this read ends the session after it
    const bool bGoOn = ReceivePackets(pData, nLen);
    --m_nInNotify;
    if (bGoOn && IsOpen() && m_ReceivedData.m_pszBuffer() && IsConnect())
        SendRecord(CNI_TYPE_RECEIVE, CNI_STATUS_PARTIAL, m_ReceivedData.m_cbBuffer(),
                   m_ReceivedData.m_nIndex(), m_ReceivedData.m_pszBuffer());
    AfterStep();
}

// Both channels: bytes go into the open packet in blocks; outside a packet
// they are searched one by one for the next head.
bool QPVCSession::ReceivePackets(const char* p, int32_t n) {
    int32_t i = 0;
    while (i < n) {
        if (!IsOpen())
            return false;
        if (m_ReceivedData.m_pszBuffer()) {
            const int32_t nMissing = m_ReceivedData.m_cbBuffer() - m_ReceivedData.m_nIndex();
            const int32_t nCopy = std::min(n - i, nMissing);
            if (nCopy > 0) {
                std::memcpy(m_ReceivedData.m_pszBuffer() + m_ReceivedData.m_nIndex(), p + i,
                            static_cast<std::size_t>(nCopy));
                m_ReceivedData.setM_nIndex(m_ReceivedData.m_nIndex() + nCopy);
                if (!IsExchange()) // only the quote server is watched
                    m_tmCheckCommBegin = core::Clock::now();
                i += nCopy;
            }
            if (m_ReceivedData.m_nIndex() >= m_ReceivedData.m_cbBuffer() && !CompletePacket())
                return false;
            continue;
        }
        if (!ScanHeadByte(static_cast<uint8_t>(p[i++])))
            return false;
    }
    return true;
}

// One byte outside packets: the marker (quote "2003", trading D3 07), then the
// 32-bit length. A head cut by the end of a read continues with the next.
bool QPVCSession::ScanHeadByte(uint8_t c) {
    const int nMarker = IsExchange() ? 2 : 4;
    if (m_nPacketFlagReceived < nMarker) {
        if (IsExchange()) {
            if (m_nPacketFlagReceived == 0)
                m_nPacketFlagReceived = c == kTradeHead0 ? 1 : 0;
            else
                m_nPacketFlagReceived = c == kTradeHead1 ? 2 : (c == kTradeHead0 ? 1 : 0);
        } else if (c == kMarker[m_nPacketFlagReceived]) {
            ++m_nPacketFlagReceived;
        } else {
            // A failed match goes on at the byte after the '2'; the bytes
            // between can only be '0', so the current byte decides.
            m_nPacketFlagReceived = c == kMarker[0] ? 1 : 0;
        }
        return true;
    }
    m_cLenBytes[m_nLenReceived++] = c;
    if (m_nLenReceived < 4)
        return true;
    int32_t nPacket;
    std::memcpy(&nPacket, m_cLenBytes, 4);
    m_nPacketFlagReceived = 0;
    m_nLenReceived = 0;
    if (m_ReceivedData.m_pszBuffer()) {
        const int32_t nStale = m_ReceivedData.m_cbBuffer();
        m_ReceivedData.Free();
        if (IsConnect())
            SendRecord(CNI_TYPE_RECEIVE, CNI_STATUS_DISCARDED, nStale, nStale, nullptr);
    }
    const int32_t nCap = GetPacketCap(IsExchange());
    if (nPacket < 0 || nPacket > nCap || nPacket > INT32_MAX - 2) {
        if (nPacket > nCap)
            Log("数据包长度超限，已丢弃");
        // The search resumes at the second byte of the length field.
        const uint8_t rest[3] = {m_cLenBytes[1], m_cLenBytes[2], m_cLenBytes[3]};
        for (uint8_t b : rest)
            ScanHeadByte(b);
        return true;
    }
    if (!m_ReceivedData.Alloc(nPacket + 2)) {
        Log("数据包内存不足，已丢弃");
        return true;
    }
    m_ReceivedData.setM_cbBuffer(nPacket);
    if (IsConnect())
        SendRecord(CNI_TYPE_RECEIVE, CNI_STATUS_OPENED, nPacket, 0, m_ReceivedData.m_pszBuffer());
    if (nPacket == 0 && IsOpen() && m_ReceivedData.m_pszBuffer())
        return CompletePacket();
    return true;
}

// The packet is whole. False when the rest of the read must not be processed
// (the login was refused and the session is closing).
bool QPVCSession::CompletePacket() {
    QPVCDataBuffer packet;
    const int32_t nLen = m_ReceivedData.m_cbBuffer();
    // Taken out first, so that a listener's reaction cannot touch the packet being delivered.
    packet.Swap(m_ReceivedData);
    bool bGoOn = true;
    if (IsConnect()) {
        if (!IsExchange() && nLen == 4 && ReadU16(packet.m_pszBuffer()) == RT_KEEPALIVE_TEST)
            m_tmCheckCommBegin = core::Clock::now();
        else
            SendRecord(CNI_TYPE_RECEIVE, CNI_STATUS_COMPLETE, nLen, nLen, packet.m_pszBuffer());
    } else if (!IsExchange() && m_nSessionStatus == 1) {
        bGoOn = OnServerReply(packet.m_pszBuffer(), nLen);
    }
    packet.Free();
    return bGoOn;
}

bool QPVCSession::OnServerReply(const char* pData, int32_t nLen) {
    const char* pAnswer = pData;
    int32_t nAnswer = nLen;
    std::unique_ptr<char[]> pUnpacked;
    bool bAccepted = false;
    if (nLen >= 2 && ReadU16(pData) == RT_ZIPPED_ANSWER) {
        // A zipped login answer is judged by what it holds.
        CNI_ReceiveData info;
        info.m_nStatus = CNI_STATUS_COMPLETE;
        info.m_nTotal = nLen;
        info.m_nDone = nLen;
        info.m_pData = pData;
        pAnswer = QPVUnZipData(pData, &info, pUnpacked,
                               g_pSystermConfig ? g_pSystermConfig->m_nUnzipCap : QPV_UNZIP_MAX_LENGTH);
        nAnswer = pAnswer ? info.m_nTotal : 0;
    }
    int16_t nResult = -1;
    if (pAnswer && nAnswer >= 18 && ReadU16(pAnswer) != RT_ZIPPED_ANSWER) {
        std::memcpy(&nResult, pAnswer + 16, 2);
        bAccepted = nResult == 0;
    }
    if (bAccepted) {
        m_nSessionStatus = 2;
        m_tmConnect.invalidate();
        CNI_Connected rec;
        rec.m_pAnswer = pAnswer;
        rec.m_nAnswerLen = nAnswer;
        Deliver(rec);
        // Frames that waited for the login go out now.
        if (IsOpen() && !m_bBusy)
            OnSendData();
        return true;
    }
    std::string strMessage;
    if (pAnswer && nAnswer >= 24) {
        int32_t nMsgLen;
        std::memcpy(&nMsgLen, pAnswer + 20, 4);
        if (nMsgLen > 0 && nMsgLen <= nAnswer - 24 && pAnswer[24] != '\0')
            strMessage.assign(pAnswer + 24, strnlen(pAnswer + 24, static_cast<std::size_t>(nMsgLen)));
    }
    CNI_ConnectFailed rec;
    rec.m_cRefused = 1;
    rec.m_pszMessage = strMessage.empty() ? nullptr : strMessage.c_str();
    Deliver(rec);
    Close();
    return false;
}
