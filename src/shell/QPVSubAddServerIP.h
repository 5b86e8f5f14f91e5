#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shell/QPVUIBaseTitleVC.h"

#include <cstdint>
#include <memory>
#include <string>

class QPVAddAndDelectServerIp;

// One text field to type a new address (tag 0) or port (tag 1).
class QPVSubAddServerIP : public QPVUIBaseTitleVC, public ui::TextFieldDelegate {
public:
    QPVSubAddServerIP();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void setNavControl(const std::shared_ptr<QPVAddAndDelectServerIp>& editor) { navcontrol = editor; }
    void setIPtag(int32_t tag) { IPtag = tag; }
    void GetText();
    // Whether the text is an address (tag 0) or a port (tag 1).
    static bool ConfigTheText(const std::string& text, int32_t tag);
    bool textFieldShouldReturn(ui::TextField&) override {
        GetText();
        return false;
    }

    std::shared_ptr<ui::TextField> iptext;
    int32_t IPtag = 0;
    std::shared_ptr<ui::Label> ipLable;
    std::shared_ptr<ui::Button> m_add;
    std::weak_ptr<QPVAddAndDelectServerIp> navcontrol;
};
