#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quotesim {

// What the server keeps per client connection for the answering side.
struct Session {
    int id = 0;
    // The codes of the last auto-push subscription (8-byte CodeInfo each), and
    // the head of that subscription ask, echoed by every push.
    std::vector<std::string> subscription;
    std::string subscriptionHead;
    // What was last pushed of each subscribed code: its trading day and a
    // digest of the record, so that only changes are pushed. The pushing
    // side keeps it up to date (hence mutable).
    struct Pushed {
        int day = 0;
        bool seen = false;
        std::uint64_t digest = 0;
        bool sent = false;
    };
    mutable std::map<std::string, Pushed> pushed;
};

// Turns one plain request into its answers. Compound asks, the login and the
// keep-alive are the server's own business; everything else comes here.
class Responder {
public:
    virtual ~Responder() = default;
    // Appends the answers of `request` (a complete payload starting with its
    // 20-byte head) to `out`; may change the session (subscriptions). Appends
    // nothing for a request that gets no answer.
    virtual void answer(std::string_view request, Session& session, std::vector<std::string>& out) = 0;
    // The pushed answer for the session's subscription now, or "" when there
    // is nothing to push (no subscription, or every market of it closed).
    virtual std::string push(const Session& session) = 0;
};

} // namespace quotesim
