#include "platform/testing/UiTest.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"

namespace qpvtest {

namespace {
// Boxes and sheets are process-wide: none may reach into the next test.
void resetModals() {
    ui::AlertView::resetAll();
    ui::ActionSheet::resetAll();
}
} // namespace

void UiTest::setUpPlatform() {
    HeadlessApp::setUpPlatform();
    ui::Application::shared().reset();
    resetModals();
    m_window = std::make_shared<ui::Window>();
    m_window->makeKeyAndVisible();
}

void UiTest::tearDownPlatform() {
    resetModals();
    m_window.reset();
    ui::Application::shared().reset();
    HeadlessApp::tearDownPlatform();
}

} // namespace qpvtest
