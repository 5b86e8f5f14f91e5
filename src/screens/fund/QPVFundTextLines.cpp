/*
 * Cuts text into lines and measures or shortens it without splitting a multi-byte character. The
 * functions keep no state, and those that return text return views into the caller's buffer, which
 * must stay alive as long as the views are used.
 */
#include "screens/fund/QPVFundTextLines.h"

#include <algorithm>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Gives at least one piece, even for empty data, and an empty last piece after a final separator:
// "a\nb\n" gives "a", "b" and "". The separator must not be empty, or start would never advance.
std::vector<std::string_view> splitAt(std::string_view data, std::string_view sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= data.size()) {
        std::size_t end = data.find(sep, start);
        if (end == std::string_view::npos) {
            out.push_back(data.substr(start));
            break;
        }
        out.push_back(data.substr(start, end - start));
        start = end + sep.size();
    }
    return out;
}

// True for 0x80 to 0xBF, the bytes that continue a UTF-8 character. Counting the other bytes
// counts characters: "份额" has six bytes, four of them trailing, so its length is 2.
bool isUtf8Trail(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

std::vector<std::string_view> QPVFundSplitLines(std::string_view data) {
    if (data.substr(0, 3) == "\xEF\xBB\xBF") {
        data.remove_prefix(3);
    }
    // Every LF ends a line and the trim drops the CR before it: CR LF files,
    // LF files and files that mix both read alike, and no line keeps a break.
    std::vector<std::string_view> raw = splitAt(data, "\n");
    std::vector<std::string_view> lines;
    lines.reserve(raw.size());
    for (std::string_view l : raw) {
        l = trim(l);
        if (!l.empty()) {
            lines.push_back(l);
        }
    }
    return lines;
}

std::size_t QPVUtf8Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        if (!isUtf8Trail(static_cast<unsigned char>(c))) {
            ++n;
        }
    }
    return n;
}

// With "份额" character 1 starts at byte 3, and character 2 is past the end and gives 6.
std::size_t QPVUtf8Offset(std::string_view text, std::size_t nChar) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isUtf8Trail(static_cast<unsigned char>(text[i]))) {
            if (seen == nChar) {
                return i;
            }
            ++seen;
        }
    }
    return text.size();
}

std::string_view QPVUtf8Cut(std::string_view text, std::size_t nBytes) {
    if (text.size() <= nBytes) {
        return text;
    }
    // Steps back from the limit to the start of the character it falls in. Cutting "份额" at 4 bytes
    // lands inside the second character, moves to 3 and returns "份".
    std::size_t end = nBytes;
    while (end > 0 && isUtf8Trail(static_cast<unsigned char>(text[end]))) {
        --end;
    }
    return text.substr(0, end);
}

// Walks from the front, since a GB18030 byte taken alone does not show whether it starts a
// character. A lead byte followed by a digit byte, 0x30 to 0x39, counts as four bytes, otherwise
// as two.
std::string_view QPVGbkCut(std::string_view text, std::size_t nBytes) {
    std::size_t i = 0;
    std::size_t lastFit = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            auto d = static_cast<unsigned char>(text[i + 1]);
            len = (d >= 0x30 && d <= 0x39) ? 4 : 2;
        }
        if (i + len > nBytes) {
            break;
        }
        i += len;
        lastFit = i;
    }
    // A four-byte character broken off at the end of the text can push lastFit past its size,
    // hence the minimum.
    return text.substr(0, std::min(lastFit, text.size()));
}
