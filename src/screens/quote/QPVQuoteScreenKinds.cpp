#include "screens/quote/QPVQuoteScreenKinds.h"

#include <optional>

#include "screens/quote/QPVStocksListInfoViewController.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVShellScreens.h"

namespace {

template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

std::optional<QPVReportInfo> take(std::unique_ptr<QPVReportInfo> p) {
    if (!p)
        return std::nullopt;
    return *p;
}

} // namespace

void QPVRegisterQuoteScreens() {
    using L = QPVStocksListInfoViewController;
    QPVShellHooks& hooks = QPVGetShellHooks();
    if (!hooks.GetUserStockReportInfo)
        hooks.GetUserStockReportInfo = [] { return take(L::GetUserStockReportInfo()); };
    if (!hooks.GetRecentReportInfo)
        hooks.GetRecentReportInfo = [] { return take(L::GetRecentReportInfo()); };
    registerOnce<L>(L::kKind, [](const QPVScreenRequest& req) { return std::make_shared<L>(req.nib); });
}
