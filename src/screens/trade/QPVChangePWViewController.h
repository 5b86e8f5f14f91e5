#pragma once
// Changes the trading, fund, service or communication password on the
// trading server. A changed trading password replaces the held one at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/QPVSecret.h"
#include "screens/trade/QPVTradeViewController.h"
#include "shell/QPVUiBaseTextField.h"
#include "widgets/QPVCMyComboxView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

class QPVChangePWViewController : public QPVTradeViewController, public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVChangePWViewController";

    explicit QPVChangePWViewController(std::string nibName = kKind);
    ~QPVChangePWViewController() override;

    void setM_nPWType(int32_t n) { m_nPWType = n; }
    void setM_bIsWhite(int32_t n) { m_bIsWhite = n; }
    void setM_nMarket(uint16_t n) { m_nMarket = n; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;
    void LockInterface(bool enabled) override;
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;

    void showSelectPWType();
    void ChangeTitle();
    // The first failing check's message, "" when the input is complete.
    std::string CheckInputPW() const;
    void OnChangePW();
    // The flags of the request for a kind and market.
    static int32_t FlagsFor(int32_t kind, uint16_t market);

    std::shared_ptr<ui::Button> btnSelectPWType;
    std::shared_ptr<QPVUiBaseTextField> tfPWType, tfOldPW, tfNewPW, tfAgain;
    std::shared_ptr<ui::Label> lbPWType, lbOldPW, lbNewPW, lbAgain;
    std::vector<std::string> pickerDataPWType, ayDataPWType;
    uint16_t m_nMarket = 0x1000;
    int32_t m_nPWType = 1;
    int32_t m_nPWTypeIndex = -1;
    int32_t m_bIsWhite = 0;

protected:
    int OnTradeReply(QPVCJyDataParse& parse) override;
    void OnTradeLoginFell() override;

private:
    void EmptyPasswords();
    QPVSecret m_newPW;      // the new password until the server answers
    int32_t m_nSentType = -1; // the kind of the change under way
};
