#include "platform/ui/ButtonPanel.h"

#include "platform/ui/Touch.h"

namespace ui {

namespace {

// A finger that slides off the button it went down on lets go of it; true
// when that changed what is pressed.
bool pressMoved(int& pressed, int at) {
    if (pressed < 0 || at == pressed)
        return false;
    pressed = -1;
    return true;
}

// The press ends; the button tapped when the finger lifts on the one it went
// down on, else -1.
int pressEnded(int& pressed, int at) {
    const int was = pressed;
    pressed = -1;
    return was >= 0 && at == was ? was : -1;
}

} // namespace

void ButtonPanel::touchesBegan(const TouchSet& touches, const Event*) {
    if (const Touch* t = touches.anyObject()) {
        m_pressed = buttonAt(t->locationInView(this));
        setNeedsDisplay();
    }
}

void ButtonPanel::touchesMoved(const TouchSet& touches, const Event*) {
    const Touch* t = touches.anyObject();
    if (t && pressMoved(m_pressed, buttonAt(t->locationInView(this))))
        setNeedsDisplay();
}

void ButtonPanel::touchesEnded(const TouchSet& touches, const Event*) {
    const Touch* t = touches.anyObject();
    const int tapped = pressEnded(m_pressed, t ? buttonAt(t->locationInView(this)) : -1);
    setNeedsDisplay();
    if (tapped >= 0)
        buttonTapped(tapped);
}

void ButtonPanel::touchesCancelled(const TouchSet&, const Event*) {
    m_pressed = -1;
    setNeedsDisplay();
}

} // namespace ui
