/*
 * Fans the trading channel's events out to the registered screens. A complete reply is parsed once
 * and its token stored before the screens see it; a lost frame is passed on without a parser, and
 * a ready channel asks the screens for their requests.
 */
#include "comm/QPVCExchangeComm.h"

#include "comm/QPVCCommRecords.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"

QPVCExchangeComm::~QPVCExchangeComm() {
    m_pObjList.Clear();
}

void QPVCExchangeComm::SetCommToken(const QPVCJyDataParse& parse) {
    const char* szToken = parse.GetToken();
    if (szToken && *szToken)
        QPVExchangeDealRequest::SetCommToken(szToken, false);
}

int QPVCExchangeComm::OnCommNotify(QPVCJyDataParse*, const CNI_General* pRecord) {
    if (!pRecord)
        return 0;
    if (const auto* pInfo = QPVRecordAs<CNI_ReceiveData>(pRecord, CNI_TYPE_RECEIVE)) {
        if (pInfo->m_nStatus != CNI_STATUS_COMPLETE)
            return 0;
        // The parser lives on the stack for this one delivery, so a listener has to copy what it
        // wants to keep.
        QPVCJyDataParse parse;
        parse.Execute(pInfo);
        // Stored before the listeners run, so a request sent from inside a handler can already use
        // the new token.
        SetCommToken(parse);
        m_pObjList.ForEach([&](CCommMsg& listener) { listener.OnCommNotify(&parse, pRecord); });
        return 0;
    }
    // A request that never left: its screen (by IphoneKey) ends its wait.
    if (QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST)) {
        m_pObjList.ForEach([&](CCommMsg& listener) { listener.OnCommNotify(nullptr, pRecord); });
        return 0;
    }
    if (pRecord->m_nType == CNI_TYPE_CONNECTED) {
        m_pObjList.ForEach([&](CCommMsg& listener) { listener.OnRequestData(0, pRecord); });
        return -1;
    }
    return 0;
}
