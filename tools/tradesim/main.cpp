// tradesim: the trading-server simulator as a program of its own.
//
// Prices, clock and calendar come from the quote simulator's market of the
// quote seed (default: --seed), so both simulators started with one seed and
// the same --date, --time and --speed agree on the book and the moment.
// --own-prices keeps the brokerage's built-in prices (the clock stays the
// market's). Without --data it serves the demo data it was built with.
//
// Logs one line per request it answers.
#include "TradeServer.h"

#include "quotesim/Market.h"
#include "simlink/QuoteMarketClock.h"
#include "simlink/QuoteMarketFunds.h"
#include "simlink/QuoteMarketPrices.h"

#include "platform/core/CoreApplication.h"
#include "platform/core/RunLoop.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// One text serves both --help, which prints it to stdout and exits 0, and bad arguments, where
// usage() sends it to stderr and main returns 2. The option names here are typed by hand, so a
// change in main's parsing loop needs one here too.
const char* const kUsage =
    "usage: tradesim [--host ADDR] [--port N] [--seed N] [--data DIR] [--script FILE|RULES]\n"
    "                [--key DIGITS] [--no-token-check] [--strict-reqno]\n"
    "                [--date YYYYMMDD] [--time HH:MM[:SS]] [--speed X] [--history YEARS]\n"
    "                [--quote-seed N] [--own-prices]\n"
    "\n"
    "  --date, --time, --speed  the simulated clock (as quotesim's: the same values give one clock);\n"
    "                           default: now (local time) at speed 1\n"
    "  --data DIR               the folder of tradesim.ini (default: the demo data)\n"
    "\n"
    "Fault rules (--script, one per line or separated by ';'; each may end with\n"
    "action=CODE and times=N to aim it at one action and a number of requests):\n"
    "  refuse | drop | silent | stop-reading | close-after N | close-before-reply | close-mid-frame\n"
    "  garbage N | split | slow SECONDS | error ERRNO [MESSAGE] | no-key | wrong-key | no-action\n"
    "  other-action [CODE] | no-index-fields | ragged-rows | no-maxcount | no-message\n"
    "  short-grid | ragged-grid | empty-grid\n";

void usage() { std::fputs(kUsage, stderr); }

// Turns HH:MM or HH:MM:SS into seconds since midnight. The sscanf count tells the forms apart:
// 9:05 fills three fields and gives 9*3600 + 5*60 = 32700, while 9:05:30 fills five and gives
// 32730. On failure secs keeps its old value.
bool parseTime(const std::string& s, int& secs) {
    int h = 0, m = 0, sec = 0;
    char c1 = 0, c2 = 0;
    int n = std::sscanf(s.c_str(), "%d%c%d%c%d", &h, &c1, &m, &c2, &sec);
    if (n < 3 || c1 != ':' || (n == 5 && c2 != ':') || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
        return false;
    secs = h * 3600 + m * 60 + sec;
    return true;
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// A folder counts as a data folder when the server's data file in it can be opened for reading.
bool isDataDir(const std::string& dir) { return std::ifstream(dir + "/" + tradesim::TradeServer::kDataFileName).good(); }

// The demo data: beside the program, else where it was built from.
std::string demoDir(const char* argv0) {
    std::string self = argv0;
    std::size_t slash = self.rfind('/');
    // bin/tradesim gives bin, and a bare tradesim gives the current directory.
    std::string here = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    if (isDataDir(here + "/demo"))
        return here + "/demo";
#ifdef TRADESIM_DEMO_DIR
    if (isDataDir(TRADESIM_DEMO_DIR))
        return TRADESIM_DEMO_DIR;
#endif
    // Empty means no demo data was found; main then stops with status 2.
    return {};
}

} // namespace

int main(int argc, char** argv) {
    core::CoreApplication app(argc, argv);
    tradesim::TradeServer::Options o;
    o.port = 7778;
    quotesim::MarketOptions market;
    // Needed because the market's seed falls back to --seed, which may come later on the command
    // line, so the choice waits until the loop is done.
    bool quoteSeedGiven = false;
    bool ownPrices = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop doesn't
        // read it as an option. Call it once per option, since a second call would consume the
        // next argument as well.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--host")
            o.host = value();
        else if (a == "--port")
            o.port = static_cast<std::uint16_t>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--seed")
            o.seed = std::strtoull(value().c_str(), nullptr, 10);
        else if (a == "--data")
            o.dataDir = value();
        else if (a == "--script") {
            std::string s = value();
            // The value is first tried as a file name; if it can't be opened, the text itself is
            // taken as the rules. A file that happens to be named like a rule therefore wins over
            // the rule.
            std::ifstream in(s);
            if (in) {
                std::ostringstream ss;
                ss << in.rdbuf();
                o.script = ss.str();
            } else {
                o.script = s;
            }
        } else if (a == "--key")
            o.key = value();
        else if (a == "--history") {
            char* end = nullptr;
            // The string is kept in a named variable because end points into it and is read after
            // the conversion.
            std::string v = value();
            market.historyYears = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            // A leftover character means trailing text, so 5y is refused. An empty value converts
            // to 0 and fails the range test.
            if (*end || market.historyYears < 1 || market.historyYears > 30) {
                usage();
                return 2;
            }
        }
        else if (a == "--no-token-check")
            o.checkToken = false;
        else if (a == "--strict-reqno")
            o.rejectFallingReqno = true;
        else if (a == "--quote-seed") {
            market.seed = std::strtoull(value().c_str(), nullptr, 10);
            quoteSeedGiven = true;
        } else if (a == "--date" || a == "--quote-date" || a == "--today") {
            char* end = nullptr;
            std::string v = value();
            market.date = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            if (*end || market.date < 19700101 || market.date > 20371231) {
                usage();
                return 2;
            }
        } else if (a == "--time" || a == "--quote-time") {
            if (!parseTime(value(), market.time)) {
                usage();
                return 2;
            }
        } else if (a == "--speed" || a == "--quote-speed") {
            char* end = nullptr;
            std::string v = value();
            market.speed = std::strtod(v.c_str(), &end);
            // Written as a negated comparison so that NaN, which strtod accepts, is refused too;
            // infinity fails the upper limit.
            if (*end || !(market.speed > 0) || market.speed > 10000) {
                usage();
                return 2;
            }
        } else if (a == "--own-prices")
            ownPrices = true;
        else {
            usage();
            return 2;
        }
    }
    if (o.dataDir.empty())
        o.dataDir = demoDir(argv[0]);
    if (o.dataDir.empty()) {
        std::fprintf(stderr, "tradesim: no --data folder given and no demo data found\n");
        usage();
        return 2;
    }
    // Also covers the default host, and runs before any server exists.
    if (!isLoopback(o.host)) {
        std::fprintf(stderr, "tradesim: listens on loopback addresses only\n");
        return 2;
    }
    o.log = [](const std::string& line) {
        std::printf("tradesim: %s\n", line.c_str());
        // Flushed per line so that a reader on a pipe sees each one at once instead of when the
        // buffer fills.
        std::fflush(stdout);
    };
    tradesim::TradeServer server(o);
    // With --seed 5 alone the market gets 5; adding --quote-seed 9 gives it 9 and leaves the
    // server's seed at 5.
    if (!quoteSeedGiven)
        market.seed = o.seed;
    // The clock and the price source share this one market, which keeps prices and time in step.
    auto quoteMarket = std::make_shared<quotesim::Market>(market);
    server.setClock(std::make_shared<simlink::QuoteMarketClock>(quoteMarket));
    if (!ownPrices) {
        server.setPriceSource(std::make_shared<simlink::QuoteMarketPrices>(quoteMarket));
        std::printf("tradesim: prices of the quote market of seed %llu\n", static_cast<unsigned long long>(market.seed));
    }
    // The time is in seconds since midnight: 34230 prints as 09:30, with the seconds dropped.
    std::printf("tradesim: clock from %d %02d:%02d at speed %g, data %s\n", quoteMarket->options().date,
                quoteMarket->options().time / 3600, quoteMarket->options().time / 60 % 60, market.speed, o.dataDir.c_str());
    std::fflush(stdout);
    std::string error;
    // A failed start returns 1, which sets it apart from the 2 used for bad arguments.
    if (!server.start(&error)) {
        std::fprintf(stderr, "tradesim: %s\n", error.c_str());
        return 1;
    }
    // One fund universe: the quote market's open-end funds are the ones sold.
    auto funds = simlink::QuoteMarketFunds::of(*quoteMarket);
    // Done with --own-prices as well, since that option only leaves out the price source.
    server.brokerage().adoptFunds(funds.companies, funds.funds);
    // The server and the market are locals of main, so they live until the loop ends; its result
    // becomes the exit status.
    return core::RunLoop::run();
}
