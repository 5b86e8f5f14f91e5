#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tradesim {

// One trading reply: KEY=VALUE lines, then at most one grid between
// "<GRID0>" and "</GRID0>", then trailing lines. Texts are UTF-8 here and
// GB18030 on the wire.
class Reply {
public:
    using Row = std::vector<std::string>;

    Reply() = default;
    Reply(std::string action, std::string iphoneKey);

    // The fields every reply starts with.
    std::string action;
    std::string iphoneKey;
    bool withAction = true;
    bool withIphoneKey = true;
    bool withErrorMessage = true;
    long errorNo = 0;
    std::string errorMessage;

    // Further fields before the grid, in order; a key set twice keeps its
    // first place and takes the new value.
    Reply& set(std::string_view key, std::string_view value);
    Reply& set(std::string_view key, long long value);
    Reply& setTrailing(std::string_view key, std::string_view value);
    const std::string* field(std::string_view key) const;

    // Text grid rows in order (row 0 the titles where the action has them).
    Reply& addRow(Row row);
    const std::vector<Row>& rows() const { return m_rows; }
    bool hasGrid() const { return m_grid || !m_rows.empty(); }
    // Sends the grid tags even without rows (an empty result).
    Reply& emptyGrid() {
        m_grid = true;
        return *this;
    }

    // A binary grid: the raw bytes sit directly between the tags, followed by
    // exactly one separator byte.
    Reply& setBinaryGrid(std::string bytes);
    const std::string& binaryGrid() const { return m_binary; }

    // A grid that is one text (an article): it stands between the tags as it
    // is, its line breaks included.
    Reply& setGridText(std::string text);

    Reply& fail(long error, std::string_view message);

    // For the fault script: fields taken out, rows and binary grids damaged.
    void removeField(std::string_view key);
    void removeFieldsEndingWith(std::string_view suffix);
    std::vector<Row>& mutableRows() { return m_rows; }
    bool isBinary() const { return m_isBinary; }
    std::string& mutableBinary() { return m_binary; }
    bool failed() const { return errorNo < 0; }

    // The wire text (GB18030).
    std::string encode() const;

    // Makes a value or cell safe for the line format: CR, LF and NUL become
    // blanks; in cells "|" too.
    static std::string cleanValue(std::string_view v);
    static std::string cleanCell(std::string_view v);

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
    std::vector<std::pair<std::string, std::string>> m_trailing;
    std::vector<Row> m_rows;
    bool m_grid = false;
    std::string m_binary;
    bool m_isBinary = false;
    std::string m_text;
    bool m_isText = false;
};

} // namespace tradesim
