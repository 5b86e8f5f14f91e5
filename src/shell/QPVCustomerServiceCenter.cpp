/*
 * Lists the system functions as a dark table and turns a tapped row into a call of
 * QPVUIBaseVCMsg::OnMsg with that row's function number. LoadTableData rebuilds two lists on each
 * appearance: the menu items, which give a row its name and id, and the text pages sent along with
 * ids 3432 to 3436. Cells and taps both find their item by row index, so the table has to be
 * reloaded after the menu is rebuilt, as viewDidAppear does.
 */
#include "shell/QPVCustomerServiceCenter.h"

#include "base/QPVCDisStyleObj.h"
#include "base/QPVCSystermConfig.h"
#include "shell/QPVServiceDetailViewController.h"
#include "shell/QPVUIBaseStyle.h"
#include "shell/QPVUIBaseVCMsg.h"

#include <algorithm>

namespace {

// Rows marked debugOnly are left out of the menu unless g_pDefStyle exists and its m_nDebugInfo is
// not 0.
struct Row {
    const char* name;
    uint32_t id;
    bool debugOnly;
};
// The order here is the order on screen. 3436 has to stay first, because its page is looked up by
// row and m_detailList holds a single page, at index 0.
constexpr Row kRows[] = {
    {"版本信息", 3436, false},   {"行情设置", 3430, false}, {"服务器设置", 3431, false},
    {"手工初始化", 3461, false}, {"查看日志", 3595, true},  {"清空日志", 3596, true},
};

// Ids found here open without a parameter. 3436 is absent, so a tap on it falls through to the
// branch that passes a text page.
bool opensDirectly(uint32_t id) {
    static constexpr uint32_t kIds[] = {3430, 3431, 3461, 3462, 3595, 3596, 3834, 4015, 4017, 4018, 4019};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

} // namespace

QPVCustomerServiceCenter::QPVCustomerServiceCenter() : QPVUIBaseTableTitleVC(std::string()) {
    // Made here because numberOfRowsInSection uses the menu without a null test, and the table may
    // ask for its rows before LoadTableData has run.
    m_pData = std::make_unique<QPVCMenuData>();
}

void QPVCustomerServiceCenter::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    // The rows fill the screen: nine rows of 43 points.
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 416));
    m_tableView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    v->addSubview(m_tableView);
    setView(v);
}

void QPVCustomerServiceCenter::viewDidLoad() {
    setTitle(kTitle);
    QPVUIBaseTableTitleVC::viewDidLoad();
    view()->setBackgroundColor(ui::View::viewFlipsideBackgroundColor());
    QPVUIBaseStyle::SetTableViewStyleMenu(m_tableView.get(), 0);
}

void QPVCustomerServiceCenter::viewDidAppear(bool animated) {
    QPVUIBaseTableTitleVC::viewDidAppear(animated);
    LoadTableData();
    m_tableView->reloadData();
}

std::string QPVCustomerServiceCenter::AboutPage(const std::string& about) {
    // Escaping comes first; done after the loop, it would also escape the <br> tags put in there.
    std::string body = QPVServiceDetailViewController::EscapeHTML(about);
    // The search resumes at the inserted <br>, which holds no line break, so the loop moves
    // forward. "a\r\nb" becomes "a<br>b"; a lone "\n" is left as it is.
    for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at))
        body.replace(at, 2, "<br>");
    std::string page = kAboutPage;
    // The marker must be present in kAboutPage, or replace would throw on npos. The body goes in
    // last and is not searched again.
    page.replace(page.find("[-bodyInfo-]"), std::string("[-bodyInfo-]").size(), body);
    return page;
}

void QPVCustomerServiceCenter::LoadTableData() {
    // Both lists are emptied first, since this runs on each appearance and would otherwise add the
    // same rows again.
    m_detailList.clear();
    m_pData->ClearMenu();
    const bool debug = g_pDefStyle && g_pDefStyle->m_nDebugInfo != 0;
    for (const Row& r : kRows)
        if (!r.debugOnly || debug)
            m_pData->AppendMenu(0, r.id, std::string(r.name));
    m_detailList.push_back(
        AboutPage(g_pSystermConfig ? g_pSystermConfig->m_strAboutCopyright.GetNsString() : std::string()));
}

int QPVCustomerServiceCenter::numberOfRowsInSection(ui::TableView&, int) {
    // Pads the list with blank rows: the four normal items still give nine rows, of which 4 to 8
    // have no item.
    return std::max(m_pData->GetCount(), kMinRows);
}

std::shared_ptr<ui::TableViewCell> QPVCustomerServiceCenter::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    static const std::string kReuse = "QPVCustomerServiceCell";
    auto cell = table.dequeueReusableCellWithIdentifier(kReuse);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, 320, kRowHeight), kReuse);
        // The whole row in the menu's dark look, not only its label.
        cell->setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
        cell->contentView().setBackgroundColor(gfx::Color::fromRGB255(0x1D, 0x1D, 0x1D));
    }
    // Blank rows rely on a null item here; their name is then set to empty text, so a reused cell
    // does not keep its old one.
    auto item = m_pData->GetDataAt(ip.row);
    QPVUIBaseStyle::SetTableCellStyleMenu(cell.get(), item ? item->m_strName : std::string());
    return cell;
}

void QPVCustomerServiceCenter::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, false);
    auto item = m_pData->GetDataAt(ip.row);
    if (!item)
        return;
    const uint32_t id = item->m_nID;
    if (opensDirectly(id)) {
        QPVUIBaseVCMsg::OnMsg(static_cast<int32_t>(id), {}, 0);
    } else if (id >= 3432 && id <= 3436) {
        // The row also picks the page: row 0 gets the version page, and a row past the end of
        // m_detailList sends empty text.
        const std::size_t row = static_cast<std::size_t>(ip.row);
        QPVUIBaseVCMsg::OnMsg(
            static_cast<int32_t>(id),
            QPVMsgParam::Text(row < m_detailList.size() ? m_detailList[row] : std::string()),
            QPVUIBaseVCMsg::kInternalCall);
    }
}
