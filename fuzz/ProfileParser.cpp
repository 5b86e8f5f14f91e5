// Profile files are read from the data directory, where they may be damaged or
// edited by hand: the parser, the lookups and the line editing must take any
// bytes, and an accepted write must read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/QPVCProfileManager.h"

namespace {

std::string_view trimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A C string taken from the input (up to its first zero byte).
std::string take(std::string_view& in, std::size_t n) {
    std::string s(in.substr(0, n));
    in.remove_prefix(std::min(n, in.size()));
    return std::string(s.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string section = take(in, 6);
    const std::string key = take(in, 6);
    const std::string value = take(in, 10);

    QPVCProfileManager p;
    p.LoadText(in);
    std::vector<QPVCHqDataBuffer> values;
    std::map<std::string, std::string> map;
    p.ReadEntryArray(section.c_str(), &values, &map);
    if (map.size() > values.size())
        std::abort();
    (void)p.GetInt(section.c_str(), key.c_str(), 7);
    (void)p.GetString(section.c_str(), key.c_str(), "d");

    // The written text is stable: reading it back and writing again changes nothing.
    const std::string text = p.GetIniText();
    QPVCProfileManager again;
    again.LoadText(text);
    if (again.GetIniText() != text)
        std::abort();

    if (p.WriteFileString(section.c_str(), key.c_str(), value.c_str())) {
        const std::string want(trimSpaces(value));
        const std::optional<std::string> got = p.FindValue(section.c_str(), key.c_str());
        if (value.empty() ? got.has_value() : got != want)
            std::abort();
        if (!want.empty()) {
            QPVCProfileManager reread;
            reread.LoadText(p.GetIniText());
            if (reread.FindValue(section.c_str(), key.c_str()) != want)
                std::abort();
        }
    }
    p.RemoveAllEntry(section.c_str());
    return 0;
}
