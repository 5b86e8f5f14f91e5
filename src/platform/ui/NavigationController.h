#pragma once
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationController;

class NavigationControllerDelegate : public Trackable {
public:
    virtual void willShowViewController(NavigationController& nav, ViewController& vc, bool animated) {
        (void)nav;
        (void)vc;
        (void)animated;
    }
    virtual void didShowViewController(NavigationController& nav, ViewController& vc, bool animated) {
        (void)nav;
        (void)vc;
        (void)animated;
    }
};

// A stack of screens under a navigation bar. Every change is synchronous: the
// stack (and so topViewController()) changes during the call, and the
// appearance callbacks run in this order while the controller's view is in a
// window:
//   push B over A: B's view loads if needed, A.viewWillDisappear,
//     B.viewWillAppear, (switch), A.viewDidDisappear, B.viewDidAppear;
//   pop B off A: B.viewWillDisappear, A.viewWillAppear, (switch),
//     B.viewDidDisappear, A.viewDidAppear, then the stack lets go of B;
//   pop to root / pop to X: only the visible top and the new top are called.
// The delegate's willShow comes just before the switch, didShow at the end.
// "Animated" changes nothing but the look. A screen already on the stack is
// not pushed again.
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(const std::shared_ptr<ViewController>& root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    // Replaces the whole stack (no appearance callbacks for screens that stay hidden).
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs, bool animated = false);
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    std::shared_ptr<ViewController> topViewControllerPtr() const { return m_stack.empty() ? nullptr : m_stack.back(); }
    ViewController* visibleViewController() const { return topViewController(); }

    // Answers false (and changes nothing) for null or a screen already on the stack.
    bool pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    // The popped screen (null when only the root is left).
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // The screens taken off, lowest first.
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    // Empty (and nothing changes) when `vc` is not on the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* vc, bool animated);

    NavigationBar& navigationBar() { return *m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    NavigationControllerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(NavigationControllerDelegate* d) { m_delegate = d; }

    // The area the screens' views fill (in the controller's view).
    Rect contentFrame() const;
    // The frame a screen's view gets on this stack, also before the
    // controller's own view is loaded.
    Rect contentFrameForScreens() const;
    // Whether appearance callbacks run (the view is in a window).
    bool isOnScreen() const;

    void loadView() override;

    // Rotation questions go to the screen on top.
    bool shouldAutorotateToInterfaceOrientation(Orientation o) override;
    void willAnimateRotationToInterfaceOrientation(Orientation o, double duration) override;

private:
    class Container;
    friend class Container;
    void show(ViewController* outgoing, ViewController* incoming);
    void layoutContent();
    void adopt(ViewController& vc);
    void release(ViewController& vc);
    void syncBar();
    void containerWillMoveToWindow(Window* w);
    void containerDidMoveToWindow();
    bool m_barHidden = false;
    std::shared_ptr<NavigationBar> m_bar;
    std::vector<std::shared_ptr<ViewController>> m_stack;
    WeakRef<NavigationControllerDelegate> m_delegate;
    bool m_wasOnScreen = false;
};

} // namespace ui
