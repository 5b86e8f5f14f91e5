#pragma once
// The K-line chart in landscape: made each time the device turns, popped when
// it turns back; its title shows the period and range of the visible bars.
#include <string>

#include "screens/quote/QPVUIQuoteViewDelegates.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVUIBaseView.h"

class QPVKLineHorViewController : public QPVMyTimerViewController,
                                  public QPVQuotePage,
                                  public QPVUIBaseViewDelegate,
                                  public QPVKLineHorViewDelegate {
public:
    static constexpr const char* kKind = "QPVKLineHorViewController";

    explicit QPVKLineHorViewController(std::string nibName = kKind);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void LoadToolBar() {}
    void InitProgressView(ui::Size page) override;
    void QPVUIBaseViewSetData(QPVUIKLineHorView& view, const std::string& text) override;
    using QPVUIBaseTitleVC::SetTitleView;
    void SetTitleView(const std::string& first, const std::string& second) override;
    void SetTitle(const StockUserInfo* pStock);
    bool shouldAutorotateToInterfaceOrientation(ui::Orientation o) override;
    void willAnimateRotationToInterfaceOrientation(ui::Orientation o, double duration) override;

    std::string m_nsHorArea;
};
