/*
 * Lays out a scrolling table from a data source and a delegate, holds cells for the rows that
 * cross the bounds, and turns touches into selection, editing and reordering. Setters that change
 * the layout mark the table for reload; ensureLoaded later runs reloadData, which measures with
 * buildGeometry and places views with tile. The content coordinates kept in m_sections serve
 * queries, touches, drawing and scrolling alike, so a changed table must be measured again before
 * they are read. touchesBegan stores the kind and row of a touch, and the later touch methods act
 * on them. Callbacks can re-enter or release the table, hence m_tiling and the local strong
 * references.
 */
#include "platform/ui/TableView.h"

#include "platform/gfx/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiDraw_p.h"

#include <algorithm>
#include <set>

namespace ui {

namespace {
// Applied on both sides: a grouped table 320 wide has rows 300 wide.
constexpr float kGroupInset = 10;
constexpr float kGroupRadius = 9;
// Counted per reuse identifier, not for the whole table; recycle drops cells beyond it.
constexpr std::size_t kPoolLimit = 32;

// The header of a section that has a title and no view of its own.
std::shared_ptr<View> makeTitleHeader(const std::string& title, bool grouped) {
    // 320 is only a starting width. tile gives the header its real width and height each time it
    // comes into view.
    auto header = std::make_shared<View>(Rect(0, 0, 320, grouped ? 36 : 22));
    header->setOpaque(false);
    auto label = std::make_shared<Label>();
    label->setText(title);
    if (grouped) {
        label->setFont(gfx::Font::boldSystemFont(17));
        label->setTextColor(gfx::Color(0.30f, 0.34f, 0.42f));
        label->setShadowColor(gfx::Color::white());
        label->setShadowOffset(Size(0, 1));
        label->setFrame(Rect(19, 6, 282, 30));
    } else {
        header->setBackgroundColor(gfx::Color(0.58f, 0.63f, 0.69f, 0.9f));
        label->setFont(gfx::Font::boldSystemFont(18));
        label->setTextColor(gfx::Color::white());
        label->setShadowColor(gfx::Color(0, 0, 0, 0.4f));
        label->setFrame(Rect(12, 0, 296, 22));
    }
    // The label keeps its distance from the bottom when the header is taller than built: the first
    // grouped header is 46 high instead of 36, so the label moves from y 6 to y 16.
    label->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
    header->addSubview(label);
    return header;
}
} // namespace

// Defined here because TableView is only forward-declared where the delegate class is declared.
float TableViewDelegate::heightForRowAtIndexPath(TableView& table, const IndexPath&) { return table.rowHeight(); }

// Passes the scroll callbacks of the scroll view on to the table's delegate,
// while it lives.
class TableView::Forwarder : public ScrollViewDelegate {
public:
    explicit Forwarder(TableView& t) : m_table(t) {}
    void scrollViewDidScroll(ScrollView& sv) override {
        // The delegate is looked up on each call, so replacing it needs no new registration with
        // the scroll view.
        if (auto* d = m_table.delegate())
            d->scrollViewDidScroll(sv);
    }
    void scrollViewWillBeginDragging(ScrollView& sv) override {
        if (auto* d = m_table.delegate())
            d->scrollViewWillBeginDragging(sv);
    }
    void scrollViewDidEndDragging(ScrollView& sv, bool willDecelerate) override {
        if (auto* d = m_table.delegate())
            d->scrollViewDidEndDragging(sv, willDecelerate);
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& sv) override {
        if (auto* d = m_table.delegate())
            d->scrollViewDidEndScrollingAnimation(sv);
    }

private:
    // A plain reference is enough, as the table owns its forwarder.
    TableView& m_table;
};

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), m_style(style), m_forwarder(std::make_unique<Forwarder>(*this)) {
    // The qualified call is needed: TableView::setDelegate hides the scroll view's own and takes
    // the table's delegate, which the forwarder reaches instead.
    ScrollView::setDelegate(m_forwarder.get());
    setAlwaysBounceVertical(true);
    // Grouped tables use the header and footer heights as gaps between untitled sections: a footer
    // of 10 and a header of 10 put 20 points between two blocks.
    if (style == TableViewStyle::Grouped) {
        setBackgroundColor(groupTableViewBackgroundColor());
        m_headerHeight = 10;
        m_footerHeight = 10;
    } else {
        setBackgroundColor(gfx::Color::white());
    }
}

// Members are destroyed before the base class, so the scroll view must let go of the forwarder
// here or it would be left with a dangling pointer during its own destruction.
TableView::~TableView() { ScrollView::setDelegate(nullptr); }

gfx::Color TableView::groupTableViewBackgroundColor() { return gfx::Color(0.77f, 0.80f, 0.85f); }

// Asks the source nothing yet. The calls come with the next layout, or with the first query that
// goes through ensureLoaded.
void TableView::setDataSource(TableViewDataSource* ds) {
    m_dataSource = ds;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* d) {
    m_delegate = d;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setRowHeight(float h) {
    // Zero and negative heights fall back to 44.
    m_rowHeight = h > 0 ? h : 44;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(float h) {
    m_headerHeight = std::max(0.0f, h);
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(float h) {
    m_footerHeight = std::max(0.0f, h);
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle s) {
    m_separatorStyle = s;
    // Separators take no room in the layout, so a repaint is enough and no reload is marked.
    setNeedsDisplay();
}

void TableView::setSeparatorColor(const gfx::Color& c) {
    m_separatorColor = c;
    setNeedsDisplay();
}

void TableView::setTableHeaderView(const std::shared_ptr<View>& v) {
    // The parent check leaves the view alone if it has meanwhile been put somewhere else. The new
    // view is added by tile, not here.
    if (m_tableHeader && m_tableHeader->superview() == this)
        m_tableHeader->removeFromSuperview();
    m_tableHeader = v;
    m_needsReload = true;
    setNeedsLayout();
}

void TableView::setTableFooterView(const std::shared_ptr<View>& v) {
    if (m_tableFooter && m_tableFooter->superview() == this)
        m_tableFooter->removeFromSuperview();
    m_tableFooter = v;
    m_needsReload = true;
    setNeedsLayout();
}

// ---------------------------------------------------------------- loading

void TableView::ensureLoaded() {
    // There are two degrees of stale. A marked table reloads in full and loses its selection; one
    // that only changed width, say from 320 to 480, is measured again but keeps its selection and
    // the cells still in view.
    if (m_needsReload)
        reloadData();
    else if (bounds().size.width != m_geometryWidth) {
        buildGeometry();
        tile();
    }
}

// Returns the cells to the pool, forgets selection and pending confirmation, whose index paths may
// now mean other rows, then measures and tiles afresh.
void TableView::reloadData() {
    if (m_tiling) {
        // Asked from inside a cell request: done once the current pass is over.
        m_needsReload = true;
        return;
    }
    // Callbacks below may drop the last outside reference to the table; this one keeps it alive
    // until the method returns. It is null when no shared_ptr owns the table.
    std::shared_ptr<View> keep = weak_from_this().lock();
    // Cleared before any callback runs, so a query made from one does not start the reload again
    // through ensureLoaded.
    m_needsReload = false;
    auto cells = std::move(m_visible);
    // A moved-from map has unspecified contents, so it is emptied explicitly.
    m_visible.clear();
    for (auto& [ip, cell] : cells)
        recycle(cell);
    for (auto& s : m_sections) {
        for (auto* v : {&s.header, &s.footer})
            if (*v && (*v)->superview() == this)
                (*v)->removeFromSuperview();
    }
    m_selected.reset();
    m_confirming.reset();
    buildGeometry();
    tile();
    // A cell request during tile may have asked for a reload, which was only noted. One more pass
    // is made for it; a request during that pass stays noted until the next ensureLoaded, so a
    // source that asks every time cannot loop here.
    if (m_needsReload && !m_tiling) {
        m_needsReload = false;
        buildGeometry();
        tile();
    }
    setNeedsDisplay();
}

// Walks the content from top to bottom with a running y, asking for titles, views, counts and
// heights, and records where each part lies. It creates no cells.
void TableView::buildGeometry() {
    // The old sections are held in a local so that their header and footer views live until they
    // are detached.
    std::vector<Section> old = std::move(m_sections);
    m_sections.clear();
    for (auto& s : old)
        for (auto* v : {&s.header, &s.footer})
            if (*v && (*v)->superview() == this)
                (*v)->removeFromSuperview();
    // Recorded before calling out: a query from a callback then finds the width up to date and
    // does not begin a nested build. Such a query sees only the sections finished so far.
    m_geometryWidth = bounds().size.width;
    auto ds = m_dataSource.lock();
    auto dg = m_delegate.lock();
    const bool grouped = m_style == TableViewStyle::Grouped;
    // No data source, or a negative count, gives a table without sections.
    int n = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    float y = m_tableHeader ? m_tableHeader->frame().size.height : 0;
    for (int s = 0; s < n; ++s) {
        Section sec;
        sec.top = y;
        std::string title = ds->titleForHeaderInSection(*this, s);
        std::shared_ptr<View> own = dg ? dg->viewForHeaderInSection(*this, s) : nullptr;
        // A view from the delegate wins over a title; with neither, the header stays null but can
        // still have height.
        sec.header = own ? own : title.empty() ? nullptr : makeTitleHeader(title, grouped);
        float h = dg ? dg->heightForHeaderInSection(*this, s) : -1;
        // Zero is a real answer and is kept; only a negative height selects a default. In a
        // grouped table a titled header gets 46 in the first section and 36 in later ones; an
        // untitled plain section gets 0.
        if (h < 0) {
            if (own)
                h = own->frame().size.height > 0 ? own->frame().size.height : m_headerHeight;
            else if (!title.empty())
                h = grouped ? (s == 0 ? 46.0f : 36.0f) : m_headerHeight;
            else
                h = grouped ? m_headerHeight : 0;
        }
        sec.headerHeight = h;
        y += h;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            float rh = dg ? dg->heightForRowAtIndexPath(*this, IndexPath(s, r)) : m_rowHeight;
            if (rh < 0)
                rh = m_rowHeight;
            // With a header of 22 and three rows of 44, the tops are 22, 66 and 110 and the
            // section's rows end at 154.
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(rh);
            y += rh;
        }
        std::string footerTitle = ds->titleForFooterInSection(*this, s);
        std::shared_ptr<View> ownFooter = dg ? dg->viewForFooterInSection(*this, s) : nullptr;
        sec.footer = ownFooter ? ownFooter : footerTitle.empty() ? nullptr : makeTitleHeader(footerTitle, grouped);
        float fh = dg ? dg->heightForFooterInSection(*this, s) : -1;
        if (fh < 0) {
            if (ownFooter)
                fh = ownFooter->frame().size.height > 0 ? ownFooter->frame().size.height : m_footerHeight;
            else if (!footerTitle.empty())
                fh = grouped ? 36 : m_footerHeight;
            else
                fh = grouped ? m_footerHeight : 0;
        }
        sec.footerHeight = fh;
        y += fh;
        // The bottom includes the footer, so the footer's top is found as bottom minus
        // footerHeight. The next section starts at exactly this y.
        sec.bottom = y;
        m_sections.push_back(std::move(sec));
    }
    if (m_tableFooter)
        y += m_tableFooter->frame().size.height;
    // The table footer is counted last, and tile relies on that to place it against the end of the
    // content.
    m_contentHeight = y;
    setContentSize(Size(bounds().size.width, y));
}

float TableView::rowX() const { return m_style == TableViewStyle::Grouped ? kGroupInset : 0; }
float TableView::rowWidth() const {
    // The clamp keeps a grouped table narrower than its two insets from getting a negative width.
    return std::max(0.0f, bounds().size.width - (m_style == TableViewStyle::Grouped ? 2 * kGroupInset : 0));
}

// Brings the subviews in line with the geometry and the current bounds. Rows that already have a
// cell are only given their frame again, so repeated calls are cheap on the data source.
void TableView::tile() {
    if (m_tiling)
        return;
    // Calls below can lead back here through setBounds or a reload. While this is set, nested
    // tiling returns at once and reloadData only notes the request.
    m_tiling = true;
    std::shared_ptr<View> keep = weak_from_this().lock();
    Rect vis = bounds();
    float w = vis.size.width;
    // Both comparisons are strict, so parts that merely touch an edge do not count: with bounds
    // from 100 to 580, a row from 56 to 100 is out and one starting at 579 is in. Parts of zero
    // height are never shown.
    auto shows = [&](float top, float h) { return h > 0 && top + h > vis.minY() && top < vis.maxY(); };
    if (m_tableHeader) {
        Rect f = m_tableHeader->frame();
        // The view keeps its own height and takes the table's width. Unlike section headers, it
        // stays attached when scrolled out of view.
        m_tableHeader->setFrame(Rect(0, 0, w, f.size.height));
        if (m_tableHeader->superview() != this)
            addSubview(m_tableHeader);
    }
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        Section& sec = m_sections[s];
        auto place = [&](std::shared_ptr<View>& v, float top, float h) {
            if (!v)
                return;
            if (shows(top, h)) {
                v->setFrame(Rect(0, top, w, h));
                if (v->superview() != this)
                    addSubview(v);
            } else if (v->superview() == this) {
                // Only detached; the section still holds the view, so it can return on a later
                // scroll.
                v->removeFromSuperview();
            }
        };
        place(sec.header, sec.top, sec.headerHeight);
        place(sec.footer, sec.bottom - sec.footerHeight, sec.footerHeight);
    }
    std::set<IndexPath> needed;
    for (std::size_t s = 0; s < m_sections.size(); ++s)
        for (std::size_t r = 0; r < m_sections[s].rowTops.size(); ++r)
            if (shows(m_sections[s].rowTops[r], m_sections[s].rowHeights[r]))
                needed.insert(IndexPath(int(s), int(r)));
    // The dragged row must keep its cell even when its slot leaves the bounds, because the touch
    // methods find the cell through m_visible.
    const bool reordering = m_touch && m_touchKind == TouchKind::Reorder;
    // Cells that left go to the pool before new ones are requested, so the data source can dequeue
    // them in this same pass.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!needed.count(it->first) && !(reordering && it->first == m_touchRow)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    auto ds = m_dataSource.lock();
    for (const IndexPath& ip : needed) {
        if (m_visible.count(ip) || !ds)
            continue;
        std::shared_ptr<TableViewCell> cell = ds->cellForRowAtIndexPath(*this, ip);
        if (!cell)
            continue;
        // The source may hand over a cell that still sits in another view.
        if (cell->superview() && cell->superview() != this)
            cell->removeFromSuperview();
        // Index 0 puts the cell behind the subviews already there, such as section headers.
        insertSubview(cell, 0);
        // Registered before configure, whose questions to the source and delegate may make them
        // look the cell up.
        m_visible[ip] = cell;
        configure(*cell, ip);
    }
    // Kept cells are moved too, since the geometry may have changed under them. The dragged cell
    // stays where the finger holds it.
    for (auto& [ip, cell] : m_visible)
        if (!(reordering && ip == m_touchRow))
            cell->setFrame(rectForRowAtIndexPath(ip));
    if (m_tableFooter) {
        Rect f = m_tableFooter->frame();
        m_tableFooter->setFrame(Rect(0, m_contentHeight - f.size.height, w, f.size.height));
        if (m_tableFooter->superview() != this)
            addSubview(m_tableFooter);
    }
    m_tiling = false;
}

// Sets every state the table controls, even when it is off, because a reused cell still carries
// that of its former row. This is also how selection and editing reach rows that were out of view
// when they changed.
void TableView::configure(TableViewCell& cell, const IndexPath& ip) {
    cell.setFrame(rectForRowAtIndexPath(ip));
    int rows = numberOfRowsInSection(ip.section);
    // A section with a single row is both first and last.
    cell.setGroupPosition(m_style == TableViewStyle::Grouped, ip.row == 0, ip.row == rows - 1);
    cell.setEditingStyleInternal(m_editing ? editingStyleFor(ip) : TableViewCellEditingStyle::None);
    cell.setShowsReorderControl(m_editing && canMove(ip));
    cell.setEditing(m_editing, false);
    cell.setDeleteConfirmation(m_confirming && *m_confirming == ip);
    cell.setSelected(m_selected && *m_selected == ip, false);
    cell.setHighlighted(false, false);
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (cell->superview() == this)
        cell->removeFromSuperview();
    // Without an identifier the cell could not be asked for again, so it is only detached.
    if (cell->reuseIdentifier().empty())
        return;
    auto& pool = m_pool[cell->reuseIdentifier()];
    // The search keeps one cell from entering the pool twice and then being handed out for two
    // rows.
    if (pool.size() < kPoolLimit && std::find(pool.begin(), pool.end(), cell) == pool.end())
        pool.push_back(cell);
}

// Hands out the cell pooled last. Null means that none is waiting and the caller has to make one.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->second.empty())
        return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    // Runs when the cell is taken out, not when it is pooled, so pooled cells still hold their old
    // content.
    cell->prepareForReuse();
    return cell;
}

// Paths and animation are ignored here and in the next two methods. The counts are read anew
// during the call, so the data must already have changed, and the selection is lost.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>&, TableViewRowAnimation) { reloadData(); }

// ---------------------------------------------------------------- geometry

void TableView::setFrame(const Rect& frame) {
    ScrollView::setFrame(frame);
    // A marked table waits for its layout pass. Otherwise ensureLoaded handles a new width, and
    // tile is still needed for a new height, which can reveal rows.
    if (!m_needsReload && !m_tiling)
        ensureLoaded(), tile();
}

// While the width stays the same, ensureLoaded does nothing and tile asks only for rows without a
// cell.
void TableView::setBounds(const Rect& b) {
    ScrollView::setBounds(b);
    // Scrolling moves the bounds: rows that come into view get their cells now,
    // so that a touch right after a scroll finds them.
    if (!m_needsReload && !m_tiling)
        ensureLoaded(), tile();
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // Carries out the reload that the setters marked before calling setNeedsLayout.
    ensureLoaded();
    tile();
}

View* TableView::hitTest(Point p, const Event* event) {
    // Cells must exist before the subviews are searched, or a touch arriving before the first
    // layout would miss them.
    if (!isHidden() && acceptsTouches())
        ensureLoaded();
    return ScrollView::hitTest(p, event);
}

int TableView::numberOfSections() const {
    // Queries load on demand although they are const, so even this call can reach the data source
    // and delegate.
    const_cast<TableView*>(this)->ensureLoaded();
    return static_cast<int>(m_sections.size());
}

// Answers 0 for an unknown section; the range checks for rows elsewhere build on that.
int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return 0;
    return static_cast<int>(m_sections[std::size_t(section)].rowTops.size());
}

// Spans header, rows and footer at full width, even in a grouped table whose rows are inset.
Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = m_sections[std::size_t(section)];
    return Rect(0, s.top, bounds().size.width, s.bottom - s.top);
}

Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = m_sections[std::size_t(section)];
    return Rect(0, s.top, bounds().size.width, s.headerHeight);
}

Rect TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = m_sections[std::size_t(section)];
    return Rect(0, s.bottom - s.footerHeight, bounds().size.width, s.footerHeight);
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) const {
    // An unknown row gives an empty rectangle, which scrollToRowAtIndexPath takes as a reason to
    // do nothing.
    if (ip.row < 0 || ip.row >= numberOfRowsInSection(ip.section))
        return {};
    const Section& s = m_sections[std::size_t(ip.section)];
    return Rect(rowX(), s.rowTops[std::size_t(ip.row)], rowWidth(), s.rowHeights[std::size_t(ip.row)]);
}

// Only y is compared, so a point in the side inset of a grouped table still finds its row. Points
// on headers and footers find none.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) const {
    int n = numberOfSections();
    for (int s = 0; s < n; ++s) {
        const Section& sec = m_sections[std::size_t(s)];
        // Ranges include their top and exclude their bottom: with rows of 44 starting at 0, y 44
        // belongs to row 1.
        if (p.y < sec.top || p.y >= sec.bottom)
            continue;
        for (std::size_t r = 0; r < sec.rowTops.size(); ++r)
            if (p.y >= sec.rowTops[r] && p.y < sec.rowTops[r] + sec.rowHeights[r])
                return IndexPath(s, int(r));
    }
    return std::nullopt;
}

// Compares addresses among the cells in use; a pooled cell has no row.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto& [ip, c] : m_visible)
        if (c.get() == cell)
            return ip;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& ip) const {
    const_cast<TableView*>(this)->ensureLoaded();
    auto it = m_visible.find(ip);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    const_cast<TableView*>(this)->ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(c);
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    const_cast<TableView*>(this)->ensureLoaded();
    std::vector<IndexPath> out;
    for (auto& [ip, c] : m_visible)
        out.push_back(ip);
    return out;
}

// Also answers for a header that is scrolled out of view. Null means the section has neither a
// view nor a title.
std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    if (section < 0 || section >= numberOfSections())
        return nullptr;
    return m_sections[std::size_t(section)].header;
}

// ---------------------------------------------------------------- selection

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition pos) {
    // A reload still pending must run now, since it would otherwise clear the new selection later.
    // Unlike userSelect, this method tells the delegate nothing.
    ensureLoaded();
    if (m_selected && (!ip || *m_selected != *ip))
        if (auto c = cellForRowAtIndexPath(*m_selected))
            c->setSelected(false, animated);
    // An empty or unknown path therefore ends as a plain deselection.
    m_selected.reset();
    if (!ip || ip->row < 0 || ip->row >= numberOfRowsInSection(ip->section))
        return;
    // Set before scrolling, so that configure marks the cell if the scroll brings it in.
    m_selected = ip;
    if (pos != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*ip, pos, animated);
    if (auto c = cellForRowAtIndexPath(*ip))
        c->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool animated) {
    if (!m_selected || *m_selected != ip)
        return;
    m_selected.reset();
    // A row out of view has no cell to update; configure gives it the right state when it returns.
    if (auto c = cellForRowAtIndexPath(ip))
        c->setSelected(false, animated);
}

// Handles a tap. The delegate is asked first, then the old row is deselected and reported, then
// the new one is selected and reported. Tapping the selected row reports it again.
void TableView::userSelect(const IndexPath& ip) {
    std::shared_ptr<View> keep = weak_from_this().lock();
    std::optional<IndexPath> target = ip;
    if (auto d = m_delegate.lock())
        target = d->willSelectRowAtIndexPath(*this, ip);
    // The delegate may refuse, name a row that does not exist, or have changed the table while
    // answering.
    if (!target || target->row < 0 || target->row >= numberOfRowsInSection(target->section))
        return;
    if (m_selected && *m_selected != *target) {
        // Copied because deselectRowAtIndexPath resets m_selected, and the path is still needed
        // for the callback.
        IndexPath old = *m_selected;
        deselectRowAtIndexPath(old, false);
        if (auto d = m_delegate.lock())
            d->didDeselectRowAtIndexPath(*this, old);
    }
    m_selected = target;
    if (auto c = cellForRowAtIndexPath(*target))
        c->setSelected(true, false);
    // Locked again for each callback, since the one before may have replaced the delegate.
    if (auto d = m_delegate.lock())
        d->didSelectRowAtIndexPath(*this, *target);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated) {
    Rect r = rectForRowAtIndexPath(ip);
    if (r.isEmpty())
        return;
    Rect b = bounds();
    float y = b.origin.y;
    // For a row from 440 to 484 in a view 480 high, Top gives 440, Middle 462 - 240 = 222 and
    // Bottom 484 - 480 = 4.
    switch (position) {
    case TableViewScrollPosition::Top:
        y = r.minY();
        break;
    case TableViewScrollPosition::Middle:
        y = r.midY() - b.size.height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = r.maxY() - b.size.height;
        break;
    // Moves only as far as needed: a row fully in view leaves the offset as it is.
    case TableViewScrollPosition::None:
        if (r.minY() < b.minY())
            y = r.minY();
        else if (r.maxY() > b.maxY())
            y = r.maxY() - b.size.height;
        break;
    }
    // Rows near either end cannot reach the wished place without scrolling past the content, so
    // the offset stops at its limits.
    y = std::clamp(y, minContentOffset().y, maxContentOffset().y);
    setContentOffset(Point(b.origin.x, y), animated);
}

// ---------------------------------------------------------------- editing

void TableView::setEditing(bool editing, bool animated) {
    m_editing = editing;
    m_confirming.reset();
    // Only cells in use are changed here; configure does the same for rows that come into view
    // later.
    for (auto& [ip, cell] : m_visible) {
        cell->setDeleteConfirmation(false);
        cell->setEditingStyleInternal(editing ? editingStyleFor(ip) : TableViewCellEditingStyle::None);
        cell->setShowsReorderControl(editing && canMove(ip));
        cell->setEditing(editing, animated);
    }
    setNeedsDisplay();
}

TableViewCellEditingStyle TableView::editingStyleFor(const IndexPath& ip) {
    auto ds = m_dataSource.lock();
    // The data source can veto before the delegate is asked for a style. Without a delegate,
    // editable rows get Delete.
    if (ds && !ds->canEditRowAtIndexPath(*this, ip))
        return TableViewCellEditingStyle::None;
    if (auto d = m_delegate.lock())
        return d->editingStyleForRowAtIndexPath(*this, ip);
    return TableViewCellEditingStyle::Delete;
}

bool TableView::canMove(const IndexPath& ip) {
    auto ds = m_dataSource.lock();
    return ds && ds->canMoveRowAtIndexPath(*this, ip);
}

void TableView::hideDeleteConfirmation() {
    if (!m_confirming)
        return;
    // The row may have scrolled away and have no cell; the pending state is dropped all the same.
    if (auto c = cellForRowAtIndexPath(*m_confirming))
        c->setDeleteConfirmation(false);
    m_confirming.reset();
}

// Turns a y in the content into the index the row would have after the move. Within its own
// section that is the index of the row under y. In another section the row is inserted, so the
// half of the row under y decides between before and after.
IndexPath TableView::proposedDestination(const IndexPath& source, float y) const {
    int n = numberOfSections();
    for (int s = 0; s < n; ++s) {
        const Section& sec = m_sections[std::size_t(s)];
        int rows = static_cast<int>(sec.rowTops.size());
        // The row's own section does not grow, so its last index is rows - 1; another section can
        // take it at the end, at index rows.
        int last = s == source.section ? rows - 1 : rows;
        // The last section is not skipped, so it also takes everything below it.
        if (y >= sec.bottom && s + 1 < n)
            continue;
        if (y < sec.top + sec.headerHeight)
            return IndexPath(s, 0);
        for (int r = 0; r < rows; ++r) {
            float top = sec.rowTops[std::size_t(r)], h = sec.rowHeights[std::size_t(r)];
            if (y < top + h) {
                if (s == source.section)
                    return IndexPath(s, r);
                // Over a row from 88 to 132 with index 2, y 100 gives 2 and y 120, past the middle
                // at 110, gives 3.
                return IndexPath(s, y > top + h / 2 ? r + 1 : r);
            }
        }
        // Reached when y lies below the rows, as over the footer. The maximum covers a section
        // without rows.
        return IndexPath(s, std::max(0, last));
    }
    return source;
}

void TableView::finishReorder(Point) {
    std::shared_ptr<View> keep = weak_from_this().lock();
    IndexPath source = m_touchRow;
    auto cell = cellForRowAtIndexPath(source);
    // The touch state is cleared before any tiling; otherwise tile would still treat the row as
    // dragged and leave its cell where it was dropped.
    m_touch = nullptr;
    m_touchKind = TouchKind::None;
    setScrollEnabled(true);
    if (!cell) {
        tile();
        return;
    }
    // The middle of the dragged cell decides, not the position of the finger.
    IndexPath target = proposedDestination(source, cell->frame().midY());
    if (auto d = m_delegate.lock())
        target = d->targetIndexPathForMoveFromRowAtIndexPath(*this, source, target);
    // Only a place the row can really take.
    bool valid = target.section >= 0 && target.section < numberOfSections() && target.row >= 0 &&
                 target.row <= numberOfRowsInSection(target.section) - (target.section == source.section ? 1 : 0);
    // With three rows, index 3 is accepted in another section, where it appends, but the row's own
    // section ends at 2.
    if (valid && target != source) {
        if (auto ds = m_dataSource.lock())
            ds->moveRowAtIndexPath(*this, source, target);
        // The source has been told of the move first, so the reload reads the new order.
        reloadData();
    } else {
        // Nothing moved, so the cell goes back to its slot.
        tile();
    }
}

// ---------------------------------------------------------------- touches

void TableView::touchesBegan(const TouchSet& touches, const Event* event) {
    ensureLoaded();
    const Touch* t = touches.anyObject();
    // One touch is followed at a time; others that begin meanwhile are ignored here.
    if (!t || m_touch)
        return;
    Point p = t->locationInView(this);
    auto ip = indexPathForRowAtPoint(p);
    std::shared_ptr<TableViewCell> cell = ip ? cellForRowAtIndexPath(*ip) : nullptr;
    TouchKind kind = cell ? TouchKind::Select : TouchKind::None;
    if (cell) {
        Point cp = t->locationInView(cell.get());
        // The first match wins, with the confirmation button ahead of the other controls. The
        // disclosure button counts only outside editing and without a custom accessory view, and
        // its area is widened by 6 points on each side.
        if (cell->deleteConfirmationRect().contains(cp))
            kind = TouchKind::Confirm;
        else if (cell->editingControlRect().contains(cp))
            kind = TouchKind::EditControl;
        else if (cell->reorderControlRect().contains(cp))
            kind = TouchKind::Reorder;
        else if (!m_editing && cell->accessoryType() == TableViewCellAccessoryType::DetailDisclosureButton &&
                 !cell->accessoryView() && cell->accessoryRect().insetBy(-6, -6).contains(cp))
            kind = TouchKind::Accessory;
    }
    // While a delete waits for confirmation, a touch anywhere else only withdraws it.
    if (m_confirming && kind != TouchKind::Confirm) {
        hideDeleteConfirmation();
        // The touch no longer acts on a row, but it still goes to the scroll view below and can
        // scroll.
        kind = TouchKind::None;
    }
    m_touch = t;
    m_touchKind = kind;
    m_touchRow = ip ? *ip : IndexPath();
    if (kind == TouchKind::Reorder) {
        setScrollEnabled(false); // the drag moves the row, not the table
        // Keeps the dragged cell above the rows it passes over.
        bringSubviewToFront(cell.get());
        // Keeps the grabbed point under the finger: grabbed at 100 on a cell whose top is 88, the
        // offset is 12, and with the finger at 150 the top is 138.
        m_reorderGrab = p.y - cell->frame().minY();
        return;
    }
    if (kind == TouchKind::Select) {
        if (m_allowsSelection && (!m_editing || m_allowsSelectionDuringEditing))
            cell->setHighlighted(true, false);
        else
            m_touchKind = TouchKind::None;
    }
    ScrollView::touchesBegan(touches, event);
}

void TableView::touchesMoved(const TouchSet& touches, const Event* event) {
    if (m_touch && touches.contains(m_touch) && m_touchKind == TouchKind::Reorder) {
        if (auto cell = cellForRowAtIndexPath(m_touchRow)) {
            Rect f = cell->frame();
            // The cell cannot be dragged out of the content at either end.
            float y = std::clamp(m_touch->locationInView(this).y - m_reorderGrab, 0.0f,
                                 std::max(0.0f, m_contentHeight - f.size.height));
            cell->setFrame(Rect(f.origin.x, y, f.size.width, f.size.height));
        }
        return;
    }
    // The scroll view goes first because it decides whether this is a drag. Once it is, the touch
    // loses its row for good, even if the finger returns.
    ScrollView::touchesMoved(touches, event);
    if (m_touch && isDragging() && m_touchKind != TouchKind::None) {
        if (auto cell = cellForRowAtIndexPath(m_touchRow))
            cell->setHighlighted(false, false);
        m_touchKind = TouchKind::None;
    }
}

void TableView::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!m_touch || !touches.contains(m_touch)) {
        ScrollView::touchesEnded(touches, event);
        return;
    }
    if (m_touchKind == TouchKind::Reorder) {
        finishReorder(m_touch->locationInView(this));
        return;
    }
    // Drag state and position are read before the scroll view ends the touch, as that may change
    // both.
    bool dragged = isDragging();
    Point p = m_touch->locationInView(this);
    ScrollView::touchesEnded(touches, event);
    TouchKind kind = m_touchKind;
    IndexPath ip = m_touchRow;
    // Cleared before the callbacks below, which may reload the table; kind and row live on in the
    // locals.
    m_touch = nullptr;
    m_touchKind = TouchKind::None;
    auto cell = cellForRowAtIndexPath(ip);
    if (cell)
        cell->setHighlighted(false, false);
    // A tap counts only if the finger lifts over the row where it went down.
    auto at = indexPathForRowAtPoint(p);
    if (dragged || kind == TouchKind::None || !cell || !at || *at != ip)
        return;
    std::shared_ptr<View> keep = weak_from_this().lock();
    switch (kind) {
    case TouchKind::Select:
        userSelect(ip);
        break;
    case TouchKind::EditControl:
        // Insert is committed at once. Delete only shows the confirmation button; the commit comes
        // from a second touch, of kind Confirm.
        if (editingStyleFor(ip) == TableViewCellEditingStyle::Insert) {
            if (auto ds = m_dataSource.lock())
                ds->commitEditingStyle(*this, TableViewCellEditingStyle::Insert, ip);
        } else if (editingStyleFor(ip) == TableViewCellEditingStyle::Delete) {
            m_confirming = ip;
            cell->setDeleteConfirmation(true);
        }
        break;
    case TouchKind::Confirm:
        // Withdrawn before the commit, since afterwards the same index path may name another row.
        hideDeleteConfirmation();
        if (auto ds = m_dataSource.lock())
            ds->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, ip);
        break;
    case TouchKind::Accessory:
        if (auto d = m_delegate.lock())
            d->accessoryButtonTappedForRowWithIndexPath(*this, ip);
        break;
    case TouchKind::None:
    case TouchKind::Reorder:
        break;
    }
}

void TableView::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (m_touch && touches.contains(m_touch)) {
        bool reorder = m_touchKind == TouchKind::Reorder;
        if (auto cell = cellForRowAtIndexPath(m_touchRow))
            cell->setHighlighted(false, false);
        m_touch = nullptr;
        m_touchKind = TouchKind::None;
        // The scroll view was never given a reorder touch, so it is not told of the cancel. tile
        // puts the cell back, and the data source hears nothing.
        if (reorder) {
            setScrollEnabled(true);
            tile();
            return;
        }
    }
    ScrollView::touchesCancelled(touches, event);
}

// ---------------------------------------------------------------- drawing

void TableView::drawRect(const Rect&) {
    // Only grouped tables have a block behind their rows.
    if (m_style != TableViewStyle::Grouped)
        return;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const Section& sec = m_sections[s];
        if (sec.rowTops.empty())
            continue;
        // The rows are stacked without gaps, so the first top and the last bottom span the block;
        // header and footer stay outside it.
        float top = sec.rowTops.front(), bottom = sec.rowTops.back() + sec.rowHeights.back();
        draw::fillRoundedRect(Rect(rowX(), top, rowWidth(), bottom - top), kGroupRadius, gfx::Color::white());
    }
}

void TableView::drawOverlay(const Rect& rect) {
    // The style None also leaves out the border of grouped blocks, not just the lines between
    // rows.
    if (m_separatorStyle != TableViewCellSeparatorStyle::None) {
        Rect vis = bounds();
        const bool grouped = m_style == TableViewStyle::Grouped;
        for (std::size_t s = 0; s < m_sections.size(); ++s) {
            const Section& sec = m_sections[s];
            if (sec.rowTops.empty() || sec.bottom < vis.minY() || sec.top > vis.maxY())
                continue;
            for (std::size_t r = 0; r < sec.rowTops.size(); ++r) {
                // Half a point above the row's lower edge: for a row from 0 to 44 the line lies at
                // 43.5.
                float y = sec.rowTops[r] + sec.rowHeights[r] - 0.5f;
                // The last row of a block needs no separator, because the border below closes it.
                if (grouped && r + 1 == sec.rowTops.size())
                    break;
                draw::line(Point(rowX(), y), Point(rowX() + rowWidth(), y), m_separatorColor);
            }
            if (grouped) {
                float top = sec.rowTops.front(), bottom = sec.rowTops.back() + sec.rowHeights.back();
                // The outline is drawn half a point inside the block, so one of 300 by 132 is
                // stroked as 299 by 131.
                draw::strokeRoundedRect(Rect(rowX() + 0.5f, top + 0.5f, rowWidth() - 1, bottom - top - 1), kGroupRadius,
                                        gfx::Color(0.67f, 0.67f, 0.67f));
            }
        }
    }
    // Comes last so that whatever the scroll view draws lies over the separators.
    ScrollView::drawOverlay(rect);
}

} // namespace ui
