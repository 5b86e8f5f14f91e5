/*
 * Wraps one text field as a search bar: the bar is the field's delegate and passes editing
 * questions, text changes and the return key on to its own delegate, adding itself as the sender.
 * The field exists from construction, while the cancel button is built the first time it is shown
 * and then kept for reuse. The setters store state and mark the bar for redrawing; layout and
 * drawing later read that state, and both apply the same height test to decide whether the prompt
 * has a row of its own. The delegate is held weakly and locked for each call.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/BarItemView_p.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>

namespace ui {

namespace {
constexpr float kFieldHeight = 31;
constexpr float kEdge = 6;
constexpr float kPromptHeight = 31;

// The magnifier at the left of the field.
class Magnifier : public View {
public:
    // Not opaque, so the field's background shows around the strokes.
    Magnifier() : View(Rect(0, 0, 26, 20)) { setOpaque(false); }
    void drawRect(const Rect&) override {
        const gfx::Color grey = gfx::Color::gray(0.45f);
        if (gfx::Context* g = draw::ctx()) {
            g->saveGState();
            g->setStrokeColor(grey);
            g->setLineWidth(1.6f);
            g->strokeEllipseInRect(Rect(8, 4, 9, 9));
            g->restoreGState();
        }
        // The ring is centred on (12.5, 8.5) with radius 4.5; the handle starts about 4.4 from
        // that centre on the diagonal, inside the ring's stroke, so the two join without a gap.
        draw::line(Point(15.6f, 11.6f), Point(19.5f, 15.5f), grey, 2.2f);
    }
};
} // namespace

SearchBar::SearchBar(const Rect& frame) : View(frame), m_field(std::make_shared<TextField>()) {
    m_field->setBorderStyle(TextBorderStyle::RoundedRect);
    m_field->setFont(gfx::Font::systemFont(15));
    m_field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setLeftView(std::make_shared<Magnifier>());
    m_field->setLeftViewMode(TextFieldViewMode::Always);
    m_field->setDelegate(this);
    m_field->addTarget(ControlEventEditingChanged, [this](Control&, const Event*) {
        // The delegate may drop the last reference to the bar while handling the call; this
        // reference keeps it alive until the call returns.
        std::shared_ptr<View> keep = weak_from_this().lock();
        if (auto d = m_delegate.lock())
            d->textDidChange(*this, m_field->text());
    });
    addSubview(m_field);
}

// The field is shared and can outlive the bar, so its pointer back to the bar is cleared here.
SearchBar::~SearchBar() { m_field->setDelegate(nullptr); }

void SearchBar::setPrompt(const std::string& p) {
    m_prompt = p;
    setNeedsDisplay();
}

void SearchBar::setBarStyle(BarStyle s) {
    m_style = s;
    // Before the button is first shown m_cancel is null, the cast gives null and there is nothing
    // to tint.
    if (auto* b = dynamic_cast<detail::BarItemView*>(m_cancel.get()))
        b->setTint(m_tint, m_style != BarStyle::Default);
    setNeedsDisplay();
}

void SearchBar::setTintColor(std::optional<gfx::Color> c) {
    m_tint = c;
    // Goes through the style setter with the style unchanged, because that already retints the
    // button and asks for a redraw.
    setBarStyle(m_style);
}

void SearchBar::setBackgroundImage(const gfx::Image& img) {
    m_image = img;
    setNeedsDisplay();
}

View* SearchBar::cancelButton() const { return m_showsCancel ? m_cancel.get() : nullptr; }

void SearchBar::setShowsCancelButton(bool show, bool) {
    m_showsCancel = show;
    if (show && !m_cancel) {
        SearchBar* self = this;
        auto item = BarButtonItem::withTitle("取消", BarButtonItemStyle::Bordered,
                                             [self](BarButtonItem&) { self->cancelTapped(); });
        auto v = std::make_shared<detail::BarItemView>(item, detail::BarItemView::Kind::Item);
        // Style and tint may have been set while there was no button to receive them, so a new one
        // takes the current values.
        v->setTint(m_tint, m_style != BarStyle::Default);
        m_cancel = v;
    }
    if (m_cancel) {
        // Showing an already shown button must not add it a second time.
        if (show && m_cancel->superview() != this)
            addSubview(m_cancel);
        else if (!show)
            m_cancel->removeFromSuperview();
    }
    // The field gives up or regains the button's width, so frames have to be recomputed as well as
    // redrawn.
    setNeedsLayout();
    setNeedsDisplay();
}

void SearchBar::cancelTapped() {
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (auto d = m_delegate.lock())
        d->searchBarCancelButtonClicked(*this);
}

void SearchBar::layoutSubviews() {
    Rect b = bounds();
    const bool prompt = !m_prompt.empty() && b.size.height > 44;
    const float top = prompt ? kPromptHeight : 0;
    // Centres the field in what the prompt leaves. At height 44 without a prompt y is (44 - 31) /
    // 2 = 6.5; at height 75 with one it is 31 + (75 - 31 - 31) / 2 = 37.5.
    const float y = top + (b.size.height - top - kFieldHeight) / 2;
    float right = b.maxX() - kEdge;
    if (m_showsCancel && m_cancel) {
        // The static cast holds because setShowsCancelButton is where m_cancel is assigned, and it
        // stores a BarItemView.
        auto* c = static_cast<detail::BarItemView*>(m_cancel.get());
        float w = c->preferredWidth();
        c->setFrame(Rect(right - w, y, w, 30));
        // In a 320 wide bar a 50 wide button sits at x 264, right becomes 258 and the field is 252
        // wide, against 308 without the button.
        right -= w + kEdge;
    }
    m_field->setFrame(Rect(b.minX() + kEdge, y, std::max(0.0f, right - b.minX() - kEdge), kFieldHeight));
}

void SearchBar::drawRect(const Rect&) {
    Rect b = bounds();
    detail::drawBarBackground(b, int(m_style), m_tint, m_image);
    // Must stay the same test as in layoutSubviews, or the prompt would be drawn over the field or
    // leave an empty row.
    if (!m_prompt.empty() && b.size.height > 44) {
        gfx::Font f = gfx::Font::systemFont(13);
        gfx::Color c = m_style == BarStyle::Default && !m_tint ? gfx::Color::gray(0.2f) : gfx::Color::white();
        std::string t = gfx::truncateTail(m_prompt, f, b.size.width - 2 * kEdge);
        float w = f.advance(t);
        draw::text(t, Point(b.midX() - w / 2, (kPromptHeight - f.lineHeight()) / 2), f, c);
    }
}

// ---------------------------------------------------------------- the field's delegate

bool SearchBar::textFieldShouldBeginEditing(TextField&) {
    auto d = m_delegate.lock();
    // With no delegate the answer is yes, so a bar on its own stays editable; the other two
    // questions below follow the same rule.
    return !d || d->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField&) {
    if (auto d = m_delegate.lock())
        d->searchBarTextDidBeginEditing(*this);
}

bool SearchBar::textFieldShouldEndEditing(TextField&) {
    auto d = m_delegate.lock();
    return !d || d->searchBarShouldEndEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&) {
    if (auto d = m_delegate.lock())
        d->searchBarTextDidEndEditing(*this);
}

bool SearchBar::shouldChangeCharactersInRange(TextField&, TextRange range, const std::string& replacement) {
    auto d = m_delegate.lock();
    return !d || d->shouldChangeTextInRange(*this, range, replacement);
}

bool SearchBar::textFieldShouldReturn(TextField&) {
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (auto d = m_delegate.lock())
        d->searchBarSearchButtonClicked(*this);
    // The answer is false whatever the delegate did. Nothing here ends editing, so a delegate that
    // wants the keyboard gone has to resign the bar itself.
    return false;
}

} // namespace ui
