#include "shell/QPVMyTimerViewController.h"

#include "comm/QPVCCommDataManager.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVShellGlobals.h"

QPVMyTimerViewController::QPVMyTimerViewController(std::string nibName)
    : QPVUIBaseViewController(std::move(nibName)) {}

QPVMyTimerViewController::~QPVMyTimerViewController() { m_proTimer.invalidate(); }

void QPVMyTimerViewController::viewDidLoad() {
    QPVUIBaseViewController::viewDidLoad();
    m_cBeSending = 0;
    m_nTimeOutTicks = kTimeOutTicks;
    m_curPos = 0;
    m_nCurTicks = 0;
}

void QPVMyTimerViewController::viewDidDisappear(bool animated) {
    // An abandoned request is never written later.
    m_cBeSending = 0;
    StopProcessBar();
    QPVUIBaseViewController::viewDidDisappear(animated);
}

void QPVMyTimerViewController::OnSendDataState() {
    StarProcessBar(true);
    LockInterface(false);
    m_cBeSending = 1;
    QPVCCommDataManager::InitExchangeComm(nullptr, 0, false);
}

void QPVMyTimerViewController::OnRecvDataState() {
    StopProcessBar();
    LockInterface(true);
}

void QPVMyTimerViewController::StarProcessBar(bool withBar) {
    StopProcessBar();
    m_bBusy = true;
    (void)withBar;
}

void QPVMyTimerViewController::StopProcessBar() {
    m_bBusy = false;
    m_proTimer.invalidate();
}

void QPVMyTimerViewController::OnDealCancel() {
    m_cBeSending = 0;
    if (g_pDisplayObj)
        g_pDisplayObj->CancelObj();
    StopProcessBar();
}
