#pragma once
// The drawn query grid as data: how an answer splits into the fixed first
// column and the scrolling columns, and what each of the two parts draws
// (filled rectangles and texts with their colours) for a skin. The views
// only paint what these functions answer, so tests and fuzzers read the
// layout without a screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace searchgrid {

inline constexpr float kRowHeight = 34;
inline constexpr int kRows = 11;          // the title row and one page of ten
inline constexpr float kFirstColWidth = 78;
inline constexpr float kScrollWidth = 242;
inline constexpr float kPartHeight = 373;
inline constexpr int kMaxScrollCols = 20; // the rest stays in the row detail page

struct Split {
    std::vector<std::string> firstCol;                // title f, then cell f of each row
    std::vector<std::vector<std::string>> scrollRows; // titles without f, then the rows
};

// Every row padded with " " or cut to the number of titles, empty cells as
// " ": the rows the screen acts on are the rows it draws.
void NormalizeRows(std::vector<std::vector<std::string>>& rows, std::size_t nTitles);

// The split of titles and (normalised) rows: the first column shows column
// drawFirstCol (0 when outside the titles), the scrolling part every other
// column except notDrawIndex. Nothing without titles or rows.
std::optional<Split> SplitRows(const std::vector<std::string>& titles,
                               const std::vector<std::vector<std::string>>& rows, int32_t drawFirstCol,
                               int32_t notDrawIndex);

// Content width of n scrolling columns, before the one extra point.
int32_t GetMaxWidth(int32_t n);
// Columns drawn (from row 0: 3 when there is none, at most 20) and their width.
int32_t ColumnCount(const std::vector<std::vector<std::string>>& rows);
float ColumnWidth(int32_t nCols);

struct Fill {
    gfx::Rect rect;
    uint32_t color; // 0xRRGGBB
};
struct Cell {
    gfx::Rect rect;
    std::string text;
    uint32_t color;
};
struct PartLayout {
    std::vector<Fill> fills; // in painting order: backgrounds, selection, lines
    std::vector<Cell> cells;
};

// The fixed column with its texts; selected row numbers (0 ignored).
PartLayout LayoutFirstColumn(const std::vector<std::string>& texts, const std::vector<int32_t>& selected, bool black);
// The scrolling part with its rows (row 0 the titles).
PartLayout LayoutScrollPart(const std::vector<std::vector<std::string>>& rows, const std::vector<int32_t>& selected,
                            bool black);

// The data row a touch at height y hits: k with 34k < y < 34(k+1), 1 <= k <
// rowCount; 0 for none (boundaries and the title row hit nothing).
int32_t HitRow(float y, int32_t rowCount);

} // namespace searchgrid
