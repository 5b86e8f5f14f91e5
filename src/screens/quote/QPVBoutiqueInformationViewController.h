#pragma once
// One level of an information menu from the trading server: the firm's news
// menus or a stock's F10 menus, 19 entries a page. A menu row opens the next
// level on a screen of this class, an article row the content screen. No
// trading login is needed; a reply is taken only with this screen's key.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/CCommMsg.h"
#include "platform/core/IdRegistry.h"
#include "platform/ui/TableView.h"
#include "quote/QPVCInfoBase.h"
#include "screens/quote/QPVImforItem.h"
#include "screens/quote/QPVtablecellview.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVBoutiqueInformationViewController : public QPVMyTimerViewController,
                                             public CCommMsg,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public QPVTableCellButtonTarget,
                                             public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVBoutiqueInformationViewController";
    static constexpr const char* kWaitText = "正在请求数据，请稍候...";

    QPVBoutiqueInformationViewController();
    ~QPVBoutiqueInformationViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void ViewControlSetTitle() override;

    void OnReflush() override;
    int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) override;
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;
    void OnTurnPageBack();
    void OnTurnPageNext();
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void OnSearch();
    void LockInterface(bool enabled) override { (void)enabled; }
    int32_t GetPageType() const override { return m_nType; }

    void DealSelectRow(int nRow);
    void OnClickTableCellButton(ui::TableViewCell* cell) override;
    void CreateTableView();
    void CreateToolBarNewInfo();
    void CreateToolBarF10Info();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    float heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) override;

    // The stock title "name[code]" of the request state; "" when either is missing.
    std::string StockTitle() const;
    int32_t Key() const { return static_cast<int32_t>(m_key.id()); }

    std::shared_ptr<ui::TableView> m_tableView;
    std::vector<std::shared_ptr<QPVImforItem>> m_myarray;
    std::unique_ptr<QPVCInfoBase> m_pInfoBase;
    int32_t m_nType = 0; // 0 F10, else news

private:
    void AddMessageRow(const std::string& text);
    void MakeToolbar(int32_t nOptionKind, const char* szFourth, void (QPVUIBaseViewController::*fourth)());
    core::RegisteredId m_key;
    bool m_bListening = false;
};
