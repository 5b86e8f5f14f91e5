#pragma once
#include <map>
#include <string>
#include <vector>

// The host application's delegate: the service tells it about trading
// logins, logouts and password changes. Parameters map keys to arrays of
// strings (for a logout: {"JYLOGOUT": ["0"]}).
class QWCallServiceDelegate {
public:
    using Params = std::map<std::string, std::vector<std::string>>;

    virtual ~QWCallServiceDelegate() = default;
    // sender: the object or class that reports; identity only.
    // Nonzero when the host handled it.
    virtual int callback(const void* sender, const Params& params) = 0;
};

// Set by the service start-up to the host's delegate; not owned, may be null.
extern QWCallServiceDelegate* g_qwDelegate;
