#pragma once
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Trackable.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle };

class TableViewDataSource : public Trackable {
public:
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    // A null cell leaves the row empty.
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) = 0;
    virtual int numberOfSectionsInTableView(TableView& table) {
        (void)table;
        return 1;
    }
    virtual std::string titleForHeaderInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return {};
    }
    virtual std::string titleForFooterInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return {};
    }
    virtual bool canEditRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
        return true;
    }
    // Rows show the reorder grip while editing only when this answers true.
    virtual bool canMoveRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
        return false;
    }
    // The user confirmed a delete or tapped an insert control.
    virtual void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, const IndexPath& indexPath) {
        (void)table;
        (void)style;
        (void)indexPath;
    }
    // The user dragged a row from one place to another; the data follows.
    virtual void moveRowAtIndexPath(TableView& table, const IndexPath& from, const IndexPath& to) {
        (void)table;
        (void)from;
        (void)to;
    }
};

// Heights below 0 mean "the table's default".
class TableViewDelegate : public Trackable, public ScrollViewDelegate {
public:
    virtual float heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath);
    virtual float heightForHeaderInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return -1;
    }
    virtual float heightForFooterInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return -1;
    }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& table, int section) {
        (void)table;
        (void)section;
        return nullptr;
    }
    // Answer another row, or nothing to refuse the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
    }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    // Where a dragged row may go; `proposed` is where the finger left it.
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView& table, const IndexPath& source,
                                                               const IndexPath& proposed) {
        (void)table;
        (void)source;
        return proposed;
    }
};

// Sections of rows in a scroll view. Cells come from the data source as rows
// come into view and go back to a pool by reuse identifier when they leave
// it. Plain tables run edge to edge; grouped tables show each section as a
// rounded block inset 10 points, on the grouped background. While editing,
// rows show the delete or insert control their editing style gives them and,
// when they can move, a grip to drag them elsewhere.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource.get(); }
    void setDataSource(TableViewDataSource* ds);
    TableViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TableViewDelegate* d);

    static gfx::Color groupTableViewBackgroundColor();

    float rowHeight() const { return m_rowHeight; }
    void setRowHeight(float h);
    float sectionHeaderHeight() const { return m_headerHeight; }
    void setSectionHeaderHeight(float h);
    float sectionFooterHeight() const { return m_footerHeight; }
    void setSectionFooterHeight(float h);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle s);
    const gfx::Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const gfx::Color& c);
    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(const std::shared_ptr<View>& v);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(const std::shared_ptr<View>& v);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool a) { m_allowsSelectionDuringEditing = a; }
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated);

    // Asks the data source and delegate for everything again; the selection is cleared.
    void reloadData();
    // The changes are applied by reloading.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    // Content coordinates.
    Rect rectForSection(int section) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    Rect rectForRowAtIndexPath(const IndexPath& ip) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point p) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    // The cell of a visible row (null otherwise).
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& ip) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The header view shown for a section (given by the delegate or made for its title).
    std::shared_ptr<View> headerViewForSection(int section) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& ip, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& ip, TableViewScrollPosition position, bool animated);

    void setFrame(const Rect& frame) override;
    void setBounds(const Rect& bounds) override;
    void layoutSubviews() override;
    View* hitTest(Point p, const Event* event) override;
    void drawRect(const Rect& rect) override;

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

protected:
    void drawOverlay(const Rect& rect) override;

private:
    struct Section {
        float top = 0;
        float headerHeight = 0;
        float footerHeight = 0;
        std::vector<float> rowTops;
        std::vector<float> rowHeights;
        float bottom = 0;
        std::shared_ptr<View> header;
        std::shared_ptr<View> footer;
    };
    enum class TouchKind { None, Select, EditControl, Confirm, Reorder, Accessory };
    class Forwarder;

    void ensureLoaded();
    void buildGeometry();
    void tile();
    void configure(TableViewCell& cell, const IndexPath& ip);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    float rowX() const;
    float rowWidth() const;
    TableViewCellEditingStyle editingStyleFor(const IndexPath& ip);
    bool canMove(const IndexPath& ip);
    void userSelect(const IndexPath& ip);
    void hideDeleteConfirmation();
    void finishReorder(Point location);
    IndexPath proposedDestination(const IndexPath& source, float y) const;

    TableViewStyle m_style;
    WeakRef<TableViewDataSource> m_dataSource;
    WeakRef<TableViewDelegate> m_delegate;
    std::unique_ptr<Forwarder> m_forwarder;
    float m_rowHeight = 44;
    float m_headerHeight = 22;
    float m_footerHeight = 22;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    gfx::Color m_separatorColor = gfx::Color::gray(0.88f);
    std::shared_ptr<View> m_tableHeader, m_tableFooter;
    bool m_allowsSelection = true;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;

    bool m_needsReload = true;
    bool m_tiling = false;
    float m_geometryWidth = -1;
    std::vector<Section> m_sections;
    float m_contentHeight = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visible;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_pool;
    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_confirming;

    // The touch being handled.
    const Touch* m_touch = nullptr;
    TouchKind m_touchKind = TouchKind::None;
    IndexPath m_touchRow;
    float m_reorderGrab = 0; // finger's offset from the dragged cell's top
};

} // namespace ui
