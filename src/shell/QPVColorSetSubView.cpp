/*
 * Edits an RGB colour through three sliders and three number fields, with a swatch and three
 * gradient bars as preview. A change in either kind of control updates one component, recompose
 * packs the three into m_nColor, and setRGBValue spreads the result to the views. OnOK takes the
 * panel down and reports the colour to the delegate after a delay; OnCancel reports nothing. The
 * constructor must build the views before InitParam, and the colour reaches them when the panel
 * enters a window.
 */
#include "shell/QPVColorSetSubView.h"

#include "base/QPVCGColor.h"
#include "platform/core/Timer.h"
#include "shell/QPVUINavgationbarView.h"

#include <algorithm>
#include <cstdlib>

QPVColorSetSubView::QPVColorSetSubView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    buildViews();
    InitParam();
}

void QPVColorSetSubView::buildViews() {
    // Laid over a sheet at y -40, the panel's upper 40 points stand above the
    // sheet; the backdrop covers the sheet's title and blank slots below.
    m_backdrop = std::make_shared<ui::View>(ui::Rect(0, 40, kWidth, kBackdropHeight));
    m_backdrop->setBackgroundColor(gfx::Color::fromRGB255(0x26, 0x27, 0x2B));
    m_backdrop->setUserInteractionEnabled(false);
    // Added first, so the labels and controls that follow lie above it.
    addSubview(m_backdrop);
    m_LabelMsg = std::make_shared<ui::Label>(ui::Rect(10, 44, 300, 24));
    m_LabelMsg->setTextColor(gfx::Color::white());
    m_LabelMsg->setFont(gfx::Font::systemFont(16));
    addSubview(m_LabelMsg);
    m_ImageView = std::make_shared<QPVColorDrawView>(ui::Rect(10, 74, 60, 140));
    addSubview(m_ImageView);

    const char* names[3] = {"R", "G", "B"};
    // Pointers to the members let one loop build the three rows and still fill each named field.
    // The rows start at y 74, 122 and 170.
    std::shared_ptr<QPVColorDrawView>* bars[3] = {&m_ImageViewR, &m_ImageViewG, &m_ImageViewB};
    std::shared_ptr<ui::Slider>* sliders[3] = {&m_SliderR, &m_SliderG, &m_SliderB};
    std::shared_ptr<ui::TextField>* fields[3] = {&m_TextFieldR, &m_TextFieldG, &m_TextFieldB};
    for (int i = 0; i < 3; ++i) {
        const float y = 74 + 48 * static_cast<float>(i);
        auto name = std::make_shared<ui::Label>(ui::Rect(78, y, 14, 18));
        name->setText(names[i]);
        name->setTextColor(gfx::Color::white());
        name->setFont(gfx::Font::boldSystemFont(14));
        addSubview(name);
        *bars[i] = std::make_shared<QPVColorDrawView>(ui::Rect(96, y, 143, 16));
        addSubview(*bars[i]);
        auto slider = std::make_shared<ui::Slider>(ui::Rect(94, y + 18, 147, 26));
        slider->setMinimumValue(0);
        slider->setMaximumValue(255);
        // The handler captures a raw pointer: a shared one stored inside the slider's own handler
        // would keep the slider alive for good. The field below does the same.
        ui::Slider* raw = slider.get();
        slider->addTarget(ui::ControlEventValueChanged,
                          [this, raw](ui::Control&, const ui::Event*) { SliderValueChange(raw); });
        *sliders[i] = slider;
        addSubview(slider);
        auto field = std::make_shared<ui::TextField>(ui::Rect(250, y + 6, 60, 30));
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        field->setBackgroundColor(gfx::Color::white());
        field->setFont(gfx::Font::systemFont(18));
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setTextAlignment(ui::TextAlignment::Center);
        field->setDelegate(this);
        ui::TextField* fraw = field.get();
        field->addTarget(ui::ControlEventEditingChanged,
                         [this, fraw](ui::Control&, const ui::Event*) { TextFieldValueChange(fraw); });
        *fields[i] = field;
        addSubview(field);
    }
}

// Clears the delegate and the colour id too, so both have to be set after construction or after a
// later call. The views aren't recoloured here.
void QPVColorSetSubView::InitParam() {
    m_nRValue = m_nGValue = m_nBValue = 255;
    m_nColor = 0x00FFFFFF;
    m_delegate.reset();
    m_nColorID = 0xFFFFFFFFu;
    CreateToolbar(frame());
}

void QPVColorSetSubView::CreateToolbar(const ui::Rect&) {
    // A repeated call replaces the old toolbar instead of stacking a second one over it.
    if (m_tbToolbar)
        m_tbToolbar->removeFromSuperview();
    m_tbToolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 372, 320, 44));
    m_tbToolbar->setBarStyle(ui::BarStyle::Black);
    m_tbToolbar->setItems({QPVBarButtonItem::make("确定", 1, [this] { OnOK(); }),
                           QPVBarButtonItem::make("取消", 6, [this] { OnCancel(); })});
    addSubview(m_tbToolbar);
}

// Splits the colour and shows it everywhere. 0x336699 gives 51, 102 and 153, and the bars get
// 0x006699, 0x330099 and 0x336600, each without its own component. With bRefresh false the number
// fields are left alone, so typing isn't overwritten.
void QPVColorSetSubView::setRGBValue(uint32_t nColor, bool bRefresh) {
    nColor &= 0x00FFFFFFu;
    m_ImageView->setColor(static_cast<int32_t>(nColor));
    m_nRValue = static_cast<int32_t>((nColor >> 16) & 0xFF);
    m_nGValue = static_cast<int32_t>((nColor >> 8) & 0xFF);
    m_nBValue = static_cast<int32_t>(nColor & 0xFF);
    m_nColor = nColor;
    m_ImageViewR->setColor(static_cast<int32_t>(nColor & 0x00FFFFu), QPVColorDrawView::kBarRed);
    m_ImageViewG->setColor(static_cast<int32_t>(nColor & 0xFF00FFu), QPVColorDrawView::kBarGreen);
    m_ImageViewB->setColor(static_cast<int32_t>(nColor & 0xFFFF00u), QPVColorDrawView::kBarBlue);
    m_SliderR->setValue(static_cast<float>(m_nRValue));
    m_SliderG->setValue(static_cast<float>(m_nGValue));
    m_SliderB->setValue(static_cast<float>(m_nBValue));
    if (bRefresh) {
        m_TextFieldR->setText(std::to_string(m_nRValue));
        m_TextFieldG->setText(std::to_string(m_nGValue));
        m_TextFieldB->setText(std::to_string(m_nBValue));
    }
    if (!m_strShowInfo.empty())
        m_LabelMsg->setText(m_strShowInfo);
}

void QPVColorSetSubView::didMoveToWindow() {
    // The swatch and bars take the colour when the panel is shown (not while
    // it is drawn: drawing changes no views).
    if (window()) {
        // A colour stored in m_nColor before the panel was shown is picked up here. Leaving a
        // window gives a null window and changes nothing.
        m_ImageView->setMode(QPVColorDrawView::kSwatch);
        setRGBValue(m_nColor, true);
    }
}

// Each component is cut to its byte before shifting, so it can't spill into its neighbour: 255,
// 128, 0 gives 0xFF8000.
void QPVColorSetSubView::recompose() {
    m_nColor = static_cast<uint32_t>((m_nRValue & 0xFF) << 16 | (m_nGValue & 0xFF) << 8 | (m_nBValue & 0xFF));
}

void QPVColorSetSubView::SliderValueChange(ui::Slider* slider) {
    if (!slider)
        return;
    // The fraction is cut off, and setRGBValue puts the slider back on the whole number: 127.8
    // becomes 127.
    const int32_t v = static_cast<int32_t>(slider->value());
    if (slider == m_SliderR.get())
        m_nRValue = v;
    else if (slider == m_SliderG.get())
        m_nGValue = v;
    else if (slider == m_SliderB.get())
        m_nBValue = v;
    recompose();
    setRGBValue(m_nColor, true);
}

// Rewrites the field as a plain number within the range and returns true if the text had to
// change. For 0 to 255, "300" becomes "255", "007" becomes "7" and an empty field "0". The range
// test comes first because std::clamp needs its lower bound not above the upper.
bool QPVColorSetSubView::CheckValueRang(ui::TextField* field, int32_t nMin, int32_t nMax) {
    if (!field || nMax < nMin)
        return false;
    const long value = std::strtol(field->text().c_str(), nullptr, 10);
    const auto clamped = static_cast<int32_t>(std::clamp<long>(value, nMin, nMax));
    const std::string text = std::to_string(clamped);
    if (text == field->text())
        return false;
    field->setText(text);
    return true;
}

void QPVColorSetSubView::TextFieldValueChange(ui::TextField* field) {
    if (!field)
        return;
    // A corrected text is handled as the change it makes.
    if (CheckValueRang(field, 0, 255)) {
        // The corrected text is already in plain form, so the second pass finds nothing to change
        // and goes on to store the value.
        TextFieldValueChange(field);
        return;
    }
    const auto v = static_cast<int32_t>(std::strtol(field->text().c_str(), nullptr, 10));
    if (field == m_TextFieldR.get())
        m_nRValue = v;
    else if (field == m_TextFieldG.get())
        m_nGValue = v;
    else if (field == m_TextFieldB.get())
        m_nBValue = v;
    recompose();
    setRGBValue(m_nColor, false);
}

// Limits a field to three digits but not to 255: "999" gets through and is brought down by
// CheckValueRang after the edit.
bool QPVColorSetSubView::shouldChangeCharactersInRange(ui::TextField& f, ui::TextRange range,
                                                       const std::string& replacement) {
    // True for an empty replacement as well, which is what lets a deletion through below.
    const bool digits =
        std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (range.length > 0)
        // Deleting, or digits over a selection, as long as three digits at most remain.
        return digits && f.length() - range.length + replacement.size() <= 3;
    // Plain insertion: "25" takes one more digit, "12" refuses a pasted "34", and a full field
    // refuses everything.
    if (f.length() > 2 || f.length() + replacement.size() > 3)
        return false;
    return !replacement.empty() && digits;
}

void QPVColorSetSubView::OnOK() {
    auto self = std::static_pointer_cast<QPVColorSetSubView>(weak_from_this().lock());
    // The callback holds a shared pointer, so the panel lives until the report even if its
    // superview held the last other reference.
    if (self)
        core::Timer::once(kReportDelay, [self] { self->SendMessage(); });
    removeFromSuperview();
}

void QPVColorSetSubView::OnCancel() {
    // Keeps the panel alive until the method ends, in case the superview held the last reference.
    auto self = weak_from_this().lock();
    removeFromSuperview();
}

// Sends the colour as it stands when the delay is over; a delegate that has gone by then gets no
// call.
void QPVColorSetSubView::SendMessage() {
    if (QPVCChooseColorMsg* d = m_delegate.get())
        d->OnColorChange(this, m_nColorID, m_nColor);
}
