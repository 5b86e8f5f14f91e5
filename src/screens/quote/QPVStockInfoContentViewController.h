#pragma once
// The text of one information article (news or F10) with "上条"/"下条" to the
// neighbouring articles of its menu, asked from the trading server without
// a trading login. A reply is taken only with this screen's key.
#include <cstdint>
#include <memory>
#include <string>

#include "comm/CCommMsg.h"
#include "platform/core/IdRegistry.h"
#include "platform/ui/TextView.h"
#include "quote/QPVCInfoBase.h"
#include "shell/QPVMyTimerViewController.h"
#include "shell/QPVQuotePage.h"

class QPVStockInfoContentViewController : public QPVMyTimerViewController, public CCommMsg, public QPVQuotePage {
public:
    static constexpr const char* kKind = "QPVStockInfoContentViewController";
    static constexpr const char* kWaitText = "正在请求数据，请稍候 ...";

    QPVStockInfoContentViewController();
    ~QPVStockInfoContentViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void ViewControlSetTitle() override;
    void SetTitleView(const StockUserInfo* pStock) override { (void)pStock; }

    void OnReflush() override;
    int OnRequestData(std::uintptr_t wParam, const CNI_General* pRecord) override;
    int OnCommNotify(QPVCJyDataParse* pParse, const CNI_General* pRecord) override;
    void OnTurnPageBack();
    void OnTurnPageNext();
    void OnShowBuy() override;
    void OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) override;
    void LockInterface(bool enabled) override { (void)enabled; }
    int32_t GetPageType() const override { return m_nType; }

    void CreateToolBarF10Info();
    void CreateToolBarNewInfo();
    int32_t Key() const { return static_cast<int32_t>(m_key.id()); }

    std::shared_ptr<ui::TextView> tvContent;
    std::unique_ptr<QPVCInfoBase> m_pInfoBase;
    int32_t m_nType = 0; // 0 F10, else news

private:
    void MakeToolbar(int32_t nOptionKind, const char* szFourth, void (QPVUIBaseViewController::*fourth)());
    core::RegisteredId m_key;
    bool m_bListening = false;
};
