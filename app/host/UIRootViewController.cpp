/*
 * Shows a form of test values and starts the service from it. viewDidLoad lays out the controls
 * and fills them from the launcher file; SelectAction opens a sheet with a picker over
 * m_pickerData, and the chosen title lands in m_Text. CallHqView takes the function number back
 * out of that text, so the text field, not the selected index, decides what is started. The
 * service object, window and navigation controller belong to the app delegate, which is held here
 * as a plain pointer and has to outlive this controller.
 */
#include "host/UIRootViewController.h"

#include "host/bench9AppDelegate.h"
#include "shell/QPVConsole.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"

namespace {
// Places the caption and its field on one row at height y. The parent view and the caller's member
// share the returned field.
std::shared_ptr<ui::TextField> field(ui::View& parent, float y, const std::string& caption, bool secure) {
    auto label = std::make_shared<ui::Label>(ui::Rect(16, y, 90, 30));
    label->setText(caption);
    label->setTextColor(gfx::Color::white());
    label->setFont(gfx::Font::systemFont(15));
    parent.addSubview(label);
    auto f = std::make_shared<ui::TextField>(ui::Rect(110, y, 190, 30));
    f->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    f->setSecureTextEntry(secure);
    parent.addSubview(f);
    return f;
}

std::shared_ptr<ui::Button> button(ui::View& parent, const ui::Rect& frame, const std::string& title) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    b->setFrame(frame);
    b->setTitle(title);
    parent.addSubview(b);
    return b;
}
} // namespace

UIRootViewController::UIRootViewController(bench9AppDelegate* app) : m_app(app) { setTitle("测试入口"); }

UIRootViewController::~UIRootViewController() = default;

void UIRootViewController::loadView() {
    auto v = std::make_shared<UIRootView>(defaultViewFrame());
    v->setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    setView(v);
}

void UIRootViewController::viewDidLoad() {
    ui::View& v = *view();
    m_Text = field(v, 16, "功能", false);
    // Narrower than the usual 190, so that it ends at 250 and leaves room for the button at 254.
    m_Text->setFrame(ui::Rect(110, 16, 140, 30));
    m_btnSelect = button(v, ui::Rect(254, 16, 50, 30), "选择");
    // The handler captures a plain this, so the button must not fire once the controller is gone.
    m_btnSelect->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { SelectAction(); });
    auto themeLabel = std::make_shared<ui::Label>(ui::Rect(16, 56, 90, 30));
    themeLabel->setText("黑色标题");
    themeLabel->setTextColor(gfx::Color::white());
    themeLabel->setFont(gfx::Font::systemFont(15));
    v.addSubview(themeLabel);
    m_BlackTitle = CUCustomSwitch::make(ui::Rect(110, 56, 94, 27));
    m_BlackTitle->setOn(true);
    v.addSubview(m_BlackTitle);
    m_AccountText = field(v, 96, "交易账号", false);
    m_AccountCard = field(v, 136, "证件号码", true);
    m_AccountPW = field(v, 176, "查询密码", true);
    m_AccountType = field(v, 216, "账号类型", false);
    m_btn = button(v, ui::Rect(110, 266, 100, 36), "启动");
    m_btn->addTarget(ui::ControlEventTouchUpInside, [this](ui::Control&, const ui::Event*) { CallHqView(); });

    LauncherValues values;
    // The fields must exist by now, as the values are written straight into them.
    LoadLauncherValues(LauncherFilePath(), values);
    m_AccountText->setText(values.account);
    m_AccountCard->setText(values.card);
    m_AccountPW->setText(std::string(values.password.Get()));
    m_AccountType->setText(values.type);
    GetPickerData();
}

void UIRootViewController::GetPickerData() {
    // Each entry has to begin with its four-digit number, because CallHqView cuts the number out
    // of the title. The order is free: no code here maps a row index to a function.
    m_pickerData = {"3410-大盘走势",         "3453-场外基金",         "3701-委托交易",
                    "3404-我的自选",         "3703-柯翎理财",         "3411-综合排名",
                    "3408-个股查询",         "3702-银证转帐",         "3430-行情系统设置",
                    "3431-服务器地址设置",   "3401-查询股票信息",     "3831-密码修改",
                    "3834-个人普通信息修改", "3829-交割单业务",       "4018-柯翎账户查询",
                    "4019-柯翎理财查询密码修改", "4065-柯翎理财分红方式设置", "4017-柯翎理财净值短信订阅",
                    "4013-场外基金开户",     "4014-场外基金登记",     "4015-基金分红方式修改",
                    "4011-基金资产查询",     "3801-交易登录",         "4051-柯翎理财认购",
                    "4052-柯翎理财申购",     "4053-柯翎理财赎回",     "3429-系统配置"};
}

void UIRootViewController::SelectAction() {
    // Built on first use and kept; later calls only show the same sheet again.
    if (!m_baseSheet) {
        m_baseSheet = std::make_shared<ui::ActionSheet>("选择测试功能", this);
        // Four untitled buttons take the indices 0 to 3, which makes the confirm button 4 and the
        // cancel button 5. clickedButtonAtIndex tests for that 4, so adding or removing a button
        // here means changing it there.
        for (int i = 0; i < 4; ++i)
            m_baseSheet->addButtonWithTitle("");
        m_baseSheet->addButtonWithTitle("确定");
        m_baseSheet->setCancelButtonIndex(m_baseSheet->addButtonWithTitle("取消"));
        m_PickerView = std::make_shared<ui::PickerView>(ui::Rect(0, 33, 320, 220));
        m_PickerView->setDataSource(this);
        m_PickerView->setDelegate(this);
        m_PickerView->setShowsSelectionIndicator(true);
        m_baseSheet->addSubview(m_PickerView);
    }
    m_baseSheet->showInView(view().get());
}

int UIRootViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }
int UIRootViewController::numberOfRowsInComponent(ui::PickerView&, int) {
    return static_cast<int>(m_pickerData.size());
}
std::string UIRootViewController::titleForRow(ui::PickerView&, int row, int) {
    // An index outside the list, such as the -1 of "nothing selected", gives an empty title.
    return row >= 0 && row < static_cast<int>(m_pickerData.size()) ? m_pickerData[static_cast<std::size_t>(row)]
                                                                    : std::string();
}

// Writes the title as soon as a row is selected, so cancelling the sheet afterwards does not bring
// the earlier text back.
void UIRootViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
    m_nSelectIndex = row;
    m_Text->setText(titleForRow(picker, row, component));
}

void UIRootViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    (void)sheet;
    if (buttonIndex != 4)
        return;
    // Asks the picker again, because didSelectRow has not run if the sheet is confirmed without
    // turning the wheel.
    m_nSelectIndex = m_PickerView ? m_PickerView->selectedRowInComponent(0) : -1;
    m_Text->setText(m_PickerView ? titleForRow(*m_PickerView, m_nSelectIndex, 0) : std::string());
}

int UIRootViewController::CallHqView() {
    if (!m_app)
        return -1;
    // Makes a new service object if the delegate no longer holds one.
    if (!m_app->QpvObj)
        m_app->QpvObj = std::make_unique<QPVAppObj>();
    const std::string text = m_Text ? m_Text->text() : std::string();
    // The function number is the text's first four characters.
    if (text.size() <= 3)
        return -1;
    // Counted in bytes, which is enough for the leading ASCII digits: "3453-场外基金" gives "3453".
    // Typed text is not checked for digits.
    std::string function = text.substr(0, 4);
    // Values are told apart by their position within a key, so their order matters. The cast
    // stores the delegate under its callback interface type and not as a bench9AppDelegate
    // pointer.
    QPVLaunchDict dict = {
        {"APP", {m_app->window, m_app->nav, static_cast<QWCallServiceDelegate*>(m_app), function}},
        {"StockInfo", {std::string("600000"), std::string("SH")}},
        {"BlackTitle", {std::string(m_BlackTitle && m_BlackTitle->isOn() ? "1" : "0")}},
        {"JYACCOUNT", {m_AccountText->text()}},
        {"ZJACCOUNT", {m_AccountCard->text(), m_AccountPW->text(), m_AccountType->text()}},
    };
    int result = m_app->QpvObj->callService(&dict, this);
    // The dictionary held the password: wipe its copy.
    if (auto* pw = std::get_if<std::string>(&dict.back().second[1]))
        QPVWipeString(*pw);
    QPVConsoleF("%d", result);
    return result;
}

int UIRootViewController::callback(const void* sender, const Params& params) {
    (void)sender;
    return QWHandleServiceCallback(&params);
}
