/*
 * Runs the waiting state around a request. OnSendDataState puts up the overlay, starts the tick
 * timer and passes false to LockInterface; OnRecvDataState takes the overlay and timer down and
 * passes true. A wait can also end in incrementBar on a time-out, in OnDealCancel from the
 * overlay, or when the screen disappears, and these three paths clear m_cBeSending. The bar made
 * by InitBarRect stays hidden until a wait that asks for it.
 */
#include "shell/QPVMyTimerViewController.h"

#include <cmath>

#include "base/VraMsgBox.h"
#include "comm/QPVCCommDataManager.h"
#include "shell/QPVCDisplayObject.h"
#include "shell/QPVShellGlobals.h"
#include "platform/ui/Application.h"

QPVMyTimerViewController::QPVMyTimerViewController(std::string nibName)
    : QPVUIBaseViewController(std::move(nibName)) {}

QPVMyTimerViewController::~QPVMyTimerViewController() {
    m_proTimer.invalidate();
    if (m_pTimerView)
        m_pTimerView->stopAnimating();
}

// Keys are registry ids cast to int32_t, so zero and negative values yield null without a lookup.
QPVMyTimerViewController* QPVMyTimerViewController::FromIphoneKey(int32_t nKey) {
    return nKey > 0 ? core::IdRegistry::shared().lookupRaw<QPVMyTimerViewController>(static_cast<uint32_t>(nKey))
                    : nullptr;
}

void QPVMyTimerViewController::viewDidLoad() {
    QPVUIBaseViewController::viewDidLoad();
    m_cBeSending = 0;
    m_nTimeOutTicks = kTimeOutTicks;
    m_curPos = 0;
    m_proTimer.invalidate();
    m_progbar.reset();
    m_nCurTicks = 0;
    InitBarRect(ui::Rect());
}

void QPVMyTimerViewController::viewDidDisappear(bool animated) {
    // A request whose screen has gone is never written later.
    m_cBeSending = 0;
    StopProcessBar();
    QPVUIBaseViewController::viewDidDisappear(animated);
}

void QPVMyTimerViewController::OnSendDataState() {
    StarProcessBar(true);
    LockInterface(false);
    m_cBeSending = 1;
    QPVCCommDataManager::InitExchangeComm(nullptr, 0, false);
}

void QPVMyTimerViewController::OnRecvDataState() {
    StopProcessBar();
    LockInterface(true);
}

void QPVMyTimerViewController::StarProcessBar(bool withBar) {
    // Ends a running wait first, so a repeated call starts over with a fresh overlay and ticks
    // from zero.
    StopProcessBar();
    beginLoadingAnimation();
    if (m_progbar && withBar) {
        m_progbar->setHidden(false);
        m_nCurTicks = 0;
        m_curPos = 0;
        m_progbar->setProgress(0);
        // Held weakly so the repeating timer does not keep the screen alive; a tick that finds it
        // gone does nothing.
        std::weak_ptr<ui::ViewController> weak = weak_from_this();
        m_proTimer = core::Timer::repeating(kTickSeconds, [weak] {
            if (auto self = std::dynamic_pointer_cast<QPVMyTimerViewController>(weak.lock()))
                self->incrementBar();
        });
        if (isViewLoaded() && m_progbar->superview() != view().get())
            view()->addSubview(m_progbar);
    }
}

void QPVMyTimerViewController::StopProcessBar() {
    endLoadingAnimation();
    m_proTimer.invalidate();
    if (m_progbar)
        m_progbar->setHidden(true);
}

void QPVMyTimerViewController::beginLoadingAnimation() {
    endLoadingAnimation();
    InitProgressView(ui::Size(0, 0));
}

void QPVMyTimerViewController::endLoadingAnimation() {
    if (!m_pTimerView)
        return;
    // Moving the pointer out empties the member before the overlay is stopped, so IsBusy is
    // already false and a nested call returns at once.
    auto overlay = std::move(m_pTimerView);
    overlay->stopAnimating();
    overlay->removeFromSuperview();
}

void QPVMyTimerViewController::InitProgressView(ui::Size page) {
    if (page.width == 0 && page.height == 0)
        page = ui::Size(320, 372);
    endLoadingAnimation();
    ui::Rect bounds = ui::Application::shared().mainScreenBounds();
    m_pTimerView = CMyTimerView::make(bounds);
    m_pTimerView->setTag(kOverlayTag);
    m_pTimerView->InitViewPage(ui::Rect(bounds.x(), bounds.y(), page.width, page.height));
    m_pTimerView->SetTarget(std::static_pointer_cast<QPVMyTimerViewController>(shared_from_this()),
                            &QPVMyTimerViewController::OnDealCancel);
    m_pTimerView->setAlpha(1);
    m_pTimerView->startAnimating();
    if (isViewLoaded()) {
        view()->addSubview(m_pTimerView);
        view()->bringSubviewToFront(m_pTimerView.get());
    }
}

void QPVMyTimerViewController::InitBarRect(ui::Rect r) {
    if (r.width() == 0 && r.height() == 0)
        r = ui::Rect(0, 362, 320, 10);
    if (m_progbar) {
        m_progbar->removeFromSuperview();
        m_progbar.reset();
    }
    m_progbar = std::make_shared<ui::ProgressView>(r);
    m_progbar->setHidden(true);
    m_progbar->setTag(kBarTag);
    m_progbar->setProgress(0);
    // Two units per point of width, rounded down to a multiple of 10: a width of 320 gives
    // floor(64) * 10 = 640, which at 10 per tick fills in 64 ticks, or 12.8 s. Widths below 50 are
    // raised to 100.
    m_maxPos = std::floor(2 * r.width() / 10) * 10;
    if (m_maxPos < 100)
        m_maxPos = 100;
    m_curPos = 0;
    m_nCurTicks = 0;
}

void QPVMyTimerViewController::incrementBar() {
    m_curPos += 10;
    ++m_nCurTicks;
    if (!m_progbar) {
        m_proTimer.invalidate();
        return;
    }
    // The time-out counts m_nCurTicks because m_curPos wraps to zero each time the bar fills.
    if (m_nCurTicks >= m_nTimeOutTicks) {
        m_proTimer.invalidate();
        m_cBeSending = 0;
        VraMsgBox(kTimeOutText);
        OnRecvDataState();
        return;
    }
    m_progbar->setProgress(m_curPos / m_maxPos);
    if (m_curPos >= m_maxPos)
        m_curPos = 0;
}

// The time-out test comes before StopProcessBar, which invalidates the timer it asks about. A
// cancel at tick 100 ends the wait silently, while one at tick 250 or later shows the message; a
// wait without the bar timer is silent too.
void QPVMyTimerViewController::OnDealCancel() {
    // A trading wait that reached the overlay's own 50 s end timed out: say so.
    // The request is not withdrawn; a late answer is still read.
    bool timedOut = m_proTimer.isValid() && m_nCurTicks >= kSelfCancelTicks;
    m_cBeSending = 0;
    if (g_pDisplayObj)
        g_pDisplayObj->CancelObj();
    StopProcessBar();
    if (timedOut)
        VraMsgBox(kTimeOutText);
}
