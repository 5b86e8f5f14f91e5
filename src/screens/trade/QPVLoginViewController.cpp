/*
 * Runs the trading login dialog, from fetching the account list to delivering the message that was
 * waiting for the login. A request is built in m_strSending, goes out through SendWhenReady, and
 * its reply reaches OnTradeReply, which branches on the reply's kind. The account list, its count
 * and the picked index are globals that the methods share, so an account must have been listed and
 * picked before OnLogin sends anything. A successful login leads to OnOK, which closes the page
 * and sends the stored message.
 */
#include "screens/trade/QPVLoginViewController.h"

#include "base/QPVCGColor.h"

#include <cstring>

#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVServerListDeal.h"
#include "comm/QWCallServiceDelegate.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"
#include "widgets/NumberKeyboard.h"
#include "platform/ui/Application.h"

namespace {

// A missing column reads as an empty string, which lets ReadAccountList treat the fifth column as
// optional.
std::string cell(const QPVCJyDataParse::Row& row, std::size_t i) {
    return i < row.size() ? row[i].GetNsString() : std::string();
}

void showServerMessage(const QPVCJyDataParse& parse) {
    if (const char* msg = parse.GetErrorMessage())
        VraMsgBox(msg);
}

// The vector and its count are separate globals, so the index is tested against both, and the
// vector pointer against null, before a record is read.
bool inList(int32_t index) {
    return g_ZJAccountArray && index >= 0 && index < static_cast<int32_t>(g_ZJAccountArray->size()) &&
           index < g_ZjAccountArrayNum;
}

} // namespace

QPVLoginViewController::QPVLoginViewController(std::string nibName) : QPVTradeViewController(std::move(nibName)) {
    NumberKeyboard::releseKeyboard();
}

// m_LoginData holds the typed passwords while a login is being built, so it is also cleared when
// the page goes.
QPVLoginViewController::~QPVLoginViewController() { QPVWipeBytes(&m_LoginData, sizeof m_LoginData); }

// Stores the message to send once the login has succeeded. OnOK sends it after closing the page,
// OnCancel drops it, and kNoMsg stands for none.
void QPVLoginViewController::setMsgID(int32_t nMsg, const QPVMsgParam& wParam, std::uintptr_t lParam) {
    m_nMsgID = static_cast<uint32_t>(nMsg);
    m_pMsgInfo = wParam;
    m_lparam = lParam;
}

void QPVLoginViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    setView(v);
    lbAccount = std::make_shared<ui::Label>();
    
    lbPasswd = std::make_shared<ui::Label>();
    
    lbComPwd = std::make_shared<ui::Label>();
    
    tfAccount = QPVUiBaseTextField::make({});
    tfPasswd = QPVUiBaseTextField::make({});
    tfComPwd = QPVUiBaseTextField::make({});
    btnSelectAccount = std::make_shared<ui::Button>();
    btLogin = std::make_shared<ui::Button>();
    btCancel = std::make_shared<ui::Button>();
    btClear = std::make_shared<ui::Button>();

    v->addSubview(lbAccount);
    v->addSubview(tfAccount);
    v->addSubview(lbPasswd);
    v->addSubview(tfPasswd);
    v->addSubview(lbComPwd);
    v->addSubview(tfComPwd);
    v->addSubview(btnSelectAccount);
    // The communication-password row is reserved; the list decides whether it shows.
    int32_t top = 0;
    QPVUIBaseStyle::initQPVUIBaseCellSection(v.get(), "请输入交易密码及通信密码", &top);
    // top carries the position from one row helper to the next, so the order of these calls is the
    // order of the rows on the page.
    top = QPVUIBaseStyle::SetDialogTableCell(v.get(), top, 32, lbAccount.get(), tfAccount.get());
    top = QPVUIBaseStyle::SetDialogTableCell(v.get(), top, 33, lbPasswd.get(), tfPasswd.get());
    top = QPVUIBaseStyle::SetDialogTableCell(v.get(), top, 34, lbComPwd.get(), tfComPwd.get());
    // The button has the same frame as the account field and was added after it, so it lies on top
    // and takes the tap that opens the account list.
    btnSelectAccount->setFrame(tfAccount->frame());
    const float y = static_cast<float>(top) + 12;
    btLogin->setFrame(ui::Rect(20, y, 130, 40));
    btCancel->setFrame(ui::Rect(170, y, 130, 40));
    lbSaveAccount = std::make_shared<ui::Label>(ui::Rect(20, y + 56, 120, 30));
    lbSaveAccount->setText("保存账号");
    stSaveAccount = CUCustomSwitch::make(ui::Rect(130, y + 52, 170, 38));
    btClear->setFrame(ui::Rect(20, y + 104, 280, 40));
    for (auto& b : {btLogin, btCancel, btClear}) {
        // Dark titles: the dialog plate is light in both themes.
        b->setTitleColor(colorByCOLORREF(0x333333));
        b->setBackgroundImage(gfx::Image::named(QPVUIBaseStyle::kDialogButtonImage), ui::ControlStateNormal);
        v->addSubview(b);
    }
    btLogin->setTitle("登录");
    btCancel->setTitle("返回");
    btClear->setTitle("删除账号");
    v->addSubview(lbSaveAccount);
    v->addSubview(stSaveAccount);
}

void QPVLoginViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    tfAccount->setText("");
    tfAccount->setEnabled(false); // the account comes from the list only
    tfAccount->setPlaceholder("请选择客户号码");
    tfPasswd->setText("");
    tfPasswd->setSecureTextEntry(true);
    tfPasswd->setKeyboardType(ui::KeyboardType::PhonePad);
    tfPasswd->setHaveRight(20);
    tfPasswd->setPlaceholder("请输入交易密码");
    for (auto* f : {tfAccount.get(), tfPasswd.get()}) {
        f->setPlaceholderAlignment(0);
        f->setPlaceholderColor(0x646464);
        f->SetBackgroundState(true);
    }
    tfComPwd->setSecureTextEntry(true);
    tfComPwd->setKeyboardType(ui::KeyboardType::PhonePad);
    tfComPwd->setPlaceholder("请输入通信密码");
    tfComPwd->setFont(gfx::Font::systemFont(18));
    // The communication password stays hidden until OnSetPicker or OnComboxSel meets a record
    // whose flag is '1'. OnLogin sends an empty one while the field is hidden.
    tfComPwd->setHidden(true);
    lbComPwd->setHidden(true);
    stSaveAccount->setOnText("保存账号");
    stSaveAccount->setOffText("不保存");
    stSaveAccount->setTextColor(gfx::Color::white());
    stSaveAccount->setSliderTextColor(gfx::Color(0.83f, 0.83f, 0.83f, 1.0f));
    stSaveAccount->setOn(false);
    // Adapts a plain function to the button event, whose two arguments the handlers don't need.
    auto on = [](const std::shared_ptr<ui::Button>& b, std::function<void()> fn) {
        b->addTarget(ui::ControlEventTouchUpInside, [fn = std::move(fn)](ui::Control&, const ui::Event*) { fn(); });
    };
    on(btnSelectAccount, [this] { showAccounts(); });
    on(btLogin, [this] { doLogin(); });
    on(btCancel, [this] { OnReturnBack(); });
    on(btClear, [this] { OnDelAccount(); });
    CreateToolBar();
    QPVWipeBytes(&m_LoginData, sizeof m_LoginData);
    // This only prefills the text. OnLogin also needs g_AccountIndex to point into the list, and
    // OnSetPicker overwrites the text when a list arrives.
    if (!g_nsJyAccount.empty())
        tfAccount->setText(g_nsJyAccount);
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVLoginViewController::CreateToolBar() {
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    // Cancel has to stay the last item, because LockInterface leaves the last one enabled.
    toolBar->setItems({QPVBarButtonItem::make("登录", 1, [this] { OnLogin(); }),
                       QPVBarButtonItem::make("刷新", 3, [this] { OnReflush(); }),
                       QPVBarButtonItem::make("添加", 4, [this] { OnAddAccount(); }),
                       QPVBarButtonItem::make("删除", 5, [this] { OnDelAccount(); }),
                       QPVBarButtonItem::make("取消", 6, [this] { OnCancel(); })});
    view()->addSubview(toolBar);
}

void QPVLoginViewController::viewDidAppear(bool animated) {
    QPVTradeViewController::viewDidAppear(animated);
    // This runs each time the page appears, so the list is fetched again after the add-account
    // page has been closed.
    m_timers.once(0.5, [this] { OnReflush(); });
}

// true unlocks and false locks. The controls are tested because they do not exist before the view
// is loaded.
void QPVLoginViewController::LockInterface(bool enabled) {
    if (btnSelectAccount)
        btnSelectAccount->setEnabled(enabled);
    if (toolBar) {
        const auto& items = toolBar->items();
        // Writing i + 1 < size skips the last item and also copes with an empty toolbar, where
        // size - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            items[i]->setEnabled(enabled);
    }
    if (stSaveAccount)
        stSaveAccount->setEnabled(enabled);
}

void QPVLoginViewController::OnDealCancel() {
    QPVTradeViewController::OnDealCancel();
    // A cancelled request gets no reply to act on, so the controls locked for it are released
    // here.
    LockInterface(true);
}

void QPVLoginViewController::EmptyFields() {
    if (tfAccount)
        tfAccount->setText("");
    if (tfPasswd)
        tfPasswd->setText("");
    if (tfComPwd)
        tfComPwd->setText("");
}

// Clears the passwords but keeps the account, so the user only has to type the passwords again.
void QPVLoginViewController::OnTradeLoginFell() {
    if (tfPasswd)
        tfPasswd->setText("");
    if (tfComPwd)
        tfComPwd->setText("");
    QPVWipeBytes(&m_LoginData, sizeof m_LoginData);
}

// ---- account list

void QPVLoginViewController::OnReflush() {
    // The send buffer is shared by the page's requests, so it is wiped before a new one is built.
    // A result of zero or less means there is nothing to send.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (QPVExchangeDealRequest::GetAccount(Key(), &m_strSending) > 0)
        SendWhenReady();
}

// Replaces the global account list with the rows of the reply. An empty reply keeps the old list,
// and rows with fewer than four columns are skipped.
void QPVLoginViewController::ReadAccountList(const QPVCJyDataParse& parse) {
    showServerMessage(parse);
    if (parse.m_ayRetGrid.empty() || !g_ZJAccountArray)
        return;
    g_ZJAccountArray->clear();
    g_ZjAccountArrayNum = 0;
    for (const auto& row : parse.m_ayRetGrid) {
        if (row.size() <= 3)
            continue;
        AccountListRecord r;
        QPVCopyFieldCut(r.m_account, cell(row, 0));
        QPVCopyFieldCut(r.m_accountType, cell(row, 1));
        QPVCopyFieldCut(r.m_cellIndex, cell(row, 2));
        QPVCopyFieldCut(r.m_name, cell(row, 3));
        const std::string flag = cell(row, 4);
        // Only the first character of the flag counts, and a missing flag becomes 0, which later
        // reads as no communication password.
        r.m_cCommPwdFlag = flag.empty() ? 0 : flag[0];
        g_ZJAccountArray->push_back(r);
    }
    // The count is set after the records are in, and before OnSetPicker, which gives up when it is
    // below 1.
    g_ZjAccountArrayNum = static_cast<int32_t>(g_ZJAccountArray->size());
    OnSetPicker();
}

void QPVLoginViewController::OnSetPicker() {
    pickerData.clear();
    if (g_ZjAccountArrayNum < 1 || !g_ZJAccountArray)
        return;
    QPVCHqDataBuffer saved;
    // With 1 as its first argument the call fills the buffer with the remembered account;
    // elsewhere 0 is passed along with a filled buffer to store one.
    QPVServerListDeal::SaveAndLoadLoginAccount(1, 0, &saved);
    const std::string last = saved.IsEmpty() ? std::string() : saved.GetNsString();
    g_AccountIndex = -1;
    for (std::size_t i = 0; i < g_ZJAccountArray->size(); ++i) {
        const std::string acc = QPVFieldText((*g_ZJAccountArray)[i].m_account);
        pickerData.push_back(acc);
        // Finds the remembered account, ignoring ASCII case, so "ab12" matches "AB12". Lengths are
        // compared first because std::equal takes no end for the second range. The first match
        // wins, as the index is no longer negative afterwards.
        if (g_AccountIndex < 0 && !last.empty() && acc.size() == last.size() &&
            std::equal(acc.begin(), acc.end(), last.begin(), [](char a, char b) {
                auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
                return lower(a) == lower(b);
            }))
            g_AccountIndex = static_cast<int32_t>(i);
    }
    // No remembered account, or one that has left the list, falls back to the first record. The
    // list is not empty here, so index 0 exists.
    if (g_AccountIndex < 0)
        g_AccountIndex = 0;
    // The communication password follows the picked record.
    const bool comm = (*g_ZJAccountArray)[static_cast<std::size_t>(g_AccountIndex)].m_cCommPwdFlag == '1';
    tfComPwd->setHidden(!comm);
    lbComPwd->setHidden(!comm);
    tfAccount->setText(pickerData[static_cast<std::size_t>(g_AccountIndex)]);
    tfPasswd->becomeFirstResponder();
}

void QPVLoginViewController::showAccounts() {
    if (g_ZjAccountArrayNum <= 0) {
        VraMsgBox("当前账号列表为空，请添加账号或者重新刷新。");
        return;
    }
    // The index may stem from an earlier, longer list, so it is reset before the picker opens on
    // it.
    if (!inList(g_AccountIndex))
        g_AccountIndex = 0;
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->SetCombox(0, pickerData, g_AccountIndex);
    c->setDelegate(this);
    c->setTitle("账号列表");
    view()->addSubview(c);
    tfAccount->resignFirstResponder();
    tfPasswd->resignFirstResponder();
}

void QPVLoginViewController::OnComboxSel(uint32_t, int32_t nSel, const std::string& nsText) {
    // The index is stored even when it lies outside the list; OnLogin and OnDelAccount test it
    // again before using it.
    g_AccountIndex = nSel;
    tfAccount->setText(nsText);
    if (!inList(nSel))
        return;
    const AccountListRecord& r = (*g_ZJAccountArray)[static_cast<std::size_t>(nSel)];
    const bool comm = r.m_cCommPwdFlag == '1';
    tfComPwd->setHidden(!comm);
    lbComPwd->setHidden(!comm);
    // With the switch on, the account is remembered as soon as it is picked, not just after a
    // login.
    if (stSaveAccount->isOn()) {
        QPVCHqDataBuffer acc(QPVFieldText(r.m_account).c_str());
        QPVServerListDeal::SaveAndLoadLoginAccount(0, 0, &acc);
    }
}

// ---- login

void QPVLoginViewController::doLogin() {
    // The dialog button ignores a tap while the password is empty. The toolbar button and the
    // confirmed new login call OnLogin directly and skip this test.
    if (!tfPasswd->text().empty())
        OnLogin();
}

void QPVLoginViewController::OnLogin() {
    // The question carries tag 2, by which clickedButtonAtIndex recognises the answer.
    if (QPVServerListDeal::IsTradeLogin(1)) {
        VraMsgBox6("您已经登录交易，确定重新登录？", this, 2, 1);
        return;
    }
    if (tfAccount->text().empty()) {
        VraMsgBox("输入的账号不能为空");
        return;
    }
    if (!inList(g_AccountIndex))
        return;
    const AccountListRecord r = (*g_ZJAccountArray)[static_cast<std::size_t>(g_AccountIndex)];
    tfPasswd->resignFirstResponder();
    tfComPwd->resignFirstResponder();
    // The account and password of the previous login are dropped before the new attempt;
    // OnTradeReply sets them again on success.
    g_nsJyCurAccount.clear();
    g_nsJyCurAccountPW.Clear();
    QPVWipeBytes(&m_LoginData, sizeof m_LoginData);
    m_LoginData.m_nKey = Key();
    // The sizes come from the destination, so the record's fields must be at least as large as
    // those of the login data.
    std::memcpy(m_LoginData.m_accountType, r.m_accountType, sizeof m_LoginData.m_accountType);
    std::memcpy(m_LoginData.m_account, r.m_account, sizeof m_LoginData.m_account);
    std::memcpy(m_LoginData.m_cellIndex, r.m_cellIndex, sizeof m_LoginData.m_cellIndex);
    std::string pw = tfPasswd->text();
    std::string comm = tfComPwd->isHidden() ? std::string() : tfComPwd->text();
    // The result is kept rather than tested at once, so that both local password copies are wiped
    // on success and on failure alike.
    const bool ok = QPVCopyField(m_LoginData.m_strPwd, pw) && QPVCopyField(m_LoginData.m_strCommPwd, comm);
    QPVWipeString(pw);
    QPVWipeString(comm);
    if (!ok) {
        QPVWipeBytes(&m_LoginData, sizeof m_LoginData);
        VraMsgBox("密码无效，请重新输入。");
        return;
    }
    // Remembers which account was sent, since the pick may change before the reply arrives.
    // OnTradeReply uses this copy, not the field.
    m_strLoginAccount = QPVFieldText(r.m_account);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = QPVExchangeDealRequest::JYLogin(&m_LoginData, &m_strSending);
    // The request has been built in m_strSending by now, so the struct with the passwords is
    // cleared before the result is looked at.
    QPVWipeBytes(&m_LoginData, sizeof m_LoginData);
    if (n > 0)
        SendWhenReady();
    else
        VraMsgBox("密码无效，请重新输入。");
}

void QPVLoginViewController::clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) {
    // Holds the page for the length of the handler, in case the work below releases the last other
    // reference.
    auto self = shared_from_this();
    if (alert.tag() == 2 && buttonIndex == 0) {
        // The login state must be cleared first, or OnLogin would find it set and ask the same
        // question again.
        QPVServerListDeal::SetTradeLogState(false, 1);
        OnLogin();
    } else if (alert.tag() == 0 && buttonIndex == 0) {
        DelAccount();
    }
}

void QPVLoginViewController::OnOK() {
    auto self = shared_from_this();
    // Without a login the page just closes, and the stored message is not sent.
    if (!QPVServerListDeal::IsTradeLogin(1)) {
        if (g_navigationController)
            g_navigationController->popViewControllerAnimated(false);
        return;
    }
    const std::string account = inList(g_AccountIndex)
                                    ? QPVFieldText((*g_ZJAccountArray)[static_cast<std::size_t>(g_AccountIndex)].m_account)
                                    : tfAccount->text();
    if (!account.empty() && !g_nsJyCurAccountPW.IsEmpty() && g_qwDelegate) {
        std::string pw(g_nsJyCurAccountPW.Get());
        QWCallServiceDelegate::Params params{{"JYACCOUNT", {account, pw}}};
        g_qwDelegate->callback(this, params);
        // The map holds its own copy of the password, so wiping pw alone would leave one behind.
        QPVWipeString(params["JYACCOUNT"][1]);
        QPVWipeString(pw);
    }
    tfPasswd->setText("");
    tfComPwd->setText("");
    // The message is copied to locals and the member reset, so it goes out once. It is sent after
    // the pop, so that whatever it opens does not end up beneath or on top of the login page.
    const uint32_t msg = m_nMsgID;
    const QPVMsgParam wParam = m_pMsgInfo;
    const std::uintptr_t lParam = m_lparam;
    m_nMsgID = kNoMsg;
    if (g_navigationController)
        g_navigationController->popViewControllerAnimated(false);
    if (msg != kNoMsg)
        QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(msg), wParam, lParam);
}

// ---- delete, add, cancel

void QPVLoginViewController::OnDelAccount() {
    if (!inList(g_AccountIndex)) {
        VraMsgBox("没有账号可以操作");
        return;
    }
    const AccountListRecord& r = (*g_ZJAccountArray)[static_cast<std::size_t>(g_AccountIndex)];
    // A record with a name is deleted through a request to the server. One without a name only
    // leads to a question with tag 0, whose confirmation calls DelAccount.
    if (r.m_name[0] != 0) {
        DelAccountData d;
        d.m_nKey = Key();
        std::memcpy(d.m_accountType, r.m_accountType, sizeof d.m_accountType);
        std::memcpy(d.m_account, r.m_account, sizeof d.m_account);
        std::memcpy(d.m_cellIndex, r.m_cellIndex, sizeof d.m_cellIndex);
        LockInterface(false);
        QPVExchangeDealRequest::WipeRequest(&m_strSending);
        if (QPVExchangeDealRequest::DelAccount(&d, &m_strSending) > 0)
            SendWhenReady();
        return;
    }
    VraMsgBox6(" 确定删除账户" + QPVFieldText(r.m_account) + "本地保存记录吗？\r\n", this, 0, 1);
}

void QPVLoginViewController::DelAccount() {
    if (!inList(g_AccountIndex))
        return;
    std::vector<QPVCHqDataBuffer> list;
    QPVServerListDeal::SaveAddLoadJYAccountList(true, &list);
    // The whole list in memory is dropped, not just the picked record, and is then fetched again
    // after half a second.
    g_ZJAccountArray->clear();
    g_ZjAccountArrayNum = 0;
    EmptyFields();
    m_timers.once(0.5, [this] { OnReflush(); });
}

void QPVLoginViewController::OnAddAccount() {
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    // First of three steps: the reply goes to ReadFirmList, which fills the firm list and then
    // opens the add page through goAddAccount.
    if (QPVExchangeDealRequest::GetQSList(Key(), &m_strSending) > 0)
        SendWhenReady();
}

void QPVLoginViewController::ReadFirmList(const QPVCJyDataParse& parse) {
    showServerMessage(parse);
    // Without rows the old firm list is kept and the add page does not open.
    if (parse.m_ayRetGrid.empty() || !g_ZQGSListArray)
        return;
    g_ZQGSListArray->clear();
    g_ZQGSListArrayNum = 0;
    for (const auto& row : parse.m_ayRetGrid) {
        if (row.size() <= 1)
            continue;
        FirmListRecord r;
        QPVCopyFieldCut(r.m_code, cell(row, 0));
        QPVCopyFieldCut(r.m_name, cell(row, 1));
        g_ZQGSListArray->push_back(r);
    }
    g_ZQGSListArrayNum = static_cast<int32_t>(g_ZQGSListArray->size());
    m_timers.once(0.5, [this] { goAddAccount(); });
}

void QPVLoginViewController::goAddAccount() {
    QPVScreenRequest req;
    req.nib = "QPVAddAccountViewController";
    req.title = "添加账户";
    auto vc = QPVScreenTable::Make("QPVAddAccountViewController", req);
    if (!vc) {
        QPVShowNotOpenedYet(3801);
        return;
    }
    if (g_navigationController)
        g_navigationController->pushViewController(vc, false);
}

void QPVLoginViewController::OnCancel() {
    auto self = shared_from_this();
    // Drops the stored message, so giving up the login does not start the function that asked for
    // it.
    m_nMsgID = kNoMsg;
    if (g_navigationController)
        g_navigationController->popViewControllerAnimated(false);
}

// ---- replies

int QPVLoginViewController::OnTradeReply(QPVCJyDataParse& parse) {
    OnRecvDataState();
    // A negative error number ends the handling with 0 and leaves the fields as they are. Other
    // replies return 1, even when no branch below matches.
    if (parse.GetErrorNo() < 0) {
        showServerMessage(parse);
        return 0;
    }
    if (parse.IsJYLogin()) {
        // The state must be set before OnOK runs, because OnOK checks it and would otherwise close
        // without sending the stored message.
        QPVServerListDeal::SetTradeLogState(true, 1);
        QPVExchangeDealRequest::SetCommToken(parse.GetToken(), false);
        g_nsJyCurAccount = m_strLoginAccount;
        // m_LoginData was wiped when the request was built, so the password is read from the field
        // again, which OnOK empties later.
        std::string pw = tfPasswd->text();
        g_nsJyCurAccountPW.Set(pw);
        QPVWipeString(pw);
        if (stSaveAccount->isOn()) {
            QPVCHqDataBuffer acc(m_strLoginAccount.c_str());
            QPVServerListDeal::SaveAndLoadLoginAccount(0, 0, &acc);
        }
        // The delay lets this handler return before OnOK pops the page.
        m_timers.once(0.1, [this] { OnOK(); });
    } else if (parse.IsGetAccount()) {
        ReadAccountList(parse);
    } else if (parse.IsGetZQGS()) {
        ReadFirmList(parse);
    } else if (parse.IsDelAccount()) {
        showServerMessage(parse);
        EmptyFields();
        m_timers.once(0.5, [this] { OnReflush(); });
    }
    return 1;
}
