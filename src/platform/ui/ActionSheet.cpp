/*
 * Builds a panel of stacked buttons, presents it through the shared ModalLayer and tells the
 * delegate how it was closed. Changes that affect size go through relayout(), and drawing, hit
 * testing and window frames take their geometry from buttonRect(), so what is painted and what is
 * tapped agree. Taps and calls to dismiss both end in finish(), which runs the delegate calls in a
 * fixed order. The process-wide list holds strong references to presented sheets, while the layer
 * decides whether a sheet counts as visible.
 */
#include "platform/ui/ActionSheet.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ModalButtons_p.h"
#include "platform/ui/ModalLayer_p.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kSide = 20;
constexpr float kBottomPad = 10;

gfx::Font titleFont() { return gfx::Font::systemFont(13); }
gfx::Font buttonFont() { return gfx::Font::boldSystemFont(19); }

// Sheets that are shown, lowest first. Never destroyed: see ModalLayer.
std::vector<std::shared_ptr<ActionSheet>>& shown() {
    static auto* v = new std::vector<std::shared_ptr<ActionSheet>>;
    return *v;
}
void purgeShown() {
    auto& v = shown();
    auto& layer = detail::ModalLayer::shared();
    // The layer is the authority: a sheet it no longer presents loses its entry here, which may be
    // the last reference to it.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& s) { return !layer.isPresented(s.get()); }), v.end());
}
} // namespace

// Indices follow insertion order and an empty destructive or cancel title adds no button. With
// "Delete", "A" and "Cancel" the indices are 0, 1 and 2.
ActionSheet::ActionSheet(std::string title, ActionSheetDelegate* delegate, const std::string& cancelButtonTitle,
                         const std::string& destructiveButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : ButtonPanel(Rect(0, 0, 320, 100)), m_title(std::move(title)), m_delegate(delegate) {
    setOpaque(false);
    if (!destructiveButtonTitle.empty()) {
        m_destructiveIndex = 0;
        m_buttons.push_back(destructiveButtonTitle);
    }
    for (auto& t : otherButtonTitles)
        m_buttons.push_back(t);
    if (!cancelButtonTitle.empty()) {
        // Read before the push, so the count is the index the cancel button is about to get.
        m_cancelIndex = numberOfButtons();
        m_buttons.push_back(cancelButtonTitle);
    }
    relayout();
}

ActionSheet::~ActionSheet() = default;

void ActionSheet::setTitle(const std::string& t) {
    m_title = t;
    relayout();
}

void ActionSheet::setActionSheetStyle(ActionSheetStyle s) {
    m_style = s;
    setNeedsDisplay();
}

ActionSheetStyle ActionSheet::styleForBarStyle(int barStyle) {
    switch (barStyle) {
    case 1:
        return ActionSheetStyle::BlackOpaque;
    case 2:
        return ActionSheetStyle::BlackTranslucent;
    default:
        return ActionSheetStyle::Default;
    }
}

// The new index comes after an existing cancel button, yet the cancel button is still laid out at
// the bottom. Adding to a sheet whose cancel index is 2 returns 3, and button 3 sits above button
// 2.
int ActionSheet::addButtonWithTitle(const std::string& title) {
    m_buttons.push_back(title);
    relayout();
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? m_buttons[std::size_t(index)] : std::string();
}

void ActionSheet::setCancelButtonIndex(int index) {
    // An index out of range means no cancel button, stored as -1. Both the slots and the extra gap
    // depend on this value, hence the relayout.
    m_cancelIndex = index >= 0 && index < numberOfButtons() ? index : -1;
    relayout();
}

void ActionSheet::setDestructiveButtonIndex(int index) {
    m_destructiveIndex = index >= 0 && index < numberOfButtons() ? index : -1;
    // The destructive index affects colours but not positions, so a repaint is enough.
    setNeedsDisplay();
}

int ActionSheet::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    return -1;
}

// ---------------------------------------------------------------- layout

float ActionSheet::titleHeight() const {
    // Without a title a margin of 8 remains above the first button.
    if (m_title.empty())
        return 8;
    // Wrapping is measured at a width of 320 less the side margins. The 10 above the text matches
    // the offset used by drawRect(), and a long title pushes the buttons down.
    float h = 10 + gfx::layoutText(m_title, titleFont(), 320 - 2 * kSide, gfx::TextAlignment::Center).height() + 8;
    return std::max(kTitleHeight, h);
}

// Three buttons with a cancel button and no title give 8 + 3 * 55 + 10 + 10 = 193. A lone button
// gets no cancel gap, and buttonRect() must apply the same condition or the last button would not
// fit the panel.
float ActionSheet::contentHeight() const {
    float h = titleHeight() + float(numberOfButtons()) * kButtonPitch;
    if (m_cancelIndex >= 0 && numberOfButtons() > 1)
        h += kCancelGap;
    return h + kBottomPad;
}

Rect ActionSheet::buttonRect(int index) const {
    int n = numberOfButtons();
    if (index < 0 || index >= n)
        return {};
    // In index order, except that the cancel button sits at the bottom.
    int slot = detail::cancelLastSlot(index, m_cancelIndex, n);
    // Centres the 44-point button in its 55-point slot, leaving 5.5 above and below. In the
    // 193-point sheet the cancel button is in slot 2, at 8 + 110 + 5.5 + 10 = 133.5.
    float y = titleHeight() + float(slot) * kButtonPitch + (kButtonPitch - kButtonHeight) / 2;
    if (m_cancelIndex >= 0 && n > 1 && slot == n - 1)
        y += kCancelGap;
    return Rect(kSide, y, bounds().size.width - 2 * kSide, kButtonHeight);
}

int ActionSheet::buttonAt(Point p) const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonRect(i).contains(p))
            return i;
    return -1;
}

// Grows or shrinks the sheet upward by keeping its bottom edge. Once it has a superview, placeIn()
// replaces that frame with one fitted to the superview's bounds.
void ActionSheet::relayout() {
    Rect f = frame();
    float h = contentHeight();
    setFrame(Rect(f.origin.x, f.maxY() - h, f.size.width, h));
    if (superview())
        placeIn(superview()->bounds());
    setNeedsDisplay();
}

void ActionSheet::placeIn(const Rect& screen) {
    float h = contentHeight();
    // A sheet taller than the screen keeps its top below the status bar.
    float y = std::max(20.0f, screen.size.height - h);
    setFrame(Rect(0, y, screen.size.width, h));
}

Rect ActionSheet::buttonFrameInWindow(int index) const {
    if (!isVisible())
        return {};
    return convertRectToView(buttonRect(index), nullptr);
}

// ---------------------------------------------------------------- drawing

void ActionSheet::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    const bool black = m_style == ActionSheetStyle::BlackOpaque || m_style == ActionSheetStyle::BlackTranslucent;
    float alpha = m_style == ActionSheetStyle::BlackTranslucent ? 0.8f : 1.0f;
    if (black)
        draw::fillVerticalGradient(b, 0, gfx::Color(0.22f, 0.22f, 0.22f, alpha), gfx::Color(0.05f, 0.05f, 0.05f, alpha));
    else
        draw::fillVerticalGradient(b, 0, gfx::Color(0.45f, 0.50f, 0.60f, 0.95f), gfx::Color(0.28f, 0.33f, 0.43f, 0.95f));
    draw::line(Point(0, 0.5f), Point(b.size.width, 0.5f), gfx::Color(1, 1, 1, 0.4f));
    if (!m_title.empty()) {
        g->setFillColor(gfx::Color(1, 1, 1, 0.9f));
        g->drawText(m_title, Rect(kSide, 10, b.size.width - 2 * kSide, titleHeight() - 10), titleFont(),
                    gfx::TextAlignment::Center);
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        Rect r = buttonRect(i);
        gfx::Color top(0.98f, 0.98f, 0.98f), bottom(0.84f, 0.85f, 0.87f), text(0.1f, 0.1f, 0.1f);
        if (i == m_destructiveIndex) {
            top = gfx::Color(0.93f, 0.35f, 0.33f);
            bottom = gfx::Color(0.72f, 0.08f, 0.07f);
            text = gfx::Color::white();
        } else if (i == m_cancelIndex) {
            top = black ? gfx::Color(0.30f, 0.30f, 0.30f) : gfx::Color(0.36f, 0.40f, 0.48f);
            bottom = black ? gfx::Color(0.12f, 0.12f, 0.12f) : gfx::Color(0.20f, 0.23f, 0.30f);
            text = gfx::Color::white();
        }
        // Tested last so that the pressed colours win over the destructive and cancel ones.
        if (i == pressedButton()) {
            top = gfx::Color(0.35f, 0.55f, 0.95f);
            bottom = gfx::Color(0.10f, 0.30f, 0.80f);
            text = gfx::Color::white();
        }
        draw::fillVerticalGradient(r, 8, top, bottom);
        draw::strokeRoundedRect(r, 8, gfx::Color(0, 0, 0, 0.45f), 1);
        detail::drawButtonTitle(*g, m_buttons[std::size_t(i)], buttonFont(), r, 16, text);
    }
}

// ---------------------------------------------------------------- showing

void ActionSheet::showInView(View*) {
    std::shared_ptr<View> self = weak_from_this().lock();
    if (!self || isVisible())
        return;
    // The placement callback holds a weak reference, so it does not extend the sheet's life and
    // does nothing once the sheet is gone.
    std::weak_ptr<View> weak = self;
    if (detail::ModalLayer::shared().present(self, detail::ModalKind::Sheet, [weak](const Rect& r) {
            if (auto v = weak.lock())
                static_cast<ActionSheet*>(v.get())->placeIn(r);
        }))
        shown().push_back(std::static_pointer_cast<ActionSheet>(self));
}

bool ActionSheet::isVisible() const { return detail::ModalLayer::shared().isPresented(this); }

// The index is passed to the delegate as given, without a range check.
void ActionSheet::dismissWithClickedButtonIndex(int index, bool) { finish(index, false); }

// The order is click (for taps), will dismiss, removal from the layer, did dismiss. The sheet is
// therefore still visible in the first two calls and no longer in the last.
void ActionSheet::finish(int index, bool clicked) {
    if (m_dismissing || !isVisible())
        return;
    // The delegate may let go of the sheet (a chooser removing itself).
    std::shared_ptr<View> keep = weak_from_this().lock();
    // Stops a delegate that dismisses the sheet from inside a callback from starting the sequence
    // again.
    m_dismissing = true;
    if (clicked)
        if (auto d = m_delegate.lock())
            d->clickedButtonAtIndex(*this, index);
    // The weak reference is locked anew for each call because an earlier callback may have
    // destroyed or replaced the delegate.
    if (auto d = m_delegate.lock())
        d->willDismissWithButtonIndex(*this, index);
    detail::ModalLayer::shared().dismiss(this);
    // Must follow the dismissal, as the purge drops just those sheets the layer no longer
    // presents.
    purgeShown();
    if (auto d = m_delegate.lock())
        d->didDismissWithButtonIndex(*this, index);
    m_dismissing = false;
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    purgeShown();
    // Returns a copy, so a caller may dismiss sheets while going through the result.
    return shown();
}

void ActionSheet::resetAll() {
    // The local list keeps the sheets alive while the layer drops them. Going to the layer
    // directly bypasses finish() and with it the delegate.
    auto all = std::move(shown());
    shown().clear();
    for (auto& s : all)
        detail::ModalLayer::shared().dismiss(s.get());
}

} // namespace ui
