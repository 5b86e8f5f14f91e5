#pragma once
// The quote information page "报价" of one stock: the price ladder view with
// the quote toolbar.
#include <cstdint>
#include <string>

#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVStockInformationViewController : public QPVMyTimerViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVStockInformationViewController";

    explicit QPVStockInformationViewController(std::string nibName = {});
    ~QPVStockInformationViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setM_bHaveToolbar(bool bHave) override { m_bHaveToolbar = bHave; }
    void LoadToolBar();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;

    bool m_bHaveToolbar = false;
};
