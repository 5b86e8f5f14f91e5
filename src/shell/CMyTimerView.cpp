/*
 * Shows that a request is running and calls the owner's action when the user cancels or the time
 * runs out. InitViewPage builds the bar and its button, and SetTarget stores the owner and action;
 * the two may come in either order. startAnimating arms the timeout and stopAnimating disarms it.
 * Both routes to the action first check that the owner still lives.
 */
#include "shell/CMyTimerView.h"

CMyTimerView::CMyTimerView(const ui::Rect& frame) : ui::View(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
}

CMyTimerView::~CMyTimerView() {
    m_pOutTime.invalidate();
}

void CMyTimerView::InitViewPage(const ui::Rect& page) {
    const float w = page.size.width, h = page.size.height;
    // The bar starts where the page ends: for a page 320 by 416 it covers y from 416 to 460.
    m_pSubView = std::make_shared<ui::View>(ui::Rect(0, h, w, 44));
    m_pSubView->setBackgroundColor(gfx::Color::clear());
    m_pSubView->setOpaque(false);
    addSubview(m_pSubView);

    m_toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, w, 44));
    m_toolbar->setBarStyle(ui::BarStyle::Black);
    m_toolbar->setTintColor(gfx::Color::black());

    auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
    spinner->setFrame(ui::Rect(10, 4, 36, 36));
    spinner->startAnimating();
    m_toolbar->addSubview(spinner);

    auto label = std::make_shared<ui::Label>(ui::Rect(68, 4, 250, 40));
    label->setText(kBusyText);
    label->setFont(gfx::Font::systemFont(18));
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    m_toolbar->addSubview(label);

    m_pBotton = std::make_shared<ui::Button>(ui::Rect(260, 4, 60, 36));
    m_pBotton->setTag(kCancelTag);
    m_pBotton->setTitle(kCancelTitle, ui::ControlStateNormal);
    m_pBotton->setTitle(kCancelTitle, ui::ControlStateHighlighted);
    m_pBotton->setTitleColor(gfx::Color::white(), ui::ControlStateNormal);
    m_pBotton->setTitleColor(gfx::Color::gray(0.67f), ui::ControlStateHighlighted);
    m_pBotton->titleLabel().setFont(gfx::Font::boldSystemFont(20));
    m_toolbar->addSubview(m_pBotton);

    m_pSubView->addSubview(m_toolbar);
    // A target set before the button existed was only stored; it is attached to the button now.
    if (m_Sel)
        SetTarget(m_delegate, m_Sel);
}

void CMyTimerView::SetTarget(std::weak_ptr<void> target, std::function<void()> action) {
    m_delegate = std::move(target);
    m_Sel = std::move(action);
    if (!m_pBotton)
        return;
    // Without removing the earlier handler, a second SetTarget would leave two on the button and
    // one tap would call runAction twice.
    if (m_cancelHandle)
        m_pBotton->removeTarget(m_cancelHandle);
    m_cancelHandle = m_pBotton->addTarget(ui::ControlEventTouchUpInside,
                                          [this](ui::Control&, const ui::Event*) { runAction(); });
}

void CMyTimerView::runAction() {
    if (m_delegate.expired() || !m_Sel)
        return;
    // A copy: the action usually takes the overlay down.
    std::function<void()> action = m_Sel;
    action();
}

void CMyTimerView::startAnimating() {
    // A restart drops the running timer, so the full 50 seconds count again from here.
    m_pOutTime.invalidate();
    // The overlay's destructor cancels the timer, so `this` is alive when it fires.
    m_pOutTime = core::Timer::once(kSelfCancelSeconds, [this] { AutoStop(); });
}

void CMyTimerView::stopAnimating() {
    m_pOutTime.invalidate();
    if (m_pActivityV) {
        std::weak_ptr<ui::ActivityIndicator> spinner = m_pActivityV;
        core::Timer::once(0.05, [spinner] {
            if (auto s = spinner.lock())
                s->stopAnimating();
        });
    }
}

void CMyTimerView::AutoStop() {
    m_pOutTime = core::Timer();
    if (m_delegate.expired() || !m_Sel)
        return;
    // The delayed call captures copies instead of `this`, so the overlay may be destroyed during
    // the 0.01 s. The owner is checked again when the timer fires, since it may have gone in the
    // meantime too.
    std::weak_ptr<void> owner = m_delegate;
    std::function<void()> action = m_Sel;
    core::Timer::once(kActionDelay, [owner, action] {
        if (!owner.expired())
            action();
    });
}
