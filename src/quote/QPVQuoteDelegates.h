#pragma once
// What the start-up data object calls back in the screens: the stock search
// screen that asked the server for codes, and the screen waiting for a
// server file.
#include <cstdint>

#include "platform/core/IdRegistry.h"

class QPVCHqDataBuffer;

// The asker of a network code search. Its 32-bit key travels in the request
// and comes back in the answer; the key lives as long as the object.
class QPVNetSearchAsker {
public:
    QPVNetSearchAsker() : m_idKey(this) {}
    virtual ~QPVNetSearchAsker() = default;
    QPVNetSearchAsker(const QPVNetSearchAsker&) = delete;
    QPVNetSearchAsker& operator=(const QPVNetSearchAsker&) = delete;

    // The whole code-search answer (i16 count at 16, 32-byte StockInitInfo
    // records from 20), valid during the call only. The result is not used.
    virtual int NetSearchResult(const QPVCHqDataBuffer* pBuffer) = 0;

    int32_t GetRequestKey() const { return static_cast<int32_t>(m_idKey.id()); }

private:
    core::RegisteredId m_idKey;
};

// The screen waiting for a server file names itself and its action with
// setDownfileDelegate(weak target, action) of the start-up data object: the
// action runs 0.05 s after the file has been stored, only while the target
// is alive and still the one named.
