/*
 * Builds the switch from a track, two labels and a knob, and keeps the knob's place and text in
 * step with m_on. Tracking moves the knob while a drag lasts, but the state changes in setOn,
 * which places the knob, stores the state and then sends the event. placeKnob is shared by setOn
 * and a cancelled drag. The labels and the knob must exist before the text setters are used, so
 * the constructor builds them.
 */
#include "widgets/CUCustomSwitch.h"

#include "platform/ui/Touch.h"

#include <algorithm>

namespace {

std::shared_ptr<ui::Label> makeLabel(const ui::Rect& frame, const gfx::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setFont(gfx::Font::boldSystemFont(18));
    l->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    return l;
}

} // namespace

CUCustomSwitch::CUCustomSwitch(const ui::Rect& frame) : ui::Control(frame) {
    setContent();
}

void CUCustomSwitch::setContent() {
    // On a 100 by 40 control the "on" label spans x 10 to 40, the "off" label 60 to 90 and the
    // knob 50 to 100, which matches the starting state of on.
    const ui::Rect b = bounds();
    const float w = b.width(), h = b.height(), half = w / 2;
    m_on = true;

    backgroundView = std::make_shared<ui::ImageView>(b);
    backgroundView->setImage(gfx::Image::named(kTrackImage), kTrackLeftCap);
    backgroundView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    backgroundView->setContentMode(ui::ContentMode::ScaleToFill);
    addSubview(backgroundView);

    onLabel = makeLabel(ui::Rect(10, 10, half - 20, h - 20), gfx::Color::white());
    offLabel = makeLabel(ui::Rect(half + 10, 10, half - 20, h - 20), gfx::Color::white());
    addSubview(onLabel);
    addSubview(offLabel);

    sliderView = std::make_shared<ui::ImageView>(ui::Rect(half, b.y(), half, h));
    sliderView->setImage(gfx::Image::named(kKnobImage), kKnobLeftCap);
    sliderView->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleWidth);
    sliderView->setContentMode(ui::ContentMode::ScaleToFill);
    // Added after the track labels so that the knob hides the one beneath it; its own label is its
    // child and moves with it.
    addSubview(sliderView);

    sliderLabel = makeLabel(ui::Rect(10, 10, half - 20, h - 20), gfx::Color::fromRGB255(114, 114, 114));
    sliderView->addSubview(sliderLabel);
}

void CUCustomSwitch::placeKnob(bool on) {
    ui::Rect f = sliderView->frame();
    // On: the knob covers the "off" half; off: it covers the "on" half.
    f.origin.x = on ? bounds().width() - f.width() : 0;
    sliderView->setFrame(f);
    sliderLabel->setText(on ? offLabel->text() : onLabel->text());
}

void CUCustomSwitch::setOn(bool on, bool animated) {
    if (on == m_on)
        return;
    // A handler of the event may drop the last outside reference; this one lasts until the method
    // returns.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (animated) {
        ui::View::beginAnimations(kChangeAnimation, nullptr);
        ui::View::setAnimationCurve(ui::AnimationCurve::EaseOut);
        ui::View::setAnimationDuration(0.1);
    }
    placeKnob(on);
    if (animated)
        ui::View::commitAnimations();
    // Stored before the event goes out, so that a handler calling isOn() reads the new state.
    m_on = on;
    sendActionsForControlEvents(ui::ControlEventValueChanged);
}

void CUCustomSwitch::setOnText(const std::string& text) {
    onLabel->setText(text);
    // The knob covers the "on" half while the switch is off, so that is when it carries this text.
    if (!m_on)
        sliderLabel->setText(text);
}

void CUCustomSwitch::setOffText(const std::string& text) {
    offLabel->setText(text);
    if (m_on)
        sliderLabel->setText(text);
}

void CUCustomSwitch::setTextColor(const gfx::Color& c) {
    onLabel->setTextColor(c);
    offLabel->setTextColor(c);
}

bool CUCustomSwitch::beginTrackingWithTouch(const ui::Touch& touch, const ui::Event* event) {
    bool r = ui::Control::beginTrackingWithTouch(touch, event);
    // A touch that starts beside the knob does not drag it, though its end still toggles.
    sliderDragging = sliderView->frame().contains(touch.locationInView(this));
    return r;
}

bool CUCustomSwitch::continueTrackingWithTouch(const ui::Touch& touch, const ui::Event* event) {
    bool r = ui::Control::continueTrackingWithTouch(touch, event);
    if (sliderDragging) {
        const float dx = touch.locationInView(this).x - touch.previousLocationInView(this).x;
        ui::Rect f = sliderView->frame();
        // With a 100-wide control and a 50-wide knob, x stays within 0 to 50: from 50, dx = -30
        // gives 20 and dx = 10 leaves 50. The inner max keeps the upper bound from falling below
        // 0, for which std::clamp is undefined.
        f.origin.x = std::clamp(f.x() + dx, 0.0f, std::max(0.0f, bounds().width() - f.width()));
        sliderView->setFrame(f);
    }
    return r;
}

void CUCustomSwitch::endTrackingWithTouch(const ui::Touch* touch, const ui::Event* event) {
    ui::Control::endTrackingWithTouch(touch, event);
    sliderDragging = false;
    // Any ended touch toggles, wherever the knob was let go.
    setOn(!m_on, true);
}

void CUCustomSwitch::cancelTrackingWithEvent(const ui::Event* event) {
    ui::Control::cancelTrackingWithEvent(event);
    sliderDragging = false;
    // The knob is placed directly because setOn would return at once for an unchanged state.
    placeKnob(m_on);
}
