/*
 * Fills two shared tables at start-up: the shell's hooks, which let the shell call quote
 * functions, and the screen table, which maps a kind string to a factory. Each factory gets a
 * QPVScreenRequest and turns the fields it needs into a new page. Both tables are filled only
 * where an entry is still empty, so whatever was installed earlier wins and a second call of
 * QPVRegisterQuoteScreens leaves these entries alone. The chart screens are added last by their
 * own function.
 */
#include "screens/quote/QPVQuoteScreenKinds.h"
// The chart screens register through their own module.
#include "screens/quote/QPVChartScreenKinds.h"

#include <cstring>
#include <optional>

#include "quote/QPVPaimingItem.h"
#include "screens/quote/QPVBoutiqueInformationViewController.h"
#include "screens/quote/QPVCategoryPriceViewController.h"
#include "screens/quote/QPVFundStocksListInfoViewController.h"
#include "screens/quote/QPVRealInfoViewController.h"
#include "screens/quote/QPVStockInfoContentViewController.h"
#include "screens/quote/QPVStockListInfoViewControllerpage.h"
#include "screens/quote/QPVStockInformationViewController.h"
#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellScreens.h"

namespace {

// T can't be deduced from the arguments, so callers name it; it is passed on to Register together
// with the kind. If the kind is known, the new factory is simply dropped.
template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

// Copies the report out of the pointer, which frees the original on return; a null pointer becomes
// an empty optional, so the hook's caller can tell "no report" from a report.
std::optional<QPVReportInfo> take(std::unique_ptr<QPVReportInfo> p) {
    if (!p)
        return std::nullopt;
    return *p;
}

// An information list of the kind the number asks for: the news menus
// (with the home-grid cell's menu path) or the F10 menus of the stock.
std::shared_ptr<ui::ViewController> makeInformation(const QPVScreenRequest& req) {
    auto page = std::make_shared<QPVBoutiqueInformationViewController>();
    page->m_nType = req.nQuestType;
    // An empty title in the request leaves the page's own title untouched.
    if (!req.title.empty())
        page->setTitle(req.title);
    page->m_pInfoBase->m_sFirstHsString = req.strExtend;
    // The stock is optional: a request without one still gives a usable page, just without
    // SetStock and without code or name.
    if (const StockUserInfo* s = req.wParam.GetStock()) {
        page->SetStock(s);
        if (req.nQuestType == 0) {
            // strnlen stops at the first zero byte or at the limit, so a code that fills all 6
            // bytes without a terminator, such as "600000", is copied whole and nothing behind it
            // is read. The name is bounded the same way at 16 bytes.
            page->m_pInfoBase->m_sStockCode.assign(s->m_ciStockCode.m_cCode, strnlen(s->m_ciStockCode.m_cCode, 6));
            page->m_pInfoBase->m_sStockName.assign(s->m_cStockName, strnlen(s->m_cStockName, 16));
        }
    }
    return page;
}

} // namespace

void QPVRegisterQuoteScreens() {
    using L = QPVStocksListInfoViewController;
    // Held by reference, since the assignments below must change the shared hooks and not a copy.
    QPVShellHooks& hooks = QPVGetShellHooks();
    if (!hooks.GetUserStockReportInfo)
        hooks.GetUserStockReportInfo = [] { return take(L::GetUserStockReportInfo()); };
    if (!hooks.GetRecentReportInfo)
        hooks.GetRecentReportInfo = [] { return take(L::GetRecentReportInfo()); };
    if (!hooks.GetMarketMenu)
        hooks.GetMarketMenu = [](QPVCMenuData& menu, uint16_t nMarket) {
            return QPVPaimingItem::GetMarketMenu(&menu, nMarket);
        };
    registerOnce<QPVCategoryPriceViewController>(QPVCategoryPriceViewController::kKind, [](const QPVScreenRequest& req) {
        auto page = std::make_shared<QPVCategoryPriceViewController>();
        page->SetMenuData(req.wParam.GetMenu());
        // The title of the request counts only when bFlag is set; otherwise the page keeps its own
        // naming even if a title was sent.
        if (req.bFlag) {
            page->setM_bUseOutSideName(true);
            if (!req.title.empty())
                page->setTitle(req.title);
        }
        return page;
    });
    registerOnce<QPVBoutiqueInformationViewController>(QPVBoutiqueInformationViewController::kKind, makeInformation);
    registerOnce<QPVStockInfoContentViewController>(QPVStockInfoContentViewController::kKind,
                                                    [](const QPVScreenRequest&) {
                                                        // This factory ignores the request, so the page gets
                                                        // its default constructor arguments and not req.nib.
                                                        return std::make_shared<QPVStockInfoContentViewController>();
                                                    });
    registerOnce<QPVStockInformationViewController>(QPVStockInformationViewController::kKind,
                                                    [](const QPVScreenRequest& req) {
                                                        return std::make_shared<QPVStockInformationViewController>(req.nib);
                                                    });
    registerOnce<QPVStockListInfoViewControllerpage>(QPVStockListInfoViewControllerpage::kKind,
                                                     [](const QPVScreenRequest& req) {
                                                         return std::make_shared<QPVStockListInfoViewControllerpage>(req.nib);
                                                     });
    registerOnce<QPVRealInfoViewController>(QPVRealInfoViewController::kKind, [](const QPVScreenRequest& req) {
        return std::make_shared<QPVRealInfoViewController>(req.nib);
    });
    registerOnce<QPVFundStocksListInfoViewController>(QPVFundStocksListInfoViewController::kKind,
                                                      [](const QPVScreenRequest& req) {
                                                          return std::make_shared<QPVFundStocksListInfoViewController>(req.nib);
                                                      });
    registerOnce<L>(L::kKind, [](const QPVScreenRequest& req) { return std::make_shared<L>(req.nib); });
    QPVRegisterChartScreens();
}
