/*
 * Declares a controller that is data source and delegate of its own table and also receives pages
 * and heading taps for the report view. Each accepted page replaces the stock list and the row
 * texts together, and row handlers look up the current stock by index. Two flags steer this: one
 * lets a page select a row, the other blocks pages and openings.
 */
#pragma once
// The ranking list of open-end funds: four sortable headings over the rows,
// no price strip. A tap on the selected fund, its button or a double tap
// opens it once; the list stays frozen until the screen is shown again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVReportInfo.h"
#include "platform/ui/Label.h"
#include "screens/quote/QPVTouchTableView.h"
#include "screens/quote/QPVUIQuoteViewDelegates.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"
#include "shell/QPVUIBaseView.h"

class QPVUIReportView;

class QPVFundStocksListInfoViewController : public QPVMyTimerViewController,
                                            public QPVQuotePage,
                                            public QPVUIBaseViewDelegate,
                                            public QPVReportViewDelegate,
                                            public QPVReportTapTarget,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public QPVTouchTableViewDelegate {
public:
    static constexpr const char* kKind = "QPVFundStocksListInfoViewController";

    explicit QPVFundStocksListInfoViewController(std::string nibName = {});
    ~QPVFundStocksListInfoViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Copies the settings, so the caller's object need not outlive the call.
    void setReportInfo(const QPVReportInfo& info) override { m_riReportInfo.CopyData(&info); }
    void ForceReloadData() override;
    void OnDealCancel() override;
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void OnTurnPageBack();
    void OnTurnPageNext();
    void CreateTitleLableView();
    void SetTitleString();
    void ShowListInfoView(int nRow);
    void QPVUIBaseViewSetData(QPVUIReportView& view, const QPVReportGridPage& page) override;
    void OnMouseDown(ui::Point point) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didDoubleTapRowAtIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) override;
    void clickButtonForRowWithIndexPath(QPVTouchTableView& table, const ui::IndexPath& ip) override;

    // Null until the view is loaded; test the result before use.
    QPVUIReportView* ReportView() const;

    uint32_t nMenuID = 0;
    // Runs parallel to m_allData: the same index means the same fund in both.
    std::vector<StockUserInfo> m_pStockList;
    QPVReportInfo m_riReportInfo;
    std::vector<std::vector<std::string>> m_allData;
    // Heading texts, four after a page that carried headings and empty before.
    std::vector<std::string> m_titleData;
    std::shared_ptr<QPVTouchTableView> m_tableview;
    std::shared_ptr<ui::View> m_titleRow;
    // Selected row. It may lie past the data after a tap on a filler row, so check it against the
    // list before use.
    uint32_t m_TableIndex = 0;
    // True while the screen still has to select a row by itself after appearing.
    bool m_bFirst = true;
    // Set when a fund is opened; pages are dropped and further openings refused while it is true.
    bool m_bDoubleClick = false;

private:
    void OpenRow(int nRow);
    // Tells whether the comm listener is currently added, so that it is not added twice.
    bool m_bRegistered = false;
};
