#pragma once
// A waiting page with a large spinner (no screen of the system opens it).
#include "platform/ui/ActivityIndicator.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <memory>

class QPVReflashAndVChangeViewController : public QPVUIBaseTitleVC {
public:
    QPVReflashAndVChangeViewController() = default;
    void performAction();

    std::shared_ptr<ui::ActivityIndicator> m_subActiveview;
};
