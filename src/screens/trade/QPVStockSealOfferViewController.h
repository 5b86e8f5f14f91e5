#pragma once
// The buy and sell order screen: a six-digit code, the inquiry of how much
// may be bought or sold, the accounts, the five-level quote, the price and
// volume with their steps, the confirmation and the order. An order is sent
// once: when its outcome is unknown the screen says so and never resends it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comm/QPVJYRequestData.h"
#include "screens/trade/QPVTradeViewController.h"
#include "widgets/NumberInputField.h"
#include "widgets/QPVCMyComboxView.h"
#include "platform/core/Decimal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

class QPVStockSealOfferViewController : public QPVTradeViewController,
                                        public NumberInputFieldDelegate,
                                        public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVStockSealOfferViewController";
    static constexpr const char* kNib = "QPVStockSealOfferViewControllerNOPNG";
    // The quote buttons, in the order of the "BuySell" list's use.
    enum QuoteButton {
        kNew, kMax, kMin, kBuy1, kBuy2, kBuy3, kBuy4, kBuy5, kSell1, kSell2, kSell3, kSell4, kSell5,
        kBuy1Count, kBuy2Count, kBuy3Count, kBuy4Count, kBuy5Count,
        kSell1Count, kSell2Count, kSell3Count, kSell4Count, kSell5Count, kNewCount, kQuoteButtons
    };

    explicit QPVStockSealOfferViewController(std::string nibName = kNib);
    ~QPVStockSealOfferViewController() override;

    void SetPriceVolumn(const std::string& code, const core::Decimal& price, int64_t count);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void LockInterface(bool enabled) override;
    void OnDealCancel() override;
    void OnRecvDataState() override;
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    void inputFieldGainedFocus(MCInputField* field) override;
    void inputFieldLostFocus(MCInputField* field) override;
    void pressMakeSureButton(MCInputField* field) override;
    void inputFieldDidChangeValue(NumberInputField* field) override;

    void OnRefresh();
    void QueryFund();
    void goSelectZH();
    void goSelectStock();
    void goSwitch();
    void goWithdraw();
    void OnClear();
    void CheckInPut();
    void OnSendBuySell();
    void doUpPrice();
    void doDownPrice();
    void doUpCount();
    void doDownCount();
    void PriceButtonDbClick(ui::Button* b);
    void CountButtonDbClick();

    // The maximum volume as shown: "%d" up to 100000000, else "%.4f亿".
    static std::string FormatCount(uint32_t n);
    // 100 x the whole lots the funds buy at the price with the 1.003 margin.
    static uint32_t MaxBuyVolume(const core::Decimal& fund, const core::Decimal& price);
    static core::Decimal StepPrice(const core::Decimal& price, int dotValid, bool up);

    std::shared_ptr<ui::TextField> zhField;
    std::shared_ptr<NumberInputField> codeField, ctfPrice, ctfCount;
    std::shared_ptr<ui::Label> nameText, newCountLable;
    std::shared_ptr<ui::Button> countText, btnSwitch, btnSelectZH, btnSelectStock;
    std::shared_ptr<ui::Button> btnUpPrice, btnDownPrice, btnUpCount, btnDownCount;
    std::vector<std::shared_ptr<ui::Button>> ButtonArray;
    std::vector<std::string> pickerData, pickerType, pickerStockNum;
    std::vector<std::string> pickerStockCode, pickerStockName;
    int32_t m_selectedIndex = -1;
    std::string m_nsCurCode;
    bool m_bNewCode = true;
    core::Decimal m_dPrice;
    int64_t m_dCount = 100;
    core::Decimal m_dFund;
    uint32_t m_dcanCount = 0;
    int32_t m_DatePickertype = 0;
    int32_t moveStep = 100;
    int32_t dotValid = 2;
    bool m_bBuy = true;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;
    void OnRequestLost() override;

private:
    void CreateNumberTextField();
    void CreateSealToolBar();
    void dealInquireStock(QPVCJyDataParse& parse);
    void dealQueryFund(QPVCJyDataParse& parse);
    void dealQueryStock(QPVCJyDataParse& parse);
    void OnClearBuySell();
    void ShowCount();
    void OrderOutcomeUnknown();
    core::Decimal PriceValue() const;

    JYBuyData m_order{};     // the order confirmed, built before the question
    bool m_bOrderOut = false; // an order was handed over and has no answer
    bool m_bInReply = false;
    std::shared_ptr<ui::View> m_focused;
};
