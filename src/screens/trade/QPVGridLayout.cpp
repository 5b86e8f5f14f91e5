/*
 * Computes rectangles, texts and colours for a table drawn in two halves, with row 0 holding the
 * titles. SplitRows separates one column from the rest, LayoutFirstColumn and LayoutScrollPart lay
 * out the two halves, and HitRow maps a touch back to a row. Both layouts and HitRow rely on the
 * same 34-point row pitch and the same row limit, so a change to one has to be made in the others
 * or the halves and touches stop lining up.
 */
#include "screens/trade/QPVGridLayout.h"

#include <algorithm>
#include <cmath>

namespace searchgrid {

namespace {

// evenText and oddText alternate by scrolling column, not by row.
struct Skin {
    uint32_t firstBg, firstText, titleBg, dataBg, rowLine, colLine, selected, evenText, oddText;
};
constexpr Skin kBlack{0x2B2B2B, 0xFED000, 0x1F1F1F, 0x000000, 0x353535, 0x353535, 0x555555, 0xCCCCCC, 0xFF0000};
constexpr Skin kWhite{0xF3F3F3, 0x383838, 0xECECEC, 0xF3F3F3, 0xD6D6D6, 0xA4A4A4, 0xC2C2C2, 0x383838, 0x850C04};

// Returns a reference to the argument or to the static space, so the argument has to outlive the
// use of the result.
const std::string& orSpace(const std::string& s) {
    static const std::string space = " ";
    return s.empty() ? space : s;
}

// An empty selection is the first data row.
std::vector<int32_t> selection(const std::vector<int32_t>& selected) {
    return selected.empty() ? std::vector<int32_t>{1} : selected;
}

} // namespace

void NormalizeRows(std::vector<std::vector<std::string>>& rows, std::size_t nTitles) {
    for (auto& row : rows) {
        row.resize(nTitles, " ");
        for (auto& cell : row)
            if (cell.empty())
                cell = " ";
    }
}

std::optional<Split> SplitRows(const std::vector<std::string>& titles,
                               const std::vector<std::vector<std::string>>& rows, int32_t drawFirstCol,
                               int32_t notDrawIndex) {
    if (titles.empty() || rows.empty())
        return std::nullopt;
    const auto nTitles = static_cast<int32_t>(titles.size());
    // With 5 titles, drawFirstCol 2 and notDrawIndex 4, the fixed part gets column 2 and the
    // scrolling part columns 0, 1 and 3. A notDrawIndex outside the titles, such as -1, leaves
    // nothing out.
    const int32_t f = drawFirstCol < 0 || drawFirstCol >= nTitles ? 0 : drawFirstCol;
    Split s;
    auto scrolled = [&](const std::vector<std::string>& row) {
        std::vector<std::string> out;
        // The loop runs over the titles, not the row, so a short row is filled with " " and each
        // scrolled row is as long as the scrolled titles.
        for (int32_t j = 0; j < nTitles; ++j)
            if (j != f && j != notDrawIndex)
                out.push_back(j < static_cast<int32_t>(row.size()) ? orSpace(row[static_cast<std::size_t>(j)]) : " ");
        return out;
    };
    s.firstCol.push_back(orSpace(titles[static_cast<std::size_t>(f)]));
    s.scrollRows.push_back(scrolled(titles));
    for (const auto& row : rows) {
        s.firstCol.push_back(f < static_cast<int32_t>(row.size()) ? orSpace(row[static_cast<std::size_t>(f)]) : " ");
        s.scrollRows.push_back(scrolled(row));
    }
    return s;
}

// Three columns give 3 * 84 = 252, and 25 are capped at 20 * 84 = 1680. Zero or less gives the
// width of three columns, matching the fallback in ColumnCount.
int32_t GetMaxWidth(int32_t n) {
    if (n <= 0)
        return 252;
    if (n == 1)
        return 241;
    if (n == 2)
        return 242;
    return 84 * std::min(n, kMaxScrollCols);
}

int32_t ColumnCount(const std::vector<std::vector<std::string>>& rows) {
    if (rows.empty() || rows.front().empty())
        return 3;
    return std::min(static_cast<int32_t>(rows.front().size()), kMaxScrollCols);
}

float ColumnWidth(int32_t nCols) { return nCols == 1 ? 241.f : nCols == 2 ? 121.f : 84.f; }

PartLayout LayoutFirstColumn(const std::vector<std::string>& texts, const std::vector<int32_t>& selected, bool black) {
    const Skin& k = black ? kBlack : kWhite;
    PartLayout out;
    const float h = kRowHeight * kRows;
    // Fills paint in the order they are pushed: the selection covers the background, and the lines
    // come last so that the selection does not hide them.
    out.fills.push_back({{0, 0, kFirstColWidth, h}, k.firstBg});
    // Without a data row below the title nothing is highlighted, not even the default row 1.
    if (texts.size() >= 2)
        for (int32_t r : selection(selected))
            if (r > 0 && r < kRows)
                out.fills.push_back({{0, kRowHeight * static_cast<float>(r), kFirstColWidth - 1, kRowHeight}, k.selected});
    out.fills.push_back({{0, 0, kFirstColWidth, 1}, k.rowLine});
    // The line takes the last point of its row: y 33 for row 0, y 373 for row 10.
    for (int r = 0; r < kRows; ++r)
        out.fills.push_back({{0, 33 + kRowHeight * static_cast<float>(r), kFirstColWidth, 1}, k.rowLine});
    out.fills.push_back({{0, 0, 1, h}, k.rowLine});
    out.fills.push_back({{kFirstColWidth - 1, 0, 1, h}, k.rowLine});
    const std::size_t n = std::min<std::size_t>(texts.size(), kRows);
    for (std::size_t i = 0; i < n; ++i)
        out.cells.push_back({{0, kRowHeight * static_cast<float>(i), kFirstColWidth, kRowHeight}, texts[i], k.firstText});
    return out;
}

PartLayout LayoutScrollPart(const std::vector<std::vector<std::string>>& rows, const std::vector<int32_t>& selected,
                            bool black) {
    const Skin& k = black ? kBlack : kWhite;
    PartLayout out;
    const int32_t c = ColumnCount(rows);
    const float w = ColumnWidth(c);
    const float width = w * static_cast<float>(c);
    out.fills.push_back({{0, 0, width, kRowHeight}, k.titleBg});
    out.fills.push_back({{0, kRowHeight, width, kRowHeight * (kRows - 1)}, k.dataBg});
    if (rows.size() >= 2)
        for (int32_t r : selection(selected))
            if (r > 0 && r < kRows)
                out.fills.push_back({{0, kRowHeight * static_cast<float>(r), width, kRowHeight}, k.selected});
    for (int r = 0; r < kRows; ++r)
        out.fills.push_back({{0, 33 + kRowHeight * static_cast<float>(r), width, 1}, k.rowLine});
    // One line more than there are columns: j = 0 is the left edge and j = c the right edge.
    for (int32_t j = 0; j <= c; ++j)
        out.fills.push_back({{w * static_cast<float>(j), 0, 0.5f, kRowHeight * kRows}, k.colLine});
    const std::size_t n = std::min<std::size_t>(rows.size(), kRows);
    for (std::size_t i = 0; i < n; ++i) {
        // Columns past the coloured area would only be drawn over nothing.
        const std::size_t cols = std::min<std::size_t>(rows[i].size(), static_cast<std::size_t>(c));
        for (std::size_t j = 0; j < cols; ++j) {
            // Titles use evenText throughout. In data rows column 0 gets evenText, column 1
            // oddText, and so on, counted after the split.
            const uint32_t color = i == 0 || j % 2 == 0 ? k.evenText : k.oddText;
            out.cells.push_back({{w * static_cast<float>(j), kRowHeight * static_cast<float>(i), w, kRowHeight},
                                 rows[i][j], color});
        }
    }
    return out;
}

int32_t HitRow(float y, int32_t rowCount) {
    // The fraction is cut off before the comparison, so a boundary is a full point wide: 34.9
    // becomes 34 and hits nothing, 35 hits row 1, 68.5 hits nothing. rowCount includes the title
    // row.
    const auto iy = static_cast<int32_t>(y);
    for (int32_t k = 1; k < rowCount && k < kRows; ++k)
        if (34 * k < iy && iy < 34 * (k + 1))
            return k;
    return 0;
}

} // namespace searchgrid
