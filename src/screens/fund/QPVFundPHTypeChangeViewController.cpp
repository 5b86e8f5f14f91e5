/*
 * Builds a four-row form for one fund and sends the chosen dividend mode as a trade request.
 * viewDidLoad fills two parallel arrays, titles and values, that the table reads row by row. A tap
 * on row 1 opens a picker, whose result comes back through OnComboxSel and changes both the
 * selected index and the shown text. OnChangeType checks the values, packs them into m_strSending
 * and hands over to SendWhenReady; the answer arrives in OnTradeReply.
 */
#include "screens/fund/QPVFundPHTypeChangeViewController.h"

#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "comm/QPVJYRequestData.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "screens/fund/QPVFundForm.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUINavgationbarView.h"

QPVFundPHTypeChangeViewController::QPVFundPHTypeChangeViewController(std::string nibName)
    : QPVTradeViewController(std::move(nibName)) {
    setTitle(kTitle);
}

QPVFundPHTypeChangeViewController::~QPVFundPHTypeChangeViewController() = default;

// The 416 points of height are shared by the 372 point table and the 44 point toolbar set up in
// viewDidLoad.
void QPVFundPHTypeChangeViewController::loadView() {
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416)));
}

// Copies the code, current setting and name into m_dataArray, so their setters have to run before
// the view loads; a later call would not reach the form. The company code is not copied but read
// when the request is built.
void QPVFundPHTypeChangeViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    view()->setBackgroundColor(m_bIsWhite == 1 ? gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5)
                                               : gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    // Whatever the holding's setting, the form starts on "份额".
    m_FHType = {"份额", "现金"};
    m_nSelFHType = 0;
    // Order matters and must match m_titleArray: OnChangeType sends element 0 as the fund code,
    // and OnComboxSel overwrites element 1.
    m_dataArray = {m_nsCode, m_FHType[0], m_nsCurFHType, m_nsName};
    m_titleArray = {"基金代码", "分红方式", "当前设置", "基金名称"};
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(view()->backgroundColor());
    m_tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(m_tableView);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("更改", 1, [this] { OnChangeType(); }),
                       QPVBarButtonItem::make("返回", 6, [this] { OnCancel(); })});
    view()->addSubview(toolBar);
}

void QPVFundPHTypeChangeViewController::OnCancel() {
    if (g_navigationController) {
        g_navigationController->popViewControllerAnimated(false);
    }
}

// Ignores an id other than kModeCombox. A negative selection opens the picker on row 0, so the
// index handed over is not below zero.
void QPVFundPHTypeChangeViewController::ShowComboxView(uint32_t nID, const std::string& title) {
    if (nID != kModeCombox) {
        return;
    }
    auto chooser = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    chooser->SetCombox(nID, m_FHType, m_nSelFHType < 0 ? 0 : m_nSelFHType);
    chooser->setDelegate(this);
    chooser->setTitle(title);
    view()->addSubview(chooser);
}

// Takes the picker's row only when it indexes m_FHType, because it is used as an index here and
// later sent as the mode. Choosing row 1 sets m_nSelFHType to 1 and the second form row to "现金";
// nothing is sent yet.
void QPVFundPHTypeChangeViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string&) {
    if (nComboxID != kModeCombox || nSel < 0 || static_cast<std::size_t>(nSel) >= m_FHType.size()) {
        return;
    }
    m_nSelFHType = nSel;
    m_dataArray[1] = m_FHType[static_cast<std::size_t>(nSel)];
    if (m_tableView) {
        m_tableView->reloadData();
    }
}

// Does nothing while a request is waiting or out, so a second tap cannot queue the same change
// again, nor before viewDidLoad has filled m_dataArray. Each failed check shows a message and
// returns before m_strSending is touched.
void QPVFundPHTypeChangeViewController::OnChangeType() {
    if (m_cBeSending || m_bRequestOut || m_dataArray.empty()) {
        return;
    }
    // Only a six-digit code goes out.
    if (!QPVIsFundCode(m_dataArray[0])) {
        VraMsgBox(kBadCodeText);
        return;
    }
    if (m_nsGSDM.empty()) {
        VraMsgBox(kBadCompanyText);
        return;
    }
    // Zeroed first, so fields not set below go out as zero and not as stack contents.
    JJFHTypeChange rec{};
    rec.m_nKey = Key();
    if (!QPVCopyField(rec.m_strGSDM, m_nsGSDM) || !QPVCopyField(rec.m_strFundCode, m_dataArray[0])) {
        VraMsgBox(kBadCompanyText);
        return;
    }
    // The mode is the picker index as a byte value, not as a digit character: 0 for "份额", 1 for
    // "现金". Reordering m_FHType would therefore change what is requested.
    rec.m_cFHType = static_cast<char>(m_nSelFHType);
    rec.m_cReserved = static_cast<char>(-1);
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    // A result above zero means the request was built; otherwise nothing is sent and the user is
    // told.
    if (QPVExchangeDealRequest::JJFHTypeChange(&rec, &m_strSending) > 0) {
        SendWhenReady();
    } else {
        VraMsgBox("输入数据不正确！");
    }
}

// Ends the waiting state before the message box, then shows the server's text for success and
// failure alike. A negative error number that IsExitError accepts leads to OnNeedLoginout and
// returns 0; other answers return 1 and the form stays open.
int QPVFundPHTypeChangeViewController::OnTradeReply(QPVCJyDataParse& parse) {
    OnRecvDataState();
    const char* msg = parse.GetErrorMessage();
    VraMsgBox(msg ? msg : "");
    if (parse.GetErrorNo() < 0 && QPVExchangeDealRequest::IsExitError(parse.GetErrorNo())) {
        OnNeedLoginout(1);
        return 0;
    }
    return 1;
}

int QPVFundPHTypeChangeViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_titleArray.size());
}

std::shared_ptr<ui::TableViewCell> QPVFundPHTypeChangeViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    auto cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, 320, 43), std::string());
    // This bound also covers m_dataArray, since both arrays are filled together with four entries.
    if (row >= m_titleArray.size()) {
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const gfx::Color text = gfx::Color::fromRGB255(0x33, 0x33, 0x33);
    auto label = std::make_shared<ui::Label>(ui::Rect(18, 6, 96, 30));
    label->setText(m_titleArray[row]);
    label->setTextColor(text);
    label->setBackgroundColor(gfx::Color::fromRGB255(0, 0, 0, 0));
    cell->contentView().addSubview(label);
    auto field = std::make_shared<ui::TextField>(ui::Rect(120, 6, 180, 30));
    field->setTag(QPVFormTag(static_cast<int>(row)));
    field->setText(m_dataArray[row]);
    field->setTextColor(row == 0 && m_bIsWhite == 1 ? gfx::Color::fromRGB255(0x84, 0x0C, 0x05) : text);
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setEnabled(false);
    cell->contentView().addSubview(field);
    // The text field is disabled and takes no input, so a custom button over it receives the tap
    // that opens the picker. The handler tests the weak pointer before it uses the raw this, in
    // case the button outlives the screen.
    if (row == 1) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(ui::Rect(120, 6, 150, 28));
        auto weak = std::weak_ptr<ui::ViewController>(shared_from_this());
        b->addTarget(ui::ControlEventTouchUpInside, [this, weak](ui::Control&, const ui::Event*) {
            if (!weak.expired()) {
                OnSelectFHType();
            }
        });
        cell->contentView().addSubview(b);
    }
    return cell;
}
