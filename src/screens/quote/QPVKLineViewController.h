/*
 * Declares a chart screen that is also the data source and delegate of its own picker, so the
 * picker's questions about components, rows and titles, and its report of a choice, come back to
 * the same object. Clicks on the action sheet's buttons arrive here too. Indicator and period each
 * have a list of strings, a Row_ index and an m_nNew index, and the two indexes of a pair start
 * out equal.
 */
#pragma once
// The portrait K-line chart of a stock, index or open-end fund, with a picker
// of indicator and period, zoom buttons and the fund's own toolbar.
#include <memory>
#include <string>
#include <vector>

#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "platform/ui/PickerView.h"

class QPVKLineViewController : public QPVMyTimerViewController,
                               public QPVQuotePage,
                               public ui::PickerViewDataSource,
                               public ui::PickerViewDelegate {
public:
    static constexpr const char* kKind = "QPVKLineViewController";
    static constexpr const char* kPickerTitle = "请选择指标和周期";
    static constexpr int kOkButton = 4, kCancelButton = 5;

    // The nib name defaults to the kind string, so a screen made without arguments carries the
    // same name for both.
    explicit QPVKLineViewController(std::string nibName = kKind);
    ~QPVKLineViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void LoadToolBar();
    void LoadToolBarOutFund();
    void OnZoomIn();
    void OnZoomOut();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    int FindSaveZhiBiao() const;
    void SetTitle(const StockUserInfo* pStock);
    void showZhouqi();
    void showZhibiao() {}

    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    std::vector<std::string> arrayZhibiao;
    std::vector<std::string> arrayCycle;
    std::shared_ptr<ui::ActionSheet> m_subSheet;
    std::shared_ptr<ui::PickerView> m_PickerView;
    // The indicator index starts at -1, which is no valid vector index, so test it before
    // indexing. The period index starts at 4, the fifth entry counted from zero.
    int Row_zhibiao = -1;
    int Row_zhouqi = 4;
    int m_nNewZhiBiaoIndex = -1;
    int m_nNewZhouQiIndex = 4;
};
