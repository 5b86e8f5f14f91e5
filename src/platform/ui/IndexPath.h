#pragma once
#include <compare>

namespace ui {

// A row of a table (or a row of a picker column): section and row.
struct IndexPath {
    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int section_, int row_) : section(section_), row(row_) {}
    static constexpr IndexPath forRow(int row, int section) { return {section, row}; }

    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

} // namespace ui
