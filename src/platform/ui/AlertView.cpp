/*
 * Queues message boxes for the whole process and presents the one at the front through ModalLayer,
 * the rest waiting their turn. show() appends a box, finish() removes it and reports to the
 * delegate, and both call presentNext() to bring up whatever is now first. The queue's strong
 * references keep boxes alive, while a second list of raw pointers records which have been on
 * screen. Layout and drawing repeat the same paddings and must change together.
 */
#include "platform/ui/AlertView.h"

#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ModalButtons_p.h"
#include "platform/ui/ModalLayer_p.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <deque>

namespace ui {

namespace {
constexpr float kWidth = 284;
constexpr float kPad = 16;
constexpr float kButtonHeight = 43;
constexpr float kButtonGap = 8;

gfx::Font titleFont() { return gfx::Font::boldSystemFont(18); }
gfx::Font messageFont() { return gfx::Font::systemFont(16); }
gfx::Font buttonFont() { return gfx::Font::boldSystemFont(17); }

// Never destroyed: see ModalLayer.
std::deque<std::shared_ptr<AlertView>>& queue() {
    static auto* q = new std::deque<std::shared_ptr<AlertView>>;
    return *q;
}
// Alerts that have been on screen once: when their overlay is gone without a
// dismissal (the window closed), they leave the queue.
std::vector<const AlertView*>& presentedOnce() {
    // These pointers are compared but not dereferenced, and they own nothing.
    static auto* v = new std::vector<const AlertView*>;
    return *v;
}
bool wasPresented(const AlertView* a) {
    auto& v = presentedOnce();
    return std::find(v.begin(), v.end(), a) != v.end();
}
void forgetPresented(const AlertView* a) {
    auto& v = presentedOnce();
    v.erase(std::remove(v.begin(), v.end(), a), v.end());
}
} // namespace

AlertView::AlertView(std::string title, std::string message, AlertViewDelegate* delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : ButtonPanel(Rect(0, 0, kWidth, 100)), m_title(std::move(title)), m_message(std::move(message)), m_delegate(delegate) {
    setOpaque(false);
    // Unlike the action sheet, the cancel button comes first and takes index 0. An empty title
    // adds none and leaves the others starting at 0.
    if (!cancelButtonTitle.empty()) {
        m_buttons.push_back(cancelButtonTitle);
        m_cancelIndex = 0;
    }
    for (auto& t : otherButtonTitles)
        m_buttons.push_back(t);
    relayout();
}

// Otherwise a later box allocated at the same address would be taken for one already presented.
AlertView::~AlertView() { forgetPresented(this); }

void AlertView::setTitle(const std::string& t) {
    m_title = t;
    relayout();
}

void AlertView::setMessage(const std::string& m) {
    m_message = m;
    relayout();
}

void AlertView::setMessageAlignment(TextAlignment a) {
    m_alignment = a;
    setNeedsDisplay();
}

int AlertView::addButtonWithTitle(const std::string& title) {
    m_buttons.push_back(title);
    relayout();
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfButtons() ? m_buttons[std::size_t(index)] : std::string();
}

void AlertView::setCancelButtonIndex(int index) {
    // Any index out of range is stored as -1, meaning no cancel button.
    m_cancelIndex = index >= 0 && index < numberOfButtons() ? index : -1;
    relayout();
}

int AlertView::firstOtherButtonIndex() const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (i != m_cancelIndex)
            return i;
    return -1;
}

// ---------------------------------------------------------------- layout

void AlertView::relayout() {
    float inner = kWidth - 2 * kPad;
    float h = kPad;
    if (!m_title.empty())
        h += gfx::layoutText(m_title, titleFont(), inner, gfx::TextAlignment::Center).height();
    if (!m_title.empty() && !m_message.empty())
        h += 8;
    if (!m_message.empty())
        h += gfx::layoutText(m_message, messageFont(), inner, m_alignment).height();
    h += 18;
    int n = numberOfButtons();
    if (n == 2)
        h += kButtonHeight;
    else if (n > 0)
        h += float(n) * kButtonHeight + float(n - 1) * kButtonGap;
    h += 14;
    Rect f = frame();
    setFrame(Rect(f.origin.x, f.origin.y, kWidth, h));
    // A box already on screen is centred again, since its height may have changed.
    if (superview())
        placeIn(superview()->bounds());
    setNeedsDisplay();
}

void AlertView::placeIn(const Rect& screen) {
    Size s = bounds().size;
    float y = std::max(20.0f, (screen.size.height - s.height) / 2);
    // Rounds to whole points. On a 320 by 480 screen a box of 193 gets x = 18 and y = 143.5,
    // rounded to 144; a box too tall to centre keeps its top at 20.
    setFrame(Rect(std::round((screen.size.width - s.width) / 2), std::round(y), s.width, s.height));
}

Rect AlertView::buttonRect(int index) const {
    int n = numberOfButtons();
    if (index < 0 || index >= n)
        return {};
    // Buttons are placed from the bottom edge up; the 14 is the same margin relayout() adds last.
    float top = bounds().size.height - 14;
    // Two buttons stand side by side in index order, wherever the cancel button is. Each is (284 -
    // 32 - 10) / 2 = 121 wide, so the second starts at 147 and ends at 268, 16 short of the edge.
    if (n == 2) {
        float w = (kWidth - 2 * kPad - 10) / 2;
        return Rect(kPad + float(index) * (w + 10), top - kButtonHeight, w, kButtonHeight);
    }
    // Moves up to the top of the stack. For three buttons in the 193-point box this is 179 - 145 =
    // 34, and a cancel button at index 0 takes the last slot, at 34 + 2 * 51 = 136.
    top -= float(n) * kButtonHeight + float(n - 1) * kButtonGap;
    // Stacked: the others in index order, the cancel button last.
    int slot = detail::cancelLastSlot(index, m_cancelIndex, n);
    return Rect(kPad, top + float(slot) * (kButtonHeight + kButtonGap), kWidth - 2 * kPad, kButtonHeight);
}

int AlertView::buttonAt(Point p) const {
    for (int i = 0; i < numberOfButtons(); ++i)
        if (buttonRect(i).contains(p))
            return i;
    return -1;
}

Rect AlertView::buttonFrameInWindow(int index) const {
    if (!isVisible())
        return {};
    return convertRectToView(buttonRect(index), nullptr);
}

// ---------------------------------------------------------------- drawing

void AlertView::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = bounds();
    draw::fillRoundedRect(b.insetBy(1, 1), 10, gfx::Color(0.04f, 0.09f, 0.24f, 0.92f));
    draw::strokeRoundedRect(b.insetBy(1.5f, 1.5f), 10, gfx::Color(1, 1, 1, 0.85f), 2);
    float inner = kWidth - 2 * kPad;
    // The text advances by its drawn height and the same gap of 8 that relayout() counts, which
    // keeps it clear of the buttons.
    float y = kPad;
    g->setFillColor(gfx::Color::white());
    if (!m_title.empty())
        y += g->drawText(m_title, Rect(kPad, y, inner, 1000), titleFont(), gfx::TextAlignment::Center).height;
    if (!m_title.empty() && !m_message.empty())
        y += 8;
    if (!m_message.empty())
        g->drawText(m_message, Rect(kPad, y, inner, 1000), messageFont(), m_alignment);
    for (int i = 0; i < numberOfButtons(); ++i) {
        Rect r = buttonRect(i);
        // A lone button is drawn in the ordinary colours even when it is the cancel button.
        bool cancel = i == m_cancelIndex && numberOfButtons() != 1;
        gfx::Color top = cancel ? gfx::Color(0.32f, 0.36f, 0.46f) : gfx::Color(0.52f, 0.57f, 0.68f);
        gfx::Color bottom = cancel ? gfx::Color(0.16f, 0.19f, 0.27f) : gfx::Color(0.26f, 0.31f, 0.43f);
        if (i == pressedButton()) {
            top = gfx::Color(0.55f, 0.62f, 0.80f);
            bottom = gfx::Color(0.36f, 0.44f, 0.66f);
        }
        draw::fillVerticalGradient(r, 6, top, bottom);
        draw::strokeRoundedRect(r, 6, gfx::Color(0, 0, 0, 0.5f), 1);
        detail::drawButtonTitle(*g, m_buttons[std::size_t(i)], buttonFont(), r, 10, gfx::Color::white());
    }
}

// ---------------------------------------------------------------- queue

void AlertView::show() {
    // A box can be in the queue once; showing it again while it waits or is up does nothing.
    if (isQueued())
        return;
    std::shared_ptr<View> self = weak_from_this().lock();
    if (!self)
        return; // only shared-owned boxes can keep themselves alive while shown
    queue().push_back(std::static_pointer_cast<AlertView>(self));
    presentNext();
}

bool AlertView::isQueued() const {
    auto& q = queue();
    return std::any_of(q.begin(), q.end(), [this](const auto& a) { return a.get() == this; });
}

bool AlertView::isVisible() const { return isQueued() && detail::ModalLayer::shared().isPresented(this); }

// Drops boxes whose overlay has vanished, then presents the front one if it is not up yet. It can
// be called at any time and changes nothing when the queue is already in order.
void AlertView::presentNext() {
    auto& q = queue();
    auto& layer = detail::ModalLayer::shared();
    // A box whose window went away without a dismissal is gone with it.
    for (auto it = q.begin(); it != q.end();) {
        // A box still waiting is not presented either, so the record of past presentation is what
        // tells it from one that has lost its window.
        if (wasPresented(it->get()) && !layer.isPresented(it->get())) {
            forgetPresented(it->get());
            it = q.erase(it);
        } else {
            ++it;
        }
    }
    if (q.empty() || layer.isPresented(q.front().get()))
        return;
    // Holds the box through the present call, whatever that does to the queue.
    std::shared_ptr<AlertView> front = q.front();
    std::weak_ptr<View> weak = front;
    // If the layer refuses, the box stays queued and unmarked, so the next call tries again. The
    // callback holds it weakly and adds no ownership.
    if (layer.present(front, detail::ModalKind::Alert, [weak](const Rect& r) {
            if (auto v = weak.lock())
                static_cast<AlertView*>(v.get())->placeIn(r);
        }))
        presentedOnce().push_back(front.get());
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) { finish(index, false); }

// Works on any queued box, so one still waiting can be dismissed before it has been seen, and its
// delegate is told as well.
void AlertView::finish(int index, bool clicked) {
    if (m_dismissing || !isQueued())
        return;
    // Erasing the queue entry below may release the last other reference while this method is
    // still running.
    std::shared_ptr<View> keep = weak_from_this().lock();
    // Makes a dismissal from inside a delegate callback a no-op.
    m_dismissing = true;
    if (clicked)
        if (auto d = m_delegate.lock())
            d->clickedButtonAtIndex(*this, index);
    // Locked separately for each callback, since the one before may have ended the delegate's life
    // or set another.
    if (auto d = m_delegate.lock())
        d->willDismissWithButtonIndex(*this, index);
    auto& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(), [this](const auto& a) { return a.get() == this; }), q.end());
    // Must be done before the last callback: a delegate that shows this box again there would
    // otherwise have it dropped by presentNext() as one that lost its window.
    forgetPresented(this);
    detail::ModalLayer::shared().dismiss(this);
    if (auto d = m_delegate.lock())
        d->didDismissWithButtonIndex(*this, index);
    m_dismissing = false;
    // Comes after the delegate has heard everything about this box. A box queued from the click or
    // will-dismiss callback waits until now if this one was on screen.
    presentNext();
}

std::shared_ptr<AlertView> AlertView::visibleAlert() {
    // Asking is not passive: stale boxes are removed and a waiting one may be presented first.
    presentNext();
    auto& q = queue();
    if (q.empty() || !detail::ModalLayer::shared().isPresented(q.front().get()))
        return nullptr;
    return q.front();
}

std::vector<std::shared_ptr<AlertView>> AlertView::queuedAlerts() {
    presentNext();
    // A copy, front of the queue first, which stays valid if the queue changes.
    return {queue().begin(), queue().end()};
}

void AlertView::resetAll() {
    // Emptying the queue before dismissing leaves no next box to present, and the local copy keeps
    // the boxes alive meanwhile. finish() is not involved, so delegates hear nothing.
    auto all = std::move(queue());
    queue().clear();
    presentedOnce().clear();
    for (auto& a : all)
        detail::ModalLayer::shared().dismiss(a.get());
}

} // namespace ui
