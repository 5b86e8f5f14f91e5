#pragma once
// The base of every screen that sends requests: the busy overlay while a
// request is under way, the progress bar and time-out of trading requests,
// and the flag of a trading request waiting to be written. A cancelled,
// timed-out or abandoned request is never written later.
#include <cstdint>
#include <memory>

#include "shell/CMyTimerView.h"
#include "shell/QPVUIBaseViewController.h"
#include "platform/core/IdRegistry.h"
#include "platform/core/Timer.h"
#include "platform/ui/ProgressView.h"

class QPVMyTimerViewController : public QPVUIBaseViewController {
public:
    // Progress ticks: one every 0.2 s, counted as integers; the bar's
    // time-out is 275 ticks (55 s) once the view has loaded, 300 (60 s) before.
    static constexpr double kTickSeconds = 0.2;
    static constexpr int32_t kTimeOutTicks = 275;
    static constexpr int32_t kTimeOutTicksBeforeLoad = 300;
    // The overlay cancels itself after 50 s (250 ticks).
    static constexpr int32_t kSelfCancelTicks = 250;
    static constexpr std::intptr_t kBarTag = 0xFFFF;
    static constexpr std::intptr_t kOverlayTag = 0xFFFE;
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
    void beginLoadingAnimation();
    void endLoadingAnimation();
    virtual void InitProgressView(ui::Size page);
    void InitBarRect(ui::Rect r);
    void incrementBar();
    virtual void OnDealCancel();
    virtual void PostMessage(int32_t nMsg, double delay) {
        (void)nMsg;
        (void)delay;
    }
    bool IsBusy() const { return m_pTimerView != nullptr; }
    // The screen's key in its requests ("IphoneKey"): a 32-bit id that lives
    // as long as the screen, looked up to the screen or to nothing.
    int32_t GetIphoneKey() const { return static_cast<int32_t>(m_idKey.id()); }
    static QPVMyTimerViewController* FromIphoneKey(int32_t nKey);
    bool IsBarRunning() const { return m_proTimer.isValid(); }

    float m_maxPos = 0;
    float m_curPos = 0;
    std::shared_ptr<ui::ProgressView> m_progbar;
    core::Timer m_proTimer;
    int32_t m_nCurTicks = 0;
    int32_t m_nTimeOutTicks = kTimeOutTicksBeforeLoad;
    int8_t m_cBeSending = 0;
    std::shared_ptr<CMyTimerView> m_pTimerView;

private:
    core::RegisteredId m_idKey{this};
};
