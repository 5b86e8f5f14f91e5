/*
 * Builds a function menu and forwards the tapped entry's number to QPVUIBaseVCMsg::OnMsg.
 * viewDidLoad fills two parallel arrays, one of labels and one of numbers, and the table callbacks
 * index them by row, so both must keep the same length and order.
 */
#include "screens/trade/QPVDealTypeSelectViewController.h"

#include "comm/QPVServerListDeal.h"
#include "platform/ui/TableViewCell.h"
#include "shell/QPVUIBaseVCMsg.h"

QPVDealTypeSelectViewController::QPVDealTypeSelectViewController() = default;

void QPVDealTypeSelectViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::fromRGB255(0x1F, 0x21, 0x26));
    arrayDealName = {"买入股票", "卖出股票", "当日委托", "当日成交", "委托撤单", "历史成交", "查询交割",
                     "查询股票", "查询资金", "查询配号", "资金明细", "银证转帐"};
    arrayDealTyps = {3803, 3804, 3823, 3824, 3805, 3826, 3829, 3822, 3821, 3827, 3828, 3702};
    // Decided once, when the list loads.
    const bool in = QPVServerListDeal::IsTradeLogin(1);
    // The thirteenth row (index 12) depends on the login state: 3802 when logged in, 3801
    // otherwise. Label and number are pushed with the same condition so that they stay paired.
    arrayDealName.push_back(in ? "登出交易" : "交易登录");
    arrayDealTyps.push_back(in ? 3802 : 3801);
}

int QPVDealTypeSelectViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(arrayDealName.size());
}

std::shared_ptr<ui::TableViewCell> QPVDealTypeSelectViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("Deal");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Deal");
    // A negative row turns into a huge unsigned value here, fails the bounds test and yields an
    // empty label.
    const auto i = static_cast<std::size_t>(indexPath.row);
    cell->textLabel().setText(i < arrayDealName.size() ? arrayDealName[i] : "");
    cell->textLabel().setTextColor(gfx::Color::white());
    return cell;
}

void QPVDealTypeSelectViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(arrayDealTyps.size()))
        QPVUIBaseVCMsg::OnMsg(arrayDealTyps[static_cast<std::size_t>(indexPath.row)], {}, 0);
}
