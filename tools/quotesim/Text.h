#pragma once
#include <string>
#include <string_view>

namespace quotesim {

// UTF-8 -> GB18030 for the simulator's own texts (names, files, messages).
// The texts are the simulator's, so a failure is a programming error; it
// answers "" then.
std::string utf8ToGb(std::string_view utf8);
// GB18030 -> UTF-8 (the log, search by name); "" when the bytes are not valid.
std::string gbToUtf8(std::string_view gb);

} // namespace quotesim
