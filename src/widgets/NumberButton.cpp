/*
 * Turns touches on one key into presses for the keyboard, and picks the key's images and title by
 * its tag. Set the tag, then call setupWithKeyboard. A touch lights the key and is passed to the
 * keyboard; lifting the finger near the key delivers one press. The delete key also starts a wait
 * on touch down, after which it presses repeatedly while held. isRepeating then tells touchesEnded
 * that the press has been made already. The setters for enabled, selected and touched go through
 * adjustImage, which derives the picture from those flags.
 */
#include "widgets/NumberButton.h"

#include "platform/gfx/Context.h"
#include "platform/ui/Touch.h"
#include "widgets/MCUnit.h"
#include "widgets/NumberKeyboard.h"

#include <string>

namespace {

// Seconds: a delete key held from 0 presses at 0.7, then about 0.9, 1.1 and so on.
constexpr double kRepeatDelay = 0.7;
constexpr double kRepeatInterval = 0.2;
// How far outside the key, in points, a finger may lift and still press it.
constexpr float kPressMargin = 70;

std::string titleForTag(long tag) {
    // Digit keys carry their own number as tag, so 7 gives "7". An unknown negative tag gives an
    // empty title.
    if (tag >= 0)
        return std::to_string(tag);
    switch (tag) {
    case kNumberKeyDot:
        return ".";
    case kNumberKeyDelete:
        return "⌫";
    case kNumberKeySign:
        return "±";
    case kNumberKeyDoubleZero:
        return "00";
    case kNumberKeyConfirm:
        return "确定";
    case kNumberKeyTripleZero:
        return "000";
    case kNumberKeyZeroZeroTwo:
        return "002";
    default:
        return {};
    }
}

} // namespace

NumberButton::NumberButton(const ui::Rect& frame) : ui::ImageView(frame) {
    minimumFontSize = 12;
}

NumberButton::~NumberButton() {
    m_keyRepeatTimer.invalidate();
    m_repeatStart.invalidate();
}

std::shared_ptr<NumberButton> NumberButton::buttonWithFrame(const ui::Rect& frame) {
    return std::make_shared<NumberButton>(frame);
}

void NumberButton::setupWithKeyboard(const std::shared_ptr<NumberKeyboard>& kb) {
    setKeyboard(kb);
    setup();
}

// May be called again: the label and the bevel are made once and kept, while images and state are
// set anew. A unit key gets no title here; it shows what setTitle gave it.
void NumberButton::setup() {
    setupTitleLabel();
    const long t = static_cast<long>(tag());
    if (t == kNumberKeyUnit) {
        normalImage = gfx::Image::named("UnitButton_normal.png");
        highlightImage = gfx::Image::named("UnitButton_highlight.png");
        selectedImage = gfx::Image::named("UnitButton_selected.png");
        togglesState = true;
        if (!m_topBevel) {
            gfx::Image bevel = gfx::Image::named("UnitButton_topBevel.png");
            m_topBevel =
                std::make_shared<ui::ImageView>(ui::Rect(0, 0, bounds().width(), bevel.size().height));
            // The cap leaves a one-point column in the middle to stretch: an image 21 wide gets a
            // cap of 10. At a width of 2 or less no cap is used.
            m_topBevel->setImage(bevel, bevel.size().width > 2 ? bevel.size().width / 2 - 0.5f : 0);
            m_topBevel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
            // Index 0 puts the bevel beneath the title label, which was added before it.
            insertSubview(m_topBevel, 0);
        }
    } else {
        normalImage =
            gfx::Image::named(t == kNumberKeyConfirm ? "QPVNormalButton.png" : "QPVWhiteButtons.png");
        highlightImage = gfx::Image::named("QPVRedButton.png");
        // With both images the same, being selected does not show on these keys.
        selectedImage = normalImage;
        setTitle(titleForTag(t));
    }
    // The touch methods below depend on this being on.
    setUserInteractionEnabled(true);
    m_enabled = true;
    adjustImage();
}

void NumberButton::setupTitleLabel() {
    // The font size and text colour follow the tag the key had when its label was made; a later
    // change of tag does not alter them.
    if (m_titleLabel)
        return;
    const long t = static_cast<long>(tag());
    m_titleLabel = std::make_shared<ui::Label>(bounds());
    m_titleLabel->setOpaque(false);
    m_titleLabel->setBackgroundColor(gfx::Color::clear());
    m_titleLabel->setFont(gfx::Font::named("Arial", t == kNumberKeyUnit ? 18.0f : 24.0f));
    m_titleLabel->setMinimumFontSize(minimumFontSize);
    m_titleLabel->setTextColor(t == kNumberKeyConfirm ? gfx::Color::white()
                                                      : gfx::Color(0.27f, 0.27f, 0.27f, 1.0f));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    m_titleLabel->setShadowColor(shadowColor());
    m_titleLabel->setShadowOffset({0, -1});
    m_titleLabel->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin |
                                      ui::AutoresizingFlexibleRightMargin);
    // Picks up a title that was set before there was a label to show it.
    m_titleLabel->setText(m_title);
    addSubview(m_titleLabel);
}

gfx::Color NumberButton::shadowColor() {
    return gfx::Color::gray(0, 0.7f);
}
gfx::Color NumberButton::disabledShadowColor() {
    return gfx::Color::clear();
}

void NumberButton::setTitle(const std::string& title) {
    m_title = title;
    if (m_titleLabel)
        m_titleLabel->setText(m_title);
}

gfx::Font NumberButton::font() const {
    return m_titleLabel ? m_titleLabel->font() : gfx::Font();
}

void NumberButton::setFont(const gfx::Font& f) {
    // The font is kept in the label alone, so one set before setup is dropped; a null font is
    // ignored.
    if (!f.isNull() && m_titleLabel)
        m_titleLabel->setFont(f);
}

void NumberButton::setEnabled(bool e) {
    if (e == m_enabled)
        return;
    m_enabled = e;
    adjustImage();
    if (m_titleLabel) {
        m_titleLabel->setEnabled(e);
        m_titleLabel->setShadowColor(e ? shadowColor() : disabledShadowColor());
    }
}

void NumberButton::setSelected(bool s) {
    if (s == m_selected)
        return;
    m_selected = s;
    adjustImage();
}

void NumberButton::setBeingTouched(bool t) {
    if (t == m_beingTouched)
        return;
    m_beingTouched = t;
    adjustImage();
}

void NumberButton::adjustImage() {
    // The order decides: a disabled key looks normal even when touched or selected, and a touch
    // hides the selection until it ends.
    const gfx::Image& img = !m_enabled                 ? normalImage
                            : m_beingTouched             ? highlightImage
                            : togglesState && m_selected ? selectedImage
                                                         : normalImage;
    const bool unit = static_cast<long>(tag()) == kNumberKeyUnit;
    setImage(img, unit ? kUnitLeftCap : kKeyLeftCap, unit ? kUnitTopCap : kKeyTopCap);
}

ui::Size NumberButton::sizeThatFits(ui::Size size) const {
    if (!m_titleLabel)
        return {};
    if (static_cast<long>(tag()) != kNumberKeyUnit)
        return m_titleLabel->sizeThatFits(size);
    // Measured with the font a unit key would shrink to.
    gfx::Font f = m_titleLabel->font();
    // Goes down a point at a time until the title fits with 2 points to spare, and stops at
    // minimumFontSize: from 18 with a minimum of 12, the last size tried is 12. The answer can
    // therefore still be wider than asked. The label itself is left alone.
    while (f.advance(m_title) > size.width - 2 && f.pointSize() - 1 >= minimumFontSize)
        f = f.withSize(f.pointSize() - 1);
    return f.measure(m_title);
}

ui::Size NumberButton::fitTitleToSize(ui::Size size) {
    if (!m_titleLabel)
        return {};
    if (static_cast<long>(tag()) == kNumberKeyUnit) {
        gfx::Font f = m_titleLabel->font();
        while (f.advance(m_title) > size.width - 2 && f.pointSize() - 1 >= minimumFontSize)
            f = f.withSize(f.pointSize() - 1);
        // This only ever shrinks the label's font; to let a shorter title grow again, set the
        // larger font first.
        m_titleLabel->setFont(f);
    }
    return sizeThatFits(size);
}

void NumberButton::cancelDelayedRepeat() {
    // Ends just the wait before the repeat; a repeat already running is ended by
    // stopRepeatedKeyPress.
    m_repeatStart.invalidate();
}

void NumberButton::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    // Holds the key until the method returns, in case the keyboard lets go of it while handling
    // the touch.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    setBeingTouched(true);
    if (auto kb = keyboard())
        kb->touchesBegan(touches, event);
    if (static_cast<long>(tag()) == kNumberKeyDelete) {
        // A second touch starts the wait afresh, so two starts are never pending together.
        m_repeatStart.invalidate();
        // The timer holds the key weakly, so a pending start does not keep a discarded key alive.
        std::weak_ptr<ui::View> weak = weak_from_this();
        m_repeatStart = core::Timer::once(kRepeatDelay, [weak] {
            if (auto self = std::static_pointer_cast<NumberButton>(weak.lock()))
                self->startRepeatedKeyPress();
        });
    }
}

void NumberButton::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (auto kb = keyboard()) {
        kb->touchesMoved(touches, event);
        // Once the finger drags or swipes the keyboard, a running repeat must not go on deleting.
        if (kb->isBeingDragged() || kb->horizontalSwipeDirection() != 0)
            stopRepeatedKeyPress();
    }
}

void NumberButton::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    auto kb = keyboard();
    if (kb)
        kb->touchesEnded(touches, event);
    // Read after the keyboard has had the touch: if the flag was cleared by then, no press is
    // delivered.
    if (m_beingTouched) {
        if (isRepeating()) {
            // The press has been delivered by the repeat already.
            stopRepeatedKeyPress();
        } else if (const ui::Touch* t = touches.anyObject()) {
            const ui::Point p = t->locationInView(this);
            const ui::Rect b = bounds();
            // A key 60 wide accepts x from -70 to 130, so a finger that slid off a little still
            // counts.
            const bool inside = p.x >= b.minX() - kPressMargin && p.x <= b.maxX() + kPressMargin &&
                                p.y >= b.minY() - kPressMargin && p.y <= b.maxY() + kPressMargin;
            if (inside && kb) {
                kb->buttonPressed(this);
                // Flipped on each key, but visible only where togglesState is set and
                // selectedImage differs.
                setSelected(!m_selected);
            }
        }
    }
    setBeingTouched(false);
    // Without this, a delete key tapped for 0.5 seconds would start repeating 0.2 seconds after
    // the finger left.
    cancelDelayedRepeat();
}

void NumberButton::touchesCancelled(const ui::TouchSet&, const ui::Event*) {
    setBeingTouched(false);
    cancelDelayedRepeat();
}

void NumberButton::startRepeatedKeyPress() {
    auto kb = keyboard();
    if (!kb || isRepeating())
        return;
    // The first press comes at once, because the timer's first tick is still an interval away.
    kb->buttonPressed(this);
    std::weak_ptr<ui::View> weak = weak_from_this();
    m_keyRepeatTimer = core::Timer::repeating(kRepeatInterval, [weak] {
        auto self = std::static_pointer_cast<NumberButton>(weak.lock());
        if (!self)
            return;
        // The keyboard is looked up on each tick; once it is gone, the repeat ends itself.
        if (auto k = self->keyboard())
            k->buttonPressed(self.get());
        else
            self->stopRepeatedKeyPress();
    });
}

void NumberButton::stopRepeatedKeyPress() {
    m_keyRepeatTimer.invalidate();
    // An empty timer takes its place, so isRepeating answers for the next touch and not for this
    // one.
    m_keyRepeatTimer = core::Timer();
}
