#pragma once
// Drives a session over a scripted socket with bytes from the fuzzer: the
// first input byte picks how the rest is cut into reads, so every head,
// length and packet boundary meets every read boundary. Each record handed
// up is read whole, so a record pointing outside what arrived trips the
// address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ScriptedSession.h"
#include "base/QPVCSystermConfig.h"
#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCSession.h"
#include "platform/core/Clock.h"

namespace fuzzsession {

class Sink : public QPVCCommMsgBase {
public:
    std::size_t checksum = 0;
    int OnCommNotify(QPVCJyDataParse*, const CNI_General* p) override {
        if (auto* r = QPVRecordAs<CNI_ReceiveData>(p, CNI_TYPE_RECEIVE)) {
            if (r->m_nTotal < 0 || r->m_nDone < 0 || r->m_nDone > r->m_nTotal)
                std::abort();
            if (r->m_pData && r->m_nStatus == CNI_STATUS_COMPLETE)
                for (int32_t i = 0; i < r->m_nTotal + 2; ++i) // the two zero bytes behind are promised too
                    checksum += static_cast<unsigned char>(r->m_pData[i]);
        } else if (auto* c = QPVRecordAs<CNI_Connected>(p, CNI_TYPE_CONNECTED)) {
            for (int32_t i = 0; c->m_pAnswer && i < c->m_nAnswerLen; ++i)
                checksum += static_cast<unsigned char>(c->m_pAnswer[i]);
        } else if (auto* f = QPVRecordAs<CNI_ConnectFailed>(p, CNI_TYPE_CONNECT_FAILED)) {
            if (f->m_pszMessage)
                checksum += std::strlen(f->m_pszMessage);
        }
        return 0;
    }
};


inline void Run(const uint8_t* data, std::size_t size, int nTransType) {
    if (size < 1)
        return;
    static bool once = [] {
        core::Clock::useVirtual(0.0);
        // Small caps keep the fuzzer from spending its time on huge blocks.
        g_pSystermConfig = std::make_unique<QPVCSystermConfig>();
        g_pSystermConfig->m_nQuotePacketCap = 1 << 16;
        g_pSystermConfig->m_nTradePacketCap = 1 << 16;
        return true;
    }();
    (void)once;
    Sink sink;
    scripted::Session s(&sink);
    s.Connect("127.0.0.1", 1, "", "", nTransType, 0);
    s.socket->OnConnect(0);
    s.socket->OnSend(0);
    uint32_t state = data[0] | 1u;
    std::size_t at = 1;
    while (at < size && s.socket->m_hSocket) {
        state = state * 1103515245u + 12345u;
        std::size_t n = 1 + (state >> 16) % 64;
        if (n > size - at)
            n = size - at;
        s.socket->OnReceive(reinterpret_cast<const char*>(data + at), static_cast<int32_t>(n));
        s.socket->OnSend(0);
        at += n;
    }
}

} // namespace fuzzsession
