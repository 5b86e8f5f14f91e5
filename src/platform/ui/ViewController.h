#pragma once
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace ui {

class NavigationController;

// A screen: owns its root view, built on first use. Screens are shared-owned
// (the navigation stack, registries and pending timers may each hold one);
// create them with std::make_shared.
//
// view() builds the view on first access: loadView() (by default the layout
// registered under the nib name, else a plain view) then viewDidLoad(). That
// also happens before a push when a screen touches its view early.
class ViewController : public Responder, public RotationClient, public std::enable_shared_from_this<ViewController> {
public:
    explicit ViewController(std::string nibName = {});
    ~ViewController() override;

    const std::string& nibName() const { return m_nibName; }

    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces the root view (loadView overrides call it).
    void setView(const std::shared_ptr<View>& v);

    const std::string& title() const { return m_title; }
    // Also the navigation item's title.
    virtual void setTitle(const std::string& t);
    NavigationItem& navigationItem() { return *m_navigationItem; }
    const std::shared_ptr<NavigationItem>& navigationItemPtr() const { return m_navigationItem; }
    // The navigation controller whose stack holds this screen (null when none).
    NavigationController* navigationController() const { return m_navigationController; }

    // --- lifecycle ---
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }

    // The controller's next responder is its view's superview.
    Responder* nextResponder() const override;

    // The frame a fresh root view gets: where the view will be shown, so that
    // views laid out in viewDidLoad need no resizing. Under a navigation bar
    // that is the navigation controller's content frame; elsewhere the screen
    // below the status bar.
    Rect defaultViewFrame() const;

private:
    friend class NavigationController;
    std::string m_nibName;
    std::string m_title;
    std::shared_ptr<View> m_view;
    std::shared_ptr<NavigationItem> m_navigationItem;
    NavigationController* m_navigationController = nullptr;
    bool m_loading = false;
};

} // namespace ui
