/*
 * Casts a delegate to a view or screen and locks its weak self-reference, which gives null instead
 * of throwing when nothing shared-owns it.
 */
#include "platform/ui/Trackable.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui::detail {

std::shared_ptr<const void> keepAlive(const Trackable* t) {
    if (!t)
        return nullptr;
    if (auto* v = dynamic_cast<const View*>(t))
        return v->weak_from_this().lock();
    if (auto* c = dynamic_cast<const ViewController*>(t))
        return c->weak_from_this().lock();
    return nullptr;
}

} // namespace ui::detail
