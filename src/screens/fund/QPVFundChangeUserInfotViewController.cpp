/*
 * Shows a fund account's personal data as an eight-row form and sends changes back. Each
 * appearance calls OnGetInfo; the reply reaches OnTradeReply, which fills m_dataArray, matches
 * province and city to the bundled list and reloads the table. m_dataArray is the one copy of the
 * values: cells are rebuilt from it, edits and chooser picks go into it, and OnPutInfo reads from
 * it. Both requests are built in m_strSending, so one has to finish before the next starts.
 */
#include "screens/fund/QPVFundChangeUserInfotViewController.h"

#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVJYRequestData.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "screens/fund/QPVFundForm.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// Reply field of each row.
constexpr const char* kAnswerField[QPVFundChangeUserInfotViewController::kRows] = {
    "Name", "Account", "IDCard", "MobileCode", "email", "state", "city", "street"};

} // namespace

QPVFundChangeUserInfotViewController::QPVFundChangeUserInfotViewController(std::string nibName)
    : QPVTradeViewController(std::move(nibName)) {
    setTitle(kTitle);
}

QPVFundChangeUserInfotViewController::~QPVFundChangeUserInfotViewController() = default;

void QPVFundChangeUserInfotViewController::loadView() {
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416)));
}

void QPVFundChangeUserInfotViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    view()->setBackgroundColor(m_nDrawFormat == 1 ? gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5)
                                                  : gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    // The rows are sized before the table gets its data source, because cellForRowAtIndexPath
    // indexes m_dataArray by every row that has a title.
    m_dataArray.assign(kRows, std::string());
    m_titleArray = {"姓名", "客户号", "身份证号", "手机号", "Email", "省份", "城市", "地址"};
    m_nSelectProvince = m_nSelectCity = -1;
    InitProvinceAndCity();
    // 372 for the table and 44 for the toolbar fill the view's height of 416.
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(view()->backgroundColor());
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(m_tableView);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("修改", 1, [this] { OnPutInfo(); }),
                       QPVBarButtonItem::make("刷新", 6, [this] { OnGetInfo(); })});
    view()->addSubview(toolBar);
}

void QPVFundChangeUserInfotViewController::viewDidAppear(bool animated) {
    QPVTradeViewController::viewDidAppear(animated);
    // The reply replaces the row values, so edits not yet sent are lost when the screen appears
    // again.
    OnGetInfo();
}

void QPVFundChangeUserInfotViewController::InitProvinceAndCity() {
    std::string data;
    const std::string path = core::Paths::bundleFile(kFileName);
    m_ayProvince.clear();
    // A missing or unreadable file just leaves the list empty; the form still works, and the
    // province chooser then shows a message instead of opening.
    if (!path.empty() && core::readFile(path, data, 1u << 20)) {
        m_ayProvince = QPVParseProvinceCity(data);
    }
}

std::vector<std::string> QPVFundChangeUserInfotViewController::ProvinceNames() const {
    std::vector<std::string> out;
    out.reserve(m_ayProvince.size());
    for (const auto& p : m_ayProvince) {
        out.push_back(p.m_strName);
    }
    return out;
}

bool QPVFundChangeUserInfotViewController::HasLogin() const {
    return !g_nsJyCurAccount.empty() && !g_nsJyCurAccountPW.IsEmpty();
}

std::string QPVFundChangeUserInfotViewController::MaskCard(const std::string& card) { return QPVFundMaskCard(card); }

void QPVFundChangeUserInfotViewController::OnGetInfo() {
    // A request is still being sent or awaits its answer; building another now would overwrite
    // m_strSending.
    if (m_cBeSending || m_bRequestOut) {
        return;
    }
    if (!HasLogin()) {
        VraMsgBox(kNoLoginText);
        return;
    }
    // The query uses the same record as the change but fills only the key and the login fields.
    JJPutAccountInfo_WY rec{};
    rec.m_nKey = Key();
    QPVCopyField(rec.m_account, g_nsJyCurAccount);
    QPVCopyField(rec.m_password, g_nsJyCurAccountPW.Get());
    QPVCopyField(rec.m_passwordType, "tradePwd");
    // The previous request carries the account's password, so its bytes are wiped before the
    // buffer is used again.
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = QPVExchangeDealRequest::JJGetAccountInfo_WY(&rec, &m_strSending);
    // The local record holds the password too. It is wiped before the result is checked, so no
    // path leaves it on the stack.
    QPVWipeBytes(&rec, sizeof rec);
    if (n > 0) {
        SendWhenReady();
    }
}

void QPVFundChangeUserInfotViewController::OnPutInfo() {
    if (m_cBeSending || m_bRequestOut) {
        return;
    }
    if (!HasLogin()) {
        VraMsgBox(kNoLoginText);
        return;
    }
    JJPutAccountInfo_WY rec{};
    rec.m_nKey = Key();
    QPVCopyField(rec.m_account, g_nsJyCurAccount);
    QPVCopyField(rec.m_password, g_nsJyCurAccountPW.Get());
    QPVCopyField(rec.m_passwordType, "tradePwd");
    struct Target {
        char* field;
        std::size_t size;
    };
    // targets[i] is filled from row kMobile + i, so this order has to follow the rows: mobile,
    // email, province, city, street. Name, account and ID card are not sent.
    const Target targets[] = {{rec.m_mobileCode, sizeof rec.m_mobileCode},
                              {rec.m_email, sizeof rec.m_email},
                              {rec.m_state, sizeof rec.m_state},
                              {rec.m_city, sizeof rec.m_city},
                              {rec.m_street, sizeof rec.m_street}};
    bool ok = true;
    for (std::size_t i = 0; i < 5 && ok; ++i) {
        const std::string& v = m_dataArray[kMobile + i];
        // An empty row, or one still holding the "may be left blank" text, leaves its field zeroed
        // as rec{} made it.
        if (v.empty() || v == "可以不填") {
            continue;
        }
        // A value that does not fit whole (in the field's bytes) or would break
        // its request line is refused: nothing is cut, nothing goes out.
        ok = QPVCopyField(targets[i].field, targets[i].size, v);
    }
    // The password is already in the record at this point, so this early exit has to wipe it as
    // well.
    if (!ok) {
        QPVWipeBytes(&rec, sizeof rec);
        VraMsgBox(kBadInputText);
        return;
    }
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = QPVExchangeDealRequest::JJPutAccountInfo_WY(&rec, &m_strSending);
    QPVWipeBytes(&rec, sizeof rec);
    // Unlike in OnGetInfo, a request that could not be built is reported, since the user is
    // waiting for the change to take effect.
    if (n > 0) {
        SendWhenReady();
    } else {
        VraMsgBox(kBadInputText);
    }
}

// nID 0 chooses the province, any other id the city. OnComboxSel gets the id back and tells the
// two apart the same way.
void QPVFundChangeUserInfotViewController::ShowComboxView(uint32_t nID, const std::string& title) {
    std::vector<std::string> rows;
    int32_t sel = 0;
    if (nID == 0) {
        if (m_ayProvince.empty()) {
            VraMsgBox("省份列表为空。");
            return;
        }
        rows = ProvinceNames();
        sel = m_nSelectProvince;
    } else {
        // The city list belongs to the chosen province, so the index is checked against
        // m_ayProvince first; it is -1 until a province is picked or matched by name.
        if (m_nSelectProvince < 0 || static_cast<std::size_t>(m_nSelectProvince) >= m_ayProvince.size()) {
            VraMsgBox("选择省份信息错误，请先选择正确的省份。");
            return;
        }
        rows = m_ayProvince[static_cast<std::size_t>(m_nSelectProvince)].m_ayCity;
        if (rows.empty()) {
            return;
        }
        sel = m_nSelectCity;
    }
    auto chooser = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    // With nothing selected (-1) the chooser starts at row 0, but the member stays -1 until a pick
    // is reported.
    chooser->SetCombox(nID, rows, sel < 0 ? 0 : sel);
    chooser->setDelegate(this);
    chooser->setTitle(title);
    view()->addSubview(chooser);
}

void QPVFundChangeUserInfotViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) {
    if (nComboxID == 0) {
        // Picking the same province again must not reach the lines below, which would clear the
        // city.
        if (nSel == m_nSelectProvince) {
            return;
        }
        m_nSelectProvince = nSel;
        m_dataArray[kProvince] = nsText;
        // The old city index points into the former province's list, so index and text are reset
        // together.
        m_nSelectCity = -1;
        m_dataArray[kCity].clear();
    } else {
        if (nSel == m_nSelectCity) {
            return;
        }
        m_nSelectCity = nSel;
        m_dataArray[kCity] = nsText;
    }
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

void QPVFundChangeUserInfotViewController::ChangeText(int32_t nTag, const std::string& text) {
    // The tag was made from the row by QPVFormTag in cellForRowAtIndexPath. A negative row means
    // the tag belongs to no row, and the text is dropped.
    const int row = QPVFormRow(nTag, m_dataArray.size());
    if (row >= 0) {
        m_dataArray[static_cast<std::size_t>(row)] = text;
    }
}

// Derives both chooser indexes from the row texts. An unknown province makes the city -1 as well,
// as there is no list to search; the texts themselves stay as the server sent them.
void QPVFundChangeUserInfotViewController::FollowNames() {
    m_nSelectProvince = QPVFindName(ProvinceNames(), m_dataArray[kProvince]);
    m_nSelectCity = m_nSelectProvince < 0
                        ? -1
                        : QPVFindName(m_ayProvince[static_cast<std::size_t>(m_nSelectProvince)].m_ayCity,
                                      m_dataArray[kCity]);
}

int QPVFundChangeUserInfotViewController::OnTradeReply(QPVCJyDataParse& parse) {
    // Runs ahead of every return, so failed replies pass through it too.
    OnRecvDataState();
    const char* msg = parse.GetErrorMessage();
    // A negative number is a failure: the message is shown, even if blank, and the rows stay
    // untouched. An exit error also asks for a logout.
    if (parse.GetErrorNo() < 0) {
        VraMsgBox(msg ? msg : "");
        if (QPVExchangeDealRequest::IsExitError(parse.GetErrorNo())) {
            OnNeedLoginout(1);
        }
        return 0;
    }
    if (msg) {
        VraMsgBox(msg);
    }
    // Only action 13 carries the form's fields; any other reply is done once its message was
    // shown.
    if (!parse.IsAction("13")) {
        return 1;
    }
    QPVCHqDataBuffer* dir = parse.GetByName("Direction");
    if (!dir || !dir->m_lpszBuffer() || !*dir->m_lpszBuffer()) {
        return 0;
    }
    // With Direction "1" the rows are left as they stand; any other non-empty value fills them
    // from the reply.
    if (std::string(dir->m_lpszBuffer()) == "1") {
        return 1;
    }
    for (std::size_t i = 0; i < kRows; ++i) {
        // A field absent from the reply keeps its row's old value, while one present without a
        // buffer empties it.
        if (QPVCHqDataBuffer* v = parse.GetByName(kAnswerField[i])) {
            m_dataArray[i] = v->m_lpszBuffer() ? v->m_lpszBuffer() : "";
        }
    }
    // Has to follow the loop, because it looks up the names just stored, and precede the reload.
    FollowNames();
    if (m_tableView) {
        m_tableView->reloadData();
    }
    return 1;
}

int QPVFundChangeUserInfotViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_titleArray.size());
}

std::shared_ptr<ui::TableViewCell> QPVFundChangeUserInfotViewController::cellForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath& ip) {
    // A negative row becomes a huge number in the cast, so the one bound check below covers both
    // ends.
    const auto row = static_cast<std::size_t>(ip.row);
    auto cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, 320, 43), std::string());
    if (row >= m_titleArray.size()) {
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The form's cells are light in both themes.
    const gfx::Color text = gfx::Color::fromRGB255(0x33, 0x33, 0x33);
    auto label = std::make_shared<ui::Label>(ui::Rect(18, 6, 96, 30));
    label->setText(m_titleArray[row]);
    label->setTextColor(text);
    label->setBackgroundColor(gfx::Color::fromRGB255(0, 0, 0, 0));
    cell->contentView().addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(120, 6, 180, 30));
    field->setTag(QPVFormTag(static_cast<int>(row)));
    // Only the display is masked; m_dataArray keeps the full number.
    field->setText(row == kIDCard ? MaskCard(m_dataArray[row]) : m_dataArray[row]);
    field->setTextColor(text);
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setDelegate(this);
    if (row == kProvince || row == kCity) {
        field->setPlaceholder(row == kProvince ? "点击选择省份" : "点击选择城市");
    }
    cell->contentView().addSubview(field);
    if (row == kProvince || row == kCity) {
        // The button lies over the text field, so a tap opens the chooser instead of the keyboard.
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(ui::Rect(120, 6, 150, 28));
        auto weak = std::weak_ptr<ui::ViewController>(shared_from_this());
        const bool province = row == kProvince;
        b->addTarget(ui::ControlEventTouchUpInside, [this, weak, province](ui::Control&, const ui::Event*) {
            // The handler holds a bare this, so the weak pointer is tested first: a button that
            // outlives the controller then does nothing.
            if (weak.expired()) {
                return;
            }
            if (province) {
                ShowProvince();
            } else {
                ShowCity();
            }
        });
        cell->contentView().addSubview(b);
    }
    return cell;
}

bool QPVFundChangeUserInfotViewController::textFieldShouldBeginEditing(ui::TextField& f) {
    const int row = QPVFormRow(static_cast<int>(f.tag()), kRows);
    // Province and city change only through the chooser. Keeping the ID card closed to editing
    // also keeps its masked text from being written back over the real number by
    // textFieldShouldReturn.
    return row == kMobile || row == kEmail || row == kStreet;
}

bool QPVFundChangeUserInfotViewController::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                                                       const std::string& repl) {
    QPVFormEditResult r = QPVFormFilterEdit(f.text(), {range.location, range.length, repl}, kEditLimit, false);
    // The filtered text is set here and copied to the row on each edit, so OnPutInfo sees it
    // without the return key. Returning false keeps the field from applying the same edit a second
    // time.
    if (r.m_bApplied) {
        f.setText(r.m_strText);
        ChangeText(static_cast<int32_t>(f.tag()), r.m_strText);
    }
    if (r.m_bResign) {
        f.resignFirstResponder();
    }
    return false;
}

bool QPVFundChangeUserInfotViewController::textFieldShouldReturn(ui::TextField& f) {
    ChangeText(static_cast<int32_t>(f.tag()), f.text());
    f.resignFirstResponder();
    if (m_tableView) {
        // Rebuilds the cells from m_dataArray, which is why the field's text is stored first.
        m_tableView->reloadData();
    }
    return true;
}
