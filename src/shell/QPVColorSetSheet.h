#pragma once
// A full-screen dimmed view carrying an action sheet with the colour editor
// panel laid over its upper part: "确定" (4) reports the panel's colour 0.1 s
// after the sheet has gone, "取消" (5) and the blank buttons report nothing.
#include "platform/ui/ActionSheet.h"
#include "platform/ui/View.h"
#include "shell/QPVColorSetSubView.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVColorSetSheet : public ui::View, public ui::ActionSheetDelegate {
public:
    static constexpr int kOKIndex = 4, kCancelIndex = 5;

    QPVColorSetSheet(const ui::Rect& frame, const std::shared_ptr<QPVColorSetSubView>& panel);
    static std::shared_ptr<QPVColorSetSheet> make(const ui::Rect& frame,
                                                  const std::shared_ptr<QPVColorSetSubView>& panel) {
        return std::make_shared<QPVColorSetSheet>(frame, panel);
    }
    ~QPVColorSetSheet() override;

    void CreateSheetAndPicker(const ui::Rect& rect);
    void setTitle(const std::string& title);
    template <class T> void setDelegate(T* d) { m_delegate = dynamic_cast<QPVCChooseColorMsg*>(d); }
    QPVCChooseColorMsg* delegate() const { return m_delegate.get(); }

    void OnOK();
    void OnCancel() {}
    void drawRect(const ui::Rect&) override {}
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

    std::weak_ptr<QPVColorSetSubView> m_pSubView; // the settings screen owns the panel
    std::shared_ptr<ui::ActionSheet> m_baseSheet;
    uint32_t m_nID = 0xFFFFFFFFu;

private:
    ui::WeakRef<QPVCChooseColorMsg> m_delegate;
};
