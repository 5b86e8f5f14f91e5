#pragma once
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Our replacement for interface files: each named layout is a C++ builder that
// makes a view tree for an owner and binds the owner's outlets (plain member
// assignments in the builder). Builders are registered at start-up by the
// modules that own them.
class LayoutRegistry {
public:
    using Objects = std::vector<std::shared_ptr<View>>;

    // Registers (or replaces) the builder of `name` for owners of type Owner.
    template <class Owner>
    static void add(const std::string& name, std::function<Objects(Owner& owner)> builder) {
        addErased(name, [builder = std::move(builder)](Responder* owner, bool& ok) -> Objects {
            auto* typed = dynamic_cast<Owner*>(owner);
            ok = typed != nullptr;
            return ok ? builder(*typed) : Objects{};
        });
    }
    // Builds `name` for `owner`; the top-level views in order. Empty when no
    // such layout exists or the owner is not of the builder's type.
    static Objects load(const std::string& name, Responder& owner);
    static bool contains(const std::string& name);
    static void remove(const std::string& name);

private:
    using Erased = std::function<Objects(Responder*, bool&)>;
    static void addErased(const std::string& name, Erased builder);
};

} // namespace ui
