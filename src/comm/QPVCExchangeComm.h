#pragma once
#include <cstdint>

#include "comm/QPVCCommMsgBase.h"
#include "comm/QPVCListenerList.h"

// The trading hub between the trading manager and the trading and fund
// screens. Every complete reply is parsed once, its token kept for later
// requests, and the parsed reply handed to every registered screen (each
// picks its own by IphoneKey); when the channel becomes ready every screen
// is invited to send its pending request. A request left unsent when its
// session ended reaches every screen as a CNI_TYPE_FRAME_LOST record (no
// reply) carrying its IphoneKey: that screen's wait is over.
class QPVCExchangeComm : public QPVCCommMsgBase {
public:
    QPVCExchangeComm() = default;
    ~QPVCExchangeComm() override;

    void Add(CCommMsg* p) { m_pObjList.Add(p); }
    void Remove(CCommMsg* p) { m_pObjList.Remove(p); }
    const QPVCListenerList& GetListeners() const { return m_pObjList; }

    // A non-empty Token of the reply replaces the kept session token.
    void SetCommToken(const QPVCJyDataParse& parse);
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;

private:
    QPVCListenerList m_pObjList;
};
