/*
 * Creates a table fed by the controller itself when the base class has loaded no view, fills it on
 * first appearance and clears its selected row whenever the screen appears.
 */
#include "platform/ui/TableViewController.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style, std::string nibName)
    : ViewController(std::move(nibName)), m_tableStyle(style) {}

TableView* TableViewController::tableView() { return dynamic_cast<TableView*>(view().get()); }

void TableViewController::loadView() {
    ViewController::loadView();
    // A view loaded by the base class wins; if it is not a table, tableView returns null.
    if (isViewLoaded())
        return;
    auto t = std::make_shared<TableView>(defaultViewFrame(), m_tableStyle);
    t->setDataSource(this);
    t->setDelegate(this);
    setView(t);
}

void TableViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    TableView* t = tableView();
    if (!t)
        return;
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        t->reloadData();
    }
    if (auto sel = t->indexPathForSelectedRow())
        t->deselectRowAtIndexPath(*sel, animated);
}

} // namespace ui
