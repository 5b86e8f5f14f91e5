/*
 * Runs the password-change page: builds the form, checks the input, packs a request and acts on
 * the server's reply. The chosen kind in m_nPWType drives both the wording of the fields and the
 * request flags. OnChangePW keeps the new password in m_newPW and the kind in m_nSentType, because
 * the fields and the choice may differ by the time OnTradeReply runs. A successful reply hands the
 * new password to whoever uses it next, then the fields and m_newPW are emptied. Working copies of
 * both passwords are wiped as soon as they have been used.
 */
#include "screens/trade/QPVChangePWViewController.h"

#include <cstdlib>

#include "base/QPVCGColor.h"
#include "base/QPVCSystermConfig.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QWCallServiceDelegate.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Toolbar.h"

QPVChangePWViewController::QPVChangePWViewController(std::string nibName)
    : QPVTradeViewController(std::move(nibName)) {}

QPVChangePWViewController::~QPVChangePWViewController() = default;

// Kinds 1 and 2 combine a market bit with a kind bit; kinds 0 and 3 ignore the market. With the
// default market 0x1000, kind 1 gives 0x100 | 2 = 0x102; with market 0x4000, kind 2 gives 0x200 |
// 1 = 0x201. An unknown kind yields 0.
int32_t QPVChangePWViewController::FlagsFor(int32_t kind, uint16_t market) {
    const int32_t m = market == 0x4000 ? 0x200 : 0x100;
    switch (kind) {
    case 0:
        return 0xFF00;
    case 1:
        return m | 2;
    case 2:
        return m | 1;
    case 3:
        return 4;
    default:
        return 0;
    }
}

void QPVChangePWViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    setView(v);
    lbPWType = std::make_shared<ui::Label>();
    lbOldPW = std::make_shared<ui::Label>();
    lbNewPW = std::make_shared<ui::Label>();
    lbAgain = std::make_shared<ui::Label>();
    tfPWType = QPVUiBaseTextField::make({});
    tfOldPW = QPVUiBaseTextField::make({});
    tfNewPW = QPVUiBaseTextField::make({});
    tfAgain = QPVUiBaseTextField::make({});
    btnSelectPWType = std::make_shared<ui::Button>();
    v->addSubview(lbPWType);
    v->addSubview(tfPWType);
    v->addSubview(lbOldPW);
    v->addSubview(tfOldPW);
    v->addSubview(lbNewPW);
    v->addSubview(tfNewPW);
    v->addSubview(lbAgain);
    v->addSubview(tfAgain);
    // Added last so that it lies above tfPWType, whose frame it is given in viewDidLoad.
    v->addSubview(btnSelectPWType);
}

void QPVChangePWViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    tfPWType->setHaveLeft(25);
    for (auto* f : {tfOldPW.get(), tfNewPW.get(), tfAgain.get()}) {
        f->setHaveRight(20);
        f->setSecureTextEntry(true);
        f->setKeyboardType(ui::KeyboardType::PhonePad);
    }
    tfOldPW->setPlaceholder("旧的密码");
    tfNewPW->setPlaceholder("新的密码");
    tfAgain->setPlaceholder("确认密码");
    for (auto* f : {tfPWType.get(), tfOldPW.get(), tfNewPW.get(), tfAgain.get()})
        f->setPlaceholderAlignment(1);
    tfNewPW->setPlaceholderColor(0x3B79ED);
    tfAgain->setPlaceholderColor(0x3B79ED);
    // The kind is only picked, never typed: the field stays disabled and the button over it takes
    // the tap.
    tfPWType->setEnabled(false);
    btnSelectPWType->addTarget(ui::ControlEventTouchUpInside,
                               [this](ui::Control&, const ui::Event*) { showSelectPWType(); });
    // The two lists run in parallel, text and kind number at the same index. Kind 0 leaves them
    // empty, so OnComboxSel then rejects every index and the kind cannot be changed.
    if (m_nPWType != 0) {
        pickerDataPWType = {"交易密码", "资金密码", "服务密码"};
        ayDataPWType = {"1", "2", "3"};
        // Selecting the first entry through the normal handler brings m_nPWType, the index and the
        // wording into step before the user touches anything.
        OnComboxSel(0, 0, pickerDataPWType[0]);
    }
    ChangeTitle();
    for (auto* f : {tfPWType.get(), tfOldPW.get(), tfNewPW.get(), tfAgain.get()})
        f->SetBackgroundState(true);
    view()->setBackgroundColor(colorByCOLORREF(g_nQPVBlackTitle == 1 ? 0x1D1D1D : 0xF5F5F5));
    int32_t top = m_bIsWhite ? 20 : 0;
    QPVUIBaseStyle::initQPVUIBaseCellSection(view().get(), "修改密码", &top);
    if (m_bIsWhite)
        top += 20;
    // Each call returns the top for the next row, so the order of these calls is the order on
    // screen.
    top = QPVUIBaseStyle::SetDialogTableCell(view().get(), top, 32, lbPWType.get(), tfPWType.get());
    // Must follow the row's layout, since it copies the frame the field has at that moment.
    btnSelectPWType->setFrame(tfPWType->frame());
    top = QPVUIBaseStyle::SetDialogTableCell(view().get(), top, 33, lbOldPW.get(), tfOldPW.get());
    top = QPVUIBaseStyle::SetDialogTableCell(view().get(), top, 33, lbNewPW.get(), tfNewPW.get());
    QPVUIBaseStyle::SetDialogTableCell(view().get(), top, 34, lbAgain.get(), tfAgain.get());
    for (auto* l : {lbPWType.get(), lbOldPW.get(), lbNewPW.get(), lbAgain.get()})
        l->setHidden(true); // the placeholders name the fields
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("确定", 1, [this] { OnChangePW(); })});
    view()->addSubview(toolBar);
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVChangePWViewController::viewDidDisappear(bool animated) {
    EmptyPasswords();
    QPVTradeViewController::viewDidDisappear(animated);
}

// Also drops the pending m_newPW, so a successful reply that comes later has no password to hand
// on. The null checks allow a call before loadView has made the fields.
void QPVChangePWViewController::EmptyPasswords() {
    for (auto* f : {tfOldPW.get(), tfNewPW.get(), tfAgain.get()})
        if (f)
            f->setText("");
    m_newPW.Clear();
}

void QPVChangePWViewController::OnTradeLoginFell() { EmptyPasswords(); }

// tfPWType is left out because it stays disabled in either state.
void QPVChangePWViewController::LockInterface(bool enabled) {
    if (btnSelectPWType)
        btnSelectPWType->setEnabled(enabled);
    for (auto* f : {tfOldPW.get(), tfNewPW.get(), tfAgain.get()})
        if (f)
            f->setEnabled(enabled);
}

void QPVChangePWViewController::showSelectPWType() {
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->SetCombox(0, pickerDataPWType, m_nPWTypeIndex);
    c->setDelegate(this);
    c->setTitle("修改密码类型");
    view()->addSubview(c);
    // Puts the keyboard away so that it does not compete with the picker.
    for (auto* f : {tfOldPW.get(), tfNewPW.get(), tfAgain.get()})
        f->resignFirstResponder();
}

// The list's number is ignored because this page opens just one. The index is checked against the
// kind numbers before use: nSel 1 reads "2", so m_nPWType becomes 2 and the fund wording appears.
void QPVChangePWViewController::OnComboxSel(uint32_t, int32_t nSel, const std::string& nsText) {
    if (nSel < 0 || static_cast<std::size_t>(nSel) >= ayDataPWType.size())
        return;
    m_nPWType = static_cast<int32_t>(std::strtol(ayDataPWType[static_cast<std::size_t>(nSel)].c_str(), nullptr, 10));
    m_nPWTypeIndex = nSel;
    tfPWType->setPlaceholder(nsText);
    ChangeTitle();
}

// Puts the kind's word into all three prompts: kind 2 turns the first into "旧的资金密码". Kind 0 has
// two possible words, chosen by the configuration's m_nApplyCode. An unknown kind leaves the
// wording as it was.
void QPVChangePWViewController::ChangeTitle() {
    const char* word = nullptr;
    switch (m_nPWType) {
    case 0:
        word = g_pSystermConfig && g_pSystermConfig->m_nApplyCode == 1 ? "通信" : "注册";
        break;
    case 1:
        word = "交易";
        break;
    case 2:
        word = "资金";
        break;
    case 3:
        word = "服务";
        break;
    default:
        return;
    }
    const std::string w(word);
    tfOldPW->setPlaceholder("旧的" + w + "密码");
    lbOldPW->setText("旧的" + w + "密码");
    tfNewPW->setPlaceholder("新的" + w + "密码");
    lbNewPW->setText("新的" + w + "密码");
    tfAgain->setPlaceholder("确认" + w + "密码");
    lbAgain->setText("确认" + w + "密码");
}

// The checks run from the top field down, so the message concerns the first field that needs
// attention. The two new entries are compared only once both are known to be filled.
std::string QPVChangePWViewController::CheckInputPW() const {
    if (tfOldPW->text().empty())
        return "请输入旧密码！";
    if (tfNewPW->text().empty())
        return "请输入新密码！";
    if (tfAgain->text().empty())
        return "请输入确认密码！";
    if (tfAgain->text() != tfNewPW->text())
        return "确认密码和新密码必须相同！";
    return {};
}

void QPVChangePWViewController::OnChangePW() {
    if (const std::string msg = CheckInputPW(); !msg.empty()) {
        VraMsgBox(msg.c_str());
        return;
    }
    ChangePWData d;
    d.m_nKey = Key();
    d.m_nFlags = FlagsFor(m_nPWType, m_nMarket);
    std::string oldPW = tfOldPW->text();
    std::string newPW = tfNewPW->text();
    // Both copies must succeed before m_newPW is set; a failure on the old password skips the new
    // one.
    const bool ok = QPVCopyField(d.m_strOldPwd, oldPW) && QPVCopyField(d.m_strNewPwd, newPW);
    if (ok)
        m_newPW.Set(newPW);
    // Wiped before the result is tested, so the local copies are cleared on the failure path too.
    QPVWipeString(oldPW);
    QPVWipeString(newPW);
    if (!ok) {
        QPVWipeBytes(&d, sizeof d);
        VraMsgBox("密码无效，请重新输入。");
        return;
    }
    // Clears what an earlier attempt left in the buffer before the new request is written.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = QPVExchangeDealRequest::GetChangePWData(&d, &m_strSending);
    QPVWipeBytes(&d, sizeof d);
    // No request was built, so nothing will be answered and the pending password must not linger.
    if (n <= 0) {
        m_newPW.Clear();
        VraMsgBox("密码无效，请重新输入。");
        return;
    }
    // Fixed before sending: OnTradeReply goes by the kind that was sent, not by a kind picked
    // since.
    m_nSentType = m_nPWType;
    SendWhenReady();
}

// A negative error number means the change was refused: the pending password is dropped but the
// typed fields stay for another try. Returns 0 then, 1 on success.
int QPVChangePWViewController::OnTradeReply(QPVCJyDataParse& parse) {
    OnRecvDataState();
    if (parse.GetErrorNo() < 0) {
        m_newPW.Clear();
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        if (QPVExchangeDealRequest::IsExitError(parse.GetErrorNo()))
            OnNeedLoginout(1);
        return 0;
    }
    // A successful answer may carry a message too, so it is shown before the new password is put
    // to use.
    if (const char* m = parse.GetErrorMessage())
        VraMsgBox(m);
    // Only kinds 1 and 3 have a holder to update here; for kinds 0 and 2 the new password is
    // simply discarded below.
    if (!m_newPW.IsEmpty()) {
        if (m_nSentType == 1)
            g_nsJyCurAccountPW.Set(m_newPW.Get()); // later requests carry the new one
        else if (m_nSentType == 3 && g_qwDelegate) {
            std::string pw(m_newPW.Get());
            QWCallServiceDelegate::Params params{{"SercicePW", {pw}}};
            g_qwDelegate->callback(this, params);
            // The callback has to be done with the parameters when it returns, since both copies
            // are wiped right after.
            QPVWipeString(params["SercicePW"][0]);
            QPVWipeString(pw);
        }
    }
    m_nSentType = -1;
    EmptyPasswords();
    return 1;
}
