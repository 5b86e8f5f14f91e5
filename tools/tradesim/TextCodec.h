#pragma once
#include <string>
#include <string_view>

namespace tradesim {

// GB18030 <-> UTF-8 for the wire. Strict: invalid or truncated input fails
// and leaves `out` empty.
class TextCodec {
public:
    static bool toUtf8(std::string_view gb, std::string& out);
    static bool toGb(std::string_view utf8, std::string& out);
    // The text in GB18030; a text that does not convert is passed as it is.
    static std::string gb(std::string_view utf8);
};

} // namespace tradesim
