#include "platform/ui/ViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/LayoutRegistry.h"
#include "platform/ui/NavigationController.h"

namespace ui {

ViewController::ViewController(std::string nibName)
    : m_nibName(std::move(nibName)), m_navigationItem(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() {
    // The view may outlive its screen (someone else holds it): it must not
    // pass touches to a controller that is gone.
    if (m_view && m_view->viewController() == this)
        m_view->setViewController(nullptr);
}

Rect ViewController::defaultViewFrame() const {
    if (m_navigationController && m_navigationController != this)
        return m_navigationController->contentFrameForScreens();
    return Application::shared().applicationFrame();
}

const std::shared_ptr<View>& ViewController::view() {
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(defaultViewFrame()));
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(const std::shared_ptr<View>& v) {
    if (m_view == v)
        return;
    if (m_view && m_view->viewController() == this)
        m_view->setViewController(nullptr);
    m_view = v;
    if (m_view)
        m_view->setViewController(this);
}

void ViewController::loadView() {
    if (m_nibName.empty() || !LayoutRegistry::contains(m_nibName))
        return;
    auto objects = LayoutRegistry::load(m_nibName, *this);
    // A builder binds the view itself; else its first top-level view is the view.
    if (!m_view && !objects.empty())
        setView(objects.front());
}

void ViewController::setTitle(const std::string& t) {
    m_title = t;
    m_navigationItem->setTitle(t);
}

Responder* ViewController::nextResponder() const { return m_view ? m_view->superview() : nullptr; }

} // namespace ui
