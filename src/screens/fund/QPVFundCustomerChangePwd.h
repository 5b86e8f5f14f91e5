#pragma once
// The wealth-management query-password change: identity-card number, old,
// new and repeated new password, sent as one request; on success the host
// gets the new password under "WYInquiryPW" and the held one is replaced.
#include <cstdint>
#include <memory>
#include <string>

#include "base/QPVSecret.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screens/trade/QPVTradeViewController.h"

class QPVFundCustomerChangePwd : public QPVTradeViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::TextFieldDelegate {
public:
    static constexpr const char* kKind = "QPVFundCustomerChangePwd";
    static constexpr const char* kTitle = "查询密码修改";
    static constexpr const char* kMismatchText = "两次输入的新密码不相同，请重新输入。";

    explicit QPVFundCustomerChangePwd(std::string nibName = "QPVMessageOrderViewController");
    ~QPVFundCustomerChangePwd() override;

    void loadView() override;
    void viewDidLoad() override;
    void OnOperator();
    void OnReturnBack() override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 43; }

    bool textFieldShouldBeginEditing(ui::TextField& f) override;
    bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range, const std::string& repl) override;
    bool textFieldShouldEndEditing(ui::TextField& f) override;
    bool textFieldShouldReturn(ui::TextField& f) override;

    std::string personerId;
    QPVSecret oldPsd;
    QPVSecret newPsd;
    QPVSecret configPsd;
    std::shared_ptr<ui::TableView> m_tableview;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;
    void OnTradeLoginFell() override {}

private:
    void Store(ui::TextField& f, bool bEnd);
    void EmptyPasswords();
    // The new password sent with the request out, kept until its answer.
    QPVSecret m_sentPsd;
};
