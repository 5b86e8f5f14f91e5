#pragma once
// One row of a query screen as "title : value" lines, stepping through the
// rows of the screen's page, with the screen's operator button repeated for
// the row shown (a cancel is sent from this page).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVCHqDataBuffer.h"
#include "comm/CCommMsg.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "shell/QPVMyTimerViewController.h"

class QPVCSearchGrid;

class QPVDayCommissionDetailViewController : public QPVMyTimerViewController,
                                             public CCommMsg,
                                             public ui::AlertViewDelegate,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    static constexpr const char* kKind = "QPVDayCommissionDetailViewController";

    QPVDayCommissionDetailViewController();
    ~QPVDayCommissionDetailViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void ReuseOfDetailData(const std::vector<std::string>& row);
    void BackPage();
    void NextPage();
    void Operator();
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
    int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) override;
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;
    // The page and its query screen both go.
    void OnNeedLoginout(int32_t n) override;
    void OnCancel();
    void LockInterface(bool unlock) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    std::vector<std::string> titileOfStock;
    std::vector<std::string> DetailOfStock;
    std::vector<std::string> subArray;
    std::weak_ptr<QPVCSearchGrid> m_Delegate; // the query screen owns the page's way back, not the page
    QPVCHqDataBuffer m_strSending;
    std::shared_ptr<ui::TableView> m_tableView;
    int32_t m_nDrawFormat = 0;

private:
    void CreateToolbar();
    void Step(int32_t delta);
    bool m_bListening = false;
    bool m_bHasOperator = false;
};
