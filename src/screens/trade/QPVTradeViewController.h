#pragma once
// The frame of every trading screen: its own request key, the request text
// it writes when the trading session is ready (wiped right after the write),
// the reply filter (own key first, then the log-out errors), the one-shot
// timers of the screen, and the clearing of its fields when the trading
// login falls.
#include <cstdint>
#include <string>

#include "base/QPVCHqDataBuffer.h"
#include "comm/CCommMsg.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/TimerGroup.h"
#include "shell/QPVMyTimerViewController.h"
#include "platform/ui/AlertView.h"

class QPVCJyDataParse;

class QPVTradeViewController : public QPVMyTimerViewController, public CCommMsg, public ui::AlertViewDelegate {
public:
    static constexpr const char* kOrderUnknownText = "委托结果未知，请先查询当日委托。";

    explicit QPVTradeViewController(std::string nibName = {});
    ~QPVTradeViewController() override;

    // The key the screen's requests carry as IphoneKey (never 0).
    int32_t Key() const { return m_nKey; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Writes m_strSending when this screen is the one waiting.
    int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) override;
    // Lost frames reach OnRequestLost; replies of other screens
    // are ignored; an exit error logs out of trading.
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) final;

    // The trading session is connected and logged on to the channel.
    static bool IsTradeSessionReady();

protected:
    // A reply carrying this screen's key; answers as OnCommNotify.
    virtual int OnTradeReply(QPVCJyDataParse& parse) = 0;
    // The screen's request never reached the server (its session ended first).
    virtual void OnRequestLost() {}
    // The trading login fell: empty every field that held a secret.
    virtual void OnTradeLoginFell() {}
    // Sends m_strSending through the ready-session path (OnSendDataState,
    // then OnRequestData writes it).
    void SendWhenReady();
    // Sends the text at once when the session is connected; otherwise waits
    // for the ready session like SendWhenReady. Answers whether it went now.
    bool SendAtOnce();
    // Writes m_strSending to the trading channel and wipes it.
    void WriteRequest();

    core::TimerGroup m_timers;
    QPVCHqDataBuffer m_strSending;
    bool m_bRequestOut = false; // written, no reply yet

private:
    int32_t m_nKey = 0;
    core::ObserverToken m_loginFell;
};
