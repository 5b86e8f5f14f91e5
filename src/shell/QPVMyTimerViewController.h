#pragma once
// The base of every screen that sends requests: the busy state while a
// request is under way, the progress bar and time-out of trading requests,
// and the flag of a trading request waiting to be written.
#include <cstdint>
#include <memory>

#include "shell/QPVUIBaseViewController.h"
#include "platform/core/Timer.h"
#include "platform/ui/ProgressView.h"

class QPVMyTimerViewController : public QPVUIBaseViewController {
public:
    // Progress ticks: one every 0.2 s; the bar's time-out is 275 ticks (55 s)
    // once the view has loaded, 300 (60 s) before.
    static constexpr double kTickSeconds = 0.2;
    static constexpr int32_t kTimeOutTicks = 275;
    static constexpr int32_t kTimeOutTicksBeforeLoad = 300;
    static constexpr const char* kTimeOutText = "通信中断：本次通信可能中断，请重试。";

    explicit QPVMyTimerViewController(std::string nibName = {});
    ~QPVMyTimerViewController() override;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    virtual void OnSendDataState();
    virtual void OnRecvDataState();
    virtual void LockInterface(bool enabled) { (void)enabled; }
    virtual void StarProcessBar(bool withBar);
    virtual void StopProcessBar();
    virtual void OnDealCancel();
    virtual void PostMessage(int32_t nMsg, double delay) {
        (void)nMsg;
        (void)delay;
    }
    bool IsBusy() const { return m_bBusy; }

    float m_maxPos = 0;
    float m_curPos = 0;
    int32_t m_nCurTicks = 0;
    int32_t m_nTimeOutTicks = kTimeOutTicksBeforeLoad;
    int8_t m_cBeSending = 0;

protected:
    bool m_bBusy = false;
    core::Timer m_proTimer;
};
