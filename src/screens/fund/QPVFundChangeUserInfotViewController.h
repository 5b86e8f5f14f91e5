/*
 * Declares a table form in which one object is the table's data source and delegate, the text
 * fields' delegate and the combo box's listener. Typed edits arrive through the text field
 * callbacks, while a province or city is picked from a list and comes back through OnComboxSel.
 * The server's answers arrive in OnTradeReply, an override of a hook in the trade base class. The
 * two selection indexes and the shown names describe the same choice, so they have to be kept in
 * step.
 */
#pragma once
// The wealth-management customer's data: read from the trading server when
// the screen is shown and on "刷新", mobile number, e-mail, province, city
// and address sent back by "修改". Both carry the current trading login.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screens/fund/QPVProvinceCityFile.h"
#include "screens/trade/QPVTradeViewController.h"
#include "widgets/QPVCMyComboxView.h"

class QPVFundChangeUserInfotViewController : public QPVTradeViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public ui::TextFieldDelegate,
                                             public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVFundChangeUserInfotViewController";
    static constexpr const char* kTitle = "个人信息修改";
    static constexpr const char* kNoLoginText = "当前登录账号错误或者密码为空，无法获取用户信息。";
    static constexpr const char* kBadInputText = "输入数据不正确！";
    static constexpr const char* kFileName = "ProvinceCity_cn.ini";
    // Must equal the number of Row values: kName is 0 and kStreet is 7, which makes 8. A new row
    // needs both changed.
    static constexpr std::size_t kRows = 8;
    static constexpr std::size_t kEditLimit = 256;
    // The order gives each row its number, so moving an entry moves the row it stands for.
    enum Row { kName, kAccount, kIDCard, kMobile, kEmail, kProvince, kCity, kStreet };

    explicit QPVFundChangeUserInfotViewController(std::string nibName = kKind);
    ~QPVFundChangeUserInfotViewController() override;

    void setM_nDrawFormat(int32_t n) { m_nDrawFormat = n; }
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void OnGetInfo();
    void OnPutInfo();
    // The first argument is the list's ID: 0 for provinces here, 1 for cities below. OnComboxSel
    // receives a combo ID too, which tells the two choices apart.
    void ShowProvince() { ShowComboxView(0, "选择省份"); }
    void ShowCity() { ShowComboxView(1, "选择城市"); }
    void ShowComboxView(uint32_t nID, const std::string& title);
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    void InitProvinceAndCity();
    void ChangeText(int32_t nTag, const std::string& text);

    // The identity-card number as shown: its first and last four characters.
    static std::string MaskCard(const std::string& card);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // With a fixed height of 43, eight rows take 344.
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 43; }

    bool textFieldShouldBeginEditing(ui::TextField& f) override;
    bool shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range, const std::string& repl) override;
    bool textFieldShouldReturn(ui::TextField& f) override;

    std::vector<std::string> m_dataArray;
    std::vector<std::string> m_titleArray;
    std::vector<QPVProvinceCity> m_ayProvince;
    // Both indexes start at -1, meaning nothing is selected. Test for a negative value before
    // using either one as a subscript.
    int32_t m_nSelectProvince = -1;
    int32_t m_nSelectCity = -1;
    int32_t m_nDrawFormat = 0;
    std::shared_ptr<ui::TableView> m_tableView;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;

private:
    bool HasLogin() const;
    std::vector<std::string> ProvinceNames() const;
    // The province and city indexes of the shown names (after a reply).
    void FollowNames();
};
