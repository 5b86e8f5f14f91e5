/*
 * Carries a trading screen's request from its text buffer to the exchange channel and routes the
 * answer back by key. SendAtOnce writes directly when the session is connected; otherwise the text
 * stays in m_strSending until OnRequestData finds m_cBeSending set. OnCommNotify hands replies
 * with the screen's key to OnTradeReply and reports lost frames through OnRequestLost. The screen
 * joins the channel on appearing and leaves it on disappearing.
 */
#include "screens/trade/QPVTradeViewController.h"

#include "comm/QPVCCommDataManager.h"
#include "comm/QPVCCommRecords.h"
#include "comm/QPVCExchangeComm.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVCSession.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVServerListDeal.h"
#include "platform/core/IdRegistry.h"

QPVTradeViewController::QPVTradeViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    // The registry id of this object is its request key. It is given back only in the destructor,
    // so the key stays the same for the screen's whole life.
    m_nKey = static_cast<int32_t>(core::IdRegistry::shared().addRaw(this));
    m_loginFell = core::NotificationCenter::defaultCenter().addObserver(
        QPVServerListDeal::kTradeLoginFellNotification, [this](const core::Notification&) { OnTradeLoginFell(); });
}

QPVTradeViewController::~QPVTradeViewController() {
    // Also done in viewDidDisappear, but a screen can be destroyed without that call, and the
    // channel was given a plain pointer.
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    core::IdRegistry::shared().remove(static_cast<uint32_t>(m_nKey));
}

void QPVTradeViewController::viewDidLoad() { QPVMyTimerViewController::viewDidLoad(); }

void QPVTradeViewController::viewDidAppear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Add(this);
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVTradeViewController::viewDidDisappear(bool animated) {
    if (g_pExchangeComm)
        g_pExchangeComm->Remove(this);
    // A request not yet written is never written later.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    QPVMyTimerViewController::viewDidDisappear(animated);
}

bool QPVTradeViewController::IsTradeSessionReady() {
    return g_pExchangeCommManager && g_pExchangeCommManager->m_pSession &&
           g_pExchangeCommManager->m_pSession->IsConnect();
}

void QPVTradeViewController::WriteRequest() {
    // Cleared before the checks, so a later OnRequestData does not write again even when there was
    // nothing to send.
    m_cBeSending = 0;
    if (!g_pExchangeComm || m_strSending.IsEmpty()) {
        QPVExchangeDealRequest::WipeRequest(&m_strSending);
        return;
    }
    g_pExchangeComm->SendData(m_strSending.m_lpszBuffer(), m_strSending.GetLength());
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    m_bRequestOut = true;
}

int QPVTradeViewController::OnRequestData(std::uintptr_t, const CNI_General*) {
    if (m_cBeSending)
        WriteRequest();
    return 0;
}

void QPVTradeViewController::SendWhenReady() {
    OnSendDataState();
}

bool QPVTradeViewController::SendAtOnce() {
    if (IsTradeSessionReady()) {
        StarProcessBar(true);
        LockInterface(false);
        WriteRequest();
        return true;
    }
    SendWhenReady();
    return false;
}

int QPVTradeViewController::OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) {
    auto self = shared_from_this(); // a reply may pop this screen
    if (!pParse) {
        if (const auto* lost = QPVRecordAs<CNI_FrameLost>(pRecord, CNI_TYPE_FRAME_LOST)) {
            if (lost->m_nKey == m_nKey) {
                // Both flags are settled before the hooks run, so OnRequestLost already sees no
                // request outstanding.
                m_bRequestOut = false;
                m_cBeSending = 0;
                OnRecvDataState();
                OnRequestLost();
            }
        }
        return 0;
    }
    // A reply to another screen's key returns before m_bRequestOut is touched, so this screen goes
    // on waiting for its own.
    if (!pParse->IsIphoneKey(m_nKey))
        return 0;
    m_bRequestOut = false;
    return OnTradeReply(*pParse);
}
