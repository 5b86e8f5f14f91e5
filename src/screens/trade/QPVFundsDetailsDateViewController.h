#pragma once
// The page in front of the history queries: a begin and an end date picked
// with the date picker, checked, then handed to the query of the page's
// function number, which is pushed over it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "shell/QPVUIBaseTitleVC.h"
#include "widgets/QPVCMyDateView.h"

class QPVFundsDetailsDateViewController : public QPVUIBaseTitleVC, public QPVMyDateSelect {
public:
    static constexpr const char* kKind = "QPVFundsDetailsDateViewController";
    static constexpr const char* kEndBeforeBeginText = "选择日期错误：结束日期小于开始日期！";

    QPVFundsDetailsDateViewController();
    void viewDidLoad() override;

    void OnDateSelect(std::uint32_t nDatePickerID, std::optional<double> date) override;
    void SetBegDateText(double date);
    void SetEndDateText(double date);
    void goBegDate() { ShowDateView(1, "查询起始日期"); }
    void goEndDate() { ShowDateView(2, "查询截止日期"); }
    void ShowDateView(std::uint32_t nID, const std::string& title);
    void goOk();
    void goCancel();
    // The page's title for a function number ("" for none).
    static const char* TitleFor(int32_t vcType);

    int32_t vcType = 0;
    bool m_bIsWhite = false;
    int32_t nBegDateNum = 0;
    int32_t nEndDateNum = 0;
    double dtBegDate = 0;
    double dtEndDate = 0;
    std::shared_ptr<ui::TextField> tfBegInput, tfEndInput;
    std::shared_ptr<ui::Toolbar> toolBar;
};
