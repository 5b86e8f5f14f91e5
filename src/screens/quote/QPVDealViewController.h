/*
 * Declares a quote page built on the timer controller, with handlers for paging and for menu
 * choices. Calling setM_bHaveToolbar only stores the flag; it neither builds nor hides a toolbar
 * by itself.
 */
#pragma once
// The tick-by-tick deals of one stock, paged with 上页/下页 or a drag.
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVDealViewController : public QPVMyTimerViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVDealViewController";

    explicit QPVDealViewController(std::string nibName = kKind);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setM_bHaveToolbar(bool bHave) override { m_bHaveToolbar = bHave; }
    void LoadToolBar();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void OnPageUp();
    void OnPageDown();

    // Stays false until setM_bHaveToolbar is called.
    bool m_bHaveToolbar = false;
};
