#pragma once
// The intraday chart of one stock or index, with its read-out box and the
// toolbar of the quote screens.
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVStockTrendViewController : public QPVMyTimerViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVStockTrendViewController";

    explicit QPVStockTrendViewController(std::string nibName = kKind);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void setM_bHaveToolbar(bool bHave) override { m_bHaveToolbar = bHave; }
    void LoadToolBar();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void SetTitle(const StockUserInfo* pStock);

    bool m_bHaveToolbar = false;
};
