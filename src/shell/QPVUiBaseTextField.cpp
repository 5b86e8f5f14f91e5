/*
 * Lays out a text field with its own placeholder label, a clear button on the right and an
 * optional blank inset on the left. Layout runs through setFrame, which places the side views and
 * then the label; the width setters call it again with the current frame to apply a new value.
 * Changes of text, typed or set from code, end in refreshSideStates, which shows the label for
 * empty text and the clear button for text that can be cleared.
 */
#include "shell/QPVUiBaseTextField.h"

#include "base/QPVCGColor.h"
#include "platform/ui/Button.h"

#include <algorithm>

QPVUiBaseTextField::QPVUiBaseTextField(const ui::Rect& frame) : ui::TextField(frame) {
    InitAllData();
    // The kit's constructor does not reach our setFrame; run it as the field's
    // first layout so the placeholder label and the side views exist at once.
    setFrame(frame);
    SetTextFieldStyle();
    addTarget(ui::ControlEventEditingChanged,
              [this](ui::Control& sender, const ui::Event*) { textFieldChanged(&sender); });
}

QPVUiBaseTextField::~QPVUiBaseTextField() {
    if (m_lblPlaceHolder)
        m_lblPlaceHolder->removeFromSuperview();
    if (m_lblBackground)
        m_lblBackground->removeFromSuperview();
}

void QPVUiBaseTextField::InitAllData() {
    m_placeholderAlignment = 1;
    m_placeholderColor = kPlaceholderColor;
    noBackground = 0;
    m_haveLeft = 0;
    m_haveRight = 20;
}

void QPVUiBaseTextField::setFrame(const ui::Rect& frame) {
    // The order matters: the style step reads the new frame back from the base, and the
    // placeholder step copies the font that the style step sets.
    ui::TextField::setFrame(frame);
    SetTextFieldStyle();
    InitPlaceHolder(frame);
}

void QPVUiBaseTextField::SetTextFieldStyle(int32_t) {
    const float h = frame().size.height;
    const float w = frame().size.width;
    if (!leftView() && m_haveLeft > 0) {
        auto left = std::make_shared<ui::Button>(ui::Rect(0, 0, kSideWidth, h));
        left->addTarget(ui::ControlEventTouchUpInside,
                        [this](ui::Control& sender, const ui::Event*) { onClickLeftButton(&sender); });
        setLeftView(left);
        setLeftViewMode(ui::TextFieldViewMode::Always);
    }
    if (leftView()) {
        // A width of 0 hides the inset view but does not remove it. A positive width becomes 20,
        // so after setHaveLeft(5) haveLeft() gives 20.
        leftView()->setHidden(m_haveLeft < 1);
        // A left inset is always the one blank width.
        if (m_haveLeft > 0)
            m_haveLeft = static_cast<int32_t>(kSideWidth);
        leftView()->setFrame(ui::Rect(0, 0, kSideWidth, h));
    }
    if (!rightView() && m_haveRight > 0) {
        m_haveRight = static_cast<int32_t>(kSideWidth);
        auto right = std::make_shared<ui::Button>(ui::Rect(0, 0, kSideWidth, h));
        right->setImage(gfx::Image::named(kClearImage), ui::ControlStateNormal);
        right->setImage(gfx::Image::named(kClearPressedImage), ui::ControlStateHighlighted);
        right->addTarget(ui::ControlEventTouchUpInside,
                         [this](ui::Control& sender, const ui::Event*) { onClickRightButton(&sender); });
        setRightView(right);
        setRightViewMode(ui::TextFieldViewMode::Always);
    }
    if (rightView()) {
        rightView()->setHidden(IsHiddenRight());
        // The width is set to 20 when the button is made, but later widths stand: setHaveRight(40)
        // on a 200-wide field puts the button from x = 160 to 200, and 0 gives a hidden view of no
        // width.
        const float rw = static_cast<float>(m_haveRight);
        rightView()->setFrame(ui::Rect(w - rw, 0, rw, h));
    }
    // Runs at each layout, so a font set from outside lasts until the next setFrame.
    setFont(gfx::Font::systemFont(18));
}

bool QPVUiBaseTextField::IsHiddenRight() const {
    return text().empty() || !isEnabled() || m_haveRight <= 0;
}

void QPVUiBaseTextField::InitPlaceHolder(const ui::Rect& rect) {
    const float w = rect.size.width, h = rect.size.height;
    if (!m_lblPlaceHolder) {
        m_lblPlaceHolder = std::make_shared<ui::Label>(ui::Rect(10, 0, w - 20, h));
        m_lblPlaceHolder->setTag(-1);
        m_lblPlaceHolder->setBackgroundColor(gfx::Color::clear());
        addSubview(m_lblPlaceHolder);
    }
    // An all-zero rect leaves the label where it was. Otherwise, on a 200-wide field, it spans x
    // 10 to 190 with a border and 0 to 180 without.
    if (w != 0 || h != 0 || rect.origin.x != 0 || rect.origin.y != 0) {
        const float x = borderStyle() != ui::TextBorderStyle::None ? 10 : 0;
        m_lblPlaceHolder->setFrame(ui::Rect(x, 0, w - 20, h));
    }
    m_lblPlaceHolder->setTextAlignment(static_cast<ui::TextAlignment>(m_placeholderAlignment));
    m_lblPlaceHolder->setTextColor(colorByCOLORREF(static_cast<COLORREF>(m_placeholderColor)));
    m_lblPlaceHolder->setFont(font());
    m_lblPlaceHolder->setHidden(!text().empty());
}

void QPVUiBaseTextField::setPlaceholder(const std::string& p) {
    if (!m_lblPlaceHolder)
        return;
    // The base's own placeholder is emptied so that the words are not drawn twice, by the field
    // and by the label.
    ui::TextField::setPlaceholder(std::string());
    m_lblPlaceHolder->setText(p);
}

void QPVUiBaseTextField::setText(const std::string& t) {
    ui::TextField::setText(t);
    // Passing this meets the sender test in textFieldChanged, so text set from code refreshes the
    // label and button without an editing event.
    textFieldChanged(this);
}

void QPVUiBaseTextField::refreshSideStates() {
    if (m_lblPlaceHolder)
        m_lblPlaceHolder->setHidden(!text().empty());
    if (rightView())
        rightView()->setHidden(IsHiddenRight());
}

void QPVUiBaseTextField::textFieldChanged(ui::Control* sender) {
    if (sender != this)
        return;
    refreshSideStates();
}

void QPVUiBaseTextField::OnTextChangeEvent(ui::Control*) {
    refreshSideStates();
}

void QPVUiBaseTextField::onClickRightButton(ui::Control*) {
    // Empty text makes IsHiddenRight true, so the clear button hides itself and the placeholder
    // comes back.
    setText(std::string());
}

void QPVUiBaseTextField::SetBackgroundState(bool bBorder) {
    if (bBorder) {
        setBorderStyle(ui::TextBorderStyle::RoundedRect);
        noBackground = 0;
        return;
    }
    noBackground = 1;
    setBorderStyle(ui::TextBorderStyle::None);
    setBackgroundPatternImage(gfx::Image());
    setBackgroundColor(gfx::Color::clear());
}

void QPVUiBaseTextField::setPlaceholderAlignment(int32_t a) {
    // The value is cast to ui::TextAlignment, so it is held within 0 to 2: 5 becomes 2 and -1
    // becomes 0.
    m_placeholderAlignment = std::clamp(a, 0, 2);
    if (m_lblPlaceHolder)
        m_lblPlaceHolder->setTextAlignment(static_cast<ui::TextAlignment>(m_placeholderAlignment));
}

void QPVUiBaseTextField::setPlaceholderColor(int32_t c) {
    m_placeholderColor = c;
    if (m_lblPlaceHolder)
        m_lblPlaceHolder->setTextColor(colorByCOLORREF(static_cast<COLORREF>(c)));
}

void QPVUiBaseTextField::setHaveLeft(int32_t n) {
    m_haveLeft = std::max(0, n);
    setFrame(frame());
}

void QPVUiBaseTextField::setHaveRight(int32_t n) {
    m_haveRight = std::max(0, n);
    setFrame(frame());
}

void QPVUiBaseTextField::SetRightView(const gfx::Image& normal, const gfx::Image& light) {
    if (auto* b = dynamic_cast<ui::Button*>(rightView().get())) {
        b->setImage(normal, ui::ControlStateNormal);
        b->setImage(light, ui::ControlStateHighlighted);
    }
}

void QPVUiBaseTextField::SetLeftView(const gfx::Image& normal, const gfx::Image& light) {
    // Without a left button the cast yields null and the images are dropped, so setHaveLeft needs
    // a positive width first.
    if (auto* b = dynamic_cast<ui::Button*>(leftView().get())) {
        b->setImage(normal, ui::ControlStateNormal);
        b->setImage(light, ui::ControlStateHighlighted);
    }
}
