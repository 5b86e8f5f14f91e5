/*
 * Turns text into an ordered list of sections and answers lookups in them. Each head line opens a
 * new section, and the key lines after it are appended to that newest section. Section names and
 * keys are lower-cased when stored and again when looked up, so case does not matter. The typed
 * getters all read through get and turn its text into a number or a flag.
 */
#include "DataFile.h"

#include "Request.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tradesim {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return is stripped here so that lines ending in CR LF parse like lines ending
    // in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Works in one pass from left to right, so two backslashes followed by n give a backslash and the
// letter n, not a line break. A backslash before another character, or at the very end, is kept as
// it stands.
std::string unescape(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[i + 1];
            if (n == 'n') {
                out.append("\r\n");
                ++i;
                continue;
            }
            if (n == '\\') {
                out.push_back('\\');
                ++i;
                continue;
            }
        }
        out.push_back(v[i]);
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

bool DataFile::Section::has(std::string_view key) const {
    std::string k = lower(key);
    for (const auto& e : entries)
        if (e.first == k)
            return true;
    return false;
}

// The first of several equal keys wins. A key that is present with an empty value answers the
// empty string, not the fallback; has tells the two cases apart.
std::string DataFile::Section::get(std::string_view key, std::string_view fallback) const {
    std::string k = lower(key);
    for (const auto& e : entries)
        if (e.first == k)
            return e.second;
    return std::string(fallback);
}

long long DataFile::Section::number(std::string_view key, long long fallback) const {
    long long v = 0;
    if (!Request::parseInt(get(key), v))
        return fallback;
    return v;
}

double DataFile::Section::decimal(std::string_view key, double fallback) const {
    std::string s = get(key);
    if (s.empty())
        return fallback;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The whole value must be a number: "1.5" is taken, "1.5x" gives the fallback.
    if (end == nullptr || *end != '\0')
        return fallback;
    return v;
}

bool DataFile::Section::flag(std::string_view key, bool fallback) const {
    std::string s = lower(get(key));
    if (s.empty())
        return fallback;
    // Other non-empty text counts as false even when the fallback is true.
    return s == "1" || s == "yes" || s == "true" || s == "on";
}

DataFile DataFile::parse(std::string_view text) {
    DataFile f;
    int lineNo = 0;
    std::size_t pos = 0;
    // A UTF-8 byte order mark would otherwise stick to the first line and hide its "[" or "#".
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        pos = 3;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        // Counted before blank lines and comments are skipped, so the numbers in errors() match
        // the file.
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                f.m_errors.push_back("line " + std::to_string(lineNo) + ": bad section head");
                continue;
            }
            Section s;
            s.name = lower(trim(line.substr(1, line.size() - 2)));
            s.line = lineNo;
            f.m_sections.push_back(std::move(s));
            continue;
        }
        // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || f.m_sections.empty()) {
            f.m_errors.push_back("line " + std::to_string(lineNo) + ": not a key=value line inside a section");
            continue;
        }
        f.m_sections.back().entries.emplace_back(lower(trim(line.substr(0, eq))),
                                                 unescape(trim(line.substr(eq + 1))));
    }
    return f;
}

bool DataFile::load(const std::string& path, DataFile& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot read " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Malformed lines do not make load fail; they are found in out.errors(). When the file cannot
    // be opened, out is left untouched.
    out = parse(ss.str());
    return true;
}

// The pointers lead into m_sections, so they hold only while this DataFile lives and is not
// assigned to.
std::vector<const DataFile::Section*> DataFile::all(std::string_view name) const {
    std::string n = lower(name);
    std::vector<const Section*> out;
    for (const auto& s : m_sections)
        if (s.name == n)
            out.push_back(&s);
    return out;
}

const DataFile::Section* DataFile::first(std::string_view name) const {
    std::string n = lower(name);
    for (const auto& s : m_sections)
        if (s.name == n)
            return &s;
    return nullptr;
}

} // namespace tradesim
