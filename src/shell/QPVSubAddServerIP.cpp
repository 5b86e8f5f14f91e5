/*
 * Takes one server address or port from the user and passes it to the editor set with
 * setNavControl. The kind has to be set with setIPtag before the view loads, because viewDidLoad
 * picks the label and the title from it. The button and the Return key both end in GetText, which
 * hands the text over and leaves the screen unless the editor refuses it.
 */
#include "shell/QPVSubAddServerIP.h"

#include "base/QPVCGColor.h"
#include "platform/ui/NavigationController.h"
#include "shell/QPVAddAndDelectServerIp.h"
#include "shell/QPVServerSettingViewController.h"
#include "shell/QPVTheme.h"
#include "shell/QPVUIBaseStyle.h"

QPVSubAddServerIP::QPVSubAddServerIP() : QPVUIBaseTitleVC(std::string("QPVSubAddServerIP")) {}

void QPVSubAddServerIP::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    ipLable = std::make_shared<ui::Label>(ui::Rect(20, 30, 280, 30));
    ipLable->setFont(gfx::Font::boldSystemFont(18));
    v->addSubview(ipLable);
    iptext = std::make_shared<ui::TextField>(ui::Rect(20, 70, 280, 40));
    iptext->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    iptext->setBackgroundColor(gfx::Color::white());
    iptext->setReturnKeyType(ui::ReturnKeyType::Done);
    iptext->setDelegate(this);
    v->addSubview(iptext);
    m_add = std::make_shared<ui::Button>(ui::Rect(110, 130, 100, 40));
    m_add->setTitle("确定");
    m_add->setTitleColor(gfx::Color::white());
    m_add->setBackgroundColor(colorByCOLORREF(0x3A6FB0));
    m_add->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { GetText(); });
    v->addSubview(m_add);
    setView(v);
}

void QPVSubAddServerIP::viewDidLoad() {
    view()->setBackgroundColor(colorByCOLORREF(QPVIsBlackTheme() ? 0x1D1D1D : 0xF5F5F5));
    ipLable->setTextColor(colorByCOLORREF(QPVIsBlackTheme() ? 0xCCCCCC : 0x0A0A0A));
    ipLable->setText(IPtag == 0 ? "添加服务器地址:" : "添加端口地址:");
    setTitle(IPtag == 0 ? "添加服务器" : "添加端口");
    iptext->setFont(gfx::Font::systemFont(24));
    iptext->setTextColor(gfx::Color::black());
    QPVUIBaseTitleVC::viewDidLoad();
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVSubAddServerIP::viewWillAppear(bool animated) {
    QPVUIBaseTitleVC::viewWillAppear(animated);
    // Empties the field at each appearance, so text left from an earlier visit is not handed over
    // again.
    iptext->setText(std::string());
}

void QPVSubAddServerIP::viewDidAppear(bool animated) {
    QPVUIBaseTitleVC::viewDidAppear(animated);
    iptext->becomeFirstResponder();
}

// Tag 0 checks for an address; any other value, not just 1, checks for a port.
bool QPVSubAddServerIP::ConfigTheText(const std::string& text, int32_t tag) {
    return tag == 0 ? QPVServerSettingViewController::IsValidAddress(text)
                    : QPVServerSettingViewController::IsValidPort(text);
}

// Empty text or a single space adds nothing and just closes the screen. If the editor is already
// gone, its weak pointer locks to null, the text is dropped and the screen closes as well.
void QPVSubAddServerIP::GetText() {
    const std::string text = iptext->text();
    if (!text.empty() && text != " ") {
        auto editor = navcontrol.lock();
        // A text that is no address or port stays for the user to mend.
        if (editor && !editor->AddIptoArray(text, IPtag))
            return;
    }
    iptext->resignFirstResponder();
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(false);
}
