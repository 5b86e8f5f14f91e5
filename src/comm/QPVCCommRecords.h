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

// The record as the given kind when its type and size say it is one; NULL otherwise.
template <class T> const T* QPVRecordAs(const CNI_General* p, int32_t nType) {
    if (!p || p->m_nType != nType || p->m_nSize != static_cast<int32_t>(sizeof(T)))
        return nullptr;
    return static_cast<const T*>(p);
}
