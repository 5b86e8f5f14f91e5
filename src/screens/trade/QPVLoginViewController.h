/*
 * Declares the login screen's controls, the request data of the login under way and a waiting
 * function kept as three separate values. Replies come in through OnTradeReply, with separate
 * readers for the account list and the firm list. Picker choices and alert buttons come back
 * through the overridden callbacks.
 */
#pragma once
// The trading login: the customer's accounts from the server, the picked
// account's password (and communication password where it needs one), the
// login, and afterwards the function that was waiting for it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/QPVJYRequestData.h"
#include "screens/trade/QPVTradeViewController.h"
#include "shell/QPVMsgParam.h"
#include "shell/QPVShellScreens.h"
#include "shell/QPVUiBaseTextField.h"
#include "widgets/CUCustomSwitch.h"
#include "widgets/QPVCMyComboxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

class QPVLoginViewController : public QPVTradeViewController, public QPVLoginPending, public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVLoginViewController";
    // All bits set, which is also what a signed -1 becomes when converted to uint32_t. This
    // matters because setMsgID takes a signed number while m_nMsgID is unsigned.
    static constexpr uint32_t kNoMsg = 0xFFFFFFFF;

    explicit QPVLoginViewController(std::string nibName = kKind);
    ~QPVLoginViewController() override;

    void setMsgID(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void LockInterface(bool enabled) override;
    void OnDealCancel() override;
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    void OnReflush() override;
    void OnSetPicker();
    void showAccounts();
    void doLogin();
    void OnLogin();
    void OnOK();
    void OnDelAccount();
    void DelAccount();
    void OnAddAccount();
    void goAddAccount();
    void OnCancel();

    std::shared_ptr<ui::Button> btnSelectAccount;
    std::shared_ptr<QPVUiBaseTextField> tfAccount;
    std::shared_ptr<QPVUiBaseTextField> tfPasswd;
    std::shared_ptr<QPVUiBaseTextField> tfComPwd;
    std::shared_ptr<ui::Label> lbAccount, lbPasswd, lbComPwd, lbSaveAccount;
    std::shared_ptr<CUCustomSwitch> stSaveAccount;
    std::shared_ptr<ui::Button> btLogin, btCancel, btClear;
    std::vector<std::string> pickerData;
    // Starts at kNoMsg rather than 0, so function number 0 can still be told from nothing waiting.
    uint32_t m_nMsgID = kNoMsg;
    QPVMsgParam m_pMsgInfo;
    // A plain integer wide enough for an address. It keeps nothing alive, so an object whose
    // address is passed here must be owned elsewhere until the waiting function has run.
    std::uintptr_t m_lparam = 0;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;
    void OnTradeLoginFell() override;

private:
    void CreateToolBar();
    void ReadAccountList(const QPVCJyDataParse& parse);
    void ReadFirmList(const QPVCJyDataParse& parse);
    void EmptyFields();

    JYLoginData m_LoginData;
    std::string m_strLoginAccount; // the account of the login under way
};
