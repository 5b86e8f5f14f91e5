/*
 * Declares a chart screen that takes its series as a byte vector and builds its title from what
 * the chart view read out of it, not from a stock.
 */
#pragma once
// The net-value chart of the firm's wealth-management product, fed with the
// series the trading channel delivered.
#include <cstdint>
#include <vector>

#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVKLineWYLCViewController : public QPVMyTimerViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVKLineWYLCViewController";

    explicit QPVKLineWYLCViewController(std::string nibName = kKind);

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void LoadToolBar();
    void OnZoomIn();
    void OnZoomOut();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void SetKLineData(const std::vector<uint8_t>& data) override;
    using QPVUIBaseTitleVC::SetTitleView;
    // The using line keeps the base class's other SetTitleView forms visible, which this override
    // would otherwise hide.
    void SetTitleView(const StockUserInfo* pStock) override;

    int16_t m_nKLineZoom = 0;
};
