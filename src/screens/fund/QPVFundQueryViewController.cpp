/*
 * Shows the funds picked by company and category from a file kept by g_pDealInitStock.
 * InitMapComToCode reads the file into m_model and resets the form; the two pickers then change
 * the model's choices, and the table draws whatever rows the model holds. The toolbar button
 * requests a new file, and its arrival runs the same reload. m_strLoaded remembers the bytes last
 * read, so a return to the screen reloads only when the stored file differs.
 */
#include "screens/fund/QPVFundQueryViewController.h"

#include <cstring>

#include "base/VraMsgBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "quote/QPVCDealInitStock.h"
#include "screens/quote/QPVScreenActions.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// Copies the stored bytes by their reported length, so zero bytes inside the data do not cut it
// short. No store, no buffer or a length below 1 all give an empty string, which the model's Load
// refuses.
std::string storedFile() {
    if (!g_pDealInitStock) {
        return {};
    }
    int32_t n = 0;
    std::unique_ptr<char[]> p = g_pDealInitStock->GetFundComClassData(&n);
    if (!p || n < 1) {
        return {};
    }
    return std::string(p.get(), static_cast<std::size_t>(n));
}

} // namespace

QPVFundQueryViewController::QPVFundQueryViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {
    m_bTitleHor = 2;
    setTitle(kTitle);
}

// The store outlives this screen, so the download callback is taken back here as well as in
// viewWillDisappear.
QPVFundQueryViewController::~QPVFundQueryViewController() {
    if (g_pDealInitStock) {
        g_pDealInitStock->setDownfileDelegate({}, {});
    }
}

void QPVFundQueryViewController::loadView() {
    setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416)));
}

// The fields, buttons and table have to exist before the last call, because InitMapComToCode
// clears the texts and reloads the table. The table covers 100 to 372 and the toolbar the
// remaining 44 points.
void QPVFundQueryViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    OnAddSubViews();
    m_TableView = std::make_shared<ui::TableView>(ui::Rect(0, 100, 320, 272));
    m_TableView->setDataSource(this);
    m_TableView->setDelegate(this);
    m_TableView->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyleQuery(m_TableView.get(), -1);
    view()->addSubview(m_TableView);
    LoadToolBar();
    // Both buttons share one handler, which tells them apart by pointer. The weak pointer is
    // tested before this is used, so a tap delivered after the screen is gone does nothing.
    auto weak = std::weak_ptr<ui::ViewController>(shared_from_this());
    for (auto* b : {m_btnFundGSMC.get(), m_btnFundMarket.get()}) {
        b->addTarget(ui::ControlEventTouchUpInside, [this, weak](ui::Control& c, const ui::Event*) {
            if (!weak.expired()) {
                OnBtnShowCombox(dynamic_cast<ui::Button*>(&c));
            }
        });
    }
    InitMapComToCode(true);
}

void QPVFundQueryViewController::OnAddSubViews() {
    view()->setBackgroundColor(g_nQPVBlackTitle == 1 ? gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D)
                                                     : gfx::Color::fromRGB255(0xF5, 0xF5, 0xF5));
    m_txtFundGSMC = std::make_shared<ui::TextField>(ui::Rect(0, 0, 280, 30));
    m_txtFundMarket = std::make_shared<ui::TextField>(ui::Rect(0, 0, 280, 30));
    m_txtFundGSMC->setPlaceholder("基金公司");
    m_txtFundMarket->setPlaceholder("基金分类");
    // The fields just display the choice; input comes from the buttons laid over them.
    for (auto* f : {m_txtFundGSMC.get(), m_txtFundMarket.get()}) {
        f->setEnabled(false);
        f->setTextColor(g_nQPVBlackTitle == 1 ? gfx::Color::fromRGB255(0xFF, 0xFF, 0xFF)
                                              : gfx::Color::fromRGB255(0x33, 0x33, 0x33));
    }
    view()->addSubview(m_txtFundGSMC);
    view()->addSubview(m_txtFundMarket);
    // The first call returns the position at which the second row starts. The buttons copy the
    // fields' frames, so they must be framed after both calls have placed the fields.
    int32_t top = QPVUIBaseStyle::SetDialogTableCell(view().get(), 5, 16, nullptr, m_txtFundGSMC.get());
    QPVUIBaseStyle::SetDialogTableCell(view().get(), top, 18, nullptr, m_txtFundMarket.get());
    m_btnFundGSMC = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_btnFundMarket = ui::Button::buttonWithType(ui::ButtonType::Custom);
    m_btnFundGSMC->setFrame(m_txtFundGSMC->frame());
    m_btnFundMarket->setFrame(m_txtFundMarket->frame());
    // Added after the fields and so drawn above them, which lets the buttons receive the taps.
    view()->addSubview(m_btnFundGSMC);
    view()->addSubview(m_btnFundMarket);
}

void QPVFundQueryViewController::LoadToolBar() {
    if (!toolBar) {
        toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
        toolBar->setBarStyle(ui::BarStyle::Black);
    }
    using Self = QPVFundQueryViewController;
    toolBar->setItems({QPVBarButtonItem::make("更新", 1, QPVWeakAction(this, &Self::RequestFileData))});
    view()->addSubview(toolBar);
}

// Compares the whole file content. On the first appearance viewDidLoad has just read the same
// bytes, so nothing is read twice; on a return with an unchanged file the user's choices and rows
// stay as they were.
void QPVFundQueryViewController::viewWillAppear(bool animated) {
    QPVMyTimerViewController::viewWillAppear(animated);
    // A file stored while the screen was hidden (its download outlived the
    // delegate) is read now.
    if (isViewLoaded() && storedFile() != m_strLoaded) {
        InitMapComToCode(true);
    }
}

void QPVFundQueryViewController::viewWillDisappear(bool animated) {
    if (g_pDealInitStock) {
        g_pDealInitStock->setDownfileDelegate({}, {});
    }
    QPVMyTimerViewController::viewWillDisappear(animated);
}

// The callback is set before the request goes out, so a quick answer already finds it. It is
// dropped again when the screen disappears; tapping the button later sets it anew.
void QPVFundQueryViewController::RequestFileData() {
    if (!g_pDealInitStock) {
        return;
    }
    auto weak = std::weak_ptr<ui::ViewController>(shared_from_this());
    g_pDealInitStock->setDownfileDelegate(weak, [this, weak] {
        if (!weak.expired()) {
            DownLoadFileSucc();
        }
    });
    g_pDealInitStock->RequestFundComClass(0);
}

void QPVFundQueryViewController::DownLoadFileSucc() { InitMapComToCode(true); }

// With bRestart false a list that already holds companies is kept and 1 is returned at once.
// Otherwise the file is read again and the result tells whether the model accepted it.
int QPVFundQueryViewController::InitMapComToCode(bool bRestart) {
    if (!bRestart && m_model.HasCompanies()) {
        return 1;
    }
    // Remembered even when Load then fails, so viewWillAppear does not retry the same unusable
    // bytes on every return.
    m_strLoaded = storedFile();
    const bool ok = m_model.Load(m_strLoaded);
    // Load resets both choices to -1, so the shown texts have to go too. OnAddSubViews creates the
    // two fields together, which is why one check covers both.
    if (m_txtFundGSMC) {
        m_txtFundGSMC->setText("");
        m_txtFundMarket->setText("");
    }
    if (m_TableView) {
        m_TableView->reloadData();
    }
    return ok ? 1 : 0;
}

// A button other than the company one, a null pointer included, opens the category picker.
void QPVFundQueryViewController::OnBtnShowCombox(ui::Button* button) {
    ShowComboxView(button == m_btnFundGSMC.get() ? kCompanyCombox : kMarketCombox);
}

// Picks the list, the current choice and the title by id; an unknown id opens nothing. An empty
// company list explains itself with a message, while an empty category list just returns.
void QPVFundQueryViewController::ShowComboxView(uint32_t nID) {
    const std::vector<std::string>* rows = nullptr;
    int32_t sel = 0;
    const char* title = nullptr;
    if (nID == kCompanyCombox) {
        if (m_model.CompanyNames().empty()) {
            VraMsgBox(kNoCompanyText);
            return;
        }
        rows = &m_model.CompanyNames();
        sel = m_model.SelectedCompany();
        title = "基金公司选择";
    } else if (nID == kMarketCombox) {
        if (m_model.MarketTypeNames().empty()) {
            return;
        }
        rows = &m_model.MarketTypeNames();
        sel = m_model.SelectedMarket();
        title = "基金分类选择";
    } else {
        return;
    }
    auto chooser = QPVCMyComboxView::make(ui::Application::shared().mainScreenBounds());
    // A choice of -1, as after a reload, opens the picker on row 0, which for companies is the
    // "所有公司" entry.
    chooser->SetCombox(nID, *rows, sel < 0 ? 0 : sel);
    chooser->setDelegate(this);
    chooser->setTitle(title);
    view()->addSubview(chooser);
}

// The model filters first and reports whether anything changed; choosing the same row again
// returns before the table is reloaded. An id other than kCompanyCombox is treated as the category
// picker, both here and for the field below.
void QPVFundQueryViewController::OnComboxSel(uint32_t nComboxID, int32_t nSel, const std::string& nsText) {
    const bool changed = nComboxID == kCompanyCombox ? m_model.SelectCompany(nSel) : m_model.SelectMarket(nSel);
    if (!changed) {
        return;
    }
    if (m_TableView) {
        m_TableView->reloadData();
    }
    ui::TextField* field = nComboxID == kCompanyCombox ? m_txtFundGSMC.get() : m_txtFundMarket.get();
    if (field) {
        field->setText(nsText);
    }
}

int QPVFundQueryViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_model.Rows().size());
}

// A new cell gets its two labels once, tagged so that a reused cell can find them again. The texts
// are set on each call, because a reused cell still carries those of its former row.
std::shared_ptr<ui::TableViewCell> QPVFundQueryViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    static const std::string kReuse = "QPVFundQueryCell";
    auto cell = table.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, 320, 40), kReuse);
        auto code = std::make_shared<ui::Label>(ui::Rect(10, 5, 100, 30));
        auto name = std::make_shared<ui::Label>(ui::Rect(120, 5, 190, 30));
        code->setTag(kCodeLabelTag);
        name->setTag(kNameLabelTag);
        for (auto* l : {code.get(), name.get()}) {
            // Query rows are dark in both themes.
            l->setBackgroundColor(gfx::Color::fromRGB255(0, 0, 0, 0));
            l->setTextColor(gfx::Color::fromRGB255(0xFF, 0xFF, 0xFF));
        }
        cell->contentView().addSubview(code);
        cell->contentView().addSubview(name);
    }
    const auto row = static_cast<std::size_t>(ip.row);
    if (row < m_model.Rows().size()) {
        const StockInitInfo& f = m_model.Fund(m_model.Rows()[row]);
        if (auto* l = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kCodeLabelTag))) {
            l->setText(QPVFundCode(f));
        }
        if (auto* l = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kNameLabelTag))) {
            l->setText(QPVFundName(f));
        }
    }
    QPVUIBaseStyle::SetTableCellStyleQuery(cell.get(), 0);
    return cell;
}

// Turns the model's fund record into the stock record the quote pages work on. It starts zeroed,
// so fields the fund record does not supply stay zero.
void QPVFundQueryViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= m_model.Rows().size()) {
        return;
    }
    const StockInitInfo& f = m_model.Fund(m_model.Rows()[row]);
    StockUserInfo s{};
    s.m_ciStockCode = f.m_ciStockCode;
    std::memcpy(s.m_cStockName, f.m_cStockName, sizeof(s.m_cStockName));
    s.m_lPrevClose = f.m_lPrevClose;
    s.m_l5DayVol = f.m_l5DayVol;
    // The stock must be set before OnShowTech, so that the page opens on the tapped fund and not
    // on the previous one.
    SetStock(&s);
    OnShowTech();
}
