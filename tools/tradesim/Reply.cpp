/*
 * Collects the parts of one reply and turns them into wire bytes. Callers set fields and at most
 * one kind of grid in UTF-8, or call fail to replace the grid with an error. encode then writes
 * the leading fields, the further fields, the grid and the trailing lines in that order,
 * converting text to GB18030 and copying binary grids untouched.
 */
#include "Reply.h"

#include "Request.h"
#include "TextCodec.h"

namespace tradesim {

Reply::Reply(std::string a, std::string k) : action(std::move(a)), iphoneKey(std::move(k)) {}

// Keys match without regard to case, and a repeated key keeps the spelling it was first given.
Reply& Reply::set(std::string_view key, std::string_view value) {
    std::string k = Request::upper(key);
    for (auto& f : m_fields)
        if (Request::upper(f.first) == k) {
            f.second = value;
            return *this;
        }
    m_fields.emplace_back(std::string(key), std::string(value));
    return *this;
}

Reply& Reply::set(std::string_view key, long long value) {
    return set(key, std::to_string(value));
}

// Unlike set, this doesn't look for an existing key: a key added twice is sent twice.
Reply& Reply::setTrailing(std::string_view key, std::string_view value) {
    m_trailing.emplace_back(std::string(key), std::string(value));
    return *this;
}

const std::string* Reply::field(std::string_view key) const {
    std::string k = Request::upper(key);
    for (const auto& f : m_fields)
        if (Request::upper(f.first) == k)
            return &f.second;
    return nullptr;
}

Reply& Reply::addRow(Row row) {
    m_rows.push_back(std::move(row));
    m_grid = true;
    return *this;
}

// Rows added before are dropped, because a reply carries a single grid.
Reply& Reply::setBinaryGrid(std::string bytes) {
    m_binary = std::move(bytes);
    m_isBinary = true;
    m_rows.clear();
    m_grid = true;
    return *this;
}

// "</GRID" becomes "< GRID", the same length, so the search can continue from the same place
// without finding it again.
Reply& Reply::setGridText(std::string text) {
    // Nothing in the text may end the grid early.
    for (std::size_t at = text.find("</GRID"); at != std::string::npos; at = text.find("</GRID", at))
        text.replace(at, 2, "< ");
    for (char& c : text)
        if (c == '\0')
            c = ' ';
    m_text = std::move(text);
    m_isText = true;
    m_isBinary = false;
    m_rows.clear();
    m_grid = true;
    return *this;
}

// Drops any grid content, but fields and trailing lines set earlier stay and are still sent.
// failed() recognises negative error numbers, so a positive one doesn't count as a failure there.
Reply& Reply::fail(long error, std::string_view message) {
    errorNo = error;
    errorMessage = message;
    m_rows.clear();
    m_grid = false;
    m_isBinary = false;
    m_binary.clear();
    m_isText = false;
    m_text.clear();
    return *this;
}

// Works on the fields before the grid; trailing lines and the fixed leading fields aren't touched.
void Reply::removeField(std::string_view key) {
    std::string k = Request::upper(key);
    std::erase_if(m_fields, [&](const auto& f) { return Request::upper(f.first) == k; });
}

void Reply::removeFieldsEndingWith(std::string_view suffix) {
    std::string s = Request::upper(suffix);
    std::erase_if(m_fields, [&](const auto& f) {
        std::string k = Request::upper(f.first);
        // The key must be longer than the suffix: with "ID", "InfoID" is removed while a field
        // named just "ID" stays.
        return k.size() > s.size() && k.compare(k.size() - s.size(), s.size(), s) == 0;
    });
}

std::string Reply::cleanValue(std::string_view v) {
    std::string out(v);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return out;
}

std::string Reply::cleanCell(std::string_view v) {
    std::string out = cleanValue(v);
    for (char& c : out)
        if (c == '|')
            c = ' ';
    return out;
}

std::string Reply::encode() const {
    std::string text;
    auto line = [&](std::string_view key, std::string_view value) {
        text.append(key);
        text.push_back('=');
        text.append(cleanValue(value));
        text.append("\r\n");
    };
    if (withAction)
        line("Action", action);
    if (withIphoneKey)
        line("IphoneKey", iphoneKey);
    line("ErrorNo", std::to_string(errorNo));
    if (withErrorMessage)
        line("ErrorMessage", errorMessage);
    for (const auto& f : m_fields)
        line(f.first, f.second);
    // Converted before the grid is added, so that the bytes of a binary grid don't pass through
    // the text conversion.
    std::string out = TextCodec::gb(text);
    // An article takes precedence over a binary grid, and that over rows. Without any of them and
    // without m_grid, no grid tags are written.
    if (m_isText) {
        out.append(TextCodec::gb("<GRID0>" + m_text + "</GRID0>\r\n"));
    } else if (m_isBinary) {
        out.append("<GRID0>");
        out.append(m_binary);
        out.append("</GRID0>");
        out.append("\n");
    } else if (m_grid) {
        std::string grid = "<GRID0>\r\n";
        for (const auto& row : m_rows) {
            // Every row ends with "|": the reader drops one trailing empty
            // field, so an empty last cell survives.
            for (const auto& cell : row) {
                grid.append(cleanCell(cell));
                grid.push_back('|');
            }
            grid.append("\r\n");
        }
        grid.append("</GRID0>\r\n");
        out.append(TextCodec::gb(grid));
    }
    // The line helper appends to text, so it has to be emptied first or the leading fields would
    // be sent again after the grid.
    text.clear();
    for (const auto& f : m_trailing)
        line(f.first, f.second);
    out.append(TextCodec::gb(text));
    return out;
}

} // namespace tradesim
