/*
 * Runs the portrait K-line screen, with its toolbar, zoom commands and a picker for indicator and
 * period. The toolbar is chosen before each appearance from the stock's code type. The picker
 * works in two stages: turning a wheel only records a pending row, and the confirm button compares
 * it with the row in use and sends the chosen name to the quote view. The indicator in use is read
 * back from the saved style, while the period is remembered only by this screen.
 */
#include "screens/quote/QPVKLineViewController.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCHqDataBufferArray_Gvu.h"
#include "base/QPVCMenuData.h"
#include "quote/QPVCMsgWnd.h"
#include "screens/quote/QPVQuoteScreenTools.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "screens/quote/QPVUIQuoteView.h"
#include "platform/ui/ActionSheet.h"

namespace {
// Row numbers index this list, and the chosen name itself is sent to the quote view as the
// command, so the spelling matters as well as the order.
const char* const kZhibiao[] = {"VOL", "MACD", "DMI", "DMA", "TRIX", "BRAR", "VR", "OBV",
                                "ASI", "EMV", "WVAD", "RSI", "WR", "KDJ", "CCI", "ROC"};
// Also sent as commands by name. Row 4, the daily line, is the starting choice set in viewDidLoad.
const char* const kCycle[] = {"5分钟线", "15分钟线", "30分钟线", "60分钟线", "日线", "周线", "月线"};

// Stored settings spell two indicators another way.
std::string PickerName(std::string saved) {
    // Turns the saved spelling into the one in kZhibiao, without which FindSaveZhiBiao would find
    // no row. Other names pass unchanged.
    if (saved == "VOLUME")
        return "VOL";
    if (saved == "W%R")
        return "WR";
    return saved;
}
} // namespace

QPVKLineViewController::QPVKLineViewController(std::string nibName) : QPVMyTimerViewController(std::move(nibName)) {
    setTitle("K线图");
}

// The sheet and the picker refer back to this screen, so the links are cut in case either outlives
// it.
QPVKLineViewController::~QPVKLineViewController() {
    if (m_subSheet)
        m_subSheet->setDelegate(nullptr);
    if (m_PickerView) {
        m_PickerView->setDelegate(nullptr);
        m_PickerView->setDataSource(nullptr);
    }
}

void QPVKLineViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    setTitle("K线图");
    // The lists must be filled before FindSaveZhiBiao, which searches arrayZhibiao and would
    // return -1 on an empty one.
    arrayCycle.assign(std::begin(kCycle), std::end(kCycle));
    arrayZhibiao.assign(std::begin(kZhibiao), std::end(kZhibiao));
    Row_zhibiao = FindSaveZhiBiao();
    Row_zhouqi = 4;
    m_nNewZhiBiaoIndex = Row_zhibiao;
    m_nNewZhouQiIndex = Row_zhouqi;
    SetRightButtonItem(1);
}

void QPVKLineViewController::viewWillAppear(bool animated) {
    QPVMyTimerViewController::viewWillAppear(animated);
    // The mask drops the low four bits, so 0x4600 to 0x460F all get the fund toolbar: 0x4601 &
    // 0xFFF0 is 0x4600, whereas 0x4610 stays 0x4610 and gets the ordinary one.
    if ((m_pStock.m_ciStockCode.m_cCodeType & 0xFFF0) == 0x4600)
        LoadToolBarOutFund();
    else
        LoadToolBar();
}

void QPVKLineViewController::LoadToolBar() {
    // The options are loaded only into an empty menu, so later appearances keep the entries.
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptKLine, m_pOptional.get());
    qpvquote::SetToolbar(*this, {{"选项", 1, [this] { OnOptional(); }},
                                 {"分时", 2, [this] { OnShowTread(); }},
                                 {"放大", 3, [this] { OnZoomIn(); }},
                                 {"缩小", 4, [this] { OnZoomOut(); }},
                                 {"刷新", 5, [this] { OnReflush(); }},
                                 {"返回", 6, [this] { OnReturnBack(); }}});
}

// The fund variant has no zoom or intraday buttons and offers 申赎 and F10 instead.
void QPVKLineViewController::LoadToolBarOutFund() {
    if (m_pOptional && m_pOptional->GetCount() == 0)
        QPVStocksListInfoViewController::LoadOptional(QPVStocksListInfoViewController::kOptFundKLine,
                                                      m_pOptional.get());
    qpvquote::SetToolbar(*this, {{"选项", 81, [this] { OnOptional(); }},
                                 {"申赎", 82, [this] { OnShowBuySell(); }},
                                 {"F10", 83, [this] { OnShowF10(); }},
                                 {"刷新", 84, [this] { OnReflush(); }},
                                 {"返回", 85, [this] { OnReturnBack(); }}});
}

// The buttons do what they say: "放大" (1654, up) gives wider candles and fewer bars, "缩小" (1655) narrower ones.
void QPVKLineViewController::OnZoomIn() {
    // Zooming needs both the quote view and its window; without them the button does nothing.
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->OnMenuMsg(1654);
}

void QPVKLineViewController::OnZoomOut() {
    if (QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this); v && v->Wnd())
        v->Wnd()->OnMenuMsg(1655);
}

void QPVKLineViewController::OnMenu(uint32_t nSheetID, const QPVTMenuViewData& item) {
    QPVMyTimerViewController::OnMenu(nSheetID, item);
    if (item.m_nID == 0xFFFFFFFFu)
        return;
    // Handled on this screen by opening the picker; other ids are sent on, and only when there is
    // a stock to send with them.
    if (item.m_nID == 3417) {
        showZhouqi();
        return;
    }
    if (qpvquote::ViewStock(*this))
        qpvquote::SendWithViewStock(*this, item.m_nID);
}

// Returns the picker row of the saved indicator, or -1 if the name is not in the list. With no
// style object or no saved name, VOL is assumed, which is row 0.
int QPVKLineViewController::FindSaveZhiBiao() const {
    const char* saved = g_pDefStyle && g_pDefStyle->m_pParam ? g_pDefStyle->m_pParam->GetGifZbkind() : "VOL";
    const std::string name = PickerName(saved ? saved : "VOL");
    for (std::size_t i = 0; i < arrayZhibiao.size(); ++i)
        if (arrayZhibiao[i] == name)
            return static_cast<int>(i);
    return -1;
}

void QPVKLineViewController::SetTitle(const StockUserInfo* pStock) { SetTitleView(pStock ? pStock : &m_pStock); }

void QPVKLineViewController::viewDidAppear(bool animated) {
    qpvquote::AttachToQuotes(*this);
    QPVMyTimerViewController::viewDidAppear(animated);
}

void QPVKLineViewController::viewDidDisappear(bool animated) {
    qpvquote::DetachFromQuotes(*this);
    QPVMyTimerViewController::viewDidDisappear(animated);
}

// Opens the sheet with both wheels on the rows in use. Any earlier sheet is taken down first, and
// sheet and picker are built anew each time.
void QPVKLineViewController::showZhouqi() {
    // Stays 1 while the sheet is open; clickedButtonAtIndex sets it back to 0 for any button.
    m_cOpenOptional = 1;
    if (m_subSheet) {
        // The delegate is removed before the dismissal, so closing the old sheet cannot call back
        // here and reset m_cOpenOptional for the new one.
        m_subSheet->setDelegate(nullptr);
        if (m_subSheet->isVisible())
            m_subSheet->dismissWithClickedButtonIndex(-1, false);
    }
    // The four blank entries come before 确定 and count as buttons. Adding or removing one shifts
    // its index, which has to match kOkButton.
    m_subSheet = std::make_shared<ui::ActionSheet>(kPickerTitle, this, "取消", "",
                                                   std::vector<std::string>{"", "", "", "", "确定"});
    m_PickerView = std::make_shared<ui::PickerView>(ui::Rect(0, 33, 320, 220));
    m_PickerView->setDataSource(this);
    m_PickerView->setDelegate(this);
    m_PickerView->setShowsSelectionIndicator(true);
    m_subSheet->addSubview(m_PickerView);
    Row_zhibiao = FindSaveZhiBiao();
    // An unlisted indicator has no row to select, so the first wheel is left alone.
    if (Row_zhibiao != -1)
        m_PickerView->selectRow(Row_zhibiao, 0, false);
    m_PickerView->selectRow(Row_zhouqi, 1, false);
    // A choice starts from the rows in use: a cancelled one is forgotten.
    m_nNewZhiBiaoIndex = Row_zhibiao;
    m_nNewZhouQiIndex = Row_zhouqi;
    m_subSheet->showInView(view().get());
}

// Component 0 is the indicator and component 1 the period; the other picker methods depend on this
// order.
int QPVKLineViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 2; }

int QPVKLineViewController::numberOfRowsInComponent(ui::PickerView&, int component) {
    if (component == 0)
        return static_cast<int>(arrayZhibiao.size());
    if (component == 1)
        return static_cast<int>(arrayCycle.size());
    return 0;
}

std::string QPVKLineViewController::titleForRow(ui::PickerView&, int row, int component) {
    const std::vector<std::string>* names = component == 0 ? &arrayZhibiao : component == 1 ? &arrayCycle : nullptr;
    // An unknown component or a row outside its list gives an empty title.
    if (!names || row < 0 || row >= static_cast<int>(names->size()))
        return {};
    return (*names)[static_cast<std::size_t>(row)];
}

// Only notes the pending row; nothing reaches the chart until the sheet is confirmed.
void QPVKLineViewController::didSelectRow(ui::PickerView&, int row, int component) {
    if (component == 0)
        m_nNewZhiBiaoIndex = row;
    else if (component == 1)
        m_nNewZhouQiIndex = row;
}

// Applies the pending rows when 确定 is pressed. Sheets other than the picker's belong to the base
// class and are passed on.
void QPVKLineViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
    if (&sheet != m_subSheet.get()) {
        QPVMyTimerViewController::clickedButtonAtIndex(sheet, buttonIndex);
        return;
    }
    m_cOpenOptional = 0;
    if (buttonIndex != kOkButton)
        return;
    QPVUIQuoteView* v = qpvquote::QuoteViewOf(*this);
    // Only a changed wheel sends a command, and the range test also rejects -1. Going from row 0
    // to row 1 sends MACD; leaving the wheel at 0 sends nothing.
    if (m_nNewZhiBiaoIndex != Row_zhibiao && m_nNewZhiBiaoIndex >= 0 &&
        m_nNewZhiBiaoIndex < static_cast<int>(arrayZhibiao.size())) {
        Row_zhibiao = m_nNewZhiBiaoIndex;
        if (v)
            v->OnMenuMsg(arrayZhibiao[static_cast<std::size_t>(Row_zhibiao)]);
    }
    // The period is checked separately, so one confirmation can send both commands, indicator
    // first. Moving from row 4 to row 5 sends 周线.
    if (m_nNewZhouQiIndex != Row_zhouqi && m_nNewZhouQiIndex >= 0 &&
        m_nNewZhouQiIndex < static_cast<int>(arrayCycle.size())) {
        Row_zhouqi = m_nNewZhouQiIndex;
        if (v)
            v->OnMenuMsg(arrayCycle[static_cast<std::size_t>(Row_zhouqi)]);
    }
}
