/*
 * Maps a kind name to a factory that makes the screen and a test that recognises it. Register
 * fills the map, Make builds through the factory, and IsA and KindOf run the tests on an existing
 * controller. Unknown kinds give null or false, and an unrecognised controller an empty string.
 */
#include "shell/QPVScreenTable.h"

#include <map>

#include "base/VraMsgBox.h"
#include "shell/QPVConsole.h"

namespace {
struct Entry {
    QPVScreenTable::Factory make;
    QPVScreenTable::KindTest is;
};
// Created on first use, so registering does not depend on the order of static initialisation.
std::map<std::string, Entry>& table() {
    static std::map<std::string, Entry> t;
    return t;
}
} // namespace

void QPVScreenTable::Register(const std::string& kind, Factory make, KindTest is) {
    table()[kind] = Entry{std::move(make), std::move(is)};
}

void QPVScreenTable::Unregister(const std::string& kind) { table().erase(kind); }
void QPVScreenTable::Clear() { table().clear(); }

bool QPVScreenTable::Knows(const std::string& kind) { return table().count(kind) != 0; }

std::shared_ptr<ui::ViewController> QPVScreenTable::Make(const std::string& kind, const QPVScreenRequest& req) {
    auto it = table().find(kind);
    if (it == table().end() || !it->second.make)
        return nullptr;
    auto vc = it->second.make(req);
    // An empty title leaves the one the factory gave.
    if (vc && !req.title.empty())
        vc->setTitle(req.title);
    return vc;
}

std::shared_ptr<ui::ViewController> QPVScreenTable::Make(const std::string& kind) {
    QPVScreenRequest req;
    req.nib = kind;
    return Make(kind, req);
}

bool QPVScreenTable::IsA(const ui::ViewController* vc, const std::string& kind) {
    if (!vc)
        return false;
    auto it = table().find(kind);
    return it != table().end() && it->second.is && it->second.is(*vc);
}

// Tests run in the map's sorted name order and the first match wins, so a controller accepted by
// several tests gets the kind that sorts first.
std::string QPVScreenTable::KindOf(const ui::ViewController* vc) {
    if (vc)
        for (auto& [kind, e] : table())
            if (e.is && e.is(*vc))
                return kind;
    return {};
}

void QPVShowNotOpenedYet(int32_t nFunction) {
    QPVConsoleF("function %d: screen not built yet", static_cast<int>(nFunction));
    VraMsgBox(kNotOpenedYetText);
}
