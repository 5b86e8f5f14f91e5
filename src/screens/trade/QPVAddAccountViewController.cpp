/*
 * Fills and drives the form that adds an account. Three global lists hold firms (kind 1), branches
 * (kind 2) and account types (kind 3): OnTradeReply refills them from the server's answers,
 * OnSetPicker copies their names into the picker data, and OnComboxSel keeps the chosen index.
 * Picking a firm drops the old branches and types and asks for new ones, so the choices run from
 * firm to branch and type. AddAccount turns the indexes back into codes; requests are built in
 * m_strSending and leave through SendWhenReady.
 */
#include "screens/trade/QPVAddAccountViewController.h"

#include <algorithm>
#include <cstring>

#include "base/QPVCGColor.h"
#include "base/QPVCSystermConfig.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVServerListDeal.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Toolbar.h"

namespace {

// Gives null for an unknown kind as well as for a list not yet allocated, so callers test the
// result.
std::vector<FirmListRecord>* listOf(uint32_t kind) {
    switch (kind) {
    case 1:
        return g_ZQGSListArray.get();
    case 2:
        return g_YYBListArray.get();
    case 3:
        return g_AccountTypeArray.get();
    default:
        return nullptr;
    }
}

int32_t countOf(uint32_t kind) {
    const auto* l = listOf(kind);
    // The smaller of the stored count and the real size wins, so an index below the result lies
    // inside the list: a count of 5 over 3 records gives 3. Without a list the result is 0, which
    // also covers unknown kinds.
    const int32_t n = kind == 1 ? g_ZQGSListArrayNum : kind == 2 ? g_YYBListArrayNum : g_AcTypeArrayNum;
    return l ? std::min<int32_t>(n, static_cast<int32_t>(l->size())) : 0;
}

// The index -1, for nothing chosen, fails here too.
bool validIndex(uint32_t kind, int32_t i) { return i >= 0 && i < countOf(kind); }

// Rows with more than one column, code and name, rebuild the list.
void fillList(const QPVCJyDataParse& parse, std::vector<FirmListRecord>& list, int32_t& count) {
    list.clear();
    count = 0;
    for (const auto& row : parse.m_ayRetGrid) {
        // Skipped rows leave no gap: grid rows of 2, 1 and 2 columns give two records, so a list
        // index is not a grid row number.
        if (row.size() <= 1)
            continue;
        FirmListRecord r;
        QPVCopyFieldCut(r.m_code, row[0].GetNsString());
        QPVCopyFieldCut(r.m_name, row[1].GetNsString());
        list.push_back(r);
    }
    count = static_cast<int32_t>(list.size());
}

} // namespace

QPVAddAccountViewController::QPVAddAccountViewController(std::string nibName)
    : QPVTradeViewController(std::move(nibName)) {
    setTitle("添加账户");
}

QPVAddAccountViewController::~QPVAddAccountViewController() = default;

// Without a configuration the form works as for non-centralised trading.
bool QPVAddAccountViewController::Centralised() { return g_pSystermConfig && g_pSystermConfig->m_cJiZhongJY == 1; }

void QPVAddAccountViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    setView(v);
    // Captions, labels and fields run in the same order, since one index builds all three of a
    // row.
    const char* captions[] = {"券商", "营业部", "账号类型", "账号", "交易密码", "通信密码"};
    std::shared_ptr<ui::Label>* labels[] = {&lbZQGS, &lbYYB, &lbType, &lbAccount, &lbPasswd, &lbComPwd};
    std::shared_ptr<ui::TextField>* fields[] = {&tfZQGS, &tfYYB, &tfType, &tfAccount, &tfPasswd, &tfComPwd};
    for (int i = 0; i < 6; ++i) {
        // The rows start at 20, 66, 112, 158, 204 and 250, each 31 high.
        const float y = 20 + 46.0f * static_cast<float>(i);
        *labels[i] = std::make_shared<ui::Label>(ui::Rect(10, y, 85, 31));
        (*labels[i])->setText(captions[i]);
        (*labels[i])->setTextColor(colorByCOLORREF(0x0A0A0A));
        *fields[i] = std::make_shared<ui::TextField>(ui::Rect(95, y, 215, 31));
        (*fields[i])->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        v->addSubview(*labels[i]);
        v->addSubview(*fields[i]);
    }
    // Firm, branch and type cannot be typed; the buttons below take the same frames and open the
    // pickers instead.
    for (auto* f : {tfZQGS.get(), tfYYB.get(), tfType.get()})
        f->setEnabled(false);
    btnSelectZQGS = std::make_shared<ui::Button>(tfZQGS->frame());
    btnSelectYYB = std::make_shared<ui::Button>(tfYYB->frame());
    btnSelectType = std::make_shared<ui::Button>(tfType->frame());
    for (auto& b : {btnSelectZQGS, btnSelectYYB, btnSelectType})
        v->addSubview(b);
}

void QPVAddAccountViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    for (auto* f : {tfAccount.get(), tfPasswd.get(), tfComPwd.get()})
        f->setKeyboardType(static_cast<ui::KeyboardType>(g_keyType));
    tfPasswd->setSecureTextEntry(true);
    tfComPwd->setSecureTextEntry(true);
    // The communication password stays hidden until a branch answer asks for it; AddAccount sends
    // an empty one while the field is hidden.
    tfComPwd->setHidden(true);
    lbComPwd->setHidden(true);
    LoadInterface();
    // The firm list is global, so one loaded earlier fills the picker without a new request.
    if (g_ZQGSListArrayNum != 0) {
        m_cShowCmbType = true;
        OnSetPicker(1);
    }
    view()->setBackgroundColor(colorByCOLORREF(g_nQPVBlackTitle == 1 ? 0x1D1D1D : 0xF5F5F5));
    btnSelectZQGS->addTarget(ui::ControlEventTouchUpInside,
                             [this](ui::Control&, const ui::Event*) { ShowComboxView(1, "券商列表"); });
    btnSelectYYB->addTarget(ui::ControlEventTouchUpInside,
                            [this](ui::Control&, const ui::Event*) { ShowComboxView(2, "营业部列表"); });
    btnSelectType->addTarget(ui::ControlEventTouchUpInside,
                             [this](ui::Control&, const ui::Event*) { ShowComboxView(3, "账号类型"); });
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    // Cancel must stay last: LockInterface leaves the last item alone, so the user can get out
    // while the rest is locked.
    toolBar->setItems({QPVBarButtonItem::make("添加", 49, [this] { AddAccount(); }),
                       QPVBarButtonItem::make("刷新", 50, [this] { OnReflush(); }),
                       QPVBarButtonItem::make("取消", 51, [this] { OnCancel(); })});
    view()->addSubview(toolBar);
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVAddAccountViewController::LoadInterface() {
    if (!Centralised())
        return;
    for (auto* v : {static_cast<ui::View*>(btnSelectZQGS.get()), static_cast<ui::View*>(btnSelectYYB.get()),
                    static_cast<ui::View*>(btnSelectType.get()), static_cast<ui::View*>(tfZQGS.get()),
                    static_cast<ui::View*>(tfYYB.get()), static_cast<ui::View*>(tfType.get()),
                    static_cast<ui::View*>(lbZQGS.get()), static_cast<ui::View*>(lbYYB.get()),
                    static_cast<ui::View*>(lbType.get()), static_cast<ui::View*>(tfPasswd.get()),
                    static_cast<ui::View*>(lbPasswd.get())})
        v->setHidden(true);
    // With firm, branch and type hidden, the account row moves up from y = 158 to the branch row
    // at y = 66.
    lbAccount->setText("客户号");
    tfAccount->setFrame(tfYYB->frame());
    lbAccount->setFrame(lbYYB->frame());
}

void QPVAddAccountViewController::viewDidDisappear(bool animated) {
    // Both passwords go when the screen does, while the account number stays.
    tfPasswd->setText("");
    tfComPwd->setText("");
    QPVTradeViewController::viewDidDisappear(animated);
}

void QPVAddAccountViewController::OnTradeLoginFell() {
    // The fields exist only after loadView has run, hence the null tests.
    if (tfPasswd)
        tfPasswd->setText("");
    if (tfComPwd)
        tfComPwd->setText("");
}

// The argument is the enabled state: false locks, true unlocks.
void QPVAddAccountViewController::LockInterface(bool enabled) {
    for (auto* b : {btnSelectZQGS.get(), btnSelectYYB.get(), btnSelectType.get()})
        if (b)
            b->setEnabled(enabled);
    if (toolBar) {
        const auto& items = toolBar->items();
        // Written as i + 1 < size, so an empty bar does not wrap the unsigned count; of three
        // items, 0 and 1 are switched.
        for (std::size_t i = 0; i + 1 < items.size(); ++i)
            items[i]->setEnabled(enabled);
    }
}

void QPVAddAccountViewController::ShowComboxView(uint32_t nKind, const std::string& title) {
    // An empty list opens no picker, so a branch cannot be picked before its firm's answer is in.
    if (countOf(nKind) < 1)
        return;
    const std::vector<std::string>& data =
        nKind == 1 ? pickerDataZQGS : nKind == 2 ? pickerDataYYB : pickerDataType;
    const int32_t index = nKind == 1 ? m_nZQGSIndex : nKind == 2 ? m_nYYBIndex : m_nTypeIndex;
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    // The kind goes in as the box's number; OnComboxSel tells firm, branch and type apart by the
    // same 1 to 3.
    c->SetCombox(nKind, data, index);
    c->setDelegate(this);
    c->setTitle(title);
    view()->addSubview(c);
    for (auto* f : {tfAccount.get(), tfPasswd.get(), tfComPwd.get()})
        f->resignFirstResponder();
}

void QPVAddAccountViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) {
    switch (nComboxID) {
    case 1:
        // A new firm: its branches and types are asked afresh.
        m_nZQGSIndex = nSel;
        tfZQGS->setText(nsText);
        // The old indexes would point into the next firm's lists, so they go together with the
        // texts, the picker data, the records and their counts. AddAccount then refuses until a
        // branch and a type are picked again.
        m_nYYBIndex = -1;
        m_nTypeIndex = -1;
        tfYYB->setText("");
        tfType->setText("");
        pickerDataYYB.clear();
        pickerDataType.clear();
        if (g_YYBListArray)
            g_YYBListArray->clear();
        g_YYBListArrayNum = 0;
        if (g_AccountTypeArray)
            g_AccountTypeArray->clear();
        g_AcTypeArrayNum = 0;
        // The request runs from a timer 0.2 s later, so OnLoadYYB checks the firm index again when
        // it fires. A negative selection only clears.
        if (nSel >= 0)
            m_timers.once(0.2, [this] { OnLoadYYB(); });
        break;
    case 2:
        m_nYYBIndex = nSel;
        tfYYB->setText(nsText);
        break;
    case 3:
        m_nTypeIndex = nSel;
        tfType->setText(nsText);
        break;
    default:
        break;
    }
}

void QPVAddAccountViewController::OnSetPicker(int32_t nKind) {
    std::vector<std::string>& data = nKind == 1 ? pickerDataZQGS : nKind == 2 ? pickerDataYYB : pickerDataType;
    if (nKind == 1)
        pickerDataYYB.clear();
    data.clear(); // emptied before every refill
    const auto* list = listOf(static_cast<uint32_t>(nKind));
    // Picker rows follow the records one for one, which is what lets OnComboxSel's nSel serve as
    // an index into the global list.
    for (int32_t i = 0; list && i < countOf(static_cast<uint32_t>(nKind)); ++i)
        data.push_back(QPVFieldText((*list)[static_cast<std::size_t>(i)].m_name));
}

void QPVAddAccountViewController::OnReflush() {
    for (auto* f : {tfZQGS.get(), tfYYB.get(), tfType.get(), tfAccount.get(), tfPasswd.get(), tfComPwd.get()})
        f->setText("");
    pickerDataZQGS.clear();
    pickerDataYYB.clear();
    pickerDataType.clear();
    m_cShowCmbType = false;
    // The indexes go with the texts, otherwise AddAccount could use a choice the form no longer
    // shows.
    m_nZQGSIndex = m_nYYBIndex = m_nTypeIndex = -1;
    // The buffer is shared with AddAccount's request, which carries passwords, so it is wiped
    // before it is built anew.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (QPVExchangeDealRequest::GetQSList(Key(), &m_strSending) > 0)
        SendWhenReady();
}

void QPVAddAccountViewController::OnLoadYYB() {
    // The firm may have been reset between the pick and the timer, and the index is used unchecked
    // below.
    if (!validIndex(1, m_nZQGSIndex)) {
        VraMsgBox("没有相应的信息来获取相关营业部列表！");
        return;
    }
    GetYYBListData d;
    d.m_nKey = Key();
    // Copies as many bytes as the request's field holds, so the record's m_code must be at least
    // that long.
    std::memcpy(d.m_strCode, (*g_ZQGSListArray)[static_cast<std::size_t>(m_nZQGSIndex)].m_code, sizeof d.m_strCode);
    LockInterface(false);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (QPVExchangeDealRequest::GetYYBList(&d, &m_strSending) > 0)
        SendWhenReady();
}

void QPVAddAccountViewController::AddAccount() {
    const bool central = Centralised();
    // Centralised trading uses fixed values for type and branch and needs neither index; otherwise
    // both must be valid, because the lists are read with them below.
    if (!central && (!validIndex(2, m_nYYBIndex) || !validIndex(3, m_nTypeIndex))) {
        VraMsgBox("没有相应的信息来添加账号！");
        return;
    }
    if (tfAccount->text().empty()) {
        VraMsgBox("账号不能为空！");
        return;
    }
    AddAccountData d;
    d.m_nKey = Key();
    // Local copies of the passwords, so that they can be wiped once they are in the request data.
    std::string pw = central ? std::string() : tfPasswd->text();
    std::string comm = tfComPwd->isHidden() ? std::string() : tfComPwd->text();
    // The first field that cannot be copied ends the chain and leaves ok false, so no request is
    // built from partly filled data.
    const bool ok =
        QPVCopyField(d.m_accountType,
                     central ? std::string("ZJACCOUNT")
                             : QPVFieldText((*g_AccountTypeArray)[static_cast<std::size_t>(m_nTypeIndex)].m_code)) &&
        QPVCopyField(d.m_cellIndex,
                     central ? std::string("16384")
                             : QPVFieldText((*g_YYBListArray)[static_cast<std::size_t>(m_nYYBIndex)].m_code)) &&
        QPVCopyField(d.m_account, tfAccount->text()) && QPVCopyField(d.m_strPwd, pw) &&
        QPVCopyField(d.m_strCommPwd, comm);
    QPVWipeString(pw);
    QPVWipeString(comm);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = ok ? QPVExchangeDealRequest::AddAccount(&d, &m_strSending) : 0;
    // Wiped before the result is tested, so the passwords are cleared on the failing path as well.
    QPVWipeBytes(&d, sizeof d);
    if (n <= 0) {
        VraMsgBox("账号或密码无效，请重新输入。");
        return;
    }
    SendWhenReady();
}

void QPVAddAccountViewController::OnCancel() {
    // Popping may drop the last reference to this screen; self keeps it alive until the method
    // returns.
    auto self = shared_from_this();
    if (g_navigationController)
        g_navigationController->popViewControllerAnimated(false);
}

// Returns 0 after an error or an answer whose lists cannot be used, else 1.
int QPVAddAccountViewController::OnTradeReply(QPVCJyDataParse& parse) {
    OnRecvDataState();
    if (parse.GetErrorNo() < 0) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        if (QPVExchangeDealRequest::IsExitError(parse.GetErrorNo()))
            OnNeedLoginout(1);
        return 0;
    }
    if (parse.IsGetZQGS()) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        // An empty grid leaves the earlier list and picker as they are.
        if (parse.m_ayRetGrid.empty() || !g_ZQGSListArray)
            return 0;
        fillList(parse, *g_ZQGSListArray, g_ZQGSListArrayNum);
        m_cShowCmbType = true;
        OnSetPicker(1);
    } else if (parse.IsGetYYB()) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        if (parse.m_ayRetGrid.empty() || !g_YYBListArray || !g_AccountTypeArray)
            return 0;
        fillList(parse, *g_YYBListArray, g_YYBListArrayNum);
        OnSetPicker(2);
        const QPVCHqDataBuffer* comm = parse.GetByName("ComPassword");
        // The emptiness test must come before the first character is read; any value not starting
        // with '1' hides the field.
        const bool ask = comm && !comm->IsEmpty() && comm->GetNsString()[0] == '1';
        tfComPwd->setHidden(!ask);
        lbComPwd->setHidden(!ask);
        std::string types;
        if (const QPVCHqDataBuffer* t = parse.GetByName("accounttype"); t && t->IsValid())
            types = t->GetNsString();
        // Removed before the split, or these characters would end up in the codes and names.
        std::erase(types, '\x03');
        std::vector<std::string> parts;
        // Splits at each bar and keeps empty parts: "A|x|B|y" gives four parts, and an empty text
        // gives one empty part.
        for (std::size_t start = 0;;) {
            const std::size_t bar = types.find('|', start);
            parts.push_back(types.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 1;
        }
        g_AccountTypeArray->clear();
        // Parts are taken as code and name in pairs, so "A|x|B|y" makes two records. A last part
        // without a partner is dropped, such as the empty one after a closing bar.
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            FirmListRecord r;
            QPVCopyFieldCut(r.m_code, parts[i]);
            QPVCopyFieldCut(r.m_name, parts[i + 1]);
            g_AccountTypeArray->push_back(r);
        }
        g_AcTypeArrayNum = static_cast<int32_t>(g_AccountTypeArray->size());
        OnSetPicker(3);
    } else if (parse.IsAddAccount()) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        // The passwords are cleared on any answer to an add request that is not an error; the
        // account text stays.
        tfPasswd->setText("");
        tfComPwd->setText("");
    }
    return 1;
}
