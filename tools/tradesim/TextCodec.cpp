/*
 * Converts text between GB18030 and UTF-8 through iconv. Pure ASCII is the same in both encodings,
 * so it is copied without opening a converter; other text goes through convert(), which hands over
 * a result only when the whole input converted.
 */
#include "TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace tradesim {

namespace {

bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
    // out is emptied before in is read, so in must not be a view of out.
    out.clear();
    if (in.empty())
        return true;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string result;
    result.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char* dst = result.data();
    std::size_t dstLeft = result.size();
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                // resize() may move the storage, so dst is rebuilt from the count of bytes already
                // written; src and srcLeft stand where iconv stopped, and the loop goes on from
                // there.
                std::size_t used = result.size() - dstLeft;
                result.resize(result.size() * 2);
                dst = result.data() + used;
                dstLeft = result.size() - used;
                continue;
            }
            ok = false;
            break;
        }
    }
    // The call without input writes out what the converter still holds.
    if (ok && iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1))
        ok = false;
    iconv_close(cd);
    if (!ok)
        return false;
    result.resize(result.size() - dstLeft);
    out = std::move(result);
    return true;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

bool TextCodec::toUtf8(std::string_view gb, std::string& out) {
    if (isAscii(gb)) {
        out.assign(gb);
        return true;
    }
    return convert("UTF-8", "GB18030", gb, out);
}

bool TextCodec::toGb(std::string_view utf8, std::string& out) {
    if (isAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    return convert("GB18030", "UTF-8", utf8, out);
}

std::string TextCodec::gb(std::string_view utf8) {
    std::string out;
    if (!toGb(utf8, out))
        return std::string(utf8);
    return out;
}

} // namespace tradesim
