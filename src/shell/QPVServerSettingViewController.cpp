/*
 * Builds and runs the form where the user switches between the configured servers and a choice of
 * their own, then reconnects the trading and quote channels. viewDidLoad loads the saved
 * selection, fills the four strings from the connection globals or from the server lists, and puts
 * them in the fields. A pick from a list or a flip of the switch changes the shared globals at
 * once, while doOk checks the fields, stores the selection and reconnects. The stored selection
 * and the combo ids 0 to 3 share one order: trading address, quote address, trading port, quote
 * port.
 */
#include "shell/QPVServerSettingViewController.h"

#include "base/QPVCGColor.h"
#include "base/QPVCSystermConfig.h"
#include "base/QPVCommGlobals.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "comm/QPVServerListDeal.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "shell/QPVAddAndDelectServerIp.h"
#include "shell/QPVConsole.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUINavgationbarView.h"

#include <cstdlib>

namespace {

const gfx::Color kLabelColour = colorByCOLORREF(0x0A0A0A);

// Text that does not start with a number gives 0, which as an index means the first entry. doOk
// also uses it for ports, after IsValidPort has passed them.
int32_t toIndex(const std::string& s) {
    return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10));
}

// A null or empty buffer gives "", which GetInterfaceData takes as its cue to use the configured
// address.
std::string textOf(const std::unique_ptr<QPVCHqDataBuffer>& b) {
    return b && !b->IsEmpty() ? b->GetNsString() : std::string();
}

// An index outside its list (negative ones too) becomes 0.
void clampIndex(int32_t& index, std::size_t count) {
    // The cast turns -1 into 4294967295, so one comparison catches both ends. With a count of 0
    // the result 0 is still outside the list, so readers of the index must check the bound again.
    if (static_cast<uint32_t>(index) >= count)
        index = 0;
}

} // namespace

bool QPVServerSettingViewController::IsValidAddress(const std::string& text) {
    if (text.empty() || text.size() > 255)
        return false;
    // The loop variable is unsigned so that bytes from 0x80 up do not compare as negative and fall
    // under the 0x20 limit.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool QPVServerSettingViewController::IsValidPort(const std::string& text) {
    // Five digits are enough for 65535, and the cap keeps strtol far from overflow.
    if (text.empty() || text.size() > 5)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    const long n = std::strtol(text.c_str(), nullptr, 10);
    // Leading zeros pass, so "00080" counts as 80; "0" and "65536" are refused here.
    return n >= 1 && n <= 65535;
}

QPVServerSettingViewController::QPVServerSettingViewController(std::string nibName)
    : QPVUIBaseTitleVC(std::move(nibName)) {}

QPVServerSettingViewController::~QPVServerSettingViewController() = default;

// Adds one label, field and list button at height y, returning the field and handing the button
// back through picker. The columns follow one another: the label ends at 16 + 84 = 100 where the
// field starts, and the field ends at 270, 4 before the button.
std::shared_ptr<ui::TextField> QPVServerSettingViewController::makeRow(const char* title, float y,
                                                                       std::shared_ptr<ui::Button>& picker) {
    auto label = std::make_shared<ui::Label>(ui::Rect(16, y, 84, 31));
    label->setText(title);
    label->setFont(gfx::Font::boldSystemFont(16));
    view()->addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(100, y, 170, 31));
    view()->addSubview(field);
    picker = std::make_shared<ui::Button>(ui::Rect(274, y, 31, 31));
    picker->setImage(gfx::Image::named("QPVTradeValueDown.png"), ui::ControlStateNormal);
    picker->setImage(gfx::Image::named("QPVTradeValueDown1.png"), ui::ControlStateHighlighted);
    view()->addSubview(picker);
    return field;
}

void QPVServerSettingViewController::loadView() {
    // The screen's layout (its interface file in the original) in code.
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    v->setBackgroundColor(colorByCOLORREF(0xF5F5F5));
    // makeRow adds its controls through view(), so v has to be set before the first row is made.
    setView(v);
    auto usedLabel = std::make_shared<ui::Label>(ui::Rect(16, 20, 170, 38));
    usedLabel->setText("使用自定义服务器");
    usedLabel->setFont(gfx::Font::boldSystemFont(16));
    v->addSubview(usedLabel);
    Is_used = CUCustomSwitch::make(ui::Rect(190, 20, 115, 38));
    v->addSubview(Is_used);
    // The rows lie 46 apart (76, 122, 168, 214); each call also fills the button member that
    // viewDidLoad later wires up.
    m_jiaoyiIP = makeRow("交易地址", 76, m_Button_jiaoyi);
    m_hangqingIP = makeRow("行情地址", 122, m_Button_hangqing);
    m_jiaoyiDuanKou = makeRow("交易端口", 168, m_JYduankou);
    m_hangqingDuanKou = makeRow("行情端口", 214, m_HQduankou);
    auto modifyLabel = std::make_shared<ui::Label>(ui::Rect(16, 278, 190, 32));
    modifyLabel->setText("增减服务器及端口");
    modifyLabel->setFont(gfx::Font::boldSystemFont(16));
    v->addSubview(modifyLabel);
    m_Modify = std::make_shared<ui::Button>(ui::Rect(214, 276, 90, 36));
    v->addSubview(m_Modify);
    m_ok = std::make_shared<ui::Button>(ui::Rect(60, 330, 90, 36));
    m_return = std::make_shared<ui::Button>(ui::Rect(170, 330, 90, 36));
    v->addSubview(m_ok);
    v->addSubview(m_return);
}

void QPVServerSettingViewController::viewDidLoad() {
    QPVUIBaseTitleVC::viewDidLoad();
    // Empty strings make GetInterfaceData go by the saved indexes when the own servers are on, as
    // there is no earlier value to look up.
    HQIp.clear();
    JYIp.clear();
    HQPort.clear();
    JYPort.clear();
    DoUsed = g_nOpenSelect != 0;
    Is_used->setOn(DoUsed);
    Is_used->setOnText("ON");
    Is_used->setOffText("OFF");
    Is_used->setTextColor(gfx::Color::white());
    Is_used->setSliderTextColor(gfx::Color::clear());
    // The handler takes a raw pointer; a captured shared_ptr would make the switch keep itself
    // alive through its own target.
    CUCustomSwitch* sw = Is_used.get();
    Is_used->addTarget(ui::ControlEventValueChanged,
                       [this, sw](ui::Control&, const ui::Event*) { OnSwitchChange(sw); });

    // The order matters: the saved indexes are loaded first, then turned into the four strings,
    // and only then shown in the fields.
    GetInitData();
    GetInterfaceData();
    SetInterfaceData();

    for (auto* f : {m_jiaoyiIP.get(), m_hangqingIP.get(), m_jiaoyiDuanKou.get(), m_hangqingDuanKou.get()}) {
        f->setFont(gfx::Font::systemFont(16));
        f->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    }
    auto on = [](const std::shared_ptr<ui::Button>& b, std::function<void()> fn) {
        b->addTarget(ui::ControlEventTouchUpInside,
                     [fn = std::move(fn)](ui::Control&, const ui::Event*) { fn(); });
    };
    on(m_Button_jiaoyi, [this] { clickOnjiaoyi(); });
    on(m_Button_hangqing, [this] { clickOnhangqing(); });
    on(m_HQduankou, [this] { clickOnHQduankou(); });
    on(m_JYduankou, [this] { clickOnJYduankou(); });
    on(m_ok, [this] { doOk(); });
    on(m_return, [this] { doReturn(); });
    on(m_Modify, [this] { addAndDelectIp(); });
    m_Modify->setImage(gfx::Image::named("QPVServerSettingModify.png"), ui::ControlStateNormal);
    m_Modify->setImage(gfx::Image::named("QPVServerSettingModify1.png"), ui::ControlStateHighlighted);
    // The toolbar's button runs the same doOk, so these two stay wired but out of sight.
    m_ok->setHidden(true);
    m_return->setHidden(true);

    createToolbar();
    // Only direct subviews are visited, so the title labels get the colour and labels nested
    // inside other controls keep theirs.
    for (const auto& sub : view()->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()))
            label->setTextColor(kLabelColour);
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVServerSettingViewController::createToolbar() {
    // 372 + 44 = 416, so the bar sits on the bottom edge of the view made in loadView.
    m_toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    m_toolbar->setBarStyle(ui::BarStyle::Black);
    m_toolbar->setTag(-1);
    m_toolbar->setItems({QPVBarButtonItem::make("确定", 1, [this] { doOk(); })});
    view()->addSubview(m_toolbar);
}

void QPVServerSettingViewController::GetInitData() {
    if (!g_pServerInfo)
        return;
    QPVServerListDeal::StringList list = g_pServerInfo->GetSelectListByPlist();
    // A stored selection with fewer than four entries is replaced as a whole and written back, so
    // the four reads below stay in range. The default picks the first address for both channels,
    // the first port for trading and the second for quotes.
    if (list.size() < 4) {
        list = {"0", "0", "0", "1"};
        g_pServerInfo->SetSelectListByPlist(&list, nullptr);
    }
    g_nFixJYAddrIndex = toIndex(list[0]);
    g_nFixHQAddrIndex = toIndex(list[1]);
    g_nFixJYPortIndex = toIndex(list[2]);
    g_nFixHQPortIndex = toIndex(list[3]);
}

// Fills the four strings. With the switch off they come from the current connections and ports.
// With it on, each string is looked up in the own lists and its index follows; a string that
// cannot be placed is replaced by the entry its index points to.
void QPVServerSettingViewController::GetInterfaceData() {
    if (g_nOpenSelect == 0) {
        const std::string fallback = g_pSystermConfig && !g_pSystermConfig->m_strDefURLSTR.IsEmpty()
                                         ? g_pSystermConfig->m_strDefURLSTR.GetNsString()
                                         : std::string();
        JYIp = textOf(g_curJYConnect);
        if (JYIp.empty())
            JYIp = fallback;
        HQIp = textOf(g_curHQConnect);
        if (HQIp.empty())
            HQIp = fallback;
        HQPort = std::to_string(g_nHQPort);
        JYPort = std::to_string(g_nJYPort);
        return;
    }
    if (!g_pServerInfo)
        return;
    QPVServerListDeal::StringList addrs = g_pServerInfo->InitDefaultAddr(false);
    QPVServerListDeal::StringList ports = g_pServerInfo->InitDefaultPort(false);
    // Both addresses index the same list, and so do both ports; the indexes are brought into range
    // before they serve as the fallback for values not found.
    clampIndex(g_nFixJYAddrIndex, addrs.size());
    clampIndex(g_nFixHQAddrIndex, addrs.size());
    clampIndex(g_nFixJYPortIndex, ports.size());
    clampIndex(g_nFixHQPortIndex, ports.size());
    bool changed = false;
    // A value found in the list moves the index to it, and a new one is appended: with three
    // entries it lands at index 3. Values of fewer than two characters are not appended and leave
    // the index alone, which is how the empty strings from viewDidLoad fall back to the saved
    // choice.
    auto place = [&changed](const std::string& value, QPVServerListDeal::StringList& list, int32_t& index) {
        const int found = QPVServerListDeal::FindStringByArray(list, value);
        if (found >= 0) {
            index = found;
        } else if (value.size() > 1) {
            list.push_back(value);
            index = static_cast<int32_t>(list.size()) - 1;
            changed = true;
        }
    };
    place(HQIp, addrs, g_nFixHQAddrIndex);
    place(JYIp, addrs, g_nFixJYAddrIndex);
    place(HQPort, ports, g_nFixHQPortIndex);
    place(JYPort, ports, g_nFixJYPortIndex);
    // Keeps the old string when the list is empty, since clampIndex then leaves index 0 with
    // nothing behind it.
    auto at = [](const QPVServerListDeal::StringList& list, int32_t i, const std::string& keep) {
        return static_cast<uint32_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : keep;
    };
    HQIp = at(addrs, g_nFixHQAddrIndex, HQIp);
    JYIp = at(addrs, g_nFixJYAddrIndex, JYIp);
    HQPort = at(ports, g_nFixHQPortIndex, HQPort);
    JYPort = at(ports, g_nFixJYPortIndex, JYPort);
    if (changed)
        g_pServerInfo->SetAddrPortListByPlist(&addrs, &ports);
}

void QPVServerSettingViewController::SetInterfaceData() {
    struct Pair {
        ui::TextField* field;
        const std::string* value;
    } pairs[] = {{m_hangqingIP.get(), &HQIp},
                 {m_jiaoyiIP.get(), &JYIp},
                 {m_hangqingDuanKou.get(), &HQPort},
                 {m_jiaoyiDuanKou.get(), &JYPort}};
    for (const Pair& p : pairs) {
        if (!p.field)
            continue;
        // Own values go in as real text, because doOk reads and checks the text of the fields and
        // not the strings.
        if (DoUsed) {
            p.field->setText(*p.value);
        } else {
            // The servers in use as grey hints.
            p.field->setText(std::string());
            p.field->setPlaceholder(*p.value);
        }
    }
}

void QPVServerSettingViewController::WriteData() {
    if (!g_pServerInfo)
        return;
    // Must keep the order GetInitData reads back: trading address, quote address, trading port,
    // quote port.
    QPVServerListDeal::StringList indexes = {
        std::to_string(g_nFixJYAddrIndex), std::to_string(g_nFixHQAddrIndex),
        std::to_string(g_nFixJYPortIndex), std::to_string(g_nFixHQPortIndex)};
    QPVServerListDeal::StringList open = {std::to_string(g_nOpenSelect)};
    g_pServerInfo->SetSelectListByPlist(&indexes, &open);
}

void QPVServerSettingViewController::OnSwitchChange(CUCustomSwitch* sender) {
    if (!sender)
        return;
    // g_nOpenSelect has to be set before GetInterfaceData, which picks its source by it. When the
    // switch goes on, the strings still hold the servers in use, so these are looked up in the own
    // lists and added if new.
    DoUsed = sender->isOn();
    g_nOpenSelect = DoUsed ? 1 : 0;
    GetInterfaceData();
    SetInterfaceData();
}

// Opens the chooser for one field: ids 0 and 1 show the address list, 2 and 3 the port list. It
// does nothing while the configured servers are in use.
void QPVServerSettingViewController::openList(uint32_t nID) {
    if (!DoUsed || !g_pServerInfo)
        return;
    const bool address = nID < 2;
    QPVServerListDeal::StringList list =
        address ? g_pServerInfo->InitDefaultAddr(false) : g_pServerInfo->InitDefaultPort(false);
    if (list.empty())
        return;
    // nID is used as a position here without a check, so callers must pass 0 to 3, as the clickOn
    // methods do. The order has to match the arrays in OnComboxSel.
    const int32_t indexes[] = {g_nFixJYAddrIndex, g_nFixHQAddrIndex, g_nFixJYPortIndex, g_nFixHQPortIndex};
    auto chooser = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    chooser->setDelegate(this);
    chooser->setTitle(address ? "服务器地址选择" : "端口地址选择");
    chooser->SetCombox(nID, list, indexes[nID]);
    view()->addSubview(chooser);
}

void QPVServerSettingViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel,
                                                 const std::string& nsText) {
    // The pick goes to the global index and the field only; storing it and reconnecting wait for
    // doOk. If the user then types over the field, the text wins, as doOk has it looked up again.
    int32_t* indexes[] = {&g_nFixJYAddrIndex, &g_nFixHQAddrIndex, &g_nFixJYPortIndex, &g_nFixHQPortIndex};
    ui::TextField* fields[] = {m_jiaoyiIP.get(), m_hangqingIP.get(), m_jiaoyiDuanKou.get(),
                               m_hangqingDuanKou.get()};
    if (nComboxID > 3)
        return;
    *indexes[nComboxID] = nSel;
    fields[nComboxID]->setText(nsText);
}

// Applies the form. Own values are checked first, so a bad field returns before the selection is
// stored or a channel touched. With the switch off there is nothing to check, and the configured
// ports and server are restored.
void QPVServerSettingViewController::doOk() {
    if (DoUsed) {
        // What is typed is checked before anything is saved or reconnected.
        for (auto* f : {m_jiaoyiIP.get(), m_hangqingIP.get()})
            if (!IsValidAddress(f->text())) {
                VraMsgBox(kBadAddress);
                return;
            }
        for (auto* f : {m_jiaoyiDuanKou.get(), m_hangqingDuanKou.get()})
            if (!IsValidPort(f->text())) {
                VraMsgBox(kBadPort);
                return;
            }
    }
    WriteData();
    if (DoUsed) {
        HQIp = m_hangqingIP->text();
        JYIp = m_jiaoyiIP->text();
        HQPort = m_hangqingDuanKou->text();
        JYPort = m_jiaoyiDuanKou->text();
        // The port globals must be set before the InitComm and InitExchangeComm calls below, which
        // are given them.
        g_nHQPort = toIndex(HQPort);
        g_nJYPort = toIndex(JYPort);
        QPVCCommDataManager::SetJYAddress(JYIp.c_str(), -1, true);
        QPVCCommDataManager::SetHQAddress(HQIp.c_str(), -1, true);
    } else {
        if (g_pSystermConfig) {
            g_nHQPort = g_pSystermConfig->m_nHQServerPort;
            g_nJYPort = g_pSystermConfig->m_nJYServerPort;
        }
        if (g_pServerInfo)
            g_pServerInfo->m_pSelect.clear();
        // Both channels get the same address here: the one GetConnectServer yields, or the
        // configured default when it yields none.
        QPVCHqDataBuffer server;
        QPVServerListDeal::GetConnectServer(0, &server);
        if (server.IsEmpty() && g_pSystermConfig)
            server.Copy(&g_pSystermConfig->m_strDefURLSTR);
        const std::string address = server.IsEmpty() ? std::string() : server.GetNsString();
        QPVCCommDataManager::SetJYAddress(address.c_str(), -1, true);
        QPVCCommDataManager::SetHQAddress(address.c_str(), -1, true);
    }
    QPVConsole("清空市场");
    QPVCCommDataManager::InitComm(nullptr, g_nHQPort, true);
    QPVCCommDataManager::InitExchangeComm(nullptr, g_nJYPort, true);
    // Run again so that typed values get an index. An address missing from a list of three is
    // appended as entry 3 and the index moves there, while the first WriteData stored the index
    // from before.
    GetInterfaceData();
    SetInterfaceData();
    // A typed server new to its list was selected just now: keep that choice too.
    WriteData();
}

void QPVServerSettingViewController::doReturn() {
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(false);
}

void QPVServerSettingViewController::addAndDelectIp() {
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<QPVAddAndDelectServerIp>(), false);
}
