/*
 * Fills the table of screen kinds with factories that turn a screen request into a configured
 * trading screen. The observer of the login's fall is installed first, then the kinds are
 * registered one by one, skipping those the table already knows. Each factory falls back to a
 * default nib when the request names none, and the order screen can also start with the stock and
 * price of the screen that opened it.
 */
#include "screens/trade/QPVTradeScreenKinds.h"

#include <cstring>

#include "platform/core/Decimal.h"
#include "screens/trade/QPVAddAccountViewController.h"
#include "screens/trade/QPVChangePWViewController.h"
#include "screens/trade/QPVLoginViewController.h"
#include "screens/trade/QPVStockSealOfferViewController.h"
#include "screens/trade/QPVTradeSession.h"
#include "shell/QPVScreenTable.h"

namespace {

template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

} // namespace

void QPVRegisterTradeScreens() {
    QPVWatchTradeLogin();
    registerOnce<QPVLoginViewController>(QPVLoginViewController::kKind, [](const QPVScreenRequest& req) {
        auto vc = std::make_shared<QPVLoginViewController>(req.nib.empty() ? QPVLoginViewController::kKind : req.nib);
        if (!req.title.empty())
            vc->setTitle(req.title);
        return vc;
    });
    using A = QPVAddAccountViewController;
    registerOnce<A>(A::kKind, [](const QPVScreenRequest& req) {
        return std::make_shared<A>(req.nib.empty() ? A::kKind : req.nib);
    });
    using P = QPVChangePWViewController;
    registerOnce<P>(P::kKind, [](const QPVScreenRequest& req) {
        auto vc = std::make_shared<P>(req.nib.empty() ? P::kKind : req.nib);
        vc->setM_nPWType(req.nQuestType);
        // Any positive nWhite becomes 1; zero and negative values become 0.
        vc->setM_bIsWhite(req.nWhite > 0 ? 1 : 0);
        if (!req.title.empty())
            vc->setTitle(req.title);
        return vc;
    });
    using S = QPVStockSealOfferViewController;
    registerOnce<S>(S::kKind, [](const QPVScreenRequest& req) {
        auto vc = std::make_shared<S>(req.nib.empty() ? S::kNib : req.nib);
        // The opener's stock and price, unless it is an index.
        if (const ClickMaiMaiPrice* rec = req.wParam.GetMaiMaiPrice(); rec && req.bFlag) {
            const char* c = rec->m_stockInfo.m_ciStockCode.m_cCode;
            // At most six bytes are read, so a code that fills six bytes needs no NUL after it. A
            // shorter code fails the size check below and the screen opens without a stock.
            const std::string code(c, strnlen(c, 6));
            // A price of zero or less is passed on as a default Decimal instead of being
            // converted.
            const core::Decimal price = rec->m_dPrice > 0 ? core::Decimal::fromDouble(rec->m_dPrice) : core::Decimal();
            if (code.size() == 6)
                vc->SetPriceVolumn(code, price, 0);
        }
        return vc;
    });
}
