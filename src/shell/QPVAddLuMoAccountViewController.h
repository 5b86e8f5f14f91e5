#pragma once
#include "platform/ui/TextField.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <memory>

// An account entry screen no part of the system opens.
class QPVAddLuMoAccountViewController : public QPVUIBaseTitleVC {
public:
    QPVAddLuMoAccountViewController();
    void GetTheAcount() {}
    std::shared_ptr<ui::TextField> T_acounts;
};
