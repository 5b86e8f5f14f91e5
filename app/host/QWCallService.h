#pragma once
// The host's declaration of the service: one call that takes the launch
// dictionary and the host's delegate. Its own body does nothing; the service
// object is the real implementation.
#include "comm/QWCallServiceDelegate.h"
#include "shell/QPVAppObj.h"

class QWCallService {
public:
    virtual ~QWCallService() = default;
    virtual int callService(const QPVLaunchDict* pDict, QWCallServiceDelegate* pDelegate) {
        (void)pDict;
        (void)pDelegate;
        return 1;
    }
};

// The host's handling of the service's callbacks: the first "JYACCOUNT" or
// "JYLOGOUT" key decides; the account is printed masked, a password never.
int QWHandleServiceCallback(const QWCallServiceDelegate::Params* pParams);
