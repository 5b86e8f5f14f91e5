/*
 * Routes each diagnostic line to the installed sink, which wins even when silenced, and otherwise
 * to stderr unless silenced.
 */
#include "base/QPVConsole.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
bool g_silent = false;
} // namespace

void QPVSetConsoleSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
void QPVSetConsoleSilent(bool silent) { g_silent = silent; }

void QPVConsole(std::string_view line) {
    if (sink()) {
        sink()(std::string(line));
        return;
    }
    if (g_silent)
        return;
    // The precision bounds the read, since a string_view need not end in a zero byte.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void QPVConsoleF(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    // Longer text is cut to 511 characters.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    QPVConsole(buf);
}
