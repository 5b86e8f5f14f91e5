#pragma once
#include <cstdint>

#include "base/QPVCNIRecord.h"

// The notification records that carry more than CNI_General besides the
// receive and send progress (CNI_ReceiveData). Built by the session on the
// stack and valid only during the call that delivers them.

// CNI_TYPE_CONNECT_FAILED: the connection failed or ended before it was ready,
// or the quote server refused the login.
struct CNI_ConnectFailed : CNI_General {
    CNI_ConnectFailed() {
        m_nSize = static_cast<int32_t>(sizeof(CNI_ConnectFailed));
        m_nType = CNI_TYPE_CONNECT_FAILED;
    }
    uint8_t m_cRefused = 0;             // 1: the quote server refused the login
    const char* m_pszMessage = nullptr; // the server's text (terminated), or NULL
};

// CNI_TYPE_CONNECTED: the channel is ready.
struct CNI_Connected : CNI_General {
    CNI_Connected() {
        m_nSize = static_cast<int32_t>(sizeof(CNI_Connected));
        m_nType = CNI_TYPE_CONNECTED;
    }
    int32_t m_nExtra = 0;
    // The quote login answer (DataHead first, unpacked when it came zipped)
    // and its length; NULL and 0 on the trading channel and when an existing
    // connection is confirmed.
    const char* m_pAnswer = nullptr;
    int32_t m_nAnswerLen = 0;
};

// CNI_TYPE_CLOSED: a ready connection ended.
struct CNI_Closed : CNI_General {
    CNI_Closed() {
        m_nSize = static_cast<int32_t>(sizeof(CNI_Closed));
        m_nType = CNI_TYPE_CLOSED;
    }
    int32_t m_bRemoteClose = 0; // 1: ended by the peer or the socket; 0: a local Close
};

// A frame that was queued on a session that ended and could not go on a
// later one (the trading channel never hands frames on, the successor's
// queue was full): its owner learns it was never sent. The manager reports
// one record per frame.
constexpr int32_t CNI_TYPE_FRAME_LOST = 128;
struct CNI_FrameLost : CNI_General {
    CNI_FrameLost() {
        m_nSize = static_cast<int32_t>(sizeof(CNI_FrameLost));
        m_nType = CNI_TYPE_FRAME_LOST;
    }
    int32_t m_nKey = 0;            // quote: the ask's m_lKey; trading: the request's IphoneKey
    uint16_t m_nAskType = 0;       // quote: the ask's m_nType; trading: 0
    int32_t m_nLen = 0;            // length of m_pData
    const char* m_pData = nullptr; // quote: the ask as it was offered; trading: NULL (it was enciphered)
};

// The record as the given kind when its type and size say it is one; NULL otherwise.
template <class T> const T* QPVRecordAs(const CNI_General* p, int32_t nType) {
    if (!p || p->m_nType != nType || p->m_nSize != static_cast<int32_t>(sizeof(T)))
        return nullptr;
    return static_cast<const T*>(p);
}
