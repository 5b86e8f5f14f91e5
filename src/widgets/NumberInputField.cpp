/*
 * Keeps typed text, an optional second text to its left, a sign flag and a decimal value in step.
 * On-screen and desk keys meet in keyboardSentKeyTag; digit, dot, delete and sign edits change a
 * copy of the texts and hand it to applyEdit, which derives the value and stores the whole edit or
 * none of it. Presets go around that path: setNewValue rebuilds the texts from the number,
 * setNewString stores text only. A unit change swaps the unit, refreshes labels and flags, then
 * reads the texts anew. drawRect paints the result, creates the buttons when first needed and
 * places the cursor.
 */
#include "widgets/NumberInputField.h"

#include "platform/core/Secret.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "widgets/NumberButton.h"
#include "widgets/NumberKeyboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using core::Decimal;

namespace {

const gfx::Color kCursorColor{0.0f, 0.33f, 0.66f, 1.0f};
const gfx::Color kImplausibleFill{1.0f, 0.9f, 0.9f, 1.0f};

// Characters (code points) of a UTF-8 text.
std::size_t charCount(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the bit form 10xxxxxx and are skipped, so a character counts once,
    // by its first byte: "€" is E2 82 AC and gives 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

// Takes off a whole UTF-8 character, so that no broken sequence stays behind: for "5€" the index
// steps back from AC over 82 to E2 and three bytes go, leaving "5".
void removeLastChar(std::string& s) {
    if (s.empty())
        return;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        --i;
    s.erase(i);
}

// Unreadable text gives an empty optional instead of a NaN, so callers need only test whether a
// value is there.
MCDecimal parseValue(const std::string& s) {
    Decimal d = Decimal::parse(s);
    return d.isNaN() ? MCDecimal() : MCDecimal(d);
}

// 12.7 gives 12. An absent value and a failed conversion both give 0, so a caller that must tell
// them from a real zero has to look at the value itself.
std::int64_t integerPart(const MCDecimal& d) {
    std::int64_t i = 0;
    if (d && d->toInt64(i, core::Rounding::Down))
        return i;
    return 0;
}

// The shortest text that reads back as the same float, as numbers describe floats.
Decimal decimalFromFloat(float f) {
    if (!std::isfinite(f))
        return Decimal::nan();
    char buf[64];
    // Tries 1 to 9 significant digits and stops at the first text that reads back unchanged: 0.1f
    // stops at "0.1", while its widened double would print as 0.10000000149. Nine digits are
    // enough to identify any finite float.
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f)
            break;
    }
    return Decimal::parse(buf);
}

} // namespace

NumberInputField::NumberInputField(const ui::Rect& frame) : MCInputField(frame) {
    NumberInputField::setDefaultValues();
    numOfLength = 8;
    keyBoardType = 0;
    // drawRect measures this label to size the clear button; the label of an active unit takes its
    // place in didChangeActiveUnit.
    m_rightLabel = "⌫";
}

// Storing "nothing" through the two setters wipes the old contents first. The members' own
// destructors would free the memory with the digits still in it.
NumberInputField::~NumberInputField() {
    if (!isPasswd)
        return;
    storeText(m_stringRepresentation, std::nullopt);
    storeText(m_leftStringRepresentation, std::nullopt);
    storeText(m_valueStr, std::nullopt);
    storeNumber(std::nullopt);
}

// A password's digits never linger: the old text is wiped before it is
// replaced or dropped, and so is the copy it was taken from.
void NumberInputField::storeText(std::optional<std::string>& dst, std::optional<std::string> src) {
    // The wipe comes before the assignment because assigning may free the old buffer. src is the
    // function's own copy, so the wipe cannot destroy the new text even when the caller passes the
    // same member for both.
    if (dst && isPasswd)
        core::secureWipe(*dst);
    if (!src) {
        dst.reset();
        return;
    }
    dst = *src;
    if (isPasswd)
        core::secureWipe(*src);
}

void NumberInputField::storeNumber(const MCDecimal& v) {
    if (m_value && isPasswd)
        core::secureWipe(&*m_value, sizeof(core::Decimal));
    m_value = v;
}

void NumberInputField::setDefaultValues() {
    MCInputField::setDefaultValues();
    makeCursor();
}

// Runs again whenever the defaults are set, so the former cursor view is taken out first;
// otherwise two would lie on top of each other.
void NumberInputField::makeCursor() {
    if (m_cursorView)
        m_cursorView->removeFromSuperview();
    const float h = font.pointSize() + 1;
    const float H = bounds().height();
    m_cursorView = std::make_shared<ui::View>(ui::Rect(0, 0, 3, h));
    m_cursorView->setBackgroundColor(kCursorColor);
    m_cursorView->setHidden(true);
    m_cursorView->setUserInteractionEnabled(false);
    // With the anchor on the left edge, the centre's x is where the bar begins, so drawRect can
    // place it by the text's end alone.
    m_cursorView->setAnchorPoint({0, 0.5f});
    // The rounding term puts the bar's top on a whole coordinate. In a field 44 high, h = 18 gives
    // a centre of 23 and a top of 14; h = 17 gives 22 + 0.5 + 1 = 23.5 and a top of 15.
    m_cursorView->setCenter({0, H / 2 - (h / 2 - std::round(h / 2)) + 1});
    addSubview(m_cursorView);
}

// --- values ---

bool NumberInputField::sameValue(const MCDecimal& a, const MCDecimal& b) const {
    // Two empty values are equal, and an empty one differs from every number, 0 included.
    if (!a || !b)
        return !a && !b;
    return a->compare(*b) == 0;
}

// Wipes without asking whether the field is a password field, since a Texts does not know its
// field. Declaring this destructor also leaves the struct without a move constructor: std::move(t)
// in the key methods makes a second copy, and both copies wipe themselves.
NumberInputField::Texts::~Texts() {
    for (auto* s : {&text, &left})
        if (*s)
            core::secureWipe(**s);
}

// The whole decimal text is measured, sign and point included: with numOfLength 8, -1234567 fits
// and -12345678 does not.
bool NumberInputField::valueFits(const MCDecimal& v) const {
    return !v || static_cast<long>(v->toString().size()) <= numOfLength;
}

bool NumberInputField::textFits(const std::optional<std::string>& s) const {
    return !s || static_cast<long>(charCount(*s)) <= numOfLength;
}

NumberInputField::Texts NumberInputField::currentTexts() const {
    return {m_stringRepresentation, m_leftStringRepresentation, m_valueIsNegative};
}

MCDecimal NumberInputField::deriveValue(Texts& t) const {
    MCDecimal v;
    // The unit is tested along with the flag because the other branch dereferences it. A plain
    // field has no left part, and its empty text means no value, not 0.
    if (!m_usingNonBase10Unit || !m_activeUnit) {
        if (t.text && t.text->empty())
            t.text.reset();
        t.left.reset();
        if (t.text)
            v = parseValue(*t.text);
    } else {
        const int m = m_activeUnit->nonBase10Multiplier;
        // A missing or unreadable part counts as 0, so one part alone is enough to make a value.
        MCDecimal leftNum = t.left ? parseValue(*t.left) : MCDecimal(Decimal(0));
        if (!leftNum)
            leftNum = Decimal(0);
        const std::int64_t leftInt = integerPart(leftNum);
        // A part that comes to 0 is dropped from the texts as well, here and for the right part
        // below: a lone "0" on the right disappears and the value stays empty.
        if (t.left && leftInt == 0)
            t.left.reset();
        MCDecimal rightNum = t.text ? parseValue(*t.text) : MCDecimal(Decimal(0));
        if (!rightNum)
            rightNum = Decimal(0);
        const std::int64_t rightInt = integerPart(rightNum);
        if (t.text && rightInt < 1)
            t.text.reset();
        // With a multiplier of 32, left "101" and right "16" give 101 * 32 + 16 = 3248. When both
        // parts are 0, v stays empty.
        if (leftInt != 0 || rightInt > 0)
            v = Decimal::mul(*leftNum, Decimal(m), Decimal::kMaxScale) + *rightNum;
    }
    // The flag alone decides the sign of the result, whatever the text says: "12" with negative
    // set gives -12. Zero is never negated.
    if (v && ((!t.negative && v->isNegative()) || (t.negative && *v > Decimal(0))))
        v = -*v;
    return v;
}

bool NumberInputField::applyEdit(Texts t, bool shortening) {
    // Derived before the length test because deriveValue may drop empty or zero parts of t, and
    // the tidied texts are the ones to be tested and stored.
    MCDecimal v = deriveValue(t);
    // Deleting is never refused: it must be able to shorten a preset that is
    // longer than the limit.
    const bool fits =
        shortening || ((sameValue(v, m_value) || valueFits(v)) && (t.text == m_valueStr || textFits(t.text)));
    // With numOfLength 8, a ninth digit after 12345678 ends here. A value equal to the stored one,
    // or a text equal to valueStr, is let off its own test, whatever its length.
    if (!fits)
        return false; // text, valueStr and value all stay as they were
    storeText(m_stringRepresentation, t.text);
    storeText(m_leftStringRepresentation, t.left);
    m_valueIsNegative = t.negative;
    // Subclasses can override rememberLastValue. It runs when texts, sign and value are already
    // the new ones but valueStr is still the old one, and it is skipped when the value is
    // unchanged or now empty.
    if (!sameValue(v, m_value)) {
        storeNumber(v);
        if (m_value)
            rememberLastValue();
    }
    // In a two-part unit, valueStr receives the right part only.
    storeText(m_valueStr, t.text);
    return true;
}

void NumberInputField::storeValue(const MCDecimal& v) {
    // A preset is not typing: the length limit does not apply to it.
    storeNumber(v);
    if (m_value)
        rememberLastValue();
}

void NumberInputField::adjustStringsFromValue() {
    if (!m_value) {
        storeText(m_stringRepresentation, std::nullopt);
        storeText(m_leftStringRepresentation, std::nullopt);
        return;
    }
    // The reverse of deriveValue: with a multiplier of 32, 3248 gives left 101 and right 3248 -
    // 101 * 32 = 16. A part of 0 gets no text, so 32 becomes left "1" with an empty right part.
    if (m_usingNonBase10Unit && m_activeUnit && m_activeUnit->nonBase10Multiplier > 0) {
        const std::int64_t m = m_activeUnit->nonBase10Multiplier;
        const std::int64_t i = integerPart(m_value);
        const std::int64_t left = i / m, right = i - left * m;
        storeText(m_leftStringRepresentation,
                  left > 0 ? std::optional<std::string>(std::to_string(left)) : std::nullopt);
        storeText(m_stringRepresentation, right > 0 ? std::optional<std::string>(std::to_string(right)) : std::nullopt);
    } else {
        storeText(m_stringRepresentation, m_value->toString());
        storeText(m_leftStringRepresentation, std::nullopt);
    }
    for (auto* s : {&m_stringRepresentation, &m_leftStringRepresentation}) {
        if (!*s)
            continue;
        // The minus is taken out of the text because drawRect paints the sign as a separate bar,
        // from m_valueIsNegative.
        auto pos = (*s)->find('-');
        if (pos == std::string::npos)
            continue;
        (*s)->erase(pos, 1);
        if (m_allowNegativeValues)
            m_valueIsNegative = true;
    }
}

void NumberInputField::adjustValueFromStrings() {
    applyEdit(currentTexts());
}

void NumberInputField::setNewString(const std::optional<std::string>& s) {
    // Also when valueStr already holds it but a value preset shows another
    // text: the field then shows what the screen reads back.
    if (s == m_valueStr && m_stringRepresentation.value_or(std::string()) == s.value_or(std::string()))
        return;
    // A preset is not typing: it is stored whatever its length, so that what
    // the field shows is what the screen reads back.
    storeText(m_valueStr, s);
    // A missing text is shown as an empty one, while valueStr above keeps the difference between
    // the two.
    storeText(m_stringRepresentation, s.value_or(std::string()));
    didChangeValue();
}

void NumberInputField::setNewValue(const MCDecimal& v) {
    // A number from a screen is taken and reported even when it equals the
    // current value: screens set a price again to have it reported. Only an
    // empty field emptied again is left alone.
    if (!v && !m_value)
        return;
    storeValue(v);
    adjustStringsFromValue();
    didChangeValue();
}

// An infinite or NaN float comes back from decimalFromFloat as NaN and empties the field.
void NumberInputField::setNewFloatValue(float f) {
    Decimal d = decimalFromFloat(f);
    setNewValue(d.isNaN() ? MCDecimal() : MCDecimal(d));
}

void NumberInputField::setNewIntValue(long long i) {
    setNewValue(Decimal(static_cast<std::int64_t>(i)));
}

void NumberInputField::silentlySetNewValue(const MCDecimal& v) {
    if (!v && !m_value)
        return;
    storeValue(v);
    adjustStringsFromValue();
    // Naming the base class goes past this class's override, which is the one that calls the
    // delegate; the base class still reacts to the change.
    MCInputField::didChangeValue();
}

void NumberInputField::reset() {
    // The delegate is called further down and may release the last owner of the field. This
    // reference keeps the object alive until the method is done with its members; it is null when
    // no shared_ptr owns the field.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    rememberLastValue();
    setNewValue(std::nullopt);
    // Needed besides setNewValue, which returns early when there is no value: a field filled by
    // setNewString has text without a value, and valueStr has to be emptied too. After typing 12
    // both setters act, so the delegate hears of two changes.
    setNewString(std::string());
    if (isFirstResponder())
        if (auto kb = NumberKeyboard::existingKeyboard())
            kb->updateButtonStatus();
}

// --- keys ---

void NumberInputField::keyboardSentKeyValue(NumberButton* key) {
    if (key)
        keyboardSentKeyTag(static_cast<long>(key->tag()));
}

void NumberInputField::keyboardSentKeyTag(long tag) {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    // Tags from 0 up are appended as decimal digits, so the special keys have to use negative tags
    // to reach the switch.
    if (tag >= 0) {
        setValueByAppendingNumber(static_cast<unsigned>(tag));
        return;
    }
    switch (tag) {
    case kNumberKeyDot:
        // A two-part unit takes no decimal point, so the dot key moves between the left and the
        // right part instead.
        if (m_usingNonBase10Unit) {
            m_isOnRightSide = !m_isOnRightSide;
            setNeedsDisplay();
            if (auto kb = NumberKeyboard::existingKeyboard())
                kb->updateButtonLabels();
        } else {
            setValueByAppendingDot();
        }
        break;
    case kNumberKeyDelete:
        setValueByRemovingLastItem();
        break;
    case kNumberKeySign:
        setValueByTogglingNegativity();
        break;
    case kNumberKeyDoubleZero:
        // The zeros go in as separate edits, each with its own length test and report. With
        // numOfLength 8 and "1234567" typed, the first zero is taken and the second refused, which
        // leaves "12345670".
        setValueByAppendingNumber(0);
        setValueByAppendingNumber(0);
        break;
    case kNumberKeyConfirm:
        sendFieldAction(mcaction::kMakeSure);
        break;
    case kNumberKeyTripleZero:
        for (int i = 0; i < 3; ++i)
            setValueByAppendingNumber(0);
        break;
    case kNumberKeyZeroZeroTwo:
        setValueByAppendingNumber(0);
        setValueByAppendingNumber(0);
        setValueByAppendingNumber(2);
        break;
    default:
        break;
    }
}

bool NumberInputField::keyPressed(const ui::KeyPress& k) {
    if (!isFirstResponder() || !isEnabled() || k.ctrl || k.alt)
        return MCInputField::keyPressed(k);
    long tag = 0;
    if (k.key == ui::Key::Character && k.text.size() == 1 && k.text[0] >= '0' && k.text[0] <= '9')
        tag = k.text[0] - '0';
    else if (k.key == ui::Key::Character && k.text == ".") {
        // A dot where none may go is taken and dropped, as the greyed key would be.
        if (!canInsertDot() && !m_usingNonBase10Unit)
            return true;
        tag = kNumberKeyDot;
    } else if (k.key == ui::Key::Backspace)
        tag = kNumberKeyDelete;
    else if (k.key == ui::Key::Return)
        tag = kNumberKeyConfirm;
    else
        return MCInputField::keyPressed(k);
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    keyboardSentKeyTag(tag);
    // The confirm key's action may have moved the focus elsewhere, so it is asked for again before
    // the shared keyboard is refreshed on behalf of this field.
    if (isFirstResponder())
        if (auto kb = NumberKeyboard::existingKeyboard())
            kb->updateButtonStatus();
    return true;
}

bool NumberInputField::canInsertDot() const {
    if (m_usingNonBase10Unit)
        return false;
    if (!m_value)
        return true;
    return !m_stringRepresentation || m_stringRepresentation->find('.') == std::string::npos;
}

bool NumberInputField::canDeleteCharacter() const {
    // Must pick the same part as setValueByRemovingLastItem, which dereferences that text on the
    // strength of this answer.
    const auto& edited =
        m_usingNonBase10Unit && !m_isOnRightSide ? m_leftStringRepresentation : m_stringRepresentation;
    return edited && !edited->empty();
}

// The result is true even when applyEdit refuses the digit for its length; it does not tell
// whether the text has changed.
bool NumberInputField::setValueByAppendingNumber(unsigned number) {
    Texts t = currentTexts();
    if (!t.text)
        t.text = std::string();
    *t.text += std::to_string(number);
    applyEdit(std::move(t));
    didChangeValue();
    return true;
}

bool NumberInputField::setValueByAppendingDot() {
    if (!canInsertDot())
        return false;
    Texts t = currentTexts();
    // A dot typed into an empty field becomes "0.", so the text begins with a digit.
    if (!t.text || t.text->empty())
        t.text = std::string("0");
    *t.text += ".";
    applyEdit(std::move(t));
    didChangeValue();
    return true;
}

bool NumberInputField::setValueByRemovingLastItem() {
    if (!canDeleteCharacter())
        return false;
    Texts t = currentTexts();
    auto& edited = m_usingNonBase10Unit && !m_isOnRightSide ? t.left : t.text;
    removeLastChar(*edited);
    applyEdit(std::move(t), true);
    // Deleting the only digit leaves an empty text, which deriveValue turns into no value. The
    // remembered value then goes too, and the last-value mark is not drawn over the emptied field.
    if (!m_value)
        forgetLastValue();
    didChangeValue();
    return true;
}

bool NumberInputField::setValueByTogglingNegativity() {
    if (!m_allowNegativeValues)
        return false;
    Texts t = currentTexts();
    // In an empty field this sets only the flag, and 12 typed afterwards becomes -12. The minus
    // counts towards the length: with numOfLength 8, applyEdit refuses to turn 12345678 negative
    // and the flag stays as it was.
    t.negative = !t.negative;
    applyEdit(std::move(t));
    setNeedsDisplay();
    return true;
}

void NumberInputField::showForViewController() {
    if (ui::Window* w = window())
        NumberKeyboard::sharedKeyboard()->showForView(w);
}

// --- focus and touches ---

bool NumberInputField::becomeFirstResponder() {
    if (!MCInputField::becomeFirstResponder())
        return false;
    startCursorAnimation();
    return true;
}

bool NumberInputField::resignFirstResponder() {
    if (!MCInputField::resignFirstResponder())
        return false;
    stopCursorAnimation();
    return true;
}

void NumberInputField::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (isEnabled()) {
        if (isCombox) {
            // A combo field hands the tap to its delegate, just as a press on the drop-down button
            // does.
            if (auto* d = m_delegate.get())
                d->pressLeftButton(this);
        } else if (m_usingNonBase10Unit && isFirstResponder()) {
            // The focus is tested before the base class handles the touch, so the parts are
            // switched only by a tap on a field that already had it.
            m_isOnRightSide = !m_isOnRightSide;
            setNeedsDisplay();
            if (auto kb = NumberKeyboard::existingKeyboard())
                kb->updateButtonLabels();
        }
    }
    MCInputField::touchesEnded(touches, event);
}

void NumberInputField::startCursorAnimation() {
    // A visible cursor is taken for one that already blinks, so repeated calls add no second
    // animation. stopCursorAnimation therefore has to hide the view as well as remove the
    // animation.
    if (!m_cursorView || !m_cursorView->isHidden())
        return;
    m_cursorView->setHidden(false);
    ui::KeyframeAnimation blink;
    blink.keyPath = "opacity";
    blink.duration = 1.0;
    blink.repeatCount = ui::KeyframeAnimation::repeatForever();
    // Within each second the cursor is fully visible up to 0.4, gone by 0.6, stays away until 0.85
    // and is back at 1.0.
    blink.keyTimes = {0, 0.4, 0.6, 0.85, 1.0};
    blink.values = {1, 1, 0, 0, 1};
    m_cursorView->addAnimation(blink, kCursorAnimationKey);
}

void NumberInputField::stopCursorAnimation() {
    if (!m_cursorView)
        return;
    m_cursorView->removeAllAnimations();
    m_cursorView->setHidden(true);
}

// --- colours ---

bool NumberInputField::isPlausibleValue() const {
    // An empty field is implausible only where an entry is mandatory.
    if (!m_value)
        return !isMandatory();
    // The two range limits are not compared here: setting either one only makes the field ask
    // isCustomPlausibleValue, which answers true unless a subclass overrides it.
    if (!noPlausibilityCheck && (minPlausibleRange || maxPlausibleRange))
        return isCustomPlausibleValue();
    return true;
}

gfx::Color NumberInputField::suitableFillColor() const {
    // A disabled field stays white whatever it holds, since the user could not correct it.
    return !isEnabled() || isPlausibleValue() ? gfx::Color::white() : kImplausibleFill;
}

gfx::Color NumberInputField::suitableTextColor() const {
    return gfx::Color::black();
}

void NumberInputField::didChangeValue() {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    // The base class reacts first, so the delegate meets a field that is already up to date. The
    // delegate comes last because it may release the field.
    MCInputField::didChangeValue();
    if (auto* d = m_delegate.get())
        d->inputFieldDidChangeValue(this);
}

// --- value memory and restoring ---

core::PlistValue NumberInputField::restorableObject() const {
    core::PlistValue o = core::PlistValue::makeDict();
    // The number is saved as decimal text, the form parseValue reads back. Without this key, an
    // empty field and a password field look alike in the saved state.
    if (m_value && !isPasswd)
        o.set("value", m_value->toString());
    if (m_activeUnit)
        o.set("activeUnit", m_activeUnit->name);
    return o;
}

void NumberInputField::restoreFromObject(const core::PlistValue& object) {
    if (!object.isDict())
        return;
    // Goes through the silent setter, so the delegate is not told of a restored number as if it
    // had been typed.
    if (const auto* v = object.find("value"); v && v->isString())
        silentlySetNewValue(parseValue(v->asString()));
    if (const auto* u = object.find("activeUnit"); u && u->isString())
        setActiveUnitFromName(u->asString());
}

void NumberInputField::forgetLastValue() {
    m_canInsertLastValue = false;
    if (auto u = activeUnit())
        u->setLastValue(std::nullopt, m_saveLastValueForKey);
}

void NumberInputField::insertLastValue() {
    auto u = activeUnit();
    // Fills in only where there is neither value nor text. Both are tested because setNewString
    // can leave a text that has no value.
    if (!u || !u->baseUnit() || m_value || (m_stringRepresentation && !m_stringRepresentation->empty()))
        return;
    MCDecimal last = u->lastValueForSpecialKey(m_saveLastValueForKey);
    if (!last)
        return;
    setNewValue(u->baseUnit()->roundValue(last, u.get()));
    if (isFirstResponder())
        if (auto kb = NumberKeyboard::existingKeyboard())
            kb->updateButtonStatus();
}

// --- units ---

void NumberInputField::setUnits(const std::vector<std::shared_ptr<MCUnit>>& units) {
    m_units = units;
    // Units are matched by pointer, not by name, so a new list made of fresh objects drops the
    // active unit even if one of them is called the same.
    if (m_activeUnit && std::find(m_units.begin(), m_units.end(), m_activeUnit) == m_units.end())
        m_activeUnit.reset();
    if (!m_activeUnit)
        setActiveUnitFromDefaults();
}

// More than a getter: with no unit active it picks one through silentlyChangeActiveUnit, which can
// change labels, flags and texts. The result is null while the list of units is empty.
std::shared_ptr<MCUnit> NumberInputField::activeUnit() {
    if (!m_activeUnit)
        setActiveUnitFromDefaults();
    return m_activeUnit;
}

bool NumberInputField::setActiveUnit(const std::shared_ptr<MCUnit>& unit) {
    if (unit && !canSwitchToUnit(unit.get())) {
        std::string list;
        for (auto& u : m_units)
            list += (list.empty() ? "" : ", ") + u->description();
        std::fprintf(stderr,
                     "NumberInputField <%p> cannot switch to %s, it's not part of the units array: (%s)\n",
                     static_cast<const void*>(this), unit->description().c_str(), list.c_str());
        return false;
    }
    // Only the pointer changes here. Labels, the cached rects and m_usingNonBase10Unit follow in
    // didChangeActiveUnit, which the two change methods call right after this.
    m_activeUnit = unit;
    return true;
}

bool NumberInputField::canSwitchToUnit(const MCUnit* unit) const {
    return std::any_of(m_units.begin(), m_units.end(), [unit](auto& u) { return u.get() == unit; });
}

void NumberInputField::setActiveUnitFromDefaults() {
    if (m_units.empty())
        return;
    // The first unit is the fallback for a stored name that matches none in the list; with a
    // single unit the stored name is not even looked up.
    std::shared_ptr<MCUnit> chosen = m_units.front();
    if (m_units.size() > 1) {
        const std::string stored = m_saveUnitForKey ? MCUnit::defaultUnitNameForKey(*m_saveUnitForKey)
                                                    : m_units.front()->defaultUnitNameForDimension();
        for (auto& u : m_units)
            if (u->name == stored) {
                chosen = u;
                break;
            }
    }
    silentlyChangeActiveUnit(chosen);
}

void NumberInputField::setActiveUnitFromName(const std::string& name) {
    for (auto& u : m_units)
        if (u->name == name) {
            silentlyChangeActiveUnit(u);
            return;
        }
}

// A name that matches no unit changes nothing and is not reported.
void NumberInputField::changeActiveUnitFromName(const std::string& name) {
    for (auto& u : m_units)
        if (u->name == name) {
            changeActiveUnit(u);
            return;
        }
}

void NumberInputField::didChangeActiveUnit() {
    textColor = suitableTextColor();
    fillColor = suitableFillColor();
    if (m_activeUnit) {
        // The right label falls back to the unit's general label, while the left one may stay
        // empty. Without an active unit, the previous labels remain.
        m_rightLabel = m_activeUnit->rightLabel() ? m_activeUnit->rightLabel() : m_activeUnit->label();
        m_leftLabel = m_activeUnit->leftLabel();
    }
    // An empty rect means "not yet computed": the next use works both out again from the current
    // font and bounds.
    m_minusSignRect = ui::Rect();
    m_lastValueIndicatorRect = ui::Rect();
    rememberLastValue();
    m_canInsertLastValue =
        m_activeUnit && m_activeUnit->lastValueForSpecialKey(m_saveLastValueForKey).has_value();
    // Callers that need to know which kind of unit was active before must read this flag before
    // they call this method.
    m_usingNonBase10Unit = m_activeUnit && m_activeUnit->nonBase10Multiplier > 0;
    setNeedsDisplay();
}

void NumberInputField::changeActiveUnit(const std::shared_ptr<MCUnit>& unit, bool saveToPrefs) {
    if (unit == m_activeUnit)
        return;
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    // Both are worked out now because didChangeActiveUnit overwrites m_usingNonBase10Unit. Between
    // two units of the same kind both are false, and the texts stay as they are.
    const bool toTwoPart = unit && unit->nonBase10Multiplier >= 1 && !m_usingNonBase10Unit;
    const bool toPlain = unit && unit->nonBase10Multiplier == 0 && m_usingNonBase10Unit;
    if (!setActiveUnit(unit))
        return;
    didChangeActiveUnit();
    if (m_activeUnit) {
        if (toTwoPart) {
            // The number is not converted: its whole part becomes the left part. "101.5" turns
            // into left "101" with no right part, worth 101 * 32 = 3232 with a multiplier of 32.
            // This has to follow didChangeActiveUnit, since deriveValue reads the new unit and
            // flag.
            Texts t = currentTexts();
            if (t.text)
                t.text = t.text->substr(0, t.text->find('.'));
            t.left = t.text;
            t.text.reset();
            applyEdit(std::move(t));
            m_isOnRightSide = false;
        } else if (toPlain) {
            // The way back keeps the left part and drops the right one: "101" and "16" become a
            // plain "101", worth 101.
            Texts t = currentTexts();
            t.text = t.left;
            t.left.reset();
            applyEdit(std::move(t));
        }
    }
    if (isFirstResponder())
        if (auto kb = NumberKeyboard::existingKeyboard())
            kb->updateButtonLabels();
    // A key of the field's own takes precedence over the default shared by the dimension, and
    // changesUnitWithoutSaving holds back only the latter.
    if (saveToPrefs && unit) {
        if (m_saveUnitForKey)
            unit->saveDefaultUnitForKey(*m_saveUnitForKey);
        else if (!changesUnitWithoutSaving)
            unit->saveDefaultUnitForDimension();
    }
    // The value is reported before the unit, and both reports come after the texts and the
    // preference are settled, so the delegate can read a finished state.
    didChangeValue();
    if (auto* d = m_delegate.get())
        d->inputFieldDidChangeUnit(this);
}

// Treats the texts as changeActiveUnit does, but saves no preference and tells the delegate
// neither of a new value nor of a new unit. Defaults and restored states come this way.
void NumberInputField::silentlyChangeActiveUnit(const std::shared_ptr<MCUnit>& unit) {
    if (unit == m_activeUnit)
        return;
    const bool toTwoPart = unit && unit->nonBase10Multiplier >= 1 && !m_usingNonBase10Unit;
    const bool toPlain = unit && unit->nonBase10Multiplier == 0 && m_usingNonBase10Unit;
    if (!setActiveUnit(unit))
        return;
    didChangeActiveUnit();
    if (m_activeUnit) {
        Texts t = currentTexts();
        if (toTwoPart) {
            if (t.text)
                t.text = t.text->substr(0, t.text->find('.'));
            t.left = t.text;
            t.text.reset();
            applyEdit(std::move(t));
            m_isOnRightSide = false;
        } else if (toPlain) {
            t.text = t.left;
            t.left.reset();
            applyEdit(std::move(t));
        }
    }
    if (isFirstResponder())
        if (auto kb = NumberKeyboard::existingKeyboard())
            kb->updateUnitButtons();
}

void NumberInputField::setSaveUnitForKey(const std::optional<std::string>& key) {
    m_saveUnitForKey = key;
    // Without units the key is just kept; setUnits uses it later, when it chooses a default.
    if (!key || m_units.empty())
        return;
    setActiveUnitFromDefaults();
    // The unit in use is written back under the key at once, so the key has a stored unit even if
    // the user never changes it.
    if (m_activeUnit)
        m_activeUnit->saveDefaultUnitForKey(*key);
    if (auto* d = m_delegate.get())
        d->inputFieldDidChangeUnit(this);
}

void NumberInputField::setSaveLastValueForKey(const std::optional<std::string>& key) {
    m_saveLastValueForKey = key;
    // The units are checked first because activeUnit can only choose from a filled list; until
    // then the flag keeps its state.
    if (!m_units.empty())
        if (auto u = activeUnit())
            m_canInsertLastValue = u->lastValueForSpecialKey(key).has_value();
}

void NumberInputField::setAllowNegativeValues(bool allow) {
    if (allow == m_allowNegativeValues)
        return;
    m_allowNegativeValues = allow;
    if (auto kb = NumberKeyboard::existingKeyboard())
        kb->updateButtonStatus();
}

// --- drawing ---

ui::Rect NumberInputField::minusSignRect() {
    // Computed once and kept until didChangeActiveUnit clears it. A cap height of 12 gives a width
    // of floor(8.04) = 8.
    if (m_minusSignRect == ui::Rect())
        m_minusSignRect = ui::Rect(5, 0, std::floor(font.capHeight() * 0.67f), bounds().height());
    return m_minusSignRect;
}

ui::Rect NumberInputField::insertLastValueIndicatorRect() {
    if (m_lastValueIndicatorRect == ui::Rect()) {
        const float H = bounds().height();
        // In a field 44 high without a sign, x is 5 + ceil(8.8) = 14. With a minus sign 8 wide,
        // which ends at 13, x is 18.
        const float x = m_valueIsNegative ? 5 + minusSignRect().maxX() : 5 + std::ceil(H / 5);
        m_lastValueIndicatorRect = ui::Rect(x, 0, H, H);
    }
    return m_lastValueIndicatorRect;
}

void NumberInputField::doPressLeftButton() {
    if (auto* d = m_delegate.get())
        d->pressLeftButton(this);
}

void NumberInputField::drawRect(const ui::Rect& rect) {
    MCInputField::drawRect(rect);
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    ui::Rect r = valueRect();
    if (m_allowNegativeValues && m_valueIsNegative) {
        // Text and placeholder make room for the minus sign: a sign 8 wide moves them 11 to the
        // right and narrows the space by as much.
        const float shift = minusSignRect().width() + 3;
        r = ui::Rect(r.x() + shift, r.y(), r.width() - shift, r.height());
    }
    const float textY = r.height() / 2 - font.pointSize() / 2;
    const bool hasText = m_stringRepresentation && !m_stringRepresentation->empty();
    const bool hasLeft = m_leftStringRepresentation && !m_leftStringRepresentation->empty();
    // In a plain unit only the main text counts, so the branch below that draws it may dereference
    // m_stringRepresentation without a test.
    const bool anyText = hasText || (m_usingNonBase10Unit && hasLeft);

    // 1. The clear button, while there is a text.
    float reserve = 0, rightEdge = r.x() + r.width();
    if (needRightButton && anyText) {
        const gfx::Size s = font.measure(m_rightLabel.value_or(std::string()));
        // Made at the first draw that has a text and keeps the frame measured then; later draws
        // only show or hide it.
        if (!rightButton) {
            rightButton =
                std::make_shared<ui::Button>(ui::Rect(r.x() + r.width() - s.width, textY, s.width, s.height));
            rightButton->setImage(gfx::Image::named("QPVBaseTextFieldClear.png"), ui::ControlStateNormal);
            rightButton->setImage(gfx::Image::named("QPVBaseTextFieldClearBG.png"),
                                  ui::ControlStateHighlighted);
            rightButton->setTag(991);
            // The field owns the button and the button owns this handler, so a strong reference
            // here would form a cycle and the field would never be freed.
            std::weak_ptr<ui::View> weak = weak_from_this();
            rightButton->addTarget(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
                if (auto self = std::static_pointer_cast<NumberInputField>(weak.lock()))
                    self->reset();
            });
            addSubview(rightButton);
        }
        rightButton->setHidden(false);
        reserve = rightButton->frame().width() + 5;
        rightEdge = rightButton->frame().x();
    } else if (rightButton) {
        rightButton->setHidden(true);
    }

    // 2. The drop-down button.
    if (needLeftButton && !LeftButton && anyText) {
        LeftButton = std::make_shared<ui::Button>(ui::Rect(r.x(), textY, 22, 22));
        LeftButton->setImage(gfx::Image::named("QPVTradeValueDown.png"), ui::ControlStateNormal);
        LeftButton->setImage(gfx::Image::named("QPVTradeValueDown1.png"), ui::ControlStateHighlighted);
        std::weak_ptr<ui::View> weak = weak_from_this();
        LeftButton->addTarget(ui::ControlEventTouchUpInside, [weak](ui::Control&, const ui::Event*) {
            if (auto self = std::static_pointer_cast<NumberInputField>(weak.lock()))
                self->doPressLeftButton();
        });
        addSubview(LeftButton);
    }
    const float startX = needLeftButton ? r.x() + 22 : r.x();

    float cursorX = startX;
    if (anyText) {
        // 3. The text (masked for a password), placed by the alignment.
        std::string shown;
        if (m_usingNonBase10Unit) {
            shown = m_leftStringRepresentation.value_or("") + m_leftLabel.value_or("") + " " +
                    m_stringRepresentation.value_or("") + m_rightLabel.value_or("");
        } else {
            shown = *m_stringRepresentation;
        }
        const gfx::Font passFont = gfx::Font::boldSystemFont(24);
        std::string mask;
        // One star for each character up to six: four characters show four stars, ten show six.
        if (isPasswd)
            mask = std::string("******").substr(0, std::min<std::size_t>(6, charCount(shown)));
        const float w = font.advance(shown);
        float x = startX;
        // Text too wide for the space is set against the right edge whatever the alignment, so its
        // newest digits stay in view. With r from 0 to 200 and a clear button 20 wide, the limit
        // is 200 - 25 - 4 = 171; a text 180 wide starts at 180 - 180 - 6.5 = -6.5 and loses its
        // beginning.
        if (w > r.x() + r.width() - reserve - 4 || textAlignment == 2)
            x = rightEdge - w - 6.5f;
        else if (textAlignment == 1)
            x = r.x() + (r.width() - reserve) / 2 - w / 2;
        g->setFillColor(textColor);
        if (isPasswd) {
            g->drawText(mask, {x, textY}, passFont);
            // The insertion point follows the stars, so it tells nothing of the length.
            cursorX = std::round(x + passFont.advance(mask) + 1);
        } else {
            g->drawText(shown, {x, textY}, font);
            cursorX = std::round(x + w + 1);
        }
    } else {
        // 4. The placeholder, and the last-value mark.
        g->setFillColor(placeholderColor);
        g->drawText(placeholder, {startX, textY}, font);
        if (textAlignment == 2)
            cursorX = rightEdge - reserve;
        else if (textAlignment == 1)
            cursorX = r.x() + (r.width() - reserve) / 2;
        else
            cursorX = std::round(startX + 1);
        if (isEnabled() && m_canInsertLastValue) {
            const ui::Rect sq = insertLastValueIndicatorRect();
            // The disc keeps 6 clear above and below, 32 across in a field 44 high; a field 12
            // high or less gets none.
            const float d = sq.height() - 12;
            if (d > 0) {
                const ui::Rect disc(sq.midX() - d / 2, sq.midY() - d / 2, d, d);
                g->saveGState();
                g->beginPath();
                g->addEllipseInRect(disc);
                // The hands, cut out: up to an eighth of the disc from its top,
                // left to a quarter of it from its left.
                g->addRect(ui::Rect(disc.midX() - 1, disc.minY() + d / 8, 2, d / 2 - d / 8));
                g->addRect(ui::Rect(disc.minX() + d / 4, disc.midY() - 1, d / 2 - d / 4, 2));
                g->setFillColor(gfx::Color::black().withAlpha(0.4f));
                // Under the even-odd rule, a point inside both the disc and one hand is crossed
                // twice and stays unpainted, which lets the background show through as the hands.
                g->fillPath(gfx::FillRule::EvenOdd);
                g->restoreGState();
            }
        }
    }

    // 5. The minus sign.
    if (m_valueIsNegative) {
        const ui::Rect m = minusSignRect();
        const float w = m.width(), cap = font.capHeight();
        // Centres the bar on the capitals. With textY 13.5, point size 17, cap height 12 and w 8,
        // y0 is round(20.5) = 21 and mid is 25, so the bar runs from 24 to 26.
        const float y0 = std::round(textY + font.pointSize() - cap / 2 - w / 2);
        const float mid = std::round(y0 + w / 2);
        g->setFillColor(textColor);
        g->fillRect(ui::Rect(5, mid - 1, w, 2));
    }

    // 6. The insertion point.
    m_cursorX = cursorX;
    // cursorX() is updated by every draw that gets this far, but the view moves only while the
    // field has the focus. Its y stays as makeCursor set it.
    if (isFirstResponder() && m_cursorView)
        m_cursorView->setCenter({cursorX, m_cursorView->center().y});
}
