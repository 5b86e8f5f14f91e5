#pragma once
#include <string>
#include <string_view>

namespace core {

// Strict GB18030 <-> UTF-8 conversion (glibc iconv, descriptors cached; main
// thread only). Invalid or truncated input fails the WHOLE conversion: the
// functions answer false and leave `out` EMPTY, so callers take their fallback.
// Nothing is ever skipped or replaced. Empty input converts to empty output.
// `in` may alias `out`.
bool gb18030ToUtf8(std::string_view in, std::string& out);
bool utf8ToGb18030(std::string_view in, std::string& out);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no truncated sequence.
bool isValidUtf8(std::string_view s);

} // namespace core
