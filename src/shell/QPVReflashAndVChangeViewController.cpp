/*
 * Builds a see-through page in code, makes it the controller's view and starts a grey spinner
 * centred at the fixed point (160, 208), whatever the size of the application frame.
 */
#include "shell/QPVReflashAndVChangeViewController.h"

#include "platform/ui/Application.h"

void QPVReflashAndVChangeViewController::performAction() {
    auto page = std::make_shared<ui::View>(ui::Application::shared().applicationFrame());
    page->setBackgroundColor(gfx::Color::clear());
    page->setOpaque(false);
    setView(page);
    m_subActiveview = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    m_subActiveview->setFrame(ui::Rect(0, 0, 32, 32));
    m_subActiveview->setCenter(ui::Point(160, 208));
    page->addSubview(m_subActiveview);
    m_subActiveview->startAnimating();
}
