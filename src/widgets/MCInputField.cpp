/*
 * Handles focus, touches and background drawing for an input field. A tap that ends in or near the
 * field asks for focus; gaining or losing it sets the border colour and sends a named action,
 * which the application carries to an MCInputFieldDelegate and deliver turns into a method call.
 * Changes of state work out the text and fill colours again and ask for a redraw. drawRect paints
 * the border and background from those values, within a rect that narrows once a formula result
 * adds the feature button.
 */
#include "widgets/MCInputField.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"
#include "widgets/MCInputFieldFeatureButton.h"
#include "widgets/WidgetDrawing.h"

#include <cstdio>
#include <cstring>

namespace {

const gfx::Color kEditingBorder{0.0f, 0.33f, 0.66f, 1.0f};
const gfx::Color kGrey = gfx::Color::gray(0.5f);
const gfx::Color kLightGrey = gfx::Color::gray(2.0f / 3.0f);

// Names are compared by content, not by address; false means none of the three matched.
bool deliver(MCInputFieldDelegate& d, const char* action, MCInputField* field) {
    if (std::strcmp(action, mcaction::kGainedFocus) == 0)
        d.inputFieldGainedFocus(field);
    else if (std::strcmp(action, mcaction::kLostFocus) == 0)
        d.inputFieldLostFocus(field);
    else if (std::strcmp(action, mcaction::kMakeSure) == 0)
        d.pressMakeSureButton(field);
    else
        return false;
    return true;
}

} // namespace

bool MCInputField::sendFieldAction(const char* action) {
    // Keeps the field alive while a screen reacts (it may drop its fields).
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    return ui::Application::shared().sendActionTo<MCInputFieldDelegate>(
        action, this, [&](MCInputFieldDelegate& d) { return deliver(d, action, this); });
}

MCInputField::MCInputField(const ui::Rect& frame) : ui::View(frame) {
    MCInputField::setDefaultValues();
}

MCInputField::~MCInputField() {
    // The button may outlive the field if someone else holds it, so its way back to the field is
    // cut.
    if (m_featureButton)
        m_featureButton->delegate = nullptr;
}

void MCInputField::setDefaultValues() {
    placeholderAlignment = 1;
    placeholderColor = kLightGrey;
    placeholder.clear();
    needLeftButton = false;
    needRightButton = true;
    LeftButton.reset();
    rightButton.reset();
    isCombox = false;
    m_enabled = true;
    m_mandatory = true;
    isPasswd = false;
    setClipsToBounds(false);
    setOpaque(false);
    borderWidth = 1.0f;
    borderRadius = 6.0f;
    textAlignment = 0;
    // No colour stands for a field that is not being edited; drawRect then paints the border as a
    // gradient.
    borderColor.reset();
    // Relies on m_enabled being set above, since suitableTextColor reads it.
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    beingTouchedColor = gfx::Color(0.95f, 0.96f, 1.0f, 1.0f);
    font = gfx::Font::systemFont(17);
    setBackgroundColor(gfx::Color::clear());
    initialized = true;
    DrawTextBackground = true;
}

gfx::Color MCInputField::suitableFillColor() const {
    return gfx::Color::white();
}

gfx::Color MCInputField::suitableTextColor() const {
    return m_enabled ? gfx::Color::black() : kGrey;
}

void MCInputField::didChangeValue() {
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    setNeedsDisplay();
}

void MCInputField::setEnabled(bool enabled) {
    // Resign before the flag changes, so that the screen hears of the lost
    // focus while the field still looks enabled.
    if (!enabled && isFirstResponder())
        resignFirstResponder();
    m_enabled = enabled;
    // Resigning focus above worked the colours out with the old flag, so they are taken again
    // here; this is where a disabled field's text turns grey.
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    setNeedsDisplay();
}

void MCInputField::setMandatory(bool mandatory) {
    m_mandatory = mandatory;
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    setNeedsDisplay();
}

bool MCInputField::becomeFirstResponder() {
    if (!ui::View::becomeFirstResponder())
        return false;
    // State and border change before the action goes out, so a screen that handles it finds the
    // field already in editing.
    m_editing = true;
    borderColor = kEditingBorder;
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    sendFieldAction(mcaction::kGainedFocus);
    setNeedsDisplay();
    return true;
}

bool MCInputField::resignFirstResponder() {
    if (!ui::View::resignFirstResponder())
        return false;
    m_editing = false;
    borderColor.reset();
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    sendFieldAction(mcaction::kLostFocus);
    setNeedsDisplay();
    return true;
}

bool MCInputField::isInsideWithMargin(ui::Point p, float margin) const {
    const ui::Rect b = bounds();
    // The edges count as inside. For a 100 by 30 field with its origin at 0 and a margin of 10, x
    // may run from -10 to 110 and y from -10 to 40.
    return p.x >= b.minX() - margin && p.x <= b.maxX() + margin && p.y >= b.minY() - margin &&
           p.y <= b.maxY() + margin;
}

void MCInputField::touchesBegan(const ui::TouchSet&, const ui::Event*) {
    if (!m_enabled)
        return;
    beingTouched = true;
    setNeedsDisplay();
}

void MCInputField::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    if (!m_enabled)
        return;
    beingTouched = false;
    setNeedsDisplay();
}

void MCInputField::touchesMoved(const ui::TouchSet& touches, const ui::Event*) {
    if (!m_enabled)
        return;
    const ui::Touch* t = touches.anyObject();
    // Sliding back within the margin lights the field again; an empty touch set counts as outside.
    beingTouched = t && isInsideWithMargin(t->locationInView(this), 10);
    setNeedsDisplay();
}

void MCInputField::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    if (!m_enabled)
        return;
    // Held up to the setNeedsDisplay at the end, because the focus calls below can make a screen
    // drop the field.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    beingTouched = false;
    const ui::Touch* t = touches.anyObject();
    if (t && isInsideWithMargin(t->locationInView(this), 10)) {
        // A combox gives up focus on a tap instead of taking it.
        if (isCombox) {
            resignFirstResponder();
        } else if (!isFirstResponder()) {
            becomeFirstResponder();
            // A tap on a field that already has focus leaves the stamp alone; without an event the
            // touch's own time is used.
            tapTimeStamp = event ? event->timestamp() : t->timestamp();
        }
    }
    setNeedsDisplay();
}

void MCInputField::reset() {
    std::fprintf(stderr, "MCInputField reset method called\n");
}

core::PlistValue MCInputField::restorableObject() const {
    std::fprintf(stderr, "restorableObject for %p is missing!\n", static_cast<const void*>(this));
    return {};
}

void MCInputField::restoreFromObject(const core::PlistValue&) {
    std::fprintf(stderr, "restoreFromObject: for %p is missing!\n", static_cast<const void*>(this));
}

ui::Rect MCInputField::insideRect() {
    // An all-zero rect means not worked out yet. The first non-zero answer is kept until
    // setResultFromFormula stores a narrower one.
    if (m_insideRect == ui::Rect())
        m_insideRect = bounds();
    return m_insideRect;
}

ui::Rect MCInputField::valueRect() {
    if (m_valueRect == ui::Rect())
        m_valueRect = insideRect().insetBy(5, 0);
    return m_valueRect;
}

void MCInputField::setResultFromFormula(const std::optional<std::string>& result) {
    if (result != m_resultFromFormula)
        m_resultFromFormula = result;
    // The first result makes the button and narrows the rects once; without this test each new
    // result would take off another 35. Clearing the result leaves the button in place.
    if (!result || m_featureButton)
        return;
    ui::Rect inside = insideRect();
    inside.size.width -= 35;
    m_insideRect = inside;
    // valueRect keeps a cached copy, so it is replaced too: a 200-wide field gets 165 inside and
    // 155 for the value, from x = 5.
    m_valueRect = inside.insetBy(5, 0);
    m_featureButton = MCInputFieldFeatureButton::featureButtonForField(*this);
    addSubview(m_featureButton);
}

void MCInputField::featureButtonDidTrigger(MCInputFieldFeatureButton*) {
    // No screen supplies formulas; the action travels up and finds no one.
    ui::Application::shared().sendAction(mcaction::kLoadInlineFormula, nullptr, this);
}

void MCInputField::drawRect(const ui::Rect&) {
    if (!initialized)
        setDefaultValues();
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    const ui::Rect inside = insideRect();
    const float W = inside.width(), H = inside.height();
    const float R = borderRadius, r = R - borderWidth;
    const bool square = m_featureButton != nullptr;

    g->saveGState();
    g->beginPath();
    widgets::addFieldOutline(*g, W, H, R, R, square, 0);
    g->clip();
    // The border comes from two fills: the outer outline first, then the inner one, inset by
    // borderWidth, on top. With radius 6 and width 1 the inner radius is 5 and a ring 1 wide stays
    // visible.
    if (DrawTextBackground) {
        if (borderColor) {
            g->setFillColor(*borderColor);
            g->fillRect(inside);
        } else {
            g->drawLinearGradient(gfx::Gradient::twoColor(gfx::Color(0.2f, 0.25f, 0.4f, 0.5f),
                                                          gfx::Color(0.4f, 0.45f, 0.55f, 0.2f)),
                                  {0, 0}, {0, H});
        }
        // Ends the outer clip and opens a new state for the inner one. The restore at the end
        // closes that state, or the first one if no background is drawn.
        g->restoreGState();
        g->saveGState();
        g->beginPath();
        widgets::addFieldOutline(*g, W, H, R, r, square, borderWidth);
        g->clip();
        const gfx::Color c = beingTouched ? beingTouchedColor : fillColor;
        // Shades from 0.9 of the colour at the top to the full colour at 0.6 of the height: with H
        // = 30, a white fill starts as light grey and is white from y = 18 down.
        gfx::Gradient grad{{{0.0f, gfx::Color(0.9f * c.r, 0.9f * c.g, 0.9f * c.b, 1.0f)},
                            {0.6f, gfx::Color(c.r, c.g, c.b, 1.0f)}}};
        g->drawLinearGradient(grad, {0, 0}, {0, H}, gfx::GradientDrawsAfterEnd);
    }
    g->restoreGState();
}
