#pragma once
// The system list (function 3429, "系统设置"): version information, quote
// settings, server settings, manual re-initialisation and, with the debug
// setting on, the log pages. Each row opens its function number; the rows
// are built again each time the list is shown.
#include "base/QPVCMenuData.h"
#include "platform/ui/TableView.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <memory>
#include <string>
#include <vector>

class QPVCustomerServiceCenter : public QPVUIBaseTableTitleVC,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr const char* kKind = "QPVCustomerServiceCenter";
    static constexpr const char* kTitle = "系统设置";
    static constexpr int kMinRows = 9;
    static constexpr float kRowHeight = 43;
    static constexpr const char* kAboutPage =
        "<html><head><meta name=viewport content=width=320/></head><body>[-bodyInfo-]</body></html>";

    QPVCustomerServiceCenter();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void LoadTableData();

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    float heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // The about text escaped into the version page, its line breaks as breaks.
    static std::string AboutPage(const std::string& about);

    std::vector<std::string> m_detailList;
    std::unique_ptr<QPVCMenuData> m_pData;
    std::shared_ptr<ui::TableView> m_tableView;
};
