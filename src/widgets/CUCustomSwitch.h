#pragma once
// An on/off control drawn from two stretchable images: a track with the "on"
// text on its left half and the "off" text on its right half, and a knob that
// covers one half and carries the text of the half it covers. A tap, or a drag
// that ends, toggles it with a short slide; every change of state sends the
// value-changed event. It stands on after creation.
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

class CUCustomSwitch : public ui::Control {
public:
    static constexpr const char* kTrackImage = "CUSwitch-A.png";
    static constexpr const char* kKnobImage = "CUSwitch-B.png";
    static constexpr float kTrackLeftCap = 26, kKnobLeftCap = 22;
    static constexpr const char* kChangeAnimation = "CUCustomSwitchChanged";

    explicit CUCustomSwitch(const ui::Rect& frame);
    static std::shared_ptr<CUCustomSwitch> make(const ui::Rect& frame) {
        return std::make_shared<CUCustomSwitch>(frame);
    }

    void setContent();

    bool isOn() const { return m_on; }
    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);

    std::string onText() const { return onLabel->text(); }
    void setOnText(const std::string& text);
    std::string offText() const { return offLabel->text(); }
    void setOffText(const std::string& text);
    gfx::Color textColor() const { return onLabel->textColor(); }
    void setTextColor(const gfx::Color& c);
    gfx::Color sliderTextColor() const { return sliderLabel->textColor(); }
    void setSliderTextColor(const gfx::Color& c) { sliderLabel->setTextColor(c); }

    bool beginTrackingWithTouch(const ui::Touch& touch, const ui::Event* event) override;
    bool continueTrackingWithTouch(const ui::Touch& touch, const ui::Event* event) override;
    void endTrackingWithTouch(const ui::Touch* touch, const ui::Event* event) override;
    // A cancelled drag puts the knob back on the side of the state it has.
    void cancelTrackingWithEvent(const ui::Event* event) override;

    bool isSliderDragging() const { return sliderDragging; }

    std::shared_ptr<ui::ImageView> backgroundView;
    std::shared_ptr<ui::ImageView> sliderView;
    std::shared_ptr<ui::Label> onLabel, offLabel, sliderLabel;

private:
    void placeKnob(bool on);

    bool sliderDragging = false;
    bool m_on = true;
};
