// tradesim: the trading-server simulator as a program of its own.
//
//   tradesim [--host 127.0.0.1] [--port 7778] [--seed N] --data DIR
//            [--script FILE-OR-RULES] [--key DIGITS] [--today YYYYMMDD]
//            [--no-token-check] [--strict-reqno]
//            [--quote-seed N] [--quote-date YYYYMMDD] [--quote-time HH:MM[:SS]]
//            [--quote-speed X] [--own-prices]
//
// Prices come from the quote simulator's market of the quote seed (default:
// --seed), so both simulators started with one seed agree; the --quote-date,
// --quote-time and --quote-speed values must then be quotesim's --date,
// --time and --speed. --own-prices keeps the brokerage's built-in prices.
//
// Logs one line per request it answers.
#include "TradeServer.h"

#include "quotesim/Market.h"
#include "simlink/QuoteMarketPrices.h"

#include "platform/core/RunLoop.h"

// The run loop needs the process's application object; the sockets and
// timers live on it.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: tradesim [--host ADDR] [--port N] [--seed N] --data DIR [--script FILE|RULES]\n"
                 "                [--key DIGITS] [--today YYYYMMDD] [--no-token-check] [--strict-reqno]\n"
                 "                [--quote-seed N] [--quote-date YYYYMMDD] [--quote-time HH:MM[:SS]]\n"
                 "                [--quote-speed X] [--own-prices]\n");
}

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tradesim::TradeServer::Options o;
    o.port = 7778;
    quotesim::MarketOptions market;
    bool quoteSeedGiven = false;
    bool ownPrices = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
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
        else if (a == "--today")
            o.today = static_cast<int>(std::strtol(value().c_str(), nullptr, 10));
        else if (a == "--no-token-check")
            o.checkToken = false;
        else if (a == "--strict-reqno")
            o.rejectFallingReqno = true;
        else if (a == "--quote-seed") {
            market.seed = std::strtoull(value().c_str(), nullptr, 10);
            quoteSeedGiven = true;
        } else if (a == "--quote-date") {
            char* end = nullptr;
            std::string v = value();
            market.date = static_cast<int>(std::strtol(v.c_str(), &end, 10));
            if (*end || market.date < 19700101 || market.date > 20371231) {
                usage();
                return 2;
            }
        } else if (a == "--quote-time") {
            if (!parseTime(value(), market.time)) {
                usage();
                return 2;
            }
        } else if (a == "--quote-speed") {
            char* end = nullptr;
            std::string v = value();
            market.speed = std::strtod(v.c_str(), &end);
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
    if (o.dataDir.empty()) {
        usage();
        return 2;
    }
    if (!isLoopback(o.host)) {
        std::fprintf(stderr, "tradesim: listens on loopback addresses only\n");
        return 2;
    }
    o.log = [](const std::string& line) {
        std::printf("tradesim: %s\n", line.c_str());
        std::fflush(stdout);
    };
    tradesim::TradeServer server(o);
    if (!ownPrices) {
        if (!quoteSeedGiven)
            market.seed = o.seed;
        auto prices = std::make_shared<simlink::QuoteMarketPrices>(std::make_shared<quotesim::Market>(market));
        std::printf("tradesim: prices of the quote market of seed %llu, market date %d\n",
                    static_cast<unsigned long long>(market.seed), prices->market().options().date);
        std::fflush(stdout);
        server.setPriceSource(prices);
    }
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "tradesim: %s\n", error.c_str());
        return 1;
    }
    return core::RunLoop::run();
}
