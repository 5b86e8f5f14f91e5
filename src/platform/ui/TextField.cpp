/*
 * A one-line text control that holds its text as code points, edits it at a caret or selection and
 * draws it with border, placeholder and side views. Typing, deleting and pasting all go through
 * replaceRange, which asks the delegate, changes the text, then updates caret, scroll and side
 * views before it reports the change. setText takes its own shorter path without asking or
 * reporting. m_caret and m_anchor are indexes into m_chars and must stay within its size, so code
 * that shortens the text has to move them too. Anything that depends on m_editing is refreshed
 * after that flag changes.
 */
#include "platform/ui/TextField.h"

#include "platform/core/Secret.h"
#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace ui {

// ---------------------------------------------------------------- UTF-8

std::u32string toChars(const std::string& s) {
    // Decodes UTF-8 into one element per code point, so that caret positions and ranges can be
    // plain indexes. The top bits of the first byte give the length n, and each following byte
    // adds six bits: C3 A9 has n = 2, starts from 3 and ends as 0xE9.
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the string becomes U+FFFD.
        // Only one byte is skipped, so decoding picks up again at the next valid character.
        if (n == 0 || i + std::size_t(n) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Here too a single byte is skipped: the one that broke the sequence may itself start a
        // character.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(n);
    }
    return out;
}

std::string fromChars(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        // Surrogates and values past the Unicode range have no UTF-8 form, so they are written as
        // U+FFFD. The branches below then pick one to four bytes by size: U+25CF takes three, E2
        // 97 8F.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {
// The round grey "x" that empties the field.
class ClearButton : public Button {
public:
    ClearButton() : Button(Rect()) {}
    void drawRect(const Rect&) override {
        Rect b = bounds();
        // The circle takes the shorter side and stays centred, so a stretched frame does not
        // distort it. The cross reaches a quarter of the diameter each way from the centre.
        float d = std::min(b.size.width, b.size.height);
        Rect c(b.midX() - d / 2, b.midY() - d / 2, d, d);
        draw::fillEllipse(c, isHighlighted() ? gfx::Color::gray(0.45f) : gfx::Color::gray(0.7f));
        float k = d / 4;
        draw::line(Point(c.midX() - k, c.midY() - k), Point(c.midX() + k, c.midY() + k), gfx::Color::white(), 2);
        draw::line(Point(c.midX() - k, c.midY() + k), Point(c.midX() + k, c.midY() - k), gfx::Color::white(), 2);
    }
};

// Stands in m_chars for each character of a secure field.
constexpr char32_t kBullet = 0x25CF;
const gfx::Color kCaretColor(0.26f, 0.42f, 0.95f, 1);
const gfx::Color kSelectionColor(0.7f, 0.8f, 1.0f, 1);
// Time between two flips of the caret; a full on and off cycle takes twice as long.
constexpr double kBlinkInterval = 0.5;

// A single line keeps no line breaks or other control characters.
std::string singleLine(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Each break or tab becomes one space, so CR LF leaves two. Other bytes below 0x20 are
        // dropped, and bytes from 0x80 up are kept because they belong to multi-byte characters.
        if (c == '\n' || c == '\r' || c == '\t')
            out.push_back(' ');
        else if (static_cast<unsigned char>(c) >= 0x20 || c < 0)
            out.push_back(c);
    }
    return out;
}
} // namespace

// ---------------------------------------------------------------- basics

TextField::TextField(const Rect& frame) : Control(frame) {
    m_font = gfx::Font::systemFont(17);
    m_textColor = gfx::Color::black();
    setOpaque(false);
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

// The blink callback holds a raw pointer to this field, so the timer must stop before the field is
// gone.
TextField::~TextField() { m_blink.invalidate(); }

std::string TextField::text() const { return m_secure ? fromChars(m_secret.view()) : fromChars(m_chars); }

// A secure field keeps its text only in wiped storage; the editor works on as
// many bullets.
void TextField::setChars(std::u32string chars) {
    if (m_secure) {
        m_secret.assign(chars);
        // The argument is this function's own copy, and merely freeing it would leave the
        // characters in memory.
        core::secureWipe(chars);
        // The same length as the secret, so an index into m_chars is also the right index into
        // m_secret.
        m_chars.assign(m_secret.size(), kBullet);
    } else {
        m_chars = std::move(chars);
    }
}

// The range must already lie inside the text: replaceRange clamps it before calling. In a secure
// field the edit is made on the secret and the bullets are rebuilt to its new length.
void TextField::replaceChars(std::size_t location, std::size_t length, std::u32string with) {
    if (m_secure) {
        m_secret.replace(location, length, with);
        core::secureWipe(with);
        m_chars.assign(m_secret.size(), kBullet);
    } else {
        m_chars.replace(location, length, with);
    }
}

// Sets the text from code: the caret goes to the end, a running composition is dropped, and
// neither the delegate nor the control's targets are told.
void TextField::setText(const std::string& t) {
    // Lets replaceRange notice that a delegate called this from within its question.
    ++m_revision;
    std::string line = singleLine(t);
    setChars(toChars(line));
    if (m_secure)
        core::secureWipe(line);
    m_caret = m_anchor = m_chars.size();
    m_marked.clear();
    updateScroll();
    updateSideViews();
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& p) {
    m_placeholder = p;
    setNeedsDisplay();
}
void TextField::setPlaceholderColor(const gfx::Color& c) {
    m_placeholderColor = c;
    setNeedsDisplay();
}
void TextField::setFont(const gfx::Font& f) {
    m_font = f;
    setNeedsDisplay();
}
void TextField::setTextColor(const gfx::Color& c) {
    m_textColor = c;
    setNeedsDisplay();
}
void TextField::setTextAlignment(TextAlignment a) {
    m_alignment = a;
    setNeedsDisplay();
}
void TextField::setBorderStyle(TextBorderStyle s) {
    m_border = s;
    setNeedsLayout();
    setNeedsDisplay();
}
void TextField::setSecureTextEntry(bool s) {
    if (s == m_secure)
        return;
    // The order matters. The characters are copied out of the old store, that store is emptied,
    // and only then does m_secure flip, because setChars chooses where to write by that flag. The
    // number of characters is unchanged, so caret and anchor stay valid.
    std::u32string chars = s ? m_chars : std::u32string(m_secret.view());
    if (s)
        core::secureWipe(m_chars);
    else
        m_secret.clear();
    m_secure = s;
    setChars(std::move(chars));
    setNeedsDisplay();
}
void TextField::setClearButtonMode(TextFieldViewMode m) {
    m_clearMode = m;
    updateSideViews();
}
void TextField::setLeftView(std::shared_ptr<View> v) {
    // Taken out before the pointer is replaced; afterwards the field would have no hold on the old
    // view and it would stay on screen.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(v);
    updateSideViews();
}
void TextField::setLeftViewMode(TextFieldViewMode m) {
    m_leftMode = m;
    updateSideViews();
}
void TextField::setRightView(std::shared_ptr<View> v) {
    if (m_rightView)
        m_rightView->removeFromSuperview();
    m_rightView = std::move(v);
    updateSideViews();
}
void TextField::setRightViewMode(TextFieldViewMode m) {
    m_rightMode = m;
    updateSideViews();
}

void TextField::setEnabled(bool e) {
    Control::setEnabled(e);
    // Asks through the normal route, so a delegate that refuses to end editing keeps the disabled
    // field active.
    if (!e && isFirstResponder())
        resignFirstResponder();
}

// The anchor is the end that stays put and the caret the end that moves, so the caret may be the
// left one: anchor 4 and caret 1 give location 1, length 3.
TextRange TextField::selectedRange() const {
    std::size_t a = std::min(m_anchor, m_caret), b = std::max(m_anchor, m_caret);
    return {a, b - a};
}

void TextField::setSelectedRange(TextRange r) {
    std::size_t n = m_chars.size();
    // Cuts the range to the text: in five characters, location 3 with length 10 selects the last
    // two. The caret lands at the right end.
    std::size_t a = std::min(r.location, n);
    std::size_t b = std::min(a + r.length, n);
    m_anchor = a;
    m_caret = b;
    updateScroll();
    setNeedsDisplay();
}

// ---------------------------------------------------------------- geometry

bool TextField::showsView(TextFieldViewMode mode) const {
    // Two of the modes follow m_editing, so updateSideViews has to run whenever that flag changes.
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

Rect TextField::borderRectForBounds(const Rect& b) const { return b; }

Rect TextField::leftViewRectForBounds(const Rect& b) const {
    if (!m_leftView)
        return {};
    Size s = m_leftView->bounds().size;
    return Rect(b.minX(), b.minY() + (b.size.height - s.height) / 2, s.width, s.height);
}

Rect TextField::rightViewRectForBounds(const Rect& b) const {
    if (!m_rightView)
        return {};
    Size s = m_rightView->bounds().size;
    return Rect(b.maxX() - s.width, b.minY() + (b.size.height - s.height) / 2, s.width, s.height);
}

Rect TextField::clearButtonRectForBounds(const Rect& b) const {
    const float side = 19;
    // Sits 5 from the right edge, further left by the width of a showing right view. In bounds 200
    // wide it starts at 176, or at 146 beside a right view 30 wide.
    float right = b.maxX() - 5;
    if (m_rightView && showsView(m_rightMode))
        right -= m_rightView->bounds().size.width;
    return Rect(right - side, b.minY() + (b.size.height - side) / 2, side, side);
}

// The space left for text once the border's padding and the showing side views are taken off. With
// a rounded border, bounds 200 wide and the clear button showing, the text runs from 8 to 174.
// Drawing, hit testing and scrolling all measure against this rect.
Rect TextField::textRectForBounds(const Rect& b) const {
    float pad = m_border == TextBorderStyle::RoundedRect ? 8 : m_border == TextBorderStyle::None ? 0 : 3;
    float left = b.minX() + pad, right = b.maxX() - pad;
    if (m_leftView && showsView(m_leftMode))
        left = std::max(left, b.minX() + m_leftView->bounds().size.width);
    if (m_rightView && showsView(m_rightMode))
        right = std::min(right, b.maxX() - m_rightView->bounds().size.width);
    // The same condition as in updateSideViews; if the two differ, text runs under the button or
    // leaves a gap for one that is not there.
    if (!m_chars.empty() && showsView(m_clearMode))
        right = std::min(right, clearButtonRectForBounds(b).minX() - 2);
    return Rect(left, b.minY(), std::max(0.0f, right - left), b.size.height);
}

Rect TextField::editingRectForBounds(const Rect& b) const { return textRectForBounds(b); }
Rect TextField::placeholderRectForBounds(const Rect& b) const { return textRectForBounds(b); }

void TextField::layoutSubviews() {
    Rect b = bounds();
    if (m_leftView)
        m_leftView->setFrame(leftViewRectForBounds(b));
    if (m_rightView)
        m_rightView->setFrame(rightViewRectForBounds(b));
    if (m_clearButton)
        m_clearButton->setFrame(clearButtonRectForBounds(b));
}

void TextField::updateSideViews() {
    // Adds or removes a view only when its state differs, so repeated calls do not reorder the
    // subviews.
    auto place = [this](const std::shared_ptr<View>& v, bool show) {
        if (!v)
            return;
        if (show && v->superview() != this)
            addSubview(v);
        else if (!show && v->superview() == this)
            v->removeFromSuperview();
    };
    place(m_leftView, showsView(m_leftMode));
    place(m_rightView, showsView(m_rightMode));
    bool clear = !m_chars.empty() && showsView(m_clearMode);
    if (clear && !m_clearButton) {
        m_clearButton = std::make_shared<ClearButton>();
        // A raw pointer on purpose: the field owns the button, and a shared pointer held by the
        // button's action would keep both alive for good.
        TextField* self = this;
        m_clearButton->addTarget(ControlEventTouchUpInside, [self](Control&, const Event*) { self->clearText(); });
    }
    place(m_clearButton, clear);
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::clearText() {
    // Holds the field through the callbacks below, any of which may drop its last owner. The other
    // methods that call out to the delegate do the same.
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (auto d = m_delegate.lock(); d && !d->textFieldShouldClear(*this))
        return;
    // Clearing counts as editing, so an idle field starts editing first and is left as it was if
    // that is refused.
    if (!m_editing && !becomeFirstResponder())
        return;
    ++m_revision;
    setChars({});
    m_caret = m_anchor = 0;
    m_scroll = 0;
    sendActionsForControlEvents(ControlEventEditingChanged);
    updateSideViews();
}

gfx::Font TextField::drawFont() const {
    // Without shrinking the set font is used as is. Otherwise it steps down one point at a time
    // until the text fits or the next step would pass the minimum: 17 with a minimum of 12 stops
    // at 12 at the latest. The floor is never below 4.
    if (!m_adjusts || m_font.isNull())
        return m_font;
    float width = textRectForBounds(bounds()).size.width;
    float size = m_font.pointSize();
    float floor = std::max(m_minFontSize, 4.0f);
    gfx::Font f = m_font;
    std::string s = fromChars(displayChars());
    while (f.advance(s) > width && size - 1 >= floor) {
        size -= 1;
        f = m_font.withSize(size);
    }
    return f;
}

std::u32string TextField::displayChars() const {
    // A secure field's characters are bullets already.
    return m_chars;
}

float TextField::textWidth(const std::u32string& s) const { return drawFont().advance(fromChars(s)); }

// X of the caret before character `index`, in bounds coordinates.
float TextField::caretX(std::size_t index) const {
    Rect tr = textRectForBounds(bounds());
    std::u32string d = displayChars();
    float full = textWidth(d);
    float start = tr.minX();
    // Alignment applies only while the text fits: 80 of text in a rect of 200, aligned right,
    // starts 120 in. Wider text starts at the left edge and is shifted by m_scroll instead.
    if (full <= tr.size.width) {
        if (m_alignment == TextAlignment::Center)
            start += (tr.size.width - full) / 2;
        else if (m_alignment == TextAlignment::Right)
            start += tr.size.width - full;
    }
    return start - m_scroll + textWidth(d.substr(0, std::min(index, d.size())));
}

std::size_t TextField::indexAtX(float x) const {
    std::size_t best = 0;
    float bestDist = 1e9f;
    // Tries every caret position, including the one after the last character, and takes the
    // nearest. On a tie the earlier one wins. Each try measures the text again, which is fine for
    // a tap but too slow to run per frame on long text.
    for (std::size_t i = 0; i <= m_chars.size(); ++i) {
        float d = std::fabs(caretX(i) - x);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Keeps the caret inside the text rect when the text is wider than it.
void TextField::updateScroll() {
    Rect tr = textRectForBounds(bounds());
    std::u32string d = displayChars();
    float full = textWidth(d);
    if (full <= tr.size.width) {
        m_scroll = 0;
        return;
    }
    float at = textWidth(d.substr(0, std::min(m_caret, d.size())));
    // One unit is kept free at the right for the caret. With a rect of 100 and text of 150, a
    // caret at the end gives a scroll of 51 and is drawn at 99.
    if (at - m_scroll > tr.size.width - 1)
        m_scroll = at - tr.size.width + 1;
    if (at - m_scroll < 0)
        m_scroll = at;
    // Pulls the text back after a deletion, so no empty space is left at the right while there is
    // text hidden at the left.
    m_scroll = std::clamp(m_scroll, 0.0f, full - tr.size.width + 1);
}

// ---------------------------------------------------------------- responder

bool TextField::canBecomeFirstResponder() const { return isEnabled(); }

bool TextField::canResignFirstResponder() const { return true; }

bool TextField::becomeFirstResponder() {
    if (m_editing && isFirstResponder())
        return true;
    if (!isEnabled())
        return false;
    std::shared_ptr<View> keep = weak_from_this().lock();
    // The delegate is asked before any state changes, so a refusal leaves the field untouched.
    if (auto d = m_delegate.lock(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    if (!Responder::becomeFirstResponder())
        return false;
    // Set only once the responder change has succeeded, and before restartBlink and
    // updateSideViews, which both read it.
    m_editing = true;
    if (m_clearsOnBegin) {
        ++m_revision;
        setChars({});
    }
    m_caret = m_anchor = m_chars.size();
    updateScroll();
    restartBlink();
    updateSideViews();
    // Locked afresh instead of reusing the earlier pointer, since the delegate is held weakly and
    // may have gone in the meantime.
    if (auto d = m_delegate.lock())
        d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    // When no editing is under way there is nothing to ask the delegate, and the base class just
    // gives up the role.
    if (!isFirstResponder() || !m_editing) {
        Responder::resignFirstResponder();
        return true;
    }
    std::shared_ptr<View> keep = weak_from_this().lock();
    if (auto d = m_delegate.lock(); d && !d->textFieldShouldEndEditing(*this))
        return false;
    endEditing();
    return true;
}

// Ends editing without asking the delegate (it is told).
void TextField::endEditing() {
    std::shared_ptr<View> keep = weak_from_this().lock();
    // All state is reset before the delegate and targets hear of it, so they see a field that is
    // no longer editing. An uncommitted composition is lost and the selection collapses to the
    // caret.
    Responder::resignFirstResponder();
    m_editing = false;
    m_marked.clear();
    m_anchor = m_caret;
    stopBlink();
    updateSideViews();
    if (auto d = m_delegate.lock())
        d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
}

void TextField::willMoveToWindow(Window* newWindow) {
    Control::willMoveToWindow(newWindow);
    // A field that left the screen no longer takes the keys, even when its
    // delegate would not let it end editing.
    if (!newWindow && window() && m_editing && isFirstResponder())
        endEditing();
}

void TextField::restartBlink() {
    if (!m_editing) {
        stopBlink();
        return;
    }
    // Each caret move starts the cycle again with the caret on, so it stays visible while the user
    // types or holds an arrow key.
    m_caretOn = true;
    m_blink.invalidate();
    m_blink = core::Timer::repeating(kBlinkInterval, [this] {
        m_caretOn = !m_caretOn;
        Rect b = bounds();
        float x = caretX(m_caret);
        // Redraws just a strip 4 wide around the caret, which is itself 2 wide.
        setNeedsDisplayInRect(Rect(x - 2, b.minY(), 4, b.size.height));
    });
    setNeedsDisplay();
}

void TextField::stopBlink() {
    m_blink.invalidate();
    m_caretOn = false;
    setNeedsDisplay();
}

// ---------------------------------------------------------------- editing

bool TextField::replaceRange(TextRange range, const std::string& replacement) {
    std::size_t n = m_chars.size();
    // The location is cut first, so the subtraction in the next line cannot wrap below zero. In
    // five characters, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}, an insertion at the end.
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    std::string repl = singleLine(replacement);
    // The delegate may edit the text itself (and shorten or extend it), end
    // editing, or drop the field from its screen.
    std::shared_ptr<View> keep = weak_from_this().lock();
    // Compared again after the question to tell whether the delegate changed the text meanwhile.
    // Code that changes the text elsewhere must raise the counter as well, or the edit would be
    // applied on top of it.
    const std::uint64_t before = m_revision;
    if (auto d = m_delegate.lock(); d && !d->shouldChangeCharactersInRange(*this, range, repl))
        return false;
    if (m_revision != before) {
        // The delegate applied the change its own way: its text stands, and
        // the edit is not applied a second time.
        m_caret = std::min(m_caret, m_chars.size());
        m_anchor = std::min(m_anchor, m_chars.size());
        updateScroll();
        restartBlink();
        sendActionsForControlEvents(ControlEventEditingChanged);
        // True because the change was dealt with; false is kept for a refusal.
        return true;
    }
    n = m_chars.size();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    std::u32string r = toChars(repl);
    ++m_revision;
    // Read before r is moved from in the next line.
    const std::size_t inserted = r.size();
    replaceChars(range.location, range.length, std::move(r));
    // The caret lands after the new text: replacing "ell" in "hello" with "a" gives "hao" and
    // caret 2.
    m_caret = m_anchor = range.location + inserted;
    updateScroll();
    restartBlink();
    updateSideViews();
    sendActionsForControlEvents(ControlEventEditingChanged);
    return true;
}

void TextField::insertText(const std::string& t) {
    if (!m_editing)
        return;
    // The text that arrives takes the place of the composition, so that is dropped before the
    // insertion.
    m_marked.clear();
    // A line break is never inserted; it counts as the Return key.
    if (t == "\n" || t == "\r") {
        keyPressed(KeyPress::special(Key::Return));
        return;
    }
    replaceRange(selectedRange(), t);
}

void TextField::setMarkedText(const std::string& t) {
    if (t == m_marked)
        return;
    // Kept apart from m_chars: text() and the delegate see nothing of a composition until
    // insertText delivers the result.
    m_marked = t;
    setNeedsDisplay();
}

void TextField::moveCaret(std::size_t to, bool extend) {
    // Clamped here, so callers may pass a position past the end. Without extend the anchor follows
    // and the selection closes.
    m_caret = std::min(to, m_chars.size());
    if (!extend)
        m_anchor = m_caret;
    updateScroll();
    restartBlink();
}

bool TextField::keyPressed(const KeyPress& k) {
    if (!m_editing)
        return Control::keyPressed(k);
    TextRange sel = selectedRange();
    auto* clip = QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
    switch (k.key) {
    case Key::Backspace:
        // A selection is deleted as a whole, otherwise the one character before the caret. At the
        // start nothing happens, but the key still counts as handled.
        if (sel.length > 0)
            replaceRange(sel, {});
        else if (m_caret > 0)
            replaceRange({m_caret - 1, 1}, {});
        return true;
    case Key::Delete:
        if (sel.length > 0)
            replaceRange(sel, {});
        else if (m_caret < m_chars.size())
            replaceRange({m_caret, 1}, {});
        return true;
    case Key::Left:
        // A selection without Shift closes to its left end and the caret goes no further. The test
        // for zero below is needed because the index is unsigned: 0 - 1 would wrap and be clamped
        // to the end of the text.
        if (sel.length > 0 && !k.shift)
            moveCaret(sel.location, false);
        else
            moveCaret(m_caret > 0 ? m_caret - 1 : 0, k.shift);
        return true;
    case Key::Right:
        if (sel.length > 0 && !k.shift)
            moveCaret(sel.location + sel.length, false);
        else
            moveCaret(m_caret + 1, k.shift);
        return true;
    case Key::Home:
    case Key::Up:
        moveCaret(0, k.shift);
        return true;
    case Key::End:
    case Key::Down:
        moveCaret(m_chars.size(), k.shift);
        return true;
    case Key::Return: {
        std::shared_ptr<View> keep = weak_from_this().lock();
        auto d = m_delegate.lock();
        // No delegate counts as yes. The field stays in editing unless the delegate or a target
        // ends it.
        if (!d || d->textFieldShouldReturn(*this))
            sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        return true;
    }
    case Key::Character:
        // Combinations not matched below return false, so they remain free for others. That
        // includes copy and cut with nothing selected.
        if (k.ctrl) {
            std::string c = k.text;
            if (c == "a" || c == "A") {
                m_anchor = 0;
                m_caret = m_chars.size();
                updateScroll();
                setNeedsDisplay();
                return true;
            }
            // A secure field gives nothing away.
            if ((c == "c" || c == "C" || c == "x" || c == "X") && !m_secure && sel.length > 0 && clip) {
                // Copied before the text is removed, so if the delegate refuses the cut the
                // clipboard still holds it.
                clip->setText(QString::fromStdString(fromChars(m_chars.substr(sel.location, sel.length))));
                if (c == "x" || c == "X")
                    replaceRange(sel, {});
                return true;
            }
            if ((c == "v" || c == "V") && clip) {
                std::string pasted = clip->text().toStdString();
                // replaceRange turns line breaks in the pasted text into spaces.
                if (!pasted.empty())
                    replaceRange(sel, pasted);
                return true;
            }
            return false;
        }
        insertText(k.text);
        return true;
    default:
        return false;
    }
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event) {
    const Touch* t = touches.anyObject();
    std::shared_ptr<View> keep = weak_from_this().lock();
    // The position is read before the base class handles the touch, since whatever that sets off
    // could move the field.
    bool inside = t && bounds().contains(t->locationInView(this));
    Point at = t ? t->locationInView(this) : Point();
    Control::touchesEnded(touches, event);
    if (!inside || !isEnabled())
        return;
    // In a field already editing, a tap places the caret. The first tap only starts editing, with
    // the caret at the end.
    if (m_editing) {
        moveCaret(indexAtX(at.x), false);
        return;
    }
    becomeFirstResponder();
}

// ---------------------------------------------------------------- drawing

void TextField::drawRect(const Rect&) {
    gfx::Context* g = draw::ctx();
    if (!g)
        return;
    Rect b = borderRectForBounds(bounds());
    switch (m_border) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
        // The half-unit inset puts a line of width 1 exactly inside the edge instead of astride
        // it.
        draw::strokeRect(b.insetBy(0.5f, 0.5f), gfx::Color::black(), 1);
        break;
    case TextBorderStyle::Bezel:
        draw::fillRect(b, gfx::Color::white());
        draw::strokeRect(b.insetBy(0.5f, 0.5f), gfx::Color::gray(0.55f), 1);
        draw::line(Point(b.minX() + 1, b.minY() + 1.5f), Point(b.maxX() - 1, b.minY() + 1.5f), gfx::Color::gray(0.75f));
        break;
    case TextBorderStyle::RoundedRect:
        draw::fillRoundedRect(b.insetBy(0.5f, 0.5f), 6, gfx::Color::white());
        draw::strokeRoundedRect(b.insetBy(0.5f, 0.5f), 6, gfx::Color::gray(0.6f), 1);
        break;
    }

    Rect tr = textRectForBounds(bounds());
    gfx::Font f = drawFont();
    float lh = f.lineHeight();
    // Centred by line height: a rect 31 high and a line of 21 put the text 5 down.
    float y = tr.minY() + (tr.size.height - lh) / 2;
    if (contentVerticalAlignment() == ContentVerticalAlignment::Top)
        y = tr.minY();
    else if (contentVerticalAlignment() == ContentVerticalAlignment::Bottom)
        y = tr.maxY() - lh;

    g->saveGState();
    // Scrolled text is wider than the rect, and without the clip it would run over the border and
    // side views.
    g->clipToRect(tr);
    gfx::Color colour = isEnabled() ? m_textColor : m_textColor.withAlpha(m_textColor.a * 0.5f);
    if (m_chars.empty() && m_marked.empty()) {
        if (!m_placeholder.empty()) {
            std::string p = gfx::truncateTail(m_placeholder, f, tr.size.width);
            float w = f.advance(p);
            float x = m_alignment == TextAlignment::Center  ? tr.minX() + (tr.size.width - w) / 2
                      : m_alignment == TextAlignment::Right ? tr.maxX() - w
                                                            : tr.minX();
            draw::text(p, Point(x, y), f, m_placeholderColor);
        }
    } else {
        TextRange sel = selectedRange();
        // Painted before the text, so that it lies behind the characters.
        if (m_editing && sel.length > 0) {
            float x0 = caretX(sel.location), x1 = caretX(sel.location + sel.length);
            draw::fillRect(Rect(x0, y, x1 - x0, lh), kSelectionColor);
        }
        std::u32string d = displayChars();
        std::string before = fromChars(d.substr(0, m_caret));
        // substr throws when the start is past the end, so a caret beyond the text would fail
        // here.
        std::string after = fromChars(d.substr(m_caret));
        float x = caretX(0);
        if (m_marked.empty()) {
            draw::text(fromChars(d), Point(x, y), f, colour);
        } else {
            // The composition sits at the caret, underlined, until it is committed.
            float xb = caretX(m_caret);
            if (!before.empty())
                draw::text(before, Point(x, y), f, colour);
            float wm = f.advance(m_marked);
            draw::text(m_marked, Point(xb, y), f, colour);
            draw::line(Point(xb, y + lh - 1), Point(xb + wm, y + lh - 1), colour, 1);
            if (!after.empty())
                draw::text(after, Point(xb + wm, y), f, colour);
        }
    }
    if (caretVisible()) {
        // During a composition the caret stands after the composed text, not at its insertion
        // point.
        float cx = caretX(m_caret) + (m_marked.empty() ? 0 : f.advance(m_marked));
        draw::fillRect(Rect(cx - 1, y, 2, lh), kCaretColor);
    }
    g->restoreGState();
}

} // namespace ui
