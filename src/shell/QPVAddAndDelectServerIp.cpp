/*
 * Edits the server addresses (section 0) and ports (section 1) in one table, where each section
 * ends in an extra row that opens the add screen. The table keeps no list of its own: each change
 * reads both lists from g_pServerInfo, alters one, stores the pair and reloads the rows. Deleting
 * and moving also shift the global indexes of the chosen trading and quote entries, so that these
 * follow their servers.
 */
#include "shell/QPVAddAndDelectServerIp.h"

#include "base/QPVCGColor.h"
#include "base/VraMsgBox.h"
#include "comm/QPVServerListDeal.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "shell/QPVServerSettingViewController.h"
#include "shell/QPVSubAddServerIP.h"

#include <algorithm>
#include <cstdio>

namespace {

// The chosen entries of a section: the trading and the quote one.
std::pair<int32_t*, int32_t*> chosen(int section) {
    // Pointers are returned so that the callers change the global indexes in place. Addresses and
    // ports have separate indexes, and trading and quote may point at different rows.
    return section == 0 ? std::make_pair(&g_nFixJYAddrIndex, &g_nFixHQAddrIndex)
                        : std::make_pair(&g_nFixJYPortIndex, &g_nFixHQPortIndex);
}

// An entry left the list: the choices stay on their servers (a chosen entry
// that went falls back to the first).
void afterDelete(int32_t& sel, int32_t gone) {
    // With sel at 3, deleting row 1 makes it 2, deleting row 3 makes it 0, and deleting row 5
    // leaves it alone.
    if (sel == gone)
        sel = 0;
    else if (sel > gone)
        --sel;
}

void afterMove(int32_t& sel, int32_t from, int32_t to) {
    // Mirrors an erase at `from` followed by an insert at `to`. Moving row 1 to 3 turns a choice
    // of 2 into 1 and of 3 into 2; moving row 3 to 1 turns 1 into 2 and 2 into 3. Choices outside
    // that range keep their index.
    if (sel == from)
        sel = to;
    else if (from < sel && sel <= to)
        --sel;
    else if (to <= sel && sel < from)
        ++sel;
}

} // namespace

QPVAddAndDelectServerIp::QPVAddAndDelectServerIp() : QPVUIBaseTitleVC(std::string()) {}

QPVAddAndDelectServerIp::~QPVAddAndDelectServerIp() {
    if (ipTable) {
        // The table was given plain pointers to this screen and is itself shared, so it could
        // outlive the screen; the links are cut here.
        ipTable->setDataSource(nullptr);
        ipTable->setDelegate(nullptr);
    }
}

void QPVAddAndDelectServerIp::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    ipTable = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 416), ui::TableViewStyle::Grouped);
    ipTable->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    v->addSubview(ipTable);
    setView(v);
}

void QPVAddAndDelectServerIp::viewDidLoad() {
    setTitle(kTitle);
    // The button belongs to this screen's navigation item, so a strong pointer in its handler
    // would keep the screen alive in a cycle.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, [weak](ui::BarButtonItem&) {
            if (auto self = std::static_pointer_cast<QPVAddAndDelectServerIp>(weak.lock()))
                self->AddTableData();
        }));
    ipTable->setDelegate(this);
    ipTable->setDataSource(this);
    ipTable->setEditing(true, false);
    // The table stays in editing mode, so selection has to be allowed there for a tap to open the
    // add row.
    ipTable->setAllowsSelectionDuringEditing(true);
    QPVUIBaseTitleVC::viewDidLoad();
}

std::vector<std::string> QPVAddAndDelectServerIp::listOf(int section) {
    // Without server information both lists are empty and each section shows just its add row.
    if (!g_pServerInfo)
        return {};
    return section == 0 ? g_pServerInfo->InitDefaultAddr(false) : g_pServerInfo->InitDefaultPort(false);
}

int QPVAddAndDelectServerIp::numberOfRowsInSection(ui::TableView&, int section) {
    // One more than the entries: with n entries, rows 0 to n-1 hold them and row n is the add row.
    return static_cast<int>(listOf(section).size()) + 1;
}

std::string QPVAddAndDelectServerIp::titleForHeaderInSection(ui::TableView&, int section) {
    return section == 0 ? "服务器地址" : section == 1 ? "端口地址" : "";
}

std::shared_ptr<ui::TableViewCell> QPVAddAndDelectServerIp::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("cellforIP");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "cellforIP");
    const std::vector<std::string> list = listOf(ip.section);
    if (static_cast<std::size_t>(ip.row) < list.size()) {
        char prefix[32];
        // The number shown is the row index, so the entries count from 0.
        std::snprintf(prefix, sizeof prefix, ip.section == 0 ? "服务器%d:  " : "端口%d:  ", ip.row);
        cell->textLabel().setText(prefix + list[static_cast<std::size_t>(ip.row)]);
        cell->textLabel().setTextColor(gfx::Color::black());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
    } else {
        cell->textLabel().setText(ip.section == 0 ? "添加服务器地址" : "添加端口地址");
        // Colour and accessory are set in both branches because a reused cell may have served the
        // other kind of row before.
        cell->textLabel().setTextColor(gfx::Color::gray(2.0f / 3.0f));
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    return cell;
}

bool QPVAddAndDelectServerIp::canMoveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // The add row stays last in its section and cannot be moved.
    return ip.row < numberOfRowsInSection(table, ip.section) - 1;
}

ui::TableViewCellEditingStyle
QPVAddAndDelectServerIp::editingStyleForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    return ip.row < numberOfRowsInSection(table, ip.section) - 1 ? ui::TableViewCellEditingStyle::Delete
                                                                 : ui::TableViewCellEditingStyle::Insert;
}

void QPVAddAndDelectServerIp::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                 const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Insert) {
        openAdd(ip.section);
        return;
    }
    if (style != ui::TableViewCellEditingStyle::Delete || !g_pServerInfo)
        return;
    // Both lists are read although one changes, because they are stored as a pair.
    std::vector<std::string> addrs = listOf(0), ports = listOf(1);
    std::vector<std::string>& list = ip.section == 0 ? addrs : ports;
    // Also turns away the add row, whose index equals the list's size.
    if (ip.row < 0 || static_cast<std::size_t>(ip.row) >= list.size())
        return;
    list.erase(list.begin() + ip.row);
    auto [trading, quote] = chosen(ip.section);
    // The indexes are adjusted before the lists are stored, so SetAddrPortListByPlist already runs
    // with choices that match the new rows.
    afterDelete(*trading, ip.row);
    afterDelete(*quote, ip.row);
    g_pServerInfo->SetAddrPortListByPlist(&addrs, &ports);
    table.reloadData();
}

ui::IndexPath QPVAddAndDelectServerIp::targetIndexPathForMoveFromRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& source, const ui::IndexPath& proposed) {
    // Within its own section, above the row that adds.
    const int last = numberOfRowsInSection(table, source.section) - 2;
    // A drop above the section lands on its first row, a drop below it on its last entry. With 3
    // entries there are 4 rows, so `last` is 2 and a proposed row 3 becomes 2.
    if (proposed.section < source.section)
        return ui::IndexPath(source.section, 0);
    if (proposed.section > source.section)
        return ui::IndexPath(source.section, last);
    return ui::IndexPath(source.section, std::min(proposed.row, last));
}

void QPVAddAndDelectServerIp::moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from,
                                                 const ui::IndexPath& to) {
    if (!g_pServerInfo || from.section != to.section)
        return;
    std::vector<std::string> addrs = listOf(0), ports = listOf(1);
    std::vector<std::string>& list = from.section == 0 ? addrs : ports;
    // The table's rows include the add row, so both ends are checked against the list before it is
    // changed.
    if (from.row < 0 || to.row < 0 || static_cast<std::size_t>(from.row) >= list.size() ||
        static_cast<std::size_t>(to.row) >= list.size())
        return;
    std::string entry = list[static_cast<std::size_t>(from.row)];
    list.erase(list.begin() + from.row);
    // to.row is the position after the removal, so it needs no correction: moving row 0 to 2 in A,
    // B, C leaves B, C and then gives B, C, A.
    list.insert(list.begin() + to.row, entry);
    auto [trading, quote] = chosen(from.section);
    afterMove(*trading, from.row, to.row);
    afterMove(*quote, from.row, to.row);
    g_pServerInfo->SetAddrPortListByPlist(&addrs, &ports);
    table.reloadData();
}

void QPVAddAndDelectServerIp::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, false);
    if (ip.row == numberOfRowsInSection(table, ip.section) - 1)
        openAdd(ip.section);
}

void QPVAddAndDelectServerIp::openAdd(int section) {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto add = std::make_shared<QPVSubAddServerIP>();
    add->setNavControl(std::static_pointer_cast<QPVAddAndDelectServerIp>(shared_from_this()));
    // The section number doubles as the tag: 0 for an address, any other value for a port, as
    // AddIptoArray reads it.
    add->setIPtag(section);
    nav->pushViewController(add, false);
}

bool QPVAddAndDelectServerIp::AddIptoArray(const std::string& text, int32_t tag) {
    if (!g_pServerInfo)
        return false;
    // The text is checked before the lists are read, so a refused entry changes nothing; the user
    // gets a message and the caller gets false.
    if (!QPVSubAddServerIP::ConfigTheText(text, tag)) {
        VraMsgBox(tag == 0 ? QPVServerSettingViewController::kBadAddress
                           : QPVServerSettingViewController::kBadPort);
        return false;
    }
    // The new entry goes to the end of its list, so the chosen indexes need no shift.
    std::vector<std::string> addrs = listOf(0), ports = listOf(1);
    (tag == 0 ? addrs : ports).push_back(text);
    g_pServerInfo->SetAddrPortListByPlist(&addrs, &ports);
    if (ipTable)
        ipTable->reloadData();
    return true;
}

void QPVAddAndDelectServerIp::AddTableData() {
    // Nothing is stored here, since each edit was stored when it was made; the button just leaves
    // the screen.
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(false);
}
