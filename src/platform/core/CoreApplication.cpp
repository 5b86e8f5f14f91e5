/*
 * Owns a QCoreApplication only when none exists at construction; otherwise the pointer stays empty
 * and destruction leaves the existing instance alone.
 */
#include "platform/core/CoreApplication.h"

#include <QCoreApplication>

namespace core {

struct CoreApplication::Impl {
    std::unique_ptr<QCoreApplication> app;
};

CoreApplication::CoreApplication(int& argc, char** argv) : m_impl(std::make_unique<Impl>()) {
    if (!QCoreApplication::instance())
        m_impl->app = std::make_unique<QCoreApplication>(argc, argv);
}

CoreApplication::~CoreApplication() = default;

} // namespace core
