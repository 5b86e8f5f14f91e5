#pragma once
// A session over a socket that needs no peer: the caller plays the socket's
// callbacks (OnConnect, OnReceive, OnSend) and every write succeeds at once.
// Used by the session fuzzers and the reassembly benchmark.
#include <memory>

#include "comm/QPVCDataSocket.h"
#include "comm/QPVCSession.h"

namespace scripted {

class Socket : public QPVCDataSocket {
public:
    using QPVCDataSocket::QPVCDataSocket;
    int Connect(const char*, int) override {
        m_hSocket = 1;
        return 1;
    }
    int Send(const char*, int32_t n, int) override { return n; }
    void Close() override {}
};

class Session : public QPVCSession {
public:
    using QPVCSession::QPVCSession;
    Socket* socket = nullptr;

protected:
    std::unique_ptr<QPVCDataSocket> CreateSocket() override {
        auto s = std::make_unique<Socket>(this);
        socket = s.get();
        return s;
    }
};

} // namespace scripted
