#pragma once
// The shell's side of the message windows: page events become typed
// function-number parameters for the dispatcher (by way of the top screen
// when it is one of ours, directly otherwise), and the busy indicator goes
// to the top screen. The windows' own stock-list operations serve the
// dispatcher's list calls.
#include <memory>

#include "quote/QPVCMsgWndView.h"
#include "shell/QPVMsgParam.h"

class QPVShellPageSink : public QPVPageEventSink {
public:
    void OnBackMsg(uint16_t nCode, std::uintptr_t wParam, std::intptr_t lParam) override;
    void StarProcess() override;
    void StopProcess() override;

    // The typed parameter of a page event (the records are copied).
    static QPVMsgParam ParamOf(uint16_t nCode, std::uintptr_t wParam);
};

// Installs the page-event sink and the stock-list operations of the message
// windows (start-up), or removes them (null: shut-down).
void QPVInstallQuoteBridge(bool bInstall);
