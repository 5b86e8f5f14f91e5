/*
 * Keeps a list of shared options, at most one of them chosen, and draws the chosen name and value.
 * Focus opens the selection view, whose row taps come back through selectionViewDidSelectOption.
 * Taps, reset and restoring by name all pass through setSelectedOption, which sets the options'
 * selected flags, m_so and the change report together.
 */
#include "widgets/SelectInputField.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "widgets/MCSelectionView.h"

#include <algorithm>

namespace {

const gfx::Color kImplausibleFill{1.0f, 0.9f, 0.9f, 1.0f};

} // namespace

SelectInputField::SelectInputField(const ui::Rect& frame) : MCInputField(frame) {
    // A virtual call made in the base constructor cannot reach this override, so it is run here.
    SelectInputField::setDefaultValues();
}

SelectInputField::~SelectInputField() {
    // Options are shared and may have been given to another field since, so only those still
    // pointing here are cleared.
    for (auto& o : m_possibilities)
        if (o->field == this)
            o->field = nullptr;
    if (m_selectionView) {
        m_selectionView->field = nullptr;
        m_selectionView->removeFromSuperview();
    }
}

void SelectInputField::setDefaultValues() {
    setMandatory(true);
    MCInputField::setDefaultValues();
    valueColor = gfx::Color::red();
    // 15 is 1 + 2 + 4 + 8: name and value, both in the field and in the rows.
    textValueDisplayMask = 15;
}

void SelectInputField::addPossibility(const std::string& name, const core::Decimal& v) {
    auto o = MCSelectionOption::selectionOptionWithName(name, v);
    o->field = this;
    m_possibilities.push_back(o);
}

void SelectInputField::addsPossibility(const std::vector<std::string>& names, const std::string& t) {
    // An empty list leaves the prompt as it was.
    if (names.empty())
        return;
    promptName = t;
    // Options are appended, so a second call adds to the first one's and numbers its own from 0
    // again.
    for (std::size_t i = 0; i < names.size(); ++i)
        addPossibility(names[i], core::Decimal(static_cast<std::int64_t>(i)));
}

void SelectInputField::setPossibilities(const std::vector<std::shared_ptr<MCSelectionOption>>& options) {
    // This compares pointers, not names or values; handing back the same option objects in the
    // same order keeps the current choice.
    if (options == m_possibilities)
        return;
    m_possibilities = options;
    for (auto& o : m_possibilities)
        o->field = this;
    m_so.reset();
}

std::shared_ptr<MCSelectionOption> SelectInputField::find(const MCSelectionOption* o) const {
    for (auto& p : m_possibilities)
        if (p.get() == o)
            return p;
    return nullptr;
}

void SelectInputField::setSelectedOption(const std::shared_ptr<MCSelectionOption>& option) {
    // With no options nothing is reported either, so reset() on an empty field does not reach the
    // delegate.
    if (m_possibilities.empty())
        return;
    for (auto& o : m_possibilities)
        o->setSelected(o == option);
    // An option from outside the list counts as no choice, which matches the flags just cleared
    // above.
    m_so = option && find(option.get()) ? option : nullptr;
    didChangeValue();
}

void SelectInputField::selectOptionFromName(const std::string& name) {
    // The first of several equal names wins; an unknown name leaves the choice unchanged and
    // reports nothing.
    for (auto& o : m_possibilities)
        if (o->name == name) {
            setSelectedOption(o);
            return;
        }
}

std::optional<core::Decimal> SelectInputField::value() const {
    return m_so ? m_so->value : std::nullopt;
}

std::string SelectInputField::selectedName() const {
    if (m_so)
        return m_so->name;
    if (promptName)
        return *promptName;
    return "▼";
}

void SelectInputField::reset() {
    setSelectedOption(nullptr);
}

core::PlistValue SelectInputField::restorableObject() const {
    // The name is what restoreFromObject looks up, so a choice among options of equal name comes
    // back as the first of them.
    return m_so ? core::PlistValue(m_so->name) : core::PlistValue();
}

void SelectInputField::restoreFromObject(const core::PlistValue& object) {
    if (object.isString())
        selectOptionFromName(object.asString());
}

bool SelectInputField::becomeFirstResponder() {
    if (!MCInputField::becomeFirstResponder())
        return false;
    // The list view is made at the first focus and then reused, so it has to be set up again for
    // the options of the moment.
    if (!m_selectionView)
        m_selectionView = MCSelectionView::selectionViewForField(*this);
    else
        m_selectionView->setupViewForField(*this);
    m_selectionView->showForView(this);
    return true;
}

bool SelectInputField::resignFirstResponder() {
    if (!MCInputField::resignFirstResponder())
        return false;
    if (m_selectionView && m_selectionView->superview())
        m_selectionView->hide();
    return true;
}

void SelectInputField::selectionViewWillSelectOption(MCSelectionOption* option) {
    for (auto& o : m_possibilities)
        o->setSelected(o.get() == option);
}

void SelectInputField::selectionViewDidSelectOption(MCSelectionOption* option) {
    // The delegate called from setSelectedOption may release this field; the reference keeps it
    // valid for resignFirstResponder.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    selectionViewWillSelectOption(option);
    // For nullptr, find returns nullptr too, so the choice is cleared and that change is still
    // reported.
    setSelectedOption(find(option));
    resignFirstResponder();
}

void SelectInputField::didChangeValue() {
    MCInputField::didChangeValue();
    if (auto* d = m_delegate.get())
        d->selectFieldDidSelectValue(this);
}

gfx::Color SelectInputField::suitableFillColor() const {
    return isEnabled() && isMandatory() && !optionIsChosen() ? kImplausibleFill : gfx::Color::white();
}

gfx::Color SelectInputField::suitableTextColor() const {
    if (!isEnabled())
        return gfx::Color::gray(0.5f);
    return optionIsChosen() ? gfx::Color::black() : gfx::Color::gray(1.0f / 3.0f);
}

void SelectInputField::drawRect(const ui::Rect& rect) {
    MCInputField::drawRect(rect);
    gfx::Context* g = gfx::Context::current();
    if (!g)
        return;
    const ui::Rect r = valueRect();
    const float top = r.height() / 2 - font.pointSize() / 2 - 1;
    const auto v = value();
    const bool showValue = (textValueDisplayMask & kSelectFieldShowsValue) && v;
    const std::string valueText = showValue ? v->toString() : std::string();
    // The value's width plus a gap of 5 is taken off the name. In a width of 100 with a value 30
    // wide, the name gets 65 and the value is drawn from x = 70.
    const float width = showValue ? r.width() - 5 - font.advance(valueText) : r.width();
    const std::string name = selectedName();
    if ((textValueDisplayMask & kSelectFieldShowsName) && !name.empty()) {
        const std::string shown = gfx::truncateTail(name, font, width);
        float x = r.x();
        // The lower bound stops a name wider than its room from starting left of the field.
        if (centerText)
            x = std::max(r.x(), r.x() + width / 2 - font.advance(shown) / 2);
        g->setFillColor(textColor);
        g->drawText(shown, {x, top}, font);
    }
    if (showValue) {
        g->setFillColor(gfx::Color::gray(0.5f));
        g->drawText(valueText, {width + 5, top}, font);
    }
}
