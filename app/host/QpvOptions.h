#pragma once
// The command line of the qpv program.
#include <cstdint>
#include <string>

struct QpvOptions {
    bool help = false;
    bool offscreen = false;
    bool launcher = false;        // show the launcher and wait for its start button
    std::string quoteHost;        // this run only; "" keeps the stored choice
    int32_t quotePort = 0;        // 0 keeps the stored port
    std::string tradeHost;
    int32_t tradePort = 0;
    std::string function = "3400";
    bool blackTitle = true;
    std::string home;             // documents folder; "" the default one
    std::string script;           // a script file (with --offscreen)
};

// 0, or 2 with the reason in `error`.
int ParseQpvOptions(int argc, const char* const* argv, QpvOptions& out, std::string& error);
const char* QpvUsage();

// "HOST" or "HOST:PORT": a host without blanks or control characters, a port
// of decimal digits in 1..65535. False for anything else.
bool ParseServerAddress(const std::string& text, std::string& host, int32_t& port);
