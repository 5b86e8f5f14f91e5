/*
 * Joins one asynchronous socket to the owning session: calls go down to the socket, and its
 * callbacks come back up as session calls. Connect creates the socket on first use and wires the
 * callbacks once; later connects reuse it. Until then, Send answers 0 and Close does nothing.
 */
#include "comm/QPVCDataSocket.h"

#include "base/QPVConsole.h"
#include "comm/QPVCSession.h"
#include "platform/net/AsyncSocket.h"

#include <cstdio>
#include <string>

QPVCDataSocket::QPVCDataSocket(QPVCSession* pSession) : m_pSession(pSession) {}

QPVCDataSocket::~QPVCDataSocket() {
    if (m_pSocket)
        m_pSocket->disconnect();
}

int QPVCDataSocket::Connect(const char* szHost, int nHostPort) {
    if (m_pSocket)
        m_pSocket->disconnect();
    if (!m_pSocket) {
        m_pSocket = std::make_unique<net::AsyncSocket>();
        // The handlers capture this, so the object has to stay at one address; its copy operations
        // are deleted.
        m_pSocket->onConnected = [this] { OnConnect(0); };
        m_pSocket->onRead = [this](std::string_view bytes) {
            OnReceive(bytes.data(), static_cast<int32_t>(bytes.size()));
        };
        m_pSocket->onWritten = [this](net::AsyncSocket::Tag) { OnSend(0); };
        // The socket's error and text are dropped here, so the session learns only that the
        // connection ended.
        m_pSocket->onDisconnected = [this](net::SocketError, const std::string&) { OnClose(0); };
    }
    std::string strError = "invalid port";
    // The range check has to come before the cast to 16 bits, which would turn port 65537 into
    // port 1.
    const bool bStarted = szHost && nHostPort > 0 && nHostPort <= 65535 &&
                          m_pSocket->connect(szHost, static_cast<uint16_t>(nHostPort), &strError);
    if (!bStarted) {
        QPVConsoleF("Error connecting to server: %s", strError.c_str());
        return 0;
    }
    // Set as soon as the attempt has started, before OnConnect reports its outcome.
    m_hSocket = 1;
    return 1;
}

int QPVCDataSocket::Send(const char* pData, int32_t nBufLen, int) {
    if (!m_pSocket || !pData || nBufLen <= 0)
        return 0;
    return m_pSocket->write(pData, static_cast<std::size_t>(nBufLen), 1) ? nBufLen : 0;
}

int QPVCDataSocket::Receive(char*, int32_t, int) {
    return 0;
}

void QPVCDataSocket::Close() {
    if (m_pSocket)
        m_pSocket->disconnect();
}

void QPVCDataSocket::OnConnect(int nErrorCode) {
    if (m_pSession)
        m_pSession->OnConnect(nErrorCode == 0);
}

void QPVCDataSocket::OnReceive(const char* pData, int32_t nLen) {
    if (m_pSession)
        m_pSession->OnReceiveData(pData, nLen);
}

void QPVCDataSocket::OnSend(int) {
    if (m_pSession)
        m_pSession->OnSendData(true);
}

void QPVCDataSocket::OnClose(int) {
    if (m_pSession)
        m_pSession->OnSessionEnd();
}
