#pragma once
// The server settings screen (function 3431, "服务器设置"): an on/off switch
// between the configured servers and the user's own choice, with four fields
// (trading address, quote address, trading port, quote port) typed or chosen
// from the own lists. "确定" saves the choice and reconnects both channels;
// an address or port that is no such thing is refused and nothing changes.
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "shell/QPVUIBaseTitleVC.h"
#include "widgets/CUCustomSwitch.h"
#include "widgets/QPVCMyComboxView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPVServerSettingViewController : public QPVUIBaseTitleVC, public QPVMyComboxSelect {
public:
    static constexpr const char* kKind = "QPVServerSettingViewController";
    static constexpr const char* kBadAddress = "服务器地址不正确，请重新输入。";
    static constexpr const char* kBadPort = "端口应为1到65535之间的数字，请重新输入。";

    explicit QPVServerSettingViewController(std::string nibName = kKind);
    ~QPVServerSettingViewController() override;

    void loadView() override;
    void viewDidLoad() override;

    void GetInitData();
    void GetInterfaceData();
    void SetInterfaceData();
    void WriteData();
    void OnSwitchChange(CUCustomSwitch* sender);
    void clickOnjiaoyi() { openList(0); }
    void clickOnhangqing() { openList(1); }
    void clickOnJYduankou() { openList(2); }
    void clickOnHQduankou() { openList(3); }
    void OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) override;
    void doOk();
    void doReturn();
    void addAndDelectIp();
    void createToolbar();

    // A server address: not empty, no blanks, control characters or NUL.
    static bool IsValidAddress(const std::string& text);
    // A port: decimal digits only, 1 to 65535.
    static bool IsValidPort(const std::string& text);

    std::shared_ptr<CUCustomSwitch> Is_used;
    std::shared_ptr<ui::TextField> m_jiaoyiIP, m_hangqingIP, m_jiaoyiDuanKou, m_hangqingDuanKou;
    std::shared_ptr<ui::Button> m_Button_jiaoyi, m_Button_hangqing, m_HQduankou, m_JYduankou, m_ok, m_return,
        m_Modify;
    std::shared_ptr<ui::Toolbar> m_toolbar;
    bool DoUsed = false;
    std::string HQIp, JYIp, HQPort, JYPort;

private:
    void openList(uint32_t nID);
    std::shared_ptr<ui::TextField> makeRow(const char* title, float y, std::shared_ptr<ui::Button>& picker);
};
