/*
 * Answers whether the network is reachable: a forced answer wins, otherwise Qt's network
 * information decides. isReachable() and setReachableForTesting() load the Qt backend on first
 * use, and from then on its change signal re-evaluates the answer. One shared state remembers the
 * last answer, and a notification is posted only when a new one differs from it.
 */
#include "platform/net/Reachability.h"

#include "platform/core/NotificationCenter.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include <optional>

namespace net {

namespace {

struct State {
    bool backendTried = false;
    std::optional<bool> forced;
    bool last = true;
};

State& state() {
    static State s;
    return s;
}

// Unknown counts as reachable: without a clear "no", the system keeps trying.
bool systemAnswer() {
    auto* info = QNetworkInformation::instance();
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool current() {
    auto& s = state();
    return s.forced ? *s.forced : systemAnswer();
}

void notifyIfChanged() {
    auto& s = state();
    const bool now = current();
    // While an answer is forced, a system change leaves current() as it was and stops here.
    if (now == s.last)
        return;
    s.last = now;
    // Posted, so that observers never run from inside a caller.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [now]() {
            core::NotificationCenter::defaultCenter().post(Reachability::kChangedNotification, 0,
                                                           {{"reachable", now ? "1" : "0"}});
        },
        Qt::QueuedConnection);
}

void ensureBackend() {
    auto& s = state();
    // Without an application object nothing is marked as tried, so a later call can still load the
    // backend.
    if (s.backendTried || !QCoreApplication::instance())
        return;
    s.backendTried = true;
    if (QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        if (auto* info = QNetworkInformation::instance())
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, QCoreApplication::instance(),
                             [] { notifyIfChanged(); });
    }
    s.last = current();
}

} // namespace

bool Reachability::isReachable() {
    ensureBackend();
    return current();
}

void Reachability::setReachableForTesting(bool reachable) {
    ensureBackend();
    state().forced = reachable;
    notifyIfChanged();
}

void Reachability::resetForTesting() {
    auto& s = state();
    s.forced.reset();
    // Moves the remembered answer silently: going back from a forced one posts nothing.
    s.last = current();
}

} // namespace net
