/*
 * Enters the shell's own screens in the screen table, each with a factory that builds it from the
 * request. It has to run before one of these kinds is asked for, and may run again without effect
 * on kinds already known.
 */
#include "shell/QPVShellScreenKinds.h"

#include "shell/QPVCustomerServiceCenter.h"
#include "shell/QPVRootViewController.h"
#include "shell/QPVScreenTable.h"
#include "shell/QPVServerSettingViewController.h"
#include "shell/QPVServiceDetailViewController.h"
#include "shell/QPVSystermSettingViewController.h"

namespace {

// The first registration of a kind stays, so one made earlier under the same name, such as a
// substitute, is not overwritten.
template <class T> void registerOnce(const char* kind, QPVScreenTable::Factory make) {
    if (!QPVScreenTable::Knows(kind))
        QPVScreenTable::Register<T>(kind, std::move(make));
}

} // namespace

void QPVRegisterShellScreens() {
    registerOnce<QPVRootViewController>(QPVRootViewController::kKind, [](const QPVScreenRequest& req) {
        // An empty nib falls back to the class name here, unlike the settings screens below, which
        // get req.nib as it is.
        return std::make_shared<QPVRootViewController>(req.nib.empty() ? QPVRootViewController::kKind
                                                                       : req.nib);
    });
    registerOnce<QPVCustomerServiceCenter>(QPVCustomerServiceCenter::kKind, [](const QPVScreenRequest&) {
        return std::make_shared<QPVCustomerServiceCenter>();
    });
    registerOnce<QPVServiceDetailViewController>(
        QPVServiceDetailViewController::kKind, [](const QPVScreenRequest& req) {
            // The body is set before the page is returned, since the page reads it once when its
            // view loads. Texts other than 3595 go in as ready markup.
            auto page = std::make_shared<QPVServiceDetailViewController>(req.nib);
            // The log is text of its own, shown escaped.
            page->setListInfo(req.nFunction == 3595 ? QPVServiceDetailViewController::LogPage(req.strExtend)
                                                    : req.strExtend);
            return page;
        });
    registerOnce<QPVSystermSettingViewController>(
        QPVSystermSettingViewController::kKind, [](const QPVScreenRequest& req) {
            return std::make_shared<QPVSystermSettingViewController>(req.nib);
        });
    registerOnce<QPVServerSettingViewController>(
        QPVServerSettingViewController::kKind, [](const QPVScreenRequest& req) {
            return std::make_shared<QPVServerSettingViewController>(req.nib);
        });
}
