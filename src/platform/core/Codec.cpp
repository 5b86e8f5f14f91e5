#include "platform/core/Codec.h"

#include <cerrno>
#include <iconv.h>

namespace core {

namespace {

// One descriptor per direction for the whole process, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool convert(std::string_view in, std::string& out) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            out.clear();
            return false;
        }
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string result;
        // UTF-8 of GB18030 text is at most twice its size (2 -> 3 bytes,
        // 4 -> 4) and GB18030 of UTF-8 at most 4/3 of it; start with room for both.
        result.resize(in.size() * 2 + 16);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char* dst = result.data() + used;
            std::size_t dstLeft = result.size() - used;
            std::size_t r = ::iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            used = result.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1))
                break;
            if (err == E2BIG) {
                result.resize(result.size() * 2);
                continue;
            }
            // EILSEQ (invalid) or EINVAL (truncated at the end): all or nothing.
            out.clear();
            return false;
        }
        result.resize(used);
        out = std::move(result);
        return true;
    }

private:
    iconv_t m_cd;
};

Converter& toUtf8() {
    static Converter c("UTF-8", "GB18030");
    return c;
}

Converter& toGb() {
    static Converter c("GB18030", "UTF-8");
    return c;
}

} // namespace

bool gb18030ToUtf8(std::string_view in, std::string& out) {
    if (in.empty()) {
        out.clear();
        return true;
    }
    return toUtf8().convert(in, out);
}

bool utf8ToGb18030(std::string_view in, std::string& out) {
    if (in.empty()) {
        out.clear();
        return true;
    }
    // glibc's UTF-8 decoder accepts some forms we do not (e.g. surrogates); check first.
    if (!isValidUtf8(in)) {
        out.clear();
        return false;
    }
    return toGb().convert(in, out);
}

bool isValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int len;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0; // no overlong forms
            else if (c == 0xED)
                hi = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        if (end - p < len)
            return false;
        if (p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i < len; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += len;
    }
    return true;
}

} // namespace core
