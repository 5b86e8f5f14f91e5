#pragma once
// One level of a market or category menu: market rankings, the server's
// system blocks and the like. An entry opens the ranking list of its market
// or block, a sub-menu entry a further screen of this class.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Timer.h"
#include "platform/ui/TableView.h"
#include "shell/QPVMyTimerViewController.h"

class QPVCMenuData;

class QPVCategoryPriceViewController : public QPVMyTimerViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    static constexpr const char* kKind = "QPVCategoryPriceViewController";
    static constexpr int kMinRows = 9;
    // Entry ids with a meaning of their own.
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kOpensLikeSubMenu = -2;
    static constexpr int32_t kFundQuery = -3462;
    static constexpr int32_t kReloadBlocks = -0x300002;
    static constexpr int32_t kFirstBlock = -0x300003;
    static constexpr int32_t kLastBlock = -0x4FFFFF;

    QPVCategoryPriceViewController();
    ~QPVCategoryPriceViewController() override;

    void SetMenuData(std::shared_ptr<QPVCMenuData> pMenu);
    void setM_bUseOutSideName(bool b) { m_bUseOutSideName = b; }

    void loadView() override;
    void viewDidLoad() override;
    void ViewControlSetTitle() override;
    void CreateTableAndToolbar();
    void OnPopSubMenu();
    void OnSendMenuID();
    void OnReturnAll() { OnSendMenuID(); }
    // The report markets (no screen asks for them).
    static void GetReportMarket(QPVCMenuData* pMenu);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void accessoryButtonTappedForRowWithIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    std::shared_ptr<QPVCMenuData> m_pMenu;
    std::shared_ptr<QPVCMenuData> m_pMenuShow;
    std::shared_ptr<ui::TableView> m_tableView;
    int32_t m_nSelectIndex = -1;
    int32_t m_nDefaultID = kNone;
    bool m_bUseOutSideName = false;

private:
    core::Timer m_delay;
};
