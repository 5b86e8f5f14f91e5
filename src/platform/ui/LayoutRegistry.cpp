/*
 * Keeps layout builders in one map keyed by name and runs them on request. An unknown name or an
 * unsuitable owner is reported on stderr and yields no views.
 */
#include "platform/ui/LayoutRegistry.h"

#include <cstdio>
#include <map>

namespace ui {

namespace {
// Created on first use, so a static initialiser elsewhere can register a layout whatever the
// initialisation order.
std::map<std::string, std::function<LayoutRegistry::Objects(Responder*, bool&)>>& builders() {
    static std::map<std::string, std::function<LayoutRegistry::Objects(Responder*, bool&)>> m;
    return m;
}
} // namespace

void LayoutRegistry::addErased(const std::string& name, Erased builder) { builders()[name] = std::move(builder); }

LayoutRegistry::Objects LayoutRegistry::load(const std::string& name, Responder& owner) {
    auto it = builders().find(name);
    if (it == builders().end()) {
        std::fprintf(stderr, "ui: no layout named \"%s\"\n", name.c_str());
        return {};
    }
    // A copy: a builder may register further layouts.
    auto builder = it->second;
    // Set by the wrapper made in add(): false when the owner's dynamic_cast fails.
    bool ok = false;
    Objects out = builder(&owner, ok);
    if (!ok)
        std::fprintf(stderr, "ui: layout \"%s\" does not fit its owner\n", name.c_str());
    return out;
}

bool LayoutRegistry::contains(const std::string& name) { return builders().count(name) != 0; }

void LayoutRegistry::remove(const std::string& name) { builders().erase(name); }

} // namespace ui
