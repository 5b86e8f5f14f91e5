// Tables through the gestures: grouped sections with header views, scrolling
// and reuse, selection, accessories, and editing (delete, insert, move).
#include "Kit2Fixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Sections of text rows; records what the table asks and tells.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Indexed as data[section][row]. The callbacks read it without a range check, so a change in
    // its size needs a reloadData before the table asks for rows that are gone.
    std::vector<std::vector<std::string>> data;
    // cellsMade counts new cells and cellRequests counts the times the table asked for one; the
    // difference between them is reuse.
    int cellsMade = 0;
    int cellRequests = 0;
    std::vector<IndexPath> selected, accessory;
    std::vector<std::pair<TableViewCellEditingStyle, IndexPath>> commits;
    std::vector<std::pair<IndexPath, IndexPath>> moves;
    // Holds the source and the place the table proposed, before the hook corrects it. The place
    // finally used is in moves.
    std::vector<std::pair<IndexPath, IndexPath>> targetAsks;
    int headerTaps = 0;
    // Switches the header height and the header view together, so that the table never gets one
    // without the other.
    bool headerViews = false;
    bool movable = false;
    // The last row of each section is an "add" row (insert style), the others delete.
    bool addRows = false;
    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;

    int numberOfSectionsInTableView(TableView&) override { return int(data.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(data[std::size_t(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        ++cellRequests;
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        // A reused cell still carries the text and accessory of its former row, so both are set on
        // each request.
        cell->textLabel().setText(data[std::size_t(ip.section)][std::size_t(ip.row)]);
        cell->setAccessoryType(accessoryType);
        return cell;
    }
    std::string titleForHeaderInSection(TableView&, int s) override { return "组" + std::to_string(s); }
    bool canMoveRowAtIndexPath(TableView&, const IndexPath& ip) override { return movable && !isAddRow(ip); }
    void commitEditingStyle(TableView&, TableViewCellEditingStyle st, const IndexPath& ip) override {
        // The edit is recorded but not carried out: data keeps its rows, and later steps in the
        // delete test can go on using the same index paths.
        commits.emplace_back(st, ip);
    }
    void moveRowAtIndexPath(TableView&, const IndexPath& from, const IndexPath& to) override {
        moves.emplace_back(from, to);
        auto v = data[std::size_t(from.section)][std::size_t(from.row)];
        // The row is taken out before it is put back, so the target index counts the rows without
        // it. Moving 0 to 2 in {A, B, C, add} leaves {B, C, add} and then gives {B, C, A, add}.
        data[std::size_t(from.section)].erase(data[std::size_t(from.section)].begin() + from.row);
        data[std::size_t(to.section)].insert(data[std::size_t(to.section)].begin() + to.row, v);
    }

    // -1 leaves the height to the table; in the plain test the first row then starts at y 22.
    float heightForHeaderInSection(TableView&, int) override { return headerViews ? 34 : -1; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override {
        if (!headerViews)
            return nullptr;
        auto v = std::make_shared<View>(Rect(0, 0, 320, 34));
        auto b = std::make_shared<Button>(Rect(220, 2, 90, 30), ButtonType::RoundedRect);
        b->setTitle("默认" + std::to_string(s));
        // The handler captures this, so the button may be tapped only while this object is alive.
        b->addTarget(ControlEventTouchUpInside, [this](Control&, const Event*) { ++headerTaps; });
        v->addSubview(b);
        return v;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath& ip) override { accessory.push_back(ip); }
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        return isAddRow(ip) ? TableViewCellEditingStyle::Insert : TableViewCellEditingStyle::Delete;
    }
    // Rows stay in their own section, above its add row.
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView&, const IndexPath& src, const IndexPath& p) override {
        targetAsks.emplace_back(src, p);
        // A drop in an earlier section goes to the first row of the row's own section, and one in
        // a later section to the last movable place. Within the section the row is capped at that
        // same place.
        if (p.section != src.section)
            return IndexPath(src.section, p.section < src.section ? 0 : lastMovable(src.section));
        return IndexPath(src.section, std::min(p.row, lastMovable(src.section)));
    }

    bool isAddRow(const IndexPath& ip) const {
        return addRows && ip.row == int(data[std::size_t(ip.section)].size()) - 1;
    }
    // With an add row, four rows give 2 as the last place a moved row can take; without one they
    // give 3.
    int lastMovable(int s) const { return int(data[std::size_t(s)].size()) - (addRows ? 2 : 1); }

    static std::vector<std::string> make(const std::string& prefix, int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back(prefix + std::to_string(i));
        return v;
    }
};

class TableViewTest : public Kit2Test {
protected:
    // Returns the table already displayed, because the tests ask for cells at once. Table and
    // delegate calls use rows by reference, so the caller keeps it alive for as long as it expects
    // answers.
    std::shared_ptr<TableView> table(TableViewStyle style, Rows& rows) {
        auto t = std::make_shared<TableView>(Rect(0, 0, 320, 416), style);
        t->setDataSource(&rows);
        t->setDelegate(&rows);
        auto root = screen();
        root->addSubview(t);
        display();
        return t;
    }
    // Centre of a row in window coordinates, as it lies now.
    Point rowCenter(TableView& t, const IndexPath& ip) {
        // A null target view means window coordinates. The result depends on the current scroll
        // offset, so it has to be worked out again after each scroll.
        Rect r = t.convertRectToView(t.rectForRowAtIndexPath(ip), nullptr);
        return Point(r.midX(), r.midY());
    }
    Point cellPoint(TableView& t, const IndexPath& ip, Point inCell) {
        auto c = t.cellForRowAtIndexPath(ip);
        // A row that is scrolled out of sight has no cell. The point returned then lies outside
        // the window, so a tap there hits no row.
        return c ? c->convertPointToView(inCell, nullptr) : Point(-1, -1);
    }
};

TEST_F(TableViewTest, GroupedHeaderViewsScrollReuseAndTap) {
    Rows rows;
    rows.headerViews = true;
    rows.data = {Rows::make("甲", 6), Rows::make("乙", 6), Rows::make("丙", 6)};
    auto t = table(TableViewStyle::Grouped, rows);

    // Grouped rows are inset 10 points; header 34 over each section.
    EXPECT_EQ(t->rectForRowAtIndexPath(IndexPath(0, 0)), Rect(10, 34, 300, 44));
    // One section takes 34 for the header, 6 * 44 for the rows and 10 below them, 308 in all, so
    // the content is 924 high.
    EXPECT_EQ(t->rectForHeaderInSection(1).y(), 34 + 6 * 44 + 10);
    EXPECT_FLOAT_EQ(t->contentSize().height, 3 * (34 + 6 * 44 + 10));
    // Only what shows has a cell.
    const int firstScreen = int(t->visibleCells().size());
    EXPECT_LT(firstScreen, 18);
    EXPECT_EQ(rows.cellsMade, firstScreen);

    // The header's button takes its tap; the table sees no selection.
    ASSERT_TRUE(findText("默认0"));
    // x 265 is the middle of the header's button, which spans 220 to 310. The table starts at
    // window y 20, and 17 is half the header's height.
    tap(Point(265, 20 + 17));
    EXPECT_EQ(rows.headerTaps, 1);
    EXPECT_TRUE(rows.selected.empty());

    // Scroll to the end by dragging: rows come into view, cells are reused.
    drag(Point(160, 400), Point(160, 60), 12);
    drag(Point(160, 400), Point(160, 60), 12);
    drag(Point(160, 400), Point(160, 60), 12);
    EXPECT_FLOAT_EQ(t->contentOffset().y, t->maxContentOffset().y);
    EXPECT_TRUE(rows.selected.empty()) << "a drag is not a tap";
    ASSERT_TRUE(t->cellForRowAtIndexPath(IndexPath(2, 5)));
    // Two spare cells are allowed, since rows cut off at the edges can make more of them visible
    // part way than at the start.
    EXPECT_LE(rows.cellsMade, firstScreen + 2);
    EXPECT_GT(rows.cellRequests, rows.cellsMade);
    ASSERT_TRUE(findText("丙5"));

    // A tap right after the scroll finds the row now under the finger.
    tap(rowCenter(*t, IndexPath(2, 4)));
    ASSERT_EQ(rows.selected.size(), 1u);
    EXPECT_EQ(rows.selected[0], IndexPath(2, 4));
    EXPECT_TRUE(t->cellForRowAtIndexPath(IndexPath(2, 4))->isSelected());
    // Choosing another row clears the first one; the table holds a single selection.
    tap(rowCenter(*t, IndexPath(2, 5)));
    EXPECT_FALSE(t->cellForRowAtIndexPath(IndexPath(2, 4))->isSelected());
    EXPECT_EQ(t->indexPathForSelectedRow(), IndexPath(2, 5));

    // The last header, scrolled into view, still takes its taps.
    Rect h = t->convertRectToView(t->rectForHeaderInSection(2), nullptr);
    // The header must lie below the table's top edge to be tapped. It starts at content y 616, and
    // with the offset at 508 that is window y 128.
    if (h.minY() > 20) {
        tap(Point(265, h.midY()));
        EXPECT_EQ(rows.headerTaps, 2);
    }
    snapshot("kit2_table_grouped_scrolled");
}

TEST_F(TableViewTest, PlainTitlesAccessoriesAndReload) {
    Rows rows;
    rows.data = {Rows::make("行", 3), Rows::make("列", 2)};
    rows.accessoryType = TableViewCellAccessoryType::DetailDisclosureButton;
    auto t = table(TableViewStyle::Plain, rows);
    EXPECT_EQ(t->rectForRowAtIndexPath(IndexPath(0, 0)), Rect(0, 22, 320, 44));
    EXPECT_TRUE(findText("组1"));

    // The detail button reports the accessory, not a selection.
    auto cell = t->cellForRowAtIndexPath(IndexPath(0, 1));
    Rect a = cell->accessoryRect();
    // accessoryRect is in the cell's own coordinates, while tap takes a window point.
    tap(cell->convertPointToView(Point(a.midX(), a.midY()), nullptr));
    EXPECT_EQ(rows.accessory, std::vector<IndexPath>{IndexPath(0, 1)});
    EXPECT_TRUE(rows.selected.empty());
    // x 40 is over the text, well away from the detail button at the right.
    tap(cellPoint(*t, IndexPath(1, 0), Point(40, 22)));
    EXPECT_EQ(rows.selected, std::vector<IndexPath>{IndexPath(1, 0)});

    // reloadData asks again and forgets the selection.
    rows.data[1].push_back("新行");
    // The table keeps the row counts it was given, so the new row is unknown to it until the
    // reload.
    t->reloadData();
    EXPECT_EQ(t->numberOfRowsInSection(1), 3);
    EXPECT_FALSE(t->indexPathForSelectedRow());
    EXPECT_TRUE(findText("新行"));

    // Selection style none: the row is chosen but not painted.
    t->cellForRowAtIndexPath(IndexPath(0, 0))->setSelectionStyle(TableViewCellSelectionStyle::None);
    t->selectRowAtIndexPath(IndexPath(0, 0), false, TableViewScrollPosition::None);
    EXPECT_FALSE(t->cellForRowAtIndexPath(IndexPath(0, 0))->textLabel().isHighlighted());
    t->selectRowAtIndexPath(IndexPath(0, 2), false, TableViewScrollPosition::None);
    EXPECT_TRUE(t->cellForRowAtIndexPath(IndexPath(0, 2))->textLabel().isHighlighted());
}

TEST_F(TableViewTest, DeleteAndInsertCallTheDataSource) {
    Rows rows;
    rows.addRows = true;
    // The add rows are the last ones, index 2 in the first section and index 1 in the second.
    rows.data = {Rows::make("服务器", 3), Rows::make("端口", 2)};
    auto t = table(TableViewStyle::Grouped, rows);
    t->setEditing(true, false);
    auto c = t->cellForRowAtIndexPath(IndexPath(0, 1));
    ASSERT_EQ(c->editingStyle(), TableViewCellEditingStyle::Delete);
    Rect e = c->editingControlRect();

    // Minus, then the confirmation: one delete of that row.
    tap(c->convertPointToView(Point(e.midX(), e.midY()), nullptr));
    ASSERT_TRUE(c->showingDeleteConfirmation());
    // The minus alone commits nothing; it just opens the confirmation.
    EXPECT_TRUE(rows.commits.empty());
    EXPECT_TRUE(findText("删除"));
    Rect d = c->deleteConfirmationRect();
    tap(c->convertPointToView(Point(d.midX(), d.midY()), nullptr));
    ASSERT_EQ(rows.commits.size(), 1u);
    EXPECT_EQ(rows.commits[0].first, TableViewCellEditingStyle::Delete);
    EXPECT_EQ(rows.commits[0].second, IndexPath(0, 1));

    // A confirmation withdrawn by a tap elsewhere deletes nothing.
    tap(c->convertPointToView(Point(e.midX(), e.midY()), nullptr));
    ASSERT_TRUE(c->showingDeleteConfirmation());
    // This tap is spent on closing the confirmation and does not select the row it lands on.
    tap(rowCenter(*t, IndexPath(1, 0)));
    EXPECT_FALSE(c->showingDeleteConfirmation());
    EXPECT_EQ(rows.commits.size(), 1u);
    EXPECT_TRUE(rows.selected.empty()) << "no selection while editing unless allowed";

    // The add row inserts at once.
    auto add = t->cellForRowAtIndexPath(IndexPath(1, 1));
    ASSERT_EQ(add->editingStyle(), TableViewCellEditingStyle::Insert);
    Rect ae = add->editingControlRect();
    tap(add->convertPointToView(Point(ae.midX(), ae.midY()), nullptr));
    ASSERT_EQ(rows.commits.size(), 2u);
    EXPECT_EQ(rows.commits[1], std::make_pair(TableViewCellEditingStyle::Insert, IndexPath(1, 1)));

    // Selection during editing when allowed.
    t->setAllowsSelectionDuringEditing(true);
    // x 120 is over the row's text, clear of the insert control, so the tap counts as a selection
    // and not as another insert.
    tap(cellPoint(*t, IndexPath(1, 1), Point(120, 22)));
    EXPECT_EQ(rows.selected, std::vector<IndexPath>{IndexPath(1, 1)});
}

TEST_F(TableViewTest, MoveAsksTheTargetHookAndMovesTheData) {
    Rows rows;
    rows.addRows = true;
    rows.movable = true;
    rows.data = {{"A", "B", "C", "添加"}, {"p0", "p1", "添加"}};
    auto t = table(TableViewStyle::Plain, rows);
    t->setEditing(true, false);
    // canMoveRowAtIndexPath refuses the add row, so it gets no grip.
    EXPECT_FALSE(t->cellForRowAtIndexPath(IndexPath(0, 3))->showsReorderControl());
    // Looks the cell up anew on each call, because after a move another row sits at the same index
    // path.
    auto grip = [&](const IndexPath& ip) {
        auto c = t->cellForRowAtIndexPath(ip);
        Rect r = c->reorderControlRect();
        return c->convertPointToView(Point(r.midX(), r.midY()), nullptr);
    };

    // A onto C's place: moved, the table did not scroll.
    Point from = grip(IndexPath(0, 0));
    // x stays on the grip and just y changes, so the drag follows the column of grips.
    drag(from, Point(from.x, rowCenter(*t, IndexPath(0, 2)).y), 8);
    EXPECT_FLOAT_EQ(t->contentOffset().y, 0);
    ASSERT_EQ(rows.moves.size(), 1u);
    EXPECT_EQ(rows.moves[0], std::make_pair(IndexPath(0, 0), IndexPath(0, 2)));
    EXPECT_EQ(rows.data[0], (std::vector<std::string>{"B", "C", "A", "添加"}));
    EXPECT_TRUE(findText("A"));

    // Dropped below the add row: the hook keeps it above.
    from = grip(IndexPath(0, 0));
    // The table proposes row 3, and the hook lowers it to min(3, 2) = 2. B leaves the top of {B,
    // C, A, add} and lands just above the add row.
    drag(from, Point(from.x, rowCenter(*t, IndexPath(0, 3)).y + 10), 8);
    ASSERT_EQ(rows.moves.size(), 2u);
    EXPECT_EQ(rows.targetAsks.back().second, IndexPath(0, 3));
    EXPECT_EQ(rows.moves[1].second, IndexPath(0, 2));
    EXPECT_EQ(rows.data[0], (std::vector<std::string>{"C", "A", "B", "添加"}));

    // Dropped in another section: sent back to its own; a drop where it started moves nothing.
    from = grip(IndexPath(1, 1));
    // Section 0 comes before section 1, so the hook answers with row 0 of section 1 and p1 ends up
    // above p0.
    drag(from, Point(from.x, rowCenter(*t, IndexPath(0, 1)).y), 8);
    EXPECT_EQ(rows.targetAsks.back().second.section, 0);
    EXPECT_EQ(rows.moves.back(), std::make_pair(IndexPath(1, 1), IndexPath(1, 0)));
    std::size_t n = rows.moves.size();
    from = grip(IndexPath(1, 0));
    // Five points is far less than a row's height, so source and target are the same row and the
    // data source is not asked to move anything.
    drag(from, Point(from.x, from.y + 5), 3);
    EXPECT_EQ(rows.moves.size(), n);
}

TEST_F(TableViewTest, DelegateGoneBeforeTheTapIsNotCalled) {
    auto rows = std::make_unique<Rows>();
    rows->data = {Rows::make("x", 2)};
    auto t = table(TableViewStyle::Plain, *rows);
    // Worked out while the data source is still there, so the tap surely lands on a real row.
    Point p = rowCenter(*t, IndexPath(0, 0));
    // Rows is both data source and delegate, so the table loses the two at once.
    rows.reset();
    tap(p); // a screen popped while its table lives on
    // The table answers from the counts it already has. The reload asks again, finds no data
    // source and drops to zero sections.
    EXPECT_EQ(t->numberOfSections(), 1);
    t->reloadData();
    EXPECT_EQ(t->numberOfSections(), 0);
}

} // namespace
