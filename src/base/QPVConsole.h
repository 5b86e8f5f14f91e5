#pragma once
// Console lines of the client (the developer's diagnostics), apart from the
// log file. They go to stderr, one line each; callers never pass a password,
// card number, token or key. Tests may silence them or catch them.
#include <functional>
#include <string>
#include <string_view>

void QPVConsole(std::string_view line);
// printf-style form for the lines with a number ("APP params count != 4" ...).
void QPVConsoleF(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Null sends the lines to stderr again.
void QPVSetConsoleSink(std::function<void(const std::string&)> sink);
void QPVSetConsoleSilent(bool silent);
