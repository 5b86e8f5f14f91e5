#pragma once
// The list chooser every form uses to pick one value: a full-screen,
// see-through view that carries an action sheet with a picker wheel laid over
// its upper part and the buttons "确定" and "取消". The choice reaches the
// delegate a tenth of a second after the sheet has gone, with the id the
// caller gave, so one screen can run several choosers through one method.
//
// Use: make it with the main screen's bounds (the sheet shows at once), set
// the delegate, the title and the rows, add it to the screen's view and drop
// the screen's own reference; it removes itself when a button is tapped.
#include "platform/core/Timer.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"
#include "widgets/ChooserSheet.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPVMyComboxSelect : public ui::Trackable {
public:
    virtual void OnComboxSel(std::uint32_t nComboxID, std::int32_t nSel, const std::string& nsText) = 0;
};

class QPVCMyComboxView : public ui::View,
                         public ui::ActionSheetDelegate,
                         public ui::PickerViewDelegate,
                         public ui::PickerViewDataSource,
                         public QPVMyComboxSelect {
public:
    static constexpr int kOKIndex = chooser::kOKIndex, kCancelIndex = chooser::kCancelIndex;
    static constexpr double kDeliveryDelay = chooser::kDeliveryDelay;

    explicit QPVCMyComboxView(const ui::Rect& frame);
    static std::shared_ptr<QPVCMyComboxView> make(const ui::Rect& frame) {
        return std::make_shared<QPVCMyComboxView>(frame);
    }
    ~QPVCMyComboxView() override;

    std::uint32_t m_nComboxID = 0xFFFFFFFFu;
    std::int32_t m_nSelectIndex = -1;
    std::optional<std::string> m_nsSelectText;
    std::shared_ptr<ui::PickerView> m_PickerView;
    std::optional<std::vector<std::string>> m_pickerData;
    std::shared_ptr<ui::ActionSheet> m_baseSheet;

    void CreateSheetAndPicker(const ui::Rect& rect);
    void setTitle(const std::string& title);
    void SetCombox(std::uint32_t nComboxID, const std::vector<std::string>& ayData, std::int32_t nDefault);

    // Not owned; an object that is no QPVMyComboxSelect is never called.
    template <class T> void setDelegate(T* d) { m_delegate = dynamic_cast<QPVMyComboxSelect*>(d); }
    void setDelegate(std::nullptr_t) { m_delegate.reset(); }
    QPVMyComboxSelect* delegate() const { return m_delegate.get(); }

    void OnOK();
    void OnCancel() {}
    void OnComboxSel(std::uint32_t, std::int32_t, const std::string&) override {}
    void drawRect(const ui::Rect&) override {}

    // ActionSheetDelegate
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    // PickerViewDataSource / PickerViewDelegate
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::string rowText(int row) const;

    ui::WeakRef<QPVMyComboxSelect> m_delegate;
};
