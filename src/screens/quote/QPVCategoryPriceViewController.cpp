/*
 * Shows a menu as a table and turns a tapped row into a message to the shell. A tap is stored as a
 * row index and an entry id, then a one-shot timer runs either the sub-menu step or the send step,
 * and both look the entry up again through the stored index. SetMenuData may come before or after
 * the view is built, because the table reads the shared menu on demand and is reloaded if it
 * already exists.
 */
#include "screens/quote/QPVCategoryPriceViewController.h"

#include "base/QPVCMenuData.h"
#include "base/QPVReportInfo.h"
#include "quote/QPVCDealInitStock.h"
#include "screens/quote/QPVScreenActions.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"

namespace {

// Opens the ranking list of a market or block.
void openList(const std::string& name, int32_t market, const std::string* file) {
    // Both buffers are locals that live until OnMsg has returned, so the pointers given to SetData
    // stay valid for the whole call. A null file means a plain market list.
    QPVReportInfo info;
    QPVCHqDataBuffer n(name.c_str());
    QPVCHqDataBuffer f(file ? file->c_str() : "");
    info.SetData(&n, market, 0, 1, 0, file ? &f : nullptr);
    QPVUIBaseVCMsg::OnMsg(1501, QPVMsgParam::Report(info), QPVUIBaseVCMsg::kInternalCall);
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx): "综合排名" has 12 bytes
// and gives 4.
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

QPVCategoryPriceViewController::QPVCategoryPriceViewController() : QPVMyTimerViewController(std::string()) {}

// Cancels a tap still waiting in the timer.
QPVCategoryPriceViewController::~QPVCategoryPriceViewController() { m_delay.invalidate(); }

void QPVCategoryPriceViewController::SetMenuData(std::shared_ptr<QPVCMenuData> pMenu) {
    m_pMenu = std::move(pMenu);
    m_pMenuShow = m_pMenu;
    // A name of fewer than two characters leaves the title as it was.
    if (m_pMenu && charCount(m_pMenu->m_strName) >= 2)
        setTitle(m_pMenu->m_strName);
    if (m_tableView)
        m_tableView->reloadData();
}

void QPVCategoryPriceViewController::loadView() { setView(std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416))); }

void QPVCategoryPriceViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    view()->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    CreateTableAndToolbar();
    // With m_bUseOutSideName set, the title given before loading stays. Otherwise the default goes
    // in first and the menu's name replaces it when it has at least two characters.
    if (!m_bUseOutSideName) {
        setTitle("综合排名");
        if (m_pMenu && charCount(m_pMenu->m_strName) > 1)
            setTitle(m_pMenu->m_strName);
    }
}

void QPVCategoryPriceViewController::ViewControlSetTitle() { SetFirstTitleView(title()); }

void QPVCategoryPriceViewController::CreateTableAndToolbar() {
    // The table doubles as the "already built" mark, so a second call adds no second toolbar.
    if (m_tableView)
        return;
    // 372 for the table plus 44 for the toolbar fills the view's height of 416.
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    QPVUIBaseStyle::SetTableViewStyleMenu(m_tableView.get(), 0);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    view()->addSubview(m_tableView);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setAlpha(1);
    toolBar->setItems({QPVBarButtonItem::make("", 0, {})});
    view()->addSubview(toolBar);
}

int QPVCategoryPriceViewController::numberOfRowsInSection(ui::TableView&, int) {
    int n = m_pMenuShow ? m_pMenuShow->GetCount() : 0;
    // Short menus are padded with blank rows: 4 entries still give 9 rows, and 9 rows of 43 make
    // 387, enough to cover the 372-high table. Code that takes a row number must therefore expect
    // rows beyond the menu.
    return n < kMinRows ? kMinRows : n;
}

std::shared_ptr<ui::TableViewCell> QPVCategoryPriceViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::Rect(), "Cell");
    // The menu table's own dark rows.
    cell->setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    cell->contentView().setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    // A padding row gets a null item and so an empty label.
    QPVCMenuData::Item item = m_pMenuShow && ip.row < m_pMenuShow->GetCount() ? m_pMenuShow->GetDataAt(ip.row) : nullptr;
    QPVUIBaseStyle::SetTableCellStyleMenu(cell.get(), item ? item->m_strName : std::string());
    // A reused cell may still carry the mark of its former row, so it is cleared first.
    cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    if (item && (item->m_nType & QPV_MENU_SUBMENU)) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DetailDisclosureButton);
    } else if (item && static_cast<int32_t>(item->m_nID) == m_nDefaultID) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
        // Drawing the default entry also makes it the selected row.
        m_nSelectIndex = ip.row;
    }
    return cell;
}

float QPVCategoryPriceViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 43; }

void QPVCategoryPriceViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (!m_pMenuShow || ip.row < 0 || ip.row >= m_pMenuShow->GetCount())
        return;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(ip.row);
    if (!item)
        return;
    m_nSelectIndex = ip.row;
    m_nDefaultID = static_cast<int32_t>(item->m_nID);
    // An entry with kOpensLikeSubMenu takes the sub-menu path even without the flag; OnPopSubMenu
    // then does nothing unless a sub-menu is attached.
    const bool sub = (item->m_nType & QPV_MENU_SUBMENU) || m_nDefaultID == kOpensLikeSubMenu;
    using Self = QPVCategoryPriceViewController;
    // A second tap within the delay replaces the first, so just the later one is acted on.
    m_delay.invalidate();
    m_delay = core::Timer::once(sub ? 0.1 : 0.2, QPVWeakAction(this, sub ? &Self::OnPopSubMenu : &Self::OnSendMenuID));
}

void QPVCategoryPriceViewController::accessoryButtonTappedForRowWithIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& ip) {
    didSelectRowAtIndexPath(table, ip);
}

void QPVCategoryPriceViewController::OnPopSubMenu() {
    // The menu may have been replaced since the tap, so the index is checked against the current
    // one.
    if (!m_pMenuShow || m_nSelectIndex < 0 || m_nSelectIndex >= m_pMenuShow->GetCount())
        return;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(m_nSelectIndex);
    if (!item || !item->GetSubMenu())
        return;
    // The sub-menu takes the entry's name, which gives the next level its title.
    item->m_pSubMenu->setM_strName(item->m_strName);
    QPVUIBaseVCMsg::OnMsg(3411, QPVMsgParam::Menu(item->m_pSubMenu), QPVUIBaseVCMsg::kInternalCall);
}

void QPVCategoryPriceViewController::OnSendMenuID() {
    if (!m_pMenuShow || m_nSelectIndex < 0 || m_nSelectIndex >= m_pMenuShow->GetCount())
        return;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(m_nSelectIndex);
    if (!item)
        return;
    const auto id = static_cast<int32_t>(item->m_nID);
    if (id == kNone)
        return;
    if (id == kFundQuery) {
        QPVUIBaseVCMsg::OnMsg(3462, {}, 0);
    } else if (id == kReloadBlocks) {
        // Holds the screen alive to the end of this branch, since going back may release the last
        // other reference to it.
        auto self = shared_from_this();
        if (g_pDealInitStock)
            g_pDealInitStock->RequestSysBlockFile();
        OnReturnBack();
    } else if (id <= kFirstBlock && id >= kLastBlock) {
        // The ids are negative, so the "first" one is the upper bound: -0x300010 lies in the
        // range, while kReloadBlocks, -0x300002, lies just above it. A block's name also serves as
        // its file name.
        openList(item->m_strName, 0x400, &item->m_strName);
    } else {
        // Just the low 16 bits are the market: 0x21101 gives 0x1101.
        openList(item->m_strName, static_cast<int32_t>(static_cast<uint32_t>(id) & 0xFFFF), nullptr);
    }
}

void QPVCategoryPriceViewController::GetReportMarket(QPVCMenuData* pMenu) {
    if (!pMenu)
        return;
    static const std::pair<uint32_t, const char*> kMarkets[] = {
        {0x1301, "A股涨幅(60)"}, {0x1101, "上证A股(61)"}, {0x1102, "上证B股(62)"}, {0x1201, "深证A股(63)"},
        {0x1202, "深证B股(64)"}, {0x1103, "上证债券(65)"}, {0x1203, "深证债券(66)"}, {0x1104, "上证基金(67)"},
        {0x1204, "深证基金(68)"}, {0x1306, "中小盘股(69)"}, {0x110A, "上证权证"},    {0x120A, "深证权证"},
        {0x120B, "创业板"},
    };
    // Each code fits in 16 bits, so the mask in OnSendMenuID would leave it whole.
    for (const auto& [code, name] : kMarkets)
        pMenu->AppendMenu(0, code, name);
}
