#pragma once
#include <cstdint>

class QPVCJyDataParse;
struct CNI_General;

// The listener protocol of the channels. Everything a listener gets is valid
// only during the call: it copies what it keeps. Results are ignored.
class CCommMsg {
public:
    virtual ~CCommMsg() = default;

    // A record of the channel (pParse NULL). On the trading channel, for every
    // complete reply, pParse is the reply parsed once for all listeners and
    // pRecord the receive record that carried it.
    virtual int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
        (void)pParse;
        (void)pRecord;
        return 0;
    }
    // The trading channel has just become ready (wParam 0, the connected
    // record): a listener holding a request sends it now.
    virtual int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) {
        (void)wParam;
        (void)pRecord;
        return 0;
    }
};
