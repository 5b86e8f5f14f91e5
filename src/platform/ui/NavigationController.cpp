/*
 * Keeps a stack of screens in step with one bar and one container view. Pushes, pops and
 * whole-stack replacements share a pattern: find the outgoing and incoming screens, run the "will"
 * callbacks, change m_stack, let show() swap the views, then run the "did" callbacks. show() hands
 * the stack's items to the bar and, once the view is loaded, ends in layoutContent(), which sets
 * the frames. When the container itself enters or leaves a window, m_wasOnScreen marks the
 * transition and the top screen gets its appearance callbacks from there.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"

#include <algorithm>

namespace ui {

// The controller's view: the bar and the top screen's view. It tells the
// controller when it enters or leaves a window, since that is when the
// screen on top appears or disappears.
class NavigationController::Container : public View {
public:
    Container(const Rect& frame, NavigationController* nav) : View(frame), m_nav(nav) {}
    void willMoveToWindow(Window* w) override {
        if (m_nav)
            m_nav->containerWillMoveToWindow(w);
    }
    void didMoveToWindow() override {
        if (m_nav)
            m_nav->containerDidMoveToWindow();
    }
    void layoutSubviews() override {
        if (m_nav)
            m_nav->layoutContent();
    }
    // Not owning: the view is shared and may outlive the controller, whose destructor nulls this,
    // hence the check in each hook.
    NavigationController* m_nav;
};

NavigationController::NavigationController() : m_bar(std::make_shared<NavigationBar>()) {
    // Captures a bare this, so the destructor has to clear the action: the bar is shared and can
    // outlive the controller.
    m_bar->setBackAction([this] { popViewControllerAnimated(true); });
}

NavigationController::NavigationController(const std::shared_ptr<ViewController>& root) : NavigationController() {
    if (root) {
        // The root's view loads with the controller's own (or when pushed over).
        m_stack.push_back(root);
        adopt(*root);
        syncBar();
    }
}

NavigationController::~NavigationController() {
    for (auto& vc : m_stack)
        release(*vc);
    // isViewLoaded() is asked first because view() would load the view during destruction.
    if (auto* c = dynamic_cast<Container*>(isViewLoaded() ? view().get() : nullptr))
        c->m_nav = nullptr;
    m_bar->setBackAction(nullptr);
}

void NavigationController::adopt(ViewController& vc) { vc.m_navigationController = this; }

// Clears the back pointer only while it still names this controller; a screen that another
// controller has adopted meanwhile keeps its new one.
void NavigationController::release(ViewController& vc) {
    if (vc.m_navigationController == this)
        vc.m_navigationController = nullptr;
}

// The bar goes in first because show() inserts screens below it, and setView() comes before
// show(), which returns early while no view is loaded. A stack filled before loading gets its top
// screen's view here.
void NavigationController::loadView() {
    auto c = std::make_shared<Container>(defaultViewFrame(), this);
    c->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    c->setClipsToBounds(true);
    c->addSubview(m_bar);
    setView(c);
    if (auto* top = topViewController())
        show(nullptr, top);
}

// Tests isViewLoaded() first, so that merely asking does not load the view.
bool NavigationController::isOnScreen() const {
    return isViewLoaded() && const_cast<NavigationController*>(this)->view()->window() != nullptr;
}

Rect NavigationController::contentFrame() const {
    if (!isViewLoaded())
        return {};
    Rect b = const_cast<NavigationController*>(this)->view()->bounds();
    if (m_barHidden)
        return Rect(0, 0, b.size.width, b.size.height);
    float h = m_bar->frame().size.height;
    // A 320 x 460 container with a 44 high bar gives (0, 44, 320, 416); a container shorter than
    // the bar gives height 0, not a negative one.
    return Rect(0, h, b.size.width, std::max(0.0f, b.size.height - h));
}

Rect NavigationController::contentFrameForScreens() const {
    if (isViewLoaded())
        return contentFrame();
    // Not loaded yet: the frame the container will have.
    Rect b = defaultViewFrame();
    // These heights must match those in layoutContent(), or a view loaded early would change size
    // when it is first shown.
    float h = m_barHidden ? 0 : (isLandscape(Application::shared().statusBarOrientation()) ? 32.0f : 44.0f);
    return Rect(0, h, b.size.width, std::max(0.0f, b.size.height - h));
}

void NavigationController::layoutContent() {
    if (!isViewLoaded())
        return;
    Rect b = view()->bounds();
    float barH = isLandscape(Application::shared().statusBarOrientation()) ? 32 : 44;
    // The bar is sized before the content because contentFrame() reads its height; the other way
    // round, the screen would keep the previous orientation's offset. Covered screens are not
    // resized here but in show(), when they come back.
    m_bar->setFrame(Rect(0, 0, b.size.width, barH));
    m_bar->setHidden(m_barHidden);
    if (auto* top = topViewController(); top && top->isViewLoaded())
        top->view()->setFrame(contentFrame());
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    m_barHidden = hidden;
    layoutContent();
}

void NavigationController::syncBar() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    // Same order as the stack, so that the bar's last item belongs to the top screen and the one
    // before it to the screen a pop returns to.
    for (auto& vc : m_stack)
        items.push_back(vc->navigationItemPtr());
    m_bar->setItems(items);
}

// Puts the incoming screen's view in place of the outgoing one's.
void NavigationController::show(ViewController* outgoing, ViewController* incoming) {
    syncBar();
    if (!isViewLoaded())
        return;
    View* c = view().get();
    // The superview test leaves alone a view that has since moved to another parent.
    if (outgoing && outgoing != incoming && outgoing->isViewLoaded() && outgoing->view()->superview() == c)
        outgoing->view()->removeFromSuperview();
    if (incoming) {
        const auto& v = incoming->view();
        // The screen's own view follows the container (rotation); its
        // subviews keep the masks the screen gave them.
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        v->setFrame(contentFrame());
        // Goes below the bar so that the bar stays in front; a view already in the container keeps
        // its place.
        if (v->superview() != c)
            c->insertSubviewBelow(v, m_bar.get());
    }
    layoutContent();
}

bool NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc || vc.get() == this || std::find(m_stack.begin(), m_stack.end(), vc) != m_stack.end())
        return false;
    // Adopted first, so that the view loads at the frame it is shown at.
    adopt(*vc);
    vc->view();
    std::shared_ptr<ViewController> from = topViewControllerPtr();
    // Read once, so that each "will" callback gets its matching "did" even if a callback takes the
    // view out of its window.
    const bool on = isOnScreen();
    if (on && from)
        from->viewWillDisappear(animated);
    if (on)
        vc->viewWillAppear(animated);
    if (auto d = m_delegate.lock())
        d->willShowViewController(*this, *vc, animated);
    // Up to here topViewController() still answers the old screen, also inside the "will"
    // callbacks and willShow.
    m_stack.push_back(vc);
    show(from.get(), vc.get());
    if (on && from)
        from->viewDidDisappear(animated);
    if (on)
        vc->viewDidAppear(animated);
    if (auto d = m_delegate.lock())
        d->didShowViewController(*this, *vc, animated);
    return true;
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    if (m_stack.size() < 2)
        return nullptr;
    // In a stack [A, B, C] the target is B and the result [C], so back() is the popped screen. The
    // size test above guarantees a screen below the top.
    return popToViewController(m_stack[m_stack.size() - 2].get(), animated).back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (m_stack.empty())
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* vc,
                                                                                        bool animated) {
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [vc](const auto& p) { return p.get() == vc; });
    // A target already on top has nothing above it, so the result is empty and no callback runs.
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    std::shared_ptr<ViewController> to = *it;
    std::shared_ptr<ViewController> from = m_stack.back();
    const bool on = isOnScreen();
    if (on)
        from->viewWillDisappear(animated);
    if (on)
        to->viewWillAppear(animated);
    if (auto d = m_delegate.lock())
        d->willShowViewController(*this, *to, animated);
    // The popped screens stay alive until the callbacks are over.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    // Popping [A, B, C] to A gives popped = [B, C]: B is detached here without callbacks, while
    // the view of C, the old top, is left for show() to remove.
    for (auto& p : popped) {
        release(*p);
        if (p != from && p->isViewLoaded() && isViewLoaded() && p->view()->superview() == view().get())
            p->view()->removeFromSuperview();
    }
    show(from.get(), to.get());
    if (on)
        from->viewDidDisappear(animated);
    if (on)
        to->viewDidAppear(animated);
    if (auto d = m_delegate.lock())
        d->didShowViewController(*this, *to, animated);
    return popped;
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated) {
    std::vector<std::shared_ptr<ViewController>> next;
    // Nulls, this controller itself and repeats are dropped; a repeated screen keeps its first
    // place.
    for (auto& vc : vcs)
        if (vc && vc.get() != this && std::find(next.begin(), next.end(), vc) == next.end())
            next.push_back(vc);
    std::shared_ptr<ViewController> from = topViewControllerPtr();
    std::shared_ptr<ViewController> to = next.empty() ? nullptr : next.back();
    // With the same screen on top before and after, no appearance callbacks run, though the
    // delegate is still told.
    const bool on = isOnScreen() && from != to;
    if (to) {
        adopt(*to);
        to->view();
    }
    if (on && from)
        from->viewWillDisappear(animated);
    if (on && to)
        to->viewWillAppear(animated);
    if (to)
        if (auto d = m_delegate.lock())
            d->willShowViewController(*this, *to, animated);
    std::vector<std::shared_ptr<ViewController>> old = std::move(m_stack);
    m_stack = next;
    // When [A, B] becomes [B, C], only A loses its back pointer; B and C are then adopted.
    for (auto& vc : old)
        if (std::find(m_stack.begin(), m_stack.end(), vc) == m_stack.end())
            release(*vc);
    for (auto& vc : m_stack)
        adopt(*vc);
    // An empty new stack makes the incoming screen null: the old view is removed and the bar gets
    // no items.
    show(from.get(), to.get());
    if (on && from)
        from->viewDidDisappear(animated);
    if (on && to)
        to->viewDidAppear(animated);
    if (to)
        if (auto d = m_delegate.lock())
            d->didShowViewController(*this, *to, animated);
}

// ---------------------------------------------------------------- window

void NavigationController::containerWillMoveToWindow(Window* w) {
    // Held for the call: a screen may pop itself from its own callback.
    std::shared_ptr<ViewController> top = topViewControllerPtr();
    // m_wasOnScreen still holds the state before the move, so going straight from one window to
    // another matches neither branch and the screen gets no callbacks.
    if (w && !m_wasOnScreen) {
        if (top) {
            if (!top->isViewLoaded() || top->view()->superview() != view().get())
                show(nullptr, top.get());
            top->viewWillAppear(false);
        }
    } else if (!w && m_wasOnScreen && top) {
        top->viewWillDisappear(false);
    }
}

void NavigationController::containerDidMoveToWindow() {
    Window* w = isViewLoaded() ? view()->window() : nullptr;
    std::shared_ptr<ViewController> top = topViewControllerPtr();
    if (w && !m_wasOnScreen) {
        m_wasOnScreen = true;
        // The closures below may be called after the controller is gone, so they hold it weakly
        // and then answer null or false. The casts are needed because weak_from_this() is typed on
        // ViewController.
        std::weak_ptr<ViewController> weak = weak_from_this();
        w->setTopControllerProvider([weak]() -> RotationClient* {
            // The controller answers for the screen on top at each question.
            auto nav = weak.lock();
            return nav ? static_cast<NavigationController*>(nav.get()) : nullptr;
        });
        // Esc on the desktop: the back button, or the left item of the screen on top.
        Application::shared().setBackHandler([weak]() -> bool {
            auto p = weak.lock();
            if (!p)
                return false;
            auto* nav = static_cast<NavigationController*>(p.get());
            if (nav->m_bar->backButton())
                return nav->popViewControllerAnimated(true) != nullptr;
            // Without a back button, a left view that is an enabled Control is triggered as if
            // tapped; otherwise false reports that nothing was handled.
            if (auto* c = dynamic_cast<Control*>(nav->m_bar->leftView()); c && c->isEnabled()) {
                c->sendActionsForControlEvents(ControlEventTouchUpInside);
                return true;
            }
            return false;
        });
        if (top)
            top->viewDidAppear(false);
    } else if (!w && m_wasOnScreen) {
        m_wasOnScreen = false;
        if (top)
            top->viewDidDisappear(false);
    }
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(Orientation o) {
    std::shared_ptr<ViewController> top = topViewControllerPtr();
    // An empty stack accepts portrait only.
    return top ? top->shouldAutorotateToInterfaceOrientation(o) : o == Orientation::Portrait;
}

void NavigationController::willAnimateRotationToInterfaceOrientation(Orientation o, double duration) {
    // Laid out first, so that the top screen's rotation code finds its view at the frame set here.
    layoutContent();
    // Held for the call: a screen may pop itself when it turns.
    if (std::shared_ptr<ViewController> top = topViewControllerPtr())
        top->willAnimateRotationToInterfaceOrientation(o, duration);
}

} // namespace ui
