/*
 * Turns the command line into a QpvOptions and stops at the first bad argument, with the reason in
 * the error text. Arguments are read from left to right, so a repeated option overrides the
 * earlier one. Server addresses go through ParseServerAddress, which writes its results only after
 * the whole text has passed.
 */
#include "host/QpvOptions.h"

#include <cctype>

namespace {
// An empty text is refused, so "HOST:" with nothing after the colon fails as a port. The loop
// takes unsigned char because isdigit is undefined for negative values.
bool allDigits(const std::string& s) {
    if (s.empty())
        return false;
    for (unsigned char c : s)
        if (!std::isdigit(c))
            return false;
    return true;
}
} // namespace

const char* QpvUsage() {
    return "usage: qpv [options]\n"
           "  --help                     this text\n"
           "  --quote-server HOST[:PORT] quote server for this run (nothing is stored)\n"
           "  --trade-server HOST[:PORT] trading server for this run (nothing is stored)\n"
           "  --function N               the first function number (default 3400, the home grid)\n"
           "  --launcher                 start on the launcher screen\n"
           "  --theme black|white        the title bar theme (default black)\n"
           "  --home DIR                 the documents folder (settings, tables, log)\n"
           "  --offscreen                no window: for scripts and machines without a display\n"
           "  --script FILE              run the steps of FILE, then exit (0 done, 1 a step failed, 2 bad script)\n"
           "Script steps, one a line (# starts a comment):\n"
           "  tap TEXT | tap X Y | type TEXT | key NAME | open N | wait S | until TEXT S\n"
           "  expect TEXT | expect-not TEXT | snapshot FILE | dump-texts FILE\n";
}

bool ParseServerAddress(const std::string& text, std::string& host, int32_t& port) {
    std::string h = text, p;
    // Splits at the last colon: "a:b:80" gives the host "a:b", which the loop below refuses for
    // its colon. IPv6 literals are therefore not accepted.
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        h = text.substr(0, colon);
        p = text.substr(colon + 1);
        // Five digits at most, so stoi sees no more than 99999 and can't overflow; the exact range
        // is tested further down.
        if (!allDigits(p) || p.size() > 5)
            return false;
    }
    if (h.empty())
        return false;
    for (unsigned char c : h)
        if (c <= ' ' || c == 0x7F || c == ':')
            return false;
    // Stays 0 when no port was given, which QpvOptions reads as "keep the stored port".
    int32_t n = 0;
    if (!p.empty()) {
        n = std::stoi(p);
        if (n < 1 || n > 65535)
            return false;
    }
    host = h;
    port = n;
    return true;
}

int ParseQpvOptions(int argc, const char* const* argv, QpvOptions& out, std::string& error) {
    auto value = [&](int& i, const std::string& name, std::string& v) {
        if (i + 1 >= argc) {
            error = name + " needs a value";
            return false;
        }
        // Moves the caller's index too, so the loop goes on after the value. The value is taken as
        // it stands: "--script --offscreen" names a file called "--offscreen".
        v = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still returns 2 and
            // the help is not shown.
            out.help = true;
        } else if (a == "--offscreen") {
            out.offscreen = true;
        } else if (a == "--launcher") {
            out.launcher = true;
        } else if (a == "--quote-server" || a == "--trade-server") {
            if (!value(i, a, v))
                return 2;
            bool quote = a == "--quote-server";
            if (!ParseServerAddress(v, quote ? out.quoteHost : out.tradeHost, quote ? out.quotePort : out.tradePort)) {
                error = "bad server address for " + a + ": " + v;
                return 2;
            }
        } else if (a == "--function") {
            if (!value(i, a, v))
                return 2;
            // Kept as text and not range checked: "0000" passes, "340" and "34000" do not.
            if (!allDigits(v) || v.size() != 4) {
                error = "a function number has four digits: " + v;
                return 2;
            }
            out.function = v;
        } else if (a == "--theme") {
            if (!value(i, a, v))
                return 2;
            if (v != "black" && v != "white") {
                error = "the theme is black or white: " + v;
                return 2;
            }
            out.blackTitle = v == "black";
        } else if (a == "--home") {
            if (!value(i, a, v))
                return 2;
            if (v.empty()) {
                error = "--home needs a folder";
                return 2;
            }
            out.home = v;
        } else if (a == "--script") {
            if (!value(i, a, v))
                return 2;
            out.script = v;
        } else {
            error = "unknown option: " + a;
            return 2;
        }
    }
    return 0;
}
