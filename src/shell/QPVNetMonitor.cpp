/*
 * Holds the one chosen monitor and posts the reachability state once when it starts; choosing
 * again stops the old monitor and replaces it.
 */
#include "shell/QPVNetMonitor.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"

std::unique_ptr<QPVNetMonitor> g_NetChoosed;

void QPVNetMonitor::startNotifier() {
    m_started = true;
    core::NotificationCenter::defaultCenter().post(
        net::Reachability::kChangedNotification, this,
        {{"reachable", net::Reachability::isReachable() ? "1" : "0"},
         {"kind", m_kind == kWifi ? "wifi" : "internet"}});
}

void QPVChooseNetMonitor(int nIndex) {
    if (g_NetChoosed)
        g_NetChoosed->stopNotifier();
    // Any index other than 1 falls back to the internet kind.
    g_NetChoosed =
        std::make_unique<QPVNetMonitor>(nIndex == 1 ? QPVNetMonitor::kWifi : QPVNetMonitor::kInternet);
    g_NetChoosed->startNotifier();
}
