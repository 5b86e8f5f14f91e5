/*
 * Keeps the single first responder in one pointer and supplies the chain's defaults, which hand
 * touches and keys to nextResponder() until one handles them or the chain ends. Focus changes
 * hands in becomeFirstResponder(). Resigning and destruction clear the pointer only if it is their
 * own, so a late call cannot take focus from another responder.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Touch.h"

namespace ui {

namespace {
Responder* g_first = nullptr;
}

Responder::~Responder() {
    // The pointer owns nothing, so it would dangle if a dying first responder left it set.
    if (g_first == this)
        g_first = nullptr;
}

bool Responder::isFirstResponder() const { return g_first == this; }

Responder* Responder::currentFirstResponder() { return g_first; }

void Responder::resetFirstResponder() { g_first = nullptr; }

bool Responder::becomeFirstResponder() {
    if (g_first == this)
        return true;
    // Asked before the old one is disturbed, so a refusal here leaves the focus where it was.
    if (!canBecomeFirstResponder())
        return false;
    if (Responder* old = g_first) {
        if (!old->canResignFirstResponder())
            return false;
        if (!old->resignFirstResponder())
            return false;
        // An override that did not call the base still gives up its place.
        if (g_first == old)
            g_first = nullptr;
        // The old one's lost-focus work may itself have chosen a first responder.
        if (g_first && g_first != this && !g_first->resignFirstResponder())
            return false;
    }
    g_first = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (g_first == this)
        g_first = nullptr;
    return true;
}

void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
    if (Responder* n = nextResponder())
        n->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
    if (Responder* n = nextResponder())
        n->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
    if (Responder* n = nextResponder())
        n->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (Responder* n = nextResponder())
        n->touchesCancelled(touches, event);
}

bool Responder::keyPressed(const KeyPress& key) {
    if (Responder* n = nextResponder())
        return n->keyPressed(key);
    // At the end of the chain the key counts as not handled.
    return false;
}

} // namespace ui
