#pragma once
// The date chooser: like the list chooser, a see-through full-screen view with
// an action sheet that carries a date wheel (dates only, from 1970-01-01, in
// Asia/Shanghai) and "确定" / "取消". The chosen date reaches the delegate a
// tenth of a second after the sheet has gone, with the caller's id.
#include "platform/core/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"
#include "widgets/ChooserSheet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class QPVMyDateSelect : public ui::Trackable {
public:
    // The date in seconds since 1970 (UTC); nullopt when none was ever set.
    virtual void OnDateSelect(std::uint32_t nDatePickerID, std::optional<double> date) = 0;
};

class QPVCMyDateView : public ui::View, public ui::ActionSheetDelegate, public QPVMyDateSelect {
public:
    static constexpr int kOKIndex = chooser::kOKIndex, kCancelIndex = chooser::kCancelIndex;
    static constexpr double kDeliveryDelay = chooser::kDeliveryDelay;

    explicit QPVCMyDateView(const ui::Rect& frame);
    static std::shared_ptr<QPVCMyDateView> make(const ui::Rect& frame) {
        return std::make_shared<QPVCMyDateView>(frame);
    }
    ~QPVCMyDateView() override;

    std::shared_ptr<ui::DatePicker> m_DatePicker;
    std::optional<double> m_dtDate;
    std::shared_ptr<ui::ActionSheet> m_baseSheet;
    std::uint32_t m_nDatePickerID = 0xFFFFFFFFu;

    void CreateSheetAndPicker(const ui::Rect& rect);
    void setTitle(const std::string& title);
    void SetDatePicker(std::uint32_t nDatePickerID, double date);
    // 0 time, 1 date, 2 date and time, 3 count-down timer.
    void SetDateTimeType(std::int32_t mode);

    // Not owned; an object that is no QPVMyDateSelect is never called.
    template <class T> void setDelegate(T* d) { m_delegate = dynamic_cast<QPVMyDateSelect*>(d); }
    void setDelegate(std::nullptr_t) { m_delegate.reset(); }
    QPVMyDateSelect* delegate() const { return m_delegate.get(); }

    void OnOK();
    void OnCancel() {}
    void OnDateSelect(std::uint32_t, std::optional<double>) override {}
    void drawRect(const ui::Rect&) override {}

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

private:
    ui::WeakRef<QPVMyDateSelect> m_delegate;
};
