/*
 * Keeps an INI text as a list of lines and serves section entries from that list. Lookups and
 * edits load through ReadIniFile, which reads the file only while no lines are held; FindSection
 * then gives a range of lines and FindEntry picks one inside it. WriteFileString changes memory
 * only, while the Set methods also write the whole text back at once. Comments, blank lines and
 * unknown lines stay in the list and so survive a rewrite. When a file exists but cannot be read,
 * m_bUnreadable blocks writing until a later read attempt resets it.
 */
#include "base/QPVCProfileManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "base/QPVCHqDataBuffer.h"
#include "base/QPVCMacFilePath.h"
#include "base/QPVVraFunc.h"
#include "platform/core/File.h"

namespace {

// Strips only the space character; a tab stays part of a key, name or value.
std::string_view trimSpaces(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

std::string_view trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ')
        ++b;
    return s.substr(b);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (QPVAsciiUpper(a[i]) != QPVAsciiUpper(b[i]))
            return false;
    return true;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = QPVAsciiUpper(c);
    return out;
}

// A leading "[" is enough. A line such as "[abc" therefore ends the section before it, yet
// headerName gives it no name, so its own entries cannot be looked up.
bool isHeaderLine(std::string_view line) {
    std::string_view t = trimLeft(line);
    return !t.empty() && t.front() == '[';
}

// The name of a header line; nothing for a header without "]".
std::optional<std::string_view> headerName(std::string_view line) {
    // Expects a line accepted by isHeaderLine, because the first character is skipped unchecked.
    // "[ Main ] x" gives "Main"; text after the "]" is ignored.
    std::string_view t = trimLeft(line);
    std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimSpaces(t.substr(1, close - 1));
}

// Key and raw value of an entry line; nothing for empty, comment and other lines.
bool splitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trimLeft(line);
    if (t.empty() || t.front() == ';')
        return false;
    // The first "=" splits, so "a = b=c" gives the key "a" and the raw value " b=c". Both are
    // views into the line and become invalid when that line changes.
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return false;
    key = trimSpaces(t.substr(0, eq));
    value = t.substr(eq + 1);
    return true;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A section name that reads back as itself once written as "[name]".
bool isValidSection(const char* szSection) {
    if (!szSection || !*szSection)
        return false;
    std::string_view s(szSection);
    // Outer spaces are refused because lookups trim the name they are given and the one in the
    // header.
    return !hasLineBreak(s) && s.find(']') == std::string_view::npos && trimSpaces(s) == s;
}

// A key that reads back as itself once written as "key=value".
bool isValidKey(const char* szItem) {
    if (!szItem)
        return false;
    std::string_view k = trimSpaces(szItem);
    // A leading "[" would read back as a header and a leading ";" as a comment, while a "=" inside
    // the key would move the split.
    return !k.empty() && !hasLineBreak(k) && k.find('=') == std::string_view::npos && k.front() != '[' &&
           k.front() != ';';
}

std::string_view bufferText(const QPVCHqDataBuffer& b) {
    // The view stops at the first zero byte and borrows the buffer's memory, so the buffer must
    // outlive it.
    return b.IsValid() ? std::string_view(b.m_lpszBuffer()) : std::string_view();
}

QPVCHqDataBuffer newBuffer(std::string_view text) {
    QPVCHqDataBuffer buf;
    if (!text.empty())
        buf.CopyData(text.data(), static_cast<int32_t>(text.size()));
    return buf;
}

// atol without its undefined overflow: strtol clamps to LONG_MIN / LONG_MAX.
long parseLong(const std::string& text) {
    // Parsing stops at the first character that is not part of the number: "12abc" gives 12 and
    // "abc" gives 0.
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

QPVCProfileManager::QPVCProfileManager() = default;
QPVCProfileManager::~QPVCProfileManager() = default;

void QPVCProfileManager::SetFileName(const char* szFileName) {
    // Only the name changes. Lines already held stay, and as ReadIniFile does not read while there
    // are lines, a new name alone loads nothing.
    m_strFileName = szFileName ? szFileName : "";
}

void QPVCProfileManager::LoadText(std::string_view text) {
    m_ayFileContent.clear();
    // Any of "\r\n", "\n" and "\r" ends a line, so hand-edited files with mixed
    // line ends read line by line. Zero bytes are dropped rather than ending the
    // text, so a damaged byte does not lose the lines behind it on the next write.
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skips the "\n" of a "\r\n" pair, which would otherwise add an empty line after every
            // real one. "a=1\r\n\nb=2" gives "a=1", an empty line and "b=2".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            m_ayFileContent.push_back(std::move(line));
            // A moved-from string has an unspecified value, so it is cleared before the next line
            // is collected.
            line.clear();
        } else if (c != '\0') {
            line += c;
        }
    }
    // Keeps a last line that has no line end; a text that does end in a line break gets no extra
    // empty line.
    if (!line.empty())
        m_ayFileContent.push_back(std::move(line));
}

std::string QPVCProfileManager::GetIniText() const {
    std::string text;
    for (const std::string& line : m_ayFileContent) {
        // Outer spaces of a line are lost here, so spaces at the end of a value exist only in
        // memory and are gone after writing and reading again.
        text += trimSpaces(line);
        text += "\r\n";
    }
    return text;
}

int QPVCProfileManager::ReadIniFile() {
    // Lines already held count as loaded, so later changes to the file on disk are not noticed. An
    // empty or missing file leaves no lines and is tried again at the next call.
    if (!m_ayFileContent.empty())
        return 1;
    // Reset before each attempt, so a file that has become readable can be written again.
    m_bUnreadable = false;
    if (m_strFileName.empty())
        return 0;
    std::unique_ptr<char[]> data;
    int32_t len = 0;
    if (!QPVCMacFilePath::OpenReadFileData(data, len, m_strFileName.c_str())) {
        // A missing file reads as empty; one that exists but cannot be read (a
        // folder, unreadable, too large) must not be replaced by what we write.
        m_bUnreadable = core::fileExists(m_strFileName);
        return 0;
    }
    if (data)
        LoadText(std::string_view(data.get(), static_cast<std::size_t>(len)));
    return m_ayFileContent.empty() ? 0 : 1;
}

int QPVCProfileManager::WriteIniFile() {
    if (m_strFileName.empty() || m_bUnreadable)
        return 0;
    std::string text = GetIniText();
    return QPVCMacFilePath::OpenWriteFileData(text.data(), static_cast<int32_t>(text.size()),
                                              m_strFileName.c_str());
}

// The range runs from the header up to, but not including, the next header line. With the lines
// "[A]", "x=1", "[B]", looking for "a" gives header 0 and end 2. The first section of a name wins,
// and lines before the first header belong to no section. The indexes hold only until lines are
// inserted or erased.
std::optional<QPVCProfileManager::Section> QPVCProfileManager::FindSection(std::string_view section) const {
    const std::size_t n = m_ayFileContent.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!isHeaderLine(m_ayFileContent[i]))
            continue;
        std::optional<std::string_view> name = headerName(m_ayFileContent[i]);
        if (!name || !equalsNoCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < n && !isHeaderLine(m_ayFileContent[end]))
            ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> QPVCProfileManager::FindEntry(const Section& s, std::string_view key) const {
    for (std::size_t i = s.header + 1; i < s.end; ++i) {
        std::string_view k, v;
        // The first matching entry wins; a later duplicate in the section is never reached.
        if (splitEntry(m_ayFileContent[i], k, v) && equalsNoCase(k, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> QPVCProfileManager::FindValue(const char* szSection, const char* szItem) {
    ReadIniFile();
    if (!szSection || !szItem)
        return std::nullopt;
    std::optional<Section> s = FindSection(trimSpaces(szSection));
    if (!s)
        return std::nullopt;
    std::optional<std::size_t> i = FindEntry(*s, trimSpaces(szItem));
    if (!i)
        return std::nullopt;
    std::string_view k, v;
    splitEntry(m_ayFileContent[*i], k, v);
    // "key=" with nothing behind it counts as not set, so the caller's default applies. A value
    // made only of spaces passes this test and comes back as an empty text.
    if (v.empty())
        return std::nullopt;
    return std::string(trimSpaces(v));
}

QPVCHqDataBuffer QPVCProfileManager::GetFileString(const char* szSection, const char* szItem,
                                                   const char* szValue) {
    std::optional<std::string> v = FindValue(szSection, szItem);
    if (v)
        return newBuffer(*v);
    return newBuffer(szValue ? std::string_view(szValue) : std::string_view());
}

QPVCHqDataBuffer QPVCProfileManager::GetFileString(const char* szSection, const char* szItem,
                                                   const QPVCHqDataBuffer& Value) {
    std::optional<std::string> v = FindValue(szSection, szItem);
    return newBuffer(v ? std::string_view(*v) : bufferText(Value));
}

QPVCHqDataBuffer QPVCProfileManager::GetString(const char* szSection, const char* szItem,
                                               const char* szValue) {
    return GetFileString(szSection, szItem, szValue);
}

QPVCHqDataBuffer QPVCProfileManager::GetString(const char* szSection, const char* szItem,
                                               const QPVCHqDataBuffer& strValue) {
    return GetFileString(szSection, szItem, strValue);
}

int32_t QPVCProfileManager::GetInt(const char* szSection, const char* szItem, int32_t nValue) {
    std::optional<std::string> v = FindValue(szSection, szItem);
    // Parsed as long and then limited, so "3000000000" gives 2147483647 instead of wrapping to a
    // negative number.
    long n = v ? parseLong(*v) : nValue;
    if (n > INT32_MAX)
        return INT32_MAX;
    if (n < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(n);
}

long QPVCProfileManager::GetLong(const char* szSection, const char* szItem, long lValue) {
    std::optional<std::string> v = FindValue(szSection, szItem);
    return v ? parseLong(*v) : lValue;
}

// Adds to both containers without clearing them, so the returned count includes what ayRet held
// before the call. Either pointer may be null; without ayRet the result is 0.
int QPVCProfileManager::ReadEntryArray(const char* szSection, std::vector<QPVCHqDataBuffer>* ayRet,
                                       std::map<std::string, std::string>* ayMap) {
    ReadIniFile();
    if (!szSection)
        return ayRet ? static_cast<int>(ayRet->size()) : 0;
    if (std::optional<Section> s = FindSection(trimSpaces(szSection))) {
        for (std::size_t i = s->header + 1; i < s->end; ++i) {
            std::string_view k, v;
            if (!splitEntry(m_ayFileContent[i], k, v))
                continue;
            // Entries with an empty value are included here, unlike in FindValue. For "a=1" and
            // "A=2" the list receives both values, while the map keeps "1" under "A".
            std::string_view value = trimSpaces(v);
            if (ayMap)
                ayMap->try_emplace(upperAscii(k), value); // the first entry of a key counts
            if (ayRet)
                ayRet->push_back(newBuffer(value));
        }
    }
    return ayRet ? static_cast<int>(ayRet->size()) : 0;
}

bool QPVCProfileManager::IsValidValue(std::string_view value) {
    return !hasLineBreak(value);
}

int QPVCProfileManager::WriteFileString(const char* szSection, const char* szItem, const char* szValue) {
    std::string_view value = szValue ? std::string_view(szValue) : std::string_view();
    // A line break in a value would start new lines, even new sections, in the file.
    if (!isValidSection(szSection) || !isValidKey(szItem) || !IsValidValue(value))
        return 0;
    // Loading comes before the edit: a line added to an unloaded list would make ReadIniFile skip
    // the file, and the next write would drop its old content.
    ReadIniFile();
    std::string key(trimSpaces(szItem));
    // A replaced line is rebuilt whole, so "Key = old" becomes "key=new" with the caller's
    // spelling of the key.
    std::string line = key + "=" + std::string(value);
    if (std::optional<Section> s = FindSection(szSection)) {
        if (std::optional<std::size_t> i = FindEntry(*s, key))
            m_ayFileContent[*i] = std::move(line);
        else
            m_ayFileContent.insert(m_ayFileContent.begin() + static_cast<std::ptrdiff_t>(s->end),
                                   std::move(line));
    } else {
        m_ayFileContent.push_back("[" + std::string(szSection) + "]");
        m_ayFileContent.push_back(std::move(line));
    }
    return 1;
}

int QPVCProfileManager::WriteFileString(const char* szSection, const char* szItem,
                                        const QPVCHqDataBuffer& Value) {
    // The copy ends at the first zero byte of the buffer, and an invalid buffer is written as an
    // empty value.
    std::string value(bufferText(Value));
    return WriteFileString(szSection, szItem, value.c_str());
}

int QPVCProfileManager::SetString(const char* szSection, const char* szItem, const char* szValue) {
    if (!WriteFileString(szSection, szItem, szValue))
        return 0;
    // If writing the file fails the result is 0, but the new line stays in memory and later reads
    // return it.
    return WriteIniFile();
}

int QPVCProfileManager::SetString(const char* szSection, const char* szItem,
                                  const QPVCHqDataBuffer& strValue) {
    if (!WriteFileString(szSection, szItem, strValue))
        return 0;
    return WriteIniFile();
}

int QPVCProfileManager::SetInt(const char* szSection, const char* szItem, int32_t nValue) {
    // Large enough for any 32-bit number with its sign and terminating zero.
    char text[32];
    std::snprintf(text, sizeof text, "%d", nValue);
    return SetString(szSection, szItem, text);
}

int QPVCProfileManager::SetLong(const char* szSection, const char* szItem, long lValue) {
    // A 64-bit long needs at most 20 characters and the terminating zero.
    char text[32];
    std::snprintf(text, sizeof text, "%ld", lValue);
    return SetString(szSection, szItem, text);
}

// Empties a section but keeps its header, so later entries go back in the same place; comments
// inside the section are erased too. The result is 0 only when there are no lines at all. An
// unknown or null section changes nothing in memory and still gives 1, and the outcome of the
// write is not passed on.
int QPVCProfileManager::RemoveAllEntry(const char* szSection) {
    ReadIniFile();
    if (m_ayFileContent.empty())
        return 0;
    if (szSection) {
        if (std::optional<Section> s = FindSection(trimSpaces(szSection)))
            m_ayFileContent.erase(m_ayFileContent.begin() + static_cast<std::ptrdiff_t>(s->header + 1),
                                  m_ayFileContent.begin() + static_cast<std::ptrdiff_t>(s->end));
    }
    WriteIniFile();
    return 1;
}
