/*
 * Tells double taps by comparing the row under each touch with the row of the touch before, and
 * turns a button's cell into its row for touchDelegate.
 */
#include "screens/quote/QPVTouchTableView.h"

#include "platform/ui/Touch.h"

void QPVTouchTableView::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    ui::TableView::touchesBegan(touches, event);
    const ui::Touch* t = touches.anyObject();
    if (!t)
        return;
    std::optional<ui::IndexPath> ip = indexPathForRowAtPoint(t->locationInView(this));
    // The tap count is not enough: two quick taps on neighbouring rows can count as two.
    if (!isDragging() && !isDecelerating() && t->tapCount() > 1 && ip && indexPathOfLastSelectedRow &&
        *ip == *indexPathOfLastSelectedRow && touchDelegate)
        touchDelegate->didDoubleTapRowAtIndexPath(*this, *ip);
    // A touch outside the rows stores nothing, which clears the remembered row.
    indexPathOfLastSelectedRow = ip;
}

void QPVTouchTableView::clickTableCellButton(ui::TableViewCell* cell) {
    if (!cell || !touchDelegate)
        return;
    if (std::optional<ui::IndexPath> ip = indexPathForCell(cell))
        touchDelegate->clickButtonForRowWithIndexPath(*this, *ip);
}
