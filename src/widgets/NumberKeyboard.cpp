/*
 * Runs the life of one shared keypad object: making it, feeding key presses to a field, sliding,
 * fading, resizing for unit keys and following the finger. Screens obtain it through
 * sharedKeyboard(), set the active field, which rebuilds the unit keys and starts the fade
 * countdown, then call showForView(). Sliding is a small state machine on m_hidden, m_showing and
 * m_hiding: the calls start an animation and animationDidStop() completes the change. Calls out to
 * observers, fields and delegates may come back into this object or release it, so flags are set
 * before many of them and local shared pointers are held across them. The mutex guards the shared
 * slot, not the keyboard's own state.
 */
#include "widgets/NumberKeyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/LayoutRegistry.h"
#include "platform/ui/Touch.h"
#include "widgets/MCUnit.h"
#include "widgets/NumberButton.h"
#include "widgets/NumberInputField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

// Read once per keyboard, in sharedKeyboard(). A change takes effect after releseKeyboard() and
// the next sharedKeyboard(), not on the keypad already built.
std::int8_t g_type = 1;

namespace {

std::shared_ptr<NumberKeyboard>& sharedSlot() {
    static std::shared_ptr<NumberKeyboard> s;
    return s;
}

std::mutex& classLock() {
    static std::mutex m;
    return m;
}

void post(const char* name, const NumberKeyboard* kb) {
    core::NotificationCenter::defaultCenter().post(name, kb);
}

} // namespace

NumberKeyboard::NumberKeyboard(Passkey) {}

NumberKeyboard::~NumberKeyboard() {
    m_timer.invalidate();
}

std::shared_ptr<NumberKeyboard> NumberKeyboard::sharedKeyboard() {
    std::shared_ptr<NumberKeyboard> kb;
    {
        std::lock_guard<std::mutex> lock(classLock());
        if (sharedSlot())
            return sharedSlot();
        kb = std::make_shared<NumberKeyboard>(Passkey{});
        sharedSlot() = kb;
    }
    // Loading has to wait until make_shared has finished, because the layout builders call
    // shared_from_this(), which fails inside a constructor. It also runs after the lock is
    // released, since the mutex is not recursive and existingKeyboard() takes it too.
    kb->loadLayout(g_type != 0 ? kLayoutNumbers : kLayoutPhone);
    kb->setup();
    return kb;
}

std::shared_ptr<NumberKeyboard> NumberKeyboard::existingKeyboard() {
    std::lock_guard<std::mutex> lock(classLock());
    return sharedSlot();
}

void NumberKeyboard::releseKeyboard() {
    // This copy keeps the object alive through teardown(). It is declared before the lock below,
    // so it is dropped after the mutex is unlocked, and a destructor started by it does not run
    // under the lock.
    std::shared_ptr<NumberKeyboard> old = existingKeyboard();
    if (!old)
        return;
    // The field resigns while this is still the shared keyboard, so that the
    // screen's lost-focus handler talks to it and not to a new one built now
    // with whatever keyboard kind happens to be set.
    old->teardown();
    std::lock_guard<std::mutex> lock(classLock());
    // teardown() ran without the lock, so the slot is compared again and emptied only if it still
    // holds the same keyboard.
    if (sharedSlot() == old)
        sharedSlot().reset();
}

void NumberKeyboard::teardown() {
    // Set first, so that anything the resigning field triggers finds showForView(), hide() and
    // resetAutoHideTimer() returning without effect.
    m_released = true;
    deleteAutoHideTimer();
    // The member is emptied before the resign, so code called back from it sees no active field.
    // The local pointer keeps the field alive meanwhile.
    std::shared_ptr<NumberInputField> field = std::move(m_activeField);
    m_activeField.reset();
    if (field && field->isFirstResponder())
        field->resignFirstResponder();
    if (deleteButton)
        deleteButton->stopRepeatedKeyPress();
    if (view) {
        view->removeAllAnimations();
        view->setAlpha(1);
        view->setCenter(view->center()); // ends a running slide without a callback to us
        view->removeFromSuperview();
    }
    m_hidden = true;
    m_showing = m_hiding = m_autoHidden = false;
    m_beingDragged = false;
    m_horizontalSwipeDirection = 0;
}

void NumberKeyboard::loadLayout(const std::string& name) {
    registerLayouts();
    m_layoutName = name;
    ui::LayoutRegistry::Objects objects = ui::LayoutRegistry::load(name, *this);
    // A builder normally binds the view outlet itself. Otherwise the first loaded object is used,
    // and failing that a bare view, so setup() can use view without a null check.
    if (!view && !objects.empty())
        view = objects.front();
    if (!view)
        view = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 210));
}

void NumberKeyboard::setup() {
    m_hidden = true;
    view->setClipsToBounds(true);
    if (pmButton)
        pmButton->setHidden(true);
    if (deleteButton)
        deleteButton->setHidden(false);
}

// ---------------------------------------------------------------- active field

void NumberKeyboard::setActiveField(const std::shared_ptr<NumberInputField>& field) {
    m_activeField = field;
    // With a null field this returns early, and the unit keys and labels of the previous field
    // stay as they are.
    updateUnitButtons();
}

// ---------------------------------------------------------------- showing and hiding

void NumberKeyboard::beginKeyboardAnimation(const char* name, ui::AnimationCurve curve, bool fromCurrent) {
    // Opens an animation block that the caller must close with commitAnimations() after moving the
    // view.
    ui::View::beginAnimations(name, nullptr);
    ui::View::setAnimationDelegate(this);
    ui::View::setAnimationCurve(curve);
    if (nextAnimationDuration > 0) {
        ui::View::setAnimationDuration(nextAnimationDuration);
        // The duration applies to one slide only. touchesEnded() sets it from the speed of the
        // finger, and clearing it returns later slides to the default.
        nextAnimationDuration = 0;
    }
    ui::View::setAnimationBeginsFromCurrentState(fromCurrent);
}

void NumberKeyboard::showForView(ui::View* v) {
    if (!v || !view || m_released)
        return;
    // Observers of the notification may release the shared keyboard, so this holds it until the
    // method returns. Unlike shared_from_this(), lock() gives null instead of throwing when no
    // shared pointer owns the object.
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    // A keyboard that is hidden, on its way out or detached starts again from below, at centre y
    // 400. One already on screen keeps its place, so a dragged keyboard slides back from where it
    // was let go.
    if (m_hidden || m_hiding || !view->superview()) {
        post(kWillShowNotification, this);
        view->removeFromSuperview();
        m_hiddenCenter = {view->bounds().width() / 2, kHiddenCenterY};
        view->setCenter(m_hiddenCenter);
        v->addSubview(view);
    }
    v->bringSubviewToFront(view.get());
    m_shownCenter = {kShownCenterX, kShownCenterY};
    if (view->center().y != kShownCenterY || m_hiding) {
        const bool wasHiding = m_hiding;
        beginKeyboardAnimation(kShowAnimation, ui::AnimationCurve::EaseOut, false);
        if (wasHiding)
            m_hiding = false;
        view->setCenter(m_shownCenter);
        ui::View::commitAnimations();
        // m_hidden stays true until the slide ends. While m_showing is set, animationDidStop()
        // ignores the end of a hide that this show interrupted.
        m_showing = true;
    }
}

void NumberKeyboard::hide() {
    // m_hidden is still true during the slide in, so the m_showing test is what lets hide()
    // interrupt an unfinished show.
    if ((m_hidden || m_hiding) && !m_showing) {
        deleteAutoHideTimer();
        return;
    }
    if (!view || m_released)
        return;
    m_hiding = true;
    post(kWillHideNotification, this);
    const bool wasShowing = m_showing;
    // When a show is interrupted, the slide out begins at the position now on screen instead of
    // jumping to the shown centre first.
    beginKeyboardAnimation(kHideAnimation, ui::AnimationCurve::EaseIn, wasShowing);
    if (wasShowing)
        m_showing = false;
    view->setCenter(m_hiddenCenter);
    ui::View::commitAnimations();
    deleteAutoHideTimer();
}

void NumberKeyboard::animationDidStop(const std::string& name, bool, void*) {
    if (m_released)
        return;
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (name == kShowAnimation) {
        // The end of a show that hide() has overtaken must not mark the keyboard as shown.
        if (!m_hiding) {
            post(kDidShowNotification, this);
            m_hidden = false;
            m_showing = false;
        }
    } else if (name == kHideAnimation) {
        if (!m_showing) {
            post(kDidHideNotification, this);
            if (view)
                view->removeFromSuperview();
            // The state is final before the field resigns, so a hide() called from its lost-focus
            // handler returns at once.
            m_hidden = true;
            m_hiding = false;
            std::shared_ptr<NumberInputField> field = m_activeField;
            if (field && field->isFirstResponder())
                field->resignFirstResponder();
            // The resign may have made another field active already.
            if (m_activeField == field)
                m_activeField.reset();
        }
    } else if (name == kHideUnitAreaAnimation) {
        // The area may have been opened again during the animation, and its keys then belong to
        // the new units and must stay.
        if (m_hidesUnitArea) {
            for (auto& k : m_unitButtons)
                k->removeFromSuperview();
            m_unitButtons.clear();
        }
    }
}

// ---------------------------------------------------------------- fading

void NumberKeyboard::resetAutoHideTimer() {
    // Each call restarts the full delay of 5 seconds, and a released keyboard gets no new timer.
    m_timer.invalidate();
    if (m_released)
        return;
    auto self = std::static_pointer_cast<NumberKeyboard>(shared_from_this());
    m_timer = core::Timer::once<NumberKeyboard>(kAutoHideDelay, self,
                                                [](NumberKeyboard& kb) { kb.autohideTimerTriggered(); });
}

void NumberKeyboard::autohideTimerTriggered() {
    if (!view)
        return;
    ui::View::beginAnimations(kAutoHideAnimation, nullptr);
    ui::View::setAnimationDuration(0.6);
    ui::View::setAnimationBeginsFromCurrentState(true);
    view->setAlpha(0.25f);
    ui::View::commitAnimations();
    // Set as soon as the fade begins, so a press during the 0.6 seconds of fading already counts
    // as a wake-up press.
    m_autoHidden = true;
}

void NumberKeyboard::undoAutohideChanges() {
    if (!m_autoHidden || !view)
        return;
    ui::View::beginAnimations(kAutoHideUndoAnimation, nullptr);
    ui::View::setAnimationDuration(0.1);
    ui::View::setAnimationBeginsFromCurrentState(true);
    view->setAlpha(1.0f);
    ui::View::commitAnimations();
    m_autoHidden = false;
}

void NumberKeyboard::deleteAutoHideTimer() {
    m_timer.invalidate();
    m_timer = core::Timer();
}

// ---------------------------------------------------------------- keys

void NumberKeyboard::buttonPressed(NumberButton* key) {
    if (!key)
        return;
    if (m_autoHidden) {
        // The first press on a faded keyboard only brings it back.
        undoAutohideChanges();
        return;
    }
    std::shared_ptr<NumberInputField> field = m_activeField;
    if (!field) {
        std::fprintf(stderr, "NumberKeyboard has no activeField! Discarding button press\n");
        return;
    }
    // A touch that has become a drag or a swipe must not also type a key.
    if (m_beingDragged || m_horizontalSwipeDirection != 0)
        return;
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (static_cast<long>(key->tag()) == kNumberKeyUnit) {
        // This copy keeps the unit alive even if changing the unit leads to the keys being
        // rebuilt.
        auto unit = key->associatedUnit;
        if (unit && unit != field->activeUnit() && field->canSwitchToUnit(unit.get())) {
            field->changeActiveUnit(unit);
            for (auto& k : m_unitButtons)
                k->setSelected(false);
        }
    } else {
        field->keyboardSentKeyValue(key);
    }
    updateButtonStatus();
}

void NumberKeyboard::updateButtonStatus() {
    std::shared_ptr<NumberInputField> field = m_activeField;
    if (!field)
        return;
    // For a unit that is not base 10 the dot key switches sides, and updateButtonLabels() keeps it
    // enabled, so the dot rule is skipped.
    if (!field->usingNonBase10Unit() && dotButton)
        dotButton->setEnabled(field->canInsertDot());
    // Delete and sign share one place. The sign key appears only when there is nothing to delete
    // and the field allows negative values; otherwise delete stays there, disabled if it has
    // nothing to do.
    if (field->canDeleteCharacter()) {
        if (deleteButton)
            deleteButton->setEnabled(true);
        showPlusMinusButton(false);
    } else {
        if (deleteButton)
            deleteButton->setEnabled(false);
        showPlusMinusButton(field->allowNegativeValues());
    }
}

void NumberKeyboard::showPlusMinusButton(bool show) {
    if (!pmButton || !deleteButton)
        return;
    const bool pmVisible = !pmButton->isHidden();
    if (pmVisible == show)
        return;
    pmButton->setHidden(!show);
    deleteButton->setHidden(show);
}

void NumberKeyboard::updateButtonLabels() {
    std::shared_ptr<NumberInputField> field = m_activeField;
    if (!field)
        return;
    if (dotButton) {
        // The key then names the side it leads to, with an arrow. A missing label leaves just the
        // arrow.
        if (field->usingNonBase10Unit()) {
            dotButton->setEnabled(true);
            if (field->isOnRightSide())
                dotButton->setTitle(field->leftLabel().value_or("") + "⇐");
            else
                dotButton->setTitle("⇒" + field->rightLabel().value_or(""));
        } else {
            dotButton->setTitle(".");
        }
    }
    updateButtonStatus();
}

void NumberKeyboard::updateUnitButtons() {
    std::shared_ptr<NumberInputField> field = m_activeField;
    if (!field)
        return;
    updateButtonLabels();
    addButtonsForUnits(field->units());
    undoAutohideChanges();
    resetAutoHideTimer();
}

std::vector<std::shared_ptr<NumberButton>> NumberKeyboard::unitButtons() const {
    return m_unitButtons;
}

void NumberKeyboard::addButtonsForUnits(const std::vector<std::shared_ptr<MCUnit>>& units) {
    if (units.size() <= 1 || !unitArea || !view) {
        // The old keys are left in place here so they can slide out with the area; they are
        // removed when that animation ends, or at once if the keyboard is hidden.
        hideUnitButtonArea(true);
        return;
    }
    for (auto& k : m_unitButtons)
        k->removeFromSuperview();
    m_unitButtons.clear();
    const std::size_t n = std::max<std::size_t>(2, units.size());
    const float H = view->bounds().height();
    // Neighbouring keys overlap by one point, so n keys cover n*h - (n - 1) points, and solving
    // for H gives this. With H = 210 and n = 3, 212 / 3 rounds to 71, the tops are 0, 70 and 140,
    // and the last key ends at 211, where the view clips the extra point.
    const float h = std::round((H + static_cast<float>(n) - 1) / static_cast<float>(n));
    const float w = unitArea->bounds().width();
    auto self = std::static_pointer_cast<NumberKeyboard>(shared_from_this());
    std::shared_ptr<MCUnit> active = m_activeField ? m_activeField->activeUnit() : nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        auto key = NumberButton::buttonWithFrame(ui::Rect(0, static_cast<float>(i) * (h - 1), w, h));
        key->setTag(kNumberKeyUnit);
        key->setupWithKeyboard(self);
        if (i < units.size()) {
            key->setTitle(units[i]->label());
            key->setEnabled(true);
            key->setSelected(units[i] == active);
            key->associatedUnit = units[i];
        } else {
            key->setTitle("");
            key->setEnabled(false);
        }
        key->fitTitleToSize(unitArea->bounds().size);
        unitArea->addSubview(key);
        m_unitButtons.push_back(key);
    }
    hideUnitButtonArea(false);
}

void NumberKeyboard::hideUnitButtonArea(bool hideArea) {
    // The unit area is moved by a relative offset below, so a repeated call with the same state
    // must stop here or the area would drift by its width again.
    if (hideArea == m_hidesUnitArea || !view || !unitArea || !buttonArea)
        return;
    m_hidesUnitArea = hideArea;
    const float W = view->bounds().width(), uw = unitArea->frame().width();
    const bool animate = !m_hidden;
    if (animate) {
        ui::View::beginAnimations(hideArea ? kHideUnitAreaAnimation : kShowUnitAreaAnimation, nullptr);
        ui::View::setAnimationDelegate(this);
        ui::View::setAnimationBeginsFromCurrentState(true);
        ui::View::setAnimationCurve(ui::AnimationCurve::EaseOut);
    }
    ui::Rect ba = buttonArea->frame();
    // With a width of 320 and a unit area of 60, opening narrows the key area to 260 and moves the
    // unit area from x 320 to 260. Closing reverses both.
    ba.size.width = hideArea ? W : W - uw;
    buttonArea->setFrame(ba);
    ui::Rect ua = unitArea->frame();
    ua.origin.x += hideArea ? uw : -uw;
    unitArea->setFrame(ua);
    if (animate) {
        ui::View::commitAnimations();
    } else if (hideArea) {
        // Without an animation there is no animationDidStop() call to remove the keys, so it is
        // done here.
        for (auto& k : m_unitButtons)
            k->removeFromSuperview();
        m_unitButtons.clear();
    }
}

// ---------------------------------------------------------------- dragging and swiping

void NumberKeyboard::touchesBegan(const ui::TouchSet& touches, const ui::Event*) {
    if (const ui::Touch* t = touches.anyObject())
        m_touchStartPosition = t->locationInView(nullptr);
    m_lastMoveDy = 0;
    // The keyboard must not fade under a resting finger; touchesEnded() starts the countdown
    // again.
    deleteAutoHideTimer();
}

void NumberKeyboard::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    const ui::Touch* t = touches.anyObject();
    if (!t || !view)
        return;
    const ui::Point p = t->locationInView(nullptr);
    // Positive when the finger moves up, negative when it moves down.
    m_lastMoveDy = t->previousLocationInView(nullptr).y - p.y;
    const float dx = p.x - m_touchStartPosition.x, dy = p.y - m_touchStartPosition.y;
    auto cancelKey = [&] {
        if (auto* key = dynamic_cast<NumberButton*>(t->view()))
            key->touchesCancelled(touches, event);
    };
    // A drag needs more than 40 points downward and less than 40 sideways. At dy 60 and dx 10 the
    // centre moves from 267 to 327; if dx then grows to 50, the last branch puts the view back and
    // ends the drag.
    if (dy > 40 && std::fabs(dx) < 40) {
        m_beingDragged = true;
        view->setCenter({m_shownCenter.x, m_shownCenter.y + dy});
        cancelKey();
    } else if (std::fabs(dy) < 40 && std::fabs(dx) > 100) {
        m_horizontalSwipeDirection = dx > 0 ? 1 : -1;
        cancelKey();
    } else if (m_beingDragged || m_horizontalSwipeDirection != 0) {
        view->setCenter(m_shownCenter);
        m_beingDragged = false;
        m_horizontalSwipeDirection = 0;
    }
}

void NumberKeyboard::touchesEnded(const ui::TouchSet&, const ui::Event*) {
    std::shared_ptr<ui::View> keep = weak_from_this().lock();
    if (m_beingDragged && view) {
        float v = m_lastMoveDy;
        // A finger at rest on release closes the keyboard at the default speed, which also avoids
        // dividing by zero below.
        if (v == 0) {
            m_beingDragged = false;
            hide();
        } else {
            // A slow release is decided by position. With a height of 210, a centre below 267 +
            // 105 = 372 closes the keyboard and any other brings it back.
            if (std::fabs(v) < 5)
                v = view->center().y > m_shownCenter.y + view->bounds().height() / 2 ? -4.0f : 4.0f;
            // Faster movement gives a shorter slide: 4 points give 0.25 seconds, 20 points give
            // 0.05.
            nextAnimationDuration = std::fabs(1.0 / v);
            m_beingDragged = false;
            if (v > 0)
                showForView(view->superview());
            else
                hide();
        }
    } else if (m_horizontalSwipeDirection != 0) {
        const int dir = m_horizontalSwipeDirection;
        // Cleared before the delegate runs, because buttonPressed() discards keys while a
        // direction is set.
        m_horizontalSwipeDirection = 0;
        std::shared_ptr<NumberInputField> field = m_activeField;
        if (field)
            if (auto* d = field->delegate(); d && d->implementsFocusFieldNavigation()) {
                if (dir > 0)
                    d->focusNextField();
                else
                    d->focusPrevField();
            }
    }
    resetAutoHideTimer();
}

void NumberKeyboard::touchesCancelled(const ui::TouchSet&, const ui::Event*) {}
