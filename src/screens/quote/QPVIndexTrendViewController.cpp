/*
 * Lists fixed index charts in a table and sends the menu id of the chosen row to the application's
 * dispatcher. The rows are copied from a constant table into a menu object, which then answers the
 * table's callbacks. A tap stores the row index and starts a short timer, and the timer's callback
 * looks the id up again and sends it. The menu must be filled before the table is created.
 */
#include "screens/quote/QPVIndexTrendViewController.h"

#include "base/QPVCMenuData.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"
#include "shell/QPVUINavgationbarView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"

namespace {
struct Row {
    uint32_t nID;
    const char* szName;
};
// The order here is the order on screen, and the id is what a tap sends: row 0 sends 1721 and row
// 5 sends 1703.
constexpr Row kRows[] = {
    {1721, "沪深300"},      {1704, "上证领先指标"}, {1713, "深证领先指标"}, {1700, "上证１８０指数"},
    {1712, "深证成指走势"}, {1703, "上证走势"},     {1705, "上证Ａ股走势"}, {1706, "上证Ｂ股走势"},
    {1707, "上证ＡＤＬ指标"}, {1708, "上证多空指标"}, {1709, "上证买卖力道"}, {1714, "深证Ａ股走势"},
    {1715, "深证Ｂ股走势"}, {1711, "深证综指走势"}, {1716, "深证ＡＤＬ指标"}, {1717, "深证多空指标"},
    {1718, "深证买卖力道"},
};
constexpr uint32_t kNoID = 0xFFFFFFFFu, kPopID = 0xFFFFFFFEu;
} // namespace

QPVIndexTrendViewController::QPVIndexTrendViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

// The table holds this screen as delegate and data source, so both are cleared in case something
// else keeps the table alive longer.
QPVIndexTrendViewController::~QPVIndexTrendViewController() {
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

void QPVIndexTrendViewController::viewDidLoad() {
    QPVMyTimerViewController::viewDidLoad();
    view()->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    m_pMenuData = std::make_shared<QPVCMenuData>();
    for (const Row& r : kRows)
        m_pMenuData->AppendMenu(0, r.nID, r.szName);
    // A plain pointer into m_pMenuData, valid only as long as that object is held. It is set
    // before the table is created, because the row count is read through it.
    m_pMenuShow = m_pMenuData.get();
    CreateTableAndToolbar();
    setTitle("大盘走势");
}

// Does nothing on a second call, so table and toolbar are added to the view only once. The table's
// height of 372 is also where the toolbar starts.
void QPVIndexTrendViewController::CreateTableAndToolbar() {
    if (m_tableView)
        return;
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 372));
    QPVUIBaseStyle::SetTableViewStyleMenu(m_tableView.get(), 0);
    m_tableView->setDelegate(this);
    m_tableView->setDataSource(this);
    view()->addSubview(m_tableView);
    toolBar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    toolBar->setBarStyle(ui::BarStyle::Black);
    toolBar->setItems({QPVBarButtonItem::make("", 0, nullptr)});
    view()->addSubview(toolBar);
    OnEnableBack(0);
}

int QPVIndexTrendViewController::numberOfRowsInSection(ui::TableView&, int) {
    // No menu means an empty table.
    return m_pMenuShow ? m_pMenuShow->GetCount() : 0;
}

std::shared_ptr<ui::TableViewCell> QPVIndexTrendViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("IndexTrend");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "IndexTrend");
    if (!m_pMenuShow || path.row < 0 || path.row >= m_pMenuShow->GetCount())
        return cell;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(path.row);
    QPVUIBaseStyle::SetTableCellStyleMenu(cell.get(), item ? item->m_strName : std::string());
    // Set in both cases, since a reused cell may still carry the disclosure button of another row.
    cell->setAccessoryType(item && item->GetSubMenu() ? ui::TableViewCellAccessoryType::DetailDisclosureButton
                                                      : ui::TableViewCellAccessoryType::None);
    return cell;
}

float QPVIndexTrendViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return 43; }

// Records the row and leaves the sending to a timer. Rows outside the menu are ignored and do not
// change the stored index.
void QPVIndexTrendViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (!m_pMenuShow || path.row < 0 || path.row >= m_pMenuShow->GetCount())
        return;
    m_nSelectIndex = path.row;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(path.row);
    if (item && (item->GetSubMenu() || item->m_nID == kPopID)) {
        m_timers.once(kSubMenuDelay, [this] { OnPopSubMenu(); });
        return;
    }
    // The callback takes no row with it: OnSendMenuID reads m_nSelectIndex when it fires, so the
    // row stored last is the one that counts.
    m_timers.once(kSendDelay, [this] { OnSendMenuID(); });
}

// A tap on the disclosure button is treated exactly like a tap on the row.
void QPVIndexTrendViewController::accessoryButtonTappedForRowWithIndexPath(ui::TableView& table,
                                                                         const ui::IndexPath& path) {
    didSelectRowAtIndexPath(table, path);
}

// Sends the id of the stored row. The checks are repeated because this runs later than the tap,
// and because the index is -1 until a row has been chosen.
void QPVIndexTrendViewController::OnSendMenuID() {
    if (!m_pMenuShow || m_nSelectIndex < 0 || m_nSelectIndex >= m_pMenuShow->GetCount())
        return;
    QPVCMenuData::Item item = m_pMenuShow->GetDataAt(m_nSelectIndex);
    if (!item || item->m_nID == kNoID)
        return;
    // The dispatcher may replace this screen: stay alive through the call.
    auto self = shared_from_this();
    QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(item->m_nID), {}, 0);
}
