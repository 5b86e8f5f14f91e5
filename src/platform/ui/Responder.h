#pragma once
#include "platform/ui/Key.h"

#include <string>

namespace ui {

class Event;
class TouchSet;

// Base of everything that takes part in the responder chain: views, windows,
// the application and (later) view controllers.
//
// The first responder is kept by the kit, not by Qt focus, and also works for
// responders that are not (yet) in a window.
class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Fails when this responder cannot become first responder or the current
    // one refuses to resign. The current one's resignFirstResponder() runs
    // (and so its lost-focus work) before this one becomes current.
    virtual bool becomeFirstResponder();
    // Answers true even when this responder is not the first responder.
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // Touches: the default passes them, unchanged, to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event* event);
    virtual void touchesMoved(const TouchSet& touches, const Event* event);
    virtual void touchesEnded(const TouchSet& touches, const Event* event);
    virtual void touchesCancelled(const TouchSet& touches, const Event* event);

    // Keyboard input, delivered to the first responder. keyPressed answers
    // whether it was handled; the default passes it to the next responder.
    virtual bool keyPressed(const KeyPress& key);
    // Text input: a responder that edits text answers true and gets the
    // committed text of the input method (and of typed characters) here.
    virtual bool acceptsTextInput() const { return false; }
    virtual void insertText(const std::string& text) { (void)text; }
    // The input method's composition, shown but not yet part of the text.
    virtual void setMarkedText(const std::string& text) { (void)text; }

    // Actions sent along the chain by name (Application::sendAction). Answers
    // whether this responder handled it; the default does not.
    virtual bool performAction(const std::string& action, Responder* sender) {
        (void)action;
        (void)sender;
        return false;
    }

    // The kit's first responder (null when none).
    static Responder* currentFirstResponder();
    // Forgets the first responder without calling anyone (test fixtures).
    static void resetFirstResponder();
};

} // namespace ui
