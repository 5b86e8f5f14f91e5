#pragma once
// The launcher: a developer picks a function number, test account values and
// the theme, and starts the service with them. The account, card and query
// password come from the launcher file; card and password are masked.
#include <memory>
#include <string>
#include <vector>

#include "host/LauncherFile.h"
#include "comm/QWCallServiceDelegate.h"
#include "widgets/CUCustomSwitch.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

class bench9AppDelegate;

// The launcher's root view: draws nothing of its own.
class UIRootView : public ui::View {
public:
    using ui::View::View;
};

class UIRootViewController : public ui::ViewController,
                             public QWCallServiceDelegate,
                             public ui::ActionSheetDelegate,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
public:
    explicit UIRootViewController(bench9AppDelegate* app);
    ~UIRootViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void GetPickerData();
    void SelectAction();
    // Answers the service's result; -1 when nothing was started.
    int CallHqView();

    int callback(const void* sender, const Params& params) override;
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    std::shared_ptr<ui::TextField> m_Text;
    std::shared_ptr<ui::Button> m_btn;
    std::shared_ptr<ui::Button> m_btnSelect;
    std::shared_ptr<CUCustomSwitch> m_BlackTitle;
    std::shared_ptr<ui::TextField> m_AccountText;
    std::shared_ptr<ui::TextField> m_AccountPW;
    std::shared_ptr<ui::TextField> m_AccountType;
    std::shared_ptr<ui::TextField> m_AccountCard;
    std::shared_ptr<ui::ActionSheet> m_baseSheet;
    std::shared_ptr<ui::PickerView> m_PickerView;
    std::vector<std::string> m_pickerData;
    int m_nSelectIndex = -1;

private:
    bench9AppDelegate* m_app;
};
