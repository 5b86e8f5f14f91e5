// tradesim: the trading-server simulator as a program of its own.
//
//   tradesim [--host 127.0.0.1] [--port 7778] [--seed N] --data DIR
//            [--script FILE-OR-RULES] [--key DIGITS] [--today YYYYMMDD]
//            [--no-token-check] [--strict-reqno]
//
// Logs one line per request it answers.
#include "TradeServer.h"

#include "platform/core/RunLoop.h"

// The run loop needs the process's application object; the sockets and
// timers live on it.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: tradesim [--host ADDR] [--port N] [--seed N] --data DIR [--script FILE|RULES]\n"
                 "                [--key DIGITS] [--today YYYYMMDD] [--no-token-check] [--strict-reqno]\n");
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tradesim::TradeServer::Options o;
    o.port = 7778;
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
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "tradesim: %s\n", error.c_str());
        return 1;
    }
    return core::RunLoop::run();
}
