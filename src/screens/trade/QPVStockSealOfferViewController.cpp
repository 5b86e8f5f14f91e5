/*
 * Drives the form on which a stock is bought or sold, the side being fixed when the form is built.
 * A six-digit code starts an inquiry; its answer fills the accounts, the five price levels and the
 * price, and on the buy side goes on to ask for the usable funds, from which the buyable quantity
 * is worked out. The order is checked, frozen in m_order, confirmed by the user and sent once.
 * OnTradeReply takes each answer and hands it on by its action. m_bOrderOut marks an order whose
 * fate is still open, so that a cancel, a timeout or a lost request is reported as unknown.
 */
#include "screens/trade/QPVStockSealOfferViewController.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "base/QPVCGColor.h"
#include "base/VraMsgBox.h"
#include "comm/QPVCJyDataParse.h"
#include "comm/QPVExchangeDealRequest.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"
#include "widgets/NumberKeyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Toolbar.h"

using core::Decimal;

namespace {

const gfx::Color kGrey(0.8f, 0.8f, 0.8f, 1.0f);
const gfx::Color kRed(1.0f, 0.2f, 0.2f, 1.0f);
const gfx::Color kGreen(0.2f, 0.8f, 0.2f, 1.0f);
// Volumes are not coloured by the reference; dark reads on the light form.
const gfx::Color kVolume(0.25f, 0.25f, 0.25f, 1.0f);

// Reads a named field as text. A missing field and an invalid one both give an empty string, so
// callers that must tell absence from emptiness pass present, which is true as soon as the field
// exists.
std::string value(const QPVCJyDataParse& p, const char* key, bool* present = nullptr) {
    const QPVCHqDataBuffer* b = p.GetByName(key);
    if (present)
        *present = b != nullptr;
    return b && b->IsValid() ? b->GetNsString() : std::string();
}

// Keeps empty parts, because callers address the parts by position: "a||b" gives three parts with
// the middle one empty. The result has at least one part, even for empty text.
std::vector<std::string> splitBar(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = s.find('|', start);
        out.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return out;
}

// Red is above the reference and green below it, as is usual on mainland Chinese markets. Grey
// covers an equal price and also the cases with nothing to compare: a zero or unreadable value, or
// no reference.
gfx::Color colourFor(const Decimal& v, const Decimal& ref) {
    if (ref.isNaN() || ref.isZero() || v.isNaN() || v.isZero() || v == ref)
        return kGrey;
    return v > ref ? kRed : kGreen;
}

// Drops the fraction, so "1500.75" gives 1500. Text that is no number, or that does not fit, gives
// 0, so a caller cannot tell those cases from a real zero.
int64_t wholeOf(const std::string& s) {
    int64_t n = 0;
    const Decimal d = Decimal::parse(s);
    if (d.isNaN() || !d.toInt64(n, core::Rounding::Down))
        return 0;
    return n;
}

} // namespace

// ---- pure rules

std::string QPVStockSealOfferViewController::FormatCount(uint32_t n) {
    // Exactly 100000000 is still written in full; only larger counts change to units of 亿.
    // 250000000 is divided to 2.5 and written with four decimals asked for.
    if (n <= 100000000u)
        return std::to_string(n);
    return Decimal::div(Decimal(static_cast<int64_t>(n)), Decimal(100000000), 4).toString(4) + "亿";
}

// Whole lots of 100 shares that the funds cover, with the margin included in the cost of a lot.
// With funds of 10000 at a price of 10, a lot costs 1003, the quotient 9.97 is cut to 9 and the
// result is 900, where 1000 would leave nothing for the charges. Funds or a price not above zero
// give 0.
uint32_t QPVStockSealOfferViewController::MaxBuyVolume(const Decimal& fund, const Decimal& price) {
    if (!(fund > Decimal()) || !(price > Decimal()))
        return 0;
    const Decimal perLot = price * Decimal::fromScaled(1003, 1); // 100 shares and the 0.3% margin
    int64_t lots = 0;
    if (!Decimal::div(fund, perLot, 0, core::Rounding::Down).toInt64(lots, core::Rounding::Down) || lots < 0)
        return 0;
    const int64_t shares = lots * 100;
    // The shares are counted in 64 bits and capped here, since a large fund at a very low price
    // can exceed what the 32-bit result holds.
    return shares > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(shares);
}

// Moves the price by one unit of its last shown decimal. The price is first cut to dot decimals so
// that the result lies on a valid step: 10.129 with two decimals becomes 10.12, then 10.13 going
// up or 10.11 going down. An unreadable price counts as zero, and a step down stops at zero.
Decimal QPVStockSealOfferViewController::StepPrice(const Decimal& price, int dot, bool up) {
    const Decimal step = Decimal::fromScaled(1, dot);
    const Decimal base = (price.isNaN() ? Decimal() : price).rounded(dot, core::Rounding::Down);
    if (up)
        return base + step;
    const Decimal down = base - step;
    return down < Decimal() ? Decimal().rounded(dot) : down;
}

// ---- set-up

QPVStockSealOfferViewController::QPVStockSealOfferViewController(std::string nibName)
    : QPVTradeViewController(std::move(nibName)) {
    // The side is copied from the global once. Later changes to isBuyStock do not turn this form
    // round, which is why goSwitch builds a new one.
    m_bBuy = isBuyStock != 0;
    setTitle(m_bBuy ? "买入股票" : "卖出股票");
    g_type = 1;
}

QPVStockSealOfferViewController::~QPVStockSealOfferViewController() = default;

// Sets the code and, when they are above zero, the price and quantity; zero means leave as it is.
// It may run before the input fields exist, so the values are also kept in members, and
// viewDidAppear writes the code and price out later. Clearing m_bNewCode keeps a price given here
// from being replaced by the latest quote when the inquiry answers.
void QPVStockSealOfferViewController::SetPriceVolumn(const std::string& code, const Decimal& price, int64_t count) {
    m_bNewCode = false;
    m_nsCurCode = code.substr(0, 6);
    if (price > Decimal()) {
        m_dPrice = price;
        if (ctfPrice)
            ctfPrice->setNewString(price.toString(dotValid));
    }
    if (count > 0) {
        m_dCount = count;
        if (ctfCount)
            ctfCount->setNewString(std::to_string(count));
    }
}

void QPVStockSealOfferViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    setView(v);
    auto label = [&](const char* text, ui::Rect r) {
        auto l = std::make_shared<ui::Label>(r);
        l->setText(text);
        l->setFont(gfx::Font::systemFont(15));
        v->addSubview(l);
        return l;
    };
    label("账号", ui::Rect(5, 8, 45, 29));
    zhField = std::make_shared<ui::TextField>(ui::Rect(50, 8, 160, 29));
    zhField->setEnabled(false);
    v->addSubview(zhField);
    btnSelectZH = std::make_shared<ui::Button>(ui::Rect(212, 8, 29, 29));
    btnSwitch = std::make_shared<ui::Button>(ui::Rect(250, 8, 64, 29));
    btnSwitch->setTitle(m_bBuy ? "转卖出" : "转买入");
    btnSwitch->setTitleColor(gfx::Color(0.23f, 0.47f, 0.93f, 1.0f));
    nameText = std::make_shared<ui::Label>(ui::Rect(155, 45, 125, 29));
    btnSelectStock = std::make_shared<ui::Button>(ui::Rect(285, 45, 29, 29));
    label("价格", ui::Rect(5, 84, 45, 29));
    label("数量", ui::Rect(5, 124, 45, 29));
    label(m_bBuy ? "可买" : "可卖", ui::Rect(230, 84, 60, 29));
    countText = std::make_shared<ui::Button>(ui::Rect(228, 124, 90, 29));
    for (auto& b : {btnSelectZH, btnSwitch, btnSelectStock, countText})
        v->addSubview(b);
    v->addSubview(nameText);
    // The five levels: sell 5 to sell 1, then buy 1 to buy 5.
    static const char* kLevelNames[] = {"卖五", "卖四", "卖三", "卖二", "卖一", "买一", "买二", "买三", "买四", "买五"};
    // The buttons must all exist before the loop below, which places them by their index constants
    // and not in order of creation.
    ButtonArray.resize(kQuoteButtons);
    for (auto& b : ButtonArray) {
        b = std::make_shared<ui::Button>();
        b->setTitleColor(kGrey);
    }
    for (int row = 0; row < 10; ++row) {
        const float y = 165 + 19.0f * static_cast<float>(row);
        label(kLevelNames[row], ui::Rect(10, y, 45, 19));
        // Sell prices run from level 5 down to level 1 and buy prices from 1 to 5, so the index
        // falls in the upper half and rises in the lower. Row 0 is kSell5, row 4 is kSell5 - 4,
        // row 5 is kBuy1 and row 9 is kBuy1 + 4. This needs the constants of each group to be
        // consecutive.
        const int price = row < 5 ? kSell5 - row : kBuy1 + (row - 5);
        const int count = row < 5 ? kSell5Count - row : kBuy1Count + (row - 5);
        ButtonArray[static_cast<std::size_t>(price)]->setFrame(ui::Rect(55, y, 85, 19));
        ButtonArray[static_cast<std::size_t>(count)]->setFrame(ui::Rect(140, y, 85, 19));
    }
    label("最新", ui::Rect(230, 165, 40, 19));
    ButtonArray[kNew]->setFrame(ui::Rect(260, 165, 60, 19));
    newCountLable = label("现量", ui::Rect(230, 184, 40, 19));
    ButtonArray[kNewCount]->setFrame(ui::Rect(260, 184, 60, 19));
    label("最高", ui::Rect(230, 203, 40, 19));
    ButtonArray[kMax]->setFrame(ui::Rect(260, 203, 60, 19));
    label("最低", ui::Rect(230, 222, 40, 19));
    ButtonArray[kMin]->setFrame(ui::Rect(260, 222, 60, 19));
    for (auto& b : ButtonArray)
        v->addSubview(b);
}

// Needs the view from loadView, because the fields and step buttons are added to it. The three
// fields report to this controller, which tells them apart by pointer.
void QPVStockSealOfferViewController::CreateNumberTextField() {
    codeField = NumberInputField::make(ui::Rect(25, 45, 125, 29));
    codeField->placeholder = "股票代码";
    codeField->setTag(990);
    codeField->numOfLength = 6;
    ctfPrice = NumberInputField::make(ui::Rect(80, 84, 120, 29));
    ctfPrice->placeholder = "委托价格";
    ctfPrice->setTag(991);
    ctfPrice->numOfLength = 8;
    ctfPrice->needRightButton = false;
    ctfCount = NumberInputField::make(ui::Rect(80, 124, 120, 29));
    ctfCount->placeholder = "委托数量";
    ctfCount->setTag(992);
    ctfCount->numOfLength = 10;
    ctfCount->needRightButton = false;
    for (auto& f : {codeField, ctfPrice, ctfCount}) {
        f->setDelegate(this);
        view()->addSubview(f);
    }
    // Starting from zero counts as having no price, so the first inquiry answer may fill in the
    // latest one.
    ctfPrice->silentlySetNewValue(Decimal());
    // Builds one arrow button. The action is moved into the button's own closure, so the lambda's
    // local copy need not outlive this call.
    auto step = [&](ui::Rect r, bool up, std::function<void()> fn) {
        auto b = std::make_shared<ui::Button>(r);
        b->setImage(gfx::Image::named(up ? "QPVTradeValueUp.png" : "QPVTradeValueDown.png"), ui::ControlStateNormal);
        b->setImage(gfx::Image::named(up ? "QPVTradeValueUp1.png" : "QPVTradeValueDown1.png"),
                    ui::ControlStateHighlighted);
        b->addTarget(ui::ControlEventTouchUpInside, [fn = std::move(fn)](ui::Control&, const ui::Event*) { fn(); });
        view()->addSubview(b);
        return b;
    };
    btnUpPrice = step(ui::Rect(195, 90, 30, 22), true, [this] { doUpPrice(); });
    btnDownPrice = step(ui::Rect(50, 90, 30, 22), false, [this] { doDownPrice(); });
    btnUpCount = step(ui::Rect(195, 129, 30, 22), true, [this] { doUpCount(); });
    btnDownCount = step(ui::Rect(50, 129, 30, 22), false, [this] { doDownCount(); });
}

void QPVStockSealOfferViewController::viewDidLoad() {
    QPVTradeViewController::viewDidLoad();
    NumberKeyboard::releseKeyboard();
    CreateNumberTextField();
    auto on = [](const std::shared_ptr<ui::Button>& b, unsigned ev, std::function<void()> fn) {
        b->addTarget(ev, [fn = std::move(fn)](ui::Control&, const ui::Event*) { fn(); });
    };
    on(btnSwitch, ui::ControlEventTouchUpInside, [this] { goSwitch(); });
    on(btnSelectZH, ui::ControlEventTouchUpInside, [this] { goSelectZH(); });
    on(btnSelectStock, ui::ControlEventTouchUpInside, [this] { goSelectStock(); });
    for (auto* b : {btnSelectZH.get(), btnSelectStock.get()}) {
        b->setImage(gfx::Image::named("QPVTradeSelectAccount.png"), ui::ControlStateNormal);
        b->setImage(gfx::Image::named("QPVTradeSelectAccount1.png"), ui::ControlStateHighlighted);
    }
    // The handler takes the button as a raw pointer on purpose: a shared pointer stored in the
    // button's own closure would make the button keep itself alive. ButtonArray holds the owning
    // reference.
    for (int i = 0; i < kQuoteButtons; ++i) {
        ui::Button* b = ButtonArray[static_cast<std::size_t>(i)].get();
        b->titleLabel().setFont(gfx::Font::boldSystemFont(16));
        // Buttons up to kSell5 carry prices and can be tapped to take the price over. Those above
        // it show quantities and get no handler.
        const bool price = i <= kSell5;
        if (price)
            on(ButtonArray[static_cast<std::size_t>(i)], ui::ControlEventTouchDown, [this, b] { PriceButtonDbClick(b); });
    }
    on(countText, ui::ControlEventTouchDown, [this] { CountButtonDbClick(); });
    countText->setTitleColor(kRed);
    if (!m_bBuy && newCountLable)
        newCountLable->removeFromSuperview();
    CreateSealToolBar();
    LockInterface(true);
    zhField->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    codeField->becomeFirstResponder();
    QPVUIBaseStyle::SetDialogBackgroud(view().get(), 0);
}

void QPVStockSealOfferViewController::CreateSealToolBar() {
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("确定", 81, [this] { CheckInPut(); }),
                       QPVBarButtonItem::make("刷新", 82, [this] { OnRefresh(); }),
                       QPVBarButtonItem::make("清空", 83, [this] { OnClear(); }),
                       QPVBarButtonItem::make("切换", 84, [this] { goSwitch(); }),
                       QPVBarButtonItem::make("撤单", 85, [this] { goWithdraw(); })});
    view()->addSubview(toolBar);
    // The list of held stocks serves selling, so the buy form hides its button.
    btnSelectStock->setHidden(m_bBuy);
}

// Writes out what SetPriceVolumn stored before the fields existed. The inquiry has to be started
// explicitly: m_nsCurCode already equals the code put into the field, so the change handler would
// not see a new one. "000000" is shown but not asked about.
void QPVStockSealOfferViewController::viewDidAppear(bool animated) {
    QPVTradeViewController::viewDidAppear(animated);
    if (m_dPrice > Decimal())
        ctfPrice->setNewString(m_dPrice.toString(dotValid));
    if (m_nsCurCode.size() == 6) {
        codeField->setNewString(m_nsCurCode);
        if (m_nsCurCode != "000000")
            OnRefresh();
    }
}

// True releases the controls and false blocks them. The account button also needs at least one
// account to offer, so this must run again after pickerData changes, as dealInquireStock does at
// its end. The null checks allow a call before the view is built.
void QPVStockSealOfferViewController::LockInterface(bool enabled) {
    if (btnSelectZH)
        btnSelectZH->setEnabled(enabled && !pickerData.empty());
    if (btnSelectStock)
        btnSelectStock->setEnabled(enabled);
    if (btnSwitch)
        btnSwitch->setEnabled(enabled);
}

// ---- the order's fate

void QPVStockSealOfferViewController::OrderOutcomeUnknown() {
    // With no order under way there is nothing to report. The flag is cleared before the message,
    // so that several signals for the same order, such as a timeout followed by a cancel, warn the
    // user once.
    if (!m_bOrderOut)
        return;
    m_bOrderOut = false;
    QPVWipeBytes(&m_order, sizeof m_order);
    VraMsgBox(kOrderUnknownText);
}

void QPVStockSealOfferViewController::OnDealCancel() {
    QPVTradeViewController::OnDealCancel();
    LockInterface(true);
    OrderOutcomeUnknown();
}

// Runs both for a real reply and for a timeout. OnTradeReply raises m_bInReply around its own
// call, so only a call from elsewhere counts an open order as lost.
void QPVStockSealOfferViewController::OnRecvDataState() {
    QPVTradeViewController::OnRecvDataState();
    // Not a reply: the wait timed out.
    if (!m_bInReply)
        OrderOutcomeUnknown();
}

void QPVStockSealOfferViewController::OnRequestLost() { OrderOutcomeUnknown(); }

// ---- numeric fields

void QPVStockSealOfferViewController::inputFieldGainedFocus(MCInputField* field) {
    g_type = 1;
    // A repeated focus event for the same field would only show the keyboard again, so it is
    // ignored.
    if (!field || field == m_focused.get())
        return;
    for (auto& f : {codeField, ctfPrice, ctfCount})
        if (f.get() == field) {
            m_focused = f;
            auto kb = NumberKeyboard::sharedKeyboard();
            kb->setActiveField(f);
            kb->showForView(view().get());
        }
}

void QPVStockSealOfferViewController::inputFieldLostFocus(MCInputField* field) {
    // If the next field gains focus before the old one reports its loss, m_focused already names
    // the next one. Ignoring the late report keeps the keyboard up for the field now in use.
    if (field != m_focused.get())
        return;
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
    m_focused.reset();
}

void QPVStockSealOfferViewController::pressMakeSureButton(MCInputField* field) {
    if (field == codeField.get()) {
        const std::string code = codeField->valueStr().value_or("");
        // Confirming an unchanged code asks for fresh quotes. A changed code has been handled in
        // inputFieldDidChangeValue, so asking here as well would send the inquiry twice.
        if (code.size() == 6 && code == m_nsCurCode)
            OnRefresh();
    }
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
}

void QPVStockSealOfferViewController::inputFieldDidChangeValue(NumberInputField* field) {
    if (field == codeField.get()) {
        const std::string code = codeField->valueStr().value_or("");
        // Fires once per new code: OnRefresh stores it in m_nsCurCode, so later events with the
        // same text do nothing. The quantity is emptied because it was meant for the previous
        // stock.
        if (code.size() == 6 && code != m_nsCurCode) {
            OnRefresh();
            ctfCount->setNewString(std::string());
            if (auto kb = NumberKeyboard::existingKeyboard())
                kb->hide();
        }
    } else if (field == ctfPrice.get() && m_bBuy) {
        const Decimal p = PriceValue();
        // Each price edit on the buy side recalculates the buyable quantity, but only once the
        // funds are known. Until then the shown count stays, and dealQueryFund works it out when
        // the balance arrives.
        if (p > Decimal() && m_dFund > Decimal()) {
            m_dcanCount = MaxBuyVolume(m_dFund, p);
            ShowCount();
        }
    }
}

Decimal QPVStockSealOfferViewController::PriceValue() const {
    // The text shown is the price; the field's number may lag a typed edit.
    if (!ctfPrice)
        return Decimal::nan();
    // Non-empty text decides even when it cannot be parsed. The field's number is used only when
    // there is no text, and without either the result is NaN, which callers must test for.
    if (const auto& text = ctfPrice->valueStr(); text && !text->empty())
        return Decimal::parse(*text);
    return ctfPrice->value() ? *ctfPrice->value() : Decimal::nan();
}

void QPVStockSealOfferViewController::ShowCount() { countText->setTitle(FormatCount(m_dcanCount)); }

// ---- inquiry

void QPVStockSealOfferViewController::OnRefresh() {
    const std::string code = codeField->valueStr().value_or("");
    if (code.size() != 6) {
        VraMsgBox("请输入正确的股票代码！");
        return;
    }
    // Compared before m_nsCurCode is overwritten on the next line, or every code would look
    // unchanged. The result decides later whether the quoted price may replace the one in the
    // field.
    m_bNewCode = !(m_nsCurCode.size() == 6 && m_nsCurCode == code);
    m_nsCurCode = code;
    JYInquireStockData d;
    d.m_nKey = Key();
    if (!QPVCopyField(d.m_strCode, code)) {
        VraMsgBox("请输入正确的股票代码！");
        return;
    }
    d.m_nMaxCount = 10;
    // Turns away an answer to an earlier holdings request: OnTradeReply opens that list only while
    // this is 1, so it does not pop up over a new inquiry.
    m_DatePickertype = 0;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = m_bBuy ? QPVExchangeDealRequest::InquireBuyStock(&d, &m_strSending, false)
                             : QPVExchangeDealRequest::InquireSellStock(&d, &m_strSending, false);
    if (n > 0)
        SendAtOnce();
}

// Empties all levels and their colours. It also runs before new quotes are filled in, so that a
// short answer cannot leave figures of the previous stock standing.
void QPVStockSealOfferViewController::OnClearBuySell() {
    for (auto& b : ButtonArray) {
        b->setTitle("");
        b->setTitleColor(kGrey);
    }
}

// Order matters here: the decimals are read before the price is formatted, the reference before
// anything is coloured, and the accounts before the controls are released. The fund request comes
// last.
void QPVStockSealOfferViewController::dealInquireStock(QPVCJyDataParse& parse) {
    if (parse.GetCount() == 0)
        return;
    if (parse.GetErrorNo() < 0) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        return;
    }
    bool has = false;
    const std::string code = value(parse, "StockCode", &has);
    if (has && code != codeField->valueStr().value_or(""))
        return; // a late answer for an older code
    bool hasTitle = false;
    const std::string title = value(parse, "Title", &hasTitle);
    // An answer without a title is taken to mean an unknown stock. Accounts and quotes are emptied
    // with it, so CheckInPut finds no selected account and refuses an order.
    if (!hasTitle) {
        VraMsgBox("该股票代码不存在。");
        m_selectedIndex = -1;
        zhField->setText("");
        nameText->setText("");
        pickerData.clear();
        pickerType.clear();
        pickerStockNum.clear();
        OnClearBuySell();
        ctfPrice->setNewString(std::string());
        ctfCount->setNewString(std::string());
        return;
    }
    nameText->setText(title);
    pickerData.clear();
    pickerType.clear();
    pickerStockNum.clear();
    // Forgets the old balance before the price field is written below, so a change event from that
    // field cannot calculate with funds read for an earlier inquiry.
    m_dFund = Decimal();
    // Row 0 is skipped and the rest give account, account type and quantity. The three lists share
    // one index, so a row with fewer than three cells is left out of all of them.
    for (std::size_t r = 1; r < parse.m_ayRetGrid.size(); ++r) {
        const auto& row = parse.m_ayRetGrid[r];
        if (row.size() < 3)
            continue;
        pickerData.push_back(row[0].GetNsString());
        pickerType.push_back(row[1].GetNsString());
        pickerStockNum.push_back(row[2].GetNsString());
    }
    if (!pickerData.empty()) {
        m_selectedIndex = 0;
        zhField->setText(pickerData[0]);
        const int64_t n = wholeOf(pickerStockNum[0]);
        // Clamped to what the 32-bit count can hold, with negatives as 0. On the buy side the
        // figure is provisional until the funds arrive.
        m_dcanCount = n < 0 ? 0 : n > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(n);
        ShowCount();
    } else {
        m_selectedIndex = -1;
        zhField->setText("");
    }
    const std::string vol = value(parse, "Volume");
    // Here Volume gives the number of price decimals. Only a single digit from 1 to 4 is accepted;
    // otherwise the previous setting stays. "3" makes dotValid 3 and moveStep 1000.
    if (vol.size() == 1 && vol[0] >= '1' && vol[0] <= '4') {
        dotValid = vol[0] - '0';
        moveStep = 1;
        for (int i = 0; i < dotValid; ++i)
            moveStep *= 10;
    }
    bool hasBuySell = false;
    const std::vector<std::string> bs = splitBar(value(parse, "BuySell", &hasBuySell));
    Decimal ref;
    // Part 5 is the reference price for the colours and is not shown itself. If it is missing or
    // unreadable the reference becomes zero, and colourFor then paints the prices grey.
    if (hasBuySell && bs.size() > 5)
        ref = Decimal::parse(bs[5]);
    if (ref.isNaN())
        ref = Decimal();
    OnClearBuySell();
    if (hasBuySell) {
        // Parts beyond the end of the answer are skipped, leaving their buttons blank from the
        // clearing above.
        auto put = [&](std::size_t i, int button, bool coloured) {
            if (i >= bs.size())
                return;
            auto& b = ButtonArray[static_cast<std::size_t>(button)];
            b->setTitle(bs[i]);
            b->setTitleColor(coloured ? colourFor(Decimal::parse(bs[i]), ref) : kVolume);
        };
        put(0, kNewCount, false);
        put(1, kBuy1, true);
        put(2, kBuy1Count, false);
        put(3, kSell1, true);
        put(4, kSell1Count, false);
        put(6, kMax, true);
        put(7, kMin, true);
        // Levels 2 to 5 follow as pairs of price and quantity, the buy side in parts 8 to 15 and
        // the sell side in 16 to 23. For l = 1, parts 10 and 11 go to buy level 3 and parts 18 and
        // 19 to sell level 3.
        for (int l = 0; l < 4; ++l) {
            put(static_cast<std::size_t>(8 + 2 * l), kBuy2 + l, true);
            put(static_cast<std::size_t>(9 + 2 * l), kBuy2Count + l, false);
            put(static_cast<std::size_t>(16 + 2 * l), kSell2 + l, true);
            put(static_cast<std::size_t>(17 + 2 * l), kSell2Count + l, false);
        }
    }
    bool hasPrice = false;
    const std::string last = value(parse, "Price", &hasPrice);
    if (hasPrice) {
        const Decimal p = Decimal::parse(last);
        ButtonArray[kNew]->setTitle(last);
        ButtonArray[kNew]->setTitleColor(colourFor(p, ref));
        const Decimal cur = PriceValue();
        // The latest price is taken over when the field holds no usable price or the stock is new.
        // Otherwise the user's own price stays and is only rewritten with this stock's decimals,
        // so a refresh does not undo an edit.
        if (!p.isNaN() && (cur.isNaN() || !(cur > Decimal()) || m_bNewCode))
            ctfPrice->setNewString(p.toString(dotValid));
        else if (!cur.isNaN())
            ctfPrice->setNewString(cur.toString(dotValid));
    }
    LockInterface(true);
    QueryFund();
}

// Second step of the inquiry, on the buy side only; selling takes its limit from the account's
// quantity. The balance is zeroed first, so no buyable quantity is calculated from the old one
// while the answer is awaited.
void QPVStockSealOfferViewController::QueryFund() {
    m_dFund = Decimal();
    if (!m_bBuy)
        return;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (QPVExchangeDealRequest::GetSimpleQuest("116", Key(), &m_strSending, false) > 0)
        SendAtOnce();
}

void QPVStockSealOfferViewController::dealQueryFund(QPVCJyDataParse& parse) {
    if (parse.GetCount() == 0)
        return;
    if (parse.GetErrorNo() < 0) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        return;
    }
    if (parse.m_ayRetGrid.size() < 2)
        return;
    // The answer says which column holds the usable funds. The position is checked against the
    // row's width before use, and only the first row after row 0 is read.
    const int64_t col = wholeOf(value(parse, "UsableIndex"));
    const auto& row = parse.m_ayRetGrid[1];
    if (col < 0 || static_cast<std::size_t>(col) >= row.size())
        return;
    const Decimal f = Decimal::parse(row[static_cast<std::size_t>(col)].GetNsString());
    if (f.isNaN())
        return;
    m_dFund = f;
    const Decimal p = PriceValue();
    // Without a valid price the balance is just stored, and the next price edit does the
    // calculation.
    if (m_bBuy && p > Decimal()) {
        m_dcanCount = MaxBuyVolume(m_dFund, p);
        ShowCount();
    }
}

// ---- lists

void QPVStockSealOfferViewController::goSelectZH() {
    m_DatePickertype = 0;
    if (pickerData.empty())
        return;
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->SetCombox(0, pickerData, 0);
    c->setDelegate(this);
    c->setTitle("选择账户");
    view()->addSubview(c);
}

void QPVStockSealOfferViewController::goSelectStock() {
    // Marks the holdings list as wanted. The list opens only when the answer arrives, and an
    // inquiry or the account list started meanwhile resets the mark and cancels it.
    m_DatePickertype = 1;
    GetQuestInfo q;
    q.m_nKey = Key();
    std::strcpy(q.m_action, "117");
    q.m_nMaxCount = 10;
    q.m_nVolume = 10;
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    if (QPVExchangeDealRequest::GetQuestDate(&q, &m_strSending, false) > 0)
        SendAtOnce();
}

void QPVStockSealOfferViewController::dealQueryStock(QPVCJyDataParse& parse) {
    if (parse.GetCount() == 0)
        return;
    if (parse.GetErrorNo() < 0) {
        if (const char* m = parse.GetErrorMessage())
            VraMsgBox(m);
        return;
    }
    bool has = false;
    const int64_t iCode = wholeOf(value(parse, "StockIndex", &has));
    if (!has)
        return;
    // Gives the position of an optional column, or -1 when the answer does not name it; at() turns
    // -1 into empty text. Despite its key, StockName also holds a position and not a name.
    auto column = [&](const char* key) {
        bool present = false;
        const std::string v = value(parse, key, &present);
        return present && !v.empty() ? wholeOf(v) : int64_t{-1};
    };
    const int64_t iName = column("StockName"), iNum = column("StockNumIndex"), iKeep = column("KeepPriceIndex");
    pickerStockCode.clear();
    pickerStockName.clear();
    for (std::size_t r = 1; r < parse.m_ayRetGrid.size(); ++r) {
        const auto& row = parse.m_ayRetGrid[r];
        auto at = [&](int64_t i) {
            return i >= 0 && static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)].GetNsString()
                                                                        : std::string();
        };
        const std::string code = at(iCode);
        if (code.empty())
            continue; // a row without a code offers nothing to sell
        // Optional parts are added only when present, so a row with code 123456 and quantity 500
        // but no name reads "123456  500". Code and text are stored together, which lets the
        // chosen position be looked up in pickerStockCode.
        std::string text = code;
        if (!at(iName).empty())
            text += " " + at(iName);
        if (!at(iNum).empty())
            text += "  " + at(iNum);
        if (!at(iKeep).empty())
            text += "  " + at(iKeep);
        pickerStockCode.push_back(code);
        pickerStockName.push_back(text);
    }
    if (pickerStockName.empty())
        return;
    auto c = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    c->SetCombox(1, pickerStockName, 0);
    c->setDelegate(this);
    c->setTitle("选择股票");
    view()->addSubview(c);
}

// The box number tells the lists apart: 0 is the account, 1 the held stock. A position outside the
// list is ignored. For a stock only the field is set and not m_nsCurCode, so that the change
// handler still recognises a new code and starts the inquiry.
void QPVStockSealOfferViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string&) {
    if (nComboxID == 0) {
        if (nSel >= 0 && static_cast<std::size_t>(nSel) < pickerData.size()) {
            m_selectedIndex = nSel;
            zhField->setText(pickerData[static_cast<std::size_t>(nSel)]);
            const int64_t n = wholeOf(pickerStockNum[static_cast<std::size_t>(nSel)]);
            m_dcanCount = n < 0 ? 0 : n > static_cast<int64_t>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(n);
            ShowCount();
        }
    } else if (nComboxID == 1) {
        // The held stock's position is apart from the account shown.
        if (nSel >= 0 && static_cast<std::size_t>(nSel) < pickerStockCode.size())
            codeField->setNewString(pickerStockCode[static_cast<std::size_t>(nSel)]);
    }
}

// ---- steps and taps

// A stepped price shows all its decimals, as the order will carry them.
void QPVStockSealOfferViewController::doUpPrice() {
    ctfPrice->setNewString(StepPrice(PriceValue(), dotValid, true).toString(dotValid));
}
void QPVStockSealOfferViewController::doDownPrice() {
    ctfPrice->setNewString(StepPrice(PriceValue(), dotValid, false).toString(dotValid));
}
void QPVStockSealOfferViewController::doUpCount() {
    // Adds one lot without rounding to whole lots, so 150 becomes 250. A missing value counts as 0
    // and gives 100.
    const int64_t v = wholeOf(ctfCount->valueStr().value_or("0")) + 100;
    ctfCount->setNewString(std::to_string(v));
}
void QPVStockSealOfferViewController::doDownCount() {
    int64_t v = wholeOf(ctfCount->valueStr().value_or("0")) - 100;
    // One lot is the lowest value this button gives: 150 less 100 would be 50 and becomes 100, as
    // does an empty field.
    if (v < 100)
        v = 100;
    ctfCount->setNewString(std::to_string(v));
}

// Takes over the price shown on the tapped level. A blank level does not parse to a price above
// zero and changes nothing, and the quantity of 0 leaves the entered one alone.
void QPVStockSealOfferViewController::PriceButtonDbClick(ui::Button* b) {
    const Decimal p = Decimal::parse(b->titleForState(ui::ControlStateNormal));
    if (p > Decimal())
        SetPriceVolumn(m_nsCurCode, p, 0);
}

void QPVStockSealOfferViewController::CountButtonDbClick() {
    // A purchase is cut to whole lots while a sale may include an odd remainder: 1234 gives 1200
    // when buying and 1234 when selling. A count of 0 leaves the field unchanged.
    const uint32_t n = m_bBuy ? m_dcanCount / 100 * 100 : m_dcanCount;
    SetPriceVolumn(m_nsCurCode, Decimal(), n);
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->hide();
}

// Replaces this form with one for the other side. The local shared pointer keeps this object alive
// after the pop, which may drop the last other reference while m_nsCurCode is still to be read.
// The global must be flipped before the new form is made, since its constructor reads it.
void QPVStockSealOfferViewController::goSwitch() {
    auto self = shared_from_this();
    isBuyStock = isBuyStock ? 0 : 1;
    if (!g_navigationController)
        return;
    g_navigationController->popViewControllerAnimated(false);
    auto next = std::make_shared<QPVStockSealOfferViewController>(kNib);
    if (m_nsCurCode.size() == 6)
        next->SetPriceVolumn(m_nsCurCode, Decimal(), 0);
    g_navigationController->pushViewController(next, false);
}

void QPVStockSealOfferViewController::goWithdraw() { QPVUIBaseVCMsg::OnMsg(3805, QPVMsgParam::Integer(1), 0); }

void QPVStockSealOfferViewController::OnClear() {
    m_selectedIndex = -1;
    m_dFund = Decimal();
    zhField->setText("");
    nameText->setText("");
    // Forgetting the code lets the same one be typed again and count as new, which starts an
    // inquiry and takes over the latest price.
    m_nsCurCode.clear();
    m_bNewCode = true;
    OnClearBuySell();
    countText->setTitle("");
    ctfPrice->setNewString(std::string());
    ctfCount->setNewString(std::string());
    codeField->setNewString(std::string());
    ctfPrice->resignFirstResponder();
    ctfCount->resignFirstResponder();
    codeField->becomeFirstResponder();
}

// ---- the order

void QPVStockSealOfferViewController::CheckInPut() {
    // Checks the entries in turn, stops at the first that fails and sends nothing itself. Only
    // after the user agrees does clickedButtonAtIndex pass the prepared order on.
    const std::string code = codeField->valueStr().value_or("");
    if (code.empty()) {
        VraMsgBox("请输入股票代码！");
        return;
    }
    const std::string account = zhField->text();
    // The account shown must be the one at the selected position, because the account type is
    // taken from that same position below. If the two had drifted apart, the order would pair an
    // account with another one's type.
    if (account.empty() || m_selectedIndex < 0 || static_cast<std::size_t>(m_selectedIndex) >= pickerData.size() ||
        pickerData[static_cast<std::size_t>(m_selectedIndex)] != account) {
        VraMsgBox("请选择账号！");
        return;
    }
    const Decimal price = PriceValue();
    if (!(price > Decimal())) {
        VraMsgBox("请输入委托价格！");
        return;
    }
    const std::string volText = ctfCount->valueStr().value_or("");
    const Decimal vol = Decimal::parse(volText);
    int64_t volume = 0;
    // A fraction is cut off, so 100.7 becomes 100, and anything below 1 is refused as no quantity.
    if (volText.empty() || !vol.toInt64(volume, core::Rounding::Down) || volume <= 0) {
        VraMsgBox("请输入委托数量！");
        return;
    }
    if (volume > INT32_MAX) {
        VraMsgBox("委托数量超出范围！");
        return;
    }
    // What the question shows is what the order carries.
    QPVWipeBytes(&m_order, sizeof m_order);
    m_order.m_nKey = Key();
    // Price and quantity are turned into text once, and the same strings go into both the order
    // and the question.
    const std::string priceText = price.toString(dotValid, core::Rounding::Plain);
    const std::string volumeText = std::to_string(volume);
    // If any field cannot be copied the whole order is wiped, so a half-filled one can never reach
    // the question or the send.
    if (!QPVCopyField(m_order.m_strCode, code) ||
        !QPVCopyField(m_order.m_account, account) ||
        !QPVCopyField(m_order.m_accountType, pickerType[static_cast<std::size_t>(m_selectedIndex)]) ||
        !QPVCopyField(m_order.m_strPrice, priceText) || !QPVCopyField(m_order.m_strVolume, volumeText)) {
        QPVWipeBytes(&m_order, sizeof m_order);
        VraMsgBox("委托信息无效，未发送。");
        return;
    }
    const std::string q = " 委托账号:" + account + "\r\n 股票代码:" + code + "\r\n 股票名称:" + nameText->text() +
                          "\r\n 委托价格:" + priceText + "\r\n 委托数量:" + volumeText + "\r\n \r\n 确认" +
                          (m_bBuy ? "买入" : "卖出") + "股票?\r\n";
    VraMsgBox6(q, this, 0, 0);
}

// Button 0 confirms. Any other answer wipes the prepared order, so nothing is left that a later
// confirmation could send.
void QPVStockSealOfferViewController::clickedButtonAtIndex(ui::AlertView&, int buttonIndex) {
    if (buttonIndex == 0)
        OnSendBuySell();
    else
        QPVWipeBytes(&m_order, sizeof m_order);
}

void QPVStockSealOfferViewController::OnSendBuySell() {
    // A zero key marks an empty order. The order is wiped as soon as it is encoded below, so a
    // second confirmation ends here and does not place it twice.
    if (m_order.m_nKey == 0)
        return; // confirmed once already
    QPVExchangeDealRequest::WipeRequest(&m_strSending);
    const int32_t n = m_bBuy ? QPVExchangeDealRequest::BuyData(&m_order, &m_strSending, false)
                             : QPVExchangeDealRequest::SellData(&m_order, &m_strSending, false);
    QPVWipeBytes(&m_order, sizeof m_order);
    if (n <= 0)
        return;
    // Set before sending, so that a failure reported while the send is still running already
    // counts as an order with an unknown outcome.
    m_bOrderOut = true;
    SendAtOnce();
}

int QPVStockSealOfferViewController::OnTradeReply(QPVCJyDataParse& parse) {
    // Tells OnRecvDataState that this is an answer and not a timeout. Without it, every reply
    // arriving while an order is open would be announced as an unknown outcome.
    m_bInReply = true;
    OnRecvDataState();
    m_bInReply = false;
    LockInterface(true);
    // When the session has ended, the order flag is dropped first so that leaving does not also
    // raise the unknown-outcome warning. The rest of the reply is not processed.
    if (QPVExchangeDealRequest::IsExitError(parse.GetErrorNo())) {
        m_bOrderOut = false;
        OnNeedLoginout(1);
        return 0;
    }
    // Stored before the answer is handled, because handling an inquiry can send the fund request
    // straight away.
    if (const char* t = parse.GetToken(); t && *t)
        QPVExchangeDealRequest::SetCommToken(t, false);
    if (parse.IsAction("110")) {
        // The order has its answer, good or bad, so a later timeout or cancel must no longer
        // report it as unknown. The answer's own message comes first; without one, a negative
        // error number means failure and anything else means submitted.
        m_bOrderOut = false;
        const char* msg = parse.GetErrorMessage();
        VraMsgBox(msg ? msg : parse.GetErrorNo() < 0 ? "委托失败" : "委托已提交");
    } else if (parse.IsAction("150") || parse.IsAction("151")) {
        dealInquireStock(parse);
    } else if (parse.IsAction("117")) {
        // Shown only if the holdings list is still wanted; an inquiry started since then has reset
        // the mark.
        if (m_DatePickertype == 1)
            dealQueryStock(parse);
    } else if (parse.IsAction("116")) {
        dealQueryFund(parse);
    }
    return 0;
}
