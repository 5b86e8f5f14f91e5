/*
 * Drives the Qt event loop, either handed over entirely by run() or pumped in steps by
 * processEvents() and runUntil(). Both pumping calls send posted events, dispatch the rest, then
 * flush deferred deletions. Without a QCoreApplication nothing is pumped: run() answers -1 and
 * runUntil() tests pred() just once.
 */
#include "platform/core/RunLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace core {

int RunLoop::run() {
    if (!QCoreApplication::instance())
        return -1;
    return QCoreApplication::exec();
}

void RunLoop::quit(int code) {
    if (QCoreApplication::instance())
        QCoreApplication::exit(code);
}

void RunLoop::processEvents() {
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Qt's processEvents() does not carry out deleteLater() requests by itself, so they are
    // flushed explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double realTimeoutSeconds) {
    if (pred())
        return true;
    if (!QCoreApplication::instance())
        return false;
    QElapsedTimer elapsed;
    elapsed.start();
    // NaN and negative wait nothing; a huge time-out is capped so that the cast stays defined.
    const double seconds = realTimeoutSeconds > 0 ? std::min(realTimeoutSeconds, 1e9) : 0.0;
    const qint64 limitMs = static_cast<qint64>(seconds * 1000.0);
    // A short ticker so that waiting for events cannot outlast the time-out.
    QTimer tick;
    tick.setInterval(5);
    tick.start();
    auto* dispatcher = QAbstractEventDispatcher::instance();
    while (!pred()) {
        // A limit of 0 returns here before any event is handled; 0.25 s gives 250 ms, checked only
        // between rounds of events.
        if (elapsed.elapsed() >= limitMs)
            return pred();
        QCoreApplication::sendPostedEvents();
        if (dispatcher)
            dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace core
