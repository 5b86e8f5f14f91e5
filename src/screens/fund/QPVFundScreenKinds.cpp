#include "screens/fund/QPVFundScreenKinds.h"

#include "screens/fund/QPVFundQueryViewController.h"
#include "shell/QPVScreenTable.h"

namespace {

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
}
