/*
 * Creates Qt's application object unless the process already has one, and runs its event loop.
 */
#include "platform/ui/ApplicationHost.h"

#include <QGuiApplication>

#include <cstdlib>

namespace ui {

struct ApplicationHost::Impl {
    std::unique_ptr<QGuiApplication> app;
};

ApplicationHost::ApplicationHost(int& argc, char** argv, bool headless) : m_impl(std::make_unique<Impl>()) {
    if (QCoreApplication::instance())
        return;
    // Must precede the construction below, which is when Qt chooses its platform plugin.
    if (headless)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    m_impl->app = std::make_unique<QGuiApplication>(argc, argv);
}

ApplicationHost::~ApplicationHost() = default;

int ApplicationHost::exec() { return QCoreApplication::instance() ? QCoreApplication::exec() : -1; }

} // namespace ui
