#pragma once
#include <cstdint>

// Notification records from the network layer to its listeners, valid only
// during the call that delivers them. They never travel, so they are ordinary
// structs; m_nSize holds the record's size in this build.
constexpr int32_t CNI_TYPE_CONNECTING = 1;
constexpr int32_t CNI_TYPE_CONNECT_FAILED = 2;
constexpr int32_t CNI_TYPE_CONNECTED = 4;
constexpr int32_t CNI_TYPE_CLOSED = 8;
constexpr int32_t CNI_TYPE_RECEIVE = 32;
constexpr int32_t CNI_TYPE_SEND = 64;

// Progress codes of CNI_ReceiveData::m_nStatus.
constexpr int32_t CNI_STATUS_OPENED = 1;   // receive: head read; send: frame queued
constexpr int32_t CNI_STATUS_PARTIAL = 2;  // a read / chunk ended with the packet unfinished
constexpr int32_t CNI_STATUS_COMPLETE = 4; // whole packet received / frame handed over
constexpr int32_t CNI_STATUS_WRITE_FAILED = 8;
constexpr int32_t CNI_STATUS_DISCARDED = 16; // an undelivered packet was dropped for a new head

struct CNI_General {
    int32_t m_nSize = static_cast<int32_t>(sizeof(CNI_General));
    int32_t m_nSession = 0; // 32-bit id of the connection; opaque to listeners
    int32_t m_nType = 0;
    int32_t m_nLoginType = 0;
};

struct CNI_ReceiveData : CNI_General {
    CNI_ReceiveData() { m_nSize = static_cast<int32_t>(sizeof(CNI_ReceiveData)); }
    int32_t m_nStatus = 0;
    uint8_t m_cReserved = 0;
    int32_t m_nTotal = 0; // packet or frame length
    int32_t m_nDone = 0;  // bytes received so far; equal to m_nTotal otherwise
    const char* m_pData = nullptr;
};
