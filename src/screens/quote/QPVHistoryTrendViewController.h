/*
 * Declares a chart page that replaces the second part of its title with a date. The
 * using-declaration keeps the base class's other SetTitleView overloads visible, which the
 * override would otherwise hide.
 */
#pragma once
// The intraday chart of a past day, titled with that day.
#include "shell/QPVQuotePage.h"
#include "shell/QPVUIBaseViewController.h"

class QPVHistoryTrendViewController : public QPVUIBaseViewController, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVHistoryTrendViewController";
    static constexpr const char* kTitle = "历史分时";

    explicit QPVHistoryTrendViewController(std::string nibName = kKind);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Only stores the flag; LoadToolBar acts on it.
    void setM_bHaveToolbar(bool bHave) override { m_bHaveToolbar = bHave; }
    void LoadToolBar();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    using QPVUIBaseTitleVC::SetTitleView;
    void SetTitleView(const std::string& first, const std::string& second) override;

    bool m_bHaveToolbar = false;
};
