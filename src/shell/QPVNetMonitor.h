#pragma once
// The network the user chose to watch (internet or the local Wi-Fi): once
// started, it posts the reachability change notification with what it sees.
// Linux cannot tell the two apart, so both follow the system's reachability.
#include <memory>

class QPVNetMonitor {
public:
    enum Kind { kInternet = 0, kWifi = 1 };

    explicit QPVNetMonitor(Kind kind) : m_kind(kind) {}
    ~QPVNetMonitor() { stopNotifier(); }
    QPVNetMonitor(const QPVNetMonitor&) = delete;
    QPVNetMonitor& operator=(const QPVNetMonitor&) = delete;

    Kind kind() const { return m_kind; }
    bool isStarted() const { return m_started; }
    // Posts the current state at once.
    void startNotifier();
    void stopNotifier() { m_started = false; }

private:
    Kind m_kind;
    bool m_started = false;
};

// The running monitor (none before the user chooses a network).
extern std::unique_ptr<QPVNetMonitor> g_NetChoosed;

// Stops the running monitor and starts one of the kind (index 0 internet, 1 Wi-Fi).
void QPVChooseNetMonitor(int nIndex);
