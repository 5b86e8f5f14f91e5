/*
 * Holds the form's widgets and its choices side by side. For each of the three pickers a button, a
 * text field, a vector of names and an index belong together and have to change together. The
 * widgets are null until loadView has run.
 */
#pragma once
// Registers a further trading account: firm, branch and account type from
// the server's lists, then the account and its passwords. With centralised
// trading only the customer number is asked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "screens/trade/QPVTradeViewController.h"
#include "widgets/QPVCMyComboxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

class QPVAddAccountViewController : public QPVTradeViewController, public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVAddAccountViewController";

    explicit QPVAddAccountViewController(std::string nibName = kKind);
    ~QPVAddAccountViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void LockInterface(bool enabled) override;
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;

    void ShowComboxView(uint32_t nKind, const std::string& title);
    void OnSetPicker(int32_t nKind);
    void OnReflush() override;
    void OnLoadYYB();
    void AddAccount();
    void OnCancel();

    std::shared_ptr<ui::Button> btnSelectZQGS, btnSelectYYB, btnSelectType;
    std::shared_ptr<ui::TextField> tfZQGS, tfYYB, tfType, tfAccount, tfPasswd, tfComPwd;
    std::shared_ptr<ui::Label> lbZQGS, lbYYB, lbType, lbAccount, lbPasswd, lbComPwd;
    std::vector<std::string> pickerDataZQGS, pickerDataYYB, pickerDataType;
    // Set once the firm list has filled the picker, cleared by OnReflush.
    bool m_cShowCmbType = false;
    // Positions in the picker data and equally in the global lists; -1 means nothing chosen.
    int32_t m_nZQGSIndex = -1, m_nYYBIndex = -1, m_nTypeIndex = -1;

protected:
    // Receives the answers to the firm, branch and add requests.
    int OnTradeReply(QPVCJyDataParse& parse) override;
    void OnTradeLoginFell() override;

private:
    void LoadInterface();
    // Read afresh at each use, not stored.
    static bool Centralised();
};
