#pragma once
#include <string>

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

    // Applies a script on top of the current settings. Answers false, with the
    // offending directive in *error, when a directive is unknown or malformed
    // (the directives before it stay applied).
    bool apply(const std::string& script, std::string* error = nullptr);
};

} // namespace quotesim
