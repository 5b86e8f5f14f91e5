/*
 * Converts text between UTF-8 and GB18030 through iconv; both directions share one helper, which
 * gives an empty string on failure.
 */
#include "Text.h"

#include <cerrno>
#include <iconv.h>

namespace quotesim {

namespace {

std::string convert(const char* to, const char* from, std::string_view in) {
    if (in.empty())
        return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Neither direction needs more than four bytes per input byte, so a single iconv call has room
    // to finish.
    std::string out(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    // A character cut off at the end fails the whole text.
    if (r == static_cast<std::size_t>(-1) || srcLeft != 0)
        return {};
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace

std::string utf8ToGb(std::string_view utf8) { return convert("GB18030", "UTF-8", utf8); }

std::string gbToUtf8(std::string_view gb) { return convert("UTF-8", "GB18030", gb); }

} // namespace quotesim
