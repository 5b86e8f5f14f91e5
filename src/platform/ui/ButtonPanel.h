#pragma once
#include "platform/ui/View.h"

namespace ui {

// A view whose touches press one of its own buttons: alerts and action sheets.
// A finger that slides off the button it went down on lets go of it; lifting
// on the pressed button taps it.
class ButtonPanel : public View {
public:
    using View::View;

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

protected:
    // The button under a point in the panel's own coordinates, or -1.
    virtual int buttonAt(Point p) const = 0;
    virtual void buttonTapped(int index) = 0;
    // The button held down now, or -1 (drawn highlighted).
    int pressedButton() const { return m_pressed; }

private:
    int m_pressed = -1;
};

} // namespace ui
