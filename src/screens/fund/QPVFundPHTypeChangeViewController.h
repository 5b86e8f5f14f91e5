/*
 * Declares a form that acts as data source and delegate of its own table and as listener of its
 * own picker. The opener creates it, fills it through the setters and then shows it; viewDidLoad
 * turns these values into the rows. From then on m_nSelFHType holds the choice that OnChangeType
 * sends.
 */
#pragma once
// Changes how a held fund pays its dividends: as shares ("份额") or in cash
// ("现金"). The holdings grid opens it with the holding's code, setting,
// name and company code; "更改" sends the choice and shows the answer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "screens/trade/QPVTradeViewController.h"
#include "widgets/QPVCMyComboxView.h"

class QPVFundPHTypeChangeViewController : public QPVTradeViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVFundPHTypeChangeViewController";
    static constexpr const char* kTitle = "分红方式设置";
    static constexpr const char* kBadCodeText = "输入基金代码不正确！";
    static constexpr const char* kBadCompanyText = "基金公司代码错误，请重新查询！";
    // Passed to the picker and returned in OnComboxSel, where another id is ignored.
    static constexpr uint32_t kModeCombox = 991;

    explicit QPVFundPHTypeChangeViewController(std::string nibName = kKind);
    ~QPVFundPHTypeChangeViewController() override;

    void setM_nFunctionID(int32_t n) { m_nFunctionID = n; }
    void setM_nsCode(const std::string& s) { m_nsCode = s; }
    void setM_nsCurFHType(const std::string& s) { m_nsCurFHType = s; }
    void setM_nsName(const std::string& s) { m_nsName = s; }
    void setM_nsGSDM(const std::string& s) { m_nsGSDM = s; }
    // 1 selects the light background; another value selects the dark one.
    void setM_bIsWhite(int32_t n) { m_bIsWhite = n; }

    void loadView() override;
    void viewDidLoad() override;

    void OnChangeType();
    void OnCancel();
    void OnSelectFHType() { ShowComboxView(kModeCombox, "选择分红方式"); }
    void ShowComboxView(uint32_t nID, const std::string& title);
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    // Equals the height of the cell frame built in cellForRowAtIndexPath; change both together.
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 43; }

    // Row values, at the same index as their titles in m_titleArray.
    std::vector<std::string> m_dataArray;
    std::vector<std::string> m_titleArray;
    std::vector<std::string> m_FHType;
    // Index into m_FHType; -1 until viewDidLoad sets it to 0.
    int32_t m_nSelFHType = -1;
    int32_t m_nFunctionID = 4015;
    std::string m_nsCode;
    std::string m_nsCurFHType;
    std::string m_nsName;
    // Company code, read when the request is built; while it is empty OnChangeType refuses to
    // send.
    std::string m_nsGSDM;
    int32_t m_bIsWhite = 0;
    std::shared_ptr<ui::TableView> m_tableView;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;
};
