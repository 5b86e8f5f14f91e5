/*
 * Keeps a number and its text in step, whether the change comes from the buttons, the keyboard or
 * a new range. Each path clamps m_value to the range first and then calls setValue, which rewrites
 * the text and, if asked, tells the delegate. Keystrokes are filtered as they arrive, but the
 * range is applied only when editing ends, so a half-typed number may lie outside it.
 */
#include "screens/trade/QPVCustomTextFiledView.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>

#include "shell/QPVCategories.h"

QPVCustomTextFiledView::QPVCustomTextFiledView(const ui::Rect& frame) : ui::View(frame) {}

// Use this rather than the bare constructor: setEnable and resignKeyBoard use the buttons and the
// field without a null check.
std::shared_ptr<QPVCustomTextFiledView> QPVCustomTextFiledView::make(const ui::Rect& frame) {
    auto v = std::make_shared<QPVCustomTextFiledView>(frame);
    setupBackgroudImage(*v, gfx::Image::named("QPVcontrolBackgroud.png"));
    v->setBackgroundColor(gfx::Color::clear());
    // Set before setupTextFiled, which prints it. As the value already equals the one passed to
    // setMinValue, that call reports no change.
    v->m_value = 1;
    v->setupTextFiled();
    v->setMinValue(1, FLT_MAX, 1);
    auto button = [&](ui::Rect r, const char* image, void (QPVCustomTextFiledView::*fn)()) {
        auto b = std::make_shared<ui::Button>(r);
        b->setBackgroundImage(gfx::Image::named(image), ui::ControlStateNormal);
        // A raw pointer, because the view holds the button; a shared one in the button's handler
        // would keep both alive for good.
        QPVCustomTextFiledView* self = v.get();
        b->addTarget(ui::ControlEventTouchDown, [self, fn](ui::Control&, const ui::Event*) { (self->*fn)(); });
        v->addSubview(b);
        return b;
    };
    v->decreaseButton = button(ui::Rect(3, 4, 27, 20), "QPVdown.png", &QPVCustomTextFiledView::decreaseValue);
    v->increaseButton = button(ui::Rect(132, 4, 27, 20), "QPVup.png", &QPVCustomTextFiledView::increaseValue);
    return v;
}

std::string QPVCustomTextFiledView::shown(double v) const { return stringFromfloatValue(v, validBit); }

void QPVCustomTextFiledView::setupTextFiled() {
    m_textField = std::make_shared<ui::TextField>(ui::Rect(34, 0, 94, 28));
    m_textField->setDelegate(this);
    m_textField->setText(shown(m_value));
    m_textField->setTextColor(gfx::Color::black());
    m_textField->setFont(gfx::Font::systemFont(18));
    m_textField->setBorderStyle(ui::TextBorderStyle::None);
    m_textField->setTextAlignment(ui::TextAlignment::Center);
    m_textField->setBackgroundColor(gfx::Color::clear());
    m_textField->setClearsOnBeginEditing(false);
    m_textField->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    addSubview(m_textField);
}

// A negative bound leaves the old one in place. With a range of 1 to 100, a current of 150 becomes
// 100 and 0 becomes 1. The delegate is told only if the value really moves.
void QPVCustomTextFiledView::setMinValue(double minV, double maxV, double current) {
    if (minV >= 0)
        m_minValue = minV;
    if (maxV >= 0)
        m_maxValue = maxV;
    const double next = m_maxValue <= current ? m_maxValue : current <= m_minValue ? m_minValue : current;
    const bool changed = next != m_value;
    m_value = next;
    setValue(changed);
}

void QPVCustomTextFiledView::setValue(bool notify) {
    if (m_textField)
        m_textField->setText(shown(m_value));
    if (notify && delegate)
        delegate->QPVCustomTextFiledDidEndEditing(this);
}

// Stops at the minimum: from 1.5 with a step of 1 and a minimum of 1, the 0.5 is raised to 1. The
// delegate is called even when the value was already at the limit.
void QPVCustomTextFiledView::decreaseValue() {
    m_value -= moveStep;
    if (m_value <= m_minValue)
        m_value = m_minValue;
    setValue(true);
}

void QPVCustomTextFiledView::increaseValue() {
    m_value += moveStep;
    if (m_value >= m_maxValue)
        m_value = m_maxValue;
    setValue(true);
}

void QPVCustomTextFiledView::setEnable(bool enabled) {
    decreaseButton->setEnabled(enabled);
    increaseButton->setEnabled(enabled);
    m_textField->setEnabled(enabled);
}

void QPVCustomTextFiledView::resignKeyBoard() { m_textField->resignFirstResponder(); }

void QPVCustomTextFiledView::textFieldDidBeginEditing(ui::TextField&) { m_hasDecimal = false; }

bool QPVCustomTextFiledView::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                                           const std::string& replacement) {
    // Refuses an edit that starts at position 20 or beyond, deletions included.
    if (range.location >= 20)
        return false;
    // An empty replacement is a deletion and cannot bring in a bad character or a second point.
    if (replacement.empty())
        return true;
    for (char c : replacement)
        if (!(c >= '0' && c <= '9') && c != '.')
            return false;
    // One "." in the text the edit would leave, wherever it is typed.
    std::string text = f.text();
    // The edit is tried on a copy, with position and length held inside the text so that replace
    // cannot throw. Typing "." at the start of "1.5" would give ".1.5" and is refused; replacing
    // all of it with ".2" is accepted.
    const std::size_t at = std::min(range.location, text.size());
    text.replace(at, std::min(range.length, text.size() - at), replacement);
    const auto dots = std::count(text.begin(), text.end(), '.');
    if (dots > 1)
        return false;
    m_hasDecimal = dots == 1;
    return true;
}

bool QPVCustomTextFiledView::textFieldShouldReturn(ui::TextField& f) {
    f.resignFirstResponder();
    return true;
}

void QPVCustomTextFiledView::textFieldDidEndEditing(ui::TextField& f) {
    // Empty text reads as 0 and is then raised to the minimum if that is higher.
    double typed = std::strtod(f.text().c_str(), nullptr);
    if (typed > m_maxValue)
        typed = m_maxValue;
    else if (typed < m_minValue)
        typed = m_minValue;
    f.setText(shown(typed));
    // Read back from the shown text, so m_value has the same decimals the user sees. Comparing
    // that with the old value avoids a notice when an edit changes nothing visible.
    const double now = std::strtod(f.text().c_str(), nullptr);
    const bool changed = now != m_value;
    m_value = now;
    setValue(changed);
}
