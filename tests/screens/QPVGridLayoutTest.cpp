/*
 * Checks the arithmetic of the trade grid without drawing it. Rows of text are evened out and
 * split into a fixed first column and a scrolling part, which the layout functions turn into lists
 * of coloured rectangles and text cells. The hit test maps a height back to a row. These steps
 * share one numbering, in which row 0 is the title row and data starts at 1, and one row height of
 * 34.
 */
#include "screens/trade/QPVGridLayout.h"

#include <gtest/gtest.h>

using namespace searchgrid;

namespace {

// Each title carries its column number, so a test can tell which column ended up where.
std::vector<std::string> titles(int n) {
    std::vector<std::string> t;
    for (int i = 0; i < n; ++i)
        t.push_back("T" + std::to_string(i));
    return t;
}

} // namespace

TEST(QPVGridLayoutTest, SplitAndContentWidth) {
    struct Case {
        int nTitles;
        int drawFirstCol;
        int notDraw;
        std::string firstTitle;
        std::size_t scrollCols;
        int width; // content width: GetMaxWidth(T - 1) + 1
    };
    // A first column outside the titles, such as 9 or -3 of 5, falls back to column 0. With
    // notDraw 3, five columns leave 5 - 1 - 1 = 3 to scroll, yet the width stays 4 * 84 + 1 = 337,
    // because it is worked out from the title count alone.
    const Case cases[] = {
        {5, 2, -1, "T2", 4, 337}, {2, 0, -1, "T0", 1, 242}, {3, 0, -1, "T0", 2, 243},
        {5, 9, -1, "T0", 4, 337}, {5, -3, -1, "T0", 4, 337}, {5, 0, 3, "T0", 3, 337},
    };
    for (const auto& c : cases) {
        const auto t = titles(c.nTitles);
        std::vector<std::vector<std::string>> rows{t};
        for (auto& cell : rows[0])
            cell = "v" + cell.substr(1);
        auto s = SplitRows(t, rows, c.drawFirstCol, c.notDraw);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->firstCol.front(), c.firstTitle) << c.nTitles << "/" << c.drawFirstCol;
        EXPECT_EQ(s->firstCol.back(), "v" + c.firstTitle.substr(1));
        EXPECT_EQ(s->scrollRows.front().size(), c.scrollCols);
        EXPECT_EQ(GetMaxWidth(c.nTitles - 1) + 1, c.width);
    }
    // No titles or no rows gives no result at all, so callers must test it before use.
    EXPECT_FALSE(SplitRows({}, {{"a"}}, 0, -1));
    EXPECT_FALSE(SplitRows({"a"}, {}, 0, -1));
}

TEST(QPVGridLayoutTest, RaggedRowsAreDrawnAsTheyAreActedOn) {
    std::vector<std::vector<std::string>> rows{{"a", ""}, {"a", "b", "c", "d"}, {}};
    // Short rows are padded with a single space and long ones cut to three cells, so every row has
    // a cell for each title.
    NormalizeRows(rows, 3);
    const std::vector<std::vector<std::string>> want{{"a", " ", " "}, {"a", "b", "c"}, {" ", " ", " "}};
    EXPECT_EQ(rows, want);
    auto s = SplitRows({"x", "", "z"}, rows, 0, -1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->scrollRows[0], (std::vector<std::string>{" ", "z"})); // an empty title shows as a space
    // The titles take index 0 of the split, so the second data row is found at index 2.
    EXPECT_EQ(s->scrollRows[2], (std::vector<std::string>{"b", "c"}));
}

TEST(QPVGridLayoutTest, AtMostTwentyScrollingColumnsEachWithBackgroundAndLines) {
    std::vector<std::vector<std::string>> rows(2, std::vector<std::string>(25, "x"));
    EXPECT_EQ(ColumnCount(rows), 20);
    EXPECT_EQ(GetMaxWidth(24), 20 * 84);
    const PartLayout l = LayoutScrollPart(rows, {1}, true);
    EXPECT_EQ(l.fills[0].rect.width(), 20 * 84);
    EXPECT_EQ(l.cells.size(), 2u * 20u); // nothing drawn past the coloured area
    int columnLines = 0;
    // Column lines are recognised by their width of 0.5: one for each of the 20 columns and one
    // more to close the last.
    for (const auto& f : l.fills)
        columnLines += f.rect.width() == 0.5f;
    EXPECT_EQ(columnLines, 21);
    // Few columns are widened to fill the part: one takes 241 and two take 121 each, against 84
    // when there are many.
    EXPECT_EQ(ColumnWidth(1), 241);
    EXPECT_EQ(ColumnWidth(2), 121);
    // With no rows at all the count falls back to 3, not 0.
    EXPECT_EQ(ColumnCount({}), 3);
}

TEST(QPVGridLayoutTest, SkinsAndSelection) {
    const std::vector<std::vector<std::string>> rows{{"t0", "t1"}, {"a", "b"}, {"c", "d"}};
    for (bool black : {true, false}) {
        const PartLayout l = LayoutScrollPart(rows, {2}, black);
        EXPECT_EQ(l.fills[0].color, black ? 0x1F1F1Fu : 0xECECECu);
        EXPECT_EQ(l.fills[2].color, black ? 0x555555u : 0xC2C2C2u);
        // Selected row 2 starts at 2 * 34 = 68, counting the title row.
        EXPECT_EQ(l.fills[2].rect.y(), 68);
        EXPECT_EQ(l.cells[1].color, black ? 0xCCCCCCu : 0x383838u); // title row, odd column
        // Cells are listed row by row, so with two columns index 3 is row 1, column 1.
        EXPECT_EQ(l.cells[3].color, black ? 0xFF0000u : 0x850C04u); // data, odd column
        const PartLayout f = LayoutFirstColumn({"t", "a"}, {}, black);
        EXPECT_EQ(f.fills[1].rect, ui::Rect(0, 34, 77, 34)); // empty selection: the first row
        EXPECT_EQ(f.cells[0].color, black ? 0xFED000u : 0x383838u);
    }
    // A lone title row has no selection to draw.
    EXPECT_EQ(LayoutFirstColumn({"t"}, {1}, true).fills[1].rect.height(), 1);
}

TEST(QPVGridLayoutTest, StrictHitTest) {
    struct Case {
        float y;
        int rows;
        int want;
    };
    // A height exactly on a row edge belongs to no row: 34 and 68 give 0, while 35 gives row 1.
    // The title row, negative heights and anything below the last row also give 0; with 3 rows the
    // grid ends at 102, so 101 is row 2 and 120 is nothing.
    const Case cases[] = {{34, 11, 0}, {35, 11, 1}, {20, 11, 0}, {68, 11, 0}, {69.9f, 11, 2},
                          {120, 3, 0}, {101, 3, 2}, {380, 11, 0}, {-5, 11, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HitRow(c.y, c.rows), c.want) << c.y;
}
