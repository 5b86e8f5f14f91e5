/*
 * Builds option menus from a fixed table, and list screens from descriptors. For a menu,
 * LoadOptional picks the row of the kind and appends its entries, calling LoadSubMenuData where an
 * entry has id 0. For a screen, a descriptor is made through makeInfo, then GetReportViewControl
 * creates the controller from the screen table and hands the descriptor to it and to its view. The
 * builders are static and share just the constant table, so they need no instance.
 */
#include "screens/quote/QPVStocksListInfoViewController.h"

#include <array>
#include <utility>

#include "base/QPVCMacFilePath.h"
#include "base/QPVCMenuData.h"
#include "quote/QPVCMsgWnd.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVUIBaseView.h"

namespace {

struct Entry {
    int32_t nID; // 0: the "画面切换" sub-menu
    const char* szName;
};
constexpr int32_t kSwitch = 0;
constexpr const char* kSwitchName = "画面切换";

// Entries of each option menu kind, in order.
const std::array<std::vector<Entry>, 12>& optionTable() {
    // The row position is the menu kind, so the order must follow the kOpt values: row 4 is
    // kOptTrend, row 11 kOptFundList. A row left out would still compile; the later kinds would
    // shift by one and the last would be an empty menu.
    static const std::array<std::vector<Entry>, 12> t = {{
        {{3452, "自选设置"}, {3405, "移出自选"}, {kSwitch, kSwitchName}, {3700, "委托交易"}, {3805, "快速撤单"},
         {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "加入自选"}, {kSwitch, kSwitchName}, {3415, "排名参数"}, {3416, "逆向排序"},
         {3700, "委托交易"}},
        {{3405, "增删自选"}, {3803, "买入股票"}, {3804, "卖出股票"}, {3403, "F10资料"}, {3424, "清空列表"},
         {3400, "返回首页"}},
        {{3405, "增删自选"}, {3803, "买入股票"}, {3804, "卖出股票"}, {3403, "F10"}, {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {kSwitch, kSwitchName}, {3700, "委托交易"}, {3805, "快速撤单"},
         {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {3417, "周期指标"}, {kSwitch, kSwitchName}, {3700, "股票委托"},
         {3400, "返回首页"}},
        {{3404, "我的自选"}, {3400, "返回首页"}},
        {{3404, "我的自选"}, {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {kSwitch, kSwitchName}, {3700, "委托交易"}, {3805, "快速撤单"},
         {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {kSwitch, kSwitchName}, {3700, "委托交易"}, {3805, "快速撤单"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {3700, "基金交易"}, {3400, "返回首页"}},
        {{3404, "我的自选"}, {3405, "增删自选"}, {3700, "基金交易"}, {3400, "返回首页"}},
    }};
    return t;
}

// The name buffer ends with this call, so the descriptor can use the name later only if SetData
// took a copy.
std::unique_ptr<QPVReportInfo> makeInfo(const std::string& name, int32_t market, int32_t item, int32_t pageType,
                                        int32_t cur, const QPVCHqDataBuffer* pFile) {
    auto info = std::make_unique<QPVReportInfo>();
    QPVCHqDataBuffer n(name.c_str());
    info->SetData(&n, market, item, pageType, cur, pFile);
    return info;
}

} // namespace

void QPVStocksListInfoViewController::LoadOptional(int32_t nKind, QPVCMenuData* pMenu) {
    // The range is tested while the kind is still signed; cast first, -1 would become a huge
    // index.
    if (!pMenu || nKind < 0 || nKind >= static_cast<int32_t>(optionTable().size()))
        return;
    for (const Entry& e : optionTable()[static_cast<std::size_t>(nKind)]) {
        if (e.nID == kSwitch) {
            auto sub = std::make_shared<QPVCMenuData>();
            // No stock is known here, so the sub-menu gets all five entries, with 3419 among them.
            // It is filled before it is appended.
            LoadSubMenuData(0, nullptr, sub.get());
            pMenu->AppendMenu(QPV_MENU_SUBMENU, sub, e.szName);
        } else {
            pMenu->AppendMenu(0, static_cast<uint32_t>(e.nID), e.szName);
        }
    }
}

void QPVStocksListInfoViewController::LoadSubMenuData(int32_t nType, const StockUserInfo* pStock,
                                                      QPVCMenuData* pMenu) {
    (void)nType;
    if (!pMenu)
        return;
    pMenu->AppendMenu(0, 3418, "最新报价");
    pMenu->AppendMenu(0, 3401, "分时走势");
    pMenu->AppendMenu(0, 3402, "K线分析");
    pMenu->AppendMenu(0, 3403, "F10资料");
    // Example types: 0x1101 has first digit 1 and last digit 1, so it is no index and gets 3419.
    // 0x1100 ends in 0 with a non-zero second digit, counts as an index and stops here. 0x1000 has
    // second digit 0, so it is not taken for an index and gets the entry. 0x2101 fails the
    // first-digit test and stops.
    if (pStock) {
        const uint16_t type = pStock->m_ciStockCode.m_cCodeType;
        const uint16_t kind = type & 0xF;
        const bool shsz = (type & 0xF000) == 0x1000;
        const bool index = shsz && (type & 0x0F00) != 0 && (kind == 0 || kind == 0xE);
        if (!shsz || index)
            return;
    }
    pMenu->AppendMenu(0, 3419, "成交明细");
}

std::unique_ptr<QPVReportInfo> QPVStocksListInfoViewController::GetUserStockReportInfo() {
    QPVCHqDataBuffer file = QPVCMsgWnd::GetUserStockListName(0);
    return makeInfo("我的自选", 0, 0, 3, 0, &file);
}

std::unique_ptr<QPVReportInfo> QPVStocksListInfoViewController::GetRecentReportInfo() {
    QPVCHqDataBuffer file = QPVCMacFilePath::GetFileName(QPV_FILE_RECENT, 0, 0);
    return makeInfo("最近浏览", 0, 0, 4, 3, &file);
}

std::unique_ptr<QPVReportInfo> QPVStocksListInfoViewController::GetPaimingReportInfo(const std::string& strName,
                                                                                     uint16_t sMarket,
                                                                                     int16_t nItem) {
    // A ranking has page type 1 and no file. Widening keeps the sign of the item but not of the
    // market: item -1 stays -1, market 0xFFFF becomes 65535.
    return makeInfo(strName, sMarket, nItem, 1, 0, nullptr);
}

std::shared_ptr<ui::ViewController> QPVStocksListInfoViewController::GetReportViewControl(const QPVReportInfo* pInfo) {
    if (!pInfo)
        return nullptr;
    QPVScreenRequest req;
    req.nib = kListNib;
    auto vc = QPVScreenTable::Make(kListNib, req);
    if (!vc)
        return nullptr;
    // The controller gets the descriptor before view() is called, so whatever view() sets off
    // already finds it. A controller or view of another type is skipped, and the screen is still
    // returned.
    if (auto* page = dynamic_cast<QPVQuotePage*>(vc.get()))
        page->setReportInfo(*pInfo);
    // Without a name the controller keeps the title it was made with.
    if (pInfo->m_strName && pInfo->m_strName->m_lpszBuffer())
        vc->setTitle(pInfo->m_strName->m_lpszBuffer());
    if (auto* v = dynamic_cast<QPVUIBaseView*>(vc->view().get()))
        v->setReportInfo(*pInfo);
    return vc;
}

std::shared_ptr<ui::ViewController> QPVStocksListInfoViewController::GetPaimingViewControl(const std::string& strName,
                                                                                           uint16_t sMarket,
                                                                                           int16_t nItem) {
    // The descriptor is destroyed when this returns, so a receiver that needs it later must hold
    // its own copy. The two functions below work the same way.
    auto info = GetPaimingReportInfo(strName, sMarket, nItem);
    return GetReportViewControl(info.get());
}

std::shared_ptr<ui::ViewController> QPVStocksListInfoViewController::GetRecentBrowseViewControl() {
    auto info = GetRecentReportInfo();
    return GetReportViewControl(info.get());
}

std::shared_ptr<ui::ViewController> QPVStocksListInfoViewController::GetUserStockViewControl() {
    auto info = GetUserStockReportInfo();
    return GetReportViewControl(info.get());
}

QPVStocksListInfoViewController::QPVStocksListInfoViewController(std::string nibName)
    : QPVMyTimerViewController(std::move(nibName)) {}

QPVStocksListInfoViewController::~QPVStocksListInfoViewController() = default;

void QPVStocksListInfoViewController::setReportInfo(const QPVReportInfo& info) { m_riReportInfo.CopyData(&info); }
