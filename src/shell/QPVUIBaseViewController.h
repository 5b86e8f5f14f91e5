#pragma once
// The base of every screen with a toolbar or quotes: the toolbar, the quote
// shortcuts, the engine's page events, the loss of the trading session, the
// turn to the landscape K-line page and the customer-service call.
#include <cstdint>
#include <memory>
#include <string>

#include "shell/QPVMsgParam.h"
#include "shell/QPVMyMenuActionSheet.h"
#include "shell/QPVUIBaseTitleVC.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Toolbar.h"

class QPVCMenuData;
class QPVQuoteWindow;

class QPVUIBaseViewController : public QPVUIBaseTitleVC, public ui::ActionSheetDelegate, public QPVCMenuMessageEx {
public:
    explicit QPVUIBaseViewController(std::string nibName = {});
    ~QPVUIBaseViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    QPVQuoteWindow* GetMsgWnd();
    void ChangeMouseFlag(bool down) { m_cMouseDown = down ? 1 : 0; }
    bool IsCannotTransform() const { return m_cOpenOptional || m_cLoading || m_cMouseDown; }

    virtual void OnBackMsg(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam);
    virtual void OnReflush();
    // Opens the options menu (its "加入自选"/"移出自选" item follows the own-stock list).
    virtual void OnOptional();
    // A choice of the options menu (sheet id 1); subclasses act on it and call the base.
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    // The menu closed without a choice: the screen may turn again.
    void OnMenuClosed(uint32_t nSheetID) override;
    virtual void OnReturnBack();
    void OnShowTread();
    void OnShowTech();
    void OnShowF10();
    void showSelfSelection();
    void OnShowPrice();
    void OnShowBuySell();
    virtual void OnShowBuy();
    void OnShowSell();
    virtual void OnNeedLoginout(int32_t n);
    void OnShowPhoneList();
    void OnMakePhoneCall(const std::string& number);
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    virtual void OnShowIndexInfo() {}
    virtual void OnReflushRef() {}

    bool shouldAutorotateToInterfaceOrientation(ui::Orientation o) override;
    void willAnimateRotationToInterfaceOrientation(ui::Orientation o, double duration) override;

    // The customer-service number: the first of the configuration's list.
    static std::string ServicePhoneNumber();

    std::shared_ptr<ui::Toolbar> toolBar;
    int32_t m_msgtype = 0;
    int8_t m_cTransToHor = 0;
    int8_t m_cMouseDown = 0;
    int8_t m_cOpenOptional = 0;
    int8_t m_cLoading = 0;
    std::shared_ptr<QPVCMenuData> m_pOptional;
    int8_t m_btransform = 0;

private:
    std::weak_ptr<ui::ActionSheet> m_phoneSheet;
};
