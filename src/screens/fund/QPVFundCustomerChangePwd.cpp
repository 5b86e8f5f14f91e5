/*
 * Shows a four-row form for changing the query password and sends the change to the trading
 * server. Edits pass through QPVFormFilterEdit into the secrets by way of Store, and the table's
 * cells are rebuilt from those secrets. OnOperator checks them, encodes a request and keeps the
 * new password in m_sentPsd; OnTradeReply then either adopts that copy as the held password or
 * drops it.
 */
#include "screens/fund/QPVFundCustomerChangePwd.h"

#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVJYRequestData.h"
#include "comm/QWCallServiceDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screens/fund/QPVFundForm.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUINavgationbarView.h"

QPVFundCustomerChangePwd::QPVFundCustomerChangePwd(std::string nibName) : QPVTradeViewController(std::move(nibName)) {
    setTitle(kTitle);
}

QPVFundCustomerChangePwd::~QPVFundCustomerChangePwd() = default;

void QPVFundCustomerChangePwd::loadView() {
    // The height of 416 is shared by the table (372) and the toolbar below it (44).
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416)));
}

void QPVFundCustomerChangePwd::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    view()->setBackgroundColor(g_nQPVBlackTitle == 1 ? gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D)
                                                     : gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
    // The card row cannot be edited, so this is where personerId gets its value in this class. If
    // it stays empty, OnOperator returns without sending. The old password is only prefilled and
    // can still be typed.
    if (!g_nsUserCardID.IsEmpty()) {
        personerId = std::string(g_nsUserCardID.Get());
    }
    if (!g_nsUserInquiryPW.IsEmpty()) {
        oldPsd.Set(g_nsUserInquiryPW.Get());
    }
    m_tableview = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_tableview->setBackgroundColor(view()->backgroundColor());
    m_tableview->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(m_tableview);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("确定", 1, [this] { OnOperator(); }),
                       QPVBarButtonItem::make("取消", 6, [this] { OnReturnBack(); })});
    view()->addSubview(toolBar);
}

void QPVFundCustomerChangePwd::OnReturnBack() {
    EmptyPasswords();
    if (g_navigationController) {
        g_navigationController->popViewControllerAnimated(false);
    }
}

// oldPsd is left alone: after a successful change it already holds the password that the next
// change has to start from.
void QPVFundCustomerChangePwd::EmptyPasswords() {
    newPsd.Clear();
    configPsd.Clear();
}

void QPVFundCustomerChangePwd::OnOperator() {
    // A second tap while a request is being sent or is waiting for its answer does nothing. This
    // keeps m_sentPsd matched to the request that is out.
    if (m_cBeSending || m_bRequestOut) {
        return;
    }
    if (personerId.empty() || oldPsd.IsEmpty() || newPsd.IsEmpty() || configPsd.IsEmpty()) {
        return;
    }
    if (newPsd.Get() != configPsd.Get()) {
        VraMsgBox(kMismatchText);
        return;
    }
    JJChangeQueryPW_WY rec{};
    rec.m_nKey = Key();
    // The copies stop at the first value that QPVCopyField refuses. Then ok is false, n becomes 0
    // and the user sees the input error instead of a request being sent.
    const bool ok = QPVCopyField(rec.m_account, personerId) && QPVCopyField(rec.m_strOldPwd, oldPsd.Get()) &&
                    QPVCopyField(rec.m_strNewPwd, newPsd.Get());
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = ok ? QPVExchangeDealRequest::JJChangeQueryPW_WY(&rec, &m_strSending) : 0;
    // The record holds both passwords in plain form, so it is wiped before the result is tested,
    // on success and failure alike.
    QPVWipeBytes(&rec, sizeof rec);
    if (n <= 0) {
        VraMsgBox("输入数据不正确！");
        return;
    }
    // The answer comes later and newPsd may have been edited by then, so the reply works from this
    // copy.
    m_sentPsd.Set(newPsd.Get());
    SendWhenReady();
}

int QPVFundCustomerChangePwd::OnTradeReply(QPVCJyDataParse& parse) {
    OnRecvDataState();
    const char* msg = parse.GetErrorMessage();
    VraMsgBox(msg ? msg : "");
    // A negative error number means the change failed. The held password and the typed fields stay
    // as they are, so the user can correct them and try again.
    if (parse.GetErrorNo() < 0) {
        m_sentPsd.Clear();
        return 0;
    }
    if (parse.IsAction("11") && !m_sentPsd.IsEmpty()) {
        // The held query password follows the change; the host hears of it
        // only through its own delegate.
        g_nsUserInquiryPW.Set(m_sentPsd.Get());
        oldPsd.Set(m_sentPsd.Get());
        if (g_qwDelegate) {
            QWCallServiceDelegate::Params params{{"WYInquiryPW", {std::string(m_sentPsd.Get())}}};
            g_qwDelegate->callback(this, params);
            // Wipes the plain copy made for the host once the callback has returned; params must
            // not be read for the password after this.
            QPVWipeString(params["WYInquiryPW"][0]);
        }
        // The secrets are emptied before the reload, because the new cells take their text from
        // them.
        EmptyPasswords();
        if (m_tableview) {
            m_tableview->reloadData();
        }
    }
    m_sentPsd.Clear();
    return 1;
}

int QPVFundCustomerChangePwd::numberOfRowsInSection(ui::TableView&, int) { return 4; }

std::shared_ptr<ui::TableViewCell> QPVFundCustomerChangePwd::cellForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& ip) {
    static constexpr const char* kLabels[4] = {"身份证号码", "旧密码", "新密码", "确认密码"};
    static constexpr const char* kHolders[4] = {"输入身份证号码", "输入旧密码", "输入新密码", "输入确认密码"};
    const int row = ip.row;
    auto cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, 320, 43), std::string());
    if (row < 0 || row > 3) {
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const gfx::Color text = gfx::Color::fromRGB255(0x33, 0x33, 0x33);
    auto label = std::make_shared<ui::Label>(ui::Rect(12, 6, 100, 30));
    label->setText(kLabels[row]);
    label->setTextColor(text);
    label->setBackgroundColor(gfx::Color::fromRGB255(0, 0, 0, 0));
    cell->contentView().addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(120, 6, 180, 30));
    field->setTag(QPVFormTag(row));
    field->setTextColor(text);
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setPlaceholder(kHolders[row]);
    if (row >= 2) {
        field->setPlaceholderColor(gfx::Color::fromRGB255(0x3B, 0x79, 0xED));
    }
    if (row == 0) {
        // The card number is shown masked; it is never edited here.
        field->setText(QPVFundMaskCard(personerId));
    } else {
        // Row 1 is the old password, 2 the new and 3 the repeated one. Store uses the same mapping
        // through the tags, so change both together.
        const QPVSecret& s = row == 1 ? oldPsd : row == 2 ? newPsd : configPsd;
        field->setSecureTextEntry(true);
        field->setText(std::string(s.Get()));
    }
    field->setDelegate(this);
    cell->contentView().addSubview(field);
    return cell;
}

bool QPVFundCustomerChangePwd::textFieldShouldBeginEditing(ui::TextField& f) { return f.tag() != QPVFormTag(0); }

// Copies the field's text into the secret its tag names. The card row has no secret here, so its
// masked text never reaches personerId. With bEnd, storing must come before the reload, which
// would otherwise bring back the old text.
void QPVFundCustomerChangePwd::Store(ui::TextField& f, bool bEnd) {
    QPVSecret* s = f.tag() == QPVFormTag(1) ? &oldPsd : f.tag() == QPVFormTag(2) ? &newPsd
                                                        : f.tag() == QPVFormTag(3) ? &configPsd
                                                                                   : nullptr;
    if (s) {
        s->Set(f.text());
    }
    if (bEnd) {
        f.resignFirstResponder();
        if (m_tableview) {
            m_tableview->reloadData();
        }
    }
}

bool QPVFundCustomerChangePwd::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                                           const std::string& repl) {
    const std::size_t limit = f.tag() == QPVFormTag(0) ? 18 : 16;
    // With 15 characters in a password field, pasting "ab" at the end adds only "a", reaches 16
    // and ends editing. A full field takes no insertion and just ends editing.
    QPVFormEditResult r = QPVFormFilterEdit(f.text(), {range.location, range.length, repl}, limit, false);
    if (r.m_bApplied) {
        f.setText(r.m_strText);
        Store(f, false);
    }
    QPVWipeString(r.m_strText);
    if (r.m_bResign) {
        Store(f, true);
    }
    // The filtered text has already been set above, so the field must not apply the change itself
    // as well.
    return false;
}

bool QPVFundCustomerChangePwd::textFieldShouldEndEditing(ui::TextField& f) {
    Store(f, false);
    return true;
}

bool QPVFundCustomerChangePwd::textFieldShouldReturn(ui::TextField& f) {
    Store(f, true);
    return true;
}
