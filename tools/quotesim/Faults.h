#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quotesim {

// The scripted misbehaviours. A script is a list of directives, one per line
// or separated by ';'; '#' starts a comment. Directives:
//
//   refuse-connections        nothing listens: connects are refused
//   no-login                  read the login ask but never answer it
//   refuse-login [TEXT]       answer the login with result 1 and TEXT (UTF-8,
//                             sent as GB18030; default "服务器拒绝登录")
//   close-after N             close the connection once N answers have followed
//                             the login answer (0: right after the login answer)
//   close-mid-frame N         send only the first half of the N-th answer frame
//                             (counted after the login answer), then close
//   garbage                   send junk bytes (never containing "2003") before
//                             every frame
//   negative-length           send a head with a negative length before every frame
//   zero-frame                send an empty frame before every answer frame
//   split                     write every frame one byte per write
//   coalesce                  write all frames of one request in one write
//   slow SECONDS              answer every request SECONDS later (the one clock)
//   silent                    after the login answer, answer nothing at all
//                             (keep-alives included)
//   bad-envelope [KIND]       wrap answers in a damaged envelope; KIND is
//                             zero-length, wrong-length (default) or corrupt
//   bad-counts                answers announce more records than they carry, and
//                             compound answers announce more parts than they hold
//   stale [key|sequence]      answer with the previous ask's key (default) or
//                             sequence byte, as a late answer to an older ask would
//   no-data                   answer "no data" (0x0206) instead of the real answer
//   ticks-as-0603             answer tick asks (0x060C) with the type 0x0603
//   stop-reading              after the login answer, read nothing more from the
//                             connection (pushes still go out)
//
// Any directive may end with type=XXXX (the hex ask type it acts on, the
// login 0122, keep-alive 0905 and push 0A01 included; for a compound ask the
// type of any part) and times=N (it acts on the next N such asks only).
struct Faults {
    enum class Envelope { None, ZeroLength, WrongLength, Corrupt };

    bool refuseConnections = false;
    bool noLogin = false;
    bool refuseLogin = false;
    std::string refuseText = "服务器拒绝登录";
    int closeAfter = -1;
    int closeMidFrame = -1;
    bool garbage = false;
    bool negativeLength = false;
    bool zeroFrame = false;
    bool split = false;
    bool coalesce = false;
    double slow = 0.0;
    bool silent = false;
    Envelope badEnvelope = Envelope::None;
    bool badCounts = false;
    bool stale = false;
    bool staleSequence = false;  // with stale: the sequence byte rather than the key
    bool noData = false;
    bool ticksAs0603 = false;
    bool stopReading = false;

    // Where a directive acts: an ask type (0: every one) and a number of
    // asks (-1: for ever). By directive word.
    struct Aim {
        std::uint16_t type = 0;
        int times = -1;
    };
    std::map<std::string, Aim> aims;

    // The faults that act on one ask of these types: aimed directives that
    // miss are off in the copy, and each aimed directive that acts spends
    // one of its times here.
    Faults forAsk(const std::vector<std::uint16_t>& types);

    // Applies a script on top of the current settings. Answers false, with the
    // offending directive in *error, when a directive is unknown or malformed
    // (the directives before it stay applied).
    bool apply(const std::string& script, std::string* error = nullptr);
};

} // namespace quotesim
