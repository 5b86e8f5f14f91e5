/*
 * Enters the four fund screens in the screen table, each under its class's kKind with a factory
 * that builds and presets it. The factories read the request and the global theme when they run,
 * so a theme change affects screens made afterwards.
 */
#include "screens/fund/QPVFundScreenKinds.h"

#include "screens/fund/QPVFundChangeUserInfotViewController.h"
#include "screens/fund/QPVFundCustomerChangePwd.h"
#include "screens/fund/QPVFundPHTypeChangeViewController.h"
#include "screens/fund/QPVFundQueryViewController.h"
#include "shell/QPVShellGlobals.h"
#include "shell/QPVScreenTable.h"

namespace {

// A kind that is already known keeps its first factory, so calling QPVRegisterFundScreens again
// changes nothing.
template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

} // namespace

void QPVRegisterFundScreens() {
    registerOnce<QPVFundQueryViewController>(QPVFundQueryViewController::kKind, [](const QPVScreenRequest& req) {
        return std::make_shared<QPVFundQueryViewController>(req.nib.empty() ? std::string(QPVFundQueryViewController::kKind)
                                                                            : req.nib);
    });
    using Info = QPVFundChangeUserInfotViewController;
    registerOnce<Info>(Info::kKind, [](const QPVScreenRequest&) {
        auto s = std::make_shared<Info>();
        // The flag is the reverse of the global one: a dark title setting of 1 gives 0 here.
        s->setM_nDrawFormat(g_nQPVBlackTitle == 1 ? 0 : 1);
        return s;
    });
    registerOnce<QPVFundCustomerChangePwd>(QPVFundCustomerChangePwd::kKind, [](const QPVScreenRequest& req) {
        auto s = std::make_shared<QPVFundCustomerChangePwd>();
        if (!req.title.empty())
            s->setTitle(req.title);
        return s;
    });
    using Mode = QPVFundPHTypeChangeViewController;
    registerOnce<Mode>(Mode::kKind, [](const QPVScreenRequest& req) {
        auto s = std::make_shared<Mode>();
        // A request type of 0 means none was given and leaves the screen's own default of 4015.
        if (req.nQuestType != 0)
            s->setM_nFunctionID(req.nQuestType);
        s->setM_bIsWhite(g_nQPVBlackTitle == 1 ? 0 : 1);
        return s;
    });
}
