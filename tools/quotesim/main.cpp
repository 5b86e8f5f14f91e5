// quotesim: the quote server simulator on a loopback port (see README.md).
//
// Logs one line per request answered to stdout.
#include "Calendar.h"
#include "QuoteServer.h"
#include "QuoteService.h"

#include "platform/core/CoreApplication.h"
#include "platform/core/RunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kUsage =
    "usage: quotesim [--host ADDR] [--port N] [--seed N] [--data DIR] [--script FILE] [--faults TEXT]\n"
    "                [--compound whole|parts] [--zip BYTES] [--push SECONDS]\n"
    "                [--date YYYYMMDD] [--time HH:MM[:SS]] [--speed X] [--history YEARS]\n"
    "       quotesim --trading-moment\n"
    "\n"
    "  --date, --time, --speed  the simulated clock; default: now (local time) at speed 1\n"
    "  --history YEARS          years of history before the start (default 5)\n"
    "  --trading-moment         print \"YYYYMMDD HH:MM:SS\": now when a session runs, else\n"
    "                           10:00 of the last trading day, and exit\n"
    "\n"
    "Fault directives (--script/--faults, one per line or separated by ';'; each may end\n"
    "with type=XXXX (hex ask type) and times=N to aim it at one ask type and a number of asks):\n"
    "  refuse-connections | no-login | refuse-login [TEXT] | close-after N | close-mid-frame N\n"
    "  garbage | negative-length | zero-frame | split | coalesce | slow SECONDS | silent\n"
    "  bad-envelope [zero-length|wrong-length|corrupt] | bad-counts | stop-reading\n"
    "  stale [key|sequence] | no-data | ticks-as-0603\n";

// Returns the exit status 2, so that main can print the reason and leave in one statement.
int usage(const char* why) {
    std::fprintf(stderr, "quotesim: %s\n%s", why, kUsage);
    return 2;
}

// Now when a session of a trading day runs; else 10:00 of the last trading day.
int tradingMoment() {
    std::time_t t = std::time(nullptr);
    std::tm lt{};
    localtime_r(&t, &lt);
    // tm_year counts from 1900 and tm_mon from 0; 5 March 2024 (124, 2, 5) becomes 20240305.
    int date = (lt.tm_year + 1900) * 10000 + (lt.tm_mon + 1) * 100 + lt.tm_mday;
    int hhmm = lt.tm_hour * 100 + lt.tm_min;
    // Both sessions exclude their closing minute: 11:29 is inside, 11:30 and 15:00 are not.
    bool session = (hhmm >= 930 && hhmm < 1130) || (hhmm >= 1300 && hhmm < 1500);
    if (quotesim::calendar::isTradingDate(date) && session) {
        std::printf("%d %02d:%02d:%02d\n", date, lt.tm_hour, lt.tm_min, lt.tm_sec);
        return 0;
    }
    // From 9:30 on, a trading day outside its sessions keeps its own date, because its 10:00 is
    // already past: 12:15 prints today. At 08:00 today's 10:00 is still to come, so the previous
    // trading day is taken.
    if (!quotesim::calendar::isTradingDate(date) || hhmm < 930)
        date = quotesim::calendar::previousTradingDate(date);
    std::printf("%d 10:00:00\n", date);
    return 0;
}

// Turns a time of day into seconds since midnight. Without a seconds part sscanf fills three
// fields and sec stays 0, so "9:05" gives 9 * 3600 + 5 * 60 = 32700. On failure secs is left
// untouched.
bool parseTime(const std::string& s, int& secs) {
    int h = 0, m = 0, sec = 0;
    char c1 = 0, c2 = 0;
    int n = std::sscanf(s.c_str(), "%d%c%d%c%d", &h, &c1, &m, &c2, &sec);
    if (n < 3 || c1 != ':' || (n == 5 && c2 != ':') || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
        return false;
    secs = h * 3600 + m * 60 + sec;
    return true;
}

} // namespace

// Gathers the options first and builds nothing until all of them have parsed; then come the
// market, the service that answers from it, the server and the run loop. A bad option ends with
// status 2, a failed start with 1.
int main(int argc, char** argv) {
    core::CoreApplication app(argc, argv);
    quotesim::ServerOptions so;
    so.port = 8001;
    quotesim::MarketOptions mo;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the value, so the loop's own increment then moves on to the next option;
        // null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--trading-moment")
            return tradingMoment();
        // Options from here on take a value, so those that stand alone have to be handled above
        // this line.
        if (!(v = value()))
            return usage(("missing value of " + a).c_str());
        std::string val = v;
        char* end = nullptr;
        if (a == "--host") {
            so.host = val;
        } else if (a == "--port") {
            long p = std::strtol(v, &end, 10);
            // strtol stops at the first character it can't use, so *end is nonzero for "80x". The
            // range is checked on the long, before the cast to 16 bits could wrap 65537 to 1.
            if (*end || p < 0 || p > 65535)
                return usage("bad --port");
            so.port = static_cast<std::uint16_t>(p);
        } else if (a == "--seed") {
            mo.seed = std::strtoull(v, &end, 10);
            if (*end)
                return usage("bad --seed");
        } else if (a == "--data") {
            mo.dataDir = val;
        } else if (a == "--script") {
            std::ifstream f(val);
            if (!f)
                return usage(("cannot read " + val).c_str());
            std::ostringstream ss;
            ss << f.rdbuf();
            // Script files and --faults texts add up in command-line order. The newline ends the
            // last directive of each, so that it can't run into the next text.
            script += ss.str() + "\n";
        } else if (a == "--faults") {
            script += val + "\n";
        } else if (a == "--compound") {
            if (val != "whole" && val != "parts")
                return usage("--compound takes whole or parts");
            so.compoundWhole = val == "whole";
        } else if (a == "--zip") {
            so.zipThreshold = static_cast<int>(std::strtol(v, &end, 10));
            if (*end)
                return usage("bad --zip");
        } else if (a == "--push") {
            so.pushInterval = std::strtod(v, &end);
            if (*end)
                return usage("bad --push");
        } else if (a == "--date") {
            mo.date = static_cast<int>(std::strtol(v, &end, 10));
            if (*end || mo.date < 19700101 || mo.date > 20371231)
                return usage("bad --date");
        } else if (a == "--time") {
            if (!parseTime(val, mo.time))
                return usage("bad --time");
        } else if (a == "--history") {
            mo.historyYears = static_cast<int>(std::strtol(v, &end, 10));
            if (*end || mo.historyYears < 1 || mo.historyYears > 30)
                return usage("bad --history");
        } else if (a == "--speed") {
            mo.speed = std::strtod(v, &end);
            // Written as a negation so that "nan", which strtod accepts, is refused too; the upper
            // limit catches "inf".
            if (*end || !(mo.speed > 0) || mo.speed > 10000)
                return usage("bad --speed");
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    std::string err;
    // Applied once after the loop, when the text from every --script and --faults is complete.
    if (!so.faults.apply(script, &err))
        return usage(("bad fault directive: " + err).c_str());

    // Shared, because the service holds the market while the startup line below still reads from
    // it.
    auto market = std::make_shared<quotesim::Market>(mo);
    quotesim::QuoteServer server(so, std::make_shared<quotesim::QuoteService>(market));
    server.onLog = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Output to a pipe or file is normally block-buffered; flushing lets a reader see each
        // line at once.
        std::fflush(stdout);
    };
    if (!server.start(&err)) {
        std::fprintf(stderr, "quotesim: cannot listen on %s:%u: %s\n", so.host.c_str(), so.port, err.c_str());
        return 1;
    }
    // The date is read back from the market, since mo.date is set here only when --date was given.
    std::printf("quotesim: seed %llu, market date %d, %zu securities\n", static_cast<unsigned long long>(mo.seed),
                market->options().date, market->securities().size());
    std::fflush(stdout);
    return core::RunLoop::run();
}
