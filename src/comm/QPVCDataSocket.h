#pragma once
#include <cstdint>
#include <memory>

#include "base/QPVCHqDataBuffer.h"

namespace net {
class AsyncSocket;
}
class QPVCSession;

// The session's connection: the platform's asynchronous socket, whose
// callbacks become calls on the owning session. Connect, Send and Close are
// virtual so that a test can stand in a scripted socket.
class QPVCDataSocket {
public:
    explicit QPVCDataSocket(QPVCSession* pSession);
    virtual ~QPVCDataSocket();
    QPVCDataSocket(const QPVCDataSocket&) = delete;
    QPVCDataSocket& operator=(const QPVCDataSocket&) = delete;

    int Create(int = 0, int = 0, long = 0, const char* = nullptr) { return 1; }
    // Closes any previous connection, then starts one to host and port (no
    // time-out): 1 started (the outcome arrives as OnConnect or OnClose),
    // 0 when it cannot start.
    virtual int Connect(const char* szHost, int nHostPort);
    // Queues a copy of the bytes as one write; the length, or 0 without a connection.
    virtual int Send(const char* pData, int32_t nBufLen, int nFlags);
    // Nothing fills the receive buffer: reads arrive through OnReceive.
    int Receive(char* pDest, int32_t nBufLen, int nFlags);
    // The socket keeps no error code.
    virtual int GetLastError() const { return 0; }
    virtual void Close();

    // The platform's callbacks, forwarded to the session (nothing without one).
    void OnConnect(int nErrorCode);
    void OnReceive(const char* pData, int32_t nLen);
    void OnSend(int nErrorCode);
    void OnClose(int nErrorCode);

    QPVCSession* m_pSession;
    // Non-zero while the connection is open; the session clears it when it ends the connection.
    int m_hSocket = 0;
    QPVCHqDataBuffer m_ReciveBuf;
    bool m_cIsReadWrite = false;

private:
    std::unique_ptr<net::AsyncSocket> m_pSocket;
};
