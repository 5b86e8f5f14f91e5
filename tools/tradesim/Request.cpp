/*
 * Splits deciphered text into key and value fields and answers lookups on them. parse() sorts the
 * lines into fields, stray lines and keys with undecodable text; the lookups fold the asked key
 * through the same upper() that parse() used on the stored ones, so both sides must keep using it.
 */
#include "Request.h"

#include "TextCodec.h"

#include <charconv>

namespace tradesim {

std::string Request::upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool Request::parseInt(std::string_view s, long long& out) {
    if (s.empty())
        return false;
    // from_chars accepts a minus but no plus, so a leading plus is stepped over; a lone "+" is
    // refused.
    std::size_t start = (s[0] == '+') ? 1 : 0;
    if (start == s.size())
        return false;
    auto [p, ec] = std::from_chars(s.data() + start, s.data() + s.size(), out);
    // Trailing characters fail here although out may already hold the leading digits: "12x" leaves
    // 12 in out and returns false.
    return ec == std::errc() && p == s.data() + s.size();
}

Request Request::parse(std::string_view plain) {
    Request r;
    std::size_t pos = 0;
    while (pos <= plain.size()) {
        std::size_t end = plain.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = plain.size();
        std::string_view line = plain.substr(pos, end - pos);
        // Steps past the line end; CRLF then yields an empty line, which is skipped. At the end of
        // the text pos becomes size + 1, which stops the loop.
        pos = end + 1;
        if (line.empty())
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            r.m_stray.emplace_back(line);
            continue;
        }
        Field f;
        f.key = upper(line.substr(0, eq));
        std::string_view raw = line.substr(eq + 1);
        if (!TextCodec::toUtf8(raw, f.value)) {
            f.value.assign(raw);
            r.m_badText.push_back(f.key);
        }
        r.m_fields.push_back(std::move(f));
    }
    return r;
}

bool Request::has(std::string_view key) const {
    return find(key).has_value();
}

std::optional<std::string> Request::find(std::string_view key) const {
    std::string k = upper(key);
    for (auto it = m_fields.rbegin(); it != m_fields.rend(); ++it)
        if (it->key == k)
            return it->value;
    return std::nullopt;
}

std::string Request::get(std::string_view key) const {
    auto v = find(key);
    return v ? *v : std::string();
}

std::vector<std::string> Request::all(std::string_view key) const {
    std::string k = upper(key);
    std::vector<std::string> out;
    for (const auto& f : m_fields)
        if (f.key == k)
            out.push_back(f.value);
    return out;
}

long long Request::number(std::string_view key, long long fallback) const {
    long long v = 0;
    auto s = find(key);
    if (!s || !parseInt(*s, v))
        return fallback;
    return v;
}

} // namespace tradesim
