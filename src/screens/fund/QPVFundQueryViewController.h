#pragma once
// The open-end fund list: funds of the stored company file by company and
// category, chosen in two pickers; a tapped fund opens its K-line page. "更新"
// asks the quote server for a newer file. No trading request is sent.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "screens/fund/QPVFundListModel.h"
#include "shell/QPVMyTimerViewController.h"
#include "widgets/QPVCMyComboxView.h"

class QPVFundQueryViewController : public QPVMyTimerViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVFundQueryViewController";
    static constexpr const char* kTitle = "开放式基金查询";
    static constexpr const char* kNoCompanyText =
        "没有找到匹配的基金公司列表，请尝试点击“更新”来获取列表文件。";
    static constexpr uint32_t kCompanyCombox = 0;
    static constexpr uint32_t kMarketCombox = 1;
    static constexpr std::intptr_t kCodeLabelTag = 998;
    static constexpr std::intptr_t kNameLabelTag = 999;

    explicit QPVFundQueryViewController(std::string nibName = kKind);
    ~QPVFundQueryViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void OnAddSubViews() override;
    void LoadToolBar();

    void RequestFileData();
    void DownLoadFileSucc();
    void OnBtnShowCombox(ui::Button* button);
    void ShowComboxView(uint32_t nID);
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    // Re-reads the stored file: with bRestart everything starts again; 1 when
    // the list holds companies.
    int InitMapComToCode(bool bRestart);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 40; }
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    const QPVFundListModel& Model() const { return m_model; }

    std::shared_ptr<ui::TextField> m_txtFundMarket;
    std::shared_ptr<ui::TextField> m_txtFundGSMC;
    std::shared_ptr<ui::Button> m_btnFundMarket;
    std::shared_ptr<ui::Button> m_btnFundGSMC;
    std::shared_ptr<ui::TableView> m_TableView;

private:
    QPVFundListModel m_model;
    // The stored file the list was read from, so a file that arrived while the
    // screen was hidden is picked up on return.
    std::string m_strLoaded;
};
